// Installing and supplementing versions.

#include <atomic>
#include <memory>

#include <zip.h>

#include "base/ascii.h"
#include "base/fehler.h"
#include "update/ablage.h"
#include "update/aktualisierung_json.h"
#include "base/dateien.h"
#include "base/sicher_schreiben.h"
#include "update/fassungsnummer.h"

namespace ostrel::update {

namespace {

struct ZipFrei {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipDateiFrei {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string ZipMeldung(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string s = zip_error_strerror(&e);
  zip_error_fini(&e);
  return "Das Paket lässt sich nicht lesen: " + s + ".";
}

bool GleichOhneFallAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiKlein(a[i]) != AsciiKlein(b[i])) return false;
  }
  return true;
}

// True when the file at `pfad` holds exactly `text`; false when it differs or cannot be read.
bool HaeltGenau(const std::string& pfad, const std::string& text) {
  try {
    return IstDatei(pfad) && DateiLaenge(pfad) == static_cast<std::int64_t>(text.size()) &&
           LiesTextDatei(pfad, text.size()) == text;
  } catch (const EAFehler&) {
    return false;
  }
}

// The outcome of one file of a version, kept by its position in the list.
struct Dateiergebnis {
  std::optional<std::string> fehler;
};

}  // namespace

Resultat<Fassungsmanifest> Fassungsbau::LiesManifest(const std::string& paket) {
  int code = 0;
  std::unique_ptr<zip_t, ZipFrei> z(zip_open(paket.c_str(), ZIP_RDONLY, &code));
  if (!z) {
    return Fehlmeldung{ZipMeldung(code)};
  }
  const zip_int64_t index = zip_name_locate(z.get(), "manifest.json", 0);
  if (index < 0) {
    return Fehlmeldung{"manifest.json fehlt im Paket."};
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    return Fehlmeldung{ZipMeldung(zip_error_code_zip(zip_get_error(z.get())))};
  }
  if (st.size > static_cast<zip_uint64_t>(HoechstensManifest)) {
    return Fehlmeldung{"manifest.json ist zu gross."};
  }
  std::unique_ptr<zip_file_t, ZipDateiFrei> f(zip_fopen_index(z.get(), static_cast<zip_uint64_t>(index), 0));
  if (!f) {
    return Fehlmeldung{ZipMeldung(zip_error_code_zip(zip_get_error(z.get())))};
  }
  std::string text;
  char puffer[16384];
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), puffer, sizeof puffer);
    if (n < 0) {
      return Fehlmeldung{ZipMeldung(zip_error_code_zip(zip_file_get_error(f.get())))};
    }
    if (n == 0) break;
    // The declared size may lie; the limit holds for what is really inflated.
    if (text.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(HoechstensManifest)) {
      return Fehlmeldung{"manifest.json ist zu gross."};
    }
    text.append(puffer, static_cast<std::size_t>(n));
  }
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::optional<std::string> meldung;
  auto m = Fassungsmanifest::Lies(text, meldung);
  if (!m) return Fehlmeldung{meldung.value_or("")};
  return std::move(*m);
}

