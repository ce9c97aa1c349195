// The pages through the headless host with the real engine behind them: the building
// blocks, the page choice, the start, selection, progress and error pages, and the whole
// cycle driven by clicks and keys sent into the window.

#include <gtest/gtest.h>

#include <atomic>

#include "installer/app.h"
#include "installer/oberflaeche/bausteine.h"
#include "installer/oberflaeche/seiten_intern.h"
#include "tests/installer/oberflaeche/bank.h"
#include "ui/controls/card.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/toggle_button.h"
#include "ui/core/automation_daten.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/tool_tip.h"
#include "ui/core/signal_args.h"
#include "update/einzig.h"
#include "update/fassungsnummer.h"
#include "tests/installer/wartequelle.h"
#include "update/quellen.h"

namespace ostrel::installer::test {
namespace {

using setup::Fortschritt;

std::string U8(const std::u16string& s) { return Utf16ZuUtf8(s); }

// Counts the errors that reach the UI thread's unhandled-error handling, marking them handled.
struct Meldungen {
  std::vector<std::string> texte;
  Abo abo = ui::Anwendung::add_UnhandledException([this](ui::UnbehandelteAusnahmeEventArgs& e) {
    texte.push_back(MeldungVon(e.Exception));
    e.Handled = true;
  });
};

// ---------------------------------------------------------------------------------------
// Building blocks

class Bausteinbank : public Seitenbank {};

TEST_F(Bausteinbank, TypographyButtonWidthsAndRowSpacing) {
  auto titel = Bausteine::Titel(u"T");
  EXPECT_EQ(titel->GetValue(ui::TextBlock::FontSizeProperty), 22.0);
  EXPECT_EQ(titel->GetValue(ui::FrameworkElement::MarginProperty), ui::Thickness(0, 0, 0, 12));
  EXPECT_FALSE(titel->HasLocalValue(ui::TextBlock::FontWeightProperty));
  auto kopf = Bausteine::Ueberschrift(u"U");
  EXPECT_EQ(kopf->GetValue(ui::TextBlock::FontSizeProperty), 15.0);
  EXPECT_EQ(kopf->GetValue(ui::TextBlock::FontWeightProperty), 600);
  EXPECT_EQ(kopf->GetValue(ui::FrameworkElement::MarginProperty), ui::Thickness(0, 10, 0, 4));
  auto hinweis = Bausteine::Hinweis(u"H");
  EXPECT_EQ(hinweis->GetValue(ui::Visual::OpacityProperty), 0.75);
  EXPECT_EQ(hinweis->GetValue(ui::TextBlock::TextWrappingProperty), ui::TextWrapping::Wrap);
  EXPECT_FALSE(hinweis->HasLocalValue(ui::TextBlock::FontSizeProperty));

  // A short text keeps the minimum width, a long one widens the button; 8 units between
  // visible neighbours, none at the ends.
  int geklickt = 0;
  auto kurz = Bausteine::Knopf(u"OK", [&] { ++geklickt; });
  auto lang = Bausteine::Knopf(u"Ein sehr langer Knopftext, der breiter ist", [] {});
  auto versteckt = Bausteine::Knopf(u"weg", [] {});
  versteckt->SetValue(ui::Visual::VisibilityProperty, ui::Visibility::Collapsed);
  auto reihe = Bausteine::Reihe({kurz, versteckt, lang});
  ASSERT_EQ(reihe->get_Children().get_Count(), 3);
  EXPECT_EQ(reihe->get_Children().get_Item(1), versteckt.get());
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  f->get_Wirt().set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(reihe)));
  reihe->SetValue(ui::FrameworkElement::HorizontalAlignmentProperty, ui::HorizontalAlignment::Left);
  Bild(*f);
  EXPECT_EQ(kurz->get_Lage().Width, 110);
  EXPECT_GT(lang->get_Lage().Width, 110);
  EXPECT_EQ(kurz->get_Lage().X, 0);
  EXPECT_EQ(lang->get_Lage().X, 110 + 8);
  EXPECT_EQ(reihe->get_Lage().Width, 110 + 8 + lang->get_Lage().Width);
  EXPECT_EQ(Bausteine::Reihe({})->get_Children().get_Count(), 0);

  // The click handler leaves the event unhandled, so a later handler still sees it.
  bool spaeterGesehen = false;
  kurz->AddHandler<ui::RoutedEventArgs>(ui::ButtonBase::ClickEvent,
                                        [&](ui::UIElement&, ui::RoutedEventArgs&) { spaeterGesehen = true; });
  Klicke(*f, *kurz);
  EXPECT_EQ(geklickt, 1);
  EXPECT_TRUE(spaeterGesehen);
}

TEST_F(Bausteinbank, AHintWrapsInsideItsParentsWidth) {
  auto hinweis = Bausteine::Hinweis(u"Ein Hinweis, der viel länger ist als die schmale Spalte, in der er steht.");
  auto rahmen = std::make_shared<ui::StackPanel>();
  rahmen->SetValue(ui::FrameworkElement::WidthProperty, 120.0);
  rahmen->get_Children().Add(hinweis.get());
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  f->get_Wirt().set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(rahmen)));
  Bild(*f);
  EXPECT_LE(hinweis->get_Lage().Width, 120);
  EXPECT_GT(hinweis->get_Lage().Height, 3 * 14);  // several lines
}

// ---------------------------------------------------------------------------------------
// Main window

TEST_F(Seitenbank, TheWindowStartsWithItsTitleSizeAndLoadingText) {
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  EXPECT_EQ(Nativ(*f).get_Titel(), u"Ostrel Studio Installer");
  EXPECT_EQ(f->GetValue(ui::FrameworkElement::WidthProperty), 1100);
  EXPECT_EQ(f->GetValue(ui::FrameworkElement::HeightProperty), 720);
  EXPECT_EQ(TextVon(*f->get_Seite()), u"Lade …");
  EXPECT_EQ(Hauptfenster::Servername(), u"updates.ostrel.example");
  try {
    (void)f->FuehreAusAsync("x", nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "vorgang");
  }
}

TEST_F(Seitenbank, TheLoadAsksTheSourceInUseAndShowsTheQuestionUntilTheSourceAnswers) {
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  Hauptfenster::StarteFreiGemeldet(f->LadeAsync());
  EXPECT_EQ(U8(TextVon(*f->get_Seite())), "Suche die neueste Fassung im Ordner „" + h.Pfad() + "/keine“ …");
  ASSERT_TRUE(Bis([&] { return Seite<FehlerSeite>(*f) != nullptr; }));
}

TEST_F(Seitenbank, ThePageChoiceFollowsInstallContentAndChangeMode) {
  TempOrdner leer;
  const std::string demo = DemoQuelle();
  struct Fall {
    bool installiert;
    bool inhalt;
    bool aendern;
    const char* seite;
  };
  for (const Fall& fall : {Fall{true, true, true, "aendern"}, Fall{true, true, false, "start"},
                           Fall{true, false, false, "start"}, Fall{true, false, true, "start"},
                           Fall{false, true, false, "installieren"}, Fall{false, true, true, "installieren"},
                           Fall{false, false, false, "fehler"}, Fall{false, false, true, "fehler"}}) {
    SCOPED_TRACE(std::string(fall.seite) + (fall.installiert ? " installiert" : "") + (fall.aendern ? " --aendern" : ""));
    TempOrdner eigenesHeim;
    ::setenv("HOME", eigenesHeim.Pfad().c_str(), 1);
    if (fall.installiert) {
      const Lauf l = Starte(Programm, {"--still", "--quelle", demo}, eigenesHeim.Pfad());
      ASSERT_EQ(l.code, 0) << l.aus;
    }
    auto f = Oeffne(Eigene({"--quelle", fall.inhalt ? demo : leer / "fehlt"}), fall.aendern);
    Lade(*f);
    const std::string seite = Seite<StartSeite>(*f)   ? "start"
                              : Seite<FehlerSeite>(*f) ? "fehler"
                              : Seite<AuswahlSeite>(*f)->get_Aendern() ? "aendern"
                                                                      : "installieren";
    EXPECT_EQ(seite, fall.seite);
    if (seite == "fehler") {
      EXPECT_EQ(Texte(*f->get_Seite()),
                (std::vector<std::u16string>{u"Ostrel Studio lässt sich gerade nicht laden", u"Die Quelle ist nicht erreichbar.",
                                             u"Der Installer sucht die Fassungen im Ordner „" + UiText(leer / "fehlt") + u"“.",
                                             u"Erneut versuchen", u"Schliessen"}));
    }
    if (seite == "start" && !fall.inhalt) {
      // The source error line, and only the buttons that need no content.
      EXPECT_EQ(Knopftexte(*f->get_Seite()), (std::vector<std::u16string>{u"Starten", u"Entfernen"}));
      const auto texte = Texte(*f->get_Seite());
      // The load's own sentence for a source that did not answer, not said twice.
      EXPECT_NE(std::find(texte.begin(), texte.end(), u"Die Quelle ist nicht erreichbar."), texte.end());
      for (const auto& t : texte) EXPECT_EQ(t.find(u"erreichbar: "), std::u16string::npos) << U8(t);
      ASSERT_GE(texte.size(), 3u);
      EXPECT_EQ(texte[1], u"Ostrel Studio 1.0.0.1");
      EXPECT_EQ(U8(texte[2]).find("Plugins"), std::string::npos);  // no count without content
      const std::string ort = " · " + eigenesHeim.Pfad() + "/Library/Application Support/Ostrel/produkte/studio";
      EXPECT_TRUE(U8(texte[2]).ends_with(" MB" + ort)) << U8(texte[2]);
    }
    (void)f->Close();
    Laufe();
  }
}

}  // namespace
}  // namespace ostrel::installer::test

