/*
 * Draws a glyph from fixed points on a square grid. OnRender reads form, brush and size, rebuilds
 * outline and pen only when one of them differs from the last drawing, then strokes or fills; a
 * change of either property asks for a new drawing. The arrow table is indexed by the form's
 * number, so its row order, the offset of 3 and the upper bound of 6 must change together with the
 * enum.
 */
#include "ui/themes/fluent_glyphe.h"

#include <algorithm>
#include <array>
#include <span>

#include "graphics/pfadbauer.h"

namespace ostrel::ui {

namespace {

void NeuZeichnen(OstrelObject& o) { static_cast<Visual&>(o).InvalidateVisual(); }

struct Rasterpunkt {
  double x, y;
};

// The forms on the 20 grid.
constexpr std::array<Rasterpunkt, 3> Haken = {{{5.5, 10.5}, {8.5, 13.5}, {14.5, 6.5}}};
constexpr std::array<Rasterpunkt, 2> Strich = {{{6, 10}, {14, 10}}};
// The row is the form's value less 3, so 3 picks the first row and 6 the last.
constexpr std::array<std::array<Rasterpunkt, 3>, 4> Pfeile = {{
    {{{10, 7.5}, {14, 12.5}, {6, 12.5}}},   // up
    {{{10, 12.5}, {6, 7.5}, {14, 7.5}}},    // down
    {{{7.5, 10}, {12.5, 6}, {12.5, 14}}},   // left
    {{{12.5, 10}, {7.5, 14}, {7.5, 6}}},    // right
}};

// A 30 by 40 box gives 1.5. Callers test the result with !(s > 0), which turns away zero, negative
// and NaN scales alike.
double Massstab(double breite, double hoehe) { return std::min(breite, hoehe) / FluentGlyphe::Raster; }

}  // namespace

OstrelProperty<GlyphenForm>* const FluentGlyphe::FormProperty = OstrelProperty<>::Register<FluentGlyphe, GlyphenForm>(
    u"Form", {.Geaendert = [](OstrelObject& o, const GlyphenForm&, const GlyphenForm&) { NeuZeichnen(o); },
              .Pruefe = [](const GlyphenForm& f) { return static_cast<std::uint8_t>(f) <= 6; }});
OstrelProperty<graphics::BrushPtr>* const FluentGlyphe::FuellungProperty =
    OstrelProperty<>::Register<FluentGlyphe, graphics::BrushPtr>(
        u"Fuellung", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) {
          NeuZeichnen(o);
        }});

// In a 40 by 20 box the scale is 1, ox is 10 and oy is 0, so the check mark starts at (15.5,
// 10.5).
graphics::GeometryPtr FluentGlyphe::Umriss(GlyphenForm form, double breite, double hoehe) {
  const double s = Massstab(breite, hoehe);
  if (form == GlyphenForm::Keine || !(s > 0) || static_cast<std::uint8_t>(form) > 6) return nullptr;
  const double ox = (breite - Raster * s) / 2, oy = (hoehe - Raster * s) / 2;
  std::span<const Rasterpunkt> punkte;
  if (form == GlyphenForm::Haken) punkte = Haken;
  else if (form == GlyphenForm::Strich) punkte = Strich;
  else punkte = Pfeile[static_cast<std::size_t>(form) - 3];
  graphics::PathBuilder b;
  b.MoveTo(ox + punkte[0].x * s, oy + punkte[0].y * s);
  for (std::size_t i = 1; i < punkte.size(); ++i) b.LineTo(ox + punkte[i].x * s, oy + punkte[i].y * s);
  if (!IstStrich(form)) b.Close();
  return b.Build(graphics::FillRule::EvenOdd);
}

graphics::PenPtr FluentGlyphe::Stift(const graphics::BrushPtr& pinsel, double breite, double hoehe) {
  return std::make_shared<const graphics::Pen>(pinsel, Strichstaerke * Massstab(breite, hoehe),
                                               graphics::PenLineJoin::Round, graphics::PenLineCap::Round, 10);
}

void FluentGlyphe::OnRender(DrawingContext& kontext) {
  const auto pinsel = GetValue(FuellungProperty);
  const GlyphenForm form = GetValue(FormProperty);
  const double w = get_Lage().Width, h = get_Lage().Height;
  if (!pinsel || form == GlyphenForm::Keine || !(Massstab(w, h) > 0)) return;
  // The brush is compared by pointer: another brush object of the same colour rebuilds the
  // drawing. The pen holds the brush, which is why the brush is part of the key.
  if (!(letzte_.umriss && letzte_.form == form && letzte_.breite == w && letzte_.hoehe == h &&
        letzte_.pinsel == pinsel)) {
    letzte_.umriss = Umriss(form, w, h);
    letzte_.stift = IstStrich(form) ? Stift(pinsel, w, h) : nullptr;
    letzte_.form = form;
    letzte_.breite = w;
    letzte_.hoehe = h;
    letzte_.pinsel = pinsel;
  }
  if (IstStrich(form)) kontext.DrawGeometry(nullptr, letzte_.stift, letzte_.umriss);
  else kontext.DrawGeometry(pinsel, nullptr, letzte_.umriss);
}

}  // namespace ostrel::ui
