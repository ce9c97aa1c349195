// The scroll bar on its own and inside a scroll viewer: line, page and thumb input as
// scripted host events with frame times, names, sizes and the coercion rules.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/scroll_bar.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Sends pointer presses, moves and frame ticks to a scroll bar, inside a viewer and on its own,
// and checks the arithmetic from pixels to Value. In the viewer a press goes through the window's
// input to a line button, the track or the thumb; the bar changes its Value, and the viewer's
// offset has to follow. Positions depend on the last layout, so a test that sets Value lays out
// again before it aims at the thumb. The last test puts a stepping control through the same limits
// with a template of its own.
std::u16string Name(const UIElement* e) { return AutomationDaten::Von(const_cast<UIElement*>(e)).get_Name(); }

// A scroll viewer of 200 × 100 over content of 200 × 1000: the vertical bar is 16
// wide at the right, its line buttons 16 high, and its track 68 long.
struct Blick {
  std::shared_ptr<ScrollViewer> sicht = std::make_shared<ScrollViewer>();
  std::shared_ptr<Feld> inhalt = NeuesFeld("inhalt", 184, 1000);
  // A pointer, because the window is built last, after the viewer has its settings and its
  // content.
  std::unique_ptr<Fensterbank> bank;
  Blick() {
    ScrollBar::Anmelden();
    // Without a horizontal bar the whole height of 100 is viewport, which gives the maximum 1000 −
    // 100 = 900.
    sicht->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Disabled);
    sicht->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Visible);
    sicht->set_Content(inhalt.get());
    bank = std::make_unique<Fensterbank>(sicht, 200, 100);
    bank->Layout();
  }
  ScrollBar& Leiste() { return dynamic_cast<ScrollBar&>(*sicht->Leiste(0)); }
};

