// A window of test elements bound to a headless window: framed, presented, paced.
#include "ui/hosts/fensterbindung.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "graphics/pinsel.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/hosts/nacktes_fenster.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/anwendung.h"
#include "ui/core/automation_daten.h"
#include "ui/hosts/darstellung.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/input/systemmenue.h"
#include "ui/input/zwischenablageverlauf.h"

namespace ostrel::ui {
namespace {

// Paints one filled rectangle, so a change of colour or place shows up directly in the presented
// pixels. Its layout can be switched between settling and never settling, which drives the stall
// tests.
class Flaeche : public FrameworkElement {
  OSTREL_KLASSE(Flaeche, FrameworkElement)

 public:
  // The arguments run alpha, red, green, blue: {255, 250, 200, 40} later reads back as the pixel
  // 0xFFFAC828. Assigning a colour draws nothing by itself; InvalidateVisual has to follow so that
  // OnRender builds a brush from it.
  graphics::Color farbe{255, 30, 120, 215};
  bool unruhig = false;  // a layout that never settles
  graphics::Size ArrangeOverride(double w, double h) override {
    // The request falls inside the layout pass that is meant to answer the previous one, so the
    // pass leaves new work behind as long as the flag is set.
    if (unruhig) InvalidateMeasure();  // every arrange asks for another measure
    return FrameworkElement::ArrangeOverride(w, h);
  }
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
    // The coordinates are the element's own, so only the size of the slot is used. A 60 by 60 slot
    // gives a rectangle from 4 to 56 on both axes, with a border of 4 left unpainted.
    k.DrawRectangle(std::make_shared<graphics::SolidColorBrush>(farbe), nullptr, {4, 4, l.Width - 8, l.Height - 8});
  }
};

// The common stage: a 120 by 60 window whose panel holds two tiles side by side. The handler
// captures this, so an instance has to stay where it was built; the unique_ptr member rules out
// copies.
struct Aufbau {
  HeadlessHost host;
  std::shared_ptr<HeadlessFenster> fenster;
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::shared_ptr<Flaeche> links = std::make_shared<Flaeche>(), rechts = std::make_shared<Flaeche>();
  std::unique_ptr<Fensterbindung> bindung;
  // Counts exceptions that reach the application's unhandled handler; a reported stall arrives
  // here. Handled is set so that the report ends in this count and the test goes on.
  int meldungen = 0;
  Abo abo = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& e) {
    ++meldungen;
    e.Handled = true;
  });
  std::int64_t zeit = 0;

  Aufbau() {
    FensterOptionen o;
    o.Breite = 120;
    o.Hoehe = 60;
    fenster = host.ErzeugeHeadlessFenster(o);
    tafel->AddVisualChild(links.get());
    tafel->AddVisualChild(rechts.get());
    // One slot per child, in the order the children were added: lagen[0] places links, lagen[1]
    // places rechts. The left half covers x from 0 to 60, the right half 60 to 120.
    tafel->lagen = {{0, 0, 60, 60}, {60, 0, 60, 60}};
    rechts->farbe = graphics::Color{255, 220, 60, 40};
    bindung = std::make_unique<Fensterbindung>(*fenster, tafel);
  }
  // The body of a destructor runs before any member is destroyed, so the binding goes while
  // window, elements and handler still exist. Left to reverse declaration order, abo would be
  // destroyed before the binding.
  ~Aufbau() { bindung.reset(); }
  // Moves the clock on by 16 and offers the window one frame. The result says whether a frame ran,
  // and the tests use false as the sign that no frame was wanted.
  bool Bild() { return fenster->Takte(zeit += 16); }
};

