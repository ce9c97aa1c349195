// The slider through a window root: keys, thumb drags, moving to the pressed point,
// snapping, vertical sliders with their minimum at the bottom, tick bars by placement;
// and the rail's bar.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/slider.h"

namespace ostrel::ui {
namespace {

using namespace test;

// A slider 0 … 10 of 112 × 20 at (0, 0): its track is 112 long, the thumb 12, so one
// unit of value is 10 units of track.
struct Reglerbank {
  std::shared_ptr<Feld> tafel = NeuesFeld("tafel");
  std::shared_ptr<Slider> regler = std::make_shared<Slider>();
  // Built from the panel, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  Fensterbank bank{tafel, 300, 300};
  // The slider joins a panel that already sits in a window, so the panel is marked for measuring
  // and laid out again; after that the thumb has its place and a test can press at once.
  explicit Reglerbank(bool senkrecht = false) {
    if (senkrecht) regler->SetValue(Slider::OrientationProperty, ui::Orientation::Vertical);
    tafel->AddVisualChild(regler.get());
    tafel->lagen.push_back(senkrecht ? Rect{0, 0, 20, 112} : Rect{0, 0, 112, 20});
    tafel->InvalidateMeasure();
    bank.Layout();
  }
  double Wert() const { return regler->get_Value(); }
  // The thumb's rectangle as of the last layout. After a change of value a test has to lay out
  // before it reads this.
  Rect Griff() const { return regler->get_Bahn()->get_Thumb()->get_Lage(); }
};

TEST(Slider, Standardwerte) {
  Slider s;
  EXPECT_EQ(s.GetValue(RangeBase::MaximumProperty), 10);
  EXPECT_EQ(s.GetValue(Slider::OrientationProperty), ui::Orientation::Horizontal);
  EXPECT_TRUE(s.GetValue(Slider::IsMoveToPointEnabledProperty));
  // A negative spacing and a placement outside the enumeration are refused when set, not when the
  // ticks are drawn.
  EXPECT_THROW(s.SetValue(Slider::TickFrequencyProperty, -1.0), ArgumentFehler);
  EXPECT_THROW(s.SetValue(Slider::TickPlacementProperty, static_cast<TickPlacement>(4)), ArgumentFehler);
  EXPECT_THROW(Slider::Bahn(nullptr), NullArgumentFehler);
  EXPECT_THROW(Slider::Teilstriche(nullptr, TickPlacement::TopLeft), NullArgumentFehler);
}

TEST(Slider, Tasten) {
  Reglerbank r;
  r.bank.eingabe.Fokussiere(r.regler.get());
  r.regler->SetValue(RangeBase::SmallChangeProperty, 1.0);
  r.regler->SetValue(RangeBase::LargeChangeProperty, 3.0);
  struct Schritt {
    Key taste;
    double wert;
  };
  // Each step starts from the value the one before it left, so the order matters: from 1, PageUp
  // gives 4. Right at 10 and Down at 0 show that the ends hold.
  const Schritt folge[] = {{Key::Right, 1}, {Key::Up, 2},     {Key::Left, 1},  {Key::PageUp, 4},
                           {Key::End, 10},  {Key::Right, 10}, {Key::PageDown, 7}, {Key::Home, 0},
                           {Key::Down, 0}};
  for (const auto& s : folge) {
    r.bank.Taste(s.taste);
    EXPECT_EQ(r.Wert(), s.wert) << static_cast<int>(s.taste);
  }
  // Reversal makes Left count upwards, here from 0 to 1.
  r.regler->SetValue(Slider::IsDirectionReversedProperty, true);
  r.bank.Taste(Key::Left);
  EXPECT_EQ(r.Wert(), 1);
  r.regler->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  r.bank.Taste(Key::Left);  // read as Right, reversed: down again
  EXPECT_EQ(r.Wert(), 0);
}

TEST(Slider, EinrastenBeiTasten) {
  Reglerbank r;
  r.bank.eingabe.Fokussiere(r.regler.get());
  r.regler->SetValue(Slider::TickFrequencyProperty, 2.5);
  // Ticks lie at 0, 2.5, 5 and so on. A step smaller than half the spacing would snap back to
  // where it began, so a key moves on to the next tick in its direction.
  r.regler->SetValue(Slider::IsSnapToTickEnabledProperty, true);
  r.bank.Taste(Key::Right);  // 0.1 would snap back to 0: the next tick
  EXPECT_EQ(r.Wert(), 2.5);
  r.bank.Taste(Key::PageUp);  // 3.5 snaps to 2.5: the next tick
  EXPECT_EQ(r.Wert(), 5);
  // 5 − 0.1 = 4.9 would snap back to 5, so it goes to the tick below.
  r.bank.Taste(Key::Left);
  EXPECT_EQ(r.Wert(), 2.5);
}

TEST(Slider, GriffZiehen) {
  Reglerbank r;
  r.regler->SetValue(RangeBase::ValueProperty, 2.0);
  // The thumb moves to x = 20 with this layout; without it the press below would miss it.
  r.bank.Layout();
  EXPECT_EQ(r.Griff(), (Rect{20, 4, 12, 12}));
  // The middle of the thumb, 20 + 6.
  r.bank.Druecke(26, 10);
  ASSERT_TRUE(r.regler->get_Bahn()->get_Thumb()->get_IsDragging());
  // The pointer has moved 35 from the press, which is 3.5 in value on top of the 2 at the start.
  r.bank.Bewege(61, 12, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(r.Wert(), 5.5);
  r.bank.Bewege(500, 12, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(r.Wert(), 10);
  // Back at the press point the value is 2 again. The drag counts from where it began, so the
  // distance travelled beyond the end is not lost or added up.
  r.bank.Bewege(26, 12, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(r.Wert(), 2);
  r.regler->SetValue(Slider::IsSnapToTickEnabledProperty, true);
  r.bank.Bewege(42, 12, 1, ZeigerArt::Maus, ZeigerTasten::Links);  // 3.6 snaps to 4
  EXPECT_EQ(r.Wert(), 4);
  r.bank.Lasse(42, 12);
  // Letting go has to free the pointer, or later moves would still go to the thumb.
  EXPECT_EQ(r.bank.eingabe.Fang(1), nullptr);
}

TEST(Slider, ZumPunktUndSeiten) {
  Reglerbank r;
  // Pressing the rail moves the thumb's centre to the point and keeps following.
  r.bank.Druecke(76, 10);
  // The thumb's centre goes to 76, its left edge to 70: value 7.
  EXPECT_EQ(r.Wert(), 7);
  // The slider itself holds the pointer here, not the thumb as in a drag, and it takes the focus
  // too.
  EXPECT_EQ(r.bank.eingabe.Fang(1), r.regler.get());
  EXPECT_EQ(r.bank.eingabe.get_Fokus(), r.regler.get());
  r.bank.Bewege(36, 10, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(r.Wert(), 3);
  r.bank.Lasse(36, 10);
  EXPECT_EQ(r.bank.eingabe.Fang(1), nullptr);
  // Released, so a mere move must leave the value alone.
  r.bank.Bewege(96, 10);
  EXPECT_EQ(r.Wert(), 3);
  // Without move-to-point the page areas step by LargeChange.
  r.regler->SetValue(Slider::IsMoveToPointEnabledProperty, false);
  // At value 3 the thumb covers 30 to 42; 100 is beyond it, so the value grows by one LargeChange,
  // 1 by default.
  r.bank.Druecke(100, 10);
  r.bank.Lasse(100, 10);
  EXPECT_EQ(r.Wert(), 4);
  r.bank.Layout();  // a frame between the clicks, as the host lays out
  // At value 4 the thumb covers 40 to 52, and 5 lies before it: one step back.
  r.bank.Druecke(5, 10);
  r.bank.Lasse(5, 10);
  EXPECT_EQ(r.Wert(), 3);
}

TEST(Slider, SenkrechtMinimumUnten) {
  Reglerbank r(true);
  // Value 0 puts the thumb at the lower end, 112 − 12 = 100.
  EXPECT_EQ(r.Griff(), (Rect{4, 100, 12, 12}));
  r.regler->SetValue(RangeBase::ValueProperty, 10.0);
  r.bank.Layout();
  EXPECT_EQ(r.Griff(), (Rect{4, 0, 12, 12}));
  // The centre goes to 36, so the thumb's top is at 30, three units of value below the maximum.
  r.bank.Druecke(10, 36);  // 30 below the top: 7
  EXPECT_EQ(r.Wert(), 7);
  r.bank.Lasse(10, 36);
  r.bank.eingabe.Fokussiere(r.regler.get());
  // Up raises the value although y falls, by the default SmallChange of 0.1.
  r.bank.Taste(Key::Up);
  EXPECT_EQ(r.Wert(), 7.1);
}

TEST(Slider, StricheNachPlatzierung) {
  struct Fall {
    TickPlacement p;
    Visibility erste, zweite;
  };
  for (const Fall& f : {Fall{TickPlacement::None, Visibility::Collapsed, Visibility::Collapsed},
                        Fall{TickPlacement::TopLeft, Visibility::Visible, Visibility::Collapsed},
                        Fall{TickPlacement::BottomRight, Visibility::Collapsed, Visibility::Visible},
                        Fall{TickPlacement::Both, Visibility::Visible, Visibility::Visible}}) {
    Reglerbank r;
    r.regler->SetValue(Slider::TickPlacementProperty, f.p);
    r.bank.Layout();
    auto* wurzel = r.regler->get_Vorlagenwurzel().get();
    // The template root's first two children have to be the two tick bars in this order, as the
    // casts are unchecked.
    auto* erste = static_cast<TickBar*>(wurzel->GetVisualChild(0));
    auto* zweite = static_cast<TickBar*>(wurzel->GetVisualChild(1));
    EXPECT_EQ(erste->GetValue(Visual::VisibilityProperty), f.erste);
    EXPECT_EQ(zweite->GetValue(Visual::VisibilityProperty), f.zweite);
    if (f.p == TickPlacement::Both) {
      EXPECT_EQ(erste->get_Lage(), (Rect{0, 0, 112, 4}));
      // The second bar lies against the lower edge: 20 − 4 = 16.
      EXPECT_EQ(zweite->get_Lage(), (Rect{0, 16, 112, 4}));
      // The thumb's length, the part of the track that stands for no value; the ticks have to
      // leave it out to line up with the thumb's centre.
      EXPECT_EQ(erste->GetValue(TickBar::ReservedSpaceProperty), 12);
      EXPECT_FALSE(erste->GetValue(TickBar::IsDirectionReversedProperty));
    }
  }
}

TEST(Schiene, Balken) {
  struct Fall {
    double w, h, dicke;
    bool senkrecht;
    Rect balken;
  };
  // The bar spans the rail's full length and is centred across it: (20 − 4) / 2 = 8. For a
  // vertical rail the axes swap.
  const Fall faelle[] = {
      {100, 20, 4, false, {0, 8, 100, 4}},
      // Thicker than the rail: clamped and centred (not at y = −5).
      {100, 20, 30, false, {0, 0, 100, 20}},
      {20, 100, 4, true, {8, 0, 4, 100}},
      {20, 100, 30, true, {0, 0, 20, 100}},
  };
  for (const auto& f : faelle) EXPECT_EQ(Schiene::Balken(f.w, f.h, f.dicke, f.senkrecht), f.balken);
  // No length or no thickness gives no rectangle at all rather than an empty one, so there is
  // nothing to draw.
  EXPECT_FALSE(Schiene::Balken(0, 20, 4, false));
  EXPECT_FALSE(Schiene::Balken(100, 20, 0, false));

  Schiene s;
  s.SetValue(Schiene::FuellungProperty,
             graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 1, 2, 3})));
  s.Arrange(0, 0, 100, 20);
  graphics::DrawingContext dc;
  // The list has to be open before OnRender, which is called directly here without a window.
  dc.Open(graphics::DrawingList::CreateReusable());
  s.OnRender(dc);
  const auto liste = dc.Close();
  ASSERT_EQ(liste->get_Commands().size(), 1u);
  // No thickness was set, so this also fixes the default of 4.
  EXPECT_EQ(liste->get_Commands()[0].Geometry->get_Bounds(), (Rect{0, 8, 100, 4}));
  // A rail without a slider above it has no direction to take over, and then draws as a horizontal
  // one.
  EXPECT_EQ(s.Richtung(), std::nullopt);
  EXPECT_THROW(s.SetValue(Schiene::DickeProperty, -1.0), ArgumentFehler);
}

TEST(Schiene, RichtungVomRegler) {
  Reglerbank r(true);
  auto* ab = r.regler->get_Bahn()->get_DecreaseButton().get();
  // The decrease button's template root is itself the rail; the checked cast turns a changed
  // template into a failed assertion.
  auto* schiene = dynamic_cast<Schiene*>(static_cast<Control*>(ab)->get_Vorlagenwurzel().get());
  ASSERT_TRUE(schiene);
  EXPECT_EQ(schiene->Richtung(), true);
  r.regler->SetValue(Slider::OrientationProperty, ui::Orientation::Horizontal);
  // No layout in between: the rail has to see the slider's new orientation at once.
  EXPECT_EQ(schiene->Richtung(), false);
}

}  // namespace
}  // namespace ostrel::ui
