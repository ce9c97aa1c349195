/*
 * Checks and stores what describes a stroke, and names its join and cap styles. Most members take
 * their values before the checks run, but a refused argument throws out of the constructor, so no
 * pen with such values comes into being.
 */
#include "graphics/stift.h"

#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel::graphics {

std::string_view NameVon(PenLineJoin art) noexcept {
  switch (art) {
    case PenLineJoin::Miter: return "Miter";
    case PenLineJoin::Bevel: return "Bevel";
    case PenLineJoin::Round: return "Round";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

std::string_view NameVon(PenLineCap art) noexcept {
  switch (art) {
    case PenLineCap::Flat: return "Flat";
    case PenLineCap::Square: return "Square";
    case PenLineCap::Round: return "Round";
  }
  return "?";
}

Pen::Pen(BrushPtr brush, double thickness, PenLineJoin lineJoin, PenLineCap lineCap, double miterLimit,
         std::span<const double> dashArray, double dashOffset)
    : brush_(std::move(brush)),
      thickness_(thickness),
      miterLimit_(miterLimit),
      dashOffset_(dashOffset),
      lineJoin_(lineJoin),
      lineCap_(lineCap) {
  // Tests the member, because the parameter has been moved from.
  if (!brush_) throw NullArgumentFehler("brush");
  if (!std::isfinite(thickness) || thickness < 0)
    throw BereichsFehler("thickness", ZahlText(thickness), "Die Strichbreite muss endlich und nicht negativ sein.");
  // NaN < 1 is false, so only isfinite catches NaN.
  if (!std::isfinite(miterLimit) || miterLimit < 1)
    throw BereichsFehler("miterLimit", ZahlText(miterLimit), "Die Gehrungsgrenze muss endlich und mindestens 1 sein.");
  if (!std::isfinite(dashOffset))
    throw BereichsFehler("dashOffset", ZahlText(dashOffset), "Der Musterversatz muss endlich sein.");
  // Zero is allowed: {0, 3} passes, {-1, 3} is refused.
  for (double d : dashArray)
    if (!std::isfinite(d) || d < 0)
      throw BereichsFehler("dashArray", ZahlText(d), "Strichlängen müssen endlich und nicht negativ sein.");
  dashArray_.assign(dashArray.begin(), dashArray.end());
}

}  // namespace ostrel::graphics