namespace ostrel::installer::test {
namespace {

std::string Hinweis(const Heim& h) { return " (Protokoll: " + h.Protokoll() + ")"; }

// The message window open above the main window.
ui::Meldungsfenster* Frage(Hauptfenster& f) { return dynamic_cast<ui::Meldungsfenster*>(ui::MessageBox::Oberster(f)); }

TEST_F(Seitenbank, TheWholeCycleDrivenByClicks) {
  TempOrdner t;
  const std::string quelle = KopiereQuelle(t / "quelle");
  const std::string stand = h.Basis() + "/produkte/studio/stand.json";
  auto f = Oeffne(Eigene({"--quelle", quelle}));
  Lade(*f);
  auto* auswahl = Seite<AuswahlSeite>(*f);
  ASSERT_TRUE(auswahl);
  EXPECT_FALSE(auswahl->get_Aendern());

  // Install with the databases tile ticked by a click on its card and no shortcut.
  Klicke(*f, *auswahl->get_Karten().at("daten"));
  EXPECT_EQ(auswahl->get_KachelKaesten().at("daten")->get_IsChecked(), true);
  Klicke(*f, auswahl->get_Desktop());
  EXPECT_EQ(auswahl->get_Desktop().get_IsChecked(), false);
  KlickeKnopf(*f, u"Installieren");
  FortschrittSeite* p = Ende(*f);
  ASSERT_TRUE(p);
  EXPECT_EQ(Status(*p), u"Ostrel Studio 1.0.0.1 ist installiert.");
  EXPECT_EQ(Knopftexte(*p), (std::vector<std::u16string>{u"Starten", u"Zurück", u"Schliessen"}));
  EXPECT_EQ(p->get_Balken().GetValue(ui::RangeBase::ValueProperty), p->get_Balken().GetValue(ui::RangeBase::MaximumProperty));
  EXPECT_EQ(h.Plugins("1.0.0.1"),
            (std::set<std::string>{"ostrel.datenbank-werkzeuge", "ostrel.git", "ostrel.sprachserver", "ostrel.sql-sprachen",
                                   "ostrel.suche", "ostrel.tabellen", "ostrel.typescript", "ostrel.web-werkzeuge"}));
  EXPECT_NE(Lies(stand).find("\"1.0.0.1\""), std::string::npos);
  EXPECT_FALSE(Da(h.Basis() + "/verknuepfungen/studio.desktop"));
  // A success is logged as a silent run logs it.
  EXPECT_EQ(h.Protokolltexte(), std::vector<std::string>{"Ostrel Studio 1.0.0.1 ist installiert."});
  KlickeKnopf(*f, u"Zurück");
  ASSERT_TRUE(Seite<StartSeite>(*f));

  // 1.1 is published; a retry of the load offers it.
  Freigabe(quelle, "1.1.0.1");
  Lade(*f);
  auto* start = Seite<StartSeite>(*f);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->get_NeuereFassung(), "1.1.0.1");
  const auto texte = Texte(*start);
  EXPECT_NE(std::find(texte.begin(), texte.end(), u"Neu: Fassung 1.1.0.1 ist verfügbar."), texte.end());
  EXPECT_EQ(Knopftexte(*start),
            (std::vector<std::u16string>{u"Aktualisieren", u"Ändern", u"Starten", u"Reparieren", u"Entfernen"}));
  KlickeKnopf(*f, u"Aktualisieren");
  p = Ende(*f);
  ASSERT_TRUE(p);
  EXPECT_EQ(Status(*p), u"Ostrel Studio 1.1.0.1 ist aktualisiert.");
  EXPECT_TRUE(h.Plugins("1.1.0.1").count("ostrel.ki-assistent"));
  EXPECT_NE(Lies(stand).find("\"aktiv\": \"1.1.0.1\""), std::string::npos);
  KlickeKnopf(*f, u"Zurück");

  // Repair brings back a damaged file.
  const std::string host = h.Fassung("1.1.0.1") + "/host/Ostrel.Studio.Host";
  const std::string vorher = Lies(host);
  Schreibe(host, "kaputt");
  ASSERT_TRUE(Seite<StartSeite>(*f));
  Bild(*f);
  EXPECT_EQ(Knopftexte(*f->get_Seite()),
            (std::vector<std::u16string>{u"Ändern", u"Starten", u"Reparieren", u"Entfernen"}));
  KlickeKnopf(*f, u"Reparieren");
  p = Ende(*f);
  ASSERT_TRUE(p);
  EXPECT_EQ(Status(*p), u"Ostrel Studio 1.1.0.1 ist repariert.");
  EXPECT_EQ(Lies(host), vorher);
  KlickeKnopf(*f, u"Zurück");

  // Change: the mobile tile on, then back to the start page.
  KlickeKnopf(*f, u"Ändern");
  auswahl = Seite<AuswahlSeite>(*f);
  ASSERT_TRUE(auswahl);
  EXPECT_TRUE(auswahl->get_Aendern());
  EXPECT_EQ(auswahl->get_KachelKaesten().at("daten")->get_IsChecked(), true);  // the saved choice
  Klicke(*f, *auswahl->get_Karten().at("mobil"));
  KlickeKnopf(*f, u"Ändern");
  p = Ende(*f);
  ASSERT_TRUE(p);
  EXPECT_EQ(Status(*p), u"Ostrel Studio 1.1.0.1 ist geändert.");
  for (const char* id : {"ostrel.android", "ostrel.ios", "ostrel.geraete", "ostrel.tabellen"})
    EXPECT_TRUE(h.Plugins("1.1.0.1").count(id)) << id;
  KlickeKnopf(*f, u"Zurück");
  ASSERT_TRUE(Seite<StartSeite>(*f));

  // Removal: No leaves the page as it is, Yes removes.
  auto vorherSeite = f->get_Seite();
  KlickeKnopf(*f, u"Entfernen");
  ui::Meldungsfenster* m = nullptr;
  ASSERT_TRUE(Bis([&] { return (m = Frage(*f)) != nullptr; }));
  EXPECT_EQ(m->get_Karte()->get_Text(), StartSeite::FrageEntfernen);
  EXPECT_EQ(m->get_Karte()->get_Titel(), u"Ostrel Studio Installer");
  KlickeKnopf(*m, ui::Meldungskarte::Beschriftung(ui::MessageBoxResult::No));
  ASSERT_TRUE(Bis([&] { return Frage(*f) == nullptr; }));
  Laufe();
  EXPECT_EQ(f->get_Seite(), vorherSeite);
  EXPECT_TRUE(Da(h.Fassung("1.1.0.1")));
  // Enter alone answers "Nein": one key must not remove the whole installation.
  KlickeKnopf(*f, u"Entfernen");
  ASSERT_TRUE(Bis([&] { return (m = Frage(*f)) != nullptr; }));
  Taste(*m, ui::Key::Enter);
  ASSERT_TRUE(Bis([&] { return Frage(*f) == nullptr; }));
  Laufe();
  EXPECT_EQ(f->get_Seite(), vorherSeite);
  EXPECT_TRUE(Da(h.Fassung("1.1.0.1")));

  KlickeKnopf(*f, u"Entfernen");
  ASSERT_TRUE(Bis([&] { return (m = Frage(*f)) != nullptr; }));
  KlickeKnopf(*m, ui::Meldungskarte::Beschriftung(ui::MessageBoxResult::Yes));
  p = Ende(*f);
  ASSERT_TRUE(p);
  EXPECT_EQ(Status(*p), u"Ostrel Studio ist entfernt.");
  EXPECT_EQ(Knopftexte(*p), (std::vector<std::u16string>{u"Zurück", u"Schliessen"}));
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio"));
  // The content loaded before is still known: back leads to installing.
  KlickeKnopf(*f, u"Zurück");
  ASSERT_TRUE(Seite<AuswahlSeite>(*f));
  EXPECT_FALSE(Seite<AuswahlSeite>(*f)->get_Aendern());
}

}  // namespace
}  // namespace ostrel::installer::test

