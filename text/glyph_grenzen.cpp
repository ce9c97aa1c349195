/*
 * Reads a glyph's bounding box straight from its glyf header, without parsing the outline.
 */
#include "text/glyph_grenzen.h"

#include "base/fehler.h"
#include "fonts/lesezeiger.h"

namespace ostrel::text {

bool GlyfKopfGrenzen::TryGetBounds(std::int32_t glyph, GlyphGrenzen& grenzen) const {
  grenzen = {};
  if (glyph < 0 || glyph >= font_->NumGlyphs()) return false;
  std::int32_t offset = 0, laenge = 0;
  try {
    // The header takes ten bytes: a contour count, then the four signed box values at offsets 2 to
    // 8.
    if (!font_->TryGlyphLocation(glyph, offset, laenge) || laenge < 10) return false;
    const fonts::Lesezeiger z(font_->Data().Bytes());
    grenzen = {z.S16(offset + 2), z.S16(offset + 4), z.S16(offset + 6), z.S16(offset + 8)};
    return true;
  } catch (const UngueltigeDaten&) {
    grenzen = {};
    return false;
  }
}

}  // namespace ostrel::text
