// Installing and supplementing versions.

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <unistd.h>

#include <zip.h>

#include "base/ascii.h"
#include "base/fehler.h"
#include "base/systemtext.h"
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

// libzip's own texts are English; the system's error it keeps names the cause.
std::string ZipMeldung(const zip_error_t* e) {
  return "Das Paket lässt sich nicht lesen: " + Ziptext(zip_error_code_zip(e), zip_error_code_system(e)) + ".";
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
  // Opened through a source: zip_open would hand back libzip's code alone, without the
  // system's error of a missing or unreadable file.
  zip_error_t fehler;
  zip_error_init(&fehler);
  std::unique_ptr<zip_t, ZipFrei> z;
  if (zip_source_t* quelle = zip_source_file_create(paket.c_str(), 0, -1, &fehler)) {
    z.reset(zip_open_from_source(quelle, ZIP_RDONLY, &fehler));
    if (!z) zip_source_free(quelle);
  }
  if (!z) {
    // libzip calls a folder an unsupported operation, which tells a user nothing.
    std::string meldung = IstOrdner(paket) ? "Das Paket lässt sich nicht lesen: " + Systemtext(EISDIR) + "."
                                           : ZipMeldung(&fehler);
    zip_error_fini(&fehler);
    return Fehlmeldung{std::move(meldung)};
  }
  zip_error_fini(&fehler);
  const zip_int64_t index = zip_name_locate(z.get(), "manifest.json", 0);
  if (index < 0) {
    return Fehlmeldung{"manifest.json fehlt im Paket."};
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    return Fehlmeldung{ZipMeldung(zip_get_error(z.get()))};
  }
  if (st.size > static_cast<zip_uint64_t>(HoechstensManifest)) {
    return Fehlmeldung{"manifest.json ist zu gross."};
  }
  std::unique_ptr<zip_file_t, ZipDateiFrei> f(zip_fopen_index(z.get(), static_cast<zip_uint64_t>(index), 0));
  if (!f) {
    return Fehlmeldung{ZipMeldung(zip_get_error(z.get()))};
  }
  std::string text;
  char puffer[16384];
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), puffer, sizeof puffer);
    if (n < 0) {
      return Fehlmeldung{ZipMeldung(zip_file_get_error(f.get()))};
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
// `geprueft` (optional) is a place that a check has just found not to hold the entry:
// it is not read again. The folder of `ziel` exists.
Aufgabe<std::optional<std::string>> BaueDatei(const Ablage& ablage, const Fundorte& lokal,
                                              const ManifestDatei& d, std::string ziel, const Holen& holen,
                                              const std::string& v, std::stop_token abbruch,
                                              const std::string* geprueft = nullptr) {
  WirfWennAbgebrochen(abbruch);
  // The first place holding a file of the length its own manifest gives is the one
  // copied; the copy must then match this entry in length and hash.
  if (const auto treffer = lokal.find(d.Sha256); treffer != lokal.end()) {
    for (const Fundort& ort : treffer->second) {
      if (geprueft && ort.Pfad == *geprueft && ort.Groesse == d.Groesse) {
        // Where it has the length, it is the place a copy would take, and the copy's
        // hash would fail as the check's did.
        if (DateiLaenge(ort.Pfad) == ort.Groesse) break;
        continue;
      }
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
      WirfWennAbgebrochen(abbruch);
      ErzeugeOrdner(Elternordner(ziel));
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
  std::exception_ptr ausnahme;
};

// One supplement, shared by the check of the package and the early check of the
// installed files that runs beside it. The early check hashes the files its installed
// manifest lists while the package is still being checked: reading changes nothing, so
// its answers are kept when the package passes and dropped when it fails. Nothing is
// fetched or staged before the package has passed and the new manifest is written
// ("offen"); a damaged file found before that waits in `wartend` for the package side.
struct Ergaenzungslauf {
  Ergaenzungslauf(const Ablage& ablage, const Holen& holen, std::string v, std::string ordner,
                  IFortschritt<std::int64_t>* fortschritt, std::stop_token abbruch)
      : ablage(ablage), holen(holen), v(std::move(v)), ordner(std::move(ordner)), fortschritt(fortschritt),
        abbruch(std::move(abbruch)) {}

  const Ablage& ablage;
  const Holen& holen;
  std::string v;
  std::string ordner;  // the version's folder
  IFortschritt<std::int64_t>* fortschritt;
  std::stop_token abbruch;

  // Written by the package side before `offen`, read by every builder after it.
  Fundorte lokal;
  std::vector<ManifestDatei> liste;  // the new manifest's files that the selection keeps
  std::vector<std::string> ziele;    // their staged files
  std::unordered_map<std::string_view, std::size_t> nachPfad;  // position in `liste`
  std::vector<Ergaenzung> ergebnisse;
  std::atomic<bool> gescheitert{false};
  // The supplement's folder is made by the first file built, so a version that lacks
  // nothing gets none; its files are numbers directly inside it, so it is the one
  // folder every builder needs.
  std::once_flag ordnerAngelegt;

  std::exception_ptr vorabFehler;  // of the early check, weighed only when the package passed

  std::mutex sperre;
  bool offen = false;
  std::vector<const ManifestDatei*> wartend;  // entries of the early check found damaged

  // The position in `liste` of an entry equal to `d`, if it has one.
  std::optional<std::size_t> Stelle(const ManifestDatei& d) const {
    const auto it = nachPfad.find(d.Pfad);
    if (it == nachPfad.end() || liste[it->second].Sha256 != d.Sha256 || liste[it->second].Groesse != d.Groesse) {
      return std::nullopt;
    }
    return it->second;
  }
};

// Builds the replacement of `liste[j]`. Once a build has failed, later ones are skipped.
Aufgabe<void> BaueErsatz(Ergaenzungslauf& l, std::size_t j) {
  if (l.gescheitert.load(std::memory_order_relaxed)) co_return;
  Ergaenzung& e = l.ergebnisse[j];
  try {
    // The check has just read the version's own file of this entry.
    const std::string eigen = Verbinde(l.ordner, l.liste[j].Pfad);
    WirfWennAbgebrochen(l.abbruch);
    std::call_once(l.ordnerAngelegt, [&l, j] { ErzeugeOrdner(Elternordner(l.ziele[j])); });
    e.fehler = co_await BaueDatei(l.ablage, l.lokal, l.liste[j], l.ziele[j], l.holen, l.v, l.abbruch, &eigen);
  } catch (...) {
    e.ausnahme = std::current_exception();
  }
  if (e.fehler || e.ausnahme) {
    l.gescheitert.store(true, std::memory_order_relaxed);
  } else {
    e.gebaut = true;
    if (l.fortschritt) l.fortschritt->Melde(l.liste[j].Groesse);
  }
}

Aufgabe<void> BaueErsaetze(Ergaenzungslauf& l, std::vector<std::size_t> stellen) {
  std::vector<Aufgabe<void>> aufgaben;
  aufgaben.reserve(stellen.size());
  for (const std::size_t j : stellen) aufgaben.push_back(BaueErsatz(l, j));
  co_await WennAlle(std::move(aufgaben), Ablage::Gleichzeitig());
}

// Checks one installed file; a damaged one is built at once when the package has
// passed, else left for the package side.
Aufgabe<void> PruefeFrueh(Ergaenzungslauf& l, const ManifestDatei& d, std::string pfad, std::stop_token vorab) {
  const bool beschaedigt = co_await Ablage::BeschaedigtAsync(std::move(pfad), d, vorab);
  if (!beschaedigt) co_return;
  std::optional<std::size_t> j;
  {
    std::lock_guard<std::mutex> halt(l.sperre);
    if (l.offen) {
      j = l.Stelle(d);
    } else {
      l.wartend.push_back(&d);
    }
  }
  if (j) co_await BaueErsatz(l, *j);
}

// A file of the new manifest that the early check did not cover is checked and, when
// damaged, built in the usual order.
Aufgabe<void> PruefeSpaet(Ergaenzungslauf& l, std::size_t j, std::string pfad) {
  const bool beschaedigt = co_await Ablage::BeschaedigtAsync(std::move(pfad), l.liste[j], l.abbruch);
  if (beschaedigt) co_await BaueErsatz(l, j);
}

}  // namespace

Aufgabe<std::optional<std::string>> Ablage::AufnehmenEinzelnAsync(std::string paket, FassungsAuftrag a,
                                                                  Holen holen, std::stop_token abbruch,
                                                                  IFortschritt<std::int64_t>* fortschritt) const {
  if (!holen) throw NullArgumentFehler("holen");
  // The installed manifests are read while the package is checked: reading changes
  // nothing, and what it found (or the error it met) counts only once the package has
  // passed, where the copies are looked up.
  std::optional<Resultat<ManifestPruefung>> geprueft;
  std::vector<InstallierteDateien> installiert;
  std::exception_ptr installiertFehler;
  {
    std::vector<Aufgabe<void>> beide;
    beide.push_back([](const Ablage& ablage, std::string paket, FassungsAuftrag a, std::stop_token abbruch,
                       std::optional<Resultat<ManifestPruefung>>& geprueft) -> Aufgabe<void> {
      geprueft.emplace(co_await ablage.PruefeManifestAsync(std::move(paket), std::move(a), std::move(abbruch)));
    }(*this, paket, a, abbruch, geprueft));
    beide.push_back([](const Ablage& ablage, std::vector<InstallierteDateien>& installiert,
                       std::exception_ptr& fehler) -> Aufgabe<void> {
      co_await AufPool();
      try {
        installiert = ablage.InstallierteListen();
      } catch (...) {
        fehler = std::current_exception();
      }
    }(*this, installiert, installiertFehler));
    co_await WennAlle(std::move(beide));
  }
  Resultat<ManifestPruefung> pruefung = std::move(*geprueft);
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
      if (installiertFehler) std::rethrow_exception(installiertFehler);
      const auto lokal = LokaleFundorte(behalten, installiert);
      std::vector<std::string> ziele;
      ziele.reserve(behalten.size());
      for (const ManifestDatei& d : behalten) ziele.push_back(Verbinde(flach, d.Pfad));
      // The manifest's normal form and text need no file, so they are made while the
      // files are built.
      std::string manifestText;
      {
        std::vector<Aufgabe<void>> beide;
        beide.push_back([](std::optional<std::string>& ergebnis, Aufgabe<std::optional<std::string>> bau) -> Aufgabe<void> {
          ergebnis = co_await std::move(bau);
        }(ergebnis, BaueAlle(*this, lokal, behalten, ziele, holen, v, fortschritt, abbruch)));
        beide.push_back([](std::string& text, const Fassungsmanifest& m) -> Aufgabe<void> {
          co_await AufPool();
          text = m.ZuJson();
        }(manifestText, pruefung->Manifest));
        co_await WennAlle(std::move(beide));
      }
      if (!ergebnis) {
        WirfWennAbgebrochen(abbruch);
        SchreibeDatei(Verbinde(flach, ".ostrel-manifest.json"), manifestText, false);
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

Aufgabe<std::optional<std::string>> Ablage::ErgaenzenAsync(std::string paket, FassungsAuftrag a, Holen holen,
                                                           IFortschritt<std::int64_t>* fortschritt,
                                                           std::stop_token abbruch) const {
  if (!holen) throw NullArgumentFehler("holen");
  const std::string v = a.Fassung;
  const std::string ordner = FassungsOrdner(v);
  const std::string ergaenzen = ordner + ".ergaenzen";
  Ergaenzungslauf l(*this, holen, v, ordner, fortschritt, abbruch);
  std::stop_source vorabQuelle;
  std::stop_callback weiterreichen(abbruch, [&vorabQuelle] { vorabQuelle.request_stop(); });
  std::vector<ManifestDatei> frueh;
  bool gestaffelt = false;  // the supplement's folder may exist
  std::optional<std::string> ergebnis;
  std::exception_ptr weiter;

  // The package side: the checks and messages in their order, the new manifest, the
  // staging folder; then the damaged files the early check found before.
  auto paketseite = [&]() -> Aufgabe<void> {
    try {
      Resultat<ManifestPruefung> pruefung = co_await PruefeManifestAsync(paket, a, abbruch);
      if (!pruefung) {
        ergebnis = pruefung.Meldung();
        vorabQuelle.request_stop();
        co_return;
      }
      const auto installiert = Installiert();
      if (std::find(installiert->begin(), installiert->end(), v) == installiert->end()) {
        ergebnis = "Fassung " + v + " ist nicht installiert.";
        vorabQuelle.request_stop();
        co_return;
      }
      WirfWennAbgebrochen(abbruch);
      // Written whole before it replaces the old one, so a crash leaves one of the two.
      // The check works on the same normalised manifest in memory instead of reading
      // the file back.
      const Fassungsmanifest normal = pruefung->Manifest.Normalform();
      const std::string manifestDatei = Verbinde(ordner, ".ostrel-manifest.json");
      const std::string manifestText = AktualisierungJson::get_Fassungsmanifest().Schreibe(normal);
      // The usual case is a repair of the same version: the file already holds these
      // bytes, and reading them is far cheaper than writing and flushing them again.
      if (!HaeltGenau(manifestDatei, manifestText)) SchreibeSicher(manifestDatei, manifestText);
      const Liste<ManifestDatei> alle = normal.DateienFuer(vorgaben_.Rid);
      const Teilauswahl t = LiesTeilauswahl();
      for (const ManifestDatei& d : *alle)
        if (!t.Ausgeschlossen(d.Pfad)) l.liste.push_back(d);
      l.ergebnisse.resize(l.liste.size());
      l.ziele.reserve(l.liste.size());
      for (std::size_t i = 0; i < l.liste.size(); ++i) {
        l.ziele.push_back(Verbinde(ergaenzen, std::to_string(i)));
        l.nachPfad.emplace(l.liste[i].Pfad, i);
      }
      gestaffelt = true;
      std::vector<std::size_t> stellen;
      try {
        Weg(ergaenzen);
        l.lokal = LokaleFundorte(l.liste, InstallierteListen(v, &normal));
      } catch (const EAFehler& e) {
        ergebnis = "Fassung " + v + ": " + e.Meldung();
        vorabQuelle.request_stop();
        co_return;
      }
      {
        std::lock_guard<std::mutex> halt(l.sperre);
        l.offen = true;
        for (const ManifestDatei* d : l.wartend)
          if (const auto j = l.Stelle(*d)) stellen.push_back(*j);
      }
      co_await BaueErsaetze(l, std::move(stellen));
    } catch (...) {
      vorabQuelle.request_stop();
      throw;
    }
  };

  // The early check: the files the installed manifest of the version lists, as the
  // selection keeps them. Any failure (no such version, no readable manifest, a
  // cancellation through `vorab`) ends it without a word; what it did not answer is
  // checked after the package.
  auto vorabseite = [&](Teilauswahl t, std::stop_token vorab) -> Aufgabe<void> {
    try {
      co_await AufPool();
      if (!IstDatei(Verbinde(ordner, Datei(vorgaben_.Hauptprogramm)))) co_return;
      const auto m = LiesInstalliertesManifest(v);
      if (!m) co_return;
      const auto dateien = m->DateienFuer(vorgaben_.Rid);
      if (!dateien) co_return;
      for (const ManifestDatei& d : *dateien)
        if (!t.Ausgeschlossen(d.Pfad)) frueh.push_back(d);
      std::vector<Aufgabe<void>> aufgaben;
      aufgaben.reserve(frueh.size());
      for (const ManifestDatei& d : frueh) aufgaben.push_back(PruefeFrueh(l, d, Verbinde(ordner, d.Pfad), vorab));
      co_await WennAlle(std::move(aufgaben), Gleichzeitig());
    } catch (...) {
      l.vorabFehler = std::current_exception();
    }
  };

  try {
    try {
      std::vector<Aufgabe<void>> seiten;
      seiten.push_back(paketseite());
      // A version number that is not one names no folder of the store.
      if (Fassungsnummer::Gueltig(std::string_view(v))) seiten.push_back(vorabseite(LiesTeilauswahl(), vorabQuelle.get_token()));
      co_await WennAlle(std::move(seiten));
      if (!ergebnis) {
        if (l.vorabFehler) std::rethrow_exception(l.vorabFehler);
        // What the early check did not cover (a manifest that changed, or none to read).
        std::vector<bool> gedeckt(l.liste.size(), false);
        for (const ManifestDatei& d : frueh)
          if (const auto j = l.Stelle(d)) gedeckt[*j] = true;
        std::vector<Aufgabe<void>> spaet;
        for (std::size_t j = 0; j < l.liste.size(); ++j)
          if (!gedeckt[j]) spaet.push_back(PruefeSpaet(l, j, Verbinde(ordner, l.liste[j].Pfad)));
        co_await WennAlle(std::move(spaet), Gleichzeitig());
        // As when all ran as one batch: a raised error (a cancellation among them) comes
        // before any text, each kind the first in list order.
        for (const Ergaenzung& e : l.ergebnisse)
          if (e.ausnahme) std::rethrow_exception(e.ausnahme);
        for (const Ergaenzung& e : l.ergebnisse)
          if (e.fehler) {
            ergebnis = e.fehler;
            break;
          }
      }
      if (!ergebnis) {
        WirfWennAbgebrochen(abbruch);
        // The starter is made executable on install only.
        const std::vector<std::string> programme = Programmdateien(false);
        // Most entries share their folder with others: each is made (or found) once.
        std::unordered_set<std::string> ordnerDa;
        for (std::size_t i = 0; i < l.liste.size(); ++i) {
          if (!l.ergebnisse[i].gebaut) continue;
          const std::string ziel = Verbinde(ordner, l.liste[i].Pfad);
          std::string eltern = Elternordner(ziel);
          if (!ordnerDa.contains(eltern)) {
            ErzeugeOrdner(eltern);
            ordnerDa.insert(std::move(eltern));
          }
          Benenne(l.ziele[i], ziel, false);
          if (std::find(programme.begin(), programme.end(), l.liste[i].Pfad) != programme.end()) Ausfuehrbar(ziel);
        }
      }
    } catch (const EAFehler& e) {
      if (!gestaffelt) throw;
      ergebnis = "Fassung " + v + ": " + e.Meldung();
    }
  } catch (...) {
    weiter = std::current_exception();
  }
  // Once every staged file has been moved into the version the folder is empty, and
  // one call removes it; anything else left there takes the walk.
  if (gestaffelt && ::rmdir(ergaenzen.c_str()) != 0) TryWeg(ergaenzen);
  if (weiter) std::rethrow_exception(weiter);
  co_return ergebnis;
}

}  // namespace ostrel::update
