// The installer's operations end to end: real sources made by the source builder, the
// real version store, the stand-in starter, a scratch home.

#include "setup/vorgaenge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/wait.h>

#include "setup/komponentenwahl.h"
#include "setup/zustand.h"
#include "tests/setup/hilfen.h"

namespace ostrel::setup {
namespace {

using namespace test;
namespace fs = std::filesystem;

// No workload names css; it comes in only because html depends on it. With web preselected and
// daten not, the default choice ends up as kern, html and css, and sql is left out.
constexpr const char* Lasten = R"({"arbeitslasten": [
  {"id": "grundausstattung", "name": "Grundausstattung", "plugins": ["kern"]},
  {"id": "web", "name": "Web", "vorgewaehlt": true, "plugins": ["html"]},
  {"id": "daten", "name": "Daten", "plugins": ["sql"]}
]})";

// Every file below a folder with its content, to show that nothing changed.
std::map<std::string, std::string> Abbild(const std::string& ordner) {
  std::map<std::string, std::string> a;
  // A missing folder gives an empty map instead of an exception from the iterator.
  if (!fs::exists(ordner)) return a;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    // Keys are relative to the folder, and folders themselves are skipped, so an empty folder that
    // comes or goes does not show in a comparison.
    if (e.is_regular_file()) a[fs::relative(e.path(), ordner).string()] = Lies(e.path().string());
  }
  return a;
}

// Keeps the reports in the order they arrive and can run one action from inside the first of them,
// which lets a test cancel at a point in the work and not after a guessed time.
class Protokoll : public IFortschritt<Fortschritt> {
 public:
  void Melde(const Fortschritt& f) override {
    berichte.push_back(f);
    if (beimErsten && !abgebrochen) {
      // Set before the callback runs, so a report made from within it would not start it a second
      // time.
      abgebrochen = true;
      beimErsten();
    }
  }
  std::vector<Fortschritt> berichte;
  std::function<void()> beimErsten;
  bool abgebrochen = false;
};

// Each test gets its own scratch folder with a source and an install location in it. The usual
// path is BaueQuelle, then Laden, then a plan from Vorgaenge, then AnwendenAsync; the results are
// read back from disk.
class VorgaengeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Environment variables belong to the process and would leak into the next test. A failed
    // ASSERT leaves the test body before its own unsetenv, but TearDown still runs.
    for (const char* v : {"OSTREL_STARTER_CODE", "OSTREL_STARTER_CODE_EINRICHTEN", "OSTREL_STARTER_CODE_INSTALLIERE",
                          "OSTREL_STARTER_CODE_ENTFERNE", "OSTREL_STARTER_WARTE_MS"}) {
      ::unsetenv(v);
    }
  }

  Baum Version1() {
    Baum b(tmp / "baum1");
    b.Lasten(Lasten)
        .Erweiterung({"kern", {}})
        .Erweiterung({"html", {"css"}})
        .Erweiterung({"css", {}})
        .Erweiterung({"sql", {}});
    return b;
  }
  // The next version: one library changed, html changed, a new plugin "neu", sql gone.
  Baum Version2() {
    // A folder of its own keeps files of version 1 out of this tree. No workload names "neu", so
    // it can reach an installation only by not being excluded.
    Baum b(tmp / "baum2");
    b.Lasten(Lasten)
        .Datei("lib/kern.dylib", std::string(3000, 'K'))
        .Erweiterung({"kern", {}})
        .Erweiterung({"html", {"css"}}, "2.0.0")
        .Erweiterung({"css", {}})
        .Erweiterung({"neu", {}});
    return b;
  }

  // Points at the folder, not at a version: after a second BaueQuelle into the same folder, the
  // next Laden gets the newer version.
  std::shared_ptr<update::IQuelle> Ordner() { return std::make_shared<update::OrdnerQuelle>(quelle); }

  std::unique_ptr<Vorgaenge> Neu(std::shared_ptr<update::IQuelle> q = nullptr, bool mitStarter = true) {
    StarterInhalt inhalt;
    // Without this the function stays empty, which stands for an installer that brings no starter
    // along. Each call opens a new stream, so the content can be read from the start again.
    if (mitStarter) inhalt = [] { return std::make_unique<std::ifstream>(Starter, std::ios::binary); };
    return std::make_unique<Vorgaenge>(ort, q ? q : Ordner(), TestPruefung(),
                                       std::make_shared<StarterAufruf>(ort.get_StarterPfad()), inhalt, std::nullopt);
  }

  std::shared_ptr<const Quelleninhalt> Laden(std::shared_ptr<update::IQuelle> q = nullptr) {
    auto [inhalt, fehler] = Lade(q ? q : Ordner(), tmp.Pfad());
    // EXPECT, because ASSERT cannot be used in a function that returns a value; callers therefore
    // check for null themselves. The message is evaluated only on failure, so an empty fehler is
    // not dereferenced.
    EXPECT_FALSE(fehler) << *fehler;
    return inhalt;
  }

  // A first install with the default choice.
  Ergebnis Installiere(bool desktop, std::shared_ptr<update::IQuelle> q = nullptr, Protokoll* p = nullptr) {
    auto inhalt = Laden(q);
    if (!inhalt) return Ergebnis::Fehler("nicht geladen");
    auto wahl = Komponentenwahl::Vorgabe(inhalt->Lasten, inhalt->Katalog);
    auto v = Neu(q);
    // WarteAuf hands back the result before v goes out of scope, so the operation does not outlive
    // its object.
    return WarteAuf(v->AnwendenAsync(inhalt, v->Plan(*inhalt, wahl->get_Plugins()), desktop, p, "installiert", {}));
  }

  Ergebnis Behalte(const std::string& wort, std::stop_token abbruch = {}, Protokoll* p = nullptr) {
    auto inhalt = Laden();
    if (!inhalt) return Ergebnis::Fehler("nicht geladen");
    auto v = Neu();
    return WarteAuf(v->AnwendenAsync(inhalt, v->BisherigerPlan(*inhalt), false, p, wort, abbruch));
  }

  std::string Fassung(const std::string& f) const { return ort.get_Ort() + "/fassungen/" + f; }
  // Read from disk on each call, so it shows what was really stored and not what a Vorgaenge
  // object remembers.
  Zustand Stand() const { return Zustand::Lies(ort, TestPruefung()); }

  // Has to stay the first member: the initialisers of quelle and ort use it, and members are
  // initialised in the order of their declaration.
  TempOrdner tmp;
  std::string quelle = tmp / "quelle";
  Installationsort ort{tmp / "heim/Library/Application Support/Ostrel", Rid()};
};

