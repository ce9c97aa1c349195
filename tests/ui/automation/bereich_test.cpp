// Range peers: slider bounds, the progress bar, the grid splitter's track range and
// moves in window coordinates, the range slider's thumbs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "base/fehler.h"
#include "tests/ui/automation/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/peers/bereich_peers.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/range_base.h"
#include "ui/controls/range_slider.h"
#include "ui/controls/slider.h"
#include "ui/input/standardtexte.h"
#include "ui/layout/grid.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Writes numbers through a peer's patterns and reads them back from the control or, for the
// splitter, from the peer after a layout pass. Bereich fetches the range pattern of an element
// known to offer it; the progress bar test asks by hand, as its pattern comes and goes. Numbers
// out of range are expected as BereichsFehler with the name of the parameter, refusals by state as
// the text that Meldung returns. The splitter needs real track sizes, so Teilung puts it into a
// window.
IRangeValueProvider& Bereich(UIElement* e) {
  auto p = UIElementAutomationPeer::CreatePeerForElement(e);
  auto* r = Muster<IRangeValueProvider>(p->GetPattern(PatternInterface::RangeValue));
  EXPECT_NE(r, nullptr);
  return *r;
}

TEST(BereichPeers, SchiebereglerGrenzen) {
  auto s = std::make_shared<Slider>();
  s->SetValue(RangeBase::MaximumProperty, 100.0);
  IRangeValueProvider& r = Bereich(s.get());
  // The maximum itself is allowed; 100.5 below is the first step beyond it.
  r.SetValue(100);
  EXPECT_EQ(s->get_Value(), 100);
  EXPECT_EQ(r.get_Value(), 100);
  EXPECT_EQ(r.get_Maximum(), 100);
  EXPECT_FALSE(r.get_IsReadOnly());
  // Besides a miss on either side, NaN needs its own case: it compares false with both bounds, so
  // a plain "below or above" test would let it through.
  for (double falsch : {100.5, std::nan(""), std::numeric_limits<double>::infinity(), -1.0}) {
    try {
      r.SetValue(falsch);
      ADD_FAILURE() << falsch;
    } catch (const BereichsFehler& f) {
      EXPECT_EQ(f.Parameter(), "value");
      EXPECT_NE(std::string(f.what()).find("Erlaubt ist 0 bis 100."), std::string::npos) << f.what();
    }
    // Checked after each rejected number: the value must stay at 100, not be clamped or half set.
    EXPECT_EQ(s->get_Value(), 100);
  }
  s->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_TRUE(r.get_IsReadOnly());
  // 5 lies within the range, so the disabled state is the sole reason left for the refusal.
  EXPECT_EQ(Meldung([&] { r.SetValue(5); }), "Wert setzen ist nicht möglich: Das Element ist nicht aktiv.");
}

TEST(BereichPeers, Fortschrittsbalken) {
  auto b = std::make_shared<ProgressBar>();
  auto p = UIElementAutomationPeer::CreatePeerForElement(b.get());
  auto* r = Muster<IRangeValueProvider>(p->GetPattern(PatternInterface::RangeValue));
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->get_IsReadOnly());
  // Disabled on purpose: the message must still be the progress bar's own and not the one about an
  // inactive element.
  b->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(Meldung([&] { r->SetValue(1); }), "Ein Fortschrittsbalken lässt sich nicht setzen.");
  b->SetValue(ProgressBar::IsIndeterminateProperty, true);
  // While the progress is indeterminate there is no number to report, so the pattern is withdrawn.
  // It comes back with the next request after the flag is cleared.
  EXPECT_EQ(p->GetPattern(PatternInterface::RangeValue), nullptr);
  b->SetValue(ProgressBar::IsIndeterminateProperty, false);
  EXPECT_NE(p->GetPattern(PatternInterface::RangeValue), nullptr);
}

// Two star columns of 300 in a 600 wide window; the splitter sits at the right edge of
// the first (its left edge at 296).
struct Teilung {
  std::shared_ptr<Grid> raster = std::make_shared<Grid>();
  std::shared_ptr<GridSplitter> teiler = std::make_shared<GridSplitter>();
  // Declared last and therefore destroyed first, so the window goes before the grid and the
  // splitter it shows.
  std::unique_ptr<Fensterbank> bank;
  // With two columns the splitter has a neighbour to trade width with; with one it has none, which
  // is the case without tracks. No column is set on the splitter, so it lies in the first.
  explicit Teilung(int spalten) {
    for (int i = 0; i < spalten; ++i) raster->get_ColumnDefinitions().Add(std::make_shared<ColumnDefinition>());
    teiler->SetValue(FrameworkElement::WidthProperty, 4.0);
    teiler->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Right);
    raster->get_Children().Add(teiler.get());
    // The window is made last, over a grid that already has its columns and its child.
    bank = std::make_unique<Fensterbank>(raster, 600, 100);
  }
};

TEST(BereichPeers, TeilerOhneSpuren) {
  Teilung t(1);
  auto p = UIElementAutomationPeer::CreatePeerForElement(t.teiler.get());
  IRangeValueProvider& r = Bereich(t.teiler.get());
  // Without tracks the range collapses to zero and turns read-only instead of raising an error.
  EXPECT_EQ(r.get_Value(), 0);
  EXPECT_EQ(r.get_Minimum(), 0);
  EXPECT_EQ(r.get_Maximum(), 0);
  EXPECT_TRUE(r.get_IsReadOnly());
  // The step size does not depend on the tracks and stays at 10.
  EXPECT_EQ(r.get_SmallChange(), 10);
  EXPECT_EQ(p->GetName(), Standardtexte::Text(Standardtext::Teiler));
  EXPECT_EQ(Meldung([&] { r.SetValue(1); }),
            "Wert setzen ist nicht möglich: Der Teiler hat keine Spuren zu verschieben.");
  auto* m = Muster<ITransformProvider>(p->GetPattern(PatternInterface::Transform));
  // The transform pattern is offered even here; it is Move that refuses, with the same reason as
  // SetValue.
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Meldung([&] { m->Move(1, 1); }), "Verschieben ist nicht möglich: Der Teiler hat keine Spuren zu verschieben.");
}

