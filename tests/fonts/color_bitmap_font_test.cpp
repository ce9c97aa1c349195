/*
 * Checks how a colour bitmap for a glyph is found in the CBDT/CBLC and sbix tables of a font. The
 * lookup takes a glyph id and a wanted size, tries the strikes by their distance from that size
 * and moves on when one has no usable image. Prepared fixture fonts cover the normal paths, the
 * installed Noto emoji font covers a real one, and tables built byte by byte cover the index and
 * image formats. Helpers reduce a result to its measurements or check that its bytes look like a
 * PNG of the right width.
 */
#include "fonts/color_bitmap_font.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

// Glyph ids passed to the lookup. 4 has no constant, as no test asks for it directly.
constexpr std::int32_t A = 1, B = 2, C = 3, E = 5;

// Everything but the image bytes: Ppem, Width, Height, OffsetX, OffsetY, Advance.
std::vector<double> Masse(const ColorBitmapGlyph& g) {
  // Doubles throughout because the size can be fractional, as in 15.5 below. One vector lets a
  // single comparison show all six values.
  return {g.Ppem, double(g.Width), double(g.Height), double(g.OffsetX), double(g.OffsetY), double(g.Advance)};
}

bool IstPng(const ColorBitmapGlyph& g, std::int32_t breite) {
  // The letters PNG follow the first signature byte. The width is the big-endian number at 16,
  // after 8 signature bytes and the length and type of the first chunk. The size check comes first
  // and keeps both reads inside the data.
  return g.Png.size() > 24 && std::memcmp(g.Png.data() + 1, "PNG", 3) == 0 &&
         TrueTypeFont::U32(g.Png, 16) == static_cast<std::uint32_t>(breite);
}

TEST(ColorBitmapFont, CbdtStrikesAreTriedByDistanceFromTheRequestedSize) {
  auto font = test::LadeFixture("cbdt.ttf");
  EXPECT_TRUE(ColorBitmapFont::IsColorBitmap(*font));
  bool cblc = false;
  EXPECT_EQ(ColorBitmapFont::StrikePpems(*font, cblc), (std::vector<std::int32_t>{20, 109}));
  EXPECT_TRUE(cblc);
  auto gross = ColorBitmapFont::TryGetGlyphBitmap(*font, A, 109);
  ASSERT_TRUE(gross);
  EXPECT_EQ(Masse(*gross), (std::vector<double>{109, 109, 109, 2, -3, 113}));  // OffsetY = bearingY − height
  EXPECT_TRUE(IstPng(*gross, 109));
  auto klein = ColorBitmapFont::TryGetGlyphBitmap(*font, A, 40);  // 20 is closer than 109
  ASSERT_TRUE(klein);
  EXPECT_EQ(klein->Ppem, 20);
  EXPECT_TRUE(IstPng(*klein, 20));
  auto b = ColorBitmapFont::TryGetGlyphBitmap(*font, B, 40);  // not in the 20 strike
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Ppem, 109);
  // In neither strike, so the search ends without a result.
  EXPECT_FALSE(ColorBitmapFont::TryGetGlyphBitmap(*font, C, 40));

  auto halb = test::LadeFixture("cbdt_15_16.ttf");
  EXPECT_EQ(ColorBitmapFont::StrikePpems(*halb, cblc), (std::vector<std::int32_t>{15}));
  // The same strike is listed as 15 but gives its glyph the size 15.5; only the glyph's value
  // keeps the fraction.
  EXPECT_EQ(ColorBitmapFont::TryGetGlyphBitmap(*halb, A, 12)->Ppem, 15.5);
  EXPECT_FALSE(ColorBitmapFont::IsColorBitmap(*test::LadeFixture("ohne_kerning.ttf")));
}

