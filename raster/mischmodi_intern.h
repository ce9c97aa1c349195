#pragma once
// Compositing with the fifteen blend modes other than Normal, in single precision on
// 0..1 channels, by the formulas of W3C Compositing and Blending Level 1. Comparisons
// that the recommendation writes as equalities are inclusive here, and ClipColor skips
// a step whose denominator is not positive, so no value ever divides by zero.

#include <cstdint>

#include "graphics/mischmodus.h"

namespace ostrel::raster {

class Mischmodi {
 public:
  struct Rgb {
    float R = 0, G = 0, B = 0;
  };

  // Source premultiplied, already weighted; a source alpha of 0 or less changes nothing.
  static void Mische(std::uint32_t& wort, graphics::BlendMode modus, float r, float g, float b, float a) noexcept;
  static Rgb Mischfarbe(graphics::BlendMode modus, Rgb cb, Rgb cs) noexcept;
  static float Kanal(graphics::BlendMode modus, float cb, float cs) noexcept;
  static float HardLight(float cb, float cs) noexcept;
  static float SoftLight(float cb, float cs) noexcept;
  static float Lum(Rgb c) noexcept;
  static float Sat(Rgb c) noexcept;
  static Rgb SetLum(Rgb c, float l) noexcept;
  static Rgb ClipColor(Rgb c) noexcept;
  static Rgb SetSat(Rgb c, float s) noexcept;
  // The integer part of x × 255 + 0.5, clamped to 0..255.
  static std::uint32_t Byte(float x) noexcept;
};

}  // namespace ostrel::raster
