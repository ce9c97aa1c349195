/*
 * Infers the movement of points a variation tuple leaves out. Interpolate goes through the
 * contours of a simple glyph and treats x and y separately; InterpolateContour finds the touched
 * neighbours of each gap, and Segment computes the value between them.
 */
#include "fonts/iup_intern.h"

#include <utility>

#include "fonts/mutable_glyph_intern.h"

namespace ostrel::fonts {

double Iup::Segment(double p, double p1, double p2, double d1, double d2) {
  // Two neighbours at the same coordinate give no slope, so their delta counts only if they agree.
  // Otherwise, with deltas 10 at 100 and 30 at 200, a point at 150 gets 20, one at 50 gets 10 and
  // one at 250 gets 30.
  if (p1 == p2) return d1 == d2 ? d1 : 0;
  if (p1 > p2) {
    std::swap(p1, p2);
    std::swap(d1, d2);
  }
  if (p <= p1) return d1;
  if (p >= p2) return d2;
  return d1 + (d2 - d1) * (p - p1) / (p2 - p1);
}

void Iup::InterpolateContour(std::span<const std::int32_t> k, std::span<double> d,
                             std::span<const std::uint8_t> touched, std::int32_t first, std::int32_t end) {
  std::int32_t ersterBeruehrt = -1, anzahl = 0;
  for (std::int32_t i = first; i <= end; ++i)
    if (touched[static_cast<std::size_t>(i)]) {
      if (ersterBeruehrt < 0) ersterBeruehrt = i;
      ++anzahl;
    }
  if (anzahl == 0) return;
  // A single touched point shifts the whole contour by its delta.
  if (anzahl == 1) {
    for (std::int32_t i = first; i <= end; ++i)
      if (!touched[static_cast<std::size_t>(i)]) d[static_cast<std::size_t>(i)] = d[static_cast<std::size_t>(ersterBeruehrt)];
    return;
  }
  const std::int32_t laenge = end - first + 1;
  auto naechster = [&](std::int32_t i) { return i == end ? first : i + 1; };
  std::int32_t a = ersterBeruehrt;
  // Each pass fills the gap after one touched point, wrapping at the contour's end. In a contour 0
  // to 4 with 1 and 3 touched, the first pass fills 2 and the second fills 4 and 0.
  for (std::int32_t gesehen = 0; gesehen < anzahl; ++gesehen) {
    std::int32_t b = naechster(a);
    for (std::int32_t s = 0; s < laenge && !touched[static_cast<std::size_t>(b)]; ++s) b = naechster(b);
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    for (std::int32_t i = naechster(a); i != b; i = naechster(i)) {
      const auto ii = static_cast<std::size_t>(i);
      d[ii] = Segment(k[ii], k[ia], k[ib], d[ia], d[ib]);
    }
    a = b;
  }
}

void Iup::Interpolate(const MutableGlyph& g, std::span<double> dx, std::span<double> dy,
                      std::span<const std::uint8_t> touched) {
  if (g.Kind() != MutableGlyph::Art::Einfach) return;
  std::int32_t first = 0;
  for (std::uint16_t ende : g.EndPoints()) {
    const std::int32_t end = ende;
    if (end < first || end >= g.PointCount()) break;
    InterpolateContour(g.X(), dx, touched, first, end);
    InterpolateContour(g.Y(), dy, touched, first, end);
    first = end + 1;
  }
}

}  // namespace ostrel::fonts