namespace ostrel::installer::test {
namespace {


TEST_F(Seitenbank, EveryFailedLoadShowsTheErrorPageWithItsTextAndLeavesNoCacheFolder) {
  TempOrdner t;
  const std::string rid = update::Rid::get_Eigene();
  struct Fall {
    const char* name;
    std::function<std::string()> quelle;  // the --quelle argument
    std::string text;                     // the first hint, or its start
    bool nurAnfang = false;
  };
  const std::vector<Fall> faelle = {
      {"fehlt", [&] { return t / "fehlt"; }, "Die Quelle ist nicht erreichbar."},
      {"leer", [&] { std::filesystem::create_directories(t / "leer"); return t / "leer"; },
       "Die Quelle nennt keine Fassung für " + rid + "."},
      {"ohne Fassung", [&] {
         const std::string q = KopiereQuelle(t / "ohne");
         std::filesystem::remove(q + "/fassungen/1.0.0.1/" + rid + ".json");
         return q;
       },
       "Die Quelle nennt keine Fassung für " + rid + "."},
      {"ohne Manifest", [&] {
         const std::string q = KopiereQuelle(t / "ohne-manifest");
         std::filesystem::remove(q + "/fassungen/1.0.0.1/manifest.zip");
         return q;
       },
       "Das Manifest der Fassung 1.0.0.1 liess sich nicht laden."},
      {"gekipptes Byte", [&] {
         const std::string q = KopiereQuelle(t / "gekippt");
         std::string zip = Lies(q + "/fassungen/1.0.0.1/manifest.zip");
         zip[zip.size() / 2] ^= 0x01;
         Schreibe(q + "/fassungen/1.0.0.1/manifest.zip", zip);
         return q;
       },
       "Manifest 1.0.0.1: Prüfsumme stimmt nicht."},
      {"fremde Wurzel", [&] {
         Baum b(t / "baum");
         setup::test::BaueQuelle(b, t / "pki", "1.0.0.1");
         return t / "pki";
       },
       "Manifest 1.0.0.1: Signatur ungültig (", true},
      // The source refuses the address before anything is fetched: no longer an error
      // that leaves the question on screen.
      {"http", [] { return std::string("http://beispiel.example/"); }, "Nur https (http nur lokal).", true},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Meldungen gemeldet;
    auto f = Oeffne(Eigene({"--quelle", fall.quelle()}));
    Lade(*f);
    ASSERT_TRUE(Seite<FehlerSeite>(*f));
    const auto texte = Texte(*f->get_Seite());
    ASSERT_GE(texte.size(), 3u);
    if (fall.nurAnfang) {
      EXPECT_TRUE(U8(texte[1]).starts_with(fall.text)) << U8(texte[1]);
    } else {
      EXPECT_EQ(U8(texte[1]), fall.text);
    }
    EXPECT_EQ(gemeldet.texte.size(), fall.name == std::string("http") ? 1u : 0u);
    EXPECT_TRUE(!Da(h.Cache()) || std::filesystem::is_empty(h.Cache()));
    EXPECT_TRUE(h.Unberuehrt());
    (void)f->Close();
    Laufe();
  }
}

// What the pages say about a failed load or operation, case by case: the source in use
// is named (not the update server when --quelle chose another), a cause on this machine
// shows as the file system's error and blames no connection, and a failure names the log
// only when its line was written. The run without an X display, the remaining message
// case, is a case of the executable (Programm.AWindowRunWithoutADisplaySaysSoInGerman…).
TEST_F(Seitenbank, TheMessagesNameTheSourceInUseAndTheRealCause) {
  // The cache folder follows these first; the cases place it below their home.
  struct OhneUmgebung {
    std::vector<std::pair<std::string, std::optional<std::string>>> alt;
    OhneUmgebung() {
      for (const char* n : {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
        const char* w = std::getenv(n);
        alt.emplace_back(n, w ? std::optional<std::string>(w) : std::nullopt);
        ::unsetenv(n);
      }
    }
    ~OhneUmgebung() {
      for (const auto& [n, w] : alt)
        if (w) ::setenv(n.c_str(), w->c_str(), 1);
    }
  } ohne;
  TempOrdner t;
  const std::string demo = DemoQuelle();
  struct Fall {
    const char* name;
    std::function<Umgebung(Heim&)> bereite;  // in a fresh home, HOME pointing there
    bool installiert = false;                // a silent install first
    std::string frage;                       // the question, when the source is asked
    std::vector<std::string> texte;          // the page's hints (error page) or source line (start page)
    bool nurAnfang = false;                  // the last text is only the start
  };
  const std::string privat = "“ ist kein privater Ordner dieses Benutzers – nicht ausgeführt.";
  std::vector<Fall> faelle = {
      {"Server",
       [&](Heim&) {
         Umgebung u = Eigene({});
         const std::string fehlt = t / "fehlt";
         u.Quelle = std::make_shared<const Quellenfabrik>(
             [fehlt]() -> std::shared_ptr<update::IQuelle> { return std::make_shared<update::OrdnerQuelle>(fehlt); });
         return u;
       },
       false, "Frage updates.ostrel.example nach der neuesten Fassung …",
       {"Die Quelle ist nicht erreichbar.", "Der Installer braucht eine Verbindung zu updates.ostrel.example."}},
      {"Ordner", [&](Heim&) { return Eigene({"--quelle", t / "fehlt"}); }, false,
       "Suche die neueste Fassung im Ordner „" + (t / "fehlt") + "“ …",
       {"Die Quelle ist nicht erreichbar.", "Der Installer sucht die Fassungen im Ordner „" + (t / "fehlt") + "“."}},
      // Nothing listens on port 1 of the loopback host.
      {"Adresse", [&](Heim&) { return Eigene({"--quelle", "https://127.0.0.1:1/starter/"}); }, false,
       "Frage 127.0.0.1 nach der neuesten Fassung …",
       {"Die Quelle ist nicht erreichbar.", "Der Installer braucht eine Verbindung zu 127.0.0.1."}},
      {"HOME ist eine Datei",
       [&](Heim& heim) {
         const std::string datei = heim.Pfad() + "/datei";
         Schreibe(datei, "x");
         ::setenv("HOME", datei.c_str(), 1);
         return Eigene({"--quelle", demo});
       },
       false, "", {"Ordner „@HEIM@/datei/.cache“ lässt sich nicht anlegen: Ein Teil des Pfads ist kein Ordner."}},
      {"Zwischenordner nicht privat",
       [&](Heim& heim) {
         std::filesystem::create_directories(heim.Cache());
         std::filesystem::permissions(heim.Cache(), std::filesystem::perms(0755));
         return Eigene({"--quelle", demo});
       },
       false, "", {"Der Ordner „" + std::string("@CACHE@") + privat}},
      {"installiert, Zwischenordner nicht privat",
       [&](Heim& heim) {
         std::filesystem::create_directories(heim.Cache());
         std::filesystem::permissions(heim.Cache(), std::filesystem::perms(0755));
         return Eigene({"--quelle", demo});
       },
       true, "", {"Die neueste Fassung lässt sich nicht laden: Der Ordner „@CACHE@" + privat}},
  };
  // Rights do not bind root; for everyone else a cache folder without write access.
  if (::geteuid() != 0) {
    faelle.push_back({"Zwischenordner schreibgeschützt",
                      [&](Heim& heim) {
                        std::filesystem::create_directories(heim.Cache());
                        std::filesystem::permissions(heim.Cache(), std::filesystem::perms(0500));
                        return Eigene({"--quelle", demo});
                      },
                      false, "", {"Der Zwischenordner „@CACHE@/"}, true});
  }
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Heim heim;
    ::setenv("HOME", heim.Pfad().c_str(), 1);
    if (fall.installiert) {
      const Lauf l = Starte(Programm, {"--still", "--quelle", demo}, heim.Pfad());
      ASSERT_EQ(l.code, 0) << l.aus;
    }
    Meldungen gemeldet;
    auto f = Oeffne(fall.bereite(heim));
    Hauptfenster::StarteFreiGemeldet(f->LadeAsync());
    if (!fall.frage.empty()) {
      EXPECT_EQ(U8(TextVon(*f->get_Seite())), fall.frage);
    }
    ASSERT_TRUE(Bis([&] { return Seite<FehlerSeite>(*f) || Seite<StartSeite>(*f); }));
    Bild(*f);
    std::vector<std::string> erwartet;
    for (std::string text : fall.texte) {
      for (std::size_t p; (p = text.find("@CACHE@")) != std::string::npos;) text.replace(p, 7, heim.Cache());
      for (std::size_t p; (p = text.find("@HEIM@")) != std::string::npos;) text.replace(p, 6, heim.Pfad());
      erwartet.push_back(text);
    }
    std::vector<std::string> texte;
    for (const auto& text : Texte(*f->get_Seite())) texte.push_back(U8(text));
    if (fall.installiert) {
      // The start page: the source line among the installed version's lines.
      ASSERT_TRUE(Seite<StartSeite>(*f));
      ASSERT_EQ(erwartet.size(), 1u);
      EXPECT_NE(std::find(texte.begin(), texte.end(), erwartet[0]), texte.end()) << ::testing::PrintToString(texte);
    } else {
      // The error page: title, hints, two buttons.
      ASSERT_TRUE(Seite<FehlerSeite>(*f));
      ASSERT_EQ(texte.size(), erwartet.size() + 3) << ::testing::PrintToString(texte);
      EXPECT_EQ(texte.front(), "Ostrel Studio lässt sich gerade nicht laden");
      for (std::size_t i = 0; i < erwartet.size(); ++i) {
        if (fall.nurAnfang && i + 1 == erwartet.size()) {
          EXPECT_TRUE(texte[1 + i].starts_with(erwartet[i])) << texte[1 + i];
        } else {
          EXPECT_EQ(texte[1 + i], erwartet[i]);
        }
      }
    }
    EXPECT_TRUE(gemeldet.texte.empty()) << ::testing::PrintToString(gemeldet.texte);
    (void)f->Close();
    Laufe();
    std::error_code fehler;
    std::filesystem::permissions(heim.Cache(), std::filesystem::perms(0700), fehler);
  }

  // The log hint: a failure names the log once its line is in it, and not when the
  // folder that would hold it cannot be made (a file stands there).
  for (const bool mitProtokoll : {true, false}) {
    SCOPED_TRACE(mitProtokoll ? "mit Protokoll" : "ohne Protokoll");
    Heim heim;
    ::setenv("HOME", heim.Pfad().c_str(), 1);
    if (!mitProtokoll) Schreibe(heim.Basis() + "/protokoll", "x");
    auto f = Oeffne(Eigene({"--quelle", demo}));
    auto p = std::make_shared<FortschrittSeite>("x");
    const setup::Ergebnis schlecht = setup::Ergebnis::Fehler("Schlecht.");
    p->Ende(f.get(), &schlecht);
    EXPECT_EQ(U8(Status(*p)), mitProtokoll ? "Schlecht." + Hinweis(heim) : "Schlecht.");
    EXPECT_EQ(heim.Protokolltexte(), mitProtokoll ? std::vector<std::string>{"Schlecht."} : std::vector<std::string>{});
    (void)f->Close();
    Laufe();
  }
  ::setenv("HOME", h.Pfad().c_str(), 1);
}

TEST_F(Seitenbank, ARetryAfterTheSourceBecameReachableLeadsToInstalling) {
  TempOrdner t;
  auto f = Oeffne(Eigene({"--quelle", t / "quelle"}));
  Lade(*f);
  ASSERT_TRUE(Seite<FehlerSeite>(*f));
  KopiereQuelle(t / "quelle");
  KlickeKnopf(*f, u"Erneut versuchen");
  ASSERT_TRUE(Bis([&] { return Seite<AuswahlSeite>(*f) != nullptr; }));
  EXPECT_FALSE(Seite<AuswahlSeite>(*f)->get_Aendern());
  KlickeKnopf(*f, u"Abbrechen");
  EXPECT_TRUE(f->get_IstGeschlossen());  // without asking
}

// Closing the window while an operation runs is "Abbrechen": the close is put off, the
// operation stops and rolls back, its line is logged, and only then does the window
// close, leaving the code of a cancelled run for the process. Closing again while it
// winds down changes nothing.
// A host asked to shrink the window below its minimum keeps it at the minimum, where the
// pages still have room (at 400 x 300 texts and buttons lay over each other).
TEST_F(Seitenbank, TheWindowDoesNotShrinkBelowItsMinimum) {
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  Lade(*f);
  for (const auto& [b, hh] : std::vector<std::pair<double, double>>{{400, 300}, {1, 1}, {700, 900}}) {
    Nativ(*f).SetzeGroesse(b, hh);
    Bild(*f);
    const graphics::Size g = Nativ(*f).get_Groesse();
    EXPECT_EQ(g.Width, std::max(b, Hauptfenster::Mindestbreite)) << b << "x" << hh;
    EXPECT_EQ(g.Height, std::max(hh, Hauptfenster::Mindesthoehe)) << b << "x" << hh;
  }
}

TEST_F(Seitenbank, ClosingDuringAnOperationCancelsItAndClosesAfterItsEnd) {
  auto schalter = std::make_shared<Wartequelle::Schalter>();
  Umgebung u = Eigene({"--quelle", DemoQuelle()});
  const std::string q = DemoQuelle();
  u.Quelle = std::make_shared<const Quellenfabrik>(
      [q, schalter]() -> std::shared_ptr<update::IQuelle> { return std::make_shared<Wartequelle>(q, schalter); });
  App app({"ostrel-studio-installer"});  // a new run: the window run's code starts at 0
  auto f = Oeffne(u);
  Lade(*f);
  ASSERT_TRUE(Seite<AuswahlSeite>(*f));
  schalter->sperren = true;
  KlickeKnopf(*f, u"Installieren");
  ASSERT_TRUE(Bis([&] { return schalter->wartet.load(); }));
  auto* p = Seite<FortschrittSeite>(*f);
  ASSERT_TRUE(p);
  EXPECT_FALSE(f->Close());  // put off, not refused for good
  EXPECT_FALSE(f->get_IstGeschlossen());
  EXPECT_TRUE(f->get_SchliesstNachEnde());
  EXPECT_TRUE(p->get_Abbruch().stop_requested());
  EXPECT_FALSE(f->Close());
  ASSERT_TRUE(Bis([&] { return f->get_IstGeschlossen(); }));
  EXPECT_TRUE(p->get_Beendet());
  EXPECT_EQ(U8(Status(*p)), "Abgebrochen." + Hinweis(h));
  EXPECT_EQ(h.Protokolltexte(), std::vector<std::string>{"Abgebrochen."});
  EXPECT_EQ(App::Fenstercode(0), 1);
  EXPECT_EQ(App::Fenstercode(2), 2);  // the host's own failure stays what it is
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio/stand.json"));
  if (Da(h.Basis() + "/produkte/studio/fassungen")) {
    EXPECT_TRUE(std::filesystem::is_empty(h.Basis() + "/produkte/studio/fassungen"));
  }
  schalter->sperren = false;
  // A window closed without an operation under way leaves the code at 0.
  App neu({"ostrel-studio-installer"});
  auto g = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  Lade(*g);
  EXPECT_TRUE(g->Close());
  EXPECT_EQ(App::Fenstercode(0), 0);
}

TEST_F(Seitenbank, EveryFailedOperationEndsWithItsMessageTheLogHintAndALogLine) {
  TempOrdner t;
  struct Fall {
    const char* name;
    std::function<void(Umgebung&)> bereite;  // before the window opens
    std::string meldung;                     // or its start, when `anfang`
    bool anfang = false;
  };
  std::unique_ptr<update::Einzig> sperre;
  auto schalter = std::make_shared<Wartequelle::Schalter>();
  const std::vector<Fall> faelle = {
      {"beschaedigte Datei",
       [&](Umgebung& u) {
         const std::string q = KopiereQuelle(t / "kaputt");
         BeschaedigeGroessteDatei(q);
         u = Eigene({"--quelle", q});
       },
       "Fassung 1.0.0.1: host/Ostrel.Studio.Host hat die falsche Prüfsumme – nicht ausgeführt."},
      {"gesperrt",
       [&](Umgebung& u) {
         u = Eigene({"--quelle", DemoQuelle()});
         sperre = u.Ort.Sperren();
         ASSERT_TRUE(sperre);
       },
       "Ostrel Studio läuft. Bitte zuerst schliessen."},
      {"Starter scheitert",
       [&](Umgebung& u) {
         ::setenv("OSTREL_STARTER_CODE_INSTALLIERE", "5", 1);
         u = Eigene({"--quelle", DemoQuelle()});
       },
       "Der Starter meldet Fehler 5 bei „--installiere studio --desktop“ (Protokoll: ", true},
      {"abgebrochen",
       [&](Umgebung& u) {
         u = Eigene({"--quelle", DemoQuelle()});
         const std::string q = DemoQuelle();
         u.Quelle = std::make_shared<const Quellenfabrik>(
             [q, schalter]() -> std::shared_ptr<update::IQuelle> { return std::make_shared<Wartequelle>(q, schalter); });
       },
       // Nothing was installed before: no previous installation that could stay.
       "Abgebrochen."},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Heim eigenes;
    ::setenv("HOME", eigenes.Pfad().c_str(), 1);
    Umgebung u = Eigene({});
    fall.bereite(u);
    auto f = Oeffne(u);
    Lade(*f);
    ASSERT_TRUE(Seite<AuswahlSeite>(*f));
    schalter->sperren = true;
    KlickeKnopf(*f, u"Installieren");
    if (fall.name == std::string("abgebrochen")) {
      ASSERT_TRUE(Bis([&] { return schalter->wartet.load(); }));
      ASSERT_TRUE(Seite<FortschrittSeite>(*f));
      Bild(*f);
      EXPECT_EQ(Knopftexte(*f->get_Seite()), std::vector<std::u16string>{u"Abbrechen"});
      KlickeKnopf(*f, u"Abbrechen");
    }
    FortschrittSeite* p = Ende(*f);
    ASSERT_TRUE(p);
    const std::string status = U8(Status(*p));
    if (fall.anfang) {
      EXPECT_TRUE(status.starts_with(fall.meldung)) << status;
    } else {
      EXPECT_EQ(status, fall.meldung + Hinweis(eigenes));
    }
    EXPECT_TRUE(status.ends_with(Hinweis(eigenes))) << status;
    EXPECT_EQ(Knopftexte(*p), (std::vector<std::u16string>{u"Zurück", u"Schliessen"}));
    const auto log = eigenes.Protokolltexte();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0] + Hinweis(eigenes), status);
    // The store is as before: nothing active, no staging folder (the starter runs after
    // the store has taken the version).
    if (fall.name != std::string("Starter scheitert")) {
      EXPECT_FALSE(Da(eigenes.Fassung("1.0.0.1")));
      if (Da(eigenes.Basis() + "/produkte/studio/fassungen")) {
        EXPECT_TRUE(std::filesystem::is_empty(eigenes.Basis() + "/produkte/studio/fassungen"));
      }
      EXPECT_FALSE(Da(eigenes.Basis() + "/produkte/studio/stand.json"));
    }
    ::unsetenv("OSTREL_STARTER_CODE_INSTALLIERE");
    schalter->sperren = false;
    sperre.reset();
    (void)f->Close();
    Laufe();
  }
}

