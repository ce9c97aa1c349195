/*
 * Composites a premultiplied colour onto a pixel word with the modes that need the backdrop's
 * colour. Mische unpacks the word, divides alpha out of both colours, takes the blended colour
 * from Mischfarbe and weights everything back together. Mischfarbe handles four modes on the whole
 * colour through luminosity and saturation and passes the rest to Kanal, channel by channel. No
 * state is kept between calls.
 */
#include "raster/mischmodi_intern.h"

#include <algorithm>
#include <cmath>

#include "raster/farbwert_intern.h"

namespace ostrel::raster {

using graphics::BlendMode;

std::uint32_t Mischmodi::Byte(float x) noexcept {
  const float v = x * 255.0f + 0.5f;
  // The negated test sends NaN to 0 before the cast, which is undefined for it.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint32_t>(v);
}

// Multiplies up to a source of 0.5 and screens above it; both branches give cb at 0.5, so there is
// no jump.
float Mischmodi::HardLight(float cb, float cs) noexcept {
  if (cs <= 0.5f) return 2.0f * cb * cs;
  const float t = 2.0f * cs - 1.0f;
  return cb + t - cb * t;
}

float Mischmodi::SoftLight(float cb, float cs) noexcept {
  if (cs <= 0.5f) return cb - (1.0f - 2.0f * cs) * cb * (1.0f - cb);
  // The polynomial and the root meet at cb = 0.25, where both give 0.5.
  const float d = cb <= 0.25f ? ((16.0f * cb - 12.0f) * cb + 4.0f) * cb : std::sqrt(cb);
  return cb + (2.0f * cs - 1.0f) * (d - cb);
}

float Mischmodi::Kanal(BlendMode modus, float cb, float cs) noexcept {
  switch (modus) {
    case BlendMode::Multiply: return cb * cs;
    case BlendMode::Screen: return cb + cs - cb * cs;
    // Overlay is hard light with the arguments swapped, so the backdrop chooses the branch.
    case BlendMode::Overlay: return HardLight(cs, cb);
    case BlendMode::Darken: return std::min(cb, cs);
    case BlendMode::Lighten: return std::max(cb, cs);
    case BlendMode::ColorDodge:
      // The backdrop test comes first, so black stays black even under a full source; the next
      // test keeps the divisor above zero.
      if (cb <= 0.0f) return 0.0f;
      if (cs >= 1.0f) return 1.0f;
      return std::min(1.0f, cb / (1.0f - cs));
    case BlendMode::ColorBurn:
      if (cb >= 1.0f) return 1.0f;
      if (cs <= 0.0f) return 0.0f;
      return 1.0f - std::min(1.0f, (1.0f - cb) / cs);
    case BlendMode::HardLight: return HardLight(cb, cs);
    case BlendMode::SoftLight: return SoftLight(cb, cs);
    case BlendMode::Difference: return std::fabs(cb - cs);
    case BlendMode::Exclusion: return cb + cs - 2.0f * cb * cs;
    default: return cs;
  }
}

float Mischmodi::Lum(Rgb c) noexcept { return 0.3f * c.R + 0.59f * c.G + 0.11f * c.B; }

float Mischmodi::Sat(Rgb c) noexcept { return std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B}); }

// Pulls the channels towards the luminosity l until the outlier reaches the limit. For {1.2, 0.5,
// 0.5}, l is 0.71 and f is 0.29 / 0.49, giving about {1, 0.586, 0.586}.
Mischmodi::Rgb Mischmodi::ClipColor(Rgb c) noexcept {
  const float l = Lum(c);
  const float n = std::min({c.R, c.G, c.B});
  const float x = std::max({c.R, c.G, c.B});
  if (n < 0.0f && l - n > 0.0f) {
    const float f = l / (l - n);
    c = {l + (c.R - l) * f, l + (c.G - l) * f, l + (c.B - l) * f};
  }
  if (x > 1.0f && x - l > 0.0f) {
    const float f = (1.0f - l) / (x - l);
    c = {l + (c.R - l) * f, l + (c.G - l) * f, l + (c.B - l) * f};
  }
  return c;
}

Mischmodi::Rgb Mischmodi::SetLum(Rgb c, float l) noexcept {
  const float d = l - Lum(c);
  return ClipColor({c.R + d, c.G + d, c.B + d});
}

// Stretches the channels to run from 0 to s: {0.2, 0.6, 1.0} with s = 0.4 becomes {0, 0.2, 0.4}. A
// grey has no spread to divide by and gives black; SetLum restores the brightness afterwards.
Mischmodi::Rgb Mischmodi::SetSat(Rgb c, float s) noexcept {
  const float hoch = std::max({c.R, c.G, c.B});
  const float tief = std::min({c.R, c.G, c.B});
  if (hoch <= tief) return {};
  auto setze = [&](float v) { return v == hoch ? s : v == tief ? 0.0f : (v - tief) * s / (hoch - tief); };
  return {setze(c.R), setze(c.G), setze(c.B)};
}

Mischmodi::Rgb Mischmodi::Mischfarbe(BlendMode modus, Rgb cb, Rgb cs) noexcept {
  switch (modus) {
    case BlendMode::Hue: return SetLum(SetSat(cs, Sat(cb)), Lum(cb));
    case BlendMode::Saturation: return SetLum(SetSat(cb, Sat(cs)), Lum(cb));
    case BlendMode::Color: return SetLum(cs, Lum(cb));
    case BlendMode::Luminosity: return SetLum(cb, Lum(cs));
    default: return {Kanal(modus, cb.R, cs.R), Kanal(modus, cb.G, cs.G), Kanal(modus, cb.B, cs.B)};
  }
}

void Mischmodi::Mische(std::uint32_t& wort, BlendMode modus, float r, float g, float b, float a) noexcept {
  if (!(a > 0.0f)) return;
  const float ab = static_cast<float>(wort >> 24) * Eins255;
  const float rb = static_cast<float>(wort >> 16 & 0xFF) * Eins255;
  const float gb = static_cast<float>(wort >> 8 & 0xFF) * Eins255;
  const float bb = static_cast<float>(wort & 0xFF) * Eins255;
  const Rgb cb = ab > 0.0f ? Rgb{rb / ab, gb / ab, bb / ab} : Rgb{};
  const Rgb cs{r / a, g / a, b / a};
  const Rgb m = Mischfarbe(modus, cb, cs);
  const float nichtB = 1.0f - ab, nichtS = 1.0f - a, beide = a * ab;
  // Source outside the backdrop, backdrop outside the source, and the blend where both lie.
  auto kanal = [&](float s, float d, float bl) { return Byte(s * nichtB + d * nichtS + beide * bl); };
  wort = Byte(a + ab - a * ab) << 24 | kanal(r, rb, m.R) << 16 | kanal(g, gb, m.G) << 8 | kanal(b, bb, m.B);
}

}  // namespace ostrel::raster
