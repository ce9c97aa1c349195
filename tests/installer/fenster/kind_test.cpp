// The built executable with DISPLAY set, as a user starts it: its window is found by its
// title and driven with Tab, Space and clicks at rectangles taken from the same page laid
// out on the headless host in this test, and each page it reaches is compared, pixel for
// pixel, with that page drawn there in the same state. At backing scale 2, which the
// headless host does not draw, the pages are compared with goldens instead.

#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/png_decoder.h"
#include "installer/oberflaeche/seiten.h"
#include "setup/vorgaenge.h"
#include "tests/installer/fenster/vorlage.h"
#include "tests/installer/fenster/webdienst.h"
#include "tests/graphics/sollbild.h"
#include "tests/installer/hilfen.h"
#include "ui/platform/testing/xvfb.h"

namespace ostrel::installer::test {
namespace {

const std::string Bilder = std::string(OSTREL_BINARY_DIR) + "/installer_fenster";

class Programmfenster : public ::testing::Test {
 protected:
  Programmfenster() {
    ::setenv("HOME", h.Pfad().c_str(), 1);  // the page laid out here shows the same paths
    KopiereQuelle(web / "starter");
    std::filesystem::create_directories(Bilder);
  }
  std::vector<std::string> Umgebung() const { return {std::string("DISPLAY=") + std::getenv("DISPLAY")}; }
  // Where a page's pictures go: Programm_<page>.png beside its headless rendering.
  static std::string Stamm(const std::string& seite) { return Bilder + "/Programm_" + seite; }

