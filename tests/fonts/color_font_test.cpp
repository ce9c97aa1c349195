/*
 * Checks how COLR version 0 layers and CPAL palettes are read, first from a fixture font, then
 * from tables written by hand. Colr writes a COLR header and two layer records; the tests put base
 * glyph records behind them or in a table of their own, and Probefont packs the tables into a
 * parsed font. A change to p.tabellen needs a new p.Font(), since a font already parsed keeps its
 * old bytes.
 */
#include "fonts/color_font.h"

#include <gtest/gtest.h>

#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

using test::Bytes;

TEST(ColorFont, ReadsLayersAndPalettes) {
  auto font = test::LadeFixture("colr.ttf");
  EXPECT_TRUE(ColorFont::IsColor(*font));
  const auto ebenen = ColorFont::RawLayers(*font);
  ASSERT_EQ(ebenen.size(), 2u);
  EXPECT_EQ(ebenen.at(1), (std::vector<ColorGlyphLayer>{{2, 0}, {3, 1}, {4, 0xFFFF}}));
  EXPECT_TRUE(ebenen.at(5).empty());
  const auto paletten = ColorFont::Palettes(*font);
  ASSERT_EQ(paletten.size(), 2u);
  EXPECT_EQ(paletten[0][0], (Farbe{1, 128 / 255.0, 16 / 255.0, 64 / 255.0}));
  EXPECT_EQ(paletten[1][0], (Farbe{0, 1, 0, 1}));
  std::int32_t cpal = 0, l = 0;
  ASSERT_TRUE(font->TryGetTable("CPAL", cpal, l));
  const auto erste = ColorFont::ReadPalette(font->Data().Bytes(), cpal, 2);  // = numPalettes: palette 0
  EXPECT_EQ(erste[1], (ColorLayer{0, 0, 0, 1, 1}));
  EXPECT_EQ(ColorGlyphLayer{}.ToString(), "ColorGlyphLayer { GlyphId = 0, PaletteIndex = 0 }");
  EXPECT_EQ((ColorLayer{0, 1, 0.5, 0, 1}).ToString(), "ColorLayer { GlyphId = 0, R = 1, G = 0.5, B = 0, A = 1 }");
  EXPECT_FALSE(ColorFont::IsColor(*test::LadeFixture("ohne_kerning.ttf")));
  EXPECT_TRUE(ColorFont::RawLayers(*test::LadeFixture("ohne_kerning.ttf")).empty());
}

// COLR header with numBase records at `basis` (relative to COLR), layer records right after the header.
std::vector<std::uint8_t> Colr(std::uint16_t numBase, std::uint32_t basis, std::uint16_t numLayers) {
  Bytes c;
  // 14 is the header size and so the start of the layers. Two records of four bytes follow, which
  // puts base records appended behind them at 22.
  c.U16(0).U16(numBase).U32(basis).U32(14).U16(numLayers);
  c.U16(7).U16(1).U16(8).U16(2);  // two layer records
  return c.b;
}

TEST(ColorFont, LayersBeyondTheCountAreDroppedAndACutTableKeepsItsFirstRecords) {
  test::Probefont p;
  auto colr = Colr(3, 22, 2);
  Bytes basis;
  basis.U16(10).U16(0).U16(5);  // five layers asked, two exist
  basis.U16(10).U16(1).U16(1);  // the same glyph again: the later record wins
  basis.U16(11).U16(0).U16(0);
  colr.insert(colr.end(), basis.b.begin(), basis.b.end());
  p.tabellen["COLR"] = colr;
  auto font = p.Font();
  EXPECT_FALSE(ColorFont::IsColor(*font));  // no CPAL
  auto ebenen = ColorFont::RawLayers(*font);
  EXPECT_EQ(ebenen.at(10), (std::vector<ColorGlyphLayer>{{8, 2}}));
  // A glyph with zero layers still gets an entry; at(11) would throw without one.
  EXPECT_TRUE(ebenen.at(11).empty());

  // The same records moved to the very end of the data, the last one cut off.
  p.tabellen["COLR"] = Colr(3, 0, 2);
  p.tabellen["zzzz"] = std::vector<std::uint8_t>(basis.b.begin(), basis.b.begin() + 14);
  font = p.Font();
  std::int32_t c = 0, z = 0, l = 0;
  ASSERT_TRUE(font->TryGetTable("COLR", c, l) && font->TryGetTable("zzzz", z, l));
  // The offset counts from the start of COLR, so the previous font was built just to learn z - c.
  // The table sizes stay equal, so the positions still hold in the next build.
  auto umgezogen = Colr(3, static_cast<std::uint32_t>(z - c), 2);
  p.tabellen["COLR"] = umgezogen;
  font = p.Font();
  // The 14 bytes are padded to 16, so the third record, at bytes 12 to 17, lacks its last two and
  // glyph 11 gets no entry.
  ASSERT_EQ(static_cast<std::int64_t>(font->Data().Laenge()), z + 16);
  ebenen = ColorFont::RawLayers(*font);
  ASSERT_EQ(ebenen.size(), 1u);
  EXPECT_EQ(ebenen.at(10), (std::vector<ColorGlyphLayer>{{8, 2}}));
}

TEST(ColorFont, PaletteEdgeCases) {
  test::Probefont p;
  p.tabellen["CPAL"] = Bytes().U16(0).U16(2).U16(0).U16(0).U32(12).b;
  EXPECT_TRUE(ColorFont::Palettes(*p.Font()).empty());
  // One palette with zero entries is listed as an empty palette, whereas zero palettes give an
  // empty list.
  p.tabellen["CPAL"] = Bytes().U16(0).U16(0).U16(1).U16(0).U32(14).U16(0).b;
  const auto leer = ColorFont::Palettes(*p.Font());
  ASSERT_EQ(leer.size(), 1u);
  EXPECT_TRUE(leer[0].empty());
}

}  // namespace
}  // namespace ostrel::fonts
