#include "fonts/color_bitmap_font.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

constexpr std::int32_t A = 1, B = 2, C = 3, E = 5;

// Everything but the image bytes: Ppem, Width, Height, OffsetX, OffsetY, Advance.
std::vector<double> Masse(const ColorBitmapGlyph& g) {
  return {g.Ppem, double(g.Width), double(g.Height), double(g.OffsetX), double(g.OffsetY), double(g.Advance)};
}

bool IstPng(const ColorBitmapGlyph& g, std::int32_t breite) {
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
  EXPECT_FALSE(ColorBitmapFont::TryGetGlyphBitmap(*font, C, 40));

  auto halb = test::LadeFixture("cbdt_15_16.ttf");
  EXPECT_EQ(ColorBitmapFont::StrikePpems(*halb, cblc), (std::vector<std::int32_t>{15}));
  EXPECT_EQ(ColorBitmapFont::TryGetGlyphBitmap(*halb, A, 12)->Ppem, 15.5);
  EXPECT_FALSE(ColorBitmapFont::IsColorBitmap(*test::LadeFixture("ohne_kerning.ttf")));
}

TEST(ColorBitmapFont, SbixPngAndDupeGlyphs) {
  auto font = test::LadeFixture("sbix.ttf");
  bool cblc = true;
  EXPECT_EQ(ColorBitmapFont::StrikePpems(*font, cblc), (std::vector<std::int32_t>{32, 64}));
  EXPECT_FALSE(cblc);
  auto a = ColorBitmapFont::TryGetGlyphBitmap(*font, A, 30);
  ASSERT_TRUE(a);
  EXPECT_EQ(Masse(*a), (std::vector<double>{32, 32, 30, 3, -4, 0}));
  EXPECT_EQ(ColorBitmapFont::TryGetGlyphBitmap(*font, A, 60)->Ppem, 64);
  auto dupe = ColorBitmapFont::TryGetGlyphBitmap(*font, B, 30);  // "dupe" of A
  ASSERT_TRUE(dupe);
  EXPECT_EQ(dupe->Png, a->Png);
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
  EXPECT_EQ(ColorBitmapFont::TryGetGlyphBitmap(*font, B, 20)->Ppem, 40);
}

}  // namespace
}  // namespace ostrel::fonts