TEST(ScrollBar, ImBlickLinienSeitenUndGriff) {
  Blick b;
  ScrollBar& s = b.Leiste();
  EXPECT_EQ(s.get_Lage(), (Rect{184, 0, 16, 100}));
  ASSERT_TRUE(s.get_Zurueck() && s.get_Vor() && s.get_Bahn());
  EXPECT_EQ(s.get_Zurueck()->get_Lage(), (Rect{0, 0, 16, 16}));
  EXPECT_EQ(s.get_Vor()->get_Lage(), (Rect{0, 84, 16, 16}));
  EXPECT_EQ(s.GetValue(RangeBase::MaximumProperty), 900);
  EXPECT_EQ(s.GetValue(ScrollBar::ViewportSizeProperty), 100);
  // Thumb: 68 × 100 / 1000 is below the smallest thumb.
  EXPECT_EQ(s.get_Bahn()->get_Thumb()->get_Lage().Height, 8);

  // Line forward: one SmallChange (16) at release.
  b.bank->Druecke(190, 90);
  b.bank->Lasse(190, 90);
  EXPECT_EQ(s.get_Value(), 16);
  EXPECT_EQ(b.sicht->get_Offset().Y, 16);
  // Page forward below the thumb: one LargeChange (the viewport, 100).
  b.bank->Druecke(190, 70);
  b.bank->Lasse(190, 70);
  EXPECT_EQ(s.get_Value(), 116);
  EXPECT_EQ(b.sicht->get_Offset().Y, 116);
  // Held line back: repeats at the repeat button's rate on frame ticks.
  b.bank->Druecke(190, 5);
  // Read after the press, so a step made by the press itself does not count as a repeat.
  const double nachDruck = s.get_Value();
  for (std::int64_t t = 0; t <= 2000; t += 50) b.bank->Rahmen(t);
  EXPECT_LT(s.get_Value(), nachDruck);
  b.bank->Lasse(190, 5);
  const double gehalten = s.get_Value();
  // A frame almost a second later must not move it: the repeats ended with the release.
  b.bank->Rahmen(3000);
  EXPECT_EQ(s.get_Value(), gehalten);

  // Thumb drag: the value follows the total distance; back to the start restores it exactly.
  s.SetValue(RangeBase::ValueProperty, 300.0);
  // The thumb's place comes from layout: 300 / 900 of the free 60 puts it at 20, so y0 is 16 + 20
  // + 4 = 40.
  b.bank->Layout();
  const Rect g = s.get_Bahn()->get_Thumb()->get_Lage();
  const double y0 = 16 + g.Y + g.Height / 2;
  b.bank->Druecke(192, y0);
  EXPECT_TRUE(s.get_Bahn()->get_Thumb()->get_IsDragging());
  b.bank->Bewege(192, y0 + 6, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  b.bank->Layout();
  // The free 60 units cover the range 900, so 6 units are worth 90 and Value becomes 390.
  EXPECT_EQ(s.get_Value(), 300 + 6 * 900 / (68 - 8));
  EXPECT_EQ(b.sicht->get_Offset().Y, s.get_Value());
  b.bank->Bewege(192, y0 + 500, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(s.get_Value(), 900);
  // Holds because the drag adds the total distance to the Value at its start. Adding up clamped
  // steps would go from 900 down to 0 here.
  b.bank->Bewege(192, y0, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(s.get_Value(), 300);
  b.bank->Lasse(192, y0);
  EXPECT_FALSE(s.get_Bahn()->get_Thumb()->get_IsDragging());
  EXPECT_EQ(b.bank->eingabe.Fang(1), nullptr);
}

TEST(ScrollBar, KlickBegrenztUndNamen) {
  ScrollBar s;
  s.Measure(16, 100);
  s.Arrange(0, 0, 16, 100);
  s.SetValue(RangeBase::ValueProperty, 0.95);
  // A line step from 0.95 would pass the maximum 1 and is cut to it.
  s.get_Vor()->OnClick();
  EXPECT_EQ(s.get_Value(), 1);
  s.get_Bahn()->get_DecreaseButton()->SetValue(UIElement::IsEnabledProperty, true);
  static_cast<RepeatButton&>(*s.get_Bahn()->get_DecreaseButton()).OnClick();
  EXPECT_EQ(s.get_Value(), 0);
  EXPECT_FALSE(s.GetValue(UIElement::FocusableProperty));
  EXPECT_EQ(Name(s.get_Zurueck().get()), u"Zeile nach oben");
  EXPECT_EQ(Name(s.get_Vor().get()), u"Zeile nach unten");
  EXPECT_EQ(Name(s.get_Bahn()->get_DecreaseButton().get()), u"Seite nach oben");
  EXPECT_EQ(Name(s.get_Bahn()->get_IncreaseButton().get()), u"Seite nach unten");
  s.SetValue(ScrollBar::OrientationProperty, ui::Orientation::Horizontal);
  EXPECT_EQ(Name(s.get_Zurueck().get()), u"Spalte nach links");
  EXPECT_EQ(Name(s.get_Vor().get()), u"Spalte nach rechts");
  EXPECT_EQ(Name(s.get_Bahn()->get_DecreaseButton().get()), u"Seite nach links");
  EXPECT_EQ(Name(s.get_Bahn()->get_IncreaseButton().get()), u"Seite nach rechts");
  s.Measure(100, 100);
  s.Arrange(0, 0, 100, 16);
  EXPECT_EQ(s.get_Wunschgroesse().Height, 16);
  EXPECT_EQ(s.get_Zurueck()->get_Lage(), (Rect{0, 0, 16, 16}));
  EXPECT_EQ(s.get_Vor()->get_Lage(), (Rect{84, 0, 16, 16}));
  EXPECT_EQ(AutomationDaten::Von(&s).get_Rolle(), AutomationRolle::Bildlaufleiste);
}

TEST(ScrollBar, PruefungUndVordergrund) {
  ScrollBar s;
  EXPECT_THROW(s.SetValue(ScrollBar::ViewportSizeProperty, -1.0), ArgumentFehler);
  EXPECT_THROW(s.SetValue(ScrollBar::ViewportSizeProperty, std::numeric_limits<double>::infinity()), ArgumentFehler);
  EXPECT_THROW(s.SetValue(ScrollBar::OrientationProperty, static_cast<ui::Orientation>(2)), ArgumentFehler);
  EXPECT_THROW(s.SetValue(RangeBase::SmallChangeProperty, std::numeric_limits<double>::quiet_NaN()), ArgumentFehler);
  EXPECT_THROW(ScrollBar::Bahn(nullptr), NullArgumentFehler);
  s.Measure(16, 100);
  // Without a foreground of its own the bar gives the thumb a default brush; setting one replaces
  // it at once, without another Measure.
  EXPECT_EQ(s.get_Bahn()->get_Thumb()->GetValue(Control::BackgroundProperty), ScrollBar::Griffpinsel());
  auto rot = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 255, 0, 0});
  s.SetValue(TextElement::ForegroundProperty, graphics::BrushPtr(rot));
  EXPECT_EQ(s.get_Bahn()->get_Thumb()->GetValue(Control::BackgroundProperty), graphics::BrushPtr(rot));
}

TEST(ScrollBar, HandlerEntferntDieLeiste) {
  auto tafel = NeuesFeld("tafel");
  auto s = std::make_shared<ScrollBar>();
  tafel->AddVisualChild(s.get());
  tafel->lagen.push_back({0, 0, 16, 100});
  Fensterbank bank(tafel, 100, 100);
  tafel->InvalidateMeasure();
  bank.Layout();
  // A weak pointer, so the test itself does not keep the bar alive.
  std::weak_ptr<ScrollBar> schwach = s;
  auto abo = s->add_ValueChanged([&](RangeBase& r, const WertGeaendertArgs&) {
    // Runs while the click is still being handled. The bar leaves the panel first, as r must still
    // be valid for that call; afterwards the input code has to finish although the test has given
    // up its own reference.
    tafel->RemoveVisualChild(&r);
    s.reset();
  });
  bank.Druecke(8, 95);
  bank.Lasse(8, 95);
  EXPECT_TRUE(schwach.expired());
}

}  // namespace
}  // namespace ostrel::ui

