// Reading, checking and normalised writing of version manifests. Reading and writing
// go through the update model's JSON context; the checks use its patterns.

#include <algorithm>
#include <unordered_set>

#include "base/fehler.h"
#include "base/text.h"
#include "update/aktualisierung_json.h"
#include "update/fassungsnummer.h"
#include "update/modell.h"
#include "update/muster_intern.h"
#include "update/pfad_intern.h"

namespace ostrel::update {

namespace {

constexpr std::size_t HoechstensDateien = 20000;

bool OrdinalVor(const std::string& a, const std::string& b) { return OrdinalVergleich(a, b) < 0; }

}  // namespace

std::optional<std::string> Fassungsmanifest::Pruefe() const {
  const Fassungsmanifest& m = *this;
  if (!ProduktMuster().Passt(m.Produkt)) return "Ungültiger Produktname „" + m.Produkt + "“.";
  if (!Fassungsnummer::Gueltig(std::string_view(m.Fassung))) return "Ungültige Fassung „" + m.Fassung + "“.";
  if (m.MindestStarter && !Fassungsnummer::Gueltig(std::string_view(*m.MindestStarter))) {
    return "Ungültige Starter-Fassung „" + *m.MindestStarter + "“.";
  }
  if (!m.Rids || m.Rids->empty()) return std::string("Manifest nennt keine RID.");
  for (const auto& [rid, inhalt] : *m.Rids) {
    if (!Rid::IstBekannt(rid)) return "Unbekannte RID „" + rid + "“.";
    // A null entry counts as an entry: it is reported below, in its place.
    const std::size_t anzahl = (inhalt.Dateien ? inhalt.Dateien->size() : 0) + (inhalt.LeererEintrag ? 1 : 0);
    if (anzahl == 0) return rid + ": keine Dateien.";
    if (anzahl > HoechstensDateien) return rid + ": mehr als " + std::to_string(HoechstensDateien) + " Dateien.";
    std::unordered_set<std::string> gesehen;
    gesehen.reserve(anzahl);
    std::size_t i = 0;
    for (const ManifestDatei& d : *inhalt.Dateien) {
      if (inhalt.LeererEintrag == i) return rid + ": leerer Eintrag.";
      ++i;
      if (!PfadSicher(d.Pfad)) return rid + ": unsicherer Pfad „" + d.Pfad + "“.";
      if (!gesehen.insert(GrossInvariant(d.Pfad)).second) return rid + ": Pfad „" + d.Pfad + "“ doppelt.";
      if (!ShaMuster().Passt(d.Sha256)) return rid + ": „" + d.Pfad + "“ hat keine gültige SHA-256.";
      if (d.Groesse < 0) return rid + ": „" + d.Pfad + "“ hat eine negative Grösse.";
    }
    if (inhalt.LeererEintrag) return rid + ": leerer Eintrag.";
  }
  return std::nullopt;
}

std::optional<Fassungsmanifest> Fassungsmanifest::Lies(std::optional<std::string_view> text,
                                                       std::optional<std::string>& fehler) {
  if (!text || IstNurLeerraum(*text)) {
    fehler = "Manifest ist leer.";
    return std::nullopt;
  }
  std::optional<Fassungsmanifest> m;
  try {
    m = AktualisierungJson::get_Fassungsmanifest().Lies(*text);
  } catch (const JsonFehler& e) {
    fehler = "Manifest ist kein gültiges JSON: " + e.Meldung();
    return std::nullopt;
  }
  if (!m) {
    fehler = "Manifest ist leer.";
    return std::nullopt;
  }
  fehler = m->Pruefe();
  if (fehler) return std::nullopt;
  return m;
}

Liste<ManifestDatei> Fassungsmanifest::DateienFuer(std::string_view rid) const {
  if (!Rids) return nullptr;
  for (const auto& [k, v] : *Rids)
    if (k == rid) return v.Dateien;
  return nullptr;
}

Fassungsmanifest Fassungsmanifest::Normalform() const {
  // Only a checked manifest has a normalised form.
  auto unfertig = [] { return UngueltigeOperation("Ein Manifest ohne RIDs oder Dateien hat keine Normalform."); };
  if (!Rids) throw unfertig();
  std::vector<std::pair<std::string, RidInhalt>> rids(Rids->begin(), Rids->end());
  std::stable_sort(rids.begin(), rids.end(), [](const auto& a, const auto& b) { return OrdinalVor(a.first, b.first); });
  for (auto& [rid, inhalt] : rids) {
    if (!inhalt.Dateien) throw unfertig();
    std::vector<ManifestDatei> dateien(inhalt.Dateien->begin(), inhalt.Dateien->end());
    std::stable_sort(dateien.begin(), dateien.end(), [](const auto& a, const auto& b) { return OrdinalVor(a.Pfad, b.Pfad); });
    inhalt = RidInhalt{MacheListe(std::move(dateien)), std::nullopt};
  }
  Fassungsmanifest normal = *this;
  normal.Rids = MacheTabelle(std::move(rids));
  return normal;
}

std::string Fassungsmanifest::ZuJson() const { return AktualisierungJson::get_Fassungsmanifest().Schreibe(Normalform()); }

}  // namespace ostrel::update
