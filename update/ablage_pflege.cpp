// Checking, excluding, activating and cleaning up installed versions.

#include "base/fehler.h"
#include "base/pool.h"
#include "update/ablage.h"
#include "base/dateien.h"
#include "base/sha256.h"
#include "update/fassungsnummer.h"
#include "update/stand.h"

namespace ostrel::update {

// Already on the pool (inside WennAlle), it hashes at once instead of queueing again.
Aufgabe<bool> Ablage::BeschaedigtAsync(std::string pfad, const ManifestDatei& d, std::stop_token abbruch) {
  if (!Pool::Global().ImPool()) co_await AufPool();
  try {
    const auto sha = Sha256BeiLaenge(pfad, d.Groesse, abbruch);
    co_return !sha || *sha != d.Sha256;
  } catch (const EAFehler&) {
    co_return true;
  }
}

Aufgabe<std::optional<Liste<ManifestDatei>>> Ablage::PruefenAsync(std::string fassung,
                                                                   std::stop_token abbruch) const {
  if (!Fassungsnummer::Gueltig(std::string_view(fassung))) co_return std::nullopt;
  const auto m = LiesInstalliertesManifest(fassung);
  if (!m) co_return std::nullopt;
  auto dateien = m->DateienFuer(vorgaben_.Rid);
  if (!dateien) co_return std::nullopt;
  co_return co_await PruefeDateienAsync(FassungsOrdner(fassung), std::move(dateien), LiesTeilauswahl(), abbruch);
}

Aufgabe<Liste<ManifestDatei>> Ablage::PruefeDateienAsync(std::string ordner, Liste<ManifestDatei> dateien, Teilauswahl t,
                                                         std::stop_token abbruch) const {
  std::vector<const ManifestDatei*> geprueft;
  std::vector<Aufgabe<bool>> aufgaben;
  for (const ManifestDatei& d : *dateien) {
    if (t.Ausgeschlossen(d.Pfad)) continue;
    geprueft.push_back(&d);
    aufgaben.push_back(BeschaedigtAsync(Verbinde(ordner, d.Pfad), d, abbruch));
  }
  // Several files are hashed at once; the report keeps the manifest's order.
  const std::vector<bool> schlecht = co_await WennAlle(std::move(aufgaben), Gleichzeitig());
  std::vector<ManifestDatei> gemeldet;
  for (std::size_t i = 0; i < geprueft.size(); ++i)
    if (schlecht[i]) gemeldet.push_back(*geprueft[i]);
  co_return MacheListe(std::move(gemeldet));
}

void Ablage::Ausschliessen(const std::string& fassung) const {
  if (!Fassungsnummer::Gueltig(std::string_view(fassung))) return;
  EntferneAusgeschlossene(FassungsOrdner(fassung), LiesTeilauswahl());
}

void Ablage::EntferneAusgeschlossene(const std::string& ordner, const Teilauswahl& t) const {
  if (!t.Ohne) return;
  for (const std::string& p : *t.Ohne) Weg(Verbinde(ordner, p));
}

void Ablage::Aktivieren(const std::string& fassung) const {
  const std::string ordner = FassungsOrdner(fassung);
  if (!IstDatei(Verbinde(ordner, Datei(vorgaben_.Hauptprogramm)))) {
    throw EAFehler("Fassung " + fassung + " ist nicht installiert.");
  }
  ResteWeg();
  for (const std::string& n : vorgaben_.FesteOrte) {
    if (vorgaben_.Starter && n == *vorgaben_.Starter) continue;
    const std::string von = Verbinde(ordner, Datei(n));
    if (IstDatei(von)) Ersetze(von, Verbinde(Wurzel(), Datei(n)));
  }
}

void Ablage::Aufraeumen(const Stand& s) const {
  const std::string fassungen = get_Fassungen();
  if (!IstOrdner(fassungen)) return;
  WegWo(fassungen, true, [](std::string_view n) { return n.size() > 5 && n.ends_with(".teil"); });
  const auto installiert = Installiert();
  const auto weg = Fassungswechsel::ZuLoeschen(installiert, s, vorgaben_.Hoechstens);
  for (const std::string& v : *weg) {
    try {
      EntferneVersion(FassungsOrdner(v));
    } catch (const EAFehler&) {
    }
  }
}

}  // namespace ostrel::update
