/*
 * Sorts a version's files for one platform by the plugin folder in their path and adds up their
 * sizes. PluginVon decides for both types which plugin a path belongs to. Platzbedarf keeps the
 * sums per plugin, so a choice can be measured again without the manifest, while Installationsplan
 * turns a choice into excluded folders and counts the files that remain.
 */
#include "setup/installationsplan.h"

#include <algorithm>
#include <map>

#include "base/fehler.h"

namespace ostrel::setup {

namespace {

// Gives an empty list in place of null, so callers can iterate at once and a platform without
// files yields zero sums.
Liste<update::ManifestDatei> DateienOderLeer(const update::Fassungsmanifest& m, const std::string& rid) {
  auto d = m.DateienFuer(rid);
  return d ? d : MacheListe<update::ManifestDatei>();
}

}  // namespace

std::string Installationsplan::Ordner(std::string_view id) { return std::string(Praefix) + std::string(id); }

std::optional<std::string> Installationsplan::PluginVon(std::string_view pfad) {
  // 14 is the length of Praefix. The bare prefix passes this test, but its empty rest has no slash
  // and so gives none.
  if (pfad.size() < 14 || pfad.substr(0, Praefix.size()) != Praefix) return std::nullopt;
  const std::string_view rest = pfad.substr(Praefix.size());
  const auto schnitt = rest.find('/');
  if (schnitt == std::string_view::npos || schnitt == 0) return std::nullopt;
  return std::string(rest.substr(0, schnitt));
}

// With 100 bytes in "app", 10 in "erweiterungen/a/x" and 5 in "erweiterungen/a/y", Schale is 100
// and a has 15.
Platzbedarf Platzbedarf::Je(const update::Fassungsmanifest& m, const std::string& rid) {
  std::int64_t schale = 0;
  std::map<std::string, std::int64_t> je;
  const auto dateien = DateienOderLeer(m, rid);
  for (const auto& d : *dateien) {
    if (auto id = Installationsplan::PluginVon(d.Pfad)) {
      je[*id] += d.Groesse;
    } else {
      schale += d.Groesse;
    }
  }
  return {schale, MacheTabelle<std::string, std::int64_t>({je.begin(), je.end()})};
}

std::int64_t Platzbedarf::Fuer(const IdMenge& plugins) const {
  std::int64_t summe = Schale;
  if (!JePlugin) return summe;
  for (const auto& [id, bytes] : *JePlugin) {
    if (plugins.count(id)) summe += bytes;
  }
  return summe;
}

std::int64_t Platzbedarf::Fuer(const std::vector<std::string>& plugins) const {
  return Fuer(IdMenge(plugins.begin(), plugins.end()));
}

Installationsplan Installationsplan::Erzeuge(const update::Fassungsmanifest& m, const std::string& rid,
                                             const IdMenge& installiert) {
  const auto dateien = DateienOderLeer(m, rid);
  IdMenge ids;
  for (const auto& d : *dateien) {
    if (auto id = PluginVon(d.Pfad)) ids.insert(*id);
  }
  std::vector<std::string> ohne;
  for (const auto& id : ids) {
    if (!installiert.count(id)) ohne.push_back(Ordner(id));
  }
  update::Teilauswahl ausschluss{MacheListe(std::move(ohne))};
  Installationsplan plan{ausschluss, 0, 0};
  // Counting has to wait until the exclusion is complete. With 100 shell bytes, plugin a of 10,
  // plugin b of 20 and only a chosen, b's folder is excluded and Bytes is 110.
  for (const auto& d : *dateien) {
    if (ausschluss.Ausgeschlossen(d.Pfad)) continue;
    plan.Bytes += d.Groesse;
    ++plan.Dateien;
  }
  return plan;
}

}  // namespace ostrel::setup
