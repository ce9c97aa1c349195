#pragma once
// Turns a geometry under a transform into polygons in device space, with curves cut
// into chords that stay within a tenth of a pixel of the curve.

#include <cstdint>

#include "graphics/geometrie.h"
#include "graphics/pfad.h"
#include "raster/konturen_intern.h"

namespace ostrel::raster {

class Abflacher {
 public:
  // Paths or strokes with more points are not drawn.
  static constexpr std::int32_t HoechstensPunkte = 1'000'000;
  // Coordinates are clamped to this magnitude, which keeps every later step finite.
  static constexpr double Groesstwert = 10'000'000;
  // Pieces of a curve whose measure is not finite, and the most of any curve.
  static constexpr std::int32_t HoechstensTeile = 1000;
  static constexpr double Toleranz = 0.1;

  // False when nothing results, when a point is NaN or the point limit is passed; in
  // the last two cases the contours are left empty.
  static bool Flache(const graphics::PathGeometry& geometrie, const graphics::Matrix& m, Konturen& ziel);
  static void Fuege(Konturen& ziel, double x, double y);
  static void Quadratisch(Konturen& ziel, double x0, double y0, double x1, double y1, double x2, double y2);
  static void Kubisch(Konturen& ziel, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                      double y3);
  static std::int32_t Teile(double d) noexcept;
};

}  // namespace ostrel::raster