TEST(ColorBitmapFont, SbixPngAndDupeGlyphs) {
  auto font = test::LadeFixture("sbix.ttf");
  // Starts as true so that the check below proves the call sets it to false.
  bool cblc = true;
  EXPECT_EQ(ColorBitmapFont::StrikePpems(*font, cblc), (std::vector<std::int32_t>{32, 64}));
  EXPECT_FALSE(cblc);
  auto a = ColorBitmapFont::TryGetGlyphBitmap(*font, A, 30);
  ASSERT_TRUE(a);
  // The advance is 0 because sbix stores none.
  EXPECT_EQ(Masse(*a), (std::vector<double>{32, 32, 30, 3, -4, 0}));
  EXPECT_EQ(ColorBitmapFont::TryGetGlyphBitmap(*font, A, 60)->Ppem, 64);
  auto dupe = ColorBitmapFont::TryGetGlyphBitmap(*font, B, 30);  // "dupe" of A
  ASSERT_TRUE(dupe);
  EXPECT_EQ(dupe->Png, a->Png);
  // The chain of references must end without a result instead of running in circles.
  EXPECT_FALSE(ColorBitmapFont::TryGetGlyphBitmap(*font, C, 30));  // C and D point at each other
  EXPECT_FALSE(ColorBitmapFont::TryGetGlyphBitmap(*font, E, 30));  // "png " without a PNG
  EXPECT_FALSE(ColorBitmapFont::TryGetGlyphBitmap(*font, 99, 30));
}

TEST(ColorBitmapFont, CbdtFirstThenSbix) {
  auto font = test::LadeFixture("cbdt_und_sbix.ttf");
  bool cblc = false;
  EXPECT_EQ(ColorBitmapFont::StrikePpems(*font, cblc), (std::vector<std::int32_t>{20}));
  EXPECT_TRUE(cblc);
  EXPECT_EQ(ColorBitmapFont::TryGetGlyphBitmap(*font, A, 40)->Ppem, 20);
  // 40 isn't among the listed CBLC strikes, so this image comes from sbix: the second table is
  // still used for a glyph the first can't supply.
  EXPECT_EQ(ColorBitmapFont::TryGetGlyphBitmap(*font, B, 20)->Ppem, 40);
}

TEST(ColorBitmapFont, NotoColorEmojiGivesThePngOfItsStrike) {
  // Needs the Noto emoji font installed at this path.
  const auto font = TrueTypeFont::Parse(
      Schriftdaten::Uebernimm(test::LiesDatei("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")));
  EXPECT_TRUE(ColorBitmapFont::IsColorBitmap(*font));
  bool cblc = false;
  EXPECT_EQ(ColorBitmapFont::StrikePpems(*font, cblc), (std::vector<std::int32_t>{109}));
  const auto g = ColorBitmapFont::TryGetGlyphBitmap(*font, font->GidForCodepoint(0x1F600), 32);
  ASSERT_TRUE(g);
  EXPECT_EQ(Masse(*g), (std::vector<double>{109, 136, 128, 0, 101 - 128, 136}));
  EXPECT_TRUE(IstPng(*g, 136));
  // Leaves the image beside the fixture folder; nothing here checks the written file.
  test::SchreibeDatei(std::string(OSTREL_FONT_FIXTURES) + "/../emoji_1F600.png", g->Png);
}

// A hand-made CBLC: each strike (ppem, first, last glyph) with its index subtables
// (first, last glyph, the subtable's bytes).
struct Unter {
  std::uint16_t erst, letzt;
  std::vector<std::uint8_t> bytes;
};
struct Strike {
  std::uint8_t ppem;
  std::uint16_t erst, letzt;
  std::vector<Unter> unter;
};

// Works in two passes, because the strike records come first and must point to index arrays whose
// places aren't known yet. The records are written with offset 0, their positions remembered, and
// the offsets filled in later.
std::vector<std::uint8_t> Cblc(const std::vector<Strike>& strikes) {
  test::Bytes c;
  c.U32(0x00030000).U32(static_cast<std::uint32_t>(strikes.size()));
  std::vector<std::size_t> stellen;
  for (const Strike& s : strikes) {
    stellen.push_back(c.b.size());
    c.U32(0).U32(0).U32(static_cast<std::uint32_t>(s.unter.size())).U32(0).Null(24);
    c.U16(s.erst).U16(s.letzt).U8(s.ppem).U8(s.ppem).U8(32).U8(1);
  }
  for (std::size_t i = 0; i < strikes.size(); ++i) {
    const std::size_t array = c.b.size();
    // Sets the low half of the 32-bit offset. The high half stays 0, which holds as long as the
    // whole table is under 65,536 bytes.
    c.Setze16(stellen[i] + 2, static_cast<std::uint32_t>(array));
    // Subtable offsets count from the start of this array, and the first subtable follows its
    // 8-byte entries. The strike of size 20 has two: the first lies at 16 and is 8 bytes long, so
    // the second lies at 24.
    std::size_t danach = 8 * strikes[i].unter.size();
    for (const Unter& u : strikes[i].unter) {
      c.U16(u.erst).U16(u.letzt).U32(static_cast<std::uint32_t>(danach));
      danach += u.bytes.size();
    }
    for (const Unter& u : strikes[i].unter) c.b.insert(c.b.end(), u.bytes.begin(), u.bytes.end());
  }
  return c.b;
}

