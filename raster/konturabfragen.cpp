// The queries on flattened contours that decide the rasteriser's fast paths: pixel
// bounds, and whether contours are whole-pixel rectangles or rings.

#include <algorithm>
#include <cmath>

#include "raster/rasterisierer_intern.h"

namespace ostrel::raster {

namespace {

constexpr float Nahe = 0.001f;
constexpr double Groesste = 16'777'216;

bool Ganz(float v) noexcept { return std::isfinite(v) && std::fabs(v - std::nearbyint(v)) <= Nahe; }

}  // namespace

bool Rasterisierer::Innen::Grenzen(const Konturen& k, PixelRechteck& r) {
  const std::int32_t n = k.get_Punktzahl();
  if (n == 0) return false;
  const float* x = k.X();
  const float* y = k.Y();
  float x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
  for (std::int32_t i = 1; i < n; ++i)
    x0 = std::min(x0, x[i]), x1 = std::max(x1, x[i]), y0 = std::min(y0, y[i]), y1 = std::max(y1, y[i]);
  // Points are clamped to ±1e7 by the flattener; stroke outlines stay near that.
  const double l = std::floor(x0), o = std::floor(y0);
  const double w = std::ceil(x1) - l, h = std::ceil(y1) - o;
  if (!(w >= 1) || !(h >= 1) || !(std::fabs(l) < 2e9) || !(std::fabs(o) < 2e9) || !(w < 2e9) || !(h < 2e9))
    return false;
  r = {static_cast<std::int32_t>(l), static_cast<std::int32_t>(o), static_cast<std::int32_t>(w),
       static_cast<std::int32_t>(h)};
  return true;
}

bool Rasterisierer::Innen::KonturAufPixeln(const Konturen& k, std::size_t index, PixelRechteck& r) {
  const auto& konturen = k.get_Konturen();
  if (index >= konturen.size()) return false;
  const Konturen::Kontur& kontur = konturen[index];
  const float* x = k.X() + kontur.Erster;
  const float* y = k.Y() + kontur.Erster;
  if (kontur.Anzahl != 4 && !(kontur.Anzahl == 5 && x[4] == x[0] && y[4] == y[0])) return false;
  for (int i = 0; i < 4; ++i)
    if (!Ganz(x[i]) || !Ganz(y[i])) return false;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (std::fabs(x[j] - x[i]) > Nahe && std::fabs(y[j] - y[i]) > Nahe) return false;
  }
  double gx[4], gy[4];
  for (int i = 0; i < 4; ++i) {
    gx[i] = std::nearbyint(x[i]);
    gy[i] = std::nearbyint(y[i]);
    if (std::fabs(gx[i]) > Groesste || std::fabs(gy[i]) > Groesste) return false;
  }
  // Only a true rectangle: two x values, two y values, each step along one axis, and
  // every corner of the box present. A contour that runs out and back along a line has
  // the same box but no area, and must go to the general fill.
  const double l = std::min({gx[0], gx[1], gx[2], gx[3]}), rr = std::max({gx[0], gx[1], gx[2], gx[3]});
  const double o = std::min({gy[0], gy[1], gy[2], gy[3]}), u = std::max({gy[0], gy[1], gy[2], gy[3]});
  if (!(l < rr) || !(o < u)) return false;
  bool ecke[4] = {};
  for (int i = 0; i < 4; ++i) {
    if ((gx[i] != l && gx[i] != rr) || (gy[i] != o && gy[i] != u)) return false;
    const int j = (i + 1) % 4;
    if ((gx[i] != gx[j]) == (gy[i] != gy[j])) return false;
    ecke[(gx[i] == rr ? 1 : 0) + (gy[i] == u ? 2 : 0)] = true;
  }
  if (!(ecke[0] && ecke[1] && ecke[2] && ecke[3])) return false;
  r = {static_cast<std::int32_t>(l), static_cast<std::int32_t>(o), static_cast<std::int32_t>(rr - l),
       static_cast<std::int32_t>(u - o)};
  return true;
}

bool Rasterisierer::Innen::RechteckAufPixeln(const Konturen& k, PixelRechteck& r) {
  return k.get_Konturen().size() == 1 && KonturAufPixeln(k, 0, r);
}

bool Rasterisierer::Innen::RingAufPixeln(const Konturen& k, PixelRechteck& aussen, PixelRechteck& innen) {
  PixelRechteck r0, r1;
  if (k.get_Konturen().size() != 2 || !KonturAufPixeln(k, 0, r0) || !KonturAufPixeln(k, 1, r1)) return false;
  if (r0.Schnitt(r1) == r0) {
    aussen = r1;
    innen = r0;
  } else {
    aussen = r0;
    innen = r1;
  }
  return !innen.get_IstLeer() && innen.Schnitt(aussen) == innen;
}

bool Rasterisierer::Innen::Deckungsgleich(const graphics::Matrix& m, std::int32_t& tx, std::int32_t& ty) noexcept {
  constexpr double e = 1e-6;
  if (!(std::fabs(m.M11 - 1) <= e) || !(std::fabs(m.M22 - 1) <= e) || !(std::fabs(m.M12) <= e) ||
      !(std::fabs(m.M21) <= e))
    return false;
  const double x = std::nearbyint(m.OffsetX), y = std::nearbyint(m.OffsetY);
  if (!(std::fabs(m.OffsetX - x) <= e) || !(std::fabs(m.OffsetY - y) <= e)) return false;
  if (!(std::fabs(x) <= Groesste) || !(std::fabs(y) <= Groesste)) return false;
  tx = static_cast<std::int32_t>(x);
  ty = static_cast<std::int32_t>(y);
  return true;
}

}  // namespace ostrel::raster
