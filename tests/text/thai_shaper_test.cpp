// The Thai shaper's own placement rules on Noto Sans Thai's character map and advances,
// with the mark anchors left out and glyph boxes given by the test.

#include <gtest/gtest.h>

#include <map>

#define OSTREL_FONT_FIXTURES OSTREL_FORMUNG_FIXTURES  // the font tests' helpers name their own folder
#include "tests/fonts/hilfen.h"
#include "tests/text/formung_hilfen.h"
#include "text/thai_shaper.h"

namespace ostrel::text {
namespace {

class FesteGrenzen : public IGlyphGrenzen {
 public:
  std::map<std::int32_t, GlyphGrenzen> boxen;
  bool TryGetBounds(std::int32_t glyph, GlyphGrenzen& g) const override {
    const auto it = boxen.find(glyph);
    g = it == boxen.end() ? GlyphGrenzen{} : it->second;
    return it != boxen.end();
  }
};

constexpr const char* NotoThai = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";

TEST(ThaiShaper, SaraAmSplitsIntoNikhahitAndSaraAa) {
  const auto font = test::LadeSchrift(NotoThai);
  if (!font) GTEST_SKIP();
  std::vector<std::int32_t> cluster;
  const std::vector<int> text{0x0E01, 0x0E33};
  const auto g = ThaiShaper::For(*font).ShapePositionedTracked(text, &cluster);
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

TEST(ThaiShaper, WithoutAnchorsMarksAreCentredAndStackedWithTheGap) {
  const auto font = test::LadeSchrift(NotoThai);
  if (!font) GTEST_SKIP();
  const std::int32_t ko = font->GidForCodepoint(0x0E01), saraI = font->GidForCodepoint(0x0E34),
                     maiEk = font->GidForCodepoint(0x0E48), saraU = font->GidForCodepoint(0x0E38);
  auto grenzen = std::make_shared<FesteGrenzen>();
  grenzen->boxen = {{ko, {20, -10, 500, 530}}, {saraI, {-300, 560, -40, 700}}, {maiEk, {-150, 580, -90, 760}},
                    {saraU, {-200, -250, -100, -40}}};
  const ThaiShaper s(*font, nullptr, grenzen);
  const std::int32_t g = font->UnitsPerEm() / 20;
  ASSERT_EQ(s.Abstand(), g);
  const std::int32_t w = font->AdvanceWidth(ko);

  const auto oben = s.ShapePositionedTracked(std::vector<int>{0x0E01, 0x0E34, 0x0E48}, nullptr);
  ASSERT_EQ(oben.size(), 3u);
  EXPECT_EQ(oben[1], (ShapedGlyph{saraI, 0, -(w / 2) - (font->AdvanceWidth(saraI) / 2), 530 + g, 0}));
  // Mai ek: sara i's x, its lowest point g above the top of the placed sara i.
  EXPECT_EQ(oben[2], (ShapedGlyph{maiEk, 0, oben[1].XOffset, oben[1].YOffset + 700 + g - 580, 0}));

  const auto unten = s.ShapePositionedTracked(std::vector<int>{0x0E01, 0x0E38}, nullptr);
  EXPECT_EQ(unten[1].YOffset, std::max<std::int32_t>(-10 - g, font->Descender()));
  grenzen->boxen[ko] = {20, -2000, 500, 530};
  EXPECT_EQ(s.ShapePositionedTracked(std::vector<int>{0x0E01, 0x0E38}, nullptr)[1].YOffset, font->Descender());
  // Without a box: the ascender above, 0 below.
  grenzen->boxen.erase(ko);
  EXPECT_EQ(s.AboveOffset(ko), font->Ascender() + g);
  EXPECT_EQ(s.BelowOffset(ko), std::max<std::int32_t>(-g, font->Descender()));

  // A tone mark without a base keeps zero advance and offsets.
  const auto allein = s.ShapePositionedTracked(std::vector<int>{0x0E48}, nullptr);
  EXPECT_EQ(allein[0], (ShapedGlyph{maiEk, 0, 0, 0, 0}));
}

TEST(ThaiShaper, TheGapIsATwentiethOfTheEmAndAtLeastOne) {
  for (const auto& [em, abstand] : {std::pair{1000, 50}, std::pair{16, 1}, std::pair{2048, 102}}) {
    fonts::test::Probefont p;
    p.unitsPerEm = static_cast<std::uint16_t>(em);
    EXPECT_EQ(ThaiShaper(*p.Font(), nullptr, nullptr).Abstand(), abstand) << em;
  }
}

TEST(ThaiShaper, MarkClasses) {
  for (int c : {0x0E31, 0x0E34, 0x0E37, 0x0E47, 0x0E4C, 0x0E4D, 0x0E4E}) EXPECT_TRUE(ThaiShaper::IsAboveMark(c)) << c;
  for (int c : {0x0E32, 0x0E33, 0x0E38, 0x0E46, 0x0E4F}) EXPECT_FALSE(ThaiShaper::IsAboveMark(c)) << c;
  for (int c : {0x0E38, 0x0E39, 0x0E3A}) EXPECT_TRUE(ThaiShaper::IsBelowMark(c)) << c;
}

}  // namespace
}  // namespace ostrel::text