TEST(ColorBitmapFont, IndexAndImageFormatEdgeCases) {
  // Format 17 carries its own metrics: 5 bytes, a 4-byte length and 4 image bytes fill 4 to 17.
  // Format 19 has just length and image, from 17 to 25, so its metrics must come from the index.
  test::Bytes cbdt;
  cbdt.U32(0x00030000);
  cbdt.U8(5).U8(6).U8(1).U8(4).U8(7).U32(4).Tag("PNGx");  // at 4: format 17
  cbdt.U32(4).Tag("PNGy");                                 // at 17: format 19
  using test::Bytes;
  // Each glyph's image runs from its offset to the next: glyph 1 from 4 to 17, glyph 2 from 17 to
  // 17 and so empty, glyph 3 from 17 to 50.
  const auto format1 = Bytes().U16(1).U16(17).U32(0).U32(4).U32(17).U32(17).U32(50).b;  // glyphs 1..3
  const auto leer1 = Bytes().U16(1).U16(17).U32(0).U32(4).U32(17).U32(17).U32(17).b;
  const auto format3 = Bytes().U16(3).U16(19).U32(0).U16(17).U16(25).U16(30).U16(35).b;
  const auto format2 = Bytes().U16(2).U16(19).U32(17).U32(8).U8(9).U8(8).U8(2).U8(9).Null(4).b;
  const auto format4 = Bytes().U16(4).U16(17).U32(0).b;
  test::Probefont p;
  p.tabellen["CBDT"] = cbdt.b;
  p.tabellen["CBLC"] = Cblc({
      {20, 1, 3, {{1, 1, format4}, {1, 3, leer1}}},  // format 4 decides for glyph 1
      {40, 1, 3, {{1, 3, format1}}},
      {60, 1, 3, {{1, 3, format3}}},                 // image format 19 after index format 3
      {80, 2, 2, {{2, 2, format2}}},
  });
  const auto font = p.Font();
  bool cblc = false;
  EXPECT_EQ(ColorBitmapFont::StrikePpems(*font, cblc), (std::vector<std::int32_t>{20, 40, 60, 80}));
  // The 20 strike fits exactly, but its format 4 subtable covers glyph 1 and gives no image. The
  // later subtable that has one isn't asked, so the 40 strike answers.
  auto eins = ColorBitmapFont::TryGetGlyphBitmap(*font, 1, 20);
  ASSERT_TRUE(eins);
  EXPECT_EQ(Masse(*eins), (std::vector<double>{40, 6, 5, 1, -1, 7}));
  EXPECT_EQ(std::string(eins->Png.begin(), eins->Png.end()), "PNGx");
  // Index format 3 holds no metrics and image format 19 doesn't either, so the 60 strike can't be
  // used.
  EXPECT_EQ(ColorBitmapFont::TryGetGlyphBitmap(*font, 1, 60)->Ppem, 40);
  // Glyph 2 is empty (equal offsets) in the 20 and 40 strikes: the 80 strike's format 2 gives it.
  auto zwei = ColorBitmapFont::TryGetGlyphBitmap(*font, 2, 40);
  ASSERT_TRUE(zwei);
  // Size and offsets come from the metrics in index format 2; the vertical offset is 9 - 9 = 0.
  EXPECT_EQ(Masse(*zwei), (std::vector<double>{80, 8, 9, 2, 0, 0}));
  EXPECT_EQ(std::string(zwei->Png.begin(), zwei->Png.end()), "PNGy");
  // Glyph 3's image (17..50) runs past the end of CBDT (25) into CBLC, inside the data.
  EXPECT_FALSE(ColorBitmapFont::TryGetGlyphBitmap(*font, 3, 40));
}

}  // namespace
}  // namespace ostrel::fonts
