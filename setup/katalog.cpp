/*
 * Turns plugin manifests into a sorted catalogue and computes what a choice of plugins needs from
 * it. Lies reads the folders and passes the results to AusManifesten, which drops a bad plugin
 * with a message and keeps the others. Auswahl then follows the dependency ids through a finished
 * catalogue; Braucht is the same closure, started from one plugin's direct dependencies.
 */
#include "setup/katalog.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "base/fehler.h"
#include "extensions/manifest_leser.h"

namespace ostrel::setup {

namespace {

// The last name of a folder path, also when the path ends in a separator.
std::string OrdnerName(const std::string& ordner) {
  std::filesystem::path p(ordner);
  // "a/b/" has an empty last name, so its parent path "a/b" supplies the name "b".
  if (!p.has_filename()) p = p.parent_path();
  return p.filename().string();
}

}  // namespace

PluginKatalog::Ergebnis PluginKatalog::Lies(const std::vector<std::string>& ordner) {
  std::vector<std::pair<std::string, extensions::ManifestErgebnis>> gelesen;
  gelesen.reserve(ordner.size());
  for (const auto& o : ordner) gelesen.emplace_back(o, extensions::ManifestLeser::LiesOrdner(o));
  return AusManifesten(gelesen);
}

PluginKatalog::Ergebnis PluginKatalog::AusManifesten(
    const std::vector<std::pair<std::string, extensions::ManifestErgebnis>>& gelesen) {
  std::vector<PluginEintrag> eintraege;
  std::vector<std::string> fehler;
  IdMenge genommen;
  for (const auto& [ordner, ergebnis] : gelesen) {
    if (!ergebnis.Manifest) {
      // A folder without a manifest adds the reader's messages, if there are any, and no entry.
      if (ergebnis.Fehler) fehler.insert(fehler.end(), ergebnis.Fehler->begin(), ergebnis.Fehler->end());
      continue;
    }
    const extensions::Manifest& m = *ergebnis.Manifest;
    // Plans and exclusions name a plugin by its folder; a folder that is not exactly the
    // id would be chosen under one name and deleted under the other.
    const std::string name = OrdnerName(ordner);
    if (name != m.Id) {
      fehler.push_back(ordner + ": Der Ordner „" + name + "“ passt nicht zur Kennung „" + m.Id + "“ des Plugins.");
      continue;
    }
    // The id is taken only after the folder name has matched, so a misnamed folder cannot block
    // the proper one. Of two folders with the same id the first one given wins.
    if (!genommen.insert(m.Id).second) {
      fehler.push_back(ordner + ": das Plugin " + m.Id + " gibt es zweimal.");
      continue;
    }
    std::vector<std::string> abh;
    if (m.Angaben.Abhaengigkeiten) {
      for (const auto& [id, fassung] : *m.Angaben.Abhaengigkeiten) abh.push_back(id);
    }
    std::sort(abh.begin(), abh.end());
    eintraege.push_back({m.Id, m.Name, m.Angaben.Beschreibung.value_or(""), m.Version, MacheListe(std::move(abh))});
  }
  // Ids are unique by now. This is the same order that IdMenge uses.
  std::stable_sort(eintraege.begin(), eintraege.end(),
                   [](const PluginEintrag& a, const PluginEintrag& b) { return a.Id < b.Id; });
  return {MacheListe(std::move(eintraege)), MacheListe(std::move(fehler))};
}

IdMenge Auswahl::Schliesse(const std::vector<std::string>& plugins, const Liste<PluginEintrag>& katalog) {
  if (!katalog) throw NullArgumentFehler("katalog");
  // The index borrows texts and entries from the catalogue, which outlives this call. If an id
  // occurs twice, the first entry counts.
  std::map<std::string_view, const PluginEintrag*> index;
  for (const auto& e : *katalog) index.emplace(e.Id, &e);
  std::vector<std::string> stapel(plugins.begin(), plugins.end());
  IdMenge ergebnis;
  while (!stapel.empty()) {
    std::string id = std::move(stapel.back());
    stapel.pop_back();
    auto it = index.find(id);
    // An id outside the catalogue is dropped silently. If a needs b and x, b needs a, and only a
    // and b are in the catalogue, starting from a gives a and b.
    if (it == index.end()) continue;
    // Each id is expanded once, so cycles end.
    if (!ergebnis.insert(id).second) continue;
    if (it->second->Abhaengigkeiten) {
      for (const auto& a : *it->second->Abhaengigkeiten) stapel.push_back(a);
    }
  }
  return ergebnis;
}

IdMenge Auswahl::Schliesse(const IdMenge& plugins, const Liste<PluginEintrag>& katalog) {
  return Schliesse(std::vector<std::string>(plugins.begin(), plugins.end()), katalog);
}

IdMenge Auswahl::Braucht(const std::string& plugin, const Liste<PluginEintrag>& katalog) {
  if (!katalog) throw NullArgumentFehler("katalog");
  std::vector<std::string> abh;
  for (const auto& e : *katalog) {
    if (e.Id == plugin) {
      if (e.Abhaengigkeiten) abh.assign(e.Abhaengigkeiten->begin(), e.Abhaengigkeiten->end());
      break;
    }
  }
  // For a plugin that is not in the catalogue the start is empty, and so is the result.
  IdMenge ergebnis = Schliesse(abh, katalog);
  // A cycle back to the plugin does not make it need itself.
  ergebnis.erase(plugin);
  return ergebnis;
}

}  // namespace ostrel::setup