TEST_F(Seitenbank, RemovalWithoutTheStarterFailsWithItsMessage) {
  InstalliereStill(DemoQuelle());
  std::filesystem::remove(h.Basis() + "/ostrel");
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  Lade(*f);
  ASSERT_TRUE(Seite<StartSeite>(*f));
  KlickeKnopf(*f, u"Entfernen");
  ui::Meldungsfenster* m = nullptr;
  ASSERT_TRUE(Bis([&] { return (m = Frage(*f)) != nullptr; }));
  KlickeKnopf(*m, ui::Meldungskarte::Beschriftung(ui::MessageBoxResult::Yes));
  FortschrittSeite* p = Ende(*f);
  ASSERT_TRUE(p);
  // A removal reports no progress: the bar was undetermined until the end.
  EXPECT_EQ(U8(Status(*p)), "Der Starter fehlt (" + h.Basis() + "/ostrel)." + Hinweis(h));
  EXPECT_TRUE(Da(h.Fassung("1.0.0.1")));
}

TEST_F(Seitenbank, StartingTheStudioReturnsAtOnceAndDoesNothingWithoutAStarter) {
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  f->StarteStudio();  // nothing installed: nothing happens, nothing is said
  InstalliereStill(DemoQuelle());
  // The stand-in starter waits as long as told; the call must not.
  ::setenv("OSTREL_STARTER_WARTE_MS", "3000", 1);
  const auto vorher = std::chrono::steady_clock::now();
  f->StarteStudio();
  EXPECT_LT(std::chrono::steady_clock::now() - vorher, std::chrono::seconds(2));
  ::unsetenv("OSTREL_STARTER_WARTE_MS");
  // The process was spawned: its log line comes once it has waited.
  WarteAufStarter("--starte studio: Code 0");
}

}  // namespace
}  // namespace ostrel::installer::test