TEST(FensterbindungTest, BoundFramedAndPresentedThenOnlyTheChange) {
  Aufbau a;
  EXPECT_TRUE(a.fenster->get_BildAngefordert());  // the first frame is asked for at once
  ASSERT_TRUE(a.Bild());
  // The list of presented rectangles grows over the life of the window, so after one full frame it
  // holds exactly one entry, and the partial frame below appears at index 1.
  ASSERT_EQ(a.fenster->get_GezeigteBereiche(), (std::vector<raster::PixelRechteck>{{0, 0, 120, 60}}));
  EXPECT_TRUE(test::GezeigtWieSollbild(*a.fenster, "ui/hosts/fensterbindung_erstes_bild"));
  EXPECT_FALSE(a.fenster->get_BildAngefordert());  // nothing left to do
  // A copy is needed because the surface is drawn on again by the next frame; a reference would
  // compare the new pixels with themselves.
  const auto vorher = std::vector<std::uint32_t>(a.fenster->get_GezeigteFlaeche()->get_Pixel().begin(),
                                                 a.fenster->get_GezeigteFlaeche()->get_Pixel().end());
  a.links->farbe = graphics::Color{255, 250, 200, 40};  // as a hover would
  a.links->InvalidateVisual();
  EXPECT_TRUE(a.fenster->get_BildAngefordert());
  ASSERT_TRUE(a.Bild());
  EXPECT_TRUE(test::GezeigtWieSollbild(*a.fenster, "ui/hosts/fensterbindung_nach_hover"));
  ASSERT_EQ(a.fenster->get_GezeigteBereiche().size(), 2u);
  const auto r = a.fenster->get_GezeigteBereiche()[1];
  // The left slot ends at x = 60 and the margin adds one column, giving 61. On the other three
  // sides the margin falls outside the window and is cut away.
  EXPECT_EQ(r, (raster::PixelRechteck{0, 0, 61, 60}));  // the left half and its margin, clipped
  const auto& nachher = a.fenster->get_GezeigteFlaeche()->get_Pixel();
  for (int y = 0; y < 60; ++y) {
    // Checks each pixel right of the redrawn part, x from 61 to 119. Pixels are stored row by row,
    // so the index is y * 120 + x.
    for (int x = r.get_Rechts(); x < 120; ++x) ASSERT_EQ(nachher[std::size_t(y) * 120 + x], vorher[std::size_t(y) * 120 + x]);
  }
  // The point (30, 30) lies inside the left rectangle, which spans 4 to 56, and must carry the new
  // colour: 250, 200, 40 are FA, C8, 28 in hexadecimal.
  EXPECT_EQ(nachher[30 * 120 + 30], 0xFFFAC828u);
}

// Walks through the life of a stall: two unsettled frames in a row stop framing and report once,
// input lifts the stop, and only a settled frame makes a new report possible.
TEST(FensterbindungTest, AStallIsReportedOnceUntilAFrameSettles) {
  Aufbau a;
  ASSERT_TRUE(a.Bild());
  a.links->unruhig = true;
  a.links->InvalidateMeasure();
  a.bindung->FordereBildAn();
  ASSERT_TRUE(a.Bild());  // first unsettled frame: asks again
  EXPECT_EQ(a.meldungen, 0);
  ASSERT_TRUE(a.Bild());  // second: reported, and no more frames
  EXPECT_EQ(a.meldungen, 1);
  EXPECT_TRUE(a.bindung->get_Angehalten());
  // While the binding is stopped the arrange no longer leads to further frames, although the
  // layout is still unsettled. Without this stop the loop of measure and arrange would keep the
  // window busy for ever.
  EXPECT_FALSE(a.Bild());
  // A key restarts framing; the stall comes back but is not reported again.
  a.fenster->SendeEingabe(EingabeEreignis::Taste(true, Key::A, ModifierKeys::None, false, 1, 0));
  // Input lifts the stop but does not count as a settled frame, which is why the count below stays
  // at 1 when the layout stalls again.
  EXPECT_FALSE(a.bindung->get_Angehalten());
  a.bindung->FordereBildAn();
  // The limit of ten keeps the test from hanging if the stop did not come; the check after the
  // loop then fails instead.
  for (int i = 0; i < 10 && a.Bild(); ++i) {
  }
  EXPECT_TRUE(a.bindung->get_Angehalten());
  EXPECT_EQ(a.meldungen, 1);
  // A settled frame in between makes the next stall reportable again.
  a.links->unruhig = false;
  a.bindung->FordereBildAn();
  for (int i = 0; i < 10 && a.Bild(); ++i) {
  }
  EXPECT_FALSE(a.bindung->get_Angehalten());
  a.links->unruhig = true;
  a.links->InvalidateMeasure();
  // No FordereBildAn this time: with the binding running again, InvalidateMeasure alone has to
  // bring the frames that lead to the second report.
  for (int i = 0; i < 10 && a.Bild(); ++i) {
  }
  EXPECT_EQ(a.meldungen, 2);
}

TEST(FensterbindungTest, HiddenWindowsIgnoreFramesAndShowingAsksForOne) {
  Aufbau a;
  ASSERT_TRUE(a.Bild());
  a.fenster->Melde(FensterAenderungsArt::Verborgen);
  EXPECT_TRUE(a.bindung->get_Verborgen());
  // Requests are compared by count because the wish for a frame must not even reach the window
  // while it is hidden. Two different triggers follow, and neither may raise the number.
  const int anforderungen = a.fenster->get_AnzahlBildanforderungen();
  a.links->InvalidateVisual();
  a.bindung->FordereBildAn();
  EXPECT_EQ(a.fenster->get_AnzahlBildanforderungen(), anforderungen);
  a.fenster->Melde(FensterAenderungsArt::Sichtbar);
  // Exactly one request, although two wishes were dropped while hidden: they are not saved up and
  // replayed.
  EXPECT_EQ(a.fenster->get_AnzahlBildanforderungen(), anforderungen + 1);
  const std::size_t gezeigt = a.fenster->get_GezeigteBereiche().size();
  ASSERT_TRUE(a.Bild());
  // Hiding released the surface: everything is drawn again.
  EXPECT_EQ(a.fenster->get_GezeigteBereiche().size(), gezeigt + 1);
  EXPECT_EQ(a.fenster->get_GezeigteBereiche().back(), (raster::PixelRechteck{0, 0, 120, 60}));
}

