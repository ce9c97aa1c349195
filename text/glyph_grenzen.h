#pragma once
// Glyph bounding boxes for the Thai shaper's placement rules, behind a small interface:
// the font engine's outline reader (GlyphBoundsReader) is not on this branch yet.
// `GlyfKopfGrenzen` is the stand-in until then: it answers the box stored in a glyf
// glyph's header (exact for simple glyphs, the stored box for composites) and nothing
// for CFF fonts. Swap it for the outline reader when that lands.

#include <cstdint>
#include <memory>

#include "fonts/truetype_font.h"

namespace ostrel::text {

struct GlyphGrenzen {
  std::int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

class IGlyphGrenzen {
 public:
  virtual ~IGlyphGrenzen() = default;
  // False, with a zero box, for a glyph outside the font or without outline data.
  virtual bool TryGetBounds(std::int32_t glyph, GlyphGrenzen& grenzen) const = 0;
};

class GlyfKopfGrenzen final : public IGlyphGrenzen {
 public:
  explicit GlyfKopfGrenzen(const fonts::TrueTypeFont& font) : font_(&font) {}
  bool TryGetBounds(std::int32_t glyph, GlyphGrenzen& grenzen) const override;

 private:
  const fonts::TrueTypeFont* font_;
};

}  // namespace ostrel::text
