#pragma once
// Interpolation of untouched points: the deltas of the points a gvar tuple does not list,
// inferred contour by contour from the touched points around them.

#include <cstdint>
#include <span>
#include <vector>

namespace ostrel::fonts {

class MutableGlyph;

class Iup {
 public:
  // Fills the untouched entries of dx and dy for each contour of a simple glyph, from the
  // glyph's coordinates before any deltas; composites and phantom points stay as they are.
  static void Interpolate(const MutableGlyph& g, std::span<double> dx, std::span<double> dy,
                          std::span<const std::uint8_t> touched);
  static void InterpolateContour(std::span<const std::int32_t> koordinate, std::span<double> d,
                                 std::span<const std::uint8_t> touched, std::int32_t first, std::int32_t end);
  static double Segment(double p, double p1, double p2, double d1, double d2);
};

}  // namespace ostrel::fonts