// Each row gets its own stage with the pointer over the content and framing stopped, so that one
// reported change can show all four effects, or their absence, independently of the other rows.
TEST(FensterbindungTest, WindowChangesByKind) {
  using A = FensterAenderungsArt;
  // Expected effects of one kind of change. Rows with verborgen set hide the window first, so
  // zeigerFrei and allesNeu are true there whatever the kind, because hiding already released
  // pointers and surface.
  struct Fall {
    A art;
    bool verborgen;      // the window was hidden before
    bool anfrage;        // a frame is asked for
    bool stillstandAus;  // the stall ended
    bool zeigerFrei;     // the pointers were released (hiding releases them itself)
    bool allesNeu;       // the renderer redraws everything on its next frame
  };
  // Melde only reports a kind; the window stays 120 by 60. That is why the visible Groesse row
  // expects a request but no full redraw, while InhaltVerloren is the only visible kind that
  // forces one.
  const Fall faelle[] = {
      {A::Groesse, false, true, true, false, false},
      {A::Skalierung, false, true, true, false, false},
      {A::Wiederhergestellt, false, true, true, false, false},
      {A::Maximiert, false, true, true, false, false},
      {A::Vollbild, false, true, true, false, false},
      {A::Groesse, true, false, true, true, true},
      {A::Aktiviert, false, false, false, false, false},
      {A::Minimiert, false, false, false, false, false},
      {A::Lage, false, false, false, false, false},
      {A::Deaktiviert, false, false, false, true, false},
      {A::Einzuege, false, true, true, false, false},
      {A::Einzuege, true, false, true, true, true},
      {A::Speicherknapp, false, false, false, false, false},
      {A::Speicherknapp, true, false, false, true, true},
      {A::InhaltVerloren, false, true, false, false, true},
      {A::InhaltVerloren, true, false, false, true, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(NameVon(f.art)) + (f.verborgen ? " (hidden)" : ""));
    Aufbau a;
    ASSERT_TRUE(a.Bild());
    // The point (10, 10) lies over the left tile. The next line checks the panel, its parent,
    // which counts as under the pointer too; without that precondition zeigerFrei would be true
    // for the wrong reason.
    a.fenster->SendeEingabe(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, ZeigerTasten::Keine,
                                                    ZeigerTasten::Keine, ModifierKeys::None, 1, 10, 10, 0.5f));
    ASSERT_TRUE(a.tafel->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()));
    a.links->unruhig = true;
    a.links->InvalidateMeasure();
    // Ends because the binding stops after the second unsettled frame; the assertion after the
    // loop makes sure it ended for that reason.
    while (a.Bild()) {
    }
    ASSERT_TRUE(a.bindung->get_Angehalten());
    // Lets later frames settle, but does not lift the stop: that is left to the change under test.
    // Hiding does not lift it either, as the hidden Speicherknapp row shows.
    a.links->unruhig = false;
    if (f.verborgen) a.fenster->Melde(A::Verborgen);
    const int anforderungen = a.fenster->get_AnzahlBildanforderungen();
    a.fenster->Melde(f.art);
    EXPECT_EQ(a.fenster->get_AnzahlBildanforderungen() > anforderungen, f.anfrage);
    EXPECT_EQ(!a.bindung->get_Angehalten(), f.stillstandAus);
    EXPECT_EQ(!a.tafel->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()), f.zeigerFrei);
    // A hidden window ignores frames, so it has to be shown before the redraw can be observed. The
    // checks above come first because showing would blur what the change itself did.
    if (f.verborgen) a.fenster->Melde(A::Sichtbar);
    a.bindung->FordereBildAn();
    // Taken before the frame because the first frame of the stage was also a full one. Looking at
    // the last entry alone would mistake that old rectangle for a new redraw.
    const std::size_t gezeigt = a.fenster->get_GezeigteBereiche().size();
    // The result is left unchecked: if no frame runs, the list does not grow and allesNeu comes
    // out false, which is a valid outcome for a row.
    a.Bild();
    const bool allesNeu = a.fenster->get_GezeigteBereiche().size() > gezeigt &&
                          a.fenster->get_GezeigteBereiche().back() == raster::PixelRechteck{0, 0, 120, 60};
    EXPECT_EQ(allesNeu, f.allesNeu);
  }
}

TEST(FensterbindungTest, AnUnhandledBackReachesTheWindow) {
  Aufbau a;
  a.fenster->SendeEingabe(EingabeEreignis::Zurueck(5));
  EXPECT_EQ(a.fenster->get_AnzahlZurueck(), 1);  // the headless window then asks to close
}

