/*
 * Carries out the file work of the version store on paths derived from `wurzel_`, which the
 * constructor sets once. Installiert decides which folders count as versions, InstallierteListen
 * pairs them with the file lists of their manifests, and LokaleDateien and LokaleFundorte search
 * those lists for content by hash. The coroutines that hash or copy move to the pool first unless
 * they already run there. Failures travel as EAFehler, which some methods pass on and others turn
 * into an empty or false result, so callers must know which kind they call.
 */
#include "update/ablage.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <sys/stat.h>

#include "base/fehler.h"
#include "base/pool.h"
#include "base/kennung.h"
#include "base/dateien.h"
#include "base/sha256.h"
#include "base/sicher_schreiben.h"
#include "update/fassungsnummer.h"
#include "update/stand.h"

namespace ostrel::update {

namespace {

// State files and installed manifests are small; anything larger is not one of ours.
constexpr std::size_t HoechstensZustandsdatei = 16 * 1024 * 1024;
// The same 64 MiB that Fassungsbau::HoechstensManifest allows for the manifest inside a package.
constexpr std::size_t HoechstensManifestdatei = 64 * 1024 * 1024;

}  // namespace

// The check is a function with no printable value, so a fixed word shows that one is set and an
// empty text that none is.
std::string AblageVorgaben::ToString() const {
  return Druckform("AblageVorgaben")
      .Feld("Ort", Ort)
      .Feld("Rid", Rid)
      .Feld("Hauptprogramm", Hauptprogramm)
      .Feld("Pruefung", std::string(Pruefung ? "Paketpruefung" : ""))
      .Feld("Pflicht", Pflicht)
      .Feld("Programme", Programme)
      .Feld("GanzerOrdner", GanzerOrdner)
      .Feld("FesteOrte", FesteOrte)
      .Feld("Starter", Starter)
      .Feld("Hoechstens", Hoechstens)
      .Fertig();
}

Ablage::Ablage(AblageVorgaben vorgaben) {
  vorgaben_ = std::move(vorgaben);
  // Reads `vorgaben_`, not the parameter, which the line before has moved from.
  wurzel_ = VollerPfad(vorgaben_.Ort);
}

std::string Ablage::get_Fassungen() const { return Verbinde(wurzel_, "fassungen"); }
std::string Ablage::get_StandDatei() const { return Verbinde(wurzel_, "stand.json"); }
std::string Ablage::get_TeilauswahlDatei() const { return Verbinde(wurzel_, "teilauswahl.json"); }
std::string Ablage::FassungsOrdner(std::string_view fassung) const { return Verbinde(get_Fassungen(), fassung); }

// Without a list the main program alone is required. A list that is set is taken as it stands,
// even when empty; the main program is not added to it.
std::vector<std::string> Ablage::get_Pflicht() const {
  return vorgaben_.Pflicht ? *vorgaben_.Pflicht : std::vector<std::string>{vorgaben_.Hauptprogramm};
}

// rfind with position 0 tests the start of the text only. With the Rid "win-x64" the name "app"
// becomes "app.exe", with "linux-x64" it stays "app". The ending is appended unconditionally, so
// names are passed without it.
std::string Ablage::Datei(std::string_view name) const {
  return vorgaben_.Rid.rfind("win-", 0) == 0 ? std::string(name) + ".exe" : std::string(name);
}

Stand Ablage::LiesStand() const {
  const std::string datei = get_StandDatei();
  if (!Existiert(datei)) return Stand::AusJson(std::nullopt);
  const std::string text = LiesTextDatei(datei, HoechstensZustandsdatei);
  Resultat<Stand> s = LiesStandGeprueft(text);
  if (s) return std::move(s).Wert();
  // Damaged: keep it for whoever repairs it, and fail instead of writing the empty
  // state back over the previous and locked versions.
  const std::string beiseite = datei + ".defekt-" + NeueKennung().substr(0, 8);
  // Renamed before the throw, so the next call finds no stand.json and returns the empty state.
  Benenne(datei, beiseite, true);
  throw EAFehler("Der Zustand „" + datei + "“ ist beschädigt (" + s.Meldung() +
                 ") und wurde als „" + beiseite + "“ beiseitegelegt.");
}

void Ablage::SchreibeStand(const Stand& s) const {
  ErzeugeOrdner(wurzel_);
  SchreibeSicher(get_StandDatei(), s.ZuJson());
}

// Unlike LiesStand, a missing, unreadable or damaged file gives the empty selection here; the
// reason is dropped and the file stays where it is.
Teilauswahl Ablage::LiesTeilauswahl() const {
  try {
    const std::string datei = get_TeilauswahlDatei();
    if (!IstDatei(datei)) return Teilauswahl::get_Leer();
    std::optional<std::string> fehler;
    if (auto t = Teilauswahl::Lies(LiesTextDatei(datei, HoechstensZustandsdatei), fehler)) return *t;
  } catch (const EAFehler&) {
  }
  return Teilauswahl::get_Leer();
}

void Ablage::SchreibeTeilauswahl(const Teilauswahl& t) const {
  ErzeugeOrdner(wurzel_);
  SchreibeSicher(get_TeilauswahlDatei(), t.ZuJson());
}

Liste<std::string> Ablage::Installiert() const {
  const std::string fassungen = get_Fassungen();
  std::vector<std::string> namen;
  // A store without this folder has no versions yet, which is an empty list and not an error.
  if (!IstOrdner(fassungen)) return MacheListe(std::move(namen));
  for (std::string& n : Eintraege(fassungen, true, false)) {
    if (Fassungsnummer::Gueltig(std::string_view(n)) && IstDatei(Verbinde(Verbinde(fassungen, n), Datei(vorgaben_.Hauptprogramm)))) {
      namen.push_back(std::move(n));
    }
  }
  // Compared as version numbers, since plain text order would put "1.10.0" before "1.9.0". The
  // order also decides which version's copy LokaleDateien finds first.
  std::sort(namen.begin(), namen.end(),
            [](const std::string& a, const std::string& b) { return Fassungsnummer::Vergleiche(a, b) < 0; });
  return MacheListe(std::move(namen));
}

std::optional<Fassungsmanifest> Ablage::LiesInstalliertesManifest(const std::string& fassung) const {
  const std::string datei = Verbinde(FassungsOrdner(fassung), ".ostrel-manifest.json");
  try {
    if (!IstDatei(datei)) return std::nullopt;
    std::optional<std::string> fehler;
    return Fassungsmanifest::Lies(LiesTextDatei(datei, HoechstensManifestdatei), fehler);
  } catch (const EAFehler&) {
    return std::nullopt;
  }
}

std::vector<InstallierteDateien> Ablage::InstallierteListen(const std::string& bekannteFassung,
                                                            const Fassungsmanifest* bekannt) const {
  std::vector<InstallierteDateien> listen;
  const auto installiert = Installiert();
  for (const std::string& v : *installiert) {
    Liste<ManifestDatei> dateien;
    // `bekannt` counts only for a version that Installiert lists; it does not add one.
    if (bekannt && v == bekannteFassung) {
      dateien = bekannt->DateienFuer(vorgaben_.Rid);
    } else if (const auto gelesen = LiesInstalliertesManifest(v)) {
      dateien = gelesen->DateienFuer(vorgaben_.Rid);
    }
    // A version without a readable manifest, or whose manifest has no list for this platform, is
    // left out, so callers may dereference `Dateien` unchecked.
    if (dateien) listen.push_back({FassungsOrdner(v), std::move(dateien)});
  }
  return listen;
}

std::map<std::string, std::string> Ablage::LokaleDateien() const {
  std::map<std::string, std::string> karte;
  for (const InstallierteDateien& f : InstallierteListen()) {
    for (const ManifestDatei& d : *f.Dateien) {
      // The first version with a usable copy wins, and skipping here also saves the length
      // look-up.
      if (karte.count(d.Sha256) > 0) continue;
      std::string pfad = Verbinde(f.Ordner, d.Pfad);
      const auto laenge = DateiLaenge(pfad);
      // Only the length is compared with the disk. The hash is the manifest's claim, so a file
      // changed without changing its length still appears in the map.
      if (laenge && *laenge == d.Groesse) karte.emplace(d.Sha256, std::move(pfad));
    }
  }
  return karte;
}

Fundorte Ablage::LokaleFundorte(const std::vector<ManifestDatei>& gesucht,
                                const std::vector<InstallierteDateien>& installiert) {
  Fundorte orte;
  // Every wanted hash gets its key first, so the pass below keeps only wanted content. Entries
  // that share a hash share one key, and a hash installed nowhere keeps an empty list.
  for (const ManifestDatei& d : gesucht) orte.try_emplace(d.Sha256);
  for (const InstallierteDateien& f : installiert) {
    for (const ManifestDatei& d : *f.Dateien) {
      const auto o = orte.find(d.Sha256);
      // The length is the one from the installed version's manifest, which may differ from the
      // wanted entry's; BaueDatei compares the two.
      if (o != orte.end()) o->second.push_back({Verbinde(f.Ordner, d.Pfad), d.Groesse});
    }
  }
  return orte;
}

// These run per file, mostly inside the workers of WennAlle that already sit on the
// pool; another trip through the pool's queue would cost a thread wake-up per file.
Aufgabe<std::string> Ablage::ShaAsync(std::string pfad, std::stop_token abbruch) const {
  if (!Pool::Global().ImPool()) co_await AufPool();
  co_return Sha256Datei(pfad, abbruch);
}

Aufgabe<bool> Ablage::GleichAsync(std::string pfad, ManifestDatei eintrag, std::stop_token abbruch) const {
  if (!Pool::Global().ImPool()) co_await AufPool();
  // An absent hash counts as different. An EAFehler is not caught here and reaches the caller.
  const auto sha = Sha256BeiLaenge(pfad, eintrag.Groesse, abbruch);
  co_return sha && *sha == eintrag.Sha256;
}

Aufgabe<std::optional<bool>> Ablage::UebernimmAsync(std::string von, std::string nach, ManifestDatei eintrag,
                                                    std::stop_token abbruch) const {
  if (!Pool::Global().ImPool()) co_await AufPool();
  try {
    const auto sha = Sha256Kopie(von, eintrag.Groesse, nach, abbruch);
    // Absent and false must stay distinct: BaueDatei tries the next place on the first, but gives
    // up on local copies and fetches on the second.
    if (!sha) co_return std::nullopt;
    co_return *sha == eintrag.Sha256;
  } catch (const EAFehler&) {
    co_return false;
  }
}

bool Ablage::TryKopiere(const std::string& von, const std::string& nach) const {
  try {
    KopiereDatei(von, nach, true);
    return true;
  } catch (const EAFehler&) {
    return false;
  }
}

void Ablage::Ersetze(const std::string& von, const std::string& nach) const {
  struct stat st {};
  if (::stat(von.c_str(), &st) != 0) WirfEA("Datei „" + von + "“ lässt sich nicht lesen", errno);
  // The mask keeps only the plain permission bits, so 04755 becomes 0755. This mode matters when
  // SetzeEin finds no regular file at `nach`.
  FrischeDatei neu(nach + ".neu", st.st_mode & 0777);
  neu.Kopiere(von);
  SetzeEin(neu, nach);
}

void Ablage::SetzeEin(FrischeDatei& neu, const std::string& nach) const {
  // The program keeps the permission bits of the file it replaces (a link there counts
  // as no file: it is replaced, never followed), and is executable from its first moment.
  struct stat st {};
  // With no regular file at the target, the mode is taken from the temporary itself.
  if (::lstat(nach.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (::fstat(neu.Fd(), &st) != 0) WirfEA("Datei „" + neu.Pfad() + "“ lässt sich nicht lesen", errno);
  }
  // The owner gets all three rights whatever the old mode was: 0644 becomes 0744. Set before the
  // rename, so `nach` never names a file without them.
  neu.SetzeModus((st.st_mode & 07777) | 0700);
  neu.Sichere();
  try {
    Benenne(neu.Pfad(), nach, false);
    neu.Uebergeben();
    return;
  } catch (const EAFehler&) {
  }
  // What cannot be replaced in place is renamed aside; the new file takes its name.
  // Should that fail, the old file goes back, so the target never disappears.
  const std::string beiseite = nach + ".alt-" + NeueKennung().substr(0, 8);
  // If this rename fails too, its error leaves the method with the old file still under its name.
  Benenne(nach, beiseite, true);
  try {
    Benenne(neu.Pfad(), nach, true);
    neu.Uebergeben();
  } catch (...) {
    try {
      Benenne(beiseite, nach, true);
    } catch (const EAFehler&) {
    }
    // The inner handler has ended by now, so this rethrows the failure of the second rename, not
    // one met while putting the old file back.
    throw;
  }
}

void Ablage::Ausfuehrbar(const std::string& pfad) const { MacheAusfuehrbar(pfad); }

void Ablage::Weg(const std::string& pfad) const { Entferne(pfad); }

void Ablage::TryWeg(const std::string& pfad) const {
  try {
    Entferne(pfad);
  } catch (const EAFehler&) {
  }
}

// `passt` is a plain function pointer, so a lambda passed here cannot capture anything.
void Ablage::WegWo(const std::string& ordner, bool ordnerStattDateien, bool (*passt)(std::string_view)) const {
  if (!IstOrdner(ordner)) return;
  std::vector<std::string> namen;
  try {
    namen = Eintraege(ordner, ordnerStattDateien, !ordnerStattDateien);
  } catch (const EAFehler&) {
    return;
  }
  for (const std::string& n : namen)
    if (passt(n)) TryWeg(Verbinde(ordner, n));
}

void Ablage::ResteWeg() const {
  // Looks only at files directly in the root, such as "app.exe.alt-1a2b3c4d". One that cannot be
  // removed yet stays for a later call.
  WegWo(wurzel_, false, [](std::string_view n) { return n.find(".alt-") != std::string_view::npos; });
}

// Names may repeat: without a Pflicht list the main program appears twice. Callers only search the
// list or set permissions by it, where repeats do no harm.
std::vector<std::string> Ablage::Programmdateien(bool mitStarter) const {
  std::vector<std::string> namen{Datei(vorgaben_.Hauptprogramm)};
  if (mitStarter && vorgaben_.Starter) namen.push_back(Datei(*vorgaben_.Starter));
  for (const auto& p : get_Pflicht()) namen.push_back(Datei(p));
  if (vorgaben_.Programme)
    for (const auto& p : *vorgaben_.Programme) namen.push_back(Datei(p));
  return namen;
}

Aufgabe<void> Ablage::VerschiebeAsync(std::string von, std::string nach, int versuche, std::chrono::milliseconds pause,
                                      std::stop_token abbruch) const {
  // `versuche` counts renames, not repeats: 3 means three renames with two pauses between them,
  // and the last error is passed on. A value below 1 still tries once.
  for (int versuch = 1;; ++versuch) {
    try {
      Benenne(von, nach, true);
      co_return;
    } catch (const EAFehler&) {
      if (versuch >= versuche) throw;
    }
    // Waits outside the handler because C++ does not allow co_await inside a catch block.
    co_await Verzoegerung(pause, abbruch);
  }
}

std::size_t Ablage::Gleichzeitig() {
  const unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown, which gives 2 here; 4 stays 4
  // and 16 becomes 8.
  return std::clamp<std::size_t>(n, 2, 8);
}

void Ablage::EntferneVersion(const std::string& ordner) const {
  // Renamed first to a staging name, so that a crash in the middle of the removal
  // leaves a "*.teil" folder that clean-up sweeps, never a half version that still
  // holds its main program and so counts as installed.
  if (!IstOrdner(ordner)) {
    // A normal case: AufnehmenEinzelnAsync calls this before moving in a version that may not be
    // installed yet.
    Entferne(ordner);
    return;
  }
  const std::string weg = ordner + ".weg-" + NeueKennung().substr(0, 8) + ".teil";
  // If the rename fails, nothing has been deleted and the version is still whole under its own
  // name.
  Benenne(ordner, weg, true);
  Entferne(weg);
}

}  // namespace ostrel::update