TEST_F(VorgaengeTest, FirstInstallTakesTheWorkloadsAndSetsUpADesktopShortcut) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  const Ergebnis e = Installiere(true);
  EXPECT_EQ(e, (Ergebnis{true, "Ostrel Studio 1.0.0.1 ist installiert.", 0}));

  const std::string v = Fassung("1.0.0.1");
  EXPECT_TRUE(IstAusfuehrbar(v + "/Ostrel.Studio.App"));
  for (const char* p : {"kern", "html", "css"}) EXPECT_TRUE(Da(v + "/erweiterungen/" + p + "/" + p + ".dll")) << p;
  EXPECT_FALSE(Da(v + "/erweiterungen/sql"));
  // The file stores what is left out, not what was chosen. That is why a plugin added in a later
  // version comes along with an update.
  EXPECT_EQ(Lies(ort.get_Ort() + "/teilauswahl.json"), R"({"ohne":["erweiterungen/sql"]})");

  EXPECT_TRUE(IstAusfuehrbar(ort.get_StarterPfad()));
  EXPECT_EQ(Lies(ort.get_StarterPfad()), Lies(Starter));
  EXPECT_FALSE(Da(ort.get_StarterPfad() + ".neu"));
  const auto log = Zeilen(ort.get_StarterProtokoll());
  // The order matters: the starter sets itself up first and then installs the product. Only the
  // second call carries --desktop.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].ends_with(" --einrichten: Code 0")) << log[0];
  EXPECT_TRUE(log[1].ends_with(" --installiere studio --desktop: Code 0")) << log[1];
  EXPECT_TRUE(Da(ort.Basis + "/verknuepfungen/studio.desktop"));

  const Zustand z = Stand();
  EXPECT_EQ(z.Aktiv, "1.0.0.1");
  EXPECT_GT(z.Bytes, 3000);
}

