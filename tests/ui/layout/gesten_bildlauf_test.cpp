// Gesture tracking beside scroll viewers, with scripted touches and explicit times:
// who takes a drag when a manipulating element and a viewer both could, in either
// nesting; and a cancelled touch that hovers on.

#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/input/gesten_bank.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui::test {
namespace {

using graphics::Point;
using M = ManipulationModes;

struct Finger {
  Fensterbank& f;
  bool Sende(EingabeArt art, double x, double y, std::int64_t t, std::uint32_t id, bool kontakt = true) {
    const bool auf = kontakt && art != EingabeArt::ZeigerLosgelassen;
    return f.Sende(EingabeEreignis::Zeiger(art, id, ZeigerArt::Touch, auf ? ZeigerTasten::Links : ZeigerTasten::Keine,
                                           art == EingabeArt::ZeigerBewegt ? ZeigerTasten::Keine : ZeigerTasten::Links,
                                           ModifierKeys::None, t, x, y, 0.5f));
  }
  bool Ab(double x, double y, std::int64_t t, std::uint32_t id = 3) { return Sende(EingabeArt::ZeigerGedrueckt, x, y, t, id); }
  bool Zu(double x, double y, std::int64_t t, std::uint32_t id = 3) { return Sende(EingabeArt::ZeigerBewegt, x, y, t, id); }
  bool Auf(double x, double y, std::int64_t t, std::uint32_t id = 3) {
    return Sende(EingabeArt::ZeigerLosgelassen, x, y, t, id);
  }
};

// A manipulating element filling the window, holding a viewer over wide content.
struct InnererViewer {
  std::shared_ptr<Feld> aussen = NeuesFeld("aussen", 800, 600);
  std::shared_ptr<ScrollViewer> v = std::make_shared<ScrollViewer>();
  std::shared_ptr<Feld> inhalt;
  std::unique_ptr<Fensterbank> f;
  Gestenprotokoll p;

  InnererViewer(M modi, double breite, double hoehe) : inhalt(NeuesFeld("inhalt", breite, hoehe)) {
    v->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
    v->set_Content(inhalt.get());
    aussen->AddVisualChild(v.get());
    aussen->SetValue(UIElement::ManipulationModeProperty, modi);
    p.Hoere(*aussen, "aussen");
    f = std::make_unique<Fensterbank>(aussen, 800, 600);
  }
  ~InnererViewer() { aussen->RemoveVisualChild(v.get()); }
  Gesten::Verfolgung& V() const { return *Gesten::Von(*f->wurzel); }
};

TEST(GestenBildlaufTest, ATranslateYElementLeavesAHorizontalDragToTheViewerInside) {
  InnererViewer b(M::TranslateY, 3000, 600);
  Finger h{*b.f};
  h.Ab(400, 300, 0);
  EXPECT_EQ(b.V().get_Ziel(), b.aussen.get());
  h.Zu(380, 302, 10);  // mostly horizontal, 20 px: no claim; the viewer pans
  EXPECT_FALSE(b.V().get_Gestartet());
  EXPECT_TRUE(b.v->SchiebtFinger(3));
  EXPECT_EQ(b.v->get_Offset(), (Point{20, 0}));
  h.Zu(300, 340, 20);  // now the viewer has the finger: the candidate is forgotten
  EXPECT_EQ(b.V().get_Ziel(), nullptr);
  EXPECT_EQ(b.v->get_Offset(), (Point{100, 0}));
  h.Auf(300, 340, 200);
  EXPECT_EQ(b.p.Text(), "");
  // A vertical drag is the element's: the viewer has nothing to scroll that way.
  h.Ab(400, 300, 1000);
  h.Zu(401, 320, 1010);
  EXPECT_TRUE(b.V().get_Gestartet());
  EXPECT_EQ(b.f->eingabe.Fang(3), b.aussen.get());
  h.Zu(402, 360, 1020);
  EXPECT_FALSE(b.v->get_Schiebt());
  EXPECT_EQ(b.v->get_Offset(), (Point{100, 0}));
  EXPECT_EQ(b.p.deltas.back().Kumuliert.TranslationY, 60);
  EXPECT_EQ(b.p.deltas.back().Kumuliert.TranslationX, 0);
  h.Auf(402, 360, 1200);
  EXPECT_EQ(b.p.Text(), "aussen:Started aussen:Delta aussen:Completed");
}

TEST(GestenBildlaufTest, AViewerBetweenTheFingerAndTheElementTakesWhatItCanScroll) {
  InnererViewer b(M::TranslateX | M::TranslateY, 800, 2000);
  Finger h{*b.f};
  h.Ab(400, 300, 0);
  h.Zu(400, 280, 10);  // the viewer is about to pan: the element does not start
  EXPECT_FALSE(b.V().get_Gestartet());
  EXPECT_TRUE(b.v->get_Schiebt());
  h.Zu(400, 200, 20);
  EXPECT_EQ(b.V().get_Ziel(), nullptr);
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 100}));
  h.Auf(400, 200, 200);
  // Sideways the viewer has no way: the element manipulates.
  h.Ab(400, 300, 1000);
  h.Zu(430, 300, 1010);
  EXPECT_TRUE(b.V().get_Gestartet());
  EXPECT_FALSE(b.v->get_Schiebt());
  h.Auf(430, 300, 1200);
}

