// The executable against a hostile source and a hostile home: bodies that never end or
// run past their size, a server that drips, links planted at the names the installer
// writes, and a lock folder in the shared temporary folder that someone else made.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "packages/paketinhalt.h"
#include "tests/installer/hilfen.h"
#include "update/ablage.h"
#include "update/fassungsnummer.h"

namespace ostrel::installer::test {
namespace {

namespace fs = std::filesystem;

const std::string Alt = "1.0.0.1", Neu = "1.1.0.1";

// The files of a version of the demo source for this platform, read from its package.
std::vector<update::ManifestDatei> Dateien(const std::string& quelle, const std::string& fassung) {
  auto m = update::Fassungsbau::LiesManifest(quelle + "/fassungen/" + fassung + "/manifest.zip");
  if (!m) ADD_FAILURE() << m.Meldung();
  const auto d = m->DateienFuer(update::Rid::get_Eigene());
  return {d->begin(), d->end()};
}

// A demo source served over HTTPS with version 1.0.0.1 installed in a scratch home and
// version 1.1.0.1 published, so that an update loads and installs new files.
struct Aktualisierung {
  TempOrdner web;
  std::string quelle = KopiereQuelle(web / "starter");
  setup::test::HttpsDienst dienst{web.Pfad()};
  Heim h;
  std::string stand = h.Basis() + "/produkte/studio/stand.json";

