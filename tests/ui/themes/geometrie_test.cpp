// Text-free controls drawn by their Fluent templates equal, pixel for pixel, the shapes
// their templates describe recorded straight into a drawing list with the theme's brushes
// and sizes, in the light and the dark theme: plain and accent buttons in four states,
// the progress bar's line and indicator, the switch's pill and knob off and on, the check
// box unmarked, marked, indeterminate and with its focus frame, the radio button both
// ways, the slider, the scroll bar both ways with and without the pointer, and the text
// field plain, focused and in error. A wrong alignment, size, radius, fill or order shows
// here. Each pair is written as PNG (control above, recorded shapes below) beside the
// test program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/pfadbauer.h"
#include "graphics/stift.h"
#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/png_schreiben.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/range_base.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/slider.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/toggle_switch.h"
#include "ui/core/werte.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {
namespace {

using graphics::BrushPtr;
using graphics::DrawingContext;
using graphics::Matrix;

// The theme the cells are drawn and recorded in: light, then dark.
ThemePtr& Thema() {
  static ThemePtr t;
  return t;
}

BrushPtr Pinsel(const PinselSchluessel& k) {
  BrushPtr p;
  EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(k, p));
  return p;
}
double Mass(const Schluessel<double>& k) {
  double w = 0;
  EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(k, w));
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

// The drawn border: a ring of the given thickness in the border brush; when both brushes
// are solid and of different colours, the border brush shades into the bottom one over
// the last 3 units of the height.
void Rand(DrawingContext& dc, const BrushPtr& rand, const BrushPtr& unten, double w, double h, double r, double d) {
  BrushPtr b = rand;
  const auto* o = dynamic_cast<const graphics::SolidColorBrush*>(rand.get());
  const auto* u = dynamic_cast<const graphics::SolidColorBrush*>(unten.get());
  if (o && u && !(o->get_Color() == u->get_Color())) {
    const graphics::GradientStop stops[] = {{0, o->get_Color()}, {1, u->get_Color()}};
    b = std::make_shared<const graphics::LinearGradientBrush>(stops, graphics::Point{0, h - 3}, graphics::Point{0, h});
  }
  Ring(dc, b, 0, 0, w, h, r, d);
}

struct Zelle {
  const char* was;
  int w, h;
  std::function<std::shared_ptr<Control>()> mache;
  std::function<void(DrawingContext&)> soll;
  // Room around the control for what draws outside its box (the focus frame).
  int rand = 0;
};