namespace ostrel::installer::test {
namespace {

// ---------------------------------------------------------------------------------------
// Progress page

double Wert(const ui::ProgressBar& b, const ui::OstrelProperty<double>* e) { return b.GetValue(e); }

TEST_F(Seitenbank, TheProgressPageShowsEachReport) {
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  auto p = std::make_shared<FortschrittSeite>("Titel");
  EXPECT_EQ(Status(*p), u"Vorbereiten …");
  EXPECT_TRUE(p->get_Balken().GetValue(ui::ProgressBar::IsIndeterminateProperty));
  EXPECT_EQ(Wert(p->get_Balken(), ui::RangeBase::MaximumProperty), 1);
  EXPECT_EQ(p->get_Balken().GetValue(ui::FrameworkElement::HeightProperty), 8);
  EXPECT_EQ(Knopftexte(*p), std::vector<std::u16string>{});  // not laid out yet
  struct Fall {
    Fortschritt f;
    bool unbestimmt;
    double hoechstens, wert;
    std::u16string text;
  };
  for (const Fall& fall : {
           Fall{{5, 1, "Laden …"}, false, 1, 1, u"Laden … 0,0 MB von 0,0 MB"},
           Fall{{0, 0, "Laden …"}, true, 1, 0, u"Laden …"},
           Fall{{7, -3, "Laden …"}, true, 1, 1, u"Laden …"},
           Fall{{524'288, 1'048'576, "Laden …"}, false, 1'048'576, 524'288, u"Laden … 0,5 MB von 1,0 MB"},
           Fall{{3'000'000, 2'000'000, "Laden …"}, false, 2'000'000, 2'000'000, u"Laden … 2,9 MB von 1,9 MB"},
       }) {
    SCOPED_TRACE(fall.f.ToString());
    p->Zeige(fall.f);
    EXPECT_EQ(p->get_Balken().GetValue(ui::ProgressBar::IsIndeterminateProperty), fall.unbestimmt);
    EXPECT_EQ(Wert(p->get_Balken(), ui::RangeBase::MaximumProperty), fall.hoechstens);
    EXPECT_EQ(Wert(p->get_Balken(), ui::RangeBase::ValueProperty), fall.wert);
    EXPECT_EQ(Status(*p), fall.text);
  }
  try {
    p->Zeige(nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "f");
  }
  const setup::Ergebnis gut = setup::Ergebnis::Erfolg("x");
  for (auto [fenster, ergebnis, name] : {std::tuple<Hauptfenster*, const setup::Ergebnis*, const char*>{nullptr, &gut, "fenster"},
                                         {f.get(), nullptr, "e"}}) {
    try {
      p->Ende(fenster, ergebnis);
      ADD_FAILURE();
    } catch (const NullArgumentFehler& e) {
      EXPECT_EQ(e.Parameter(), name);
    }
  }
  // A failure keeps the bar where it was.
  p->Zeige(Fortschritt{300, 1000, "Laden …"});
  const setup::Ergebnis schlecht = setup::Ergebnis::Fehler("Schlecht.");
  p->Ende(f.get(), &schlecht);
  EXPECT_FALSE(p->get_Balken().GetValue(ui::ProgressBar::IsIndeterminateProperty));
  EXPECT_EQ(Wert(p->get_Balken(), ui::RangeBase::ValueProperty), 300);
  EXPECT_EQ(U8(Status(*p)), "Schlecht." + Hinweis(h));
}

TEST_F(Seitenbank, AThousandReportsAreEachShownBeforeTheEnd) {
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  std::vector<std::u16string> gesehen;
  std::atomic<bool> fertig{false};
  Aufgabe<setup::Ergebnis> lauf = f->FuehreAusAsync(
      "Viele", [&](setup::Vorgaenge&, IFortschritt<Fortschritt>* p, std::stop_token) -> Aufgabe<setup::Ergebnis> {
        return [](IFortschritt<Fortschritt>* p) -> Aufgabe<setup::Ergebnis> {
          co_await AufPool();
          for (int i = 1; i <= 1000; ++i) p->Melde(Fortschritt{i, 1000, "Schritt " + std::to_string(i) + " …"});
          co_return setup::Ergebnis::Erfolg("Fertig.");
        }(p);
      });
  // Every status text the page takes, in order.
  StarteFrei([](Aufgabe<setup::Ergebnis> a, std::atomic<bool>& ende) -> Aufgabe<void> {
    (void)co_await std::move(a);
    ende = true;
  }(std::move(lauf), fertig), [](std::exception_ptr) {});
  FortschrittSeite* p = Seite<FortschrittSeite>(*f);
  ASSERT_TRUE(p);
  ui::TextBlock* status = &p->get_Status();
  ui::Abmeldung ab = status->Abonniere(ui::TextBlock::TextProperty,
                                   [&] { gesehen.push_back(status->GetValue(ui::TextBlock::TextProperty)); });
  ASSERT_TRUE(Bis([&] { return fertig.load(); }));
  ASSERT_EQ(gesehen.size(), 1001u);
  for (int i = 1; i <= 1000; ++i)
    EXPECT_EQ(U8(gesehen[i - 1]), "Schritt " + std::to_string(i) + " … 0,0 MB von 0,0 MB");
  EXPECT_EQ(gesehen.back(), u"Fertig.");
  ab = ui::Abmeldung();
}
TEST_F(Seitenbank, AReportQueuedAfterThePageWasReplacedDoesNothing) {
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  std::weak_ptr<FortschrittSeite> schwach;
  {
    auto p = std::make_shared<FortschrittSeite>("Weg");
    schwach = p;
    f->get_Wirt().set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(p)));
    p->get_Fortschritt()->Melde(Fortschritt{1, 2, "a …"});
    EXPECT_EQ(dispatcher->get_Anzahl(), 1);
    f->ZeigeStart();  // another page: the progress page and its sink go
  }
  Bild(*f);  // runs the queued report once the old page has gone
  EXPECT_TRUE(schwach.expired());
  EXPECT_TRUE(Seite<FehlerSeite>(*f));
}

TEST_F(Seitenbank, ClosingTheWindowMidOperationCancelsItWithoutBreakingIt) {
  TempOrdner t;
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  Lade(*f);
  KlickeKnopf(*f, u"Installieren");
  std::weak_ptr<Hauptfenster> schwach = f;
  (void)f->Close();
  fenster.clear();
  f.reset();
  // The operation holds the window until it has ended; the window then closes itself.
  ASSERT_TRUE(Bis([&] { return schwach.expired(); }));
  // Cancelled in time or finished first: either way a whole state, never half of one.
  const bool aktiv = Da(h.Basis() + "/produkte/studio/stand.json");
  EXPECT_EQ(Da(h.Fassung("1.0.0.1") + "/Ostrel.Studio.App"), aktiv);
  EXPECT_EQ(h.Protokolltexte().size(), 1u);
}

TEST_F(Seitenbank, AnErrorThatEscapesAnOperationEndsThePageAsAFailureAndIsReportedOnce) {
  Meldungen gemeldet;
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  Hauptfenster::StarteFreiGemeldet(seite::Verwirf(f->FuehreAusAsync(
      "Fehler", [](setup::Vorgaenge&, IFortschritt<Fortschritt>*, std::stop_token) -> Aufgabe<setup::Ergebnis> {
        throw UngueltigeOperation("Das ging schief.");
      })));
  FortschrittSeite* p = Ende(*f);
  ASSERT_TRUE(p);
  EXPECT_EQ(U8(Status(*p)), "Das ging schief." + Hinweis(h));
  EXPECT_EQ(Knopftexte(*p), (std::vector<std::u16string>{u"Zurück", u"Schliessen"}));
  EXPECT_EQ(gemeldet.texte, std::vector<std::string>{"Das ging schief."});
}

}  // namespace
}  // namespace ostrel::installer::test