Aufgabe<Resultat<ManifestPruefung>> Ablage::PruefeManifestAsync(std::string paket, FassungsAuftrag a,
                                                      std::stop_token abbruch) const {
  const std::string v = a.Fassung;
  auto fehlschlag = [](std::string text) { return Resultat<ManifestPruefung>(Fehlmeldung{std::move(text)}); };
  if (!Fassungsnummer::Gueltig(std::string_view(v))) co_return fehlschlag("Ungültige Fassung " + v + ".");
  const std::string sha = co_await ShaAsync(paket, abbruch);
  if (!GleichOhneFallAscii(sha, a.Sha256)) co_return fehlschlag("Manifest " + v + ": Prüfsumme stimmt nicht.");
  if (vorgaben_.Pruefung) {
    if (auto t = vorgaben_.Pruefung(paket, a, vorgaben_.Rid, sha)) co_return fehlschlag("Manifest " + v + ": " + *t);
  }
  Resultat<Fassungsmanifest> m = Fassungsbau::LiesManifest(paket);
  if (!m) co_return fehlschlag("Manifest " + v + ": " + m.Meldung());
  if (m->Fassung != v) {
    co_return fehlschlag("Manifest nennt Fassung " + m->Fassung + " statt " + v + ".");
  }
  auto dateien = m->DateienFuer(vorgaben_.Rid);
  if (!dateien) co_return fehlschlag("Fassung " + v + " gibt es nicht für " + vorgaben_.Rid + ".");
  const Teilauswahl t = LiesTeilauswahl();
  std::vector<std::string> pflicht = get_Pflicht();
  std::vector<std::string> geschuetzt = pflicht;
  geschuetzt.push_back(vorgaben_.Hauptprogramm);
  for (const std::string& p : geschuetzt) {
    const std::string name = Datei(p);
    if (t.Ausgeschlossen(name)) co_return fehlschlag("Fassung " + v + ": " + name + " ist in der Teilauswahl ausgeschlossen.");
  }
  for (const std::string& p : pflicht) {
    const std::string name = Datei(p);
    const bool da = std::any_of(dateien->begin(), dateien->end(), [&](const ManifestDatei& d) { return d.Pfad == name; });
    if (!da) co_return fehlschlag("Fassung " + v + ": " + name + " fehlt.");
  }
  co_return ManifestPruefung{std::move(m).Wert(), std::move(dateien)};
}

namespace {

// Brings one file of a new version into the staging folder: a copy from an installed
// version when one holds it, else a fetch. A copy that fails the check is fetched after
// all (the installed file may have been changed since its manifest was written).
Aufgabe<std::optional<std::string>> BaueDatei(const Ablage& ablage, const Fundorte& lokal,
                                              const ManifestDatei& d, std::string ziel, const Holen& holen,
                                              const std::string& v, std::stop_token abbruch) {
  WirfWennAbgebrochen(abbruch);
  ErzeugeOrdner(Elternordner(ziel));
  // The first place holding a file of the length its own manifest gives is the one
  // copied; the copy must then match this entry in length and hash.
  if (const auto treffer = lokal.find(d.Sha256); treffer != lokal.end()) {
    for (const Fundort& ort : treffer->second) {
      ManifestDatei dort = d;
      dort.Groesse = ort.Groesse;
      const std::optional<bool> gut = co_await ablage.UebernimmAsync(ort.Pfad, ziel, std::move(dort), abbruch);
      if (!gut) continue;
      if (*gut && ort.Groesse == d.Groesse) co_return std::nullopt;
      break;
    }
  }
  if (!co_await holen(d.Sha256, ziel, abbruch)) co_return "Fassung " + v + ": " + d.Pfad + " liess sich nicht laden.";
  if (!co_await ablage.GleichAsync(ziel, d, abbruch)) {
    co_return "Fassung " + v + ": " + d.Pfad + " hat die falsche Prüfsumme – nicht ausgeführt.";
  }
  co_return std::nullopt;
}

// Runs BaueDatei for every entry, a few at a time. Once one fails, the rest are skipped;
// the text returned is that of the first failing entry in list order.
Aufgabe<std::optional<std::string>> BaueAlle(const Ablage& ablage, const Fundorte& lokal,
                                             const std::vector<ManifestDatei>& liste,
                                             const std::vector<std::string>& ziele, const Holen& holen,
                                             const std::string& v, IFortschritt<std::int64_t>* fortschritt,
                                             std::stop_token abbruch) {
  auto gescheitert = std::make_shared<std::atomic<bool>>(false);
  std::vector<Aufgabe<std::optional<std::string>>> aufgaben;
  aufgaben.reserve(liste.size());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    aufgaben.push_back([](const Ablage& ablage, const Fundorte& lokal, const ManifestDatei& d,
                          std::string ziel, const Holen& holen, const std::string& v,
                          IFortschritt<std::int64_t>* fortschritt, std::shared_ptr<std::atomic<bool>> gescheitert,
                          std::stop_token abbruch) -> Aufgabe<std::optional<std::string>> {
      if (gescheitert->load(std::memory_order_relaxed)) co_return std::nullopt;
      auto f = co_await BaueDatei(ablage, lokal, d, std::move(ziel), holen, v, abbruch);
      if (f) {
        gescheitert->store(true, std::memory_order_relaxed);
      } else if (fortschritt) {
        fortschritt->Melde(d.Groesse);
      }
      co_return f;
    }(ablage, lokal, liste[i], ziele[i], holen, v, fortschritt, gescheitert, abbruch));
  }
  auto ergebnisse = co_await WennAlle(std::move(aufgaben), Ablage::Gleichzeitig());
  for (auto& e : ergebnisse)
    if (e) co_return e;
  co_return std::nullopt;
}