TEST_F(VorgaengeTest, FirstInstallOverHttpsOnTheLoopback) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  // Serves the folder built above and has to live until Installiere has returned, since the files
  // are fetched during the installation too.
  HttpsDienst dienst(quelle);
  const Ergebnis e = Installiere(false, dienst.Quelle());
  EXPECT_EQ(e, (Ergebnis{true, "Ostrel Studio 1.0.0.1 ist installiert.", 0}));
  EXPECT_TRUE(Da(Fassung("1.0.0.1") + "/erweiterungen/html/html.dll"));
  EXPECT_FALSE(Da(ort.Basis + "/verknuepfungen/studio.desktop"));
  EXPECT_TRUE(Da(ort.Basis + "/verknuepfungen/studio.menue"));
  const auto log = Zeilen(ort.get_StarterProtokoll());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[1].ends_with(" --installiere studio: Code 0")) << log[1];
}

TEST_F(VorgaengeTest, UpdateKeepsTheChoiceAndTakesNewPlugins) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  ASSERT_TRUE(Installiere(false).Gut);
  BaueQuelle(Version2(), quelle, "1.0.0.2");

  const Ergebnis e = Behalte("aktualisiert");
  EXPECT_EQ(e, (Ergebnis{true, "Ostrel Studio 1.0.0.2 ist aktualisiert.", 0}));
  const std::string v = Fassung("1.0.0.2");
  EXPECT_EQ(Lies(v + "/lib/kern.dylib"), std::string(3000, 'K'));
  for (const char* p : {"kern", "html", "css", "neu"}) EXPECT_TRUE(Da(v + "/erweiterungen/" + p)) << p;
  // Holds for two reasons: sql is excluded by the stored choice, and version 2 no longer has it.
  EXPECT_FALSE(Da(v + "/erweiterungen/sql"));
  EXPECT_EQ(Stand().Aktiv, "1.0.0.2");
  // The previous version stays for the starter's fallback.
  EXPECT_TRUE(Da(Fassung("1.0.0.1") + "/Ostrel.Studio.App"));
  // Compares text, so the blank after the colon counts: a change in how stand.json is formatted
  // fails here too.
  EXPECT_NE(Lies(ort.get_Ort() + "/stand.json").find("\"vorher\": \"1.0.0.1\""), std::string::npos);
}

TEST_F(VorgaengeTest, RepairRestoresDeletedAndCorruptedFiles) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  ASSERT_TRUE(Installiere(false).Gut);
  const std::string v = Fassung("1.0.0.1");
  const std::string heil = Lies(v + "/lib/kern.dylib");
  // Two kinds of damage: one file is gone, the other is still there with wrong content. Looking
  // only for missing files would not find the second.
  fs::remove(v + "/erweiterungen/html/html.dll");
  Schreibe(v + "/lib/kern.dylib", std::string(3000, 'x'));

  const Ergebnis e = Behalte("repariert");
  EXPECT_EQ(e, (Ergebnis{true, "Ostrel Studio 1.0.0.1 ist repariert.", 0}));
  EXPECT_EQ(Lies(v + "/lib/kern.dylib"), heil);
  EXPECT_TRUE(Da(v + "/erweiterungen/html/html.dll"));
  EXPECT_FALSE(Da(v + "/erweiterungen/sql"));
  // Both the outer result and the pointer in it are checked before the list is read. The list is
  // empty although the sql folder is missing, so a part left out by choice does not count as
  // damage.
  auto offen = WarteAuf(ort.Ablage(TestPruefung())->PruefenAsync(std::string("1.0.0.1"), {}));
  ASSERT_TRUE(offen && *offen);
  EXPECT_TRUE((*offen)->empty());
}

