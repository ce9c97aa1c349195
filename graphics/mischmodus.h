#pragma once
// The blend modes of W3C Compositing and Blending Level 1, in that document's order; the
// rasteriser holds the formulas.

#include <cstdint>
#include <string_view>

namespace ostrel::graphics {

enum class BlendMode : std::uint8_t {
  Normal = 0,
  Multiply = 1,
  Screen = 2,
  Overlay = 3,
  Darken = 4,
  Lighten = 5,
  ColorDodge = 6,
  ColorBurn = 7,
  HardLight = 8,
  SoftLight = 9,
  Difference = 10,
  Exclusion = 11,
  Hue = 12,
  Saturation = 13,
  Color = 14,
  Luminosity = 15,
};

std::string_view NameVon(BlendMode modus) noexcept;

}  // namespace ostrel::graphics