// Here the window starts the teardown: its Dispose makes the binding dispose itself and then raise
// Geschlossen, so a handler already finds the binding released.
TEST(FensterbindungTest, ClosingDisposesTheBindingBeforeGeschlossen) {
  Aufbau a;
  bool entsorgtBeimEreignis = false;
  int geschlossen = 0;
  auto abo = a.bindung->Geschlossen.Abonniere([&] {
    ++geschlossen;
    entsorgtBeimEreignis = a.bindung->get_Entsorgt();
  });
  a.fenster->Dispose();
  EXPECT_EQ(geschlossen, 1);
  EXPECT_TRUE(entsorgtBeimEreignis);
  EXPECT_EQ(a.tafel->get_VisualParent(), nullptr);  // the content left the window root
  // Disposing again is allowed and must not raise the event a second time.
  a.bindung->Dispose();
  EXPECT_EQ(geschlossen, 1);
}

// A system menu bar that remembers what it was told.
class Leiste final : public ISystemmenue {
 public:
  std::int32_t get_Anzahl() const override { return 0; }
  std::shared_ptr<IMenuepunkt> Punkt(std::int32_t) const override { return nullptr; }
  // Keeps each message in order, not just the latest state, so a bar told the same thing twice
  // would be noticed.
  void set_NativGezeigt(bool gezeigt) override { gesagt.push_back(gezeigt); }
  std::vector<bool> gesagt;
};

// What the installed finder answers, how often it was asked and with which root.
struct Suche {
  // The state is static because the finder is installed as a plain function without an object.
  // Only one Suche can therefore be in use at a time.
  static inline std::shared_ptr<ISystemmenue> fund;
  static inline int anzahl = 0;
  static inline const Fensterwurzel* wurzel = nullptr;
  static std::shared_ptr<ISystemmenue> Finde(const Fensterwurzel& w) {
    ++anzahl;
    wurzel = &w;
    return fund;
  }
  Suche() { Systemmenue::set_Finder(&Finde); }
  // The finder is global to the process, so it is taken out again and the counters reset;
  // otherwise a later test would start with old numbers and a finder it did not ask for.
  ~Suche() {
    Systemmenue::set_Finder(nullptr);
    fund = nullptr;
    anzahl = 0;
    wurzel = nullptr;
  }
};

// Even with a window that takes menus, a null result equal to the null already held must not lead
// to a SetzeMenue call.
TEST(FensterbindungTest, WithoutAFinderNoWindowHasASystemMenu) {
  Aufbau a;
  a.fenster->MenueUnterstuetzt = true;
  ASSERT_TRUE(a.Bild());
  EXPECT_EQ(Systemmenue::Finde(a.bindung->get_Fensterwurzel()), nullptr);
  EXPECT_EQ(a.fenster->get_AnzahlSetzeMenue(), 0);  // none found, none held: nothing changed
}