// A glyph of the 20 grid scaled into a g-square box at (x, y): the check mark and the
// dash stroked, the arrows filled.
void Glyphe(DrawingContext& dc, const BrushPtr& b, double x, double y, double g,
            std::initializer_list<std::pair<double, double>> punkte, bool strich) {
  const double s = g / 20;
  graphics::PathBuilder p;
  bool erster = true;
  for (const auto& [px, py] : punkte) {
    if (erster)
      p.MoveTo(x + px * s, y + py * s);
    else
      p.LineTo(x + px * s, y + py * s);
    erster = false;
  }
  if (strich) {
    dc.DrawGeometry(nullptr,
                    std::make_shared<const graphics::Pen>(b, 1.5 * s, graphics::PenLineJoin::Round,
                                                          graphics::PenLineCap::Round, 10),
                    p.Build(graphics::FillRule::EvenOdd));
  } else {
    p.Close();
    dc.DrawGeometry(b, nullptr, p.Build(graphics::FillRule::EvenOdd));
  }
}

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
                   EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(k.rund ? M.KreisRadius : M.KaestchenRadius, r));
                   Thickness d;
                   EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(M.KaestchenRand, d));
                   Flaeche(dc, Pinsel(k.geprueft ? F.Akzent : F.AltFlaeche), 0, y, g, g, r.TopLeft);
                   if (!k.geprueft) Ring(dc, Pinsel(F.RandStark), 0, y, g, g, r.TopLeft, d.Left);
                   if (k.geprueft) {
                     const double p = Mass(M.Punkt), a = Ganz((g - p) / 2);
                     Flaeche(dc, Pinsel(F.TextAufAkzent), a, y + a, p, p, p / 2);
                   }
                 }});
  }
  // The check box marked and indeterminate: the accent box with no outline, the mark
  // stroked across the box's 20 grid; and unmarked with its focus frame, whose outer ring
  // stands the gap outside the box, the inner ring inside it.
  struct Marke {
    const char* was;
    std::optional<bool> haken;
    bool fokus;
  };
  for (const Marke m : {Marke{"KaestchenHaken", true, false}, Marke{"KaestchenStrich", std::nullopt, false},
                        Marke{"KaestchenFokus", false, true}}) {
    z.push_back({m.was, 24, 32,
                 [m] {
                   auto c = std::make_shared<CheckBox>();
                   c->SetValue(FrameworkElement::StyleProperty, FluentVorlagen::Tabelle().CheckBoxStil);
                   c->set_IsChecked(m.haken);
                   if (m.fokus) c->SetValue(Control::IsFocusVisiblePropertyKey, true);
                   return std::static_pointer_cast<Control>(c);
                 },
                 [&F, &M, m](DrawingContext& dc) {
                   const double g = Mass(M.Kaestchen), y = Ganz((32 - g) / 2);
                   CornerRadius r;
                   EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(M.KaestchenRadius, r));
                   Thickness d;
                   EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(M.KaestchenRand, d));
                   const bool markiert = m.haken != std::optional<bool>(false);
                   Flaeche(dc, Pinsel(markiert ? F.Akzent : F.AltFlaeche), 0, y, g, g, r.TopLeft);
                   if (!markiert) Ring(dc, Pinsel(F.RandStark), 0, y, g, g, r.TopLeft, d.Left);
                   if (m.haken == true)
                     Glyphe(dc, Pinsel(F.TextAufAkzent), 0, y, g, {{5.5, 10.5}, {8.5, 13.5}, {14.5, 6.5}}, true);
                   if (!m.haken) Glyphe(dc, Pinsel(F.TextAufAkzent), 0, y, g, {{6, 10}, {14, 10}}, true);
                   if (m.fokus) {
                     const double dicke = Mass(M.FokusDicke), innen = Mass(M.FokusInnenDicke),
                                  abstand = Mass(M.FokusAbstand);
                     Ring(dc, Pinsel(F.FokusAussen), -abstand, -abstand, 24 + 2 * abstand, 32 + 2 * abstand,
                          r.TopLeft + abstand, dicke);
                     Ring(dc, Pinsel(F.FokusInnen), dicke - abstand, dicke - abstand, 24 + 2 * (abstand - dicke),
                          32 + 2 * (abstand - dicke), r.TopLeft + abstand - dicke, innen);
                   }
                 },
                 m.fokus ? 4 : 0});
  }
  // The slider at 40 of 100: the rail of thickness 4 across the middle, the passed part
  // in the foreground, the rest in the background; the knob (its fill, a ring in the
  // border brush, which the light theme leaves to the fallback) with the dot centred.
  z.push_back({"Regler", 120, 32,
               [] {
                 auto r = std::make_shared<Slider>();
                 r->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().ReglerStil);
                 r->SetValue(RangeBase::MaximumProperty, 100.0);
                 r->SetValue(RangeBase::ValueProperty, 40.0);
                 return std::static_pointer_cast<Control>(r);
               },
               [&F, &M](DrawingContext& dc) {
                 const double k = Mass(M.GriffGroesse), p = Mass(M.ReglerPunkt), o = (120 - k) * 0.4;
                 Flaeche(dc, Pinsel(F.Akzent), 0, 14, Ganz(o), 4, 2);
                 Flaeche(dc, Pinsel(F.RandStark), Ganz(o + k), 14, 120 - Ganz(o + k), 4, 2);
                 const double x = Ganz(o), y = Ganz((32 - k) / 2);
                 Flaeche(dc, Pinsel(F.KnopfFlaeche), x, y, k, k, k / 2);
                 // The theme's thumb ring, else the plain border (the light theme has
                 // none).
                 BrushPtr rand;
                 if (!Thema()->get_Woerterbuch().TryGet(ThemeFarben::Alle().GriffRand, rand) || !rand)
                   rand = Pinsel(F.Rand);
                 Ring(dc, rand, x, y, k, k, k / 2);
                 Flaeche(dc, Pinsel(F.Akzent), x + Ganz((k - p) / 2), y + Ganz((k - p) / 2), p, p, p / 2);
               }});
  // The scroll bar at 30 of 100 with a viewport of 40, both ways, with and without the
  // pointer: the arrow buttons keep their room while hidden, the track between them
  // places the thumb (never shorter than 8), which the bar's thickness centres across;
  // under the pointer the bar's rounded background, the arrows and a thicker thumb.
  for (const bool senkrecht : {true, false}) {
    for (const bool ueber : {false, true}) {
      const char* namen[2][2] = {{"LeisteWaagrecht", "LeisteWaagrechtUeber"},
                                 {"LeisteSenkrecht", "LeisteSenkrechtUeber"}};
      z.push_back({namen[senkrecht][ueber], senkrecht ? 12 : 48, senkrecht ? 48 : 12,
                   [senkrecht, ueber] {
                     auto b = std::make_shared<ScrollBar>();
                     b->SetValue(FrameworkElement::StyleProperty, FluentVorlagen::Tabelle().ScrollBarStil);
                     b->SetValue(ScrollBar::OrientationProperty,
                                 senkrecht ? Orientation::Vertical : Orientation::Horizontal);
                     b->SetValue(RangeBase::MaximumProperty, 100.0);
                     b->SetValue(RangeBase::ValueProperty, 30.0);
                     b->SetValue(ScrollBar::ViewportSizeProperty, 40.0);
                     b->SetValue(UIElement::IsPointerOverPropertyKey, ueber);
                     return std::static_pointer_cast<Control>(b);
                   },
                   [&F, &M, senkrecht, ueber](DrawingContext& dc) {
                     const double t = Mass(M.Leistendicke), l = 48 - 2 * t;
                     const double lang = std::min(l, std::max(std::min(8.0, l), l * 40 / (100 + 40)));
                     const double von = Ganz(t + (l - lang) * 0.3), bis = Ganz(t + (l - lang) * 0.3 + lang);
                     const double m = std::max(0.0, (t - Mass(ueber ? M.GriffdickeUeber : M.Griffdicke)) / 2);
                     CornerRadius r;
                     EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(M.GriffRadius, r));
                     const BrushPtr griff = Pinsel(ThemeFarben::Alle().LeisteGriff);
                     if (ueber) {
                       Flaeche(dc, Pinsel(F.LeisteFlaeche), 0, 0, senkrecht ? t : 48, senkrecht ? 48 : t, t / 2);
                       const BrushPtr pfeil = Pinsel(F.TextSekundaer);
                       if (senkrecht) {
                         Glyphe(dc, pfeil, 0, 0, t, {{10, 7.5}, {14, 12.5}, {6, 12.5}}, false);
                         Glyphe(dc, pfeil, 0, 48 - t, t, {{10, 12.5}, {6, 7.5}, {14, 7.5}}, false);
                       } else {
                         Glyphe(dc, pfeil, 0, 0, t, {{7.5, 10}, {12.5, 6}, {12.5, 14}}, false);
                         Glyphe(dc, pfeil, 48 - t, 0, t, {{12.5, 10}, {7.5, 14}, {7.5, 6}}, false);
                       }
                     }
                     if (senkrecht)
                       Flaeche(dc, griff, m, von, t - 2 * m, bis - von, r.TopLeft);
                     else
                       Flaeche(dc, griff, von, m, bis - von, t - 2 * m, r.TopLeft);
                   }});
    }
  }
  // Buttons, plain and accent, at rest, under the pointer, pressed and disabled: the fill
  // of the state, then the drawn border with the bottom edge of the state; the focus
  // frame hidden.
  for (const bool akzent : {false, true}) {
    for (int stand = 0; stand < 4; ++stand) {
      static const char* namen[2][4] = {{"Knopf0", "Knopf1", "Knopf2", "Knopf3"},
                                        {"Akzent0", "Akzent1", "Akzent2", "Akzent3"}};
      z.push_back({namen[akzent][stand], 40, 32,
                   [akzent, stand] {
                     std::shared_ptr<ButtonBase> b;
                     if (akzent)
                       b = std::make_shared<Button>();
                     else
                       b = std::make_shared<RepeatButton>();
                     const FluentTabelle& t = FluentVorlagen::Tabelle();
                     b->SetValue(FrameworkElement::StyleProperty, akzent ? t.ButtonStil : t.ButtonBaseStil);
                     b->SetValue(UIElement::IsEnabledProperty, stand != 3);
                     b->SetValue(UIElement::IsPointerOverPropertyKey, stand == 1 || stand == 2);
                     b->SetValue(ButtonBase::IsPressedPropertyKey, stand == 2);
                     return std::static_pointer_cast<Control>(b);
                   },
                   [&F, &M, akzent, stand](DrawingContext& dc) {
                     const auto& T = ThemeFarben::Alle();
                     CornerRadius r;
                     EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(M.Eckenradius, r));
                     Thickness d;
                     EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(M.Randdicke, d));
                     const PinselSchluessel* fuellung[2][4] = {
                         {&F.Flaeche, &F.FlaecheUeber, &F.FlaecheGedrueckt, &F.FlaecheAus},
                         {&F.Akzent, &F.AkzentUeber, &F.AkzentGedrueckt, &F.AkzentAus}};
                     Flaeche(dc, Pinsel(*fuellung[akzent][stand]), 0, 0, 40, 32, r.TopLeft);
                     BrushPtr rand, unten;
                     if (akzent) {
                       rand = Pinsel(F.AkzentRand);
                       unten = Pinsel(stand >= 2 ? F.AkzentRand : F.AkzentRandUnten);
                     } else {
                       rand = stand == 1 ? Pinsel(T.RandUeber) : Pinsel(F.Rand);
                       unten = stand >= 2 ? Pinsel(F.Rand) : Pinsel(F.RandUnten);
                       // Under the pointer the bottom edge takes the hover border only
                       // when it differs from the plain one.
                       const auto* ueber = dynamic_cast<const graphics::SolidColorBrush*>(Pinsel(T.RandUeber).get());
                       const auto* schlicht = dynamic_cast<const graphics::SolidColorBrush*>(Pinsel(F.Rand).get());
                       if (stand == 1 && ueber && schlicht && !(ueber->get_Color() == schlicht->get_Color()))
                         unten = Pinsel(T.RandUeber);
                     }
                     Rand(dc, rand, unten, 40, 32, r.TopLeft, d.Top);
                   }});
    }
  }
  // The text field plain, focused and with an error: the background, the drawn border
  // (the error's red all round), and the focus line along the bottom with only the bottom
  // corners rounded, shown while focused or in error.
  for (int fall = 0; fall < 3; ++fall) {
    static const char* namen[] = {"Feld", "FeldFokus", "FeldFehler"};
    z.push_back({namen[fall], 64, 32,
                 [fall] {
                   auto f = std::make_shared<TextBox>();
                   f->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().FeldStil);
                   if (fall == 1) f->SetValue(UIElement::IsFocusedPropertyKey, true);
                   if (fall == 2) Validation::SetzeFehler(*f, u"!");
                   return std::static_pointer_cast<Control>(f);
                 },
                 [&F, &M, fall](DrawingContext& dc) {
                   CornerRadius r;
                   EXPECT_TRUE(Thema()->get_Woerterbuch().TryGet(M.FeldRadius, r));
                   // Focused, the theme's focus border when it holds a brush there.
                   BrushPtr fokusRand;
                   Thema()->get_Woerterbuch().TryGet(ThemeFarben::Alle().FeldRandFokus, fokusRand);
                   Flaeche(dc, Pinsel(fall == 1 ? F.EingabeAktiv : F.Flaeche), 0, 0, 64, 32, r.TopLeft);
                   if (fall == 2)
                     Rand(dc, Pinsel(F.Kritisch), Pinsel(F.Kritisch), 64, 32, r.TopLeft, 1);
                   else if (fall == 1 && fokusRand)
                     Rand(dc, fokusRand, fokusRand, 64, 32, r.TopLeft, 1);
                   else
                     Rand(dc, Pinsel(F.Rand), Pinsel(F.RandStark), 64, 32, r.TopLeft, 1);
                   if (fall == 0) return;
                   const double l = Mass(M.FokuslinieDicke);
                   dc.PushTransform(Matrix::CreateTranslation(0, 32 - l));
                   auto g = graphics::PathGeometry::EigenerPuffer(true, 1, graphics::FillRule::EvenOdd);
                   const CornerRadius a = CornerRadius(0, 0, r.BottomRight, r.BottomLeft).Aussen(64, l);
                   CornerRadius::Setze(
                       *g, 0,
                       CornerRadius::Berechne(
                           CornerRadius::ZuEllipsen(a.TopLeft, a.TopRight, a.BottomRight, a.BottomLeft), {0, 0, 64, l}),
                       true);
                   g->Fertig();
                   dc.DrawGeometry(Pinsel(fall == 2 ? F.Kritisch : F.Akzent), nullptr, g);
                   dc.Pop();
                 }});
  }
  return z;
}

