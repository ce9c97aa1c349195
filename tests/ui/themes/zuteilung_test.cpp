// Redrawing allocates nothing (counted by the replaced operator new of
// bench/zuteilungen.cpp): an unchanged border, one alternating between 4 heights with a
// shaded bottom, and an unchanged glyph.
#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "graphics/zeichenkontext.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_rand.h"

namespace ostrel::ui {
namespace {

// Counts the allocations of repeated Arrange, Open, OnRender and Close rounds on one element, with
// one reusable list taking the drawing each time. Two uncounted passes over the heights come
// first, so whatever is allocated on first use stays out of the difference that the tests compare
// with zero.
long Zuteilungen(FrameworkElement& e, const std::vector<double>& hoehen, int runden) {
  const auto liste = graphics::DrawingList::CreateReusable();
  graphics::DrawingContext dc;
  const auto einmal = [&](double h) {
    e.Arrange(0, 0, 120, h);
    dc.Open(liste);
    e.OnRender(dc);
    (void)dc.Close();
  };
  for (int i = 0; i < 2; ++i)
    for (double h : hoehen) einmal(h);
  const long vorher = zuteilungen.load();
  for (int i = 0; i < runden; ++i)
    for (double h : hoehen) einmal(h);
  // Guards the count: an element that drew nothing would also allocate nothing. One command after
  // many rounds further shows that opening the list again replaces its content instead of adding
  // to it.
  EXPECT_EQ(liste->get_Commands().size(), 1u);
  return zuteilungen.load() - vorher;
}

TEST(FluentZuteilungen, NeuzeichnenOhneZuteilung) {
  auto rand = std::make_shared<FluentRand>();
  rand->SetValue(FluentRand::RandProperty, Fluent::Pinsel(0x0F000000));
  rand->SetValue(FluentRand::UntenProperty, Fluent::Pinsel(0x29000000));
  rand->SetValue(FluentRand::CornerRadiusProperty, CornerRadius(4));
  rand->Measure(120, 32);
  EXPECT_EQ(Zuteilungen(*rand, {32}, 100), 0);
  // Four heights times 50 passes make 200 counted redraws, after 8 uncounted ones.
  EXPECT_EQ(Zuteilungen(*rand, {24, 32, 40, 48}, 50), 0);

  auto glyphe = std::make_shared<FluentGlyphe>();
  glyphe->SetValue(FluentGlyphe::FuellungProperty, Fluent::Pinsel(0xE4000000));
  for (GlyphenForm f : {GlyphenForm::Haken, GlyphenForm::PfeilUnten}) {
    glyphe->SetValue(FluentGlyphe::FormProperty, f);
    glyphe->Measure(120, 16);
    EXPECT_EQ(Zuteilungen(*glyphe, {16}, 100), 0);
  }
}

}  // namespace
}  // namespace ostrel::ui
