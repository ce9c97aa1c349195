#include "setup/vorgaenge.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "base/zeit.h"
#include "base/dateien.h"
#include "base/sicher_schreiben.h"
#include "update/stand.h"

namespace ostrel::setup {

namespace {

constexpr std::size_t Kopierstueck = 64 * 1024;

// Copies the carried starter into a fresh temporary beside the installed one,
// cancellable between pieces.
void SchreibeStarter(const StarterInhalt& inhalt, FrischeDatei& ziel, const std::stop_token& abbruch) {
  std::unique_ptr<std::istream> ein = inhalt();
  if (!ein || !*ein) throw EAFehler("Der mitgebrachte Starter lässt sich nicht lesen.");
  std::vector<char> puffer(Kopierstueck);
  while (*ein) {
    WirfWennAbgebrochen(abbruch);
    ein->read(puffer.data(), static_cast<std::streamsize>(puffer.size()));
    ziel.Schreibe(puffer.data(), static_cast<std::size_t>(ein->gcount()));
  }
  if (ein->bad()) throw EAFehler("Der mitgebrachte Starter lässt sich nicht lesen.");
}

Aufgabe<bool> Nichts() { co_return false; }

}  // namespace

Vorgaenge::Vorgaenge(Installationsort ort, std::shared_ptr<update::IQuelle> quelle, update::Paketpruefung pruefung,
                     std::shared_ptr<IStarterAufruf> starter, StarterInhalt starterInhalt,
                     std::optional<std::string> eigenerPfad)
    : ort_(std::move(ort)),
      quelle_(std::move(quelle)),
      pruefung_(std::move(pruefung)),
      starter_(std::move(starter)),
      starterInhalt_(std::move(starterInhalt)),
      eigenerPfad_(std::move(eigenerPfad)) {}

Installationsplan Vorgaenge::Plan(const Quelleninhalt& inhalt, const IdMenge& gewaehlt) const {
  return Installationsplan::Erzeuge(inhalt.Manifest, ort_.Rid, gewaehlt);
}

Installationsplan Vorgaenge::BisherigerPlan(const Quelleninhalt& inhalt) const {
  const update::Teilauswahl t = ort_.Ablage(pruefung_)->LiesTeilauswahl();
  std::vector<std::string> behalten;
  for (const auto& e : *inhalt.Katalog) {
    if (!t.Ausgeschlossen(Installationsplan::Ordner(e.Id))) behalten.push_back(e.Id);
  }
  return Plan(inhalt, Auswahl::Schliesse(behalten, inhalt.Katalog));
}

Aufgabe<Ergebnis> Vorgaenge::AnwendenAsync(std::shared_ptr<const Quelleninhalt> inhalt, Installationsplan plan,
                                           bool desktop, IFortschritt<Fortschritt>* fortschritt, std::string wort,
                                           std::stop_token abbruch) {
  if (!inhalt) throw NullArgumentFehler("inhalt");
  const std::string starterPfad = ort_.get_StarterPfad();
  if (!starterInhalt_ && !IstDatei(starterPfad)) {
    co_return Ergebnis::Fehler("Der Starter fehlt (" + starterPfad + "); dieser Installer bringt keinen mit.");
  }
  std::unique_ptr<update::Einzig> sperre = ort_.Sperren();
  if (!sperre) co_return Ergebnis{false, std::string(TextInBenutzung), CodeInBenutzung};

  std::optional<Ergebnis> fehlschlag;
  std::exception_ptr anderer;
  try {
    fehlschlag = co_await LadenAsync(inhalt, plan, fortschritt, abbruch);
  } catch (const Abgebrochen&) {
    fehlschlag = Ergebnis::Fehler(std::string(TextAbgebrochen));
  } catch (const EAFehler& e) {
    fehlschlag = Ergebnis::Fehler(e.Meldung());
  } catch (...) {
    anderer = std::current_exception();
  }
  // Released before anything else happens: the starter takes the same lock itself.
  sperre->Dispose();
  sperre.reset();
  if (anderer) std::rethrow_exception(anderer);
  if (fehlschlag) co_return *fehlschlag;

  if (fortschritt) fortschritt->Melde({plan.Bytes, plan.Bytes, std::string(TextVerknuepfungen)});
  // Built element by element: GCC 12 miscompiles nested initializer lists in coroutines.
  std::vector<std::vector<std::string>> aufrufe(2);
  aufrufe[0].push_back("--einrichten");
  aufrufe[1].push_back("--installiere");
  aufrufe[1].push_back("studio");
  if (desktop) aufrufe[1].push_back("--desktop");
  for (const auto& argumente : aufrufe) {
    const std::int32_t code = co_await starter_->RufeAsync(argumente, abbruch);
    if (code != 0) {
      co_return Ergebnis::Fehler("Der Starter meldet Fehler " + std::to_string(code) + " bei „" + Verkette(argumente, " ") +
                                 "“ (Protokoll: " + ort_.get_StarterProtokoll() + ").");
    }
  }
  co_return Ergebnis::Erfolg("Ostrel Studio " + inhalt->Fassung + " ist " + wort + ".");
}

Aufgabe<std::optional<Ergebnis>> Vorgaenge::LadenAsync(std::shared_ptr<const Quelleninhalt> inhalt,
                                                       Installationsplan plan,
                                                       IFortschritt<Fortschritt>* fortschritt,
                                                       std::stop_token abbruch) {
  co_await AufPool();
  ErzeugeOrdner(ort_.Basis);
  const std::string starterPfad = ort_.get_StarterPfad();
  // The store object has no state of its own; it is made here already because it
  // replaces the starter and the installer copy the way it replaces programs.
  auto ablage = ort_.Ablage(pruefung_);
  if (starterInhalt_) {
    // Written fresh beside the installed starter and renamed over it: a link standing at
    // either name is replaced, never followed, so the starter that runs afterwards by
    // this path is the one written here.
    FrischeDatei neu(starterPfad + ".neu");
    SchreibeStarter(starterInhalt_, neu, abbruch);
    ablage->SetzeEin(neu, starterPfad);
  }
  if (eigenerPfad_ && IstDatei(*eigenerPfad_) &&
      !GleichOhneFall(VollerPfad(*eigenerPfad_), VollerPfad(ort_.get_InstallerPfad()))) {
    ErzeugeOrdner(Elternordner(ort_.get_InstallerPfad()));
    ablage->Ersetze(*eigenerPfad_, ort_.get_InstallerPfad());
  }
  // Saved before any version file is written, so an interrupted run already knows the
  // new choice.
  ablage->SchreibeTeilauswahl(plan.Ausschluss);

  std::int64_t bytes = 0;
  // The store checks files side by side and may report from several threads; the count
  // and its report stay one step.
  std::mutex zaehler;
  Melder melder([&](std::int64_t n) {
    std::lock_guard l(zaehler);
    bytes += n;
    if (fortschritt) fortschritt->Melde({bytes, plan.Bytes, std::string(TextLaden)});
  });
  auto quelle = quelle_;
  // Every file the store asks for is one of the signed manifest, which fixes its size: a
  // longer body is cut off at it. A hash the manifest does not name is not fetched.
  auto groessen = std::make_shared<std::unordered_map<std::string, std::int64_t>>();
  if (const auto dateien = inhalt->Manifest.DateienFuer(ort_.Rid)) {
    for (const auto& d : *dateien) groessen->emplace(d.Sha256, d.Groesse);
  }
  update::Holen holen = [quelle, groessen, abbruch](std::string sha, std::string ziel,
                                                    std::stop_token) -> Aufgabe<bool> {
    const auto groesse = groessen->find(sha);
    if (groesse == groessen->end()) return Nichts();
    return quelle->HolenAsync("dateien/" + sha, std::move(ziel), abbruch, groesse->second);
  };
  const auto installiert = ablage->Installiert();
  std::optional<std::string> fehler;
  if (std::find(installiert->begin(), installiert->end(), inhalt->Fassung) != installiert->end()) {
    fehler = co_await ablage->ErgaenzenAsync(inhalt->ManifestZip, inhalt->Auftrag, holen, &melder, abbruch);
  } else {
    fehler = co_await ablage->AufnehmenEinzelnAsync(inhalt->ManifestZip, inhalt->Auftrag, holen, abbruch, &melder);
  }
  WirfWennAbgebrochen(abbruch);
  if (fehler) co_return Ergebnis::Fehler(*fehler);

  const auto alle = ablage->Installiert();
  for (const auto& fassung : *alle) ablage->Ausschliessen(fassung);
  const update::Stand stand = ablage->LiesStand();
  if (stand.Aktiv != inhalt->Fassung) {
    ablage->Aktivieren(inhalt->Fassung);
    ablage->SchreibeStand(update::Fassungswechsel::Umgeschaltet(stand, inhalt->Fassung, Zeitpunkt::JetztUtc()));
  }
  ablage->Aufraeumen(ablage->LiesStand());
  co_return std::nullopt;
}

Aufgabe<Ergebnis> Vorgaenge::EntfernenAsync(std::stop_token abbruch) {
  {
    // The lock only proves that nothing runs; the starter takes it itself.
    auto sperre = ort_.Sperren();
    if (!sperre) co_return Ergebnis{false, std::string(TextInBenutzung), CodeInBenutzung};
  }
  const std::string starterPfad = ort_.get_StarterPfad();
  if (!IstDatei(starterPfad)) co_return Ergebnis::Fehler("Der Starter fehlt (" + starterPfad + ").");
  std::vector<std::string> argumente = {"--entferne", "studio"};
  const std::int32_t code = co_await starter_->RufeAsync(std::move(argumente), abbruch);
  if (code != 0) co_return Ergebnis::Fehler("Der Starter meldet Fehler " + std::to_string(code) + " beim Entfernen.");
  co_return Ergebnis::Erfolg("Ostrel Studio ist entfernt.");
}

}  // namespace ostrel::setup