TEST_F(VorgaengeTest, ChangeAddsAndDropsPluginsWithTheirDependencies) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  ASSERT_TRUE(Installiere(false).Gut);

  auto inhalt = Laden();
  ASSERT_TRUE(inhalt);
  // Only the exclusions are stored, so the choice is the catalogue without them: css, html, kern
  // and sql minus sql gives css, html and kern.
  auto wahl = Komponentenwahl::AusTeilauswahl(inhalt->Lasten, inhalt->Katalog, Stand().Auswahl);
  EXPECT_EQ(wahl->get_Plugins(), (IdMenge{"css", "html", "kern"}));
  wahl->Waehle("web", false);  // drops html
  // css came back from the stored selection as a plugin of its own, so it stays until
  // it is removed by hand; while html was chosen that removal would not have counted.
  EXPECT_EQ(wahl->get_Plugins(), (IdMenge{"css", "kern"}));
  wahl->SetzePlugin("css", false);
  wahl->SetzePlugin("sql", true);
  EXPECT_EQ(wahl->get_Plugins(), (IdMenge{"kern", "sql"}));
  auto v = Neu();
  const Ergebnis e = WarteAuf(v->AnwendenAsync(inhalt, v->Plan(*inhalt, wahl->get_Plugins()), false, nullptr,
                                               "geändert", {}));
  EXPECT_EQ(e, (Ergebnis{true, "Ostrel Studio 1.0.0.1 ist geändert.", 0}));
  const std::string f = Fassung("1.0.0.1");
  EXPECT_TRUE(Da(f + "/erweiterungen/sql/sql.dll"));
  EXPECT_TRUE(Da(f + "/erweiterungen/kern/kern.dll"));
  EXPECT_FALSE(Da(f + "/erweiterungen/html"));
  EXPECT_FALSE(Da(f + "/erweiterungen/css"));
  // The new list replaces the old one and does not add to it: sql is no longer in it, css and html
  // are.
  EXPECT_EQ(Lies(ort.get_Ort() + "/teilauswahl.json"), R"({"ohne":["erweiterungen/css","erweiterungen/html"]})");
}

TEST_F(VorgaengeTest, RemoveLetsTheStarterDeleteTheProduct) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  ASSERT_TRUE(Installiere(true).Gut);
  const Ergebnis e = WarteAuf(Neu()->EntfernenAsync({}));
  EXPECT_EQ(e, (Ergebnis{true, "Ostrel Studio ist entfernt.", 0}));
  // Only the product's folder goes. The starter's log lies outside it and can still be read below.
  EXPECT_FALSE(Da(ort.get_Ort()));
  EXPECT_FALSE(Da(ort.Basis + "/verknuepfungen/studio.desktop"));
  // With the product gone, reading the state gives no active version instead of an error.
  EXPECT_EQ(Stand().Aktiv, std::nullopt);
  EXPECT_TRUE(Zeilen(ort.get_StarterProtokoll()).back().ends_with(" --entferne studio: Code 0"));
}

TEST_F(VorgaengeTest, WhileAnotherProcessHoldsTheLockNothingChanges) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  // Loaded before the lock is taken, so that only the operations themselves meet the held lock.
  auto inhalt = Laden();
  ASSERT_TRUE(inhalt);
  // The stand-in starter of this base folder holds the product lock for a while.
  const std::string basis = "OSTREL_STARTER_BASIS=" + ort.Basis;
  auto starte = [&] {
    const pid_t p = ::fork();
    // execle returns only if it failed. _exit then ends the child at once, without running the
    // rest of the test or its destructors in the copied process.
    if (p == 0) {
      // The child gets just these two variables and inherits none from the test. The wait of 20 s
      // is longer than the 10 s or so the loop below may take.
      char* env[] = {const_cast<char*>(basis.c_str()), const_cast<char*>("OSTREL_STARTER_WARTE_MS=20000"), nullptr};
      ::execle(Starter.c_str(), Starter.c_str(), "--starte", "studio", nullptr, env);
      ::_exit(127);
    }
    return p;
  };
  pid_t halter = starte();
  // Looking whether the lock is taken means taking it for a moment; a starter that
  // tries just then finds it held and ends, so it is started again.
  for (int i = 0; i < 1000; ++i) {
    // Null means that someone else holds the lock, which is what the loop waits for.
    auto s = ort.Sperren();
    if (!s) break;
    // Let go before the pause, so the starter has the 10 ms to take the lock itself.
    s->Dispose();
    // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended, so a new
    // starter is made only after the old one is gone and reaped.
    if (::waitpid(halter, nullptr, WNOHANG) == halter) halter = starte();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Tells a taken lock from a loop that ran out of its 1000 rounds.
  ASSERT_EQ(ort.Sperren(), nullptr);
  // A starter that met the probe above logged its refusal, which made the base folder:
  // what must not change is the tree as it stands now.
  auto baum = [&] {
    std::vector<std::string> eintraege;
    std::error_code f;
    // The forms with an error code do not throw, so a base folder that does not exist gives an
    // empty list.
    for (fs::recursive_directory_iterator i(ort.Basis, f), ende; !f && i != ende; i.increment(f))
      eintraege.push_back(i->path().string() + (i->is_regular_file() ? " " + std::to_string(i->file_size()) : "/"));
    // The order in which a folder is listed is unspecified; without sorting, two equal trees could
    // compare as different.
    std::sort(eintraege.begin(), eintraege.end());
    return eintraege;
  };
  const auto vorher = baum();

  auto v = Neu();
  const Ergebnis e = WarteAuf(v->AnwendenAsync(inhalt, v->Plan(*inhalt, {"kern"}), false, nullptr, "installiert", {}));
  // A held lock has its own code, 3, while a cancelled operation and a failing starter step give
  // 1.
  EXPECT_EQ(e, (Ergebnis{false, "Ostrel Studio läuft. Bitte zuerst schliessen.", 3}));
  EXPECT_EQ(baum(), vorher);
  EXPECT_EQ(WarteAuf(v->EntfernenAsync({})), (Ergebnis{false, "Ostrel Studio läuft. Bitte zuerst schliessen.", 3}));
  EXPECT_EQ(baum(), vorher);

  ::kill(halter, SIGKILL);
  ::waitpid(halter, nullptr, 0);
  // A killed holder leaves the lock free.
  EXPECT_NE(ort.Sperren(), nullptr);
}

