/*
 * Finds the colour of a triangle mesh at a point without testing every triangle. The constructor
 * copies the triangles, lays a square grid over the box of their finite corners and enters each
 * usable triangle's index in the cells its own box touches. Farbe maps a point to one cell and
 * blends the corner colours of the last listed triangle that holds it. Nothing changes after
 * construction, so lookups only read.
 */
#include "raster/gitterindex_intern.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel::raster {

const Gitterindex& Gitterindex::Fuer(const graphics::MeshGradientBrush& pinsel) {
  return pinsel.get_Anhang().Hole<Gitterindex>([&] { return std::make_unique<const Gitterindex>(pinsel); });
}

Gitterindex::Gitterindex(const graphics::MeshGradientBrush& pinsel) : dreiecke_(pinsel.get_Triangles()) {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  bool gefunden = false;
  for (const auto& d : dreiecke_) {
    for (const graphics::Point& p : {d.A, d.B, d.C}) {
      if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
      gefunden = true;
      x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y), x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
    }
  }
  // Degenerate triangles get an entry too, so one index serves both dreiecke_ and nenner_.
  nenner_.reserve(dreiecke_.size());
  for (const auto& d : dreiecke_)
    nenner_.push_back((d.A.X - d.C.X) * (d.B.Y - d.C.Y) + (d.A.Y - d.C.Y) * (d.C.X - d.B.X));
  // Without a finite corner zellen_ stays empty, which Farbe answers as a miss.
  if (!gefunden) return;
  x0_ = x0, y0_ = y0;
  // About one cell per triangle: 100 triangles give 10 by 10, 5000 would give 70 and are held at
  // 64.
  g_ = std::clamp(static_cast<std::int32_t>(std::sqrt(static_cast<double>(dreiecke_.size()))), 1, HoechstensZellen);
  // The floor keeps the divisions by zw_ and zh_ defined when all corners share one x or y.
  zw_ = std::max((x1 - x0) / g_, 1e-9);
  zh_ = std::max((y1 - y0) / g_, 1e-9);
  zellen_.resize(static_cast<std::size_t>(g_) * g_);
  auto zelle = [this](double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::floor(v), 0.0, static_cast<double>(g_ - 1)));
  };
  for (std::size_t i = 0; i < dreiecke_.size(); ++i) {
    // The negated comparison drops NaN as well as near-zero areas, so Farbe never divides by
    // either.
    if (!(std::fabs(nenner_[i]) >= 1e-12)) continue;
    const auto& d = dreiecke_[i];
    const double ax = std::min({d.A.X, d.B.X, d.C.X}), bx = std::max({d.A.X, d.B.X, d.C.X});
    const double ay = std::min({d.A.Y, d.B.Y, d.C.Y}), by = std::max({d.A.Y, d.B.Y, d.C.Y});
    const std::int32_t s0 = zelle((ax - x0_) / zw_), s1 = zelle((bx - x0_) / zw_);
    const std::int32_t z0 = zelle((ay - y0_) / zh_), z1 = zelle((by - y0_) / zh_);
    for (std::int32_t z = z0; z <= z1; ++z)
      for (std::int32_t s = s0; s <= s1; ++s)
        zellen_[static_cast<std::size_t>(z) * g_ + s].push_back(static_cast<std::int32_t>(i));
  }
}

bool Gitterindex::Farbe(double u, double v, graphics::Color& farbe) const noexcept {
  if (zellen_.empty() || !std::isfinite(u) || !std::isfinite(v)) return false;
  const double d = (u - x0_) / zw_, e = (v - y0_) / zh_;
  // Checked before the casts below, which are undefined for values beyond int32.
  if (d < -1e-9 || e < -1e-9 || d > g_ + 1e-9 || e > g_ + 1e-9) return false;
  // A point on the far edge gives d == g_ and belongs to the last cell.
  const std::int32_t s = std::clamp(static_cast<std::int32_t>(d), 0, g_ - 1);
  const std::int32_t z = std::clamp(static_cast<std::int32_t>(e), 0, g_ - 1);
  const auto& liste = zellen_[static_cast<std::size_t>(z) * g_ + s];
  // Indices were entered in ascending order, so walking backwards meets the topmost triangle
  // first.
  for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
    const auto& t = dreiecke_[*it];
    const double n = nenner_[*it];
    const double x1 = t.B.X, y1 = t.B.Y, x2 = t.C.X, y2 = t.C.Y, x0 = t.A.X, y0 = t.A.Y;
    // Barycentric weights; the sign of n cancels, so either winding works.
    const double wa = ((v - y2) * (x2 - x1) + (u - x2) * (y1 - y2)) / n;
    const double wb = ((v - y2) * (x0 - x2) + (u - x2) * (y2 - y0)) / n;
    const double wc = 1 - wa - wb;
    // Written so that NaN weights (from coordinates near the range of double) miss.
    if (!(wa >= -1e-6) || !(wb >= -1e-6) || !(wc >= -1e-6)) continue;
    // Weights may reach -1e-6, hence the clamp.
    auto mische = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c) {
      const double w = std::nearbyint(wa * a + wb * b + wc * c);
      return static_cast<std::uint8_t>(std::clamp(w, 0.0, 255.0));
    };
    farbe = {mische(t.ColorA.A, t.ColorB.A, t.ColorC.A), mische(t.ColorA.R, t.ColorB.R, t.ColorC.R),
             mische(t.ColorA.G, t.ColorB.G, t.ColorC.G), mische(t.ColorA.B, t.ColorB.B, t.ColorC.B)};
    return true;
  }
  return false;
}

}  // namespace ostrel::raster
