/*
 * Answers outline and bounds requests for one font, by one of two routes that cff_ selects. With
 * CFF data, the charstring is run into a BoundsAccumulator, which measures the curves and passes
 * them on if it has a sink. Without it, outlines come from FeedGlyf and bounds from the box in the
 * glyph header. A CFF table that fails to load leaves cff_ null, so such a font takes the glyf
 * route and finds nothing there.
 */
#include "fonts/glyph_bounds_reader.h"

#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"
#include "fonts/glyph_bounds_intern.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

std::string GlyphBoundsReader::Bounds::ToString() const {
  return Druckform("Bounds").Feld("XMin", XMin).Feld("YMin", YMin).Feld("XMax", XMax).Feld("YMax", YMax).Fertig();
}

std::string GlyphBoundsReader::DictEntry::ToString() const {
  return Druckform("DictEntry").Feld("Operator", Operator).Feld("Operands", Operands).Fertig();
}

GlyphBoundsReader GlyphBoundsReader::Create(std::shared_ptr<const TrueTypeFont> font) {
  if (!font) throw NullArgumentFehler("font");
  GlyphBoundsReader leser(font);
  if (font->get_HasCffOutlines()) {
    try {
      leser.cff_ = CreateCff(*font);
    } catch (const UngueltigeDaten&) {
      // A damaged CFF table: a reader that finds no glyph (there is no glyf table).
      leser.cff_ = nullptr;
    }
  }
  return leser;
}

bool GlyphBoundsReader::TryGetOutline(std::int32_t glyph, IGlyphOutlineSink& sink) const {
  if (glyph < 0 || glyph >= font_->NumGlyphs()) return false;
  if (cff_) {
    BoundsAccumulator acc(&sink);
    return TryGetCffExactBounds(glyph, acc);
  }
  // A fresh visit budget for each request, which keeps the reader itself unchanged.
  Anfrage anfrage;
  try {
    return FeedGlyf(anfrage, glyph, sink, 0, {1, 0, 0, 1, 0, 0});
  } catch (const KomponentenBudgetErschoepft&) {
    // The exception leaves all levels of the recursion at once, so contours may already have
    // reached the sink.
    return false;
  }
}

namespace {
std::int32_t AufGanzeGerade(double v) {
  const double r = std::nearbyint(v);  // the default rounding mode: ties to even
  // Written as a negation so that NaN lands here too; converting NaN or an out-of-range double
  // would be undefined. Ties go to the even number: 2.5 gives 2, 3.5 gives 4.
  if (!(r > -2147483648.0)) return std::numeric_limits<std::int32_t>::min();
  if (r > 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}
}  // namespace

bool GlyphBoundsReader::TryGetBounds(std::int32_t glyph, Bounds& bounds) const {
  // Cleared first, so a false result leaves a zero box.
  bounds = {};
  if (glyph < 0 || glyph >= font_->NumGlyphs()) return false;
  if (!cff_) return TryGetGlyfBounds(glyph, bounds);
  BoundsAccumulator acc(nullptr);
  if (!TryGetCffExactBounds(glyph, acc)) return false;
  bounds = {AufGanzeGerade(acc.MinX()), AufGanzeGerade(acc.MinY()), AufGanzeGerade(acc.MaxX()),
            AufGanzeGerade(acc.MaxY())};
  return true;
}

void GlyphBoundsReader::BoundsAccumulator::Point(double x, double y) {
  minX_ = std::min(minX_, x);
  minY_ = std::min(minY_, y);
  maxX_ = std::max(maxX_, x);
  maxY_ = std::max(maxY_, y);
  hasPoints_ = true;
}

void GlyphBoundsReader::BoundsAccumulator::Cubic(double x0, double y0, double x1, double y1, double x2, double y2,
                                                 double x3, double y3) {
  // Both end points must be in the box before IncludeExtrema runs, since its early exit compares
  // the control points with that box.
  Point(x0, y0);
  Point(x3, y3);
  IncludeExtrema(x0, x1, x2, x3, minX_, maxX_);
  IncludeExtrema(y0, y1, y2, y3, minY_, maxY_);
  if (sink_) sink_->CubicTo(x1, y1, x2, y2, x3, y3);
}

void GlyphBoundsReader::BoundsAccumulator::IncludeExtrema(double p0, double p1, double p2, double p3, double& lo,
                                                          double& hi) {
  // Control points inside the span of the end points cannot make an extremum beyond it.
  if (p1 >= lo && p1 <= hi && p2 >= lo && p2 <= hi) return;
  // Coefficients of a third of the derivative, at² + bt + c. For 0, 100, 100, 0 they are 0, -200
  // and 100, so the linear case gives t = 0.5 and AddRoot widens the range to 75, not to 100.
  const double a = 3 * p1 - p0 - 3 * p2 + p3;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) >= 1e-12) AddRoot(-c / b, p0, p1, p2, p3, lo, hi);
    return;
  }
  const double d = b * b - 4 * a * c;
  if (d < 0) return;
  const double w = std::sqrt(d);
  AddRoot((-b + w) / (2 * a), p0, p1, p2, p3, lo, hi);
  AddRoot((-b - w) / (2 * a), p0, p1, p2, p3, lo, hi);
}

void GlyphBoundsReader::BoundsAccumulator::AddRoot(double t, double p0, double p1, double p2, double p3, double& lo,
                                                   double& hi) {
  // The ends are already included, and the negated test also drops NaN.
  if (!(t > 0 && t < 1)) return;
  const double u = 1 - t;
  const double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

}  // namespace ostrel::fonts
