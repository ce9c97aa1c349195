#pragma once
// Thai: SARA AM split into NIKHAHIT and SARA AA, marks of zero advance placed by the
// font's mark anchors or else centred over (under) their base with a gap of
// unitsPerEm / 20 (at least 1) from the base's box, the exact outline box of the font
// engine's GlyphBoundsReader (glyf and CFF). No substitution and no kerning.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fonts/glyph_bounds_reader.h"
#include "fonts/truetype_font.h"
#include "text/gpos_engine_intern.h"
#include "text/shaped_glyph.h"

namespace ostrel::text {

class ThaiShaper {
 public:
  // A null font: NullArgumentFehler "font".
  static ThaiShaper For(const std::shared_ptr<const fonts::TrueTypeFont>& font);
  // With the given mark anchors (none: the placement rules only), for tests.
  ThaiShaper(const std::shared_ptr<const fonts::TrueTypeFont>& font, std::shared_ptr<const MarkPositioning> marken);

  std::vector<ShapedGlyph> ShapePositionedTracked(std::span<const int> codepoints,
                                                  std::vector<std::int32_t>* clusters) const;
  static bool IsAboveMark(int codepoint);
  static bool IsBelowMark(int codepoint);
  std::int32_t AboveOffset(std::int32_t base) const;
  std::int32_t BelowOffset(std::int32_t base) const;
  std::int32_t Abstand() const;

 private:
  using Box = fonts::GlyphBoundsReader::Bounds;
  // The glyph's box when it is known and not empty (yMin below yMax).
  bool BoxVon(std::int32_t glyph, Box& box) const;

  std::shared_ptr<const fonts::TrueTypeFont> font_;
  std::shared_ptr<const MarkPositioning> marken_;
  fonts::GlyphBoundsReader grenzen_;
};

}  // namespace ostrel::text
