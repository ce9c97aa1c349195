#pragma once
// Loading and checking the newest version that an update source offers: the order,
// the signed package with its SHA-256 and signature, the version manifest, the
// workloads file and every plugin manifest. Only the files the choice needs are fetched;
// the rest comes later through the version store.

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "base/aufgabe.h"
#include "base/druckform.h"
#include "base/liste.h"
#include "base/resultat.h"
#include "setup/arbeitslasten.h"
#include "setup/katalog.h"
#include "update/ablage.h"
#include "update/auftrag.h"
#include "update/modell.h"
#include "update/quellen.h"

namespace ostrel::setup {

struct Quelleninhalt;
// The checked content, or the German error text.
using LadeErgebnis = Resultat<std::shared_ptr<const Quelleninhalt>>;

struct Quelleninhalt {
  std::string Fassung;
  update::FassungsAuftrag Auftrag;
  std::string ManifestZip;  // the checked package in the cache folder
  update::Fassungsmanifest Manifest;
  Liste<Arbeitslast> Lasten;     // empty when the version has no workloads file
  Liste<PluginEintrag> Katalog;  // sorted by id

  // The cache folder must not exist yet: it is created here, private to the user
  // (mode 0700), and refused when something (a file, a folder, a link) is already there,
  // so nobody else can swap a checked file before the store uses it.
  static Aufgabe<LadeErgebnis> LadeAsync(std::shared_ptr<update::IQuelle> q, std::string rid,
                                         update::Paketpruefung pruefung, std::string ordner,
                                         std::stop_token abbruch);

  // A fresh cache folder path for one load: the user's own cache or temporary folder /
  // "ostrel-studio-installer" / 32 random hexadecimal digits (128 bits, unguessable).
  // The parent is created private to the user; the folder itself is left to LadeAsync.
  static std::string NeuerZwischenordner();

  bool operator==(const Quelleninhalt&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::setup
