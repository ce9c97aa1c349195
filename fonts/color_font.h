#pragma once
// Layered colour glyphs in their simplest form: the base glyph and layer records of COLR
// (its version 0 part) and the palettes of CPAL. No state; every call reads the bytes afresh.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrel::fonts {

class TrueTypeFont;

struct ColorGlyphLayer {
  std::int32_t GlyphId = 0;
  std::int32_t PaletteIndex = 0;  // as stored; 0xFFFF marks the foreground colour
  bool operator==(const ColorGlyphLayer&) const = default;
  std::string ToString() const;
};

struct ColorLayer {
  std::int32_t GlyphId = 0;
  double R = 0, G = 0, B = 0, A = 0;  // straight alpha, 0 to 1
  bool operator==(const ColorLayer& o) const;  // NaN equals NaN
  std::string ToString() const;
};

struct Farbe {
  double R = 0, G = 0, B = 0, A = 0;
  bool operator==(const Farbe&) const = default;
};

class ColorFont {
 public:
  static bool IsColor(const TrueTypeFont& font);
  // Base glyph → its layers, bottom first; what was read before damage.
  static std::unordered_map<std::int32_t, std::vector<ColorGlyphLayer>> RawLayers(const TrueTypeFont& font);
  // The palettes in CPAL order; those completed before damage.
  static std::vector<std::vector<Farbe>> Palettes(const TrueTypeFont& font);
  // One palette; an index not below numPalettes reads palette 0. Raises BereichsFehler.
  static std::vector<ColorLayer> ReadPalette(std::span<const std::uint8_t> bytes, std::int64_t cpal,
                                             std::int32_t paletteIndex);
};

}  // namespace ostrel::fonts