// The outcome of one file of a supplement.
struct Ergaenzung {
  bool gebaut = false;  // its replacement waits in the supplement's folder
  std::optional<std::string> fehler;
};

// Checks every file of a supplement and builds the replacement of each missing or
// damaged one as soon as its own check has found it, so that fetching overlaps the
// hashing of the rest instead of following it. Once a build fails, later builds are
// skipped; the checks still run, and the first failure in list order is the answer.
Aufgabe<std::vector<Ergaenzung>> PruefeUndBaue(const Ablage& ablage, const Fundorte& lokal,
                                               const std::vector<ManifestDatei>& liste, const std::string& ordner,
                                               const std::vector<std::string>& ziele, const Holen& holen,
                                               const std::string& v, IFortschritt<std::int64_t>* fortschritt,
                                               std::stop_token abbruch) {
  auto gescheitert = std::make_shared<std::atomic<bool>>(false);
  std::vector<Aufgabe<Ergaenzung>> aufgaben;
  aufgaben.reserve(liste.size());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    aufgaben.push_back([](const Ablage& ablage, const Fundorte& lokal, const ManifestDatei& d, std::string pfad,
                          std::string ziel, const Holen& holen, const std::string& v,
                          IFortschritt<std::int64_t>* fortschritt, std::shared_ptr<std::atomic<bool>> gescheitert,
                          std::stop_token abbruch) -> Aufgabe<Ergaenzung> {
      if (!co_await Ablage::BeschaedigtAsync(std::move(pfad), d, abbruch)) co_return Ergaenzung{};
      if (gescheitert->load(std::memory_order_relaxed)) co_return Ergaenzung{};
      Ergaenzung e;
      e.fehler = co_await BaueDatei(ablage, lokal, d, std::move(ziel), holen, v, abbruch);
      if (e.fehler) {
        gescheitert->store(true, std::memory_order_relaxed);
      } else {
        e.gebaut = true;
        if (fortschritt) fortschritt->Melde(d.Groesse);
      }
      co_return e;
    }(ablage, lokal, liste[i], Verbinde(ordner, liste[i].Pfad), ziele[i], holen, v, fortschritt, gescheitert,
                                abbruch));
  }
  co_return co_await WennAlle(std::move(aufgaben), Ablage::Gleichzeitig());
}

}  // namespace

Aufgabe<std::optional<std::string>> Ablage::AufnehmenEinzelnAsync(std::string paket, FassungsAuftrag a,
                                                                  Holen holen, std::stop_token abbruch,
                                                                  IFortschritt<std::int64_t>* fortschritt) const {
  if (!holen) throw NullArgumentFehler("holen");
  Resultat<ManifestPruefung> pruefung = co_await PruefeManifestAsync(paket, a, abbruch);
  if (!pruefung) co_return pruefung.Meldung();
  const std::string v = a.Fassung;
  const Teilauswahl t = LiesTeilauswahl();
  std::vector<ManifestDatei> behalten;
  for (const ManifestDatei& d : *pruefung->Dateien)
    if (!t.Ausgeschlossen(d.Pfad)) behalten.push_back(d);

  const std::string ordner = FassungsOrdner(v);
  const std::string teil = ordner + ".teil";
  const std::string flach = Verbinde(teil, "flach");
  std::optional<std::string> ergebnis;
  std::exception_ptr weiter;
  try {
    try {
      Weg(teil);
      ErzeugeOrdner(flach);
      const auto lokal = LokaleFundorte(behalten);
      std::vector<std::string> ziele;
      ziele.reserve(behalten.size());
      for (const ManifestDatei& d : behalten) ziele.push_back(Verbinde(flach, d.Pfad));
      ergebnis = co_await BaueAlle(*this, lokal, behalten, ziele, holen, v, fortschritt, abbruch);
      if (!ergebnis) {
        WirfWennAbgebrochen(abbruch);
        SchreibeDatei(Verbinde(flach, ".ostrel-manifest.json"), pruefung->Manifest.ZuJson(), false);
        for (const auto& p : Programmdateien(true)) {
          const std::string datei = Verbinde(flach, p);
          if (IstDatei(datei)) Ausfuehrbar(datei);
        }
        EntferneVersion(ordner);
        co_await VerschiebeAsync(flach, ordner, VerschiebeVersuche, VerschiebePause, abbruch);
      }
    } catch (const EAFehler& e) {
      EntferneVersion(ordner);
      ergebnis = "Fassung " + v + ": " + e.Meldung();
    }
  } catch (...) {
    weiter = std::current_exception();
  }
  TryWeg(teil);
  if (weiter) std::rethrow_exception(weiter);
  co_return ergebnis;
}