TEST(FluentGeometrie, TextFreeCellsEqualTheirShapes) {
  Fluent::Installiere();
  for (const bool dunkel : {false, true}) {
    Thema() = Fluent::Standardtheme(dunkel);
    for (const Zelle& z : Zellen()) {
      SCOPED_TRACE(std::string(z.was) + (dunkel ? " dunkel" : " hell"));
      auto c = z.mache();
      c->SetValue(FrameworkElement::ThemeProperty, Thema());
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
      const int w = z.w + 2 * z.rand, h = z.h + 2 * z.rand;
      const auto verschoben = [&z](const std::function<void(DrawingContext&)>& male) {
        return [&z, &male](DrawingContext& dc) {
          dc.PushTransform(Matrix::CreateTranslation(z.rand, z.rand));
          male(dc);
          dc.Pop();
        };
      };
      const auto ist = Male(w, h, verschoben([&](DrawingContext& dc) { c->Zeichne(&dc); }));
      const auto soll = Male(w, h, verschoben(z.soll));
      std::vector<std::uint32_t> beide(ist);
      beide.insert(beide.end(), soll.begin(), soll.end());
      EXPECT_TRUE(graphics::test::SchreibePng(
          std::string("fluent_geometrie_") + z.was + (dunkel ? "_dunkel" : "") + ".png", w, 2 * h, beide));
      int anders = 0;
      std::string erstes;
      for (std::size_t i = 0; i < ist.size(); ++i) {
        if (ist[i] == soll[i]) continue;
        if (anders++ == 0)
          erstes = "(" + std::to_string(i % static_cast<std::size_t>(w)) + ", " +
                   std::to_string(i / static_cast<std::size_t>(w)) + "): " + std::to_string(ist[i]) + " statt " +
                   std::to_string(soll[i]);
      }
      EXPECT_EQ(anders, 0) << erstes;
      // Not a blank cell that equals a blank recording.
      int gefuellt = 0;
      for (const std::uint32_t p : soll) gefuellt += p != 0xFFF3F3F3u;
      EXPECT_GT(gefuellt, 0);
    }
  }
}

}  // namespace
}  // namespace ostrel::ui
