#pragma once
// Arabic at a right-to-left level: contextual forms from the single substitutions of
// isol, init, medi and fina, then rlig, and marks placed on their base by the mark-to-base
// anchors, all of the Arabic script's default language system. Output in logical order;
// the pipeline reverses it.
//
// rlig runs through the thread's GSUB engine, all its lookup types in lookup order:
// fonts such as Noto Naskh Arabic form lam-alef by a chained lookup before their ligature
// lookup, and the ligatures alone would join what the font keeps apart. Only a font
// without a usable engine falls back to the rlig ligatures.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fonts/glyph_substitution.h"
#include "fonts/truetype_font.h"
#include "text/gpos_engine_intern.h"
#include "text/gsub_engine_intern.h"
#include "text/shaped_glyph.h"

namespace ostrel::text {

class ArabicShaper {
 public:
  using Abbildung = std::unordered_map<std::int32_t, std::int32_t>;

  // The calling thread's shaper of this font, its tables read on the first call.
  static const ArabicShaper& For(const std::shared_ptr<const fonts::TrueTypeFont>& font);
  static std::unique_ptr<ArabicShaper> Lies(const std::shared_ptr<const fonts::TrueTypeFont>& font);

  // Appends one cluster entry (the index of the glyph's first code point) per glyph.
  std::vector<std::int32_t> ShapeTracked(std::span<const int> codepoints, std::vector<std::int32_t>* clusters) const;
  std::vector<ShapedGlyph> ShapePositionedTracked(std::span<const int> codepoints,
                                                  std::vector<std::int32_t>* clusters) const;

  // The single substitutions of `tag` for the Arabic script; a damaged table keeps what was read.
  static Abbildung ReadSingleSubst(const fonts::TrueTypeFont& font, std::string_view tag, Script script);

 private:
  explicit ArabicShaper(const fonts::TrueTypeFont& font) : font_(&font) {}

  const fonts::TrueTypeFont* font_;
  Abbildung formen_[4];  // isolated, initial, medial, final
  GsubEngine* gsub_ = nullptr;  // the thread's engine of the font
  std::unique_ptr<fonts::GlyphSubstitution> ligaturen_;
  std::shared_ptr<MarkPositioning> marken_;
};

}  // namespace ostrel::text