TEST_F(VorgaengeTest, CancelledUpdateLeavesThePreviousInstallationWorking) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  ASSERT_TRUE(Installiere(false).Gut);
  BaueQuelle(Version2(), quelle, "1.0.0.2");
  // Taken after the install and before the update, so it holds the very files that have to survive
  // the cancelling.
  const auto vorher = Abbild(Fassung("1.0.0.1"));

  std::stop_source stopp;
  Protokoll p;
  // The first report arrives once the store is at work, so the stop falls into the middle of the
  // update and not before it.
  p.beimErsten = [&] { stopp.request_stop(); };
  const Ergebnis e = Behalte("aktualisiert", stopp.get_token(), &p);
  EXPECT_EQ(e, (Ergebnis{false, "Abgebrochen. Die bisherige Installation bleibt.", 1}));
  EXPECT_EQ(Stand().Aktiv, "1.0.0.1");
  // Neither the finished folder nor the partial one with the ending .teil may stay behind.
  EXPECT_FALSE(Da(Fassung("1.0.0.2")));
  EXPECT_FALSE(Da(Fassung("1.0.0.2") + ".teil"));
  EXPECT_EQ(Abbild(Fassung("1.0.0.1")), vorher);
  // The lock was released.
  EXPECT_NE(ort.Sperren(), nullptr);
}

TEST_F(VorgaengeTest, ProgressReportsBytesThenTheShortcutStep) {
  // Two files of 400 and 600 bytes, so the store reports 400 and 600.
  Baum b(tmp / "baum", false);
  // Together 400 + 600 = 1000 bytes, the total that the plan and each report have to show.
  b.Datei("Ostrel.Studio.App", std::string(400, 'a')).Datei("host/Ostrel.Studio.Host", std::string(600, 'h'));
  BaueQuelle(b, quelle, "1.0.0.1");
  auto inhalt = Laden();
  ASSERT_TRUE(inhalt);
  auto v = Neu();
  const Installationsplan plan = v->Plan(*inhalt, {});
  ASSERT_EQ(plan.Bytes, 1000);
  Protokoll p;
  ASSERT_TRUE(WarteAuf(v->AnwendenAsync(inhalt, plan, false, &p, "installiert", {})).Gut);
  // The store checks files side by side, so either file may be reported first.
  ASSERT_EQ(p.berichte.size(), 3u);
  // The first report carries the size of whichever file was done first, 400 or 600. The second is
  // the sum in either order, so it can be compared exactly.
  EXPECT_TRUE(p.berichte[0] == (Fortschritt{400, 1000, "Dateien laden und prüfen …"}) ||
              p.berichte[0] == (Fortschritt{600, 1000, "Dateien laden und prüfen …"}))
      << p.berichte[0].ToString();
  EXPECT_EQ(p.berichte[1], (Fortschritt{1000, 1000, "Dateien laden und prüfen …"}));
  // The shortcut step adds no bytes: the count stays at 1000 of 1000 and only the text changes.
  EXPECT_EQ(p.berichte[2], (Fortschritt{1000, 1000, "Verknüpfungen anlegen …"}));
}

