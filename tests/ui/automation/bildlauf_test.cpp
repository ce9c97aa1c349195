// The scroll viewer's peer: percentages, view sizes, steps and jumps, and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "base/fehler.h"
#include "tests/ui/automation/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/automation/scroll_viewer_peer.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {
namespace {

using namespace test;

// A viewer of 200 × 100 over content of the given size, laid out in a window.
struct Blick {
  std::shared_ptr<ScrollViewer> sicht = std::make_shared<ScrollViewer>();
  // Held here because the viewer is given a bare pointer to it.
  std::shared_ptr<Feld> inhalt;
  std::unique_ptr<Fensterbank> bank;
  // Hidden lets an axis scroll without showing a bar, so the view keeps its full 200 × 100 and the
  // expected numbers come out round.
  explicit Blick(double w, double h, ScrollBarVisibility waagrecht = ScrollBarVisibility::Hidden,
                 ScrollBarVisibility senkrecht = ScrollBarVisibility::Hidden)
      : inhalt(NeuesFeld("inhalt", w, h)) {
    sicht->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, waagrecht);
    sicht->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, senkrecht);
    sicht->set_Content(inhalt.get());
    bank = std::make_unique<Fensterbank>(sicht, 200, 100);
    bank->Layout();
  }
  // Asks the factory for the peer, checks that it is the viewer's own class and hands back its
  // scroll pattern.
  IScrollProvider& Peer() {
    auto p = UIElementAutomationPeer::CreatePeerForElement(sicht.get());
    EXPECT_NE(dynamic_cast<ScrollViewerAutomationPeer*>(p.get()), nullptr);
    return *Muster<IScrollProvider>(p->GetPattern(PatternInterface::Scroll));
  }
};

constexpr const char* KeinBildlauf = "In dieser Richtung gibt es keinen Bildlauf.";

TEST(ScrollViewerPeer, InhaltDerPasst) {
  Blick b(150, 80);
  IScrollProvider& p = b.Peer();
  EXPECT_FALSE(p.get_HorizontallyScrollable());
  EXPECT_FALSE(p.get_VerticallyScrollable());
  // -1 stands for an axis that cannot scroll, as opposed to 0 for one that rests at its start.
  EXPECT_EQ(p.get_HorizontalScrollPercent(), -1);
  EXPECT_EQ(p.get_VerticalScrollPercent(), -1);
  EXPECT_EQ(p.get_HorizontalViewSize(), 100);
  EXPECT_EQ(p.get_VerticalViewSize(), 100);
  EXPECT_EQ(Meldung([&] { p.Scroll(ScrollAmount::SmallIncrement, ScrollAmount::NoAmount); }), KeinBildlauf);
  // NoAmount asks nothing of an axis, so it is accepted even where neither can scroll.
  EXPECT_NO_THROW(p.Scroll(ScrollAmount::NoAmount, ScrollAmount::NoAmount));
  EXPECT_EQ(b.sicht->get_Offset().Y, 0);
}

TEST(ScrollViewerPeer, LeererInhaltHatSichtHundert) {
  Blick b(0, 0);
  // Visible share of an extent of zero: the quotient would have no meaning, and the answer is 100,
  // everything in view.
  EXPECT_EQ(b.Peer().get_HorizontalViewSize(), 100);
  EXPECT_EQ(b.Peer().get_VerticalViewSize(), 100);
}

TEST(ScrollViewerPeer, AnfangEndeUndSchritte) {
  Blick b(400, 1000);
  IScrollProvider& p = b.Peer();
  ASSERT_TRUE(p.get_VerticallyScrollable());
  EXPECT_EQ(p.get_VerticalScrollPercent(), 0);
  // 100 of 1000 are visible, which is 10 percent; across it is 200 of 400, so 50.
  EXPECT_DOUBLE_EQ(p.get_VerticalViewSize(), 10);
  EXPECT_DOUBLE_EQ(p.get_HorizontalViewSize(), 50);
  p.Scroll(ScrollAmount::NoAmount, ScrollAmount::SmallIncrement);
  EXPECT_EQ(b.sicht->get_Offset().Y, 48);
  p.Scroll(ScrollAmount::NoAmount, ScrollAmount::LargeIncrement);
  // A large step is one view: 48 + 100 = 148.
  EXPECT_EQ(b.sicht->get_Offset().Y, 148);
  // Both axes move in one call: x by the view width to 200, which is also its end (400 - 200), and
  // y by a small step from 148 back to 100.
  p.Scroll(ScrollAmount::LargeIncrement, ScrollAmount::SmallDecrement);
  EXPECT_EQ(b.sicht->get_Offset().X, 200);
  EXPECT_EQ(b.sicht->get_Offset().Y, 100);
  p.Scroll(ScrollAmount::NoAmount, static_cast<ScrollAmount>(9));  // unknown: no step
  EXPECT_EQ(b.sicht->get_Offset().Y, 100);
  // As an argument, -1 leaves that axis where it is; x therefore still stands at its end.
  p.SetScrollPercent(-1, 100);
  EXPECT_EQ(p.get_VerticalScrollPercent(), 100);
  EXPECT_EQ(p.get_HorizontalScrollPercent(), 100);
  p.Scroll(ScrollAmount::LargeDecrement, ScrollAmount::LargeDecrement);
  EXPECT_EQ(b.sicht->get_Offset().X, 0);
  // The end lies at 1000 - 100 = 900, and one view back from there is 800.
  EXPECT_EQ(b.sicht->get_Offset().Y, 800);
}

