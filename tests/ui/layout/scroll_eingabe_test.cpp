// Scroll viewer input through the input manager, with scripted host events and
// explicit frame times: wheel, touch panning at the threshold, nested viewers,
// inertia and its stops, bring into view.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/ui/input/fensterbank.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui::test {
namespace {

using graphics::Point;

struct Bank {
  std::shared_ptr<ScrollViewer> v = std::make_shared<ScrollViewer>();
  std::shared_ptr<Feld> inhalt;
  std::unique_ptr<Fensterbank> f;

  explicit Bank(double w = 800, double h = 2000, bool waagrecht = false) : inhalt(NeuesFeld("inhalt", w, h)) {
    if (waagrecht) v->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
    v->set_Content(inhalt.get());
    f = std::make_unique<Fensterbank>(v, 800, 600);
  }
  bool Finger(EingabeArt art, double x, double y, std::int64_t zeit, std::uint32_t id = 5) {
    const bool auf = art == EingabeArt::ZeigerGedrueckt || art == EingabeArt::ZeigerBewegt;
    return f->Sende(EingabeEreignis::Zeiger(art, id, ZeigerArt::Touch, auf ? ZeigerTasten::Links : ZeigerTasten::Keine,
                                            art == EingabeArt::ZeigerBewegt ? ZeigerTasten::Keine : ZeigerTasten::Links,
                                            ModifierKeys::None, zeit, x, y, 0.5f));
  }
  bool Rad(double rx, double ry, ModifierKeys m = ModifierKeys::None) {
    return f->Sende(EingabeEreignis::Rad(1, m, ++f->zeit, 100, 100, rx, ry));
  }
};

TEST(ScrollEingabeTest, WheelScrollsByNotchesAndLeavesTheEndUnhandled) {
  Bank b;
  EXPECT_TRUE(b.Rad(0, -1));
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 48}));
  b.v->ScrolleZu(0, 1400);
  b.f->Layout();
  EXPECT_FALSE(b.Rad(0, -1));
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 1400}));
  EXPECT_TRUE(b.Rad(0, 2));
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 1304}));
}

TEST(ScrollEingabeTest, ShiftTurnsTheVerticalWheelHorizontal) {
  Bank b(3000, 2000, true);
  EXPECT_TRUE(b.Rad(0, -1, ModifierKeys::Shift));
  EXPECT_EQ(b.v->get_Offset(), (Point{48, 0}));
  EXPECT_TRUE(b.Rad(2, 0, ModifierKeys::Shift));  // a horizontal wheel keeps its own delta
  EXPECT_EQ(b.v->get_Offset(), (Point{144, 0}));
}

// A notched wheel turned sideways sends whole detents, a sideways trackpad swipe parts of
// one; both move the content the same way as the vertical wheel turned by Shift does.
TEST(ScrollEingabeTest, ASidewaysWheelScrollsLikeASidewaysSwipe) {
  Bank b(3000, 2000, true);
  b.v->ScrolleZu(1000, 0);
  b.f->Layout();
  struct Fall {
    const char* was;
    double rx;
    double x;
  } faelle[] = {
      {"notch to the left", -1, 952},
      {"swipe to the left, half a detent", -0.5, 928},
      {"swipe to the right, a detent and a half", 1.5, 1000},
      {"notch to the right", 1, 1048},
  };
  for (const auto& f : faelle) {
    EXPECT_TRUE(b.Rad(f.rx, 0)) << f.was;
    EXPECT_EQ(b.v->get_Offset(), (Point{f.x, 0})) << f.was;
  }
}

TEST(ScrollEingabeTest, PanningStartsPastEightAndFollowsTheWholeTravel) {
  Bank b;
  b.Finger(EingabeArt::ZeigerGedrueckt, 100, 300, 0);
  b.Finger(EingabeArt::ZeigerBewegt, 100, 292, 10);
  EXPECT_FALSE(b.v->get_Schiebt());
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 0}));
  EXPECT_TRUE(b.Finger(EingabeArt::ZeigerBewegt, 100, 291.5, 20));
  EXPECT_TRUE(b.v->get_Schiebt());
  EXPECT_TRUE(b.v->SchiebtFinger(5));
  EXPECT_EQ(b.f->eingabe.Fang(5), b.v.get());
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 8.5}));
  b.Finger(EingabeArt::ZeigerBewegt, 100, 200, 30);
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 100}));
  // Lifted 150 ms after the last move: no inertia.
  EXPECT_TRUE(b.Finger(EingabeArt::ZeigerLosgelassen, 100, 200, 180));
  EXPECT_FALSE(b.v->get_Schiebt());
  EXPECT_FALSE(b.v->get_Traege());
  EXPECT_EQ(b.f->eingabe.Fang(5), nullptr);
}