Aufgabe<std::optional<std::string>> Ablage::ErgaenzenAsync(std::string paket, FassungsAuftrag a,
                                                           Holen holen, IFortschritt<std::int64_t>* fortschritt,
                                                           std::stop_token abbruch) const {
  if (!holen) throw NullArgumentFehler("holen");
  Resultat<ManifestPruefung> pruefung = co_await PruefeManifestAsync(paket, a, abbruch);
  if (!pruefung) co_return pruefung.Meldung();
  const std::string v = a.Fassung;
  const auto installiert = Installiert();
  if (std::find(installiert->begin(), installiert->end(), v) == installiert->end()) {
    co_return "Fassung " + v + " ist nicht installiert.";
  }
  const std::string ordner = FassungsOrdner(v);
  WirfWennAbgebrochen(abbruch);
  // Written whole before it replaces the old one, so a crash leaves one of the two.
  // The check below works on the same normalised manifest in memory instead of reading
  // the file back.
  const Fassungsmanifest normal = pruefung->Manifest.Normalform();
  const std::string manifestDatei = Verbinde(ordner, ".ostrel-manifest.json");
  const std::string manifestText = AktualisierungJson::get_Fassungsmanifest().Schreibe(normal);
  // The usual case is a repair of the same version: the file already holds these bytes,
  // and reading them is far cheaper than writing and flushing them again.
  if (!HaeltGenau(manifestDatei, manifestText)) SchreibeSicher(manifestDatei, manifestText);
  const Liste<ManifestDatei> alle = normal.DateienFuer(vorgaben_.Rid);
  const Teilauswahl t = LiesTeilauswahl();
  std::vector<ManifestDatei> liste;
  for (const ManifestDatei& d : *alle)
    if (!t.Ausgeschlossen(d.Pfad)) liste.push_back(d);

  const std::string ergaenzen = ordner + ".ergaenzen";
  std::optional<std::string> ergebnis;
  std::exception_ptr weiter;
  try {
    try {
      Weg(ergaenzen);
      const auto lokal = LokaleFundorte(liste, v, &normal);
      std::vector<std::string> ziele;
      ziele.reserve(liste.size());
      for (std::size_t i = 0; i < liste.size(); ++i) ziele.push_back(Verbinde(ergaenzen, std::to_string(i)));
      const std::vector<Ergaenzung> ergaenzt =
          co_await PruefeUndBaue(*this, lokal, liste, ordner, ziele, holen, v, fortschritt, abbruch);
      for (const Ergaenzung& e : ergaenzt)
        if (e.fehler) {
          ergebnis = e.fehler;
          break;
        }
      if (!ergebnis) {
        WirfWennAbgebrochen(abbruch);
        // The starter is made executable on install only.
        const std::vector<std::string> programme = Programmdateien(false);
        for (std::size_t i = 0; i < liste.size(); ++i) {
          if (!ergaenzt[i].gebaut) continue;
          const std::string ziel = Verbinde(ordner, liste[i].Pfad);
          ErzeugeOrdner(Elternordner(ziel));
          Benenne(ziele[i], ziel, false);
          if (std::find(programme.begin(), programme.end(), liste[i].Pfad) != programme.end()) Ausfuehrbar(ziel);
        }
      }
    } catch (const EAFehler& e) {
      ergebnis = "Fassung " + v + ": " + e.Meldung();
    }
  } catch (...) {
    weiter = std::current_exception();
  }
  TryWeg(ergaenzen);
  if (weiter) std::rethrow_exception(weiter);
  co_return ergebnis;
}

}  // namespace ostrel::update
