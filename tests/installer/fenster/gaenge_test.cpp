// The installer's window as a user drives it: this thread runs App as the program's
// entry does (the macOS host on a private X server), a driver beside it moves the
// pointer, clicks and types through XTest on its own X connection, waits for what the
// window shows and writes the window's pixels after every step. The source is the demo
// source behind a loopback HTTP server of the test, which can hold a content file.

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

#include "installer/app.h"
#include "installer/oberflaeche/bausteine.h"
#include "installer/oberflaeche/seiten.h"
#include "setup/vorgaenge.h"
#include "tests/installer/fenster/baumfinder.h"
#include "tests/installer/fenster/lesefinder.h"
#include "tests/installer/fenster/vorlage.h"
#include "tests/installer/fenster/webdienst.h"
#include "tests/installer/hilfen.h"
#include "tests/ui/hosts/macos/wachhund.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/hosts/ostrel_app.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/start/werkzeugkasten.h"

namespace ostrel::installer::test {
namespace {

const std::string Bilder = std::string(OSTREL_BINARY_DIR) + "/installer_fenster";
constexpr const char* Titel = "Ostrel Studio Installer";

// What the window factory made for the run now under way.
std::shared_ptr<Hauptfenster> gemacht;
std::shared_ptr<ui::Dispatcher> uiDispatcher;

std::shared_ptr<ui::IHauptfenster> Fabrik(const Umgebung& u, bool aendern) {
  gemacht = Hauptfenster::Erzeuge(u, aendern);
  uiDispatcher = ui::Dispatcher::get_Aktuell()->shared_from_this();
  return gemacht;
}

// One walk: a scratch home, the demo source served over loopback HTTP, the run on this
// thread and the driver's steps on another.
class Gang : public ::testing::Test {
 protected:
  Gang() {
    ::setenv("HOME", h.Pfad().c_str(), 1);
    KopiereQuelle(web / "starter");
    std::filesystem::create_directories(Bilder);
  }
  ~Gang() override { dienst.Stoppe(); }

  // Runs App with these arguments (after the program path) while `schritte` drives it;
  // the run's exit code. The driver closes the window when its steps end early.
  int Laufe(const std::vector<std::string>& args, const std::function<void(Treiber&, IZielfinder&)>& schritte) {
    ui::Werkzeugkasten::Installiere();
    ui::macos::MacHost::MeldeAn();
    App::SetzeFensterfabrik(&Fabrik);
    std::vector<std::string> argv = {"ostrel-studio-installer"};
    argv.insert(argv.end(), args.begin(), args.end());
    App app(argv);
    std::atomic<bool> fertig{false};
    std::atomic<bool> treiberFertig{false};
    std::thread treiber([&] {
      Fahre(schritte, fertig);
      treiberFertig = true;
      plattform::foundation::laufschleife::Wecke();
    });
    int code = -1;
    {
      ui::macos::wache::Wachhund wachhund(std::chrono::seconds(120));
      // As the program's entry: a window closed during an operation leaves its code.
      code = App::Fenstercode(ui::OstrelApp::Starte(&app, ui::HostArt::MacOS));
      fertig = true;
      // The driver's last steps (the reader giving back what it holds) run on this
      // thread's queue: it keeps running until the driver is done.
      while (!treiberFertig)
        plattform::foundation::laufschleife::Durchgang(u"kCFRunLoopDefaultMode",
                                                      std::chrono::steady_clock::now() + std::chrono::milliseconds(50),
                                                      [&] { return treiberFertig.load(); });
    }
    treiber.join();
    gemacht.reset();
    uiDispatcher.reset();
    return code;
  }

  // The driver's side of a run: finds the window, runs the steps, closes what is left.
  static void Fahre(const std::function<void(Treiber&, IZielfinder&)>& schritte, const std::atomic<bool>& fertig) {
    Treiber t;
    if (!t.get_Bereit() || !t.WarteAufFenster(Titel, std::chrono::seconds(30))) {
      ADD_FAILURE() << "no window titled " << Titel;
      ui::macos::ObjC::HauptAsync([] { ui::Anwendung::Shutdown(); });
      return;
    }
    Baumfinder baum(gemacht, uiDispatcher);
    // Targets through the screen reader, as a UI test robot finds them.
    Lesefinder finder(baum.NSFenster(), baum);
    schritte(t, finder);
    // Steps that closed the window (a page's own button, the window's close) end the run
    // a moment later. Once it has ended the UI thread serves no question any more: each
    // below would only wait out the finder's ten seconds.
    (void)Bis(baum, [&] { return fertig.load(); }, std::chrono::seconds(2));
    // A step failed before the window closed: closed on the UI thread, since a page's
    // own button may have closed it a moment ago (an X request to a window gone
    // would end the program).
    if (!fertig && !t.get_Geschlossen()) {
      (void)baum.AufUi([] {
        if (gemacht && !gemacht->get_IstGeschlossen()) (void)gemacht->Close();
      });
    }
    // The finder's frame subscription goes on the UI thread before the run ends.
    if (!fertig) (void)baum.AufUi([] {});
  }

