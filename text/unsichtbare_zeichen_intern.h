#pragma once
// Default ignorable code points (joiners, variation selectors, soft hyphen, tags, ...):
// they may change how their neighbours are shaped, but they never show themselves.

#include <cstdint>
#include <span>
#include <vector>

#include "fonts/truetype_font.h"
#include "text/shaped_glyph.h"

namespace ostrel::text {

bool IstStandardIgnorierbar(int codepoint);

// Every glyph that is still the nominal glyph of a default ignorable code point (its
// cluster, an index into `codepoints`, names it) becomes the font's space glyph with no
// advance and no offsets, so it takes no room and draws nothing while its cluster stays;
// without a space glyph it is removed with its cluster entry. `clusters` must run
// parallel to `glyphs`; otherwise nothing is changed.
void VerbergeIgnorierbare(std::vector<ShapedGlyph>& glyphs, std::vector<std::int32_t>& clusters,
                          std::span<const int> codepoints, const fonts::TrueTypeFont& font);

}  // namespace ostrel::text
