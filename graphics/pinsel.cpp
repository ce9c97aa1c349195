/*
 * Builds a gradient's stop list and reads colours from it, and prints stops and mesh triangles as
 * text. The constructor refuses an empty list and non-finite offsets and then sorts; ColorAt
 * relies on all three and checks none of them again.
 */
#include "graphics/pinsel.h"

#include <algorithm>
#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/runden.h"

namespace ostrel::graphics {

std::string GradientStop::ToString() const {
  return Druckform("GradientStop").Feld("Offset", Offset).Feld("Color", Color).Fertig();
}

std::string MeshTriangle::ToString() const {
  return Druckform("MeshTriangle")
      .Feld("A", A)
      .Feld("ColorA", ColorA)
      .Feld("B", B)
      .Feld("ColorB", ColorB)
      .Feld("C", C)
      .Feld("ColorC", ColorC)
      .Fertig();
}

GradientBrush::GradientBrush(std::span<const GradientStop> stops) {
  if (stops.empty()) throw ArgumentFehler("Ein Verlauf braucht mindestens einen Farbstopp.", "stops");
  // NaN would break the strict order that the sort needs.
  for (const GradientStop& s : stops)
    if (!std::isfinite(s.Offset)) throw ArgumentFehler("Die Position eines Farbstopps muss endlich sein.", "stops");
  stops_.assign(stops.begin(), stops.end());
  std::stable_sort(stops_.begin(), stops_.end(),
                   [](const GradientStop& a, const GradientStop& b) { return a.Offset < b.Offset; });
}

Color GradientBrush::ColorAt(double p) const noexcept {
  const GradientStop& erster = stops_.front();
  if (!(p > erster.Offset)) return erster.Color;  // also NaN
  const GradientStop& letzter = stops_.back();
  if (p >= letzter.Offset) return letzter.Color;
  // Ends before the last stop, because p lies below its offset. Equal offsets make a hard edge:
  // with 0, 0.5, 0.5, 1 and p = 0.5, i becomes 2, so the later stop wins and the divisor below
  // stays above 0.
  std::size_t i = 0;
  while (!(stops_[i + 1].Offset > p)) ++i;
  const GradientStop& a = stops_[i];
  const GradientStop& b = stops_[i + 1];
  const double t = (p - a.Offset) / (b.Offset - a.Offset);
  auto kanal = [t](std::uint8_t c0, std::uint8_t c1) {
    // From 10 to 20 at t = 0.25 gives 12.5, which rounds to the even 12.
    const double w = RundeHalbGerade(c0 + (double(c1) - double(c0)) * t);
    return static_cast<std::uint8_t>(std::clamp(w, 0.0, 255.0));
  };
  return {kanal(a.Color.A, b.Color.A), kanal(a.Color.R, b.Color.R), kanal(a.Color.G, b.Color.G),
          kanal(a.Color.B, b.Color.B)};
}

}  // namespace ostrel::graphics