  std::string Adresse() const { return "https://127.0.0.1:" + std::to_string(dienst.get_Port()) + "/starter/"; }
  Lauf Lass(const std::vector<std::string>& args) const {
    std::vector<std::string> alle = args;
    alle.push_back("--quelle");
    alle.push_back(Adresse());
    return Starte(ProgrammTestCa, alle, h.Pfad(),
                  {"OSTREL_TEST_CA=" + dienst.get_CaDatei(), "OSTREL_TEST_RATENFENSTER=2"});
  }
  // Makes the server misbehave for one path of the source.
  void Verhalten(const std::string& relativ, const std::string& art) const {
    Schreibe(web / "verhalten.json", "{\"/starter/" + relativ + "\": \"" + art + "\"}");
  }
  // A file of the new version that the old one does not have, so it is fetched, and
  // that is no plugin's (those are fetched only when chosen).
  update::ManifestDatei NeueDatei(std::int64_t mindestens = 0) const {
    std::set<std::string> alt;
    for (const auto& d : Dateien(quelle, Alt)) alt.insert(d.Sha256);
    std::optional<update::ManifestDatei> beste;
    for (const auto& d : Dateien(quelle, Neu)) {
      // Plugin files are fetched only when chosen; the rest always.
      if (alt.count(d.Sha256) || d.Groesse < mindestens || d.Pfad.starts_with("erweiterungen/")) continue;
      if (!beste || d.Groesse < beste->Groesse) beste = d;
    }
    EXPECT_TRUE(beste);
    return beste.value_or(update::ManifestDatei{});
  }
  update::ManifestDatei Datei(const std::string& pfad) const {
    for (const auto& d : Dateien(quelle, Neu))
      if (d.Pfad == pfad) return d;
    ADD_FAILURE() << pfad;
    return {};
  }
};

// The largest regular file below a folder (0 when there is none).
std::uintmax_t Groesste(const std::string& ordner) {
  std::uintmax_t g = 0;
  std::error_code f;
  if (!fs::exists(ordner)) return 0;
  for (const auto& e : fs::recursive_directory_iterator(ordner, f))
    if (e.is_regular_file(f) && !e.is_symlink(f)) g = std::max(g, e.file_size(f));
  return g;
}

TEST(Haertung, BodiesPastTheirSizeAreCutOffAndLeaveTheActiveVersion) {
  struct Fall {
    const char* was;
    const char* art;
    bool beimLaden;  // a file the load needs, else one the installation fetches
  } faelle[] = {
      {"endless body of a file of the load", "endlos", true},
      {"oversized body of a file of the load", "gross", true},
      {"endless body of a file of the installation", "endlos", false},
      {"oversized body of a file of the installation", "gross", false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    Aktualisierung a;
    ASSERT_EQ(a.Lass({"--still"}).code, 0);
    Freigabe(a.quelle, Neu);
    const std::string vorher = Lies(a.stand);
    const update::ManifestDatei d = f.beimLaden ? a.Datei("installer/arbeitslasten.json") : a.NeueDatei();
    a.Verhalten("dateien/" + d.Sha256, f.art);
    const auto beginn = std::chrono::steady_clock::now();
    const Lauf l = a.Lass({"--still", "--aktualisieren"});
    EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(60));
    EXPECT_EQ(l.code, 1) << l.aus;
    EXPECT_EQ(l.Zeilen().back(), f.beimLaden ? d.Pfad + " liess sich nicht laden."
                                             : "Fassung " + Neu + ": " + d.Pfad + " liess sich nicht laden.");
    // Nothing beyond the size reached the disk: the load's copy is at most that long,
    // and the installation's staging is gone.
    for (const auto& e : fs::recursive_directory_iterator(a.h.Cache())) {
      if (e.path().filename() == "arbeitslasten.json") {
        EXPECT_LE(e.file_size(), static_cast<std::uintmax_t>(d.Groesse));
      }
    }
    EXPECT_FALSE(Da(a.h.Fassung(Neu)));
    EXPECT_FALSE(Da(a.h.Fassung(Neu) + ".teil"));
    EXPECT_EQ(Lies(a.stand), vorher);
  }
}

TEST(Haertung, AnEndlessPackageIsCutOffAtTheLargestValidPackage) {
  Aktualisierung a;
  ASSERT_EQ(a.Lass({"--still"}).code, 0);
  Freigabe(a.quelle, Neu);
  const std::string vorher = Lies(a.stand);
  a.Verhalten("fassungen/" + Neu + "/manifest.zip", "endlos");
  const Lauf l = a.Lass({"--still", "--aktualisieren"});
  EXPECT_EQ(l.code, 1);
  EXPECT_EQ(l.Zeilen().back(), "Das Manifest der Fassung " + Neu + " liess sich nicht laden.");
  EXPECT_LE(Groesste(a.h.Cache()), packages::Paketinhalt::HoechstensPaket);
  EXPECT_EQ(Lies(a.stand), vorher);
  EXPECT_FALSE(Da(a.h.Fassung(Neu)));
}

TEST(Haertung, ADrippingServerEndsByTheMinimumRateWhileASlowSteadyOneCompletes) {
  {
    Aktualisierung a;
    ASSERT_EQ(a.Lass({"--still"}).code, 0);
    Freigabe(a.quelle, Neu);
    const std::string vorher = Lies(a.stand);
    const update::ManifestDatei d = a.NeueDatei(16);
    a.Verhalten("dateien/" + d.Sha256, "tropf");
    const auto beginn = std::chrono::steady_clock::now();
    const Lauf l = a.Lass({"--still", "--aktualisieren"});
    EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(30));
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.Zeilen().back(), "Fassung " + Neu + ": " + d.Pfad + " liess sich nicht laden.");
    EXPECT_EQ(Lies(a.stand), vorher);
  }
  {
    // 4 KiB/s, above the rate, for longer than the window of 2 seconds.
    Aktualisierung a;
    ASSERT_EQ(a.Lass({"--still"}).code, 0);
    Freigabe(a.quelle, Neu);
    const update::ManifestDatei d = a.NeueDatei(12 * 1024);
    ASSERT_LE(d.Groesse, 48000);
    a.Verhalten("dateien/" + d.Sha256, "langsam");
    const auto beginn = std::chrono::steady_clock::now();
    const Lauf l = a.Lass({"--still", "--aktualisieren"});
    EXPECT_GT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(2));
    EXPECT_EQ(l.code, 0) << l.aus;
    EXPECT_EQ(l.Zeilen().back(), "Ostrel Studio " + Neu + " ist aktualisiert.");
  }
}

// A file outside the scratch home, with its bytes and mode, to compare afterwards.
struct Draussen {
  std::string pfad;
  std::string inhalt;
  fs::perms modus;
};

