#pragma once
// Disk need of a version and the install plan that turns a choice of plugins into the
// store's partial selection. A plugin's files are those below "erweiterungen/<id>/".

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/druckform.h"
#include "base/liste.h"
#include "setup/katalog.h"
#include "update/modell.h"
#include "update/teilauswahl.h"

namespace ostrel::setup {

struct Platzbedarf {
  std::int64_t Schale = 0;                       // files that belong to no plugin
  Tabelle<std::string, std::int64_t> JePlugin;   // by plugin id, ordinal order

  static Platzbedarf Je(const update::Fassungsmanifest& m, const std::string& rid);
  // Schale plus each distinct plugin's bytes (unknown ids add nothing).
  std::int64_t Fuer(const IdMenge& plugins) const;
  std::int64_t Fuer(const std::vector<std::string>& plugins) const;

  bool operator==(const Platzbedarf&) const = default;
  std::string ToString() const {
    std::map<std::string, std::int64_t> je;
    if (JePlugin) je.insert(JePlugin->begin(), JePlugin->end());
    return Druckform("Platzbedarf").Feld("Schale", Schale).Feld("JePlugin", je).Fertig();
  }
};

struct Installationsplan {
  update::Teilauswahl Ausschluss;  // folders of the unchosen plugins, sorted by id
  std::int64_t Bytes = 0;          // of the files that will be installed
  std::int32_t Dateien = 0;

  static Installationsplan Erzeuge(const update::Fassungsmanifest& m, const std::string& rid,
                                   const IdMenge& installiert);

  static constexpr std::string_view Praefix = "erweiterungen/";
  static std::string Ordner(std::string_view id);
  // The plugin id of a path inside a version, or none: "erweiterungen/a/x" gives "a";
  // "erweiterungen/a" and "erweiterungen//x" give none.
  static std::optional<std::string> PluginVon(std::string_view pfad);

  bool operator==(const Installationsplan&) const = default;
  std::string ToString() const {
    return Druckform("Installationsplan").Feld("Ausschluss", Ausschluss).Feld("Bytes", Bytes).Feld("Dateien", Dateien).Fertig();
  }
};

}  // namespace ostrel::setup