TEST(ScrollViewerPeer, ProzentSetzen) {
  Blick b(200, 1000);  // only vertical
  IScrollProvider& p = b.Peer();
  p.SetScrollPercent(-1, 50);
  EXPECT_EQ(b.sicht->get_Offset().X, 0);
  // Percentages refer to the scrollable way, not to the content: half of 1000 - 100 is 450.
  EXPECT_EQ(b.sicht->get_Offset().Y, 450);
  EXPECT_DOUBLE_EQ(p.get_VerticalScrollPercent(), 50);
  // The horizontal argument is examined first.
  EXPECT_EQ(Meldung([&] { p.SetScrollPercent(50, 101); }), KeinBildlauf);
  struct Fall {
    double wert;
  };
  // -0.5 shows that -1 is a single special value; other negative numbers are out of range.
  for (double falsch : {101.0, -0.5, std::numeric_limits<double>::infinity(), std::nan("")}) {
    try {
      p.SetScrollPercent(-1, falsch);
      ADD_FAILURE() << falsch;
    } catch (const BereichsFehler& f) {
      EXPECT_EQ(f.Parameter(), "prozent");
      EXPECT_NE(std::string(f.what()).find("Erlaubt ist 0 bis 100."), std::string::npos) << f.what();
    }
    EXPECT_EQ(b.sicht->get_Offset().Y, 450);
  }
}

TEST(ScrollViewerPeer, ZweiFalscheProzenteDerWaagrechteZuerst) {
  Blick b(400, 1000);
  IScrollProvider& p = b.Peer();
  p.SetScrollPercent(-1, 50);
  try {
    // At a width of 400 the horizontal axis can scroll, so 101 is judged as a number and gives a
    // range error instead of KeinBildlauf.
    p.SetScrollPercent(101, 50);
    ADD_FAILURE();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Parameter(), "prozent");
  }
  EXPECT_EQ(b.sicht->get_Offset().Y, 450);  // the vertical axis did not move either
}

TEST(ScrollViewerPeer, DisabledIstNichtScrollbar) {
  // The content is twice as wide as the view, so it is the Disabled setting alone that stops the
  // horizontal axis.
  Blick b(400, 1000, ScrollBarVisibility::Disabled, ScrollBarVisibility::Visible);
  IScrollProvider& p = b.Peer();
  EXPECT_FALSE(p.get_HorizontallyScrollable());
  EXPECT_EQ(p.get_HorizontalScrollPercent(), -1);
  EXPECT_EQ(Meldung([&] { p.Scroll(ScrollAmount::SmallIncrement, ScrollAmount::NoAmount); }), KeinBildlauf);
}

TEST(ScrollViewerPeer, InaktiverViewer) {
  Blick b(400, 1000);
  IScrollProvider& p = b.Peer();
  // Disabled after the pattern was fetched: the state is checked at each call.
  b.sicht->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(Meldung([&] { p.Scroll(ScrollAmount::NoAmount, ScrollAmount::SmallIncrement); }),
            "Bildlauf ist nicht möglich: Das Element ist nicht aktiv.");
  // 10 percent down is a valid request on an axis that scrolls, so nothing but the disabled state
  // can refuse it.
  EXPECT_EQ(Meldung([&] { p.SetScrollPercent(-1, 10); }), "Bildlauf ist nicht möglich: Das Element ist nicht aktiv.");
  EXPECT_EQ(b.sicht->get_Offset().Y, 0);
}

}  // namespace
}  // namespace ostrel::ui
