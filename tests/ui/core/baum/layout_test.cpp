// Measure and arrange: sanitising, caching, dirty marking with one frame request, the
// size rules of FrameworkElement and layout rounding.

#include <gtest/gtest.h>

#include <limits>

#include "base/fehler.h"
#include "tests/ui/core/baum/elemente.h"

namespace ostrel::ui::test {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Layout, MessenSaeubertUndMerktSich) {
  auto e = Neu();
  double w = -1, h = -1;
  e->miss = [&](double a, double b) {
    w = a;
    h = b;
    return graphics::Size{NaN, Inf};
  };
  e->Measure(NaN, -5);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(e->get_Wunschgroesse(), (graphics::Size{0, 0}));
  e->Measure(Inf, Inf);
  EXPECT_EQ(w, Inf);
  EXPECT_EQ(h, Inf);
  EXPECT_EQ(e->gemessen, 2);
  e->Measure(Inf, Inf);  // cached
  EXPECT_EQ(e->gemessen, 2);
  e->InvalidateMeasure();
  e->Measure(Inf, Inf);
  EXPECT_EQ(e->gemessen, 3);
}

TEST(Layout, AnordnenMisstZuerstUndMerktSich) {
  auto e = Neu();
  e->miss = [](double, double) { return graphics::Size{30, 40}; };
  e->Arrange(0, 0, Inf, Inf);  // never measured: measured with the arrange size
  EXPECT_EQ(e->gemessen, 1);
  EXPECT_EQ(e->get_Anordnung(), (Rect{0, 0, 30, 40}));
  EXPECT_EQ(e->get_Lage(), (Rect{0, 0, 30, 40}));
  e->Arrange(0, 0, Inf, Inf);
  EXPECT_EQ(e->angeordnet, 1);
  e->Arrange(NaN, Inf, 10, -3);
  EXPECT_EQ(e->get_Anordnung(), (Rect{0, 0, 10, 0}));
  EXPECT_EQ(e->angeordnet, 2);
  // A collapsed element is not measured or arranged but keeps its caches current.
  e->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  EXPECT_TRUE(e->get_MessenNoetig());
  e->Arrange(0, 0, 50, 50);
  EXPECT_EQ(e->get_Wunschgroesse(), (graphics::Size{0, 0}));
  EXPECT_EQ(e->gemessen, 1);
  EXPECT_EQ(e->angeordnet, 2);
}

TEST(Layout, MarkiereFordertEinBildProUebergangAn) {
  auto k = Kette(3);
  int bilder = 0;
  k[0]->add_BildAngefordert(std::make_shared<const std::function<void()>>([&] { ++bilder; }));
  for (auto& e : k) {
    e->Measure(100, 100);
    e->Arrange(0, 0, 100, 100);
  }
  bilder = 0;
  k[2]->InvalidateMeasure();
  EXPECT_EQ(bilder, 1);
  EXPECT_TRUE(k[0]->get_MessenNoetig());
  k[2]->InvalidateMeasure();  // already dirty up the chain
  EXPECT_EQ(bilder, 1);
  k[1]->InvalidateArrange();
  EXPECT_EQ(bilder, 1);
}

TEST(Layout, MarkiereErreichtDieWurzelNurInnerhalbDerTiefe) {
  for (const int n : {1023, 1024}) {
    auto k = Kette(n);
    int bilder = 0;
    k[0]->add_BildAngefordert(std::make_shared<const std::function<void()>>([&] { ++bilder; }));
    k[0]->Measure(10, 10);
    k[0]->Arrange(0, 0, 10, 10);
    bilder = 0;
    k.back()->InvalidateMeasure();
    EXPECT_EQ(bilder, 1) << n;
    EXPECT_TRUE(k[0]->get_MessenNoetig()) << n;
  }
  // The 1025th level is refused by the inheritance link, and the attach is undone.
  auto k = Kette(1024);
  auto zuTief = Neu();
  try {
    k.back()->AddVisualChild(zuTief.get());
    ADD_FAILURE();
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Meldung(), "Der Baum wäre tiefer als 1024 Ebenen.");
  }
  EXPECT_EQ(k.back()->get_Kinderzahl(), 0);
  EXPECT_EQ(zuTief->get_VisualParent(), nullptr);
}

