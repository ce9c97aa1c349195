#pragma once
// Source-over compositing of a premultiplied colour onto a pixel word
// A << 24 | R << 16 | G << 8 | B: the one write of every fill, rectangle, image copy and
// normal layer merge.

#include <cstdint>

#include "raster/farbwert_intern.h"

namespace ostrel::raster {

// The integer part of x + 0.5, clamped to 0..255; NaN gives 0.
inline std::uint32_t Kanal(float x) noexcept {
  const float v = x + 0.5f;
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint32_t>(v);
}

inline void MischePixel(std::uint32_t& wort, float r, float g, float b, float a) noexcept {
  const float k = 1.0f - a;
  auto neu = [k](std::uint32_t d, float s) { return Kanal(static_cast<float>(d) * k + s * 255.0f); };
  wort = neu(wort >> 24, a) << 24 | neu(wort >> 16 & 0xFF, r) << 16 | neu(wort >> 8 & 0xFF, g) << 8 |
         neu(wort & 0xFF, b);
}

}  // namespace ostrel::raster