TEST(FensterbindungTest, TheSystemMenuIsHandedOncePerChangeAfterANewMeasure) {
  // Declared before the stage so that it is destroyed after it: the finder stays installed for the
  // whole life of the binding.
  Suche suche;
  Aufbau a;
  auto l1 = std::make_shared<Leiste>(), l2 = std::make_shared<Leiste>();
  enum class Anlass { Messen, Zeichnen };
  // The counts and message lists are running totals, so each row builds on the ones before it and
  // the order of rows cannot be changed freely.
  struct Schritt {
    const char* was;
    bool schalter;                    // the headless window's menu switch
    std::shared_ptr<Leiste> fund;     // what the content's walk finds
    Anlass anlass;                    // what the frame has to do
    int gesucht;                      // walks so far
    int uebergeben;                   // SetzeMenue calls so far
    std::shared_ptr<Leiste> gezeigt;  // the window's menu afterwards
    std::vector<bool> gesagt1, gesagt2;
  };
  // In the third row the finder would already answer l2, but a mere redraw does not ask it, so l1
  // stays. The next measure finds l2: the walk count goes to 3, the handover count to 2, l1 is
  // told false and l2 true.
  const Schritt schritte[] = {
      {"first frame, menus taken", true, l1, Anlass::Messen, 1, 1, l1, {true}, {}},
      {"same bar found again", true, l1, Anlass::Messen, 2, 1, l1, {true}, {}},
      {"a frame without a new measure does not look", true, l2, Anlass::Zeichnen, 2, 1, l1, {true}, {}},
      {"another bar", true, l2, Anlass::Messen, 3, 2, l2, {true, false}, {true}},
      {"no bar any more: null is handed", true, nullptr, Anlass::Messen, 4, 3, nullptr, {true, false}, {true, false}},
      {"still none", true, nullptr, Anlass::Messen, 5, 3, nullptr, {true, false}, {true, false}},
      {"a window that takes no menu is not asked", false, l1, Anlass::Messen, 5, 3, nullptr, {true, false},
       {true, false}},
      {"taking menus again", true, l1, Anlass::Messen, 6, 4, l1, {true, false, true}, {true, false}},
  };
  for (const Schritt& s : schritte) {
    SCOPED_TRACE(s.was);
    // With the switch off the walk itself is skipped, so gesucht stays at 5 although a bar could
    // be found.
    a.fenster->MenueUnterstuetzt = s.schalter;
    Suche::fund = s.fund;
    if (s.anlass == Anlass::Messen) {
      // Only this branch makes the frame measure again, which is what triggers the walk; the other
      // branch gives the frame something to draw and leaves the layout alone.
      a.tafel->InvalidateMeasure();
    } else {
      a.links->InvalidateVisual();
    }
    ASSERT_TRUE(a.Bild());
    EXPECT_EQ(Suche::anzahl, s.gesucht);
    EXPECT_EQ(a.fenster->get_AnzahlSetzeMenue(), s.uebergeben);
    EXPECT_EQ(a.fenster->get_Menue(), s.gezeigt);
    EXPECT_EQ(a.bindung->get_Systemmenue(), s.gezeigt);
    EXPECT_EQ(l1->gesagt, s.gesagt1);
    EXPECT_EQ(l2->gesagt, s.gesagt2);
  }
  EXPECT_EQ(Suche::wurzel, &a.bindung->get_Fensterwurzel());
  // Unbinding forgets the held bar and tells it so; the window is not asked again.
  a.bindung->Dispose();
  EXPECT_EQ(a.bindung->get_Systemmenue(), nullptr);
  // The last entry comes from Dispose. The handover count below stays at 4, so the bar is told
  // without the window receiving a null menu.
  EXPECT_EQ(l1->gesagt, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(a.fenster->get_AnzahlSetzeMenue(), 4);
}

// After every frame an active tree is updated; a frame that presented brings the
// snapshot up to date, which publishes a new one only when something it shows changed.
TEST(FensterbindungTest, TheAccessibilityTreeIsUpdatedAfterFramesThatPresented) {
  Aufbau a;
  AutomationDaten::Von(a.links.get()).set_Rolle(AutomationRolle::Gruppe);
  ASSERT_TRUE(a.Bild());
  const auto baum = a.bindung->get_Barriere();
  EXPECT_EQ(a.fenster->get_Barriere(), baum);  // handed to the window when bound
  enum class Anlass { Zeichnen, Verschieben, Leer, AnfrageDesBaums, Aktivieren, Deaktivieren };
  // Running totals again: a row describes the state after its own frame, on top of all earlier
  // rows.
  struct Schritt {
    const char* was;
    Anlass anlass;
    bool gezeigt;     // the frame presented rectangles
    int aufbauten;    // snapshots published so far
    int updates;      // Aktualisiere calls so far
  };
  // Activating raises the update count by two, once in Aktiviere and once in the frame that
  // follows. From then on each frame adds one, but only the moved node adds a snapshot.
  const Schritt schritte[] = {
      {"inactive: not updated", Anlass::Zeichnen, true, 0, 0},
      {"activating builds the first snapshot, its frame only updates", Anlass::Aktivieren, false, 1, 2},
      {"a frame that presented nothing the tree shows publishes nothing", Anlass::Zeichnen, true, 1, 3},
      {"a frame that presented nothing only updates", Anlass::Leer, false, 1, 4},
      {"the tree's own request asks for a frame", Anlass::AnfrageDesBaums, false, 1, 5},
      {"a frame that presented a moved node publishes a snapshot", Anlass::Verschieben, true, 2, 6},
      {"deactivated: not updated", Anlass::Deaktivieren, true, 2, 6},
  };
  for (const Schritt& s : schritte) {
    SCOPED_TRACE(s.was);
    // Read before the trigger so that the comparison after the frame tells whether this step
    // presented anything; a frame can run without presenting.
    const int zeigen = a.fenster->get_AnzahlZeigeBereiche();
    switch (s.anlass) {
      case Anlass::Zeichnen: a.links->InvalidateVisual(); break;
      case Anlass::Verschieben:
        // Narrows the left slot from 60 to 50. InvalidateArrange makes the new slot take effect,
        // and InvalidateVisual makes the frame draw and present, without which no new snapshot
        // would be due.
        a.tafel->lagen[0] = {0, 0, 50, 60};
        a.tafel->InvalidateArrange();
        a.links->InvalidateVisual();
        break;
      case Anlass::Leer: a.bindung->FordereBildAn(); break;
      case Anlass::AnfrageDesBaums: {
        const int anforderungen = a.fenster->get_AnzahlBildanforderungen();
        baum->FordereAn();
        // The second call falls into the request still pending and must not reach the window,
        // hence exactly one more request below.
        baum->FordereAn();  // once until the next update
        EXPECT_EQ(a.fenster->get_AnzahlBildanforderungen(), anforderungen + 1);
        break;
      }
      case Anlass::Aktivieren:
        baum->Aktiviere();
        a.bindung->FordereBildAn();
        break;
      case Anlass::Deaktivieren:
        baum->Deaktiviere();
        a.links->InvalidateVisual();
        break;
    }
    ASSERT_TRUE(a.Bild());
    EXPECT_EQ(a.fenster->get_AnzahlZeigeBereiche() > zeigen, s.gezeigt);
    EXPECT_EQ(baum->get_Aufbauten(), s.aufbauten);
    EXPECT_EQ(baum->get_Aktualisierungen(), s.updates);
    EXPECT_FALSE(baum->get_Veraendert());  // the mark was set before the update, never after
  }
  // The last row left the tree inactive, so it is switched on again; only then does the check
  // after Dispose show that unbinding deactivates it.
  baum->Aktiviere();
  a.bindung->Dispose();
  EXPECT_FALSE(baum->get_Aktiv());
  EXPECT_EQ(a.fenster->get_Barriere(), nullptr);
  const int anforderungen = a.fenster->get_AnzahlBildanforderungen();
  baum->FordereAn();  // no longer heard
  EXPECT_EQ(a.fenster->get_AnzahlBildanforderungen(), anforderungen);
}

// Joins the frame ticks from inside a layout pass, then wants `runden` ticks.
class Nachzuegler : public FrameworkElement {
  OSTREL_KLASSE(Nachzuegler, FrameworkElement)

 public:
  struct Teilnehmer final : ITaktTeilnehmer {
    // The tick that reaches the limit returns false and ends the participation: with runden = 3
    // the results are true, true, false, so takte stops at 3.
    int runden = 3, takte = 0;
    bool Takt(std::int64_t) override { return ++takte < runden; }
  };
  std::shared_ptr<Teilnehmer> teilnehmer = std::make_shared<Teilnehmer>();
  bool gemeldet = false;
  graphics::Size ArrangeOverride(double w, double h) override {
    // A layout pass can come again, so the flag keeps the participant from joining twice. It is
    // set before the call, so the guard already holds while the manager is at work.
    if (!gemeldet) {
      gemeldet = true;
      EingabeVerwaltung::Von(this)->MeldeAnimation(teilnehmer);
    }
    return FrameworkElement::ArrangeOverride(w, h);
  }
};

TEST(FensterbindungTest, AParticipantThatJoinsDuringAFrameGetsTheNextOnes) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  auto inhalt = std::make_shared<Nachzuegler>();
  Fensterbindung bindung(*fenster, inhalt);
  std::int64_t zeit = 0;
  ASSERT_TRUE(fenster->Takte(zeit += 16));
  ASSERT_TRUE(inhalt->gemeldet);
  int bilder = 0;
  while (fenster->Takte(zeit += 16)) ++bilder;
  // Three ticks in three later frames show that the first frame, in whose layout the participant
  // joined, did not tick it. Had it done so, only two more frames would have followed.
  EXPECT_EQ(inhalt->teilnehmer->takte, 3);
  EXPECT_EQ(bilder, 3);
  // Returning false was enough to be removed; no separate call signs the participant off.
  EXPECT_EQ(bindung.get_Eingabe().get_TaktTeilnehmerZahl(), 0u);
}