namespace ostrel::installer::test {
namespace {

// ---------------------------------------------------------------------------------------
// Selection page

// What the page's list shows, in order: headings as they are, components by name.
std::vector<std::u16string> Liste(AuswahlSeite& s, bool nurSichtbare = false) {
  std::vector<std::u16string> t;
  auto& kinder = s.get_Liste().get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
    ui::UIElement* k = kinder.get_Item(i);
    if (nurSichtbare && k->GetValue(ui::Visual::VisibilityProperty) != ui::Visibility::Visible) continue;
    std::u16string text = TextVon(*k);
    if (dynamic_cast<ui::CheckBox*>(k)) text = u"  " + text.substr(0, text.find(u"  ("));
    t.push_back(text);
  }
  return t;
}

std::vector<std::u16string> Details(AuswahlSeite& s) {
  std::vector<std::u16string> t;
  auto& kinder = s.get_Details().get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) t.push_back(TextVon(*kinder.get_Item(i)));
  return t;
}

std::u16string Tipp(const ui::UIElement& e) {
  const auto* t = e.GetValue(ui::ToolTipService::ToolTipProperty).Als<std::u16string>();
  return t ? *t : u"";
}

std::string Gesamt(AuswahlSeite& s) { return U8(s.get_Gesamt().GetValue(ui::TextBlock::TextProperty)); }

TEST_F(Seitenbank, TheSelectionPageForInstallingShowsTheChoiceItsGroupsAndItsNeed) {
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  Lade(*f);
  AuswahlSeite* s = Seite<AuswahlSeite>(*f);
  ASSERT_TRUE(s);
  const auto texte = Texte(*s);
  EXPECT_EQ(texte.front(), u"Ostrel Studio 1.0.0.1 installieren");
  EXPECT_EQ(Knopftexte(*s), (std::vector<std::u16string>{u"Abbrechen", u"Installieren"}));
  EXPECT_EQ(s->get_Desktop().get_IsChecked(), true);
  EXPECT_NE(s->get_Desktop().get_VisualParent(), nullptr);
  EXPECT_EQ(Gesamt(*s), "Benötigt: " + Umgebung::Groesse(s->get_Bedarf().Fuer(s->get_Wahl().get_Plugins())));

  // Groups in workload order, "Weitere" last; names in the culture's order (Sprachserver
  // before SQL, which code-unit order would swap).
  EXPECT_EQ(Liste(*s), (std::vector<std::u16string>{
                           u"Grundausstattung", u"  Git", u"  Suche", u"Webentwicklung", u"  Web-Werkzeuge",
                           u"Datenbanken", u"  Datenbank-Werkzeuge", u"Mobile Apps", u"  Android", u"  iOS", u"Weitere",
                           u"  Geräteverwaltung", u"  Sprachserver-Anbindung", u"  SQL-Sprachen", u"  Tabellen",
                           u"  TypeScript und JavaScript"}));
  EXPECT_EQ(Details(*s), (std::vector<std::u16string>{
                             u"▾ Grundausstattung", u"    ✓ Git", u"    ✓ Suche", u"▾ Webentwicklung",
                             u"    ✓ Web-Werkzeuge", u"▾ Einzelne Komponenten",
                             u"    ✓ Sprachserver-Anbindung (für TypeScript und JavaScript, Web-Werkzeuge)",
                             u"    ✓ TypeScript und JavaScript (für Web-Werkzeuge)"}));
  // Tile sizes: each workload's plugins, without the shared rest.
  const auto& bedarf = s->get_Bedarf();
  std::int64_t git = 0, suche = 0;
  for (const auto& [id, b] : *bedarf.JePlugin) {
    if (id == "ostrel.git") git = b;
    if (id == "ostrel.suche") suche = b;
  }
  EXPECT_EQ(U8(s->get_KachelGroessen().at("grundausstattung")->GetValue(ui::TextBlock::TextProperty)),
            Umgebung::Groesse(git + suche));

  // The fixed base tile cannot be unticked, neither by its box nor by its card.
  auto& grund = *s->get_KachelKaesten().at("grundausstattung");
  EXPECT_FALSE(grund.GetValue(ui::UIElement::IsEnabledProperty));
  Klicke(*f, *s->get_Karten().at("grundausstattung"));
  Klicke(*f, grund);
  EXPECT_EQ(grund.get_IsChecked(), true);

  // A tile brings its components; a needed one is ticked, locked and says who needs it.
  Klicke(*f, *s->get_Karten().at("mobil"));
  const auto& k = s->get_KomponentenKaesten();
  for (const char* id : {"ostrel.android", "ostrel.ios", "ostrel.geraete"}) EXPECT_EQ(k.at(id)->get_IsChecked(), true) << id;
  EXPECT_FALSE(k.at("ostrel.geraete")->GetValue(ui::UIElement::IsEnabledProperty));
  EXPECT_EQ(Tipp(*k.at("ostrel.geraete")), u"Gebraucht von Android, iOS");
  EXPECT_TRUE(k.at("ostrel.android")->GetValue(ui::UIElement::IsEnabledProperty));
  EXPECT_EQ(Tipp(*k.at("ostrel.android")), u"Android-Apps bauen, auf Geräten starten und untersuchen.");
  // A single component ticked by hand on the other tab, then unticked again.
  KlickeText(*f, u"Einzelne Komponenten");
  // The themed list is taller than its place: scroll the box into view first.
  auto& tabellen = *k.at("ostrel.tabellen");
  tabellen.BringIntoView(0, 0, tabellen.get_Lage().Width, tabellen.get_Lage().Height);
  Klicke(*f, tabellen);
  auto d = Details(*s);
  EXPECT_NE(std::find(d.begin(), d.end(), u"    ✓ Tabellen"), d.end());
  Klicke(*f, tabellen);
  d = Details(*s);
  EXPECT_EQ(std::find(d.begin(), d.end(), u"    ✓ Tabellen"), d.end());
  EXPECT_EQ(s->PluginName("gibt.es.nicht"), "gibt.es.nicht");
  EXPECT_EQ(s->PluginName("ostrel.ios"), "iOS");
}

TEST_F(Seitenbank, TheSearchShowsExactlyTheMatchesOfNameOrId) {
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  Lade(*f);
  AuswahlSeite* s = Seite<AuswahlSeite>(*f);
  ASSERT_TRUE(s);
  struct Fall {
    std::u16string text;
    std::vector<std::u16string> sichtbar;
  };
  const std::vector<std::u16string> ueberschriften = {u"Grundausstattung", u"Webentwicklung", u"Datenbanken",
                                                      u"Mobile Apps", u"Weitere"};
  for (const Fall& fall : {Fall{u"GIT", {u"  Git"}},
                           Fall{u"sprach", {u"  Sprachserver-Anbindung", u"  SQL-Sprachen"}},
                           Fall{u"OSTREL.TAB", {u"  Tabellen"}},  // only the id holds it
                           Fall{u"GERÄTE", {u"  Geräteverwaltung"}},
                           Fall{u"xyz", {}}}) {
    SCOPED_TRACE(U8(fall.text));
    s->get_Suchfeld()->set_Text(fall.text);
    Laufe();
    std::vector<std::u16string> sichtbar;
    for (const auto& t : Liste(*s, true))
      if (t.starts_with(u"  ")) sichtbar.push_back(t);
      else EXPECT_NE(std::find(ueberschriften.begin(), ueberschriften.end(), t), ueberschriften.end());
    EXPECT_EQ(sichtbar, fall.sichtbar);
    EXPECT_EQ(Liste(*s, true).size() - sichtbar.size(), ueberschriften.size());  // headings stay
  }
  s->get_Suchfeld()->set_Text(u"");
  Laufe();
  EXPECT_EQ(Liste(*s, true), Liste(*s));

  // Typed into the focused box through the window.
  KlickeText(*f, u"Einzelne Komponenten");
  Klicke(*f, *s->get_Suchfeld());
  Tippe(*f, u"Such");
  EXPECT_EQ(s->get_Suchfeld()->get_Text(), u"Such");
  std::vector<std::u16string> sichtbar;
  for (const auto& t : Liste(*s, true))
    if (t.starts_with(u"  ")) sichtbar.push_back(t);
  EXPECT_EQ(sichtbar, std::vector<std::u16string>{u"  Suche"});
}

