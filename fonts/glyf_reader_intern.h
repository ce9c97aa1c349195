#pragma once
// Every glyph of a font's glyf table with its horizontal metrics, as editable glyphs, and
// the static font written back from re-encoded glyphs and new metrics. Used by the
// instancer of variable fonts; reads beyond the data raise BereichsFehler.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fonts/mutable_glyph_intern.h"

namespace ostrel::fonts {

class TrueTypeFont;

class GlyfReader {
 public:
  // A rebuilt glyf longer than this needs long loca offsets.
  static constexpr std::int64_t HoechstesKurzesGlyf = 131'071;

  explicit GlyfReader(std::shared_ptr<const TrueTypeFont> font);

  std::int32_t AdvanceWidth(std::int32_t glyph) const;
  std::int32_t LeftSideBearing(std::int32_t glyph) const;
  std::pair<std::int64_t, std::int64_t> GlyphRange(std::int32_t glyph) const;
  MutableGlyph Read(std::int32_t glyph) const;

  // A complete static sfnt: the variation tables dropped, glyf, loca and hmtx replaced,
  // every other table copied (with the variation offsets of GDEF, GSUB and GPOS cleared).
  std::vector<std::uint8_t> Rebuild(const std::vector<std::vector<std::uint8_t>>& glyphs,
                                    std::span<const std::int32_t> advances,
                                    std::span<const std::int16_t> leftSideBearings) const;

  static std::vector<std::uint8_t> BuildHmtx(std::span<const std::int32_t> advances,
                                             std::span<const std::int16_t> leftSideBearings);
  // The concatenated glyphs (each padded to an even length) and the loca table.
  static std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> BuildLoca(
      const std::vector<std::vector<std::uint8_t>>& glyphs);
  static std::vector<std::uint8_t> Assemble(std::uint32_t version,
                                            std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tables);
  static std::uint32_t TableChecksum(std::span<const std::uint8_t> bytes);

  std::int32_t NumGlyphs() const { return numGlyphs_; }
  const TrueTypeFont& Font() const { return *font_; }

 private:
  std::shared_ptr<const TrueTypeFont> font_;
  std::int64_t glyf_ = 0, loca_ = 0, hmtx_ = 0;
  bool langeLoca_ = false;
  std::int32_t numberOfHMetrics_ = 0;
  std::int32_t numGlyphs_ = 0;
};

}  // namespace ostrel::fonts