TEST(FensterbindungTest, TheWindowsAbilitiesServeTheInputManagerUntilUnbound) {
  Aufbau a;
  EingabeVerwaltung& e = a.bindung->get_Eingabe();
  // The clipboard is the window behind the history, its formats still reachable.
  ASSERT_NE(e.get_Zwischenablage(), nullptr);
  // The manager holds a history wrapper, so Innen has to unwrap it before the comparison. The cast
  // picks the window's clipboard base, since pointers to different bases of one object can differ
  // in address.
  EXPECT_EQ(Zwischenablageverlauf::Innen(e.get_Zwischenablage()).get(), static_cast<IHostAblage*>(a.fenster.get()));
  // A cast from one interface to another on the same object: it succeeds only if the wrapper
  // offers the formats interface itself, so wrapping must not hide that ability.
  auto* formate = dynamic_cast<IZwischenablageFormate*>(e.get_Zwischenablage().get());
  ASSERT_NE(formate, nullptr);
  EXPECT_TRUE(formate->SchreibeFormat(u"Ostrel.Probe", {1, 2, 3}));
  EXPECT_EQ(a.fenster->LeseFormat(u"Ostrel.Probe"), (std::vector<std::uint8_t>{1, 2, 3}));
  // The history is shared by the whole process. It is emptied here so that exactly one entry is
  // expected below, and emptied again afterwards so that nothing is carried into other tests.
  Zwischenablageverlauf::Leere();
  EXPECT_TRUE(e.get_Zwischenablage()->SchreibeText(u"kopiert"));
  EXPECT_EQ(a.fenster->LeseText(), u"kopiert");
  EXPECT_EQ(Zwischenablageverlauf::get_Eintraege(), (std::vector<std::u16string>{u"kopiert"}));
  Zwischenablageverlauf::Leere();
  EXPECT_EQ(e.get_Ziehdienst(), static_cast<IHostZiehen*>(a.fenster.get()));
  // Text input and cursor reach the window.
  ASSERT_TRUE(a.Bild());
  a.links->SetValue(UIElement::FocusableProperty, true);
  ASSERT_TRUE(e.Fokussiere(a.links.get()));
  // The report goes to the input manager, not the window; that the window then holds it proves the
  // connection made by the binding.
  e.MeldeTexteingabe(a.links.get(), true, 1, 2, 3, 4, Tastaturart::Zahl, Eingabeaktion{}, false, false);
  ASSERT_TRUE(a.fenster->get_Texteingabe().has_value());
  EXPECT_TRUE(a.fenster->get_Texteingabe()->Aktiv);
  EXPECT_EQ(a.fenster->get_Texteingabe()->Tastatur, Tastaturart::Zahl);
  // Setting the property alone is not what is tested: the pointer move to (10, 10), over this
  // tile, makes the manager work out the cursor and pass it on.
  a.links->SetValue(UIElement::CursorProperty, Cursors::Hand());
  a.fenster->SendeEingabe(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, ZeigerTasten::Keine,
                                                  ZeigerTasten::Keine, ModifierKeys::None, 1, 10, 10, 0.5f));
  EXPECT_EQ(a.fenster->get_Cursor(), Cursors::Hand());
  a.bindung->Dispose();
  EXPECT_EQ(e.get_Zwischenablage(), nullptr);
  EXPECT_EQ(e.get_Ziehdienst(), nullptr);
}

