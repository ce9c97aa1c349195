#pragma once
// The environment of one run: where the product is installed, where new versions come
// from, how packages are checked, how the starter is called and which starter this
// installer carries. Built once per run, then only read.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "base/aufgabe.h"
#include "installer/auftrag.h"
#include "setup/installationsort.h"
#include "setup/quelleninhalt.h"
#include "setup/starteraufruf.h"
#include "setup/vorgaenge.h"
#include "update/paketpruefung.h"
#include "update/quellen.h"

namespace ostrel::installer {

// A new update source on every call.
using Quellenfabrik = std::function<std::shared_ptr<update::IQuelle>()>;

struct Umgebung {
  // The update server's starter channel when no --quelle is given (a build setting).
  static const std::string& StandardAdresse();

  // The settings of every HTTPS source this process makes, read when a source is made.
  // The product keeps the defaults; only the test build of the executable adds its
  // test CA here.
  static void SetzeHttpsEinstellungen(update::HttpsEinstellungen e);
  static update::HttpsEinstellungen HttpsEinstellungen();

  setup::Installationsort Ort;
  // The callables are shared objects, so equality compares them by identity: two
  // environments of one process without --quelle share the default factory.
  std::shared_ptr<const Quellenfabrik> Quelle;
  std::shared_ptr<const update::Paketpruefung> Pruefung;
  std::shared_ptr<setup::IStarterAufruf> Starter;
  std::shared_ptr<const setup::StarterInhalt> StarterInhalt;  // null: no embedded starter
  std::string EigenerPfad;
  // The --quelle value as given; absent for the update server. The pages name the
  // source in use by it.
  std::optional<std::string> Quellangabe;

  // Touches neither network nor files beyond the home folder and the resource table; a
  // bad --quelle address is noticed when the factory is first called. Null: "a".
  static Umgebung Eigene(const Auftrag* a);
  static Umgebung Eigene(const Auftrag& a) { return Eigene(&a); }

  // The address every source of this environment talks to: the update server's, or the
  // --quelle address; absent when --quelle names a folder.
  std::optional<std::string> Adresse() const;

  // Whether this machine can hold a load's cache folder: its parent is made private to
  // the user and a folder is made in it and removed again. The file system's German
  // error when not (a file where the home or the cache should be, a cache folder that
  // is not writable or not private), so that a local cause is not taken for a source
  // that did not answer.
  std::optional<std::string> Zwischenordnerfehler() const;

  // A fresh engine object over a new source.
  std::unique_ptr<setup::Vorgaenge> Vorgaenge() const;

  // Loads and checks the newest version of a new source into a fresh private cache
  // folder. The folder lives as long as the returned content (the checked package in
  // it is the file the operation installs from) and is removed with it; a failed load
  // removes it at once. The source is disposed when the load has ended.
  Aufgabe<setup::LadeErgebnis> LadeInhaltAsync(std::stop_token abbruch) const;

  // Bytes below 2^30 as MB, else GB, one decimal rounded half away from zero, decimal
  // comma: 1,048,575 gives "1,0 MB", 1,073,741,824 gives "1,0 GB".
  static std::string Groesse(std::int64_t bytes);

  bool operator==(const Umgebung&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::installer
