#pragma once
// A grid over the triangles of a mesh gradient, so a lookup tests only the triangles of
// one cell. Lives inside its brush (graphics::Anhang), immutable after construction.

#include <cstdint>
#include <vector>

#include "graphics/anhang.h"
#include "graphics/pinsel.h"

namespace ostrel::raster {

class Gitterindex final : public graphics::Anhangsinhalt {
 public:
  static constexpr std::int32_t HoechstensZellen = 64;

  static const Gitterindex& Fuer(const graphics::MeshGradientBrush& pinsel);
  explicit Gitterindex(const graphics::MeshGradientBrush& pinsel);

  // The straight colour at (u, v); false on a miss. Later triangles paint over earlier ones.
  bool Farbe(double u, double v, graphics::Color& farbe) const noexcept;

 private:
  std::vector<graphics::MeshTriangle> dreiecke_;
  std::vector<double> nenner_;
  double x0_ = 0, y0_ = 0, zw_ = 1, zh_ = 1;
  std::int32_t g_ = 0;
  std::vector<std::vector<std::int32_t>> zellen_;
};

}  // namespace ostrel::raster
