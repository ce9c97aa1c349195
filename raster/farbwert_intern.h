#pragma once
// A premultiplied colour in single precision, 0..1 per channel: what a sampler answers
// and what compositing takes, already multiplied by coverage, mask and opacity.

#include <cstdint>

namespace ostrel::raster {

struct Farbwert {
  float R = 0, G = 0, B = 0, A = 0;
};

// Byte channels become 0..1 through this single-precision factor everywhere.
inline constexpr float Eins255 = 1.0f / 255.0f;

}  // namespace ostrel::raster