// What a control put into the input manager after binding is its own, not the window's.
struct FremdeAblage final : IZwischenablage, IHostZiehen {
  std::optional<std::u16string> LeseText() override { return std::nullopt; }
  bool SchreibeText(std::u16string) override { return false; }
  bool get_KannZiehenHinaus() const override { return false; }
  Aufgabe<DragDropEffects> ZieheHinausAsync(std::shared_ptr<DataObject>, DragDropEffects) override {
    // Not expected to run: get_KannZiehenHinaus answers false, and unbinding has no reason to
    // start a drag.
    throw UngueltigeOperation("nie");
  }
};

TEST(FensterbindungTest, UnbindingLeavesServicesThatAreNotTheWindows) {
  Aufbau a;
  EingabeVerwaltung& e = a.bindung->get_Eingabe();
  auto fremd = std::make_shared<FremdeAblage>();
  // Wrapped like the window's own clipboard, so unbinding cannot judge by the presence of a
  // wrapper. It has to look at what is inside to see that this one is not the window's.
  e.set_Zwischenablage(Zwischenablageverlauf::Umhuelle(fremd));
  e.set_Ziehdienst(fremd.get());
  a.bindung->Dispose();
  EXPECT_EQ(Zwischenablageverlauf::Innen(e.get_Zwischenablage()), fremd);
  EXPECT_EQ(e.get_Ziehdienst(), fremd.get());
}

TEST(FensterbindungTest, AThrowingExitHandlerStillUnbindsEverything) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  auto inhalt = test::NeuesFeld("inhalt");
  // Unbinding releases the pointers, which raises this event in the middle of the teardown. The
  // exception must not cut the remaining steps short.
  inhalt->AddHandler(UIElement::PointerExitedEvent,
                     [](UIElement&, PointerEventArgs&) { throw std::runtime_error("Raus gescheitert"); });
  auto bindung = std::make_unique<Fensterbindung>(*fenster, inhalt);
  ASSERT_TRUE(fenster->Takte(16));
  fenster->SendeEingabe(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, ZeigerTasten::Keine,
                                                ZeigerTasten::Keine, ModifierKeys::None, 1, 10, 10, 0.5f));
  // Without a pointer over the content no exit would be raised, and Dispose would have nothing to
  // throw.
  ASSERT_TRUE(inhalt->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()));
  // The exception still reaches the caller, but only after the rest was undone, as the checks
  // below show: disposed, content detached, tree taken back, requests unhooked.
  EXPECT_THROW(bindung->Dispose(), std::runtime_error);
  EXPECT_TRUE(bindung->get_Entsorgt());
  EXPECT_EQ(inhalt->get_VisualParent(), nullptr);
  EXPECT_EQ(fenster->get_Barriere(), nullptr);
  const int anforderungen = fenster->get_AnzahlBildanforderungen();
  inhalt->InvalidateVisual();  // no longer hooked to the root's frame request
  EXPECT_EQ(fenster->get_AnzahlBildanforderungen(), anforderungen);
  bindung.reset();  // a second Dispose does nothing, so the destructor is quiet
}

using test::NacktesFenster;

