// Text-free controls drawn by their Fluent templates equal, pixel for pixel, the shapes
// their templates describe recorded straight into a drawing list with the theme's
// brushes and sizes: the progress bar's line and indicator, the switch's pill and knob
// off and on, the check box unmarked and the radio button both ways. A wrong alignment, size, radius, fill or order shows here. Each pair is
// written as PNG (control above, recorded shapes below) beside the test program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/png_schreiben.h"
#include "ui/controls/range_base.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/toggle_switch.h"
#include "ui/core/werte.h"
#include "ui/themes/basis/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {
namespace {

using graphics::BrushPtr;
using graphics::DrawingContext;
using graphics::Matrix;

const ThemePtr& Hell() {
  static const ThemePtr t = Fluent::Standardtheme(false);
  return t;
}

BrushPtr Pinsel(const PinselSchluessel& k) {
  BrushPtr p;
  EXPECT_TRUE(Hell()->get_Woerterbuch().TryGet(k, p));
  return p;
}
double Mass(const Schluessel<double>& k) {
  double w = 0;
  EXPECT_TRUE(Hell()->get_Woerterbuch().TryGet(k, w));
  return w;
}

// Layout places elements on whole pixels.
double Ganz(double v) { return std::round(v); }

// A filled rounded rectangle at (x, y), as a border fills its area.
void Flaeche(DrawingContext& dc, const BrushPtr& b, double x, double y, double w, double h, double r) {
  dc.PushTransform(Matrix::CreateTranslation(x, y));
  if (r == 0) {
    dc.DrawRectangle(b, nullptr, {0, 0, w, h});
  } else {
    auto g = graphics::PathGeometry::EigenerPuffer(true, 1, graphics::FillRule::EvenOdd);
    const CornerRadius a = CornerRadius(r).Aussen(w, h);
    CornerRadius::Setze(*g, 0,
                        CornerRadius::Berechne(CornerRadius::ZuEllipsen(a.TopLeft, a.TopRight, a.BottomRight, a.BottomLeft),
                                               {0, 0, w, h}),
                        true);
    g->Fertig();
    dc.DrawGeometry(b, nullptr, g);
  }
  dc.Pop();
}
// A ring of width d along the rounded rectangle's edge.
void Ring(DrawingContext& dc, const BrushPtr& b, double x, double y, double w, double h, double r, double d = 1) {
  dc.PushTransform(Matrix::CreateTranslation(x, y));
  auto g = graphics::PathGeometry::EigenerPuffer(true, 2, graphics::FillRule::EvenOdd);
  CornerRadius(r).FuelleRing(*g, true, 0, 0, w, h, d, d, d, d);
  dc.DrawGeometry(b, nullptr, g);
  dc.Pop();
}

struct Zelle {
  const char* was;
  int w, h;
  std::function<std::shared_ptr<Control>()> mache;
  std::function<void(DrawingContext&)> soll;
};

std::vector<std::uint32_t> Male(int w, int h, const std::function<void(DrawingContext&)>& male) {
  raster::PixelFlaeche bild(w, h);
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  DrawingContext dc;
  male(dc);
  raster::Rasterisierer().Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

std::vector<Zelle> Zellen() {
  const auto& F = Fluent::Farben::Alle();
  const auto& M = ThemeMasse::Alle();
  std::vector<Zelle> z;
  for (const double wert : {0.0, 40.0, 100.0}) {
    z.push_back({wert == 0 ? "Balken0" : wert == 40 ? "Balken40" : "Balken100", 120, 8,
                 [wert] {
                   auto b = std::make_shared<ProgressBar>();
                   b->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().BalkenStil);
                   b->SetValue(RangeBase::ValueProperty, wert);
                   return std::static_pointer_cast<Control>(b);
                 },
                 [&F, &M, wert](DrawingContext& dc) {
                   // The line across the middle, then the indicator over the value's share.
                   const double linie = Mass(M.BalkenLinie), anzeiger = Mass(M.BalkenAnzeiger);
                   Flaeche(dc, Pinsel(F.RandStark), 0, Ganz((8 - linie) / 2), 120, linie, linie > 1 ? linie / 2 : 0);
                   if (wert > 0)
                     Flaeche(dc, Pinsel(F.Akzent), 0, Ganz((8 - anzeiger) / 2), Ganz(120 * wert / 100), anzeiger,
                             anzeiger / 2);
                 }});
  }
  for (const bool an : {false, true}) {
    // The style's minimum height (the buttons' height) wins over a smaller cell.
    z.push_back({an ? "SchalterAn" : "SchalterAus", 44, 32,
                 [an] {
                   auto s = std::make_shared<ToggleSwitch>();
                   s->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().KippschalterStil);
                   s->set_IsChecked(an);
                   return std::static_pointer_cast<Control>(s);
                 },
                 [&F, &M, an](DrawingContext& dc) {
                   // The pill centred in the cell's height, its knob centred in the pill,
                   // (H − K) / 2 in from the end the state names.
                   const double w = Mass(M.KippBreite), h = Mass(M.KippHoehe), k = Mass(M.KippKnopf);
                   const double y = Ganz((32 - h) / 2), e = (h - k) / 2;
                   Flaeche(dc, Pinsel(an ? F.Akzent : F.AltFlaeche), 0, y, w, h, h / 2);
                   if (!an) Ring(dc, Pinsel(F.RandStark), 0, y, w, h, h / 2);
                   Flaeche(dc, Pinsel(an ? F.TextAufAkzent : F.TextSekundaer), Ganz(an ? w - k - e : e), y + Ganz(e), k, k,
                           k / 2);
                 }});
  }
  // The box on the left, centred in the button height; its radius and ring width are
  // the control's own (the style's keys); the radio's dot centred in the box.
  struct Kasten {
    const char* was;
    bool rund;
    bool geprueft;
  };
  for (const Kasten k : {Kasten{"KaestchenLeer", false, false}, Kasten{"KreisLeer", true, false},
                         Kasten{"KreisGewaehlt", true, true}}) {
    z.push_back({k.was, 24, 32,
                 [k] {
                   std::shared_ptr<ToggleButton> c;
                   if (k.rund) c = std::make_shared<RadioButton>();
                   else c = std::make_shared<CheckBox>();
                   const FluentTabelle& t = FluentVorlagen::Tabelle();
                   c->SetValue(FrameworkElement::StyleProperty, k.rund ? t.RadioButtonStil : t.CheckBoxStil);
                   c->set_IsChecked(k.geprueft);
                   return std::static_pointer_cast<Control>(c);
                 },
                 [&F, &M, k](DrawingContext& dc) {
                   const double g = Mass(M.Kaestchen), y = Ganz((32 - g) / 2);
                   CornerRadius r;
                   EXPECT_TRUE(Hell()->get_Woerterbuch().TryGet(k.rund ? M.KreisRadius : M.KaestchenRadius, r));
                   Thickness d;
                   EXPECT_TRUE(Hell()->get_Woerterbuch().TryGet(M.KaestchenRand, d));
                   Flaeche(dc, Pinsel(k.geprueft ? F.Akzent : F.AltFlaeche), 0, y, g, g, r.TopLeft);
                   if (!k.geprueft) Ring(dc, Pinsel(F.RandStark), 0, y, g, g, r.TopLeft, d.Left);
                   if (k.geprueft) {
                     const double p = Mass(M.Punkt), a = Ganz((g - p) / 2);
                     Flaeche(dc, Pinsel(F.TextAufAkzent), a, y + a, p, p, p / 2);
                   }
                 }});
  }
  return z;
}