  // The window's pixels after a step, as <walk>_<nn>_<step>.png.
  void Bild(Treiber& t, IZielfinder& f, const std::string& schritt, bool dialog = false) {
    WarteAufRuhe(f);  // the step's frames
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    char nr[16];
    std::snprintf(nr, sizeof nr, "%02d", ++schritte_);
    letztes_ = Bilder + "/" + name + "_" + nr + "_" + schritt;
    EXPECT_FALSE(t.Bild(letztes_ + ".png", dialog).empty()) << schritt;
  }
  // The page of the last picture equals `soll`, the same page drawn on the headless host
  // before the run from the same arguments and home; that rendering is written beside it
  // (and the difference, when there is one).
  void WieVorlage(Treiber& t, const std::vector<std::uint32_t>& soll) {
    EXPECT_TRUE(::ostrel::installer::test::WieVorlage(letztes_, WarteAufBild(t, soll), soll));
  }
  static void Klicke(Treiber& t, IZielfinder& f, Rolle r, const std::u16string& b) {
    std::optional<Rechteck> z;
    ASSERT_TRUE(Bis(f, [&] { return (z = f.Finde(r, b)).has_value(); })) << Utf16ZuUtf8(b);
    // Between move, press and release: the frame that shows the hover or the press.
    t.Klicke(*z, [&f] { f.WarteAufAenderung(500); });
  }
  // Waits for `text`; when it does not come, the failure lists what the window shows.
  static ::testing::AssertionResult Warte(IZielfinder& f, const std::u16string& text, bool teil = false) {
    if (Bis(f, [&] { return Zeigt(f.Texte(), text, teil); })) return ::testing::AssertionSuccess();
    std::string alle;
    for (const auto& t : f.Texte()) alle += "\n  " + Utf16ZuUtf8(t);
    return ::testing::AssertionFailure() << "not shown: " << Utf16ZuUtf8(text) << "; shown:" << alle;
  }

