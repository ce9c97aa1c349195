#pragma once
// The embedded colour bitmap of a glyph: CBLC/CBDT (image formats 17, 18, 19) and sbix
// ("png " and "dupe"). Returns the PNG bytes of the strike closest to the requested size
// that has the glyph; decoding is the caller's. No state.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::fonts {

class TrueTypeFont;

struct ColorBitmapGlyph {
  std::vector<std::uint8_t> Png;
  double Ppem = 0;
  std::int32_t Width = 0, Height = 0;
  std::int32_t OffsetX = 0;  // glyph origin to the bitmap's left edge, pixels
  std::int32_t OffsetY = 0;  // baseline up to the bitmap's bottom edge, pixels
  std::int32_t Advance = 0;
  bool operator==(const ColorBitmapGlyph&) const = default;
  std::string ToString() const;
};

class ColorBitmapFont {
 public:
  static bool IsColorBitmap(const TrueTypeFont& font);
  // Distinct strike sizes in table order; fromCblc tells whether they come from CBLC.
  static std::vector<std::int32_t> StrikePpems(const TrueTypeFont& font, bool& fromCblc);
  static std::optional<ColorBitmapGlyph> TryGetGlyphBitmap(const TrueTypeFont& font, std::int32_t glyph,
                                                           double pixelSize);
};

}  // namespace ostrel::fonts
