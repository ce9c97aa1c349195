#pragma once
// Thai: SARA AM split into NIKHAHIT and SARA AA, marks of zero advance placed by the
// font's mark anchors or else centred over (under) their base with a gap of
// unitsPerEm / 20 (at least 1) from the base's box. No substitution and no kerning.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fonts/truetype_font.h"
#include "text/glyph_grenzen.h"
#include "text/gpos_engine.h"
#include "text/shaped_glyph.h"

namespace ostrel::text {

class ThaiShaper {
 public:
  static ThaiShaper For(const fonts::TrueTypeFont& font);
  // For tests and other bounds sources.
  ThaiShaper(const fonts::TrueTypeFont& font, std::shared_ptr<const MarkPositioning> marken,
             std::shared_ptr<const IGlyphGrenzen> grenzen);

  std::vector<ShapedGlyph> ShapePositionedTracked(std::span<const int> codepoints,
                                                  std::vector<std::int32_t>* clusters) const;
  static bool IsAboveMark(int codepoint);
  static bool IsBelowMark(int codepoint);
  std::int32_t AboveOffset(std::int32_t base) const;
  std::int32_t BelowOffset(std::int32_t base) const;
  std::int32_t Abstand() const;

 private:
  bool Box(std::int32_t glyph, GlyphGrenzen& g) const;

  const fonts::TrueTypeFont* font_;
  std::shared_ptr<const MarkPositioning> marken_;
  std::shared_ptr<const IGlyphGrenzen> grenzen_;
};

}  // namespace ostrel::text
