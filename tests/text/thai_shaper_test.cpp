// The Thai shaper on Noto Sans Thai's anchors, and its own placement rules on fixture
// fonts whose glyph outlines (glyf and CFF) have known boxes, read by the font engine's
// bounds reader.

#include <gtest/gtest.h>

#define OSTREL_FONT_FIXTURES OSTREL_FORMUNG_FIXTURES  // the font tests' helpers name their own folder
#include "tests/fonts/hilfen.h"
#include "tests/text/formung_hilfen.h"
#include "text/thai_shaper_intern.h"

namespace ostrel::text {
namespace {

constexpr const char* NotoThai = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";

TEST(ThaiShaper, SaraAmSplitsIntoNikhahitAndSaraAa) {
  const auto font = test::LadeSchrift(NotoThai);
  ASSERT_TRUE(font) << NotoThai << " fehlt (tools/setup)";
  std::vector<std::int32_t> cluster;
  const std::vector<int> text{0x0E01, 0x0E33};
  const auto g = ThaiShaper::For(font).ShapePositionedTracked(text, &cluster);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(cluster, (std::vector<std::int32_t>{0, 1, 1}));
  EXPECT_EQ(g[1].Glyph, font->GidForCodepoint(0x0E4D));
  EXPECT_EQ(g[1].XAdvance, 0);
  // Placed over ko kai by the font's anchors, the pen standing after ko kai.
  const auto anker = MarkPositioning::Build(*font, {}, Script::Thai);
  ASSERT_TRUE(anker);
  std::int32_t dx = 0, dy = 0;
  ASSERT_TRUE(anker->TryOffset(g[0].Glyph, g[1].Glyph, dx, dy));
  EXPECT_EQ(g[1].XOffset, dx - font->AdvanceWidth(g[0].Glyph));
  EXPECT_EQ(g[1].YOffset, dy);
  EXPECT_EQ(g[2].Glyph, font->GidForCodepoint(0x0E32));
  EXPECT_EQ(g[2].XAdvance, font->AdvanceWidth(g[2].Glyph));
}

// formung_thai.ttf and .otf: ko kai (20, -10, 500, 530), kho khai (20, -2000, 500, 530),
// kho khuat without outline, sara i (-300, 560, -40, 700), mai ek (-150, 580, -90, 760),
// sara u (-200, -250, -100, -40); unitsPerEm 1000, ascender 800, descender -200; the marks
// advance 240, the bases 600, 640, 620.
class ThaiOhneAnker : public ::testing::TestWithParam<const char*> {};

TEST_P(ThaiOhneAnker, MarksAreCentredAndStackedWithTheGapFromTheOutlineBoxes) {
  const auto font = test::LadeSchrift(std::string(OSTREL_FORMUNG_FIXTURES) + "/" + GetParam());
  ASSERT_TRUE(font);
  const std::int32_t ko = font->GidForCodepoint(0x0E01), saraI = font->GidForCodepoint(0x0E34),
                     maiEk = font->GidForCodepoint(0x0E48), saraU = font->GidForCodepoint(0x0E38),
                     ohne = font->GidForCodepoint(0x0E03);
  const ThaiShaper s(font, nullptr);
  ASSERT_EQ(s.Abstand(), 50);

  const auto oben = s.ShapePositionedTracked(std::vector<int>{0x0E01, 0x0E34, 0x0E48}, nullptr);
  ASSERT_EQ(oben.size(), 3u);
  EXPECT_EQ(oben[0], (ShapedGlyph{ko, 600, 0, 0, 0}));
  EXPECT_EQ(oben[1], (ShapedGlyph{saraI, 0, -300 - 120, 530 + 50, 0}));
  // Mai ek: sara i's x, its lowest point g above the top of the placed sara i.
  EXPECT_EQ(oben[2], (ShapedGlyph{maiEk, 0, -420, 580 + 700 + 50 - 580, 0}));

  const struct {
    int basis;
    std::int32_t yOffset;
  } unten[] = {{0x0E01, -10 - 50}, {0x0E02, -200}, {0x0E03, -50}};  // the descender bounds it
  for (const auto& f : unten) {
    const auto g = s.ShapePositionedTracked(std::vector<int>{f.basis, 0x0E38}, nullptr);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].Glyph, saraU);
    EXPECT_EQ(g[1].YOffset, f.yOffset) << f.basis;
  }
  // Without a box: the ascender above, 0 below.
  EXPECT_EQ(s.AboveOffset(ohne), 800 + 50);
  EXPECT_EQ(s.BelowOffset(ohne), -50);
  EXPECT_EQ(s.AboveOffset(ko), 530 + 50);

  // A tone mark without a base keeps zero advance and offsets.
  const auto allein = s.ShapePositionedTracked(std::vector<int>{0x0E48}, nullptr);
  EXPECT_EQ(allein[0], (ShapedGlyph{maiEk, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Umrisse, ThaiOhneAnker, ::testing::Values("formung_thai.ttf", "formung_thai.otf"));

TEST(ThaiShaper, TheGapIsATwentiethOfTheEmAndAtLeastOne) {
  for (const auto& [em, abstand] : {std::pair{1000, 50}, std::pair{16, 1}, std::pair{2048, 102}}) {
    fonts::test::Probefont p;
    p.unitsPerEm = static_cast<std::uint16_t>(em);
    EXPECT_EQ(ThaiShaper(p.Font(), nullptr).Abstand(), abstand) << em;
  }
}

TEST(ThaiShaper, MarkClasses) {
  for (int c : {0x0E31, 0x0E34, 0x0E37, 0x0E47, 0x0E4C, 0x0E4D, 0x0E4E}) EXPECT_TRUE(ThaiShaper::IsAboveMark(c)) << c;
  for (int c : {0x0E32, 0x0E33, 0x0E38, 0x0E46, 0x0E4F}) EXPECT_FALSE(ThaiShaper::IsAboveMark(c)) << c;
  for (int c : {0x0E38, 0x0E39, 0x0E3A}) EXPECT_TRUE(ThaiShaper::IsBelowMark(c)) << c;
}

}  // namespace
}  // namespace ostrel::text
