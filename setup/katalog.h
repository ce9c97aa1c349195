#pragma once
// The plugin catalogue of a version and the dependency closure over it.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/druckform.h"
#include "base/liste.h"
#include "extensions/manifest.h"

namespace ostrel::setup {

struct PluginEintrag {
  std::string Id;
  std::string Name;
  std::string Beschreibung;
  std::string Fassung;
  Liste<std::string> Abhaengigkeiten;  // sorted

  bool operator==(const PluginEintrag&) const = default;
  std::string ToString() const {
    return Druckform("PluginEintrag")
        .Feld("Id", Id)
        .Feld("Name", Name)
        .Feld("Beschreibung", Beschreibung)
        .Feld("Fassung", Fassung)
        .Feld("Abhaengigkeiten", Abhaengigkeiten)
        .Fertig();
  }
};

using IdMenge = std::set<std::string>;

class PluginKatalog {
 public:
  struct Ergebnis {
    Liste<PluginEintrag> Katalog;  // sorted by id, ids unique
    Liste<std::string> Fehler;     // in folder order
  };

  // Reads "erweiterung.json" of each plugin folder, in the given order.
  static Ergebnis Lies(const std::vector<std::string>& ordner);

  // The same from manifests already read (folder as given, reader's result), so a
  // caller that checked a manifest's bytes can build the catalogue from those bytes.
  static Ergebnis AusManifesten(const std::vector<std::pair<std::string, extensions::ManifestErgebnis>>& gelesen);
};

class Auswahl {
 public:
  // The given ids and everything they need, restricted to the catalogue.
  static IdMenge Schliesse(const std::vector<std::string>& plugins, const Liste<PluginEintrag>& katalog);
  static IdMenge Schliesse(const IdMenge& plugins, const Liste<PluginEintrag>& katalog);
  // Everything the plugin needs directly or indirectly, without itself.
  static IdMenge Braucht(const std::string& plugin, const Liste<PluginEintrag>& katalog);
};

}  // namespace ostrel::setup