TEST(ScrollEingabeTest, NothingToScrollThatWayNeverPans) {
  Bank b;
  b.Finger(EingabeArt::ZeigerGedrueckt, 100, 300, 0);
  b.Finger(EingabeArt::ZeigerBewegt, 200, 300, 10);  // right, horizontal scrolling disabled
  b.Finger(EingabeArt::ZeigerBewegt, 100, 350, 20);  // down at offset 0
  EXPECT_FALSE(b.v->get_Schiebt());
  EXPECT_FALSE(b.v->SchiebtOderFaengt([] {
    PointerEventArgs a(UIElement::PointerMovedEvent);
    a.ZeigerId = 5;
    a.Position = {100, 350};
    return a;
  }()));
  EXPECT_FALSE(b.Finger(EingabeArt::ZeigerLosgelassen, 100, 350, 30));  // passes on as a tap
}

TEST(ScrollEingabeTest, MouseNeverPans) {
  Bank b;
  b.f->Druecke(100, 300);
  b.f->Bewege(100, 100, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_FALSE(b.v->get_Schiebt());
  EXPECT_EQ(b.v->get_Offset(), (Point{0, 0}));
}

TEST(ScrollEingabeTest, InertiaDecaysAndStops) {
  Bank b;
  b.Finger(EingabeArt::ZeigerGedrueckt, 100, 500, 0);
  b.Finger(EingabeArt::ZeigerBewegt, 100, 491, 9);  // 9 units in 9 ms: 1000 per second
  EXPECT_EQ(b.v->get_Geschwindigkeit(), (Point{0, 1000}));
  b.Finger(EingabeArt::ZeigerLosgelassen, 100, 491, 9);
  ASSERT_TRUE(b.v->get_Traege());
  EXPECT_EQ(b.v->get_Offset().Y, 9);
  EXPECT_TRUE(b.f->Rahmen(109));
  EXPECT_EQ(b.v->get_Offset().Y, 109);
  EXPECT_NEAR(b.v->get_Geschwindigkeit().Y, 670.32, 0.005);
  EXPECT_EQ(b.v->get_Geschwindigkeit().Y, 1000 * std::exp(-0.4));
  // Sixteen ticks without elapsed time keep it going; the seventeenth stops it.
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(b.v->Takt(109)) << i;
  EXPECT_FALSE(b.v->Takt(109));
  EXPECT_FALSE(b.v->get_Traege());
  EXPECT_EQ(b.v->get_Geschwindigkeit(), (Point{0, 0}));
}

TEST(ScrollEingabeTest, InertiaRunsOutAndStopsAtTheEnd) {
  Bank b;
  b.Finger(EingabeArt::ZeigerGedrueckt, 100, 500, 0);
  b.Finger(EingabeArt::ZeigerBewegt, 100, 491, 9);
  b.Finger(EingabeArt::ZeigerLosgelassen, 100, 491, 9);
  std::int64_t t = 9;
  int takte = 0;
  while (b.f->Rahmen(t += 16) && takte < 1000) ++takte;
  EXPECT_LT(takte, 1000);
  EXPECT_FALSE(b.v->get_Traege());
  // The remaining speed fell below 20 units per second.
  const double y = b.v->get_Offset().Y;
  EXPECT_GT(y, 200);
  EXPECT_LT(y, 1400);
  // Fast towards the end: the axis stops when it hits it.
  b.v->ScrolleZu(0, 1390);
  b.f->Layout();
  b.Finger(EingabeArt::ZeigerGedrueckt, 100, 500, 2000);
  b.Finger(EingabeArt::ZeigerBewegt, 100, 491, 2009);
  b.Finger(EingabeArt::ZeigerLosgelassen, 100, 491, 2009);
  EXPECT_TRUE(b.f->Rahmen(2010));   // 1399 → 1400
  EXPECT_FALSE(b.f->Rahmen(2026));  // hits the end: the velocity becomes 0
  EXPECT_EQ(b.v->get_Offset().Y, 1400);
}

TEST(ScrollEingabeTest, ANewTouchStopsInertia) {
  Bank b;
  b.Finger(EingabeArt::ZeigerGedrueckt, 100, 500, 0);
  b.Finger(EingabeArt::ZeigerBewegt, 100, 491, 9);
  b.Finger(EingabeArt::ZeigerLosgelassen, 100, 491, 9);
  ASSERT_TRUE(b.v->get_Traege());
  b.Finger(EingabeArt::ZeigerGedrueckt, 100, 400, 20, 6);
  EXPECT_FALSE(b.v->get_Traege());
  EXPECT_FALSE(b.v->Takt(40));
}

// A viewer 400 high holding a content of the given height, placed at y in a 3000-high
// column that an outer viewer of the window scrolls.
struct Verschachtelt {
  std::shared_ptr<ScrollViewer> aussen = std::make_shared<ScrollViewer>();
  std::shared_ptr<Feld> stapel = NeuesFeld("stapel", 800, 3000);
  std::shared_ptr<ScrollViewer> innen = std::make_shared<ScrollViewer>();
  std::shared_ptr<Feld> inhalt;
  std::shared_ptr<Feld> ziel = NeuesFeld("ziel", 100, 50);
  std::unique_ptr<Fensterbank> f;

  Verschachtelt(double hoehe, double y, double zielY) : inhalt(NeuesFeld("inhalt", 800, hoehe)) {
    inhalt->AddVisualChild(ziel.get());
    inhalt->lagen = {{0, zielY, 100, 50}};
    innen->set_Content(inhalt.get());
    innen->SetValue(FrameworkElement::HeightProperty, 400.0);
    stapel->AddVisualChild(innen.get());
    stapel->lagen = {{0, y, 800, 400}};
    aussen->set_Content(stapel.get());
    f = std::make_unique<Fensterbank>(aussen, 800, 600);
  }
};

TEST(ScrollEingabeTest, NestedViewersInnerFirstThenOuter) {
  Verschachtelt n(700, 0, 0);
  auto& [aussen, stapel, innen, inhalt, ziel, fb] = n;
  Fensterbank& f = *fb;
  auto finger = [&](EingabeArt art, double y, std::int64_t zeit) {
    const ZeigerTasten tasten = art == EingabeArt::ZeigerLosgelassen ? ZeigerTasten::Keine : ZeigerTasten::Links;
    return f.Sende(EingabeEreignis::Zeiger(art, 3, ZeigerArt::Touch, tasten, ZeigerTasten::Links, ModifierKeys::None,
                                           zeit, 100, y, 0.5f));
  };
  finger(EingabeArt::ZeigerGedrueckt, 300, 0);
  finger(EingabeArt::ZeigerBewegt, 250, 10);
  EXPECT_TRUE(innen->get_Schiebt());
  EXPECT_FALSE(aussen->get_Schiebt());
  EXPECT_EQ(innen->get_Offset().Y, 50);
  EXPECT_EQ(aussen->get_Offset().Y, 0);
  finger(EingabeArt::ZeigerLosgelassen, 250, 500);
  EXPECT_EQ(f.eingabe.Fang(3), nullptr);
  f.Layout();
  // The inner viewer at its end (300): the outer one takes the next finger.
  innen->ScrolleZu(0, 300);
  f.Layout();
  finger(EingabeArt::ZeigerGedrueckt, 300, 1000);
  finger(EingabeArt::ZeigerBewegt, 250, 1010);
  EXPECT_FALSE(innen->get_Schiebt());
  EXPECT_TRUE(aussen->get_Schiebt());
  EXPECT_EQ(aussen->get_Offset().Y, 50);
  EXPECT_EQ(innen->get_Offset().Y, 300);
}

TEST(ScrollEingabeTest, BringIntoViewScrollsEachViewerOutwards) {
  Verschachtelt n(2000, 1000, 1500);
  auto& [aussen, stapel, innen, inhalt, ziel, fb] = n;
  ASSERT_EQ(innen->get_Viewport(), (graphics::Size{800, 400}));
  ASSERT_EQ(innen->get_Extent(), (graphics::Size{800, 2000}));
  ziel->BringIntoView(0, 0, 100, 50);
  // Inner: 1550 − 400 = 1150; outer: the inner viewer's rectangle at y 1000 + 350.
  EXPECT_EQ(innen->get_Offset().Y, 1150);
  EXPECT_EQ(aussen->get_Offset().Y, 1000 + 350 + 50 - 600);
  EXPECT_EQ(ScrollViewer::get_InSichtTiefe(), 0);
  // A target outside the content is left alone.
  auto fremd = NeuesFeld("fremd", 10, 10);
  fremd->BringIntoView(0, 0, 10, 10);
  EXPECT_EQ(innen->get_Offset().Y, 1150);
}

}  // namespace
}  // namespace ostrel::ui::test
