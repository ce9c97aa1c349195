// The range slider: blocking coercion with MinSeparation, one ValuesChanged per
// change, the two-thumb track's layout, thumb drags, keys and presses on the track.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/range_slider.h"

namespace ostrel::ui {
namespace {

using namespace test;

graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

// What is set and what applies are two things: the slider keeps the number it was given and
// derives the effective value from it, the other thumb and the limits. That is why loosening a
// limit can bring an earlier number back.
TEST(RangeSlider, ErzwingungUndMeldung) {
  RangeSlider s;
  std::vector<BereichGeaendertArgs> gehört;
  auto abo = s.add_ValuesChanged([&](RangeSlider&, const BereichGeaendertArgs& a) { gehört.push_back(a); });
  s.SetValue(RangeSlider::LowerValueProperty, 30.0);
  s.SetValue(RangeSlider::UpperValueProperty, 20.0);  // blocked by the lower value
  EXPECT_EQ(s.GetValue(RangeSlider::UpperValueProperty), 30);
  s.SetValue(RangeSlider::UpperValueProperty, 70.0);
  s.SetValue(RangeSlider::MinSeparationProperty, 10.0);
  // With the upper value at 70 and a separation of 10, the lower may reach only 60, but the 65 is
  // remembered.
  s.SetValue(RangeSlider::LowerValueProperty, 65.0);
  EXPECT_EQ(s.GetValue(RangeSlider::LowerValueProperty), 60);
  // The lower value is lifted to 80 and the upper to 80 + 10 = 90.
  s.SetValue(RangeSlider::MinimumProperty, 80.0);  // pushes both at once: one report
  EXPECT_EQ(s.GetValue(RangeSlider::LowerValueProperty), 80);
  EXPECT_EQ(s.GetValue(RangeSlider::UpperValueProperty), 90);
  // Coerced again from the stored 65 and 70: the lower first, then the upper above it.
  s.SetValue(RangeSlider::MinimumProperty, 0.0);
  EXPECT_EQ(s.GetValue(RangeSlider::LowerValueProperty), 65);
  EXPECT_EQ(s.GetValue(RangeSlider::UpperValueProperty), 75);
  // The four numbers are old lower, old upper, new lower and new upper. Setting the separation to
  // 10 while the values stood at 30 and 70 moved neither thumb, so it has no entry.
  const std::vector<BereichGeaendertArgs> erwartet = {
      {0, 100, 30, 100}, {30, 100, 30, 30}, {30, 30, 30, 70}, {30, 70, 60, 70}, {60, 70, 80, 90}, {80, 90, 65, 75}};
  EXPECT_EQ(gehört, erwartet);
  // An unusable separation quietly becomes 0, whereas NaN as a value throws, as checked below.
  for (double w : {-5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    s.SetValue(RangeSlider::MinSeparationProperty, w);
    EXPECT_EQ(s.GetValue(RangeSlider::MinSeparationProperty), 0) << w;
  }
  EXPECT_THROW(s.SetValue(RangeSlider::LowerValueProperty, std::numeric_limits<double>::quiet_NaN()), ArgumentFehler);
  EXPECT_THROW(s.SetValue(RangeSlider::TickPlacementProperty, static_cast<TickPlacement>(4)), ArgumentFehler);
  EXPECT_THROW(RangeSlider::Baue(nullptr), NullArgumentFehler);
}

// A slider 112 wide with thumbs 12 wide leaves 100 units of travel for the values 0 to 100, so one
// unit of distance is one step of value. The numbers in the tests below rely on this. The panel is
// declared before the bank because the bank is built from it.
struct Doppelbank {
  std::shared_ptr<Feld> tafel = NeuesFeld("tafel");
  std::shared_ptr<RangeSlider> regler = std::make_shared<RangeSlider>();
  Fensterbank bank{tafel, 300, 100};
  Doppelbank() {
    regler->SetValue(Control::BackgroundProperty, Farbe(200, 200, 200));
    tafel->AddVisualChild(regler.get());
    tafel->lagen.push_back({0, 0, 112, 20});
    tafel->InvalidateMeasure();
    bank.Layout();
  }
  Doppelbahn& Bahn() { return *regler->get_Bahn(); }
};

TEST(RangeSlider, VorlageUndLage) {
  Doppelbank d;
  auto* wurzel = d.regler->get_Vorlagenwurzel().get();
  ASSERT_EQ(wurzel->get_Kinderzahl(), 3);
  EXPECT_EQ(wurzel->GetVisualChild(2), d.regler->get_Bahn().get());
  auto& b = d.Bahn();
  // Later children are drawn over earlier ones: the rail lies at the bottom and the upper thumb on
  // top.
  ASSERT_EQ(b.get_Kinderzahl(), 4);
  EXPECT_EQ(b.GetVisualChild(0), b.get_Schiene().get());
  EXPECT_EQ(b.GetVisualChild(3), b.get_Oben().get());
  EXPECT_EQ(d.regler->GetTemplateChild<BereichsGriff>(u"PART_LowerThumb"), b.get_Unten());
  // Rail and thumbs are centred in the height of 20: (20 - 4) / 2 = 8 and (20 - 12) / 2 = 4.
  EXPECT_EQ(b.get_Schiene()->get_Lage(), (Rect{0, 8, 112, 4}));
  EXPECT_EQ(b.get_Unten()->get_Lage(), (Rect{0, 4, 12, 12}));
  EXPECT_EQ(b.get_Oben()->get_Lage(), (Rect{100, 4, 12, 12}));
  d.regler->SetValue(RangeSlider::LowerValueProperty, 20.0);
  d.regler->SetValue(RangeSlider::UpperValueProperty, 50.0);
  d.bank.Layout();
  EXPECT_EQ(b.get_Unten()->get_Lage().X, 20);
  // The span runs between the thumbs' centres, from 20 + 6 = 26 to 50 + 6 = 56, which makes it 30
  // wide.
  EXPECT_EQ(b.get_Spanne()->get_Lage(), (Rect{26, 8, 30, 4}));
  d.regler->SetValue(RangeSlider::IsDirectionReversedProperty, true);
  d.bank.Layout();
  // Reversed, the lower thumb is measured from the other end: 100 - 20 = 80.
  EXPECT_EQ(b.get_Unten()->get_Lage().X, 80);
}

TEST(RangeSlider, ZiehenTastenUndDruck) {
  Doppelbank d;
  auto& b = d.Bahn();
  // Hits the middle of the lower thumb, which covers 0 to 12 at value 0.
  d.bank.Druecke(6, 6);
  ASSERT_TRUE(b.get_Unten()->get_IsDragging());
  d.bank.Bewege(36, 6, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(d.regler->GetValue(RangeSlider::LowerValueProperty), 30);
  d.bank.Bewege(536, 6, 1, ZeigerArt::Maus, ZeigerTasten::Links);  // up to the upper value
  EXPECT_EQ(d.regler->GetValue(RangeSlider::LowerValueProperty), 100);
  // The drag counts from the point of the press, 16 - 6 = 10, so the overshoot to 536 does not
  // have to be undone first.
  d.bank.Bewege(16, 6, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  d.bank.Lasse(16, 6);
  d.bank.Layout();
  EXPECT_EQ(d.regler->GetValue(RangeSlider::LowerValueProperty), 10);
  // Focus decides which thumb the keys move. From 100, Left takes off 1 and PageDown 10; Home
  // stops at the lower value of 10, not at the minimum.
  d.bank.eingabe.Fokussiere(b.get_Oben().get());
  EXPECT_FALSE(d.regler->get_AktivUnten());
  d.bank.Taste(Key::Left);
  EXPECT_EQ(d.regler->GetValue(RangeSlider::UpperValueProperty), 99);
  d.bank.Taste(Key::PageDown);
  EXPECT_EQ(d.regler->GetValue(RangeSlider::UpperValueProperty), 89);
  d.bank.Taste(Key::Home);
  EXPECT_EQ(d.regler->GetValue(RangeSlider::UpperValueProperty), 10);
  d.bank.Taste(Key::End);
  d.bank.Layout();
  // A press on the track takes the nearer thumb and follows.
  d.bank.Druecke(76, 6);
  // The thumb's centre jumps to the pointer, 76 - 6 = 70. The upper thumb, centred at 106, is
  // nearer than the lower one at 16. The layout before the press matters, as End has only just
  // moved the upper thumb.
  EXPECT_EQ(d.regler->GetValue(RangeSlider::UpperValueProperty), 70);
  d.bank.Bewege(86, 6, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(d.regler->GetValue(RangeSlider::UpperValueProperty), 80);
  d.bank.Lasse(86, 6);
  // Letting go also ends the capture of pointer 1; otherwise its later moves would still go to the
  // slider.
  EXPECT_EQ(d.bank.eingabe.Fang(1), nullptr);
}

// The colour for the disabled state is looked up as a resource, so an entry on the slider itself
// reaches both the rail and the span. Comparing the brush pointers shows that this very entry was
// used.
TEST(RangeSlider, AusgeschaltetMitThemaFarbe) {
  Doppelbank d;
  auto grau = Farbe(9, 9, 9);
  auto w = ResourceDictionary::Neu();
  w->Setze<const graphics::Brush>(RangeSlider::SpurAus(), grau);
  d.regler->set_Resources(w);
  d.regler->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(d.Bahn().get_Schiene()->GetValue(Border::BackgroundProperty), grau);
  EXPECT_EQ(d.Bahn().get_Spanne()->GetValue(Border::BackgroundProperty), grau);
}

}  // namespace
}  // namespace ostrel::ui