TEST_F(VorgaengeTest, AFailingStarterStepIsNamedAndEndsTheCalls) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  ::setenv("OSTREL_STARTER_CODE_EINRICHTEN", "5", 1);
  const Ergebnis e = Installiere(true);
  // The starter's own code, 5, appears in the message, while the result carries 1.
  EXPECT_EQ(e, (Ergebnis{false,
                         "Der Starter meldet Fehler 5 bei „--einrichten“ (Protokoll: " + ort.Basis +
                             "/protokoll/starter.log).",
                         1}));
  const auto log = Zeilen(ort.get_StarterProtokoll());
  // One line only: after --einrichten failed, --installiere was not called.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].ends_with(" --einrichten: Code 5"));
  // The version itself is installed and active; only the starter's set-up is missing.
  EXPECT_EQ(Stand().Aktiv, "1.0.0.1");

  ::unsetenv("OSTREL_STARTER_CODE_EINRICHTEN");
  ::setenv("OSTREL_STARTER_CODE_ENTFERNE", "7", 1);
  // Removing has a message of its own, without the command or the path of the log.
  EXPECT_EQ(WarteAuf(Neu()->EntfernenAsync({})), Ergebnis::Fehler("Der Starter meldet Fehler 7 beim Entfernen."));
}

TEST_F(VorgaengeTest, WithoutAnyStarterNothingIsWritten) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  auto inhalt = Laden();
  ASSERT_TRUE(inhalt);
  // No starter is brought along and none is installed yet, so there is nothing that could be
  // called.
  auto v = Neu(nullptr, false);
  const Ergebnis e = WarteAuf(v->AnwendenAsync(inhalt, v->Plan(*inhalt, {}), false, nullptr, "installiert", {}));
  EXPECT_EQ(e, Ergebnis::Fehler("Der Starter fehlt (" + ort.get_StarterPfad() + "); dieser Installer bringt keinen mit."));
  // The check comes before the first write, so not even the base folder is made. Laden does not
  // disturb this, as it is given the scratch folder to work in.
  EXPECT_FALSE(Da(ort.Basis));
  // Removing needs the starter as well, because it is the starter that deletes the product.
  EXPECT_EQ(WarteAuf(v->EntfernenAsync({})), Ergebnis::Fehler("Der Starter fehlt (" + ort.get_StarterPfad() + ")."));
}

TEST_F(VorgaengeTest, ReinstallingTheActiveVersionCompletesItAndAppliesNewExclusions) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  ASSERT_TRUE(Installiere(false).Gut);
  // Kept as text to show that applying the active version again leaves the file exactly as it was,
  // including its entry for the previous version.
  const std::string standVorher = Lies(ort.get_Ort() + "/stand.json");
  auto inhalt = Laden();
  auto v = Neu();
  const Ergebnis e =
      WarteAuf(v->AnwendenAsync(inhalt, v->Plan(*inhalt, {"kern", "sql"}), false, nullptr, "geändert", {}));
  EXPECT_TRUE(e.Gut) << e.Meldung;
  EXPECT_EQ(Lies(ort.get_Ort() + "/stand.json"), standVorher);
  EXPECT_TRUE(Da(Fassung("1.0.0.1") + "/erweiterungen/sql/sql.dll"));
  EXPECT_FALSE(Da(Fassung("1.0.0.1") + "/erweiterungen/html"));
  // Two calls for the first install and two for the change: the starter is set up and told to
  // install again even when the version stays the same.
  EXPECT_EQ(Zeilen(ort.get_StarterProtokoll()).size(), 4u);
}

TEST_F(VorgaengeTest, TheRunningInstallerIsCopiedIntoTheBaseFolder) {
  BaueQuelle(Version1(), quelle, "1.0.0.1");
  auto inhalt = Laden();
  // Schreibe sets no execute permission, so the check at the end shows that the copy was given it.
  Schreibe(tmp / "ich/ostrel-studio-installer", "installer");
  // Made directly and not through Neu, which passes no installer path.
  Vorgaenge v(ort, Ordner(), TestPruefung(), std::make_shared<StarterAufruf>(ort.get_StarterPfad()),
              [] { return std::make_unique<std::ifstream>(Starter, std::ios::binary); },
              tmp / "ich/ostrel-studio-installer");
  ASSERT_TRUE(WarteAuf(v.AnwendenAsync(inhalt, v.Plan(*inhalt, {}), false, nullptr, "installiert", {})).Gut);
  EXPECT_EQ(Lies(ort.get_InstallerPfad()), "installer");
  EXPECT_TRUE(IstAusfuehrbar(ort.get_InstallerPfad()));
}

}  // namespace
}  // namespace ostrel::setup