  // Presses the key and waits until the focus, as the reader reads it, has left where it
  // was (10 s at most): the focus after the key.
  static std::optional<IZielfinder::Fokusstand> Taste(Treiber& t, IZielfinder& f, const std::string& taste) {
    const auto vorher = f.Fokus();
    t.Taste(taste);
    std::optional<IZielfinder::Fokusstand> jetzt;
    (void)Bis(f, [&] { return (jetzt = f.Fokus()) != vorher; }, std::chrono::seconds(10));
    return jetzt;
  }
  // Tab after Tab until the element of this role and name holds the focus; fails when a
  // Tab leaves the focus where it was or 30 Tabs do not reach it.
  static ::testing::AssertionResult TabBis(Treiber& t, IZielfinder& f, const std::u16string& rolle,
                                           const std::u16string& name) {
    const IZielfinder::Fokusstand ziel{rolle, name};
    std::string weg;
    for (int i = 0; i < 30; ++i) {
      const auto jetzt = Taste(t, f, "Tab");
      if (!jetzt) return ::testing::AssertionFailure() << "Tab left no focus after" << weg;
      weg += " " + Utf16ZuUtf8(jetzt->Rolle) + " „" + Utf16ZuUtf8(jetzt->Name) + "“";
      if (*jetzt == ziel) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "30 Tabs did not reach " << Utf16ZuUtf8(name) << ":" << weg;
  }

  Heim h;
  TempOrdner web;
  Webdienst dienst{web.Pfad()};
  int schritte_ = 0;
  std::string letztes_;
};

TEST_F(Gang, InstallWithAChangedChoice) {
  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  // The selection page and what the walk's clicks and keys make of it, drawn headless
  // from the same clicks and keys.
  std::vector<std::uint32_t> auswahl, ohneWeb, suche, gewaehlt;
  {
    Vorlage v(args);
    auswahl = v.Pixel();
    ASSERT_TRUE(v.Klicke(Rolle::Karte, u"Webentwicklung"));
    ohneWeb = v.Pixel();
    ASSERT_TRUE(v.Klicke(Rolle::Text, u"Einzelne Komponenten"));
    ASSERT_TRUE(v.Klicke(Rolle::Feld, u"Komponenten suchen"));
    v.Tippe("tabell");
    suche = v.Pixel();
    ASSERT_TRUE(v.Klicke(Rolle::Kasten, u"Tabellen"));
    ASSERT_TRUE(v.Klicke(Rolle::Kasten, u"Verknüpfung auf dem Desktop"));
    gewaehlt = v.Pixel();
  }
  // The done page offers Starten once something is installed: drawn in a second home an
  // install has filled (the page names no path).
  std::vector<std::uint32_t> installiert;
  {
    Heim anderes;
    const Lauf still = anderes.Installer({"--still", "--quelle", web / "starter"});
    ASSERT_EQ(still.code, 0) << still.aus << still.fehler;
    ::setenv("HOME", anderes.Pfad().c_str(), 1);
    {
      Vorlage v(args);
      v.Ende("Ostrel Studio 1.0.0.1 installieren", "Ostrel Studio 1.0.0.1 ist installiert.");
      installiert = v.Pixel();
    }
    ::setenv("HOME", h.Pfad().c_str(), 1);
  }
  // The progress page held at the host program, for the choice the walk makes: web
  // development off, the spreadsheet plugin on (the desktop shortcut moves no bytes).
  const std::string host = GroessteDatei(web / "starter/dateien");
  std::vector<std::uint32_t> fortschritt;
  {
    Vorlage v(args);
    auto* seite = dynamic_cast<AuswahlSeite*>(v.get_Fenster().get_Seite().get());
    ASSERT_NE(seite, nullptr);
    setup::Komponentenwahl& wahl = seite->get_Wahl();
    for (const auto& l : *wahl.get_Lasten())
      if (l.Name == "Webentwicklung") wahl.Waehle(l.Id, false);
    wahl.SetzePlugin("ostrel.tabellen", true);
    ASSERT_FALSE(wahl.get_Plugins().contains("ostrel.web-werkzeuge"));
    ASSERT_TRUE(wahl.get_Plugins().contains("ostrel.tabellen"));
    const setup::Fortschritt stand = v.OhneDatei(host);
    ASSERT_GT(stand.Gesamt, 0) << host << " is not among the version's files";
    v.Laeuft("Ostrel Studio 1.0.0.1 installieren", stand);
    fortschritt = v.Pixel();
  }
  // The headless pages logged their ends in this home; the walk's own line is checked.
  std::filesystem::remove(h.Protokoll());
  std::vector<std::uint32_t> start;
  const int code = Laufe(args, [&](Treiber& t, IZielfinder& f) {
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.0.0.1 installieren"));
    Bild(t, f, "auswahl");
    WieVorlage(t, auswahl);
    // Web development off: its three components go and the need shrinks.
    const auto bedarf = [&] {
      for (const auto& s : f.Texte())
        if (s.starts_with(u"Benötigt: ")) return s;
      return std::u16string();
    };
    const std::u16string vorher = bedarf();
    ASSERT_FALSE(vorher.empty());
    EXPECT_TRUE(Zeigt(f.Texte(), u"    ✓ Web-Werkzeuge"));
    Klicke(t, f, Rolle::Karte, u"Webentwicklung");
    ASSERT_TRUE(Bis(f, [&] { return !Zeigt(f.Texte(), u"    ✓ Web-Werkzeuge"); }));
    EXPECT_FALSE(Zeigt(f.Texte(), u"    ✓ TypeScript und JavaScript"));
    EXPECT_FALSE(Zeigt(f.Texte(), u"▾ Webentwicklung"));
    // The small source's files are small: the need shrinks within its one decimal.
    const auto megabytes = [](std::u16string s) {
      s = s.substr(s.find(u": ") + 2);
      std::string zahl = Utf16ZuUtf8(s.substr(0, s.find(u" ")));
      if (const auto komma = zahl.find(','); komma != std::string::npos) zahl[komma] = '.';
      return std::stod(zahl);
    };
    EXPECT_LE(megabytes(bedarf()), megabytes(vorher));
    Bild(t, f, "ohne_web");
    WieVorlage(t, ohneWeb);
    // A plugin no chosen workload brings, found by part of its id.
    Klicke(t, f, Rolle::Text, u"Einzelne Komponenten");
    Klicke(t, f, Rolle::Feld, u"Komponenten suchen");
    t.Tippe("tabell");
    ASSERT_TRUE(Bis(f, [&] { return f.Finde(Rolle::Kasten, u"Tabellen") && !f.Finde(Rolle::Kasten, u"Git"); }));
    Bild(t, f, "suche");
    WieVorlage(t, suche);
    Klicke(t, f, Rolle::Kasten, u"Tabellen");
    ASSERT_TRUE(Warte(f, u"    ✓ Tabellen"));
    Klicke(t, f, Rolle::Kasten, u"Verknüpfung auf dem Desktop");
    Bild(t, f, "gewaehlt");
    WieVorlage(t, gewaehlt);
    // The load has fetched what it reads; only the host program is held, so every other
    // file comes and the bar rests at a figure the choice fixes.
    dienst.Halte("/dateien/" + host);
    Klicke(t, f, Rolle::Knopf, u"Installieren");
    // The host program is held: the bar stands with its figures.
    ASSERT_TRUE(dienst.WarteAufGehalten(30000));
    static const std::regex stand(R"(.* \d+,\d MB von \d+,\d MB)");
    ASSERT_TRUE(Bis(f, [&] {
      for (const auto& s : f.Texte())
        if (std::regex_match(Utf16ZuUtf8(s), stand)) return true;
      return false;
    }));
    Bild(t, f, "fortschritt");
    WieVorlage(t, fortschritt);
    dienst.Gib();
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.0.0.1 ist installiert."));
    EXPECT_EQ(f.Knoepfe(), (std::vector<std::u16string>{u"Starten", u"Zurück", u"Schliessen"}));
    Bild(t, f, "installiert");
    WieVorlage(t, installiert);
    Klicke(t, f, Rolle::Knopf, u"Zurück");
    ASSERT_TRUE(Warte(f, u"Installiert"));
    EXPECT_TRUE(Zeigt(f.Texte(), u"Ostrel Studio 1.0.0.1"));
    EXPECT_TRUE(Zeigt(f.Texte(), u"3 Plugins · ", true));
    EXPECT_TRUE(Zeigt(f.Texte(), UiText(" · " + h.Basis() + "/produkte/studio"), true));
    t.ZeigerWeg();
    Bild(t, f, "start");
    int b = 0, hh = 0;
    start = t.Pixel(b, hh);
    t.Schliesse();  // the start page has no close button: the window's own close
  });
  EXPECT_EQ(code, 0);
  // The start page names this home's path and what the walk installed: drawn headless
  // after the run, from the home it left, against the window's pixels kept from it.
  EXPECT_TRUE(::ostrel::installer::test::WieVorlage(letztes_, start, Vorlagenbild(args)));
  EXPECT_EQ(h.Plugins("1.0.0.1"), (std::set<std::string>{"ostrel.git", "ostrel.suche", "ostrel.tabellen"}));
  EXPECT_TRUE(Da(h.Fassung("1.0.0.1") + "/Ostrel.Studio.App"));
  EXPECT_TRUE(Da(h.Basis() + "/installer/ostrel-studio-installer"));
  EXPECT_FALSE(Da(h.Basis() + "/verknuepfungen/studio.desktop"));
  // A success is logged as a silent run logs it.
  EXPECT_EQ(h.Protokolltexte(), std::vector<std::string>{"Ostrel Studio 1.0.0.1 ist installiert."});
}

// An install by keyboard alone, as a user without a mouse makes it: the arrow keys on the
// tab headers, Tab from control to control, Space to tick a workload and untick the
// desktop shortcut, Enter on the buttons. Every step waits for what the screen reader
// reads: where the focus went, the details column, the done page.
TEST_F(Gang, AnInstallByKeyboardAlone) {
  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  // What the choice holds once the databases workload is ticked, from the same page.
  std::set<std::string> erwartet;
  {
    Vorlage v(args);
    auto* seite = dynamic_cast<AuswahlSeite*>(v.get_Fenster().get_Seite().get());
    ASSERT_NE(seite, nullptr);
    setup::Komponentenwahl& wahl = seite->get_Wahl();
    const setup::IdMenge vorher = wahl.get_Plugins();
    for (const auto& l : *wahl.get_Lasten())
      if (l.Name == "Datenbanken") wahl.Waehle(l.Id, true);
    for (const auto& p : wahl.get_Plugins()) erwartet.insert(p);
    ASSERT_GT(erwartet.size(), vorher.size()) << "the databases workload brings nothing";
  }
  std::filesystem::remove(h.Protokoll());  // the headless page may have logged here
  const std::u16string Reiter = u"AXRadioButton", Knopf = u"AXButton", Kasten = u"AXCheckBox";
  const int code = Laufe(args, [&](Treiber& t, IZielfinder& f) {
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.0.0.1 installieren"));
    // The page's first control takes the focus: the header of the tab shown.
    ASSERT_TRUE(Bis(f, [&] { return f.Fokus() == IZielfinder::Fokusstand{Reiter, u"Arbeitslasten"}; }));
    // The arrows move between the tabs, each showing its content.
    EXPECT_EQ(Taste(t, f, "Right"), (IZielfinder::Fokusstand{Reiter, u"Einzelne Komponenten"}));
    EXPECT_TRUE(Bis(f, [&] { return f.Finde(Rolle::Kasten, u"Tabellen").has_value(); }));
    EXPECT_EQ(Taste(t, f, "Left"), (IZielfinder::Fokusstand{Reiter, u"Arbeitslasten"}));
    EXPECT_TRUE(Bis(f, [&] { return !f.Finde(Rolle::Kasten, u"Tabellen").has_value(); }));
    // The databases workload's tile, ticked with Space.
    ASSERT_FALSE(Zeigt(f.Texte(), u"▾ Datenbanken"));
    ASSERT_TRUE(TabBis(t, f, Knopf, u"Datenbanken"));
    t.Taste("space");
    ASSERT_TRUE(Warte(f, u"▾ Datenbanken"));
    Bild(t, f, "datenbanken");
    // No desktop shortcut, then Enter on Installieren.
    ASSERT_TRUE(TabBis(t, f, Kasten, u"Verknüpfung auf dem Desktop"));
    const auto kasten = f.Fokus();
    ASSERT_TRUE(kasten);
    EXPECT_EQ(kasten->Wert, 1.0);
    t.Taste("space");
    ASSERT_TRUE(Bis(f, [&] {
      const auto jetzt = f.Fokus();
      return jetzt && jetzt->Wert == 0.0;
    }));
    ASSERT_TRUE(TabBis(t, f, Knopf, u"Installieren"));
    t.Taste("Return");
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.0.0.1 ist installiert."));
    // The result's first button holds the focus; Tab leads on to Schliessen.
    ASSERT_TRUE(Bis(f, [&] { return f.Fokus() == IZielfinder::Fokusstand{Knopf, u"Starten"}; }));
    Bild(t, f, "installiert");
    ASSERT_TRUE(TabBis(t, f, Knopf, u"Schliessen"));
    t.Taste("Return");
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(h.Plugins("1.0.0.1"), erwartet);
  EXPECT_TRUE(Da(h.Fassung("1.0.0.1") + "/Ostrel.Studio.App"));
  EXPECT_TRUE(Da(h.Basis() + "/produkte/studio/stand.json"));
  EXPECT_FALSE(Da(h.Basis() + "/verknuepfungen/studio.desktop"));
  EXPECT_EQ(h.Protokolltexte(), std::vector<std::string>{"Ostrel Studio 1.0.0.1 ist installiert."});
}

TEST_F(Gang, CancelKeepsWhatWasThere) {
  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  // Only the host program, the largest content file, is held: every other file comes, so
  // the cancelled bar shows how far the install came, at a figure the choice fixes.
  const std::string host = GroessteDatei(web / "starter/dateien");
  std::vector<std::uint32_t> auswahl, laeuft, abgebrochen;
  {
    Vorlage v(args);
    auswahl = v.Pixel();
    const setup::Fortschritt stand = v.OhneDatei(host);
    ASSERT_GT(stand.Gesamt, 0) << host << " is not among the version's files";
    v.Laeuft("Ostrel Studio 1.0.0.1 installieren", stand);
    laeuft = v.Pixel();
    v.Beende(setup::Ergebnis::Fehler(Hauptfenster::TextAbgebrochenOhneBisher));
    abgebrochen = v.Pixel();
  }
  // The headless page logged its failure in this home; the walk's own line is checked.
  std::filesystem::remove(h.Protokoll());
  const int code = Laufe(args, [&](Treiber& t, IZielfinder& f) {
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.0.0.1 installieren"));
    dienst.Halte("/dateien/" + host);
    Klicke(t, f, Rolle::Knopf, u"Installieren");
    ASSERT_TRUE(dienst.WarteAufGehalten(30000));
    ASSERT_TRUE(Bis(f, [&] { return f.Finde(Rolle::Knopf, u"Abbrechen").has_value(); }));
    std::optional<IZielfinder::Balkenstand> gehalten;
    ASSERT_TRUE(Bis(f, [&] { return (gehalten = f.Balken()) && gehalten->Wert > 0; }));
    Bild(t, f, "gehalten");
    WieVorlage(t, laeuft);
    Klicke(t, f, Rolle::Knopf, u"Abbrechen");
    const std::u16string meldung =
        u"Abgebrochen. (Protokoll: " + UiText(h.Protokoll()) + u")";
    ASSERT_TRUE(Warte(f, meldung)) << Utf16ZuUtf8(f.Texte().empty() ? u"" : f.Texte().back());
    EXPECT_EQ(f.Knoepfe(), (std::vector<std::u16string>{u"Zurück", u"Schliessen"}));
    // The bar stands where the install stopped: part of the way, neither empty nor full.
    const auto balken = f.Balken();
    ASSERT_TRUE(balken);
    EXPECT_GT(balken->Wert, 0);
    EXPECT_LT(balken->Wert, balken->Maximum);
    EXPECT_GE(balken->Wert, gehalten->Wert);
    Bild(t, f, "abgebrochen");
    WieVorlage(t, abgebrochen);
    dienst.Gib();
    Klicke(t, f, Rolle::Knopf, u"Zurück");
    ASSERT_TRUE(Bis(f, [&] { return f.Finde(Rolle::Knopf, u"Installieren").has_value(); }));
    EXPECT_TRUE(Zeigt(f.Texte(), u"Ostrel Studio 1.0.0.1 installieren"));
    Bild(t, f, "zurueck");
    WieVorlage(t, auswahl);  // nothing changed: the page of a fresh start
    t.Schliesse();
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio/fassungen/1.0.0.1"));
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio/stand.json"));
  // No staging folder is left next to the versions.
  if (Da(h.Basis() + "/produkte/studio/fassungen")) {
    EXPECT_TRUE(std::filesystem::is_empty(h.Basis() + "/produkte/studio/fassungen"));
  }
  const auto texte = h.Protokolltexte();
  ASSERT_EQ(texte.size(), 1u);
  // Nothing was installed before: no previous installation that could stay.
  EXPECT_EQ(texte[0], "Abgebrochen.");
}

TEST_F(Gang, TheLifeCycleUpdateChangeRepairRemove) {
  const std::string quelle = web / "starter";
  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  // The removal's done page is that of a home with nothing installed: no Starten.
  std::vector<std::uint32_t> entfernt;
  {
    Vorlage v(args);
    v.Ende("Entfernen", "Ostrel Studio ist entfernt.");
    entfernt = v.Pixel();
  }
  const Lauf still = h.Installer({"--still", "--quelle", quelle});
  ASSERT_EQ(still.code, 0) << still.aus << still.fehler;
  Freigabe(quelle, "1.1.0.1");
  const std::string wirt = h.Fassung("1.1.0.1") + "/host/Ostrel.Studio.Host";
  std::string heil;
  std::vector<std::uint32_t> neu, aktualisiert, geaendert, repariert, installieren;
  std::pair<std::string, std::vector<std::uint32_t>> aendern;  // the picture's stem, its pixels
  std::vector<std::uint32_t> frage;
  int frageBreite = 0, frageHoehe = 0;
  {
    Vorlage v(args);
    neu = v.Pixel();
    v.Ende("Aktualisieren auf 1.1.0.1", "Ostrel Studio 1.1.0.1 ist aktualisiert.");
    aktualisiert = v.Pixel();
    v.Ende("Ändern", "Ostrel Studio 1.1.0.1 ist geändert.");
    geaendert = v.Pixel();
    v.Ende("Reparieren", "Ostrel Studio 1.1.0.1 ist repariert.");
    repariert = v.Pixel();
  }
  {
    // The removal's question, in a window of its own, which shows nothing of the page
    // behind it: asked from this start page.
    Vorlage v(args);
    ASSERT_TRUE(v.Klicke(Rolle::Knopf, u"Entfernen"));
    frage = v.Dialogpixel(frageBreite, frageHoehe);
    ASSERT_FALSE(frage.empty());
  }
  const int code = Laufe(args, [&](Treiber& t, IZielfinder& f) {
    ASSERT_TRUE(Warte(f, u"Neu: Fassung 1.1.0.1 ist verfügbar."));
    EXPECT_EQ(f.Knoepfe(),
              (std::vector<std::u16string>{u"Aktualisieren", u"Ändern", u"Starten", u"Reparieren", u"Entfernen"}));
    Bild(t, f, "neu");
    WieVorlage(t, neu);
    Klicke(t, f, Rolle::Knopf, u"Aktualisieren");
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.1.0.1 ist aktualisiert."));
    Bild(t, f, "aktualisiert");
    WieVorlage(t, aktualisiert);
    Klicke(t, f, Rolle::Knopf, u"Zurück");

    // Change: web development off, the total shows the difference with a minus sign.
    Klicke(t, f, Rolle::Knopf, u"Ändern");
    ASSERT_TRUE(Warte(f, u"Ändern – Ostrel Studio 1.1.0.1"));
    Klicke(t, f, Rolle::Karte, u"Webentwicklung");
    ASSERT_TRUE(Bis(f, [&] {
      for (const auto& s : f.Texte())
        if (s.starts_with(u"Gesamt: ") && s.find(u"  (\u2212") != std::u16string::npos) return true;
      return false;
    }));
    t.ZeigerWeg();
    Bild(t, f, "aendern");
    aendern = {letztes_, [&] {
                 int b = 0, hh = 0;
                 return t.Pixel(b, hh);
               }()};
    Klicke(t, f, Rolle::Knopf, u"Ändern");
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.1.0.1 ist geändert."));
    Bild(t, f, "geaendert");
    WieVorlage(t, geaendert);
    EXPECT_FALSE(h.Plugins("1.1.0.1").count("ostrel.web-werkzeuge"));
    Klicke(t, f, Rolle::Knopf, u"Zurück");

    // Repair brings a damaged file back.
    ASSERT_TRUE(Warte(f, u"Installiert"));
    heil = Lies(wirt);
    Schreibe(wirt, "kaputt");
    Klicke(t, f, Rolle::Knopf, u"Reparieren");
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.1.0.1 ist repariert."));
    EXPECT_EQ(Lies(wirt), heil);
    Bild(t, f, "repariert");
    WieVorlage(t, repariert);
    Klicke(t, f, Rolle::Knopf, u"Zurück");

    // Removal: No keeps the page, Yes removes.
    ASSERT_TRUE(Warte(f, u"Installiert"));
    Klicke(t, f, Rolle::Knopf, u"Entfernen");
    ASSERT_TRUE(Bis(f, [&] { return f.Finde(Rolle::Knopf, u"Nein").has_value(); }));
    EXPECT_TRUE(Zeigt(f.Texte(), StartSeite::FrageEntfernen));
    Bild(t, f, "frage", true);
    EXPECT_TRUE(::ostrel::installer::test::WieVorlage(letztes_, WarteAufBild(t, frage, std::chrono::seconds(30), true),
                                                      frage, frageBreite, frageHoehe));
    Klicke(t, f, Rolle::Knopf, u"Nein");
    ASSERT_TRUE(Bis(f, [&] { return !f.Finde(Rolle::Knopf, u"Nein").has_value(); }));
    EXPECT_TRUE(Zeigt(f.Texte(), u"Installiert"));
    EXPECT_TRUE(Da(h.Fassung("1.1.0.1")));
    Klicke(t, f, Rolle::Knopf, u"Entfernen");
    ASSERT_TRUE(Bis(f, [&] { return f.Finde(Rolle::Knopf, u"Ja").has_value(); }));
    Klicke(t, f, Rolle::Knopf, u"Ja");
    ASSERT_TRUE(Warte(f, u"Ostrel Studio ist entfernt."));
    EXPECT_EQ(f.Knoepfe(), (std::vector<std::u16string>{u"Zurück", u"Schliessen"}));
    Bild(t, f, "entfernt");
    WieVorlage(t, entfernt);
    Klicke(t, f, Rolle::Knopf, u"Zurück");
    ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.1.0.1 installieren"));
    t.ZeigerWeg();
    Bild(t, f, "installieren");
    int b = 0, hh = 0;
    installieren = t.Pixel(b, hh);
    Klicke(t, f, Rolle::Knopf, u"Abbrechen");
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio"));
  // The install page names this home's path and offers the newer version: drawn headless
  // after the run, from the home the removal emptied.
  EXPECT_TRUE(::ostrel::installer::test::WieVorlage(letztes_, installieren, Vorlagenbild(args)));
  // The change page names this home's path and the installed choice: the home refilled
  // as the update left it (the newer version, the preset choice), the same clicks.
  const Lauf wieder = h.Installer({"--still", "--quelle", quelle});
  ASSERT_EQ(wieder.code, 0) << wieder.aus << wieder.fehler;
  Vorlage v(args);
  ASSERT_TRUE(v.Klicke(Rolle::Knopf, u"Ändern"));
  ASSERT_TRUE(v.Klicke(Rolle::Karte, u"Webentwicklung"));
  EXPECT_TRUE(::ostrel::installer::test::WieVorlage(aendern.first, aendern.second, v.Pixel()));
}

TEST_F(Gang, AFailedLoadShowsTheErrorPageAndARetryAfterTheRepairInstalls) {
  struct Fall {
    const char* name;
    std::function<std::string()> quelle;  // the --quelle argument
    std::u16string text;                  // the error text, or its start
    bool nurAnfang = false;
    std::function<void()> reparieren;     // mends the source for a retry; none: no retry
  };
  const std::string manifest = web / "starter/fassungen/1.0.0.1/manifest.zip";
  const std::string heil = Lies(manifest);
  const std::vector<Fall> faelle = {
      {"kippt",
       [&] {
         std::string zip = heil;
         zip[zip.size() / 2] ^= 0x01;
         Schreibe(manifest, zip);
         return dienst.Adresse("starter/");
       },
       u"Manifest 1.0.0.1: Prüfsumme stimmt nicht.", false, [&] { Schreibe(manifest, heil); }},
      {"fremd",
       [&] {
         Baum b(web / "baum");
         setup::test::BaueQuelle(b, web / "fremd", "1.0.0.1");
         return dienst.Adresse("fremd/");
       },
       u"Manifest 1.0.0.1: Signatur ungültig (", true, {}},
      {"http", [] { return std::string("http://beispiel.example/"); }, u"Nur https (http nur lokal).", false, {}},
  };
  // The page a retry reaches once the source is mended: that of the healthy source.
  const auto auswahl = Vorlagenbild({"--quelle", dienst.Adresse("starter/")});
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    schritte_ = 0;
    const std::string quelle = fall.quelle();
    const auto fehler = Vorlagenbild({"--quelle", quelle});
    const int code = Laufe({"--quelle", quelle}, [&](Treiber& t, IZielfinder& f) {
      ASSERT_TRUE(Warte(f, u"Ostrel Studio lässt sich gerade nicht laden"));
      const auto texte = f.Texte();
      ASSERT_GE(texte.size(), 3u);
      if (fall.nurAnfang) {
        EXPECT_TRUE(texte[1].starts_with(fall.text)) << Utf16ZuUtf8(texte[1]);
      } else {
        EXPECT_EQ(texte[1], fall.text);
      }
      // The source in use, not the update server.
      EXPECT_EQ(texte[2], u"Der Installer braucht eine Verbindung zu " + Hauptfenster::Hostname(quelle) + u".");
      EXPECT_EQ(f.Knoepfe(), (std::vector<std::u16string>{u"Erneut versuchen", u"Schliessen"}));
      Bild(t, f, std::string("fehler_") + fall.name);
      WieVorlage(t, fehler);
      if (fall.reparieren) {
        fall.reparieren();
        Klicke(t, f, Rolle::Knopf, u"Erneut versuchen");
        ASSERT_TRUE(Warte(f, u"Ostrel Studio 1.0.0.1 installieren"));
        Bild(t, f, std::string("erneut_") + fall.name);
        WieVorlage(t, auswahl);
        Klicke(t, f, Rolle::Knopf, u"Abbrechen");  // the selection page's own close
      } else {
        Klicke(t, f, Rolle::Knopf, u"Schliessen");
      }
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(h.Unberuehrt());
  }
}

TEST_F(Gang, ADamagedContentFileEndsTheProgressPageWithTheEnginesMessage) {
  // Every content file but the JSON ones the load reads gets one flipped byte.
  for (const auto& e : std::filesystem::directory_iterator(web / "starter/dateien")) {
    std::string inhalt = Lies(e.path().string());
    if (inhalt.empty() || inhalt.front() == '{') continue;
    inhalt[inhalt.size() / 2] ^= 0x01;
    Schreibe(e.path().string(), inhalt);
  }
  const std::vector<std::string> args = {"--quelle", dienst.Adresse("starter/")};
  std::string meldung;
  std::vector<std::uint32_t> ist;
  std::optional<IZielfinder::Balkenstand> balken;
  const int code = Laufe(args, [&](Treiber& t, IZielfinder& f) {
    Klicke(t, f, Rolle::Knopf, u"Installieren");
    ASSERT_TRUE(Bis(f, [&] { return f.Knoepfe() == std::vector<std::u16string>{u"Zurück", u"Schliessen"}; }));
    // The status is the engine's message as the log holds it, then the hint.
    const auto zeilen = h.Protokolltexte();
    ASSERT_EQ(zeilen.size(), 1u);
    meldung = zeilen[0];
    EXPECT_TRUE(Warte(f, UiText(zeilen[0] + " (Protokoll: " + h.Protokoll() + ")")));
    balken = f.Balken();
    t.ZeigerWeg();
    Bild(t, f, "beschaedigt");
    int b = 0, hh = 0;
    ist = t.Pixel(b, hh);
    Klicke(t, f, Rolle::Knopf, u"Schliessen");
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio/stand.json"));
  // Which file the engine names is known only once it has failed: the page is drawn
  // headless after the run, from the home the failure left, and compared with the
  // window's pixels kept from it. The files the load had read came in place before the
  // first damaged one was found: the bar stands where the screen reader read it.
  ASSERT_FALSE(meldung.empty());
  ASSERT_TRUE(balken);
  Vorlage v(args);
  v.Laeuft("Ostrel Studio 1.0.0.1 installieren",
           {static_cast<std::int64_t>(balken->Wert), static_cast<std::int64_t>(balken->Maximum),
            std::string(setup::Vorgaenge::TextLaden)});
  v.Beende(setup::Ergebnis::Fehler(meldung));
  EXPECT_TRUE(::ostrel::installer::test::WieVorlage(letztes_, ist, v.Pixel()));
}

TEST_F(Gang, AnUnreachableSourceWithSomethingInstalledLeavesStartAndRemove) {
  const Lauf still = h.Installer({"--still", "--quelle", web / "starter"});
  ASSERT_EQ(still.code, 0) << still.aus << still.fehler;
  const std::string adresse = dienst.Adresse("starter/");
  dienst.Stoppe();
  const auto start = Vorlagenbild({"--quelle", adresse});
  const int code = Laufe({"--quelle", adresse}, [&](Treiber& t, IZielfinder& f) {
    ASSERT_TRUE(Warte(f, u"Installiert"));
    // The server gone gives the load's own sentence, shown once.
    EXPECT_TRUE(Zeigt(f.Texte(), u"Die Quelle ist nicht erreichbar."));
    EXPECT_FALSE(Zeigt(f.Texte(), u"erreichbar: ", true));
    EXPECT_EQ(f.Knoepfe(), (std::vector<std::u16string>{u"Starten", u"Entfernen"}));
    Bild(t, f, "unerreichbar");
    WieVorlage(t, start);
    t.Schliesse();
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace ostrel::installer::test