// What a keyboard user meets: each page starts at its first control, Tab walks the
// selection page from top to bottom with the bottom bar last and never stops on the page
// host, and the focus never stays on what went away or was hidden.
TEST_F(Seitenbank, TheKeyboardStartsAtEachPagesFirstControlAndTabsTopToBottom) {
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  EXPECT_FALSE(f->get_Wirt().GetValue(ui::UIElement::FocusableProperty));
  Lade(*f);
  AuswahlSeite* s = Seite<AuswahlSeite>(*f);
  ASSERT_TRUE(s);
  ui::EingabeVerwaltung* v = ui::EingabeVerwaltung::Von(f.get());
  ASSERT_NE(v, nullptr);
  // What a stop is called: a tab's header, a named element, a button's or box's text.
  const auto name = [](ui::UIElement* e) -> std::u16string {
    if (!e) return u"(nichts)";
    if (auto* t = dynamic_cast<ui::TabItem*>(e)) return *t->get_Header().get_Text();
    if (const auto* d = ui::AutomationDaten::Finde(*e); d && !d->get_Name().empty()) return d->get_Name();
    return TextVon(*e);
  };
  EXPECT_EQ(name(v->get_Fokus()), u"Arbeitslasten");

  std::vector<std::u16string> stopps;
  double oben = -1;
  for (const auto& t : v->SammleTabStopps()) {
    stopps.push_back(name(t.Element));
    EXPECT_NE(t.Element, &f->get_Wirt());
    // From top to bottom, tile by tile: a tile's box lies its padding below the tile's
    // top, the next tile of the row back at the tile's height.
    const double y = t.Element->get_LokalZuWurzel().Transform(0, 0).Y;
    EXPECT_GE(y + 20, oben) << U8(stopps.back());
    oben = y;
  }
  // The base workload's box is disabled: no stop.
  EXPECT_EQ(stopps, (std::vector<std::u16string>{u"Arbeitslasten", u"Grundausstattung", u"Webentwicklung",
                                                 u"Webentwicklung", u"Datenbanken", u"Datenbanken", u"Mobile Apps",
                                                 u"Mobile Apps", u"Verknüpfung auf dem Desktop", u"Abbrechen",
                                                 u"Installieren"}));
  Taste(*f, ui::Key::Tab);
  EXPECT_EQ(name(v->get_Fokus()), u"Grundausstattung");

  // A click on the other tab while a tile has the focus: the tile goes, its header takes it.
  ASSERT_TRUE(s->get_Karten().rbegin()->second->Focus());
  KlickeText(*f, u"Einzelne Komponenten");
  EXPECT_EQ(name(v->get_Fokus()), u"Einzelne Komponenten");
  // A box the search hides hands the focus to the search field.
  ui::CheckBox* git = s->get_KomponentenKaesten().begin()->second.get();
  ASSERT_TRUE(git->Focus());
  s->get_Suchfeld()->set_Text(u"xyz");
  Laufe();
  EXPECT_EQ(v->get_Fokus(), s->get_Suchfeld());
  s->get_Suchfeld()->set_Text(u"");

  // The progress page starts at "Abbrechen", its result at the first result button, and
  // the start page at its first button.
  KlickeKnopf(*f, u"Installieren");
  ASSERT_TRUE(Bis([&] { return Seite<FortschrittSeite>(*f) != nullptr; }));
  Bild(*f);
  FortschrittSeite* p = Seite<FortschrittSeite>(*f);
  if (!p->get_Beendet()) {
    EXPECT_EQ(name(v->get_Fokus()), u"Abbrechen");
  }
  ASSERT_TRUE(Ende(*f));
  EXPECT_EQ(name(v->get_Fokus()), u"Starten");
  KlickeKnopf(*f, u"Zurück");
  ASSERT_TRUE(Bis([&] { return Seite<StartSeite>(*f) != nullptr; }));
  Bild(*f);
  EXPECT_EQ(name(v->get_Fokus()), u"Ändern");
}

TEST_F(Seitenbank, ChangeModeShowsTheDifferenceAndComesBackAfterTheChange) {
  InstalliereStill(DemoQuelle());
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle(), "--aendern"}), true);
  Lade(*f);
  AuswahlSeite* s = Seite<AuswahlSeite>(*f);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->get_Aendern());
  EXPECT_EQ(Texte(*s).front(), u"Ändern – Ostrel Studio 1.0.0.1");
  EXPECT_EQ(Knopftexte(*s), (std::vector<std::u16string>{u"Zurück", u"Ändern"}));
  EXPECT_EQ(s->get_Desktop().get_VisualParent(), nullptr);
  const std::int64_t vorher = s->get_Bedarf().Fuer(s->get_Wahl().get_Plugins());
  EXPECT_EQ(Gesamt(*s), "Gesamt: " + Umgebung::Groesse(vorher) + "  (+0,0 MB)");
  // Removing components shows the minus sign.
  Klicke(*f, *s->get_Karten().at("web"));
  const std::int64_t nachher = s->get_Bedarf().Fuer(s->get_Wahl().get_Plugins());
  ASSERT_LT(nachher, vorher);
  EXPECT_EQ(Gesamt(*s), "Gesamt: " + Umgebung::Groesse(nachher) + "  (\u2212" + Umgebung::Groesse(vorher - nachher) + ")");
  // A chosen workload whose plugins all left still has its heading.
  Klicke(*f, *s->get_Karten().at("daten"));
  KlickeText(*f, u"Einzelne Komponenten");
  Klicke(*f, *s->get_KomponentenKaesten().at("ostrel.datenbank-werkzeuge"));
  const auto d = Details(*s);
  const auto kopf = std::find(d.begin(), d.end(), u"▾ Datenbanken");
  ASSERT_NE(kopf, d.end());
  EXPECT_TRUE(kopf + 1 == d.end() || (kopf + 1)->starts_with(u"▾ "));

  KlickeKnopf(*f, u"Ändern");
  FortschrittSeite* p = Ende(*f);
  ASSERT_TRUE(p);
  EXPECT_EQ(Status(*p), u"Ostrel Studio 1.0.0.1 ist geändert.");
  EXPECT_FALSE(h.Plugins("1.0.0.1").count("ostrel.web-werkzeuge"));
  KlickeKnopf(*f, u"Zurück");
  ASSERT_TRUE(Seite<AuswahlSeite>(*f));
  EXPECT_TRUE(Seite<AuswahlSeite>(*f)->get_Aendern());
  EXPECT_EQ(Seite<AuswahlSeite>(*f)->get_KachelKaesten().at("web")->get_IsChecked(), false);  // the saved choice
  KlickeKnopf(*f, u"Zurück");
  ASSERT_TRUE(Seite<AuswahlSeite>(*f));  // change mode with something installed: again the selection
}

// A page that follows ticks changes only the rows and marks a tick touches; a page
// built afresh with the same choice draws everything from scratch. Both must show the
// same: the same texts, marks, tips, the same laid-out places and the same pixels.
struct Schritt {
  bool last;  // a tile's box, else a component's box
  std::string id;
  bool an;
};

struct Ansicht {
  std::vector<std::u16string> details;
  std::vector<ui::Rect> zeilen;  // each details row's place
  ui::Rect detailsLage, gesamtLage;
  std::u16string gesamt;
  std::vector<std::u16string> kacheln;  // id, mark and size text
  std::vector<std::u16string> komponenten;  // id, mark, enabled and tool tip
  std::vector<std::uint32_t> pixel;
};

std::u16string Marke(const ui::CheckBox& k) {
  const auto an = k.get_IsChecked();
  return !an ? u"?" : *an ? u"x" : u"-";
}

Ansicht Lies(AuswahlSeite& s, ui::HeadlessFenster& n) {
  Ansicht a;
  a.details = Details(s);
  auto& kinder = s.get_Details().get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) a.zeilen.push_back(kinder.get_Item(i)->get_Lage());
  a.detailsLage = s.get_Details().get_Lage();
  a.gesamtLage = s.get_Gesamt().get_Lage();
  a.gesamt = s.get_Gesamt().GetValue(ui::TextBlock::TextProperty);
  for (const auto& [id, k] : s.get_KachelKaesten())
    a.kacheln.push_back(UiText(id) + u" " + Marke(*k) + u" " +
                        s.get_KachelGroessen().at(id)->GetValue(ui::TextBlock::TextProperty));
  for (const auto& [id, k] : s.get_KomponentenKaesten())
    a.komponenten.push_back(UiText(id) + u" " + Marke(*k) + (k->GetValue(ui::UIElement::IsEnabledProperty) ? u" an " : u" aus ") +
                            Tipp(*k));
  const auto& flaeche = n.get_GezeigteFlaeche();
  if (flaeche) a.pixel.assign(flaeche->get_Pixel().begin(), flaeche->get_Pixel().end());
  return a;
}

