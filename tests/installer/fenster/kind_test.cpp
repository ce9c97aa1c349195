// The built executable with DISPLAY set, as a user starts it: its window is found by its
// title, clicked at rectangles taken from the same page laid out on the headless host in
// this test, and each page's pixels are compared with that rendering.

#include <gtest/gtest.h>

#include "installer/oberflaeche/seiten.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/installer/fenster/vorlage.h"
#include "tests/installer/fenster/webdienst.h"
#include "tests/installer/hilfen.h"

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
  void Bild(const std::vector<std::uint32_t>& p, const std::string& name) {
    graphics::test::SchreibePng(Bilder + "/Programm_" + name + ".png", 1100, 720, p);
  }

  Heim h;
  TempOrdner web;
  Webdienst dienst{web.Pfad()};
};

TEST_F(Programmfenster, ClosingDuringAHeldDownloadEndsAtOnceAndLeavesNoLock) {
  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  std::vector<std::uint32_t> soll;
  std::optional<Rechteck> installieren;
  {
    Vorlage v(args);
    soll = v.Pixel();
    installieren = v.Finde(Rolle::Knopf, u"Installieren");
  }
  ASSERT_EQ(soll.size(), std::size_t(1100 * 720));
  ASSERT_TRUE(installieren);
  Laufend kind(Programm, args, h.Pfad(), Umgebung());
  Treiber t;
  ASSERT_TRUE(t.get_Bereit());
  ASSERT_NE(t.WarteAufFenster("Ostrel Studio Installer", std::chrono::seconds(30)), 0u) << kind.Warte().fehler;
  const auto ist = WarteAufBild(t, soll);
  Bild(ist, "auswahl");
  Bild(soll, "auswahl_headless");
  EXPECT_EQ(Verschieden(ist, soll), 0);
  dienst.Halte("/dateien/");  // the load is done; content files wait from now on
  t.Klicke(*installieren);
  ASSERT_TRUE(dienst.WarteAufGehalten(30000));
  int b = 0, hh = 0;
  Bild(t.Pixel(b, hh), "gehalten");
  // Closed with the download held: the run ends at once, with exit code 0.
  t.Schliesse();
  std::optional<Lauf> l = kind.WarteHoechstens(std::chrono::seconds(10));
  ASSERT_TRUE(l) << "the installer did not end after its window closed";
  EXPECT_EQ(l->code, 0) << l->fehler;
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio/stand.json"));
  dienst.Gib();
  // The lock went with the process: a silent install right after it succeeds.
  const Lauf still = h.Installer({"--still", "--quelle", dienst.Adresse("starter/")});
  EXPECT_EQ(still.code, 0) << still.aus << still.fehler;
  EXPECT_EQ(update::test::ZerlegeZeilen(still.aus).back(), "Ostrel Studio 1.0.0.1 ist installiert.");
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
  umgebung.push_back("OSTREL_STARTER_WARTE_MS=1500");
  Laufend kind(Programm, args, h.Pfad(), umgebung);
  Treiber t;
  ASSERT_TRUE(t.get_Bereit());
  ASSERT_NE(t.WarteAufFenster("Ostrel Studio Installer", std::chrono::seconds(30)), 0u) << kind.Warte().fehler;
  auto ist = WarteAufBild(t, aendern);
  Bild(ist, "aendern");
  EXPECT_EQ(Verschieden(ist, aendern), 0);
  t.Klicke(*knopf);
  ist = WarteAufBild(t, fertig);
  Bild(ist, "geaendert");
  Bild(fertig, "geaendert_headless");
  EXPECT_EQ(Verschieden(ist, fertig), 0);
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
