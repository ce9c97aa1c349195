/*
 * Checks the connection that turns a window description into a host window with an element tree,
 * and carries changes both ways. Opening reads the description and the host's appearance;
 * afterwards native messages come back as the connection's own events, while setters go through to
 * the native window. Closing disposes the binding before the closed event is raised and cuts the
 * subscriptions, so later messages change nothing. The tests drive headless windows by hand, with
 * ticks and messages sent from the test thread.
 */
#include "ui/hosts/fenster_verbindung.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "graphics/pinsel.h"
#include "ui/controls/content_control.h"
#include "ui/controls/range_base.h"
#include "ui/core/animation/bewegung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui {
namespace {

// A window description made of plain fields. Tests adjust them before opening or before asking for
// the options.
struct Quelle final : IFensterQuelle {
  std::u16string titel = u"Ostrel";
  bool taskleiste = true, oben = false, aktivieren = true;
  WindowStyle stil = WindowStyle::SingleBorderWindow;
  graphics::Size groesse{300, 200};
  std::shared_ptr<test::Feld> element = test::NeuesFeld("fenster");
  std::u16string get_Title() const override { return titel; }
  bool get_ShowInTaskbar() const override { return taskleiste; }
  bool get_Topmost() const override { return oben; }
  WindowStyle get_WindowStyle() const override { return stil; }
  bool get_ShowActivated() const override { return aktivieren; }
  graphics::Size get_Wunschgroesse() const override { return groesse; }
  std::shared_ptr<UIElement> get_Element() override { return element; }
};

// A host whose appearance a test sets: its windows are headless ones.
struct Erscheinungshost final : IOstrelHost, IHostDarstellung {
  HeadlessHost innen;
  SystemDarstellung jetzt;
  std::shared_ptr<IHostWindow> ErzeugeFenster(const FensterOptionen& o) override { return innen.ErzeugeFenster(o); }
  void Starte(std::function<void()> start) override { innen.Starte(std::move(start)); }
  SystemDarstellung get_SystemDarstellung() override { return jetzt; }
  void Wechsle(bool reduziert) {
    // Stored before the event is raised, so a listener that queries the host meanwhile reads the
    // same state it is handed.
    jetzt.BewegungReduziert = reduziert;
    DarstellungGewechselt.Ausloesen(jetzt);
  }
};

// The user's wish for reduced motion reaches the tree of every window: an indeterminate
// progress bar stands still in the middle and asks for no frames, and moves again when
// the wish goes. After the window closed, the host's changes no longer reach its tree.
TEST(FensterVerbindungTest, ReducedMotionOfTheHostReachesTheProgressBar) {
  Erscheinungshost host;
  // Set before the window opens: the first check covers the value picked up on opening, with no
  // change event involved.
  host.jetzt.BewegungReduziert = true;
  struct Balkenquelle final : IFensterQuelle {
    std::shared_ptr<StackPanel> inhalt = std::make_shared<StackPanel>();
    std::shared_ptr<ProgressBar> balken = std::make_shared<ProgressBar>();
    Balkenquelle() {
      balken->SetValue(ProgressBar::IsIndeterminateProperty, true);
      balken->SetValue(FrameworkElement::WidthProperty, 200.0);
      inhalt->get_Children().Add(balken.get());
    }
    std::u16string get_Title() const override { return u"Ostrel"; }
    bool get_ShowInTaskbar() const override { return true; }
    bool get_Topmost() const override { return false; }
    WindowStyle get_WindowStyle() const override { return WindowStyle::SingleBorderWindow; }
    bool get_ShowActivated() const override { return true; }
    graphics::Size get_Wunschgroesse() const override { return {300, 200}; }
    std::shared_ptr<UIElement> get_Element() override { return inhalt; }
  } q;
  auto v = FensterVerbindung::Oeffne(host, q);
  // The cast holds because the host passes window creation on to its inner HeadlessHost.
  auto& nativ = static_cast<HeadlessFenster&>(v->get_Fenster());
  auto& eingabe = v->get_Bindung().get_Eingabe();
  std::int64_t zeit = 1000;
  // The clock runs on across calls, 16 per frame: the first three ticks are 1016, 1032 and 1048.
  const auto rahmen = [&](int n) {
    for (int i = 0; i < n; ++i) nativ.Takte(zeit += 16);
  };
  rahmen(3);
  EXPECT_TRUE(Bewegung::GetReduziert(q.balken.get()));
  EXPECT_EQ(q.balken->get_Phase(), 0.5);
  // With no participant registered, nothing keeps asking for frames.
  EXPECT_EQ(eingabe.get_TaktTeilnehmerZahl(), 0u);

  host.Wechsle(false);
  rahmen(3);
  EXPECT_FALSE(Bewegung::GetReduziert(q.balken.get()));
  EXPECT_EQ(eingabe.get_TaktTeilnehmerZahl(), 1u);
  EXPECT_NE(q.balken->get_Phase(), 0.5);

  // This time the wish arrives while the bar is moving, so it must leave the ticks and also return
  // from its current phase to 0.5.
  host.Wechsle(true);
  rahmen(3);
  EXPECT_EQ(q.balken->get_Phase(), 0.5);
  EXPECT_EQ(eingabe.get_TaktTeilnehmerZahl(), 0u);

  Fensterwurzel& wurzel = v->get_Bindung().get_Fensterwurzel();
  nativ.Dispose();
  host.Wechsle(false);
  // The tree was last told true. Had the change to false still arrived after closing, this would
  // read false.
  EXPECT_TRUE(Bewegung::GetReduziert(&wurzel));
}

TEST(FensterVerbindungTest, OptionsFromTheWindow) {
  Quelle q;
  q.titel.clear();
  q.stil = WindowStyle::None;
  q.aktivieren = false;
  q.oben = true;
  const FensterOptionen o = FensterVerbindung::Optionen(q);
  EXPECT_TRUE(o.OhneRahmen);
  // The sense is inverted here: ShowActivated = false becomes OhneAktivierung = true, and the None
  // style becomes OhneRahmen.
  EXPECT_TRUE(o.OhneAktivierung);
  EXPECT_TRUE(o.UeberAllen);
  EXPECT_TRUE(o.ImTaskleiste);
  EXPECT_EQ(o.Titel, u"");
  EXPECT_EQ(o.Breite, 300);
  EXPECT_EQ(o.Hoehe, 200);
}

TEST(FensterVerbindungTest, EventsInTheirOrder) {
  HeadlessHost host;
  Quelle q;
  auto v = FensterVerbindung::Oeffne(host, q);
  auto& nativ = static_cast<HeadlessFenster&>(v->get_Fenster());
  std::vector<std::string> log;
  // Holds the subscriptions for the whole test, since dropping an Abo ends it. Declared after the
  // log and the connection, it is also destroyed before both.
  std::vector<Abo> abos;
  abos.push_back(v->GroesseGeaendert.Abonniere([&](double w, double h) {
    log.push_back("Groesse " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
  }));
  abos.push_back(v->ZustandGeaendert.Abonniere([&](WindowState s) { log.push_back("Zustand " + std::to_string(int(s))); }));
  abos.push_back(v->AktivGeaendert.Abonniere([&](bool a) { log.push_back(a ? "aktiv" : "inaktiv"); }));
  abos.push_back(v->LageGeaendert.Abonniere([&](double x, double y) {
    log.push_back("Lage " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }));
  // Logs the binding's state at the moment of the event, which pins the order: disposed first,
  // then reported as closed.
  abos.push_back(v->Geschlossen.Abonniere([&] { log.push_back(std::string("geschlossen ") + (v->get_Bindung().get_Entsorgt() ? "entsorgt" : "offen")); }));
  nativ.Melde(FensterAenderungsArt::Maximiert);
  nativ.Melde(FensterAenderungsArt::Wiederhergestellt);
  nativ.Melde(FensterAenderungsArt::Aktiviert);
  nativ.Melde(FensterAenderungsArt::Deaktiviert);
  nativ.Melde(FensterAenderungsArt::Minimiert);
  nativ.Melde(FensterAenderungsArt::Speicherknapp);  // the binding's, not the connection's
  nativ.Verschiebe(40, 50);
  nativ.Dispose();
  nativ.Melde(FensterAenderungsArt::Groesse);  // after closing: no subscriptions left
  // Maximising and restoring each report the state and then the size; minimising reports the state
  // alone. The low memory message and the size message after closing leave no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"Zustand 2", "Groesse 300x200", "Zustand 0", "Groesse 300x200", "aktiv",
                                           "inaktiv", "Zustand 1", "Lage 40,50", "geschlossen entsorgt"}));
}

