#pragma once
// Runs every look-up and reader of the font engine over one parsed font; shared by the
// font fuzz targets. Only the kinds the readers are specified to raise may come out.

#include <cstdlib>
#include <string>

#include "base/fehler.h"
#include "fonts/color_bitmap_font.h"
#include "fonts/color_font.h"
#include "fonts/glyph_kerning.h"
#include "fonts/glyph_substitution.h"
#include "fonts/item_variation_store.h"
#include "fonts/truetype_font.h"
#include "fonts/variable_font.h"

namespace ostrel::fonts::fuzz {

// The parsed font, or none when the bytes are refused as they may be.
inline std::shared_ptr<const TrueTypeFont> Lade(const std::uint8_t* daten, std::size_t groesse) {
  try {
    return TrueTypeFont::Parse(Schriftdaten::Kopiere({daten, groesse}));
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return nullptr;
}

inline void LiesAlles(const TrueTypeFont& font) {
  const std::int32_t n = font.NumGlyphs();
  for (std::int32_t g = -1; g <= n && g < 512; ++g) {
    font.AdvanceWidth(g);
    std::int32_t o = 0, l = 0;
    font.TryGlyphLocation(g, o, l);
  }
  font.get_FamilyName();
  font.get_SubfamilyName();
  font.ReadNameRecord(6);
  font.get_HasCffOutlines();
  font.Cmap().FuerJeden([&](std::uint32_t c, std::int32_t) {
    font.GidForCodepoint(c);
    if (c < 0x3000) font.GidForVariation(c, 0xFE0F);
  });
  for (const std::uint32_t selektor : {0xFE00u, 0xFE0Eu, 0xE0100u, 0xE01EFu}) font.GidForVariation(0x41, selektor);
  if (const GlyphKerning* k = font.Kerning())
    for (std::int32_t a = 0; a < 16; ++a)
      for (std::int32_t b = 0; b < 16; ++b) k->Between(a, b);
  const std::string features[] = {"liga", "rlig"};
  if (auto s = GlyphSubstitution::Build(font, features)) {
    std::vector<std::int32_t> glyphen;
    for (std::int32_t g = 0; g < 64; ++g) glyphen.push_back(g % 11);
    s->Apply(glyphen);
  }
  VariableFont::IsVariable(font);
  try {
    VariableFont::Axes(font);
  } catch (const BeschaedigterBereich&) {
  }
  std::int32_t o = 0, l = 0;
  if (font.TryGetTable("COLR", o, l)) {
    // COLR version 1 keeps its variation store offset at 30 (0 for none).
    try {
      const auto bytes = font.Data().Bytes();
      const std::uint32_t store = TrueTypeFont::U32(bytes, o + 30);
      if (store) ItemVariationStore::Parse(bytes, o + store, 0).Delta(0x00010002, std::vector<double>{0.5, -0.25});
    } catch (const UngueltigeDaten&) {
    } catch (const BeschaedigterBereich&) {
    }
  }
  ColorFont::IsColor(font);
  ColorFont::RawLayers(font);
  ColorFont::Palettes(font);
  ColorBitmapFont::IsColorBitmap(font);
  bool cblc = false;
  ColorBitmapFont::StrikePpems(font, cblc);
  for (std::int32_t g = 0; g < 4; ++g) ColorBitmapFont::TryGetGlyphBitmap(font, g, 40);
  // A face whose tables parse only by reading past their own lengths (the collection's
  // later bytes) can fail once it stands alone: invalid data, like any damaged font.
  try {
    font.AsStandalone();
  } catch (const UngueltigeDaten&) {
  }
}

}  // namespace ostrel::fonts::fuzz