TEST(FluentGeometrie, TextFreeCellsEqualTheirShapes) {
  Fluent::Installiere();
  for (const Zelle& z : Zellen()) {
    SCOPED_TRACE(z.was);
    auto c = z.mache();
    c->SetValue(FrameworkElement::ThemeProperty, Hell());
    c->SetValue(FrameworkElement::WidthProperty, static_cast<double>(z.w));
    c->SetValue(FrameworkElement::HeightProperty, static_cast<double>(z.h));
    // Twice, as a window's layout runs it: the progress bar sizes its indicator while
    // it arranges.
    for (int i = 0; i < 2; ++i) {
      c->Measure(z.w, z.h);
      c->Arrange(0, 0, z.w, z.h);
    }
    ASSERT_EQ(c->get_Lage().Width, z.w);
    ASSERT_EQ(c->get_Lage().Height, z.h);
    const auto ist = Male(z.w, z.h, [&](DrawingContext& dc) { c->Zeichne(&dc); });
    const auto soll = Male(z.w, z.h, z.soll);
    std::vector<std::uint32_t> beide(ist);
    beide.insert(beide.end(), soll.begin(), soll.end());
    EXPECT_TRUE(graphics::test::SchreibePng(std::string("fluent_geometrie_") + z.was + ".png", z.w, 2 * z.h, beide));
    int anders = 0;
    std::string erstes;
    for (std::size_t i = 0; i < ist.size(); ++i) {
      if (ist[i] == soll[i]) continue;
      if (anders++ == 0)
        erstes = "(" + std::to_string(i % static_cast<std::size_t>(z.w)) + ", " +
                 std::to_string(i / static_cast<std::size_t>(z.w)) + "): " + std::to_string(ist[i]) + " statt " +
                 std::to_string(soll[i]);
    }
    EXPECT_EQ(anders, 0) << erstes;
    // Not a blank cell that equals a blank recording.
    int gefuellt = 0;
    for (const std::uint32_t p : soll) gefuellt += p != 0xFFF3F3F3u;
    EXPECT_GT(gefuellt, 0);
  }
}

}  // namespace
}  // namespace ostrel::ui