void PruefeWieFrisch(Hauptfenster& f, bool aendern, const std::vector<Schritt>& schritte,
                     const std::function<void()>& bild, const std::function<ui::HeadlessFenster&()>& nativ) {
  f.ZeigeAuswahl(aendern);
  bild();
  auto* s = dynamic_cast<AuswahlSeite*>(f.get_Seite().get());
  ASSERT_TRUE(s);
  for (const Schritt& t : schritte) {
    auto& kaesten = t.last ? s->get_KachelKaesten() : s->get_KomponentenKaesten();
    kaesten.at(t.id)->set_IsChecked(t.an);
    bild();
  }
  const Ansicht gefolgt = Lies(*s, nativ());

  // The same choice made on the model alone, then a page built on it.
  const auto& inhalt = f.get_Inhalt();
  std::shared_ptr<setup::Komponentenwahl> wahl =
      aendern ? setup::Komponentenwahl::AusTeilauswahl(inhalt->Lasten, inhalt->Katalog, f.get_Zustand()->Auswahl)
              : setup::Komponentenwahl::Vorgabe(inhalt->Lasten, inhalt->Katalog);
  for (const Schritt& t : schritte) {
    if (t.last) wahl->Waehle(t.id, t.an);
    else wahl->SetzePlugin(t.id, t.an);
  }
  auto frisch = std::make_shared<AuswahlSeite>(&f, inhalt, wahl, aendern);
  f.get_Wirt().set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(frisch)));
  bild();
  const Ansicht neu = Lies(*frisch, nativ());
  EXPECT_EQ(gefolgt.details, neu.details);
  EXPECT_EQ(gefolgt.zeilen, neu.zeilen);
  EXPECT_EQ(gefolgt.detailsLage, neu.detailsLage);
  EXPECT_EQ(gefolgt.gesamt, neu.gesamt);
  EXPECT_EQ(gefolgt.gesamtLage, neu.gesamtLage);
  EXPECT_EQ(gefolgt.kacheln, neu.kacheln);
  EXPECT_EQ(gefolgt.komponenten, neu.komponenten);
  EXPECT_FALSE(gefolgt.pixel.empty());
  EXPECT_TRUE(gefolgt.pixel == neu.pixel) << "the followed page's pixels differ from a fresh page's";
}

// Ticks that add rows in the middle of the column, take them away again, move a plugin
// between a workload and the single components, lock and unlock a needed one (its
// "(für …)" grows and shrinks) and bring a row back that was taken out.
const std::vector<std::vector<Schritt>>& Schrittfolgen() {
  static const std::vector<std::vector<Schritt>> f = {
      {},
      {{true, "mobil", true}},
      {{true, "mobil", true}, {true, "mobil", false}},
      {{true, "web", false}},
      {{true, "web", false}, {true, "web", true}},
      {{true, "daten", true}, {false, "ostrel.tabellen", false}},
      {{false, "ostrel.tabellen", true}, {true, "daten", true}, {true, "daten", false}},
      {{false, "ostrel.android", true}, {false, "ostrel.ios", true}, {false, "ostrel.android", false}},
      {{true, "web", false}, {false, "ostrel.typescript", true}, {true, "web", true}, {false, "ostrel.typescript", false}},
      {{true, "mobil", true}, {true, "daten", true}, {true, "web", false}, {true, "mobil", false}, {true, "web", true}},
  };
  return f;
}

TEST_F(Seitenbank, AfterTicksTheSelectionPageShowsWhatAFreshPageOfTheSameChoiceShows) {
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  Lade(*f);
  ASSERT_TRUE(Seite<AuswahlSeite>(*f));
  for (std::size_t i = 0; i < Schrittfolgen().size(); ++i) {
    SCOPED_TRACE("Folge " + std::to_string(i));
    PruefeWieFrisch(*f, false, Schrittfolgen()[i], [&] { Bild(*f); }, [&]() -> ui::HeadlessFenster& { return Nativ(*f); });
  }
}

TEST_F(Seitenbank, AfterTicksTheChangePageShowsWhatAFreshPageOfTheSameChoiceShows) {
  InstalliereStill(DemoQuelle());
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle(), "--aendern"}), true);
  Lade(*f);
  ASSERT_TRUE(Seite<AuswahlSeite>(*f));
  ASSERT_TRUE(f->get_Zustand());
  for (std::size_t i = 0; i < Schrittfolgen().size(); ++i) {
    SCOPED_TRACE("Folge " + std::to_string(i));
    PruefeWieFrisch(*f, true, Schrittfolgen()[i], [&] { Bild(*f); }, [&]() -> ui::HeadlessFenster& { return Nativ(*f); });
  }
}

TEST_F(Seitenbank, TheStartPageCountsPluginsAndOffersNoUpdateForTheSameVersion) {
  InstalliereStill(DemoQuelle());
  auto f = Oeffne(Eigene({"--quelle", DemoQuelle()}));
  Lade(*f);
  StartSeite* s = Seite<StartSeite>(*f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get_PluginZahl(), 5);
  EXPECT_EQ(s->get_NeuereFassung(), std::nullopt);
  const auto texte = Texte(*s);
  ASSERT_GE(texte.size(), 3u);
  EXPECT_EQ(texte[0], u"Installiert");
  EXPECT_EQ(texte[1], u"Ostrel Studio 1.0.0.1");
  EXPECT_TRUE(U8(texte[2]).starts_with("5 Plugins · ")) << U8(texte[2]);
  EXPECT_TRUE(U8(texte[2]).ends_with(" · " + h.Basis() + "/produkte/studio"));
  EXPECT_EQ(Knopftexte(*s), (std::vector<std::u16string>{u"Ändern", u"Starten", u"Reparieren", u"Entfernen"}));
  // "Starten" keeps the window open.
  KlickeKnopf(*f, u"Starten");
  EXPECT_FALSE(f->get_IstGeschlossen());
  WarteAufStarter("--starte studio: Code 0");
  try {
    StartSeite keine(nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "f");
  }
}

// The count is the installed version's: a source that offers a newer version with a
// plugin more (preselected, so the saved selection does not exclude it) does not raise it.
TEST_F(Seitenbank, TheStartPageCountsTheInstalledVersionsPlugins) {
  TempOrdner t;
  const std::string quelle = KopiereQuelle(t / "quelle");
  InstalliereStill(quelle);
  Freigabe(quelle, "1.1.0.1");
  auto f = Oeffne(Eigene({"--quelle", quelle}));
  Lade(*f);
  StartSeite* s = Seite<StartSeite>(*f);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->get_NeuereFassung(), "1.1.0.1");
  std::int64_t imKatalog = 0;
  for (const auto& p : *f->get_Inhalt()->Katalog)
    if (!f->get_Zustand()->Auswahl.Ausgeschlossen("erweiterungen/" + p.Id)) ++imKatalog;
  const auto installiert = static_cast<std::int64_t>(h.Plugins("1.0.0.1").size());
  ASSERT_NE(imKatalog, installiert);  // the scene shows the difference
  EXPECT_EQ(s->get_PluginZahl(), installiert);
  const auto texte = Texte(*s);
  ASSERT_GE(texte.size(), 3u);
  EXPECT_TRUE(U8(texte[2]).starts_with(std::to_string(installiert) + " Plugins · ")) << U8(texte[2]);
}

// A source behind the installed version (a mirror not yet updated) offers nothing: neither
// the sentence nor the button. 1.9 is older than 1.10 by number, newer by text.
TEST_F(Seitenbank, TheStartPageOffersNoUpdateForAnOlderVersion) {
  TempOrdner t;
  Baum b(t / "baum");
  b.Lasten(R"({"arbeitslasten": [{"id": "kern", "name": "Kern", "vorgewaehlt": true, "plugins": []}]})");
  BaueDemoQuelle(b, t / "neu", "1.10.0.1");
  BaueDemoQuelle(b, t / "alt", "1.9.0.1");
  InstalliereStill(t / "neu");
  auto f = Oeffne(Eigene({"--quelle", t / "alt"}));
  Lade(*f);
  StartSeite* s = Seite<StartSeite>(*f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get_NeuereFassung(), std::nullopt);
  const auto texte = Texte(*s);
  ASSERT_GE(texte.size(), 2u);
  EXPECT_EQ(texte[1], u"Ostrel Studio 1.10.0.1");
  for (const auto& text : texte) EXPECT_EQ(U8(text).find("ist verfügbar"), std::string::npos) << U8(text);
  EXPECT_EQ(Knopftexte(*s), (std::vector<std::u16string>{u"Ändern", u"Starten", u"Reparieren", u"Entfernen"}));
}

}  // namespace
}  // namespace ostrel::installer::test