TEST(FensterVerbindungTest, PositionSizeAndTheOptionalAbilities) {
  HeadlessHost host;
  Quelle q;
  auto v = FensterVerbindung::Oeffne(host, q);
  auto& nativ = static_cast<HeadlessFenster&>(v->get_Fenster());
  // One coordinate that is not finite discards the whole call, so the valid 5 is not applied
  // either.
  v->SetzeLage(std::numeric_limits<double>::quiet_NaN(), 5);
  v->SetzeLage(5, std::numeric_limits<double>::infinity());
  EXPECT_EQ(nativ.get_AnzahlSetzeLage(), 0);
  v->SetzeLage(7, 8);
  EXPECT_EQ(v->get_Lage(), (graphics::Point{7, 8}));
  nativ.LageUnterstuetzt = false;
  // A window that cannot tell its position gives no value, rather than the 7, 8 set just before.
  EXPECT_EQ(v->get_Lage(), std::nullopt);
  EXPECT_EQ(v->get_Groesse(), (graphics::Size{300, 200}));
  v->SetzeRichtung(FlowDirection::RightToLeft);
  EXPECT_TRUE(nativ.get_RechtsNachLinks());
  v->SetzeDunkel(true);
  EXPECT_TRUE(nativ.get_Dunkel());
  Quelle q2;
  auto besitzer = FensterVerbindung::Oeffne(host, q2);
  // Takes the owner's connection and hands its native window on. Null releases the owner again,
  // here before besitzer is destroyed, which happens ahead of v.
  v->SetzeBesitzer(besitzer.get());
  EXPECT_EQ(nativ.get_Besitzer(), &besitzer->get_Fenster());
  v->SetzeBesitzer(nullptr);
  EXPECT_EQ(nativ.get_Besitzer(), nullptr);
}