TEST(FensterbindungTest, AWindowWithoutAbilitiesIsFramedAndAskedForNothingElse) {
  NacktesFenster fenster;
  auto inhalt = test::NeuesFeld("inhalt");
  Fensterbindung bindung(fenster, inhalt);
  // Binding asks for the first frame itself; nothing else has asked yet.
  EXPECT_EQ(fenster.anforderungen, 1);
  EXPECT_EQ(bindung.get_Eingabe().get_Zwischenablage(), nullptr);
  EXPECT_EQ(bindung.get_Eingabe().get_Ziehdienst(), nullptr);
  // This window has no clock of its own here, so the test raises the events a host would raise.
  fenster.BildTakt.Ausloesen(16);
  EXPECT_EQ(fenster.gezeigt, 1);
  EXPECT_EQ(bindung.get_Darstellung().get_Flaeche()->get_Breite(), 80);  // at the window's scale
  fenster.Eingabe.Ausloesen(EingabeEreignis::Zurueck(5));  // unhandled, and no one to tell
  bindung.Dispose();
  EXPECT_EQ(inhalt->get_VisualParent(), nullptr);
}

// Refuses the accessibility tree, the sixth step of binding.
class ScheiterndesFenster final : public NacktesFenster, public IHostBarriere {
 public:
  void SetzeBarriere(std::shared_ptr<Barrierebaum> baum) override {
    // Only a real tree is refused. Null is accepted, so taking the tree back does not fail a
    // second time.
    if (baum) throw UngueltigeOperation("Kein Baum.");
  }
};

TEST(FensterbindungTest, AFailingStepOfBindingUndoesWhatWasDone) {
  ScheiterndesFenster fenster;
  auto inhalt = test::NeuesFeld("inhalt");
  // A constructor that throws leaves no object whose destructor could run, so the binding has to
  // undo its finished steps before the exception gets out.
  EXPECT_THROW(Fensterbindung(fenster, inhalt), UngueltigeOperation);
  EXPECT_FALSE(fenster.Eingabe.HatHandler());
  EXPECT_FALSE(fenster.Geaendert.HatHandler());
  EXPECT_FALSE(fenster.BildTakt.HatHandler());
  EXPECT_EQ(inhalt->get_VisualParent(), nullptr);
  // The content can be bound again.
  NacktesFenster zweites;
  Fensterbindung bindung(zweites, inhalt);
  // A parent again after the failed attempt: had the first root kept the content, it could not
  // have been taken over cleanly by a second one.
  EXPECT_NE(inhalt->get_VisualParent(), nullptr);
}

// A window that answers the platform from the tree's input manager holds it exactly while
// bound, also when a later step of binding fails.
class VerwaltendesFenster : public NacktesFenster, public IHostEingabeverwaltung {
 public:
  // A plain pointer without ownership: the manager belongs to the binding, so it must be taken
  // back to null before the binding goes.
  EingabeVerwaltung* verwaltung = nullptr;
  // Counts calls with null as well, so one complete cycle of binding and unbinding makes 2.
  int gesetzt = 0;
  void SetzeEingabeverwaltung(EingabeVerwaltung* v) override {
    verwaltung = v;
    ++gesetzt;
  }
};
class VerwaltendesScheiterndesFenster final : public VerwaltendesFenster, public IHostBarriere {
 public:
  void SetzeBarriere(std::shared_ptr<Barrierebaum> baum) override {
    if (baum) throw UngueltigeOperation("Kein Baum.");
  }
};

TEST(FensterbindungTest, AWindowThatAnswersFromTheTreeHoldsTheInputManagerWhileBound) {
  VerwaltendesFenster fenster;
  auto inhalt = test::NeuesFeld("inhalt");
  auto bindung = std::make_unique<Fensterbindung>(fenster, inhalt);
  EXPECT_EQ(fenster.verwaltung, &bindung->get_Eingabe());
  bindung->Dispose();
  EXPECT_EQ(fenster.verwaltung, nullptr);
  bindung.reset();  // a second unbinding does not touch the window again
  // One call handed the manager over and one took it back; the destructor after Dispose added
  // none.
  EXPECT_EQ(fenster.gesetzt, 2);

  VerwaltendesScheiterndesFenster scheitert;
  EXPECT_THROW(Fensterbindung(scheitert, test::NeuesFeld("inhalt")), UngueltigeOperation);
  EXPECT_EQ(scheitert.verwaltung, nullptr);
  // Again 2, although the constructor threw: the manager was handed over before the tree was
  // refused, and the rollback took it back.
  EXPECT_EQ(scheitert.gesetzt, 2);
}

TEST(FensterbindungTest, RefusesMissingContent) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  // Missing content is rejected in the constructor, so no binding with a null content ever comes
  // into being.
  EXPECT_THROW(Fensterbindung(*fenster, nullptr), NullArgumentFehler);
}

}  // namespace
}  // namespace ostrel::ui