TEST(Haertung, LinksAtTheNamesTheInstallerWritesAreReplacedNeverFollowed) {
  TempOrdner aussen, t;
  const std::string quelle = KopiereQuelle(t / "quelle");
  Heim h;
  ASSERT_EQ(h.Installer({"--still", "--quelle", quelle}).code, 0);
  Freigabe(quelle, Neu);
  const std::string ablage = h.Basis() + "/produkte/studio";
  const std::vector<std::string> namen = {
      h.Basis() + "/ostrel",
      h.Basis() + "/ostrel.neu",
      h.Basis() + "/installer/ostrel-studio-installer",
      h.Basis() + "/installer/ostrel-studio-installer.neu",
      ablage + "/stand.json",
      ablage + "/stand.json.neu",
      ablage + "/teilauswahl.json.neu",
  };
  std::vector<Draussen> draussen;
  for (std::size_t i = 0; i < namen.size(); ++i) {
    // The state's link points at a copy of the state, so the run reads a valid one.
    Draussen d{aussen / ("ziel" + std::to_string(i)),
               namen[i].ends_with("stand.json") ? Lies(namen[i]) : "draussen " + std::to_string(i) + "\n",
               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read};
    Schreibe(d.pfad, d.inhalt);
    fs::permissions(d.pfad, d.modus);
    fs::remove(namen[i]);
    fs::create_symlink(d.pfad, namen[i]);
    draussen.push_back(d);
  }
  const Lauf l = h.Installer({"--still", "--aktualisieren", "--quelle", quelle});
  ASSERT_EQ(l.code, 0) << l.aus;
  EXPECT_EQ(l.Zeilen().back(), "Ostrel Studio " + Neu + " ist aktualisiert.");
  for (const auto& d : draussen) {
    EXPECT_EQ(Lies(d.pfad), d.inhalt) << d.pfad;
    EXPECT_EQ(fs::status(d.pfad).permissions(), d.modus) << d.pfad;
  }
  for (const std::string& n : {h.Basis() + "/ostrel", h.Basis() + "/installer/ostrel-studio-installer",
                               ablage + "/stand.json", ablage + "/teilauswahl.json"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(n))) << n;
  }
  EXPECT_EQ(Lies(h.Basis() + "/ostrel"), Lies(OSTREL_STARTER_PFAD));
  EXPECT_TRUE(Lies(ablage + "/stand.json").find(Neu) != std::string::npos);
  // The starter that ran is the one written into the base folder: it logs there.
  EXPECT_NE(Lies(h.Basis() + "/protokoll/starter.log").find("--installiere studio: Code 0"), std::string::npos);
  for (const auto& e : fs::recursive_directory_iterator(h.Basis())) {
    EXPECT_FALSE(e.path().string().ends_with(".neu")) << e.path();
    EXPECT_FALSE(fs::is_symlink(e.symlink_status())) << e.path();
  }
}