// An outer vertical viewer over tall content with a TranslateX card in it.
struct Karte {
  std::shared_ptr<ScrollViewer> v = std::make_shared<ScrollViewer>();
  std::shared_ptr<Feld> inhalt = NeuesFeld("inhalt", 800, 2000);
  std::shared_ptr<Feld> karte = NeuesFeld("karte");
  std::unique_ptr<Fensterbank> f;
  Gestenprotokoll p;

  explicit Karte(M modi) {
    inhalt->AddVisualChild(karte.get());
    inhalt->lagen = {{0, 0, 800, 300}};
    karte->SetValue(UIElement::ManipulationModeProperty, modi);
    v->set_Content(inhalt.get());
    p.Hoere(*karte, "karte");
    f = std::make_unique<Fensterbank>(v, 800, 600);
  }
  ~Karte() { inhalt->RemoveVisualChild(karte.get()); }
  Gesten::Verfolgung& V() const { return *Gesten::Von(*f->wurzel); }
};

TEST(GestenBildlaufTest, ACardInAViewerSwipesSidewaysAndScrollsUpAndDown) {
  Karte b(M::TranslateX | M::TranslateInertia);
  Finger h{*b.f};
  h.Ab(400, 150, 0);
  h.Zu(400, 130, 10);  // vertical: no claim for TranslateX; the viewer pans
  EXPECT_TRUE(b.v->get_Schiebt());
  h.Zu(400, 100, 20);
  EXPECT_EQ(b.V().get_Ziel(), nullptr);
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 50}));
  h.Auf(400, 100, 300);
  b.v->ScrolleZu(0, 0);
  b.f->Layout();
  // Sideways: the card.
  h.Ab(400, 150, 1000);
  h.Zu(380, 152, 1010);
  h.Zu(360, 170, 1020);  // the viewer would pan now, but the card holds the finger
  EXPECT_TRUE(b.V().get_Gestartet());
  EXPECT_FALSE(b.v->get_Schiebt());
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 0}));
  EXPECT_EQ(b.p.deltas.back().Kumuliert.TranslationX, -40);
  h.Auf(360, 170, 1030);
  EXPECT_TRUE(b.V().get_Traegheit());
  for (std::int64_t t = 1046; b.V().get_Traegheit() && t < 5000; t += 16) b.f->Rahmen(t);
  EXPECT_EQ(b.p.zeilen.back(), "karte:Completed(t)");
  EXPECT_EQ(b.f->eingabe.get_TaktTeilnehmerZahl(), 0u);
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 0}));
}

TEST(GestenBildlaufTest, AnElementWithBothAxesWinsOverTheViewerAroundIt) {
  Karte b(M::TranslateX | M::TranslateY);
  Finger h{*b.f};
  h.Ab(400, 150, 0);
  h.Zu(400, 130, 10);
  EXPECT_TRUE(b.V().get_Gestartet());
  h.Zu(400, 50, 20);
  EXPECT_FALSE(b.v->get_Schiebt());
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 0}));
  h.Auf(400, 50, 200);
  EXPECT_EQ(b.p.Text(), "karte:Started karte:Delta karte:Completed");
}

TEST(GestenBildlaufTest, ACancelledTouchThatHoversOnPansNothing) {
  auto inhalt = NeuesFeld("inhalt", 800, 2000);
  auto v = std::make_shared<ScrollViewer>();
  v->set_Content(inhalt.get());
  Fensterbank f(v, 800, 600);
  Finger h{f};
  h.Ab(400, 300, 0);
  f.Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerAbgebrochen, 3, ZeigerArt::Touch, ZeigerTasten::Keine,
                                  ZeigerTasten::Keine, ModifierKeys::None, 10, 400, 300, 0));
  h.Sende(EingabeArt::ZeigerBewegt, 400, 200, 20, 3, false);
  h.Sende(EingabeArt::ZeigerBewegt, 400, 100, 30, 3, false);
  EXPECT_FALSE(v->get_Schiebt());
  EXPECT_EQ(v->get_Offset(), (Point{0, 0}));
  EXPECT_EQ(f.eingabe.Fang(3), nullptr);
  // The next real touch pans as always.
  h.Ab(400, 300, 100);
  h.Zu(400, 250, 110);
  EXPECT_EQ(v->get_Offset(), (Point{0, 50}));
}

}  // namespace
}  // namespace ostrel::ui::test