TEST(Layout, Groessenregeln) {
  struct Fall {
    double width, minW, maxW;
    HorizontalAlignment ha;
    double wunsch;           // MeasureOverride's width
    double erwartetX, erwartetW;
  };
  // Slot (0, 0, 200, 20), margins 0.
  for (const Fall f : {
           Fall{100, 150, Inf, HorizontalAlignment::Left, 0, 0, 150},
           Fall{100, 0, 50, HorizontalAlignment::Left, 0, 0, 50},
           Fall{NaN, 0, Inf, HorizontalAlignment::Left, 300, 0, 300},
           Fall{NaN, 0, Inf, HorizontalAlignment::Center, 300, -50, 300},
           Fall{NaN, 0, Inf, HorizontalAlignment::Stretch, 300, 0, 300},
           Fall{NaN, 0, Inf, HorizontalAlignment::Right, 100, 100, 100},
           Fall{NaN, 0, Inf, HorizontalAlignment::Stretch, 100, 0, 200},
           Fall{NaN, 0, Inf, HorizontalAlignment::Left, NaN, 0, 0},
       }) {
    auto e = Neu();
    e->SetValue(FrameworkElement::WidthProperty, f.width);
    e->SetValue(FrameworkElement::MinWidthProperty, f.minW);
    e->SetValue(FrameworkElement::MaxWidthProperty, f.maxW);
    e->SetValue(FrameworkElement::HorizontalAlignmentProperty, f.ha);
    e->miss = [&](double, double) { return graphics::Size{f.wunsch, 10}; };
    e->Measure(200, 20);
    EXPECT_LE(e->get_Wunschgroesse().Width, 200);
    e->Arrange(0, 0, 200, 20);
    EXPECT_EQ(e->get_Lage().X, f.erwartetX) << f.width << " " << static_cast<int>(f.ha) << " " << f.wunsch;
    EXPECT_EQ(e->get_Lage().Width, f.erwartetW) << f.width << " " << static_cast<int>(f.ha) << " " << f.wunsch;
  }
  // Margins larger than the room: the content gets 0, the desired size is cut.
  auto m = Neu();
  m->SetValue(FrameworkElement::MarginProperty, Thickness(10, 0, 10, 0));
  double inhalt = -1;
  m->miss = [&](double w, double) {
    inhalt = w;
    return graphics::Size{0, 0};
  };
  m->Measure(15, 10);
  EXPECT_EQ(inhalt, 0);
  EXPECT_EQ(m->get_Wunschgroesse().Width, 15);
}

TEST(Layout, UngespiegelterRtlElternteilSpiegeltDenPlatz) {
  auto eltern = Neu(), kind = Neu();
  eltern->ungespiegelt = true;
  eltern->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  eltern->AddVisualChild(kind.get());
  kind->SetValue(FrameworkElement::WidthProperty, 30.0);
  kind->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  kind->SetValue(FrameworkElement::MarginProperty, Thickness(5, 0, 0, 0));
  kind->Measure(100, 20);
  kind->Arrange(0, 0, 100, 20);
  EXPECT_EQ(kind->get_Lage().X, 65);
  EXPECT_FALSE(eltern->get_DarstellungRechtsNachLinks());
}

TEST(Layout, Runden) {
  auto e = Neu();
  e->SetValue(UIElement::SkalierungProperty, 2.0);
  EXPECT_EQ(e->Runde(0.3, 0, 0.5, 1), (Rect{0.5, 0, 0.5, 1}));
  EXPECT_EQ(UIElement::AufPixel(0.25, 2), 0.5);    // halves away from zero
  EXPECT_EQ(UIElement::AufPixel(-0.25, 2), -0.5);
  EXPECT_EQ(UIElement::AufPixel(Inf, 2), Inf);
  e->SetValue(UIElement::UseLayoutRoundingProperty, false);
  EXPECT_EQ(e->Runde(0.3, 0, 0.5, 1), (Rect{0.3, 0, 0.5, 1}));
  // Inherited: a child under a scaled root rounds with the root's scale.
  auto k = Kette(2);
  k[0]->SetValue(UIElement::SkalierungProperty, 2.0);
  EXPECT_EQ(k[1]->GetValue(UIElement::SkalierungProperty), 2.0);
}

TEST(Layout, Grenzen) {
  EXPECT_EQ(FrameworkElement::Grenzen(100, 150, Inf), (std::pair<double, double>{150, 150}));
  EXPECT_EQ(FrameworkElement::Grenzen(100, 0, 50), (std::pair<double, double>{50, 50}));
  EXPECT_EQ(FrameworkElement::Grenzen(NaN, 10, 40), (std::pair<double, double>{10, 40}));
  EXPECT_EQ(FrameworkElement::Versatz(1, 100, 300), -100);
  EXPECT_EQ(FrameworkElement::Versatz(3, 100, 300), 0);
  EXPECT_EQ(FrameworkElement::Versatz(9, 100, 50), 25);
}

TEST(Layout, BringIntoViewLoestDasEreignisAus) {
  auto k = Kette(2);
  int gesehen = 0;
  k[0]->AddHandler(FrameworkElement::RequestBringIntoViewEvent, [&](UIElement&, RequestBringIntoViewEventArgs& a) {
    ++gesehen;
    EXPECT_EQ(a.Ziel, k[1].get());
    EXPECT_EQ(a.Width, 3);
  });
  k[1]->BringIntoView(1, 2, 3, 4);
  k[1]->BringIntoView(1, NaN, 3, 4);
  EXPECT_EQ(gesehen, 1);
}

}  // namespace
}  // namespace ostrel::ui::test