TEST(FensterVerbindungTest, GeschlossenSubscribedFromFourThreads) {
  HeadlessHost host;
  Quelle q;
  auto v = FensterVerbindung::Oeffne(host, q);
  std::atomic<int> gerufen = 0;
  // One slot per thread, created up front: the threads write to different elements and the vector
  // never grows, so it needs no lock.
  std::vector<Abo> abos(4);
  std::vector<std::thread> faeden;
  for (int i = 0; i < 4; ++i) {
    faeden.emplace_back([&, i] {
      for (int k = 0; k < 200; ++k) {
        Abo a = v->Geschlossen.Abonniere([&] { ++gerufen; });
        // Only the last Abo of each thread is kept; the others end with their loop pass. Of 4 ×
        // 200 = 800 subscriptions, 4 remain to be called.
        if (k == 199) abos[std::size_t(i)] = std::move(a);
      }
    });
  }
  // Joined before closing, so that no thread is still subscribing when the event is raised and the
  // count is fixed.
  for (auto& f : faeden) f.join();
  v->get_Fenster().Dispose();
  EXPECT_EQ(gerufen.load(), 4);
}

// The colour a window shows before its first frame is what that frame shows where the
// content draws nothing: a solid background over the renderer's white.
TEST(FensterVerbindungTest, TheGroundColourIsTheSolidBackgroundOverTheClearColour) {
  const auto voll = [](graphics::Color c) { return graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(c)); };
  // Both stops are opaque black. A result of white therefore shows that the gradient is not
  // sampled at all.
  const graphics::GradientStop stopps[] = {{0, {255, 0, 0, 0}}, {1, {255, 0, 0, 0}}};
  // Colours are given as alpha, red, green, blue. Black with alpha 128 over white leaves 255 - 128
  // = 127 in each channel, and the result is opaque.
  const struct {
    const char* was;
    graphics::BrushPtr pinsel;
    graphics::Color farbe;
  } faelle[] = {
      {"no background", nullptr, {255, 255, 255, 255}},
      {"opaque", voll({255, 32, 32, 32}), {255, 32, 32, 32}},
      {"half transparent black", voll({128, 0, 0, 0}), {255, 127, 127, 127}},
      {"transparent", voll({0, 10, 20, 30}), {255, 255, 255, 255}},
      {"a gradient",
       std::make_shared<graphics::LinearGradientBrush>(stopps, graphics::Point{0, 0}, graphics::Point{1, 1}),
       {255, 255, 255, 255}},
  };
  for (const auto& f : faelle) {
    auto c = std::make_shared<ContentControl>();
    c->SetValue(Control::BackgroundProperty, f.pinsel);
    EXPECT_EQ(FensterVerbindung::Grundfarbe(*c), f.farbe) << f.was;
  }
  // An element that is no control has no background of its own.
  EXPECT_EQ(FensterVerbindung::Grundfarbe(*test::NeuesFeld("feld")), (graphics::Color{255, 255, 255, 255}));
}

}  // namespace
}  // namespace ostrel::ui