  Heim h;
  TempOrdner web;
  Webdienst dienst{web.Pfad()};
};

// Waits (30 s at most) until the window shows the golden picture `name` of the page
// folder's goldens, re-reading it on each event of the driver's connection, then compares
// it. Without a golden, or while goldens are renewed, it waits until the window has not
// changed for a second instead.
::testing::AssertionResult WieSollbild(Treiber& t, const std::string& name) {
  const std::string datei = std::string(OSTREL_SOURCE_DIR) + "/tests/installer/oberflaeche/sollbilder/" + name + ".png";
  std::vector<std::uint32_t> soll;
  if (!std::getenv("OSTREL_SOLLBILDER_ERNEUERN") && Da(datei)) {
    const std::string bytes = Lies(datei);
    const imaging::RgbaImage bild = imaging::PngDecoder::Decode(
        imaging::Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const auto& rgba = bild.get_Rgba();
    soll.resize(rgba.size() / 4);
    for (std::size_t i = 0; i < soll.size(); ++i)
      soll[i] = std::uint32_t{rgba[4 * i + 3]} << 24 | std::uint32_t{rgba[4 * i]} << 16 |
                std::uint32_t{rgba[4 * i + 1]} << 8 | rgba[4 * i + 2];
  }
  t.ZeigerWeg();
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto ruhigSeit = std::chrono::steady_clock::now();
  int breite = 0, hoehe = 0;
  std::vector<std::uint32_t> ist = t.Pixel(breite, hoehe), vorher;
  while (std::chrono::steady_clock::now() < ende) {
    const auto jetzt = std::chrono::steady_clock::now();
    if (ist != vorher) ruhigSeit = jetzt;
    if (soll.empty() ? jetzt - ruhigSeit >= std::chrono::seconds(1) : ist == soll) break;
    vorher = std::move(ist);
    t.WarteAufEreignis(100);
    ist = t.Pixel(breite, hoehe);
  }
  return graphics::test::GleichSollbild("installer/oberflaeche/" + name, breite, hoehe, ist);
}

// The pages on a screen of backing scale 2, where a point is two pixels: the program on
// an X server of its own whose screen holds the window's 2200 × 1440 pixels (the shared
// one is smaller), each page compared with its golden. The home lies at a fixed path,
// since the selection and start pages show it.
TEST_F(Programmfenster, SelectionProgressAndStartAtBackingScaleTwo) {
  const std::string heim = "/tmp/ostrel-seitenbild-skala2";
  std::filesystem::remove_all(heim);
  std::filesystem::create_directories(heim);
  ::setenv("HOME", heim.c_str(), 1);  // the page laid out here shows the same paths
  const std::string anzeige = std::getenv("DISPLAY");
  struct Zurueck {
    std::string heim, anzeige, vorher;
    ~Zurueck() {
      ::setenv("DISPLAY", anzeige.c_str(), 1);
      ::setenv("HOME", vorher.c_str(), 1);
      std::error_code f;
      std::filesystem::remove_all(heim, f);
    }
  } zurueck{heim, anzeige, h.Pfad()};

  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  const std::string host = GroessteDatei(web / "starter/dateien");
  std::optional<Rechteck> installieren;
  {
    Vorlage v(args);
    installieren = v.Finde(Rolle::Knopf, u"Installieren");
  }
  ASSERT_TRUE(installieren);
  plattform::testing::Xvfb server;
  ASSERT_EQ(server.Starte(2400, 1600), "");  // sets DISPLAY for the driver
  const std::vector<std::string> umgebung = {"DISPLAY=" + server.Anzeige(), "OSTREL_BACKING_SCALE=2"};
  {
    Laufend kind(Programm, args, heim, umgebung);
    Treiber t;
    ASSERT_TRUE(t.get_Bereit());
    ASSERT_NE(t.WarteAufFenster("Ostrel Studio Installer", std::chrono::seconds(30)), 0u) << kind.Warte().fehler;
    EXPECT_TRUE(WieSollbild(t, "auswahl_skala2"));
    // The host program held: the bar rests at a figure the choice fixes.
    dienst.Halte("/dateien/" + host);
    t.Klicke(Rechteck{installieren->X * 2, installieren->Y * 2, installieren->Breite * 2, installieren->Hoehe * 2});
    ASSERT_TRUE(dienst.WarteAufGehalten(30000));
    EXPECT_TRUE(WieSollbild(t, "fortschritt_skala2"));
    dienst.Gib();
    // The install's last step is the starter's, and the run is over once the installer
    // has logged its success; closing earlier is a cancel, which a slow (sanitizer) build
    // reached after the starter's line.
    const std::string protokolle = heim + "/Library/Application Support/Ostrel/protokoll/";
    const auto fertig = [&] {
      return Da(protokolle + "starter.log") && Lies(protokolle + "starter.log").find("--installiere studio") != std::string::npos &&
             Da(protokolle + "installer.log") && Lies(protokolle + "installer.log").find("ist installiert.") != std::string::npos;
    };
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fertig() && std::chrono::steady_clock::now() < ende) t.WarteAufEreignis(100);
    t.Schliesse();
    std::optional<Lauf> l = kind.WarteHoechstens(std::chrono::seconds(30));
    ASSERT_TRUE(l) << "the installer did not end after its window closed";
    EXPECT_EQ(l->code, 0) << l->fehler;
  }
  ASSERT_TRUE(Da(heim + "/Library/Application Support/Ostrel/produkte/studio/stand.json"));
  // A newer version released: the start page with all its buttons.
  Freigabe(web / "starter", "1.1.0.1");
  Laufend kind(Programm, args, heim, umgebung);
  Treiber t;
  ASSERT_TRUE(t.get_Bereit());
  ASSERT_NE(t.WarteAufFenster("Ostrel Studio Installer", std::chrono::seconds(30)), 0u) << kind.Warte().fehler;
  EXPECT_TRUE(WieSollbild(t, "start_skala2"));
  t.Schliesse();
  std::optional<Lauf> l = kind.WarteHoechstens(std::chrono::seconds(30));
  ASSERT_TRUE(l) << "the installer did not end after its window closed";
  EXPECT_EQ(l->code, 0) << l->fehler;
}

TEST_F(Programmfenster, ClosingDuringAHeldDownloadCancelsItAndLeavesNoLock) {
  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  // Only the host program, the largest content file, is held: every other file comes, so
  // the bar rests at a figure the choice fixes, the same in both runs.
  const std::string host = GroessteDatei(web / "starter/dateien");
  std::vector<std::uint32_t> auswahl, fokus, ohneWeb, gehalten;
  int tabs = 0;
  std::optional<Rechteck> installieren;
  {
    Vorlage v(args);
    auswahl = v.Pixel();
    const std::optional<int> n = v.TabsBis(Rolle::Karte, u"Webentwicklung");
    ASSERT_TRUE(n) << "Tab never reaches the web development tile";
    tabs = *n;
    fokus = v.Pixel();
    v.Taste(ui::Key::Space);
    ohneWeb = v.Pixel();
    ASSERT_FALSE(Zeigt(v.Texte(), u"    ✓ Web-Werkzeuge"));
    installieren = v.Finde(Rolle::Knopf, u"Installieren");
    const setup::Fortschritt stand = v.OhneDatei(host);
    ASSERT_GT(stand.Gesamt, 0) << host << " is not among the version's files";
    // The window is started by a click, so its progress page shows its first focus
    // without the keyboard's frame: a click beside the controls does the same here.
    v.KlickeBei(installieren->X + installieren->Breite - 2, 8);
    v.Laeuft("Ostrel Studio 1.0.0.1 installieren", stand);
    gehalten = v.Pixel();
  }
  ASSERT_TRUE(installieren);
  std::filesystem::remove(h.Protokoll());  // the headless page logged its end here
  Laufend kind(Programm, args, h.Pfad(), Umgebung());
  Treiber t;
  ASSERT_TRUE(t.get_Bereit());
  ASSERT_NE(t.WarteAufFenster("Ostrel Studio Installer", std::chrono::seconds(30)), 0u) << kind.Warte().fehler;
  EXPECT_TRUE(WieVorlage(Stamm("auswahl"), WarteAufBild(t, auswahl), auswahl));
  // The keyboard alone: as many Tabs as the headless page took to the tile, Space unticks it.
  for (int i = 0; i < tabs; ++i) t.Taste("Tab");
  EXPECT_TRUE(WieVorlage(Stamm("fokus"), WarteAufBild(t, fokus), fokus));
  t.Taste("space");
  EXPECT_TRUE(WieVorlage(Stamm("ohne_web"), WarteAufBild(t, ohneWeb), ohneWeb));
  dienst.Halte("/dateien/" + host);  // the load is done; the host program waits from now on
  t.Klicke(*installieren);
  ASSERT_TRUE(dienst.WarteAufGehalten(30000));
  EXPECT_TRUE(WieVorlage(Stamm("gehalten"), WarteAufBild(t, gehalten), gehalten));
  // Closed with the download held: the close cancels the install, which gives up the
  // held request, rolls back and logs its line; then the run ends with the code of a
  // cancelled run.
  t.Schliesse();
  std::optional<Lauf> l = kind.WarteHoechstens(std::chrono::seconds(30));
  ASSERT_TRUE(l) << "the installer did not end after its window closed";
  EXPECT_EQ(l->code, 1) << l->fehler;
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio/stand.json"));
  EXPECT_EQ(h.Protokolltexte(), (std::vector<std::string>{"Abgebrochen."}));
  dienst.Gib();
  // The lock went with the process: a silent install right after it succeeds.
  const Lauf still = h.Installer({"--still", "--quelle", dienst.Adresse("starter/")});
  EXPECT_EQ(still.code, 0) << still.aus << still.fehler;
  EXPECT_EQ(update::test::ZerlegeZeilen(still.aus).back(), "Ostrel Studio 1.0.0.1 ist installiert.");
}

// A window manager's close during a slow install is the page's "Abbrechen": nothing
// new is asked, the engine stops between two pieces of a file and rolls back, the log
// holds the line, the exit code is a cancelled run's, and the tree it leaves is one the
// next run installs over.
TEST_F(Programmfenster, ClosingDuringASlowInstallCancelsItAndEndsWithCodeOne) {
  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  std::vector<std::uint32_t> auswahl;
  std::optional<Rechteck> installieren;
  {
    Vorlage v(args);
    auswahl = v.Pixel();
    installieren = v.Finde(Rolle::Knopf, u"Installieren");
  }
  ASSERT_TRUE(installieren);
  std::filesystem::remove(h.Protokoll());  // the headless page may have logged here
  Laufend kind(Programm, args, h.Pfad(), Umgebung());
  Treiber t;
  ASSERT_TRUE(t.get_Bereit());
  ASSERT_NE(t.WarteAufFenster("Ostrel Studio Installer", std::chrono::seconds(30)), 0u) << kind.Warte().fehler;
  (void)WarteAufBild(t, auswahl);  // the load is done
  // About 160 KB/s: the install takes many seconds, and moves all the time.
  dienst.Drossele(8192, std::chrono::milliseconds(50));
  const std::int64_t vorher = dienst.get_Gesendet();
  t.Klicke(*installieren);
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (dienst.get_Gesendet() < vorher + 65536 && std::chrono::steady_clock::now() < frist) t.WarteAufEreignis(50);
  ASSERT_GE(dienst.get_Gesendet(), vorher + 65536) << "the install did not start";
  t.Schliesse();
  std::optional<Lauf> l = kind.WarteHoechstens(std::chrono::seconds(30));
  ASSERT_TRUE(l) << "the installer did not end after its window closed";
  EXPECT_EQ(l->code, 1) << l->fehler;
  EXPECT_EQ(h.Protokolltexte(), (std::vector<std::string>{"Abgebrochen."}));
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio/stand.json"));
  // The rollback took the half-made version with it: nothing stands beside the versions.
  if (Da(h.Basis() + "/produkte/studio/fassungen")) {
    EXPECT_TRUE(std::filesystem::is_empty(h.Basis() + "/produkte/studio/fassungen"));
  }
  dienst.Drossele(0, std::chrono::milliseconds(0));
  const Lauf still = h.Installer({"--still", "--quelle", dienst.Adresse("starter/")});
  EXPECT_EQ(still.code, 0) << still.aus << still.fehler;
  EXPECT_EQ(update::test::ZerlegeZeilen(still.aus).back(), "Ostrel Studio 1.0.0.1 ist installiert.");
}

TEST_F(Programmfenster, AnInstallFromAFolderShowsTheDonePageAndLeadsBackToTheStartPage) {
  const std::vector<std::string> args = {"--quelle", web / "starter"};
  std::vector<std::uint32_t> auswahl, fertig, start;
  std::optional<Rechteck> installieren, zurueck;
  {
    Vorlage v(args);
    auswahl = v.Pixel();
    installieren = v.Finde(Rolle::Knopf, u"Installieren");
  }
  ASSERT_TRUE(installieren);
  const std::string log = h.Basis() + "/protokoll/starter.log";
  Laufend kind(Programm, args, h.Pfad(), Umgebung());
  Treiber t;
  ASSERT_TRUE(t.get_Bereit());
  ASSERT_NE(t.WarteAufFenster("Ostrel Studio Installer", std::chrono::seconds(30)), 0u) << kind.Warte().fehler;
  EXPECT_TRUE(WieVorlage(Stamm("ordner_auswahl"), WarteAufBild(t, auswahl), auswahl));
  t.Klicke(*installieren);
  // The install's last step is the starter's; once its line is written, the home is as
  // the done page and the start page show it, and the same pages are drawn from it here.
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(Da(log) && Lies(log).find("--installiere studio") != std::string::npos) &&
         std::chrono::steady_clock::now() < ende)
    t.WarteAufEreignis(100);
  ASSERT_TRUE(Da(h.Basis() + "/produkte/studio/stand.json")) << "the install did not end";
  {
    Vorlage v(args);
    start = v.Pixel();
    EXPECT_TRUE(Zeigt(v.Texte(), u"Installiert"));
    v.Ende("Ostrel Studio 1.0.0.1 installieren", "Ostrel Studio 1.0.0.1 ist installiert.");
    fertig = v.Pixel();
    zurueck = v.Finde(Rolle::Knopf, u"Zurück");
  }
  ASSERT_TRUE(zurueck);
  EXPECT_TRUE(WieVorlage(Stamm("ordner_installiert"), WarteAufBild(t, fertig), fertig));
  t.Klicke(*zurueck);
  EXPECT_TRUE(WieVorlage(Stamm("ordner_start"), WarteAufBild(t, start), start));
  t.Schliesse();  // the start page has no close button: the window's own close
  std::optional<Lauf> l = kind.WarteHoechstens(std::chrono::seconds(10));
  ASSERT_TRUE(l) << "the installer did not end after its window closed";
  EXPECT_EQ(l->code, 0) << l->fehler;
  EXPECT_TRUE(Da(h.Fassung("1.0.0.1") + "/Ostrel.Studio.App"));
}

TEST_F(Programmfenster, ChangeModeOpensTheChangePageAndStartenOutlivesTheInstaller) {
  const std::string quelle = web / "starter";
  const Lauf still = h.Installer({"--still", "--quelle", quelle});
  ASSERT_EQ(still.code, 0) << still.aus << still.fehler;
  const std::vector<std::string> args = {"--aendern", "--quelle", quelle};
  std::vector<std::uint32_t> aendern, fertig;
  std::optional<Rechteck> knopf, starten;
  {
    Vorlage v(args);
    aendern = v.Pixel();
    EXPECT_TRUE(Zeigt(v.Texte(), u"Ändern – Ostrel Studio 1.0.0.1"));
    knopf = v.Finde(Rolle::Knopf, u"Ändern");
    v.Ende("Ändern", "Ostrel Studio 1.0.0.1 ist geändert.");
    fertig = v.Pixel();
    starten = v.Finde(Rolle::Knopf, u"Starten");
  }
  ASSERT_TRUE(knopf);
  ASSERT_TRUE(starten);
  const std::string log = h.Basis() + "/protokoll/starter.log";
  const auto zeilen = [&] { return Da(log) ? setup::test::Zeilen(log) : std::vector<std::string>{}; };

  std::vector<std::string> umgebung = Umgebung();
  // Long enough that the installer has surely ended before the starter writes, also under
  // the sanitizers on a loaded machine (1.5 s was once too short there).
  umgebung.push_back("OSTREL_STARTER_WARTE_MS=4000");
  Laufend kind(Programm, args, h.Pfad(), umgebung);
  Treiber t;
  ASSERT_TRUE(t.get_Bereit());
  ASSERT_NE(t.WarteAufFenster("Ostrel Studio Installer", std::chrono::seconds(30)), 0u) << kind.Warte().fehler;
  EXPECT_TRUE(WieVorlage(Stamm("aendern"), WarteAufBild(t, aendern), aendern));
  t.Klicke(*knopf);
  EXPECT_TRUE(WieVorlage(Stamm("geaendert"), WarteAufBild(t, fertig), fertig));
  // The change's own starter calls have written their lines by now.
  const std::size_t vorher = zeilen().size();
  t.Klicke(*starten);
  std::optional<Lauf> l = kind.WarteHoechstens(std::chrono::seconds(10));
  ASSERT_TRUE(l) << "Starten did not end the installer";
  EXPECT_EQ(l->code, 0) << l->fehler;
  // The starter waits before it writes: its line comes after the installer has gone.
  EXPECT_EQ(zeilen().size(), vorher);
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (zeilen().size() == vorher && std::chrono::steady_clock::now() < ende) t.WarteAufEreignis(100);
  const auto z = zeilen();
  ASSERT_EQ(z.size(), vorher + 1);
  EXPECT_NE(z.back().find("--starte studio: Code 0"), std::string::npos) << z.back();
}

}  // namespace
}  // namespace ostrel::installer::test