// The shared temporary folder is only visible to the child: a folder that another user
// could have made there (the lock folder's former place, open to all) must not matter.
// Whether some process holds an flock on the file, read from /proc/locks without
// touching the lock (a probe that took it would itself be a holder the starter meets).
bool FlockGehalten(const std::string& datei) {
  struct stat st {};
  if (::stat(datei.c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  std::string zeile;
  while (std::getline(locks, zeile)) {
    std::istringstream w(zeile);
    std::string nr, art, modus, richtung, pid, ort;
    if (!(w >> nr >> art) || art != "FLOCK") continue;  // "->" marks a waiter, not a holder
    if (!(w >> modus >> richtung >> pid >> ort)) continue;
    const auto doppelpunkt = ort.rfind(':');
    if (doppelpunkt != std::string::npos && ort.substr(doppelpunkt + 1) == std::to_string(st.st_ino)) return true;
  }
  return false;
}

TEST(Haertung, ALockFolderOthersMadeInTheSharedTemporaryFolderDoesNotMatter) {
  // The scratch home and the source live in the build folder, which stays reachable
  // with the checkout when /tmp is replaced for the child and its children.
  const std::string eigen = std::string(OSTREL_BINARY_DIR) + "/tests/installer/haertung-" + std::to_string(::getpid());
  fs::remove_all(eigen);
  fs::create_directories(eigen);
  const std::string quelle = KopiereQuelle(eigen + "/quelle");
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::setenv("TMPDIR", eigen.c_str(), 1);
    switch (update::test::EigenesTmp({OSTREL_BINARY_DIR, OSTREL_SOURCE_DIR, eigen})) {
      case update::test::EigenesTmpErgebnis::Bereit: break;
      case update::test::EigenesTmpErgebnis::OhneNamensraum: ::_exit(77);
      case update::test::EigenesTmpErgebnis::Fehler: ::_exit(128);
    }
    int fehler = 0;
    try {
      const std::string alt = "/tmp/ostrel-einzig-" + std::to_string(::geteuid());
      if (::mkdir(alt.c_str(), 0777) != 0 || ::chmod(alt.c_str(), 0777) != 0) {
        std::perror(alt.c_str());
        fehler |= 1;
      }
      Heim h;
      const Lauf l = h.Installer({"--still", "--quelle", quelle});
      if (l.code != 0) fehler |= 2;
      const setup::Installationsort ort{h.Basis(), update::Rid::get_Eigene()};
      if (!Da(h.Pfad() + "/.cache/ostrel-einzig/" + ort.SperrName() + ".lock")) fehler |= 4;
      if (!fs::is_empty(alt)) fehler |= 8;
      // Two installers still exclude each other: the starter that the first one calls
      // keeps the product lock for a while; once its first call has ended, the second
      // call holds it, and a second installer finds it held.
      const std::string zeile = "HOME='" + h.Pfad() + "' PATH=/usr/bin:/bin OSTREL_STARTER_WARTE_MS=4000 '" + Programm +
                                "' --still --reparieren --quelle '" + quelle + "' >/dev/null 2>&1 &";
      const std::string log = h.Basis() + "/protokoll/starter.log";
      const auto zeilen = [&] { return setup::test::Zeilen(log).size(); };
      const std::size_t vorher = zeilen();
      if (std::system(zeile.c_str()) != 0) fehler |= 16;
      for (int i = 0; i < 400 && zeilen() < vorher + 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
      // The first call's line is written just before it lets go; the second call takes
      // the lock a moment later. Only once it is held again does the second installer
      // meet a held lock rather than that gap.
      const std::string sperrdatei = h.Pfad() + "/.cache/ostrel-einzig/" + ort.SperrName() + ".lock";
      for (int i = 0; i < 400 && !FlockGehalten(sperrdatei); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const Lauf zweiter = h.Installer({"--still", "--reparieren", "--quelle", quelle});
      if (zweiter.code != 3 || zweiter.Zeilen().back() != "Ostrel Studio läuft. Bitte zuerst schliessen.") fehler |= 32;
      for (int i = 0; i < 400 && zeilen() < vorher + 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      fehler |= 64;
    }
    ::_exit(fehler);
  }
  int s = 0;
  ::waitpid(kind, &s, 0);
  fs::remove_all(eigen);
  ASSERT_TRUE(WIFEXITED(s));
  if (WEXITSTATUS(s) == 77) GTEST_SKIP() << "no mount namespace for a private /tmp here";
  EXPECT_EQ(WEXITSTATUS(s), 0) << "failed checks (bits): 1 legacy folder, 2 install, 4 own lock file, 8 legacy "
                                  "folder used, 16 first run, 32 no exclusion, 64 error; 128 the build folder could not be kept reachable";
}

// What a run must leave behind: an active version with its main programs, every
// version folder whole, and nothing a run leaves half done (staging, removal or
// replacement names). Empty when complete, else what is wrong.
std::string Unvollstaendig(const Heim& h) {
  const std::string ablage = h.Basis() + "/produkte/studio";
  static const std::regex aktivForm(R"re("aktiv": "([^"]+)")re");
  std::smatch m;
  const std::string stand = Lies(ablage + "/stand.json");
  if (!std::regex_search(stand, m, aktivForm)) return "no active version: " + stand;
  std::string fehlt;
  const std::string aktiv = m[1];
  if (!fs::is_directory(ablage + "/fassungen/" + aktiv)) fehlt += " active " + aktiv + " missing;";
  for (const auto& e : fs::directory_iterator(ablage + "/fassungen")) {
    const std::string v = e.path().filename().string();
    if (!update::Fassungsnummer::Gueltig(v)) fehlt += " stray " + v + ";";
    for (const char* p : {"Ostrel.Studio.App", "host/Ostrel.Studio.Host", ".ostrel-manifest.json"})
      if (!fs::is_regular_file(e.path() / p)) fehlt += " " + v + "/" + std::string(p) + " missing;";
  }
  for (const auto& e : fs::recursive_directory_iterator(h.Basis())) {
    const std::string n = e.path().filename().string();
    if (n.ends_with(".neu") || n.find(".alt-") != std::string::npos) fehlt += " stray " + e.path().string() + ";";
  }
  if (!fs::is_regular_file(h.Basis() + "/ostrel")) fehlt += " starter missing;";
  return fehlt;
}

// A desktop run (with the session's private runtime folder) and a run from cron, ssh
// or a systemd timer (without it) on one home take one product lock: started together,
// in either order, one updates and the other finds the product busy, or runs after it.
TEST(Haertung, TwoUpdatesFromDifferentSessionsExcludeEachOther) {
  TempOrdner t;
  const std::string alt = KopiereQuelle(t / "alt"), neu = KopiereQuelle(t / "neu");
  Freigabe(neu, Neu);
  const std::vector<std::string> aktualisieren = {"--still", "--aktualisieren", "--quelle", neu};
  for (int runde = 0; runde < 8; ++runde) {
    SCOPED_TRACE("round " + std::to_string(runde));
    Heim h;
    ASSERT_EQ(h.Installer({"--still", "--quelle", alt}).code, 0);
    const std::string laufzeit = h.Pfad() + "/laufzeit";
    ASSERT_EQ(::mkdir(laufzeit.c_str(), 0700), 0);
    const std::vector<std::string> desktop = {"XDG_RUNTIME_DIR=" + laufzeit}, cron = {};
    const bool desktopZuerst = runde % 2 == 0;
    Laufend erster(Programm, aktualisieren, h.Pfad(), desktopZuerst ? desktop : cron);
    Laufend zweiter(Programm, aktualisieren, h.Pfad(), desktopZuerst ? cron : desktop);
    const Lauf a = erster.Warte(), b = zweiter.Warte();
    int aktualisiert = 0;
    for (const Lauf* l : {&a, &b}) {
      const std::string letzte = l->Zeilen().empty() ? "" : l->Zeilen().back();
      // The lock is released before the starter is called; a run that arrives in those
      // few milliseconds holds it while the starter asks, so the first run's starter
      // answers "running" (3). The install stays whole, which is what this test guards.
      const bool starterSahAnderenLauf = l->code == 1 && letzte.starts_with("Der Starter meldet Fehler 3 ");
      if (l->code == 0) {
        EXPECT_EQ(letzte, "Ostrel Studio " + Neu + " ist aktualisiert.") << l->aus << l->fehler;
        ++aktualisiert;
      } else if (!starterSahAnderenLauf) {
        EXPECT_EQ(l->code, 3) << l->aus << l->fehler;
        EXPECT_EQ(letzte, "Ostrel Studio läuft. Bitte zuerst schliessen.") << l->aus << l->fehler;
      }
    }
    EXPECT_GE(aktualisiert, 1) << a.aus << a.fehler << b.aus << b.fehler;
    EXPECT_EQ(Unvollstaendig(h), "");
    EXPECT_NE(Lies(h.Basis() + "/produkte/studio/stand.json").find("\"aktiv\": \"" + Neu + "\""), std::string::npos);
  }
}

}  // namespace
}  // namespace ostrel::installer::test