TEST(BereichPeers, TeilerVerschieben) {
  Teilung t(2);
  auto p = UIElementAutomationPeer::CreatePeerForElement(t.teiler.get());
  // Orientation describes the upright bar, not the horizontal way it travels.
  EXPECT_EQ(p->GetOrientation(), AutomationOrientation::Vertical);
  IRangeValueProvider& r = Bereich(t.teiler.get());
  ASSERT_FALSE(r.get_IsReadOnly());
  const double vorher = r.get_Value();
  // Move takes the splitter's new left edge in window coordinates, so its current box is carried
  // from local to root coordinates first.
  const Rect box = Visual::Transformiere(t.teiler->get_LokalZuWurzel(),
                                         Rect{0, 0, t.teiler->get_Lage().Width, t.teiler->get_Lage().Height});
  auto* m = Muster<ITransformProvider>(p->GetPattern(PatternInterface::Transform));
  // From a left edge at 296 this asks for 326, a shift of 30. The y value is finite and has no
  // bearing on a splitter between columns.
  m->Move(box.X + 30, 12345);
  // The value is read after a layout pass, when the tracks have taken their new widths.
  t.bank->Layout();
  // The minimum keeps the expectation right should 30 more exceed the allowed range.
  EXPECT_DOUBLE_EQ(r.get_Value(), std::min(vorher + 30, r.get_Maximum()));
  try {
    m->Move(std::numeric_limits<double>::infinity(), std::nan(""));
    ADD_FAILURE();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Parameter(), "x");  // x is looked at before y
    EXPECT_NE(std::string(f.what()).find("Die Lage muss endlich sein."), std::string::npos);
  }
  try {
    // x is valid now, so y gets its turn: it must be finite although it moves nothing.
    m->Move(0, std::nan(""));
    ADD_FAILURE();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Parameter(), "y");
  }
  // Far beyond the range: clamped.
  m->Move(1e9, 0);
  t.bank->Layout();
  EXPECT_DOUBLE_EQ(r.get_Value(), r.get_Maximum());
  r.SetValue(r.get_Minimum());
  t.bank->Layout();
  EXPECT_DOUBLE_EQ(r.get_Value(), r.get_Minimum());
  // SetValue rejects a number beyond the range, whereas Move has just clamped one.
  EXPECT_THROW(r.SetValue(r.get_Maximum() + 1), BereichsFehler);
}

TEST(BereichPeers, Bereichsgriffe) {
  auto s = std::make_shared<RangeSlider>();
  s->SetValue(RangeSlider::MaximumProperty, 100.0);
  // The upper value goes in first, so that 20 has room below it when the lower value is set.
  s->SetValue(RangeSlider::UpperValueProperty, 80.0);
  s->SetValue(RangeSlider::LowerValueProperty, 20.0);
  s->ApplyTemplate();
  // The thumbs are reached through the track, which is expected to exist once the template is
  // applied.
  ASSERT_TRUE(s->get_Bahn());
  const auto& bahn = *s->get_Bahn();
  auto unten = UIElementAutomationPeer::CreatePeerForElement(bahn.get_Unten().get());
  auto oben = UIElementAutomationPeer::CreatePeerForElement(bahn.get_Oben().get());
  EXPECT_EQ(unten->GetRolle(), AutomationRolle::Schieberegler);
  // While the slider has no name, the thumb is called by its own text alone; with a name, the
  // slider's comes first, then a comma.
  EXPECT_EQ(unten->GetName(), Standardtexte::Text(Standardtext::Untergrenze));
  AutomationDaten::Von(s.get()).set_Name(u"Preis");
  EXPECT_EQ(unten->GetName(), u"Preis, " + Standardtexte::Text(Standardtext::Untergrenze));
  EXPECT_EQ(oben->GetName(), u"Preis, " + Standardtexte::Text(Standardtext::Obergrenze));
  IRangeValueProvider& u = Bereich(bahn.get_Unten().get());
  EXPECT_EQ(u.get_Value(), 20);
  EXPECT_EQ(u.get_Minimum(), 0);
  u.SetValue(30);
  EXPECT_EQ(s->GetValue(RangeSlider::LowerValueProperty), 30);
  try {
    // The thumb's maximum is asked for rather than written as a number, and the message is
    // compared just up to its upper bound.
    u.SetValue(u.get_Maximum() + 1);
    ADD_FAILURE();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Parameter(), "value");
    EXPECT_NE(std::string(f.what()).find("Der Wert liegt nicht zwischen 0 und "), std::string::npos) << f.what();
  }
  // Disabling the slider, not the thumb, is enough to make the thumb's peer read-only.
  s->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_TRUE(u.get_IsReadOnly());
  EXPECT_EQ(Meldung([&] { u.SetValue(10); }), "Wert setzen ist nicht möglich: Das Element ist nicht aktiv.");
}

}  // namespace
}  // namespace ostrel::ui