#include "ui/controls/numeric_up_down.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

TEST(NumericUpDown, KnoepfeSchreiten) {
  NumericUpDown n;
  n.SetValue(Control::TemplateProperty,
             ControlTemplate::Fuer<NumericUpDown>([](NumericUpDown&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
               // Teil registers each button under its part name, which is how the control finds it
               // once Measure has built the template.
               auto tafel = std::make_shared<StackPanel>();
               auto hoch = k.Teil(u"PART_Hoch", std::make_shared<RepeatButton>());
               auto runter = k.Teil(u"PART_Runter", std::make_shared<RepeatButton>());
               tafel->get_Children().Add(hoch.get());
               tafel->get_Children().Add(runter.get());
               return tafel;
             }));
  n.Measure(100, 100);
  ASSERT_TRUE(n.get_Hoch() && n.get_Runter());
  // This template has no text part, and stepping must work without one.
  EXPECT_FALSE(n.get_Text());
  n.SetValue(RangeBase::SmallChangeProperty, 0.25);
  n.get_Hoch()->OnClick();
  n.get_Hoch()->OnClick();
  EXPECT_EQ(n.get_Value(), 0.5);
  // Five more steps would reach 1.75, but Value stops at 1. The step back gives 0.75, so it counts
  // from the cut value and not from the sum.
  for (int i = 0; i < 5; ++i) n.get_Hoch()->OnClick();
  EXPECT_EQ(n.get_Value(), 1);
  n.get_Runter()->OnClick();
  EXPECT_EQ(n.get_Value(), 0.75);
}

}  // namespace
}  // namespace ostrel::ui
