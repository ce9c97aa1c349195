#pragma once
// The records of the update model: a version's manifest with its platforms and files,
// and the store state with its trial. They are plain values (members named as in the
// model, in declaration order, value equality, printable form); their JSON form is
// update/aktualisierung_json.h. The reading checks and the normalised writing are the
// engine's (update/manifest.cpp, update/stand.cpp); they are declared here because
// they belong to the records.
//
// Texts whose JSON null no rule can tell from "" (a product name, a version, a file's
// path and hash: every check refuses both and every message prints both as empty) are
// plain strings; a null reads as "". Texts where null means something of its own
// (the starter version, the active and previous version, the trial's version) are
// optional.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/liste.h"
#include "base/zeit.h"

namespace ostrel::update {

struct ManifestDatei {
  std::string Pfad;    // relative to the version folder, "/"-separated
  std::string Sha256;  // 64 lower-case hex digits
  std::int64_t Groesse = 0;

  bool operator==(const ManifestDatei&) const = default;
  std::string ToString() const;
};

struct RidInhalt {
  Liste<ManifestDatei> Dateien;
  // Where the file's list had its first null entry, which the list itself cannot
  // hold (the entries after it are kept, so the checks see the file's order). Empty
  // for every list not read from a file. Not part of the JSON form.
  std::optional<std::size_t> LeererEintrag;

  bool operator==(const RidInhalt&) const = default;
  std::string ToString() const;
};

struct Fassungsmanifest {
  std::string Produkt;
  std::string Fassung;
  std::optional<std::string> MindestStarter;
  // Platform identifier -> files, in the file's order (a null value reads as a
  // RidInhalt without files).
  Tabelle<std::string, RidInhalt> Rids;

  bool operator==(const Fassungsmanifest&) const = default;
  std::string ToString() const;

  // Reading, checks and the normalised form; defined by the engine.
  static std::optional<Fassungsmanifest> Lies(std::optional<std::string_view> text,
                                              std::optional<std::string>& fehler);
  std::optional<std::string> Pruefe() const;
  Liste<ManifestDatei> DateienFuer(std::string_view rid) const;
  // The same content with the platforms and each platform's files in ordinal order:
  // what ZuJson writes, and what reading that text back gives.
  Fassungsmanifest Normalform() const;
  std::string ZuJson() const;
};

struct Probe {
  std::optional<std::string> Fassung;
  Zeitpunkt Seit;
  std::int32_t Abstuerze = 0;

  bool operator==(const Probe&) const = default;
  std::string ToString() const;
};

struct Stand {
  std::optional<std::string> Aktiv;
  std::optional<std::string> Vorher;
  std::optional<update::Probe> Probe;
  // Locked versions; a null entry of the file is kept (and written back) as empty.
  Liste<std::optional<std::string>> Gesperrt;

  bool operator==(const Stand&) const = default;
  std::string ToString() const;

  // Defined by the engine.
  static const Stand& get_Leer();
  static Stand AusJson(std::optional<std::string_view> text);
  std::string ZuJson() const;
};

struct Herzschlag {
  Zeitpunkt Zeit;
  bool Dienst = false;

  bool operator==(const Herzschlag&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::update
