// The drawn border and glyph: what each draws and when nothing, the shading brush and its
// 4-slot cache, the reused ring geometry, refused property values, pointer input passing
// through; pictures of borders, glyphs and the swatches of every brush key, whose pixels
// equal the same rings and paths recorded straight.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "graphics/pfadbauer.h"
#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_rand.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {
namespace {

using graphics::BrushPtr;
using graphics::Color;

// The colour is packed with alpha in the top byte, so 0xFF808080 is the opaque grey that the
// gradient test reads back as {255, 0x80, 0x80, 0x80}.
BrushPtr Voll(std::uint32_t argb) { return Fluent::Pinsel(argb); }

// Lays the element out by hand, with no parent or window, so OnRender finds a settled size. The
// callers set properties only afterwards, so a recording must take its brush, thickness and radius
// from the values current at that moment.
template <class E>
std::shared_ptr<E> Gelegt(double w, double h) {
  auto e = std::make_shared<E>();
  e->Measure(w, h);
  e->Arrange(0, 0, w, h);
  return e;
}

// Into a reusable list, as the element tree records: own geometries stay themselves.
std::vector<graphics::DrawingCommand> Aufnahme(FrameworkElement& e) {
  graphics::DrawingContext dc;
  dc.Open(graphics::DrawingList::CreateReusable());
  e.OnRender(dc);
  const auto liste = dc.Close();
  // Closing gives a null list when nothing was recorded. It becomes an empty vector, which is how
  // the tests for "draws nothing" see it.
  if (!liste) return {};
  // The commands are copied out because the list itself ends with this function. The copies still
  // point to the same brushes and geometries, so callers can compare them by address.
  return {liste->get_Commands().begin(), liste->get_Commands().end()};
}

// Each row spoils a single condition and keeps the others good, so a failure names the check that
// is missing.
TEST(FluentRand, ZeichnetNichtsOhnePinselDickeOderFlaeche) {
  struct Fall {
    const char* was;
    bool pinsel;
    double dicke, w, h;
  } faelle[] = {{"kein Rand", false, 1, 40, 20}, {"Dicke 0", true, 0, 40, 20}, {"Breite 0", true, 1, 0, 20},
                {"Hoehe 0", true, 1, 40, 0}};
  for (const auto& f : faelle) {
    auto r = Gelegt<FluentRand>(f.w, f.h);
    // Without the brush the property keeps its default. The thickness of 1 and the 40 by 20 box
    // would otherwise be enough to draw.
    if (f.pinsel) r->SetValue(FluentRand::RandProperty, Voll(0xFF808080));
    r->SetValue(FluentRand::DickeProperty, f.dicke);
    EXPECT_TRUE(Aufnahme(*r).empty()) << f.was;
  }
}

// Shading needs two plain colours that differ. With no bottom brush, an equal colour, or a
// gradient on either side, the border brush itself is used for the whole ring.
TEST(FluentRand, PinselDesRingsUndVerlauf) {
  const BrushPtr oben = Voll(0xFF808080);
  const graphics::GradientStop stops[] = {{0, {255, 1, 2, 3}}, {1, {255, 4, 5, 6}}};
  const BrushPtr verlauf = std::make_shared<const graphics::LinearGradientBrush>(stops, graphics::Point{}, graphics::Point{0, 1});
  struct Fall {
    const char* was;
    BrushPtr rand, unten;
    bool mitVerlauf;
  } faelle[] = {
      {"ohne Unten", oben, nullptr, false},
      {"gleiche Farbe", oben, Voll(0xFF808080), false},
      {"Rand ein Verlauf", verlauf, Voll(0xFF000000), false},
      {"Unten ein Verlauf", oben, verlauf, false},
      {"andere Farbe", oben, Voll(0xFF202020), true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    auto r = Gelegt<FluentRand>(60, 30);
    r->SetValue(FluentRand::RandProperty, f.rand);
    r->SetValue(FluentRand::UntenProperty, f.unten);
    const auto befehle = Aufnahme(*r);
    ASSERT_EQ(befehle.size(), 1u);
    EXPECT_EQ(befehle[0].Kind, graphics::DrawingCommandKind::DrawGeometry);
    EXPECT_EQ(befehle[0].Pen, nullptr);
    // Address equality shows that the element hands over its own ring and that the reusable list
    // does not swap it for a copy.
    EXPECT_EQ(befehle[0].Geometry.get(), r->get_Ring().get());
    if (!f.mitVerlauf) {
      // This compares the object, not just the colour: in the equal-colour case the bottom brush
      // comes from a separate Voll call, yet the recorded brush must be the one set as Rand.
      EXPECT_EQ(befehle[0].Brush.get(), f.rand.get());
      continue;
    }
    const auto* l = dynamic_cast<const graphics::LinearGradientBrush*>(befehle[0].Brush.get());
    ASSERT_NE(l, nullptr);
    // The blend covers only the last 3 units of the height: for a box 30 high it runs from y = 27
    // to y = 30, in the coordinates of the element. Above 27 the first stop's colour holds.
    EXPECT_EQ(l->get_StartPoint(), (graphics::Point{0, 27}));
    EXPECT_EQ(l->get_EndPoint(), (graphics::Point{0, 30}));
    ASSERT_EQ(l->get_Stops().size(), 2u);
    EXPECT_EQ(l->get_Stops()[0], (graphics::GradientStop{0, {255, 0x80, 0x80, 0x80}}));
    EXPECT_EQ(l->get_Stops()[1], (graphics::GradientStop{1, {255, 0x20, 0x20, 0x20}}));
    EXPECT_EQ(befehle[0].Brush.get(), Aufnahme(*r)[0].Brush.get());  // from the cache
  }
}

// The cache is asked directly, without layout or recording. A gradient is found again by its two
// colours and the height, because its start and end points depend on the height.
TEST(FluentRand, FuenfHoehenUeberschreibenDenAeltestenPlatz) {
  FluentRand r;
  const Color t{255, 200, 200, 200}, b{255, 20, 20, 20};
  // Holding on to the brushes matters for the address checks: one pushed out of the cache stays
  // alive here, so a newly built brush cannot land on its address and look like a hit.
  std::vector<BrushPtr> erste;
  for (double h : {10, 20, 30, 40, 50}) erste.push_back(r.Verlauf(t, b, h));
  for (std::size_t i = 0; i < erste.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(erste[i].get(), erste[j].get());
  // The fifth took the first slot; 20 … 50 are still there.
  EXPECT_NE(r.Verlauf(t, b, 10).get(), erste[0].get());
  // The miss for height 10 just above stored a brush too and pushed out the oldest entry left,
  // that of 20. So 30 is the one to ask for here; a check of 20 at this point would miss.
  EXPECT_EQ(r.Verlauf(t, b, 30).get(), erste[2].get());
  // Other colours are other entries.
  EXPECT_NE(r.Verlauf(b, t, 30).get(), erste[2].get());
}

// Going from square to round corners needs another ring object. A change of radius or thickness
// within the same kind refills the existing one, so its address stays while its points change.
TEST(FluentRand, RingWirdNurBeimWechselDerEckenartErsetzt) {
  auto r = Gelegt<FluentRand>(50, 20);
  r->SetValue(FluentRand::RandProperty, Voll(0xFF000000));
  Aufnahme(*r);
  const auto* eckig = r->get_Ring().get();
  ASSERT_NE(eckig, nullptr);
  r->SetValue(FluentRand::CornerRadiusProperty, CornerRadius(4));
  Aufnahme(*r);
  const auto* rund = r->get_Ring().get();
  EXPECT_NE(rund, eckig);
  // Taken by value, since the ring is refilled in place and a reference would show the new bounds
  // on both sides of the later comparison.
  const auto grenzen4 = r->get_Ring()->get_Bounds();
  r->SetValue(FluentRand::CornerRadiusProperty, CornerRadius(6));
  // Radius and thickness change together before a single recording, so one refill has to take in
  // both.
  r->SetValue(FluentRand::DickeProperty, 2.0);
  Aufnahme(*r);
  EXPECT_EQ(r->get_Ring().get(), rund);
  EXPECT_EQ(grenzen4, r->get_Ring()->get_Bounds());  // the outer edge stays
  // Refilled for the new thickness: the inner figure's corner moved in.
  const auto punkte = r->get_Ring()->get_Points();
  // The box is 50 by 20 and starts at 0, so a thickness of 2 puts the inner left edge at x = 2 and
  // the inner top edge at y = 2. With the old thickness they would lie at 1.
  EXPECT_TRUE(std::any_of(punkte.begin(), punkte.end(), [](const graphics::Point& p) { return p.X == 2 || p.Y == 2; }));
}

TEST(FluentRand, UngueltigeWerteWerdenAbgewiesen) {
  FluentRand r;
  // Start values that differ from the defaults of 1 and 0. The checks after the refusals can then
  // tell "old value kept" from "reset to default".
  r.SetValue(FluentRand::DickeProperty, 2.0);
  r.SetValue(FluentRand::CornerRadiusProperty, CornerRadius(3));
  // NaN fails every ordered comparison, so a plain test for d < 0 would let it through; infinity
  // is not negative either. Both need a check of their own.
  for (double d : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(r.SetValue(FluentRand::DickeProperty, d), ArgumentFehler) << d;
  EXPECT_EQ(r.GetValue(FluentRand::DickeProperty), 2.0);
  // One bad corner is enough to refuse the whole radius, wherever it sits: here the second is
  // negative, below the third is NaN.
  EXPECT_THROW(r.SetValue(FluentRand::CornerRadiusProperty, CornerRadius(1, -1, 1, 1)), ArgumentFehler);
  EXPECT_THROW(r.SetValue(FluentRand::CornerRadiusProperty, CornerRadius(1, 1, std::numeric_limits<double>::quiet_NaN(), 1)),
               ArgumentFehler);
  EXPECT_EQ(r.GetValue(FluentRand::CornerRadiusProperty), CornerRadius(3));
  FluentGlyphe g;
  g.SetValue(FluentGlyphe::FormProperty, GlyphenForm::PfeilRechts);
  // The cast compiles for a number that names no form, so the property has to check the range when
  // it is set. The arrow set before must survive the refusal.
  EXPECT_THROW(g.SetValue(FluentGlyphe::FormProperty, static_cast<GlyphenForm>(7)), ArgumentFehler);
  EXPECT_EQ(g.GetValue(FluentGlyphe::FormProperty), GlyphenForm::PfeilRechts);
  // Defaults.
  FluentRand frisch;
  // With a default thickness of 1, setting the brush alone is enough for a visible border. A glyph
  // needs both brush and form, since it starts as Keine.
  EXPECT_EQ(frisch.GetValue(FluentRand::DickeProperty), 1.0);
  EXPECT_EQ(frisch.GetValue(FluentRand::CornerRadiusProperty), CornerRadius(0));
  EXPECT_EQ(FluentGlyphe().GetValue(FluentGlyphe::FormProperty), GlyphenForm::Keine);
}

// Counts how often the element is asked to draw, then passes the call on so that the real drawing
// code still runs.
template <class Basis>
struct Zaehler : Basis {
  int zeichnungen = 0;
  void OnRender(DrawingContext& k) override {
    ++zeichnungen;
    Basis::OnRender(k);
  }
};

// Neither element is laid out here, so there is no area to paint. What counts is that OnRender is
// called again, not what it records.
TEST(FluentRand, JedeAenderungZeichnetNeu) {
  Zaehler<FluentRand> r;
  Zaehler<FluentGlyphe> g;
  // The first request brings the recording up to date, whatever state the previous change left.
  // The second must be served without drawing, and after the change exactly one new drawing is
  // due. A property that does not invalidate the recording would leave the count at vorher.
  const auto pruefe = [](auto& e, auto&& aendere, const char* was) {
    (void)e.EigeneZeichnung(false);
    // The baseline is read after the first request, because that one may draw or not depending on
    // what ran before.
    const int vorher = e.zeichnungen;
    (void)e.EigeneZeichnung(false);
    EXPECT_EQ(e.zeichnungen, vorher) << was;
    aendere();
    (void)e.EigeneZeichnung(false);
    EXPECT_EQ(e.zeichnungen, vorher + 1) << was;
  };
  pruefe(r, [&] { r.SetValue(FluentRand::RandProperty, Voll(0xFF102030)); }, "Rand");
  pruefe(r, [&] { r.SetValue(FluentRand::UntenProperty, Voll(0xFF405060)); }, "Unten");
  pruefe(r, [&] { r.SetValue(FluentRand::CornerRadiusProperty, CornerRadius(2)); }, "CornerRadius");
  pruefe(r, [&] { r.SetValue(FluentRand::DickeProperty, 3.0); }, "Dicke");
  // The form is still Keine at this point, so the new brush changes nothing visible, but it must
  // still cause a redraw.
  pruefe(g, [&] { g.SetValue(FluentGlyphe::FuellungProperty, Voll(0xFF102030)); }, "Fuellung");
  pruefe(g, [&] { g.SetValue(FluentGlyphe::FormProperty, GlyphenForm::Haken); }, "Form");
}

// Border and glyph are decoration: even where they paint, the element beneath must get the
// pointer.
TEST(FluentRand, ZeigerGehtDurchRandUndGlyphe) {
  for (bool glyphe : {false, true}) {
    auto flaeche = std::make_shared<Border>();
    flaeche->SetValue(Border::BackgroundProperty, Voll(0xFFFFFFFF));
    std::shared_ptr<FrameworkElement> kind;
    if (glyphe) {
      auto g = std::make_shared<FluentGlyphe>();
      // In the 40 by 40 box the scale is 2, which puts the arrow's corners at (20, 25), (12, 15)
      // and (28, 15). The point (20, 20) is therefore on painted area and (1, 1) is outside it.
      g->SetValue(FluentGlyphe::FormProperty, GlyphenForm::PfeilUnten);
      g->SetValue(FluentGlyphe::FuellungProperty, Voll(0xFF000000));
      kind = g;
    } else {
      auto r = std::make_shared<FluentRand>();
      r->SetValue(FluentRand::RandProperty, Voll(0xFF000000));
      // At 20 on each side of a 40 wide box the ring closes up at the centre, so both probe points
      // lie on the border's own paint.
      r->SetValue(FluentRand::DickeProperty, 20.0);
      kind = r;
    }
    flaeche->set_Child(kind);
    test::Fensterbank w(flaeche, 40, 40);
    EXPECT_FALSE(kind->HitTestCore(20, 20));
    EXPECT_FALSE(kind->HitTestCore(1, 1));
    for (auto [x, y] : {std::pair{20.0, 20.0}, std::pair{1.0, 1.0}}) {
      const auto treffer = flaeche->HitTest(x, y);
      EXPECT_EQ(treffer.get(), flaeche.get()) << glyphe << " " << x;
    }
    // Starts as null, so the comparison at the end also fails if the handler never ran.
    OstrelObject* quelle = nullptr;
    flaeche->AddHandler(UIElement::PointerPressedEvent, [&](UIElement&, PointerEventArgs& e) { quelle = e.get_Source(); });
    // The same rule through the real input path: the press goes in at the window, and the source
    // it reports must be the parent and not the child.
    w.Druecke(20, 20);
    EXPECT_EQ(quelle, flaeche.get());
  }
}

// Forms are defined on a 20 by 20 grid, scaled by the shorter side and centred along the longer.
// PfeilOben in a 10 by 10 box has scale 0.5, so its corners (10, 7.5), (14, 12.5) and (6, 12.5)
// give bounds from (3, 3.75) with size 4 by 2.5. PfeilRechts in 20 by 40 keeps scale 1 and moves
// down by 10.
TEST(FluentGlyphe, FormenAufDemZwanzigerRaster) {
  const BrushPtr pinsel = Voll(0xFF000000);
  struct Fall {
    GlyphenForm form;
    double w, h;
    graphics::Rect grenzen;  // of the recorded geometry
    bool strich;
  } faelle[] = {
      {GlyphenForm::Haken, 40, 20, {15.5, 6.5, 9, 7}, true},  // scale 1, shifted right by 10
      {GlyphenForm::Strich, 20, 20, {6, 10, 8, 0}, true},
      {GlyphenForm::PfeilOben, 10, 10, {3, 3.75, 4, 2.5}, false},
      {GlyphenForm::PfeilRechts, 20, 40, {7.5, 16, 5, 8}, false},
  };
  for (const auto& f : faelle) {
    auto g = Gelegt<FluentGlyphe>(f.w, f.h);
    g->SetValue(FluentGlyphe::FuellungProperty, pinsel);
    g->SetValue(FluentGlyphe::FormProperty, f.form);
    const auto befehle = Aufnahme(*g);
    ASSERT_EQ(befehle.size(), 1u);
    const auto& b = befehle[0];
    // The bounds are those of the bare points. Half the pen's width is not included, which is why
    // Strich has a height of 0.
    EXPECT_EQ(b.Geometry->get_Bounds(), f.grenzen) << b.Geometry->get_Bounds().ToString();
    if (f.strich) {
      EXPECT_EQ(b.Brush, nullptr);
      ASSERT_NE(b.Pen, nullptr);
      EXPECT_EQ(b.Pen->get_Brush().get(), pinsel.get());
      // The pen scales with the grid, 1.5 at scale 1. The 40 by 20 box also gives 1.5, since only
      // the shorter side counts.
      EXPECT_EQ(b.Pen->get_Thickness(), 1.5 * std::min(f.w, f.h) / 20);
      EXPECT_EQ(b.Pen->get_LineJoin(), graphics::PenLineJoin::Round);
      EXPECT_EQ(b.Pen->get_LineCap(), graphics::PenLineCap::Round);
      EXPECT_EQ(b.Pen->get_MiterLimit(), 10);
      EXPECT_TRUE(b.Pen->get_DashArray().empty());
      EXPECT_EQ(b.Geometry->get_Verbs().back(), graphics::PathVerb::LineTo);  // open
    } else {
      EXPECT_EQ(b.Brush.get(), pinsel.get());
      EXPECT_EQ(b.Pen, nullptr);
      EXPECT_EQ(b.Geometry->get_FillRule(), graphics::FillRule::EvenOdd);
      EXPECT_EQ(b.Geometry->get_Verbs().back(), graphics::PathVerb::Close);
    }
  }
  // Nothing without a brush, for Keine, or in an empty box.
  auto g = Gelegt<FluentGlyphe>(16, 16);
  // The three empty cases are tried apart: form without brush, then brush without form, then both
  // of them in a box of width 0.
  g->SetValue(FluentGlyphe::FormProperty, GlyphenForm::Haken);
  EXPECT_TRUE(Aufnahme(*g).empty());
  g->SetValue(FluentGlyphe::FuellungProperty, pinsel);
  g->SetValue(FluentGlyphe::FormProperty, GlyphenForm::Keine);
  EXPECT_TRUE(Aufnahme(*g).empty());
  auto leer = Gelegt<FluentGlyphe>(0, 16);
  leer->SetValue(FluentGlyphe::FuellungProperty, pinsel);
  leer->SetValue(FluentGlyphe::FormProperty, GlyphenForm::Haken);
  EXPECT_TRUE(Aufnahme(*leer).empty());
}

// ----- pictures

graphics::Matrix Verschiebung(double x, double y) { return graphics::Matrix::CreateTranslation(x, y); }

// Draws each border twice, once through the element and once from a ring and brush built here, and
// compares the pixels. The stored picture then guards against a change that would alter both ways
// alike.
TEST(FluentBilder, RaenderGleichDerGeradenAufnahme) {
  // Rows: radii 0, 4, 8, mixed; columns: thickness 1 and 2, each with an equal and a
  // differing bottom colour.
  const CornerRadius radien[] = {CornerRadius(0), CornerRadius(4), CornerRadius(8), CornerRadius(0, 8, 4, 12)};
  constexpr int zb = 100, zh = 50, w = 80, h = 32;
  raster::PixelFlaeche bild(4 * zb, 4 * zh), gerade(4 * zb, 4 * zh);
  raster::Rasterisierer r;
  const BrushPtr grund = Voll(0xFFF3F3F3), rand = Voll(0xFFC8C8C8);
  const Color unten{255, 0x40, 0x40, 0x40};
  // Both surfaces need the same opaque ground first, because the antialiased edges of the rings
  // blend with what lies below.
  for (auto* ziel : {&bild, &gerade}) {
    graphics::DrawingContext dc;
    dc.DrawRectangle(grund, nullptr, {0, 0, 4.0 * zb, 4.0 * zh});
    r.Zeichne(*dc.Close(), *ziel, ziel->get_Gesamt(), 1.0);
  }
  for (int zeile = 0; zeile < 4; ++zeile) {
    for (int spalte = 0; spalte < 4; ++spalte) {
      // Columns 0 and 1 have thickness 1, columns 2 and 3 have thickness 2; the odd ones get the
      // differing bottom colour. Column 3 is thus thick and shaded.
      const double dicke = spalte < 2 ? 1 : 2;
      const bool anders = spalte % 2 == 1;
      auto e = Gelegt<FluentRand>(w, h);
      e->SetValue(FluentRand::RandProperty, rand);
      // The even columns still get a bottom brush, only of the same colour, so they cover the
      // equal-colour path and not the one without a brush.
      e->SetValue(FluentRand::UntenProperty, anders ? Voll(0xFF404040) : Voll(0xFFC8C8C8));
      e->SetValue(FluentRand::CornerRadiusProperty, radien[zeile]);
      e->SetValue(FluentRand::DickeProperty, dicke);
      // The margins centre the 80 by 32 box in its 100 by 50 cell: (100 - 80) / 2 = 10 and (50 -
      // 32) / 2 = 9.
      const auto m = Verschiebung(spalte * zb + 10, zeile * zh + 9);
      graphics::DrawingContext dc;
      dc.PushTransform(m);
      e->OnRender(dc);
      dc.Pop();
      r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);

      const bool rund = !radien[zeile].get_IstEckig();
      // With the even-odd rule the area inside the inner figure counts as crossed twice and stays
      // empty, so filling outer and inner outline together leaves just the ring.
      auto ring = graphics::PathGeometry::EigenerPuffer(rund, 2, graphics::FillRule::EvenOdd);
      radien[zeile].FuelleRing(*ring, rund, 0, 0, w, h, dicke, dicke, dicke, dicke);
      const graphics::GradientStop stops[] = {{0, {255, 0xC8, 0xC8, 0xC8}}, {1, unten}};
      // For h = 32 the blend runs from 29 to 32, the same last 3 units the element must use.
      const BrushPtr pinsel = anders ? BrushPtr(std::make_shared<const graphics::LinearGradientBrush>(
                                           stops, graphics::Point{0, h - 3.0}, graphics::Point{0, double(h)}))
                                     : rand;
      graphics::DrawingContext d2;
      d2.PushTransform(m);
      d2.DrawGeometry(pinsel, nullptr, ring);
      d2.Pop();
      r.Zeichne(*d2.Close(), gerade, gerade.get_Gesamt(), 1.0);
    }
  }
  // The three-iterator form of std::equal does not check the second length; it relies on both
  // surfaces having been made with the same size.
  EXPECT_TRUE(std::equal(bild.get_Pixel().begin(), bild.get_Pixel().end(), gerade.get_Pixel().begin()));
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/themes/raender", 4 * zb, 4 * zh, bild.get_Pixel()));
}

TEST(FluentBilder, GlyphenGleichDerGeradenAufnahme) {
  // Rows: the six forms; columns: 12, 16, 20 square and 40 by 20.
  const GlyphenForm formen[] = {GlyphenForm::Haken, GlyphenForm::Strich, GlyphenForm::PfeilOben,
                                GlyphenForm::PfeilUnten, GlyphenForm::PfeilLinks, GlyphenForm::PfeilRechts};
  // The scales are 0.6, 0.8, 1 and 1. The last size has the same scale as the third and differs
  // only in the sideways centring.
  const std::pair<double, double> groessen[] = {{12, 12}, {16, 16}, {20, 20}, {40, 20}};
  // The grid points of each form, as published.
  const std::vector<std::pair<double, double>> punkte[] = {
      {{5.5, 10.5}, {8.5, 13.5}, {14.5, 6.5}}, {{6, 10}, {14, 10}},           {{10, 7.5}, {14, 12.5}, {6, 12.5}},
      {{10, 12.5}, {6, 7.5}, {14, 7.5}},       {{7.5, 10}, {12.5, 6}, {12.5, 14}}, {{12.5, 10}, {7.5, 14}, {7.5, 6}}};
  constexpr int zb = 50, zh = 28;
  raster::PixelFlaeche bild(4 * zb, 6 * zh), gerade(4 * zb, 6 * zh);
  raster::Rasterisierer r;
  // Translucent on purpose for the comparison: an area painted twice would come out darker, which
  // an opaque brush would hide.
  const BrushPtr pinsel = Voll(0xE4000000);
  for (int zeile = 0; zeile < 6; ++zeile) {
    for (int spalte = 0; spalte < 4; ++spalte) {
      const auto [w, h] = groessen[spalte];
      auto g = Gelegt<FluentGlyphe>(w, h);
      g->SetValue(FluentGlyphe::FormProperty, formen[zeile]);
      g->SetValue(FluentGlyphe::FuellungProperty, pinsel);
      const auto m = Verschiebung(spalte * zb + 4, zeile * zh + 4);
      graphics::DrawingContext dc;
      dc.PushTransform(m);
      g->OnRender(dc);
      dc.Pop();
      r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);

      // Repeats the element's placement on its own: for 40 by 20 the scale is 1, ox is 10 and oy
      // is 0; for 12 by 12 it is 0.6 with no offset.
      const double s = std::min(w, h) / 20, ox = (w - 20 * s) / 2, oy = (h - 20 * s) / 2;
      graphics::PathBuilder b;
      // Form and points are matched by row alone, so formen and punkte must keep the same order.
      const auto& p = punkte[zeile];
      b.MoveTo(ox + p[0].first * s, oy + p[0].second * s);
      for (std::size_t i = 1; i < p.size(); ++i) b.LineTo(ox + p[i].first * s, oy + p[i].second * s);
      // The first two rows, Haken and Strich, are open lines drawn with a pen. The arrows after
      // them are closed and filled, so a form added in between would shift this limit.
      const bool strich = zeile < 2;
      if (!strich) b.Close();
      graphics::DrawingContext d2;
      d2.PushTransform(m);
      if (strich)
        d2.DrawGeometry(nullptr,
                        std::make_shared<const graphics::Pen>(pinsel, 1.5 * s, graphics::PenLineJoin::Round,
                                                              graphics::PenLineCap::Round),
                        b.Build(graphics::FillRule::EvenOdd));
      else
        d2.DrawGeometry(pinsel, nullptr, b.Build(graphics::FillRule::EvenOdd));
      d2.Pop();
      r.Zeichne(*d2.Close(), gerade, gerade.get_Gesamt(), 1.0);
    }
  }
  EXPECT_TRUE(std::equal(bild.get_Pixel().begin(), bild.get_Pixel().end(), gerade.get_Pixel().begin()));
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/themes/glyphen", 4 * zb, 6 * zh, bild.get_Pixel()));
}

TEST(FluentBilder, FarbtafelnJedesPinselschluessels) {
  // Every brush key in declaration order (palette, then the families), 16 to a row, each
  // swatch over the window background and over a black and white check, so translucent
  // entries show.
  for (bool dunkel : {false, true}) {
    const auto& d = (dunkel ? Fluent::Standardtheme(true) : Fluent::get_Hell())->get_Woerterbuch();
    std::vector<const RessourcenSchluessel<const graphics::Brush>*> schluessel;
    // The key lists also hold keys for other kinds of values. The cast yields null for those, and
    // only brush keys are kept.
    for (auto liste : {Fluent::Farben::Alle().get_Liste(), ThemeFarben::Alle().get_Liste()})
      for (const auto* k : liste)
        if (auto* b = dynamic_cast<const RessourcenSchluessel<const graphics::Brush>*>(k)) schluessel.push_back(b);
    // Stops before the picture if the total is not 175. A new key would shift the swatches after
    // it and could add a row, which is harder to read as a pixel difference.
    ASSERT_EQ(schluessel.size(), 33u + 142u);
    constexpr int feld = 24, proZeile = 16;
    // Rounds up to whole rows: (175 + 15) / 16 = 11, which leaves one field of the last row empty.
    const int zeilen = static_cast<int>((schluessel.size() + proZeile - 1) / proZeile);
    raster::PixelFlaeche bild(proZeile * feld, zeilen * feld);
    graphics::DrawingContext dc;
    BrushPtr grund;
    d.TryGet(Fluent::Farben::Alle().FensterHintergrund, grund);
    dc.DrawRectangle(grund, nullptr, {0, 0, double(proZeile * feld), double(zeilen * feld)});
    const BrushPtr schwarz = Voll(0xFF000000), weiss = Voll(0xFFFFFFFF);
    for (std::size_t i = 0; i < schluessel.size(); ++i) {
      // Index 17 falls in column 1 of row 1, so its swatch starts at (26, 26). The 2 unit margin
      // centres the 20 wide swatch in its 24 wide field.
      const double x = double(i % proZeile) * feld + 2, y = double(i / proZeile) * feld + 2;
      // The check covers only the right half of the swatch, black above white. The left half lies
      // straight on the window background.
      dc.DrawRectangle(schwarz, nullptr, {x + 10, y, 10, 10});
      dc.DrawRectangle(weiss, nullptr, {x + 10, y + 10, 10, 10});
      BrushPtr p;
      // A key with no brush in this theme gets no swatch, so its bare check shows in the picture.
      if (d.TryGet(schluessel[i], p) && p) dc.DrawRectangle(p, nullptr, {x, y, 20, 20});
    }
    raster::Rasterisierer r;
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
    EXPECT_TRUE(graphics::test::GleichSollbild(dunkel ? "ui/themes/farben_dunkel" : "ui/themes/farben_hell",
                                               proZeile * feld, zeilen * feld, bild.get_Pixel()));
  }
}

}  // namespace
}  // namespace ostrel::ui
