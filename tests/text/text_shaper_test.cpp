// The pipeline's own rules: runs, controls, clusters, direction and visual order.

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/text/formung_hilfen.h"
#include "text/arabic_shaper_intern.h"
#include "text/motor_speicher_intern.h"
#include "text/text_shaper.h"

namespace ostrel::text {
namespace {

// Glyph ids in the probe font, counted from 1 because id 0 is the missing glyph. The values run
// on, so f is 6, i is 7 and f_i is 9; an entry put in the middle would shift the ones after it.
enum : std::int32_t { a = 1, b, c, d, e, f, i, x, f_i };

std::shared_ptr<const fonts::TrueTypeFont> Probe() {
  return test::LadeSchrift(std::string(OSTREL_FORMUNG_FIXTURES) + "/formung_gsub.ttf");
}

std::vector<std::int32_t> Glyphen(const std::vector<ShapedGlyph>& g) {
  std::vector<std::int32_t> aus;
  for (const auto& s : g) aus.push_back(s.Glyph);
  return aus;
}
// Cluster values are indices into the input code points: a gap shows a character that left no
// glyph, a repeated value shows glyphs that share a cluster.
std::vector<std::int32_t> Cluster(const std::vector<ShapedGlyph>& g) {
  std::vector<std::int32_t> aus;
  for (const auto& s : g) aus.push_back(s.Cluster);
  return aus;
}
using V = std::vector<std::int32_t>;

TEST(TextShaper, EmptyTextAndTextOfControlsOnlyGiveNoGlyphs) {
  const auto font = Probe();
  EXPECT_TRUE(TextShaper::ShapeVisual({}, font, 0, true).empty());
  const std::vector<int> steuer{0x202B, 0x202C};
  EXPECT_TRUE(TextShaper::ShapeVisual(steuer, font, 0, true).empty());
  // The null font throws even for text that yields no glyphs, so the argument check must not
  // depend on there being something to shape.
  EXPECT_THROW(TextShaper::ShapeVisual(steuer, nullptr, 0, true), NullArgumentFehler);
}

TEST(TextShaper, ThreeLettersGetTheirAdvancesAndClustersAndControlsLeaveGaps) {
  const auto font = Probe();
  const std::vector<int> abc{'a', 'b', 'c'};
  const auto g = TextShaper::ShapeVisual(abc, font, 0, false);
  ASSERT_EQ(g.size(), 3u);
  // The fields stand in the order glyph, advance, x offset, y offset, cluster, as the ToString
  // line below spells them out.
  EXPECT_EQ(g[0], (ShapedGlyph{a, 600, 0, 0, 0}));
  EXPECT_EQ(g[1], (ShapedGlyph{b, 520, 0, 0, 1}));
  EXPECT_EQ(g[2], (ShapedGlyph{c, 530, 0, 0, 2}));
  EXPECT_EQ(g[0].ToString(), "ShapedGlyph { Glyph = 1, XAdvance = 600, XOffset = 0, YOffset = 0, Cluster = 0 }");
  // U+2066 LRI and U+2069 PDI leave no glyph; the others keep their indices.
  const std::vector<int> mit{'a', 0x2066, 'b', 0x2069, 'c'};
  EXPECT_EQ(Cluster(TextShaper::ShapeVisual(mit, font, 0, false)), (V{0, 2, 4}));
}

TEST(TextShaper, FeaturesOffMeansNominalGlyphsOnTheDefaultPath) {
  const auto font = Probe();
  const std::vector<int> fi{'f', 'i'};
  // The last argument switches the features on; with false the two letters stay two glyphs
  // although the font has a ligature for them.
  EXPECT_EQ(Glyphen(TextShaper::ShapeVisual(fi, font, 0, false)), (V{f, i}));
  const auto mit = TextShaper::ShapeVisual(fi, font, 0, true);
  EXPECT_EQ(Glyphen(mit), (V{f_i}));
  // The ligature keeps the index of its first letter, so the i at index 1 has no entry of its own.
  EXPECT_EQ(Cluster(mit), (V{0}));
}

TEST(TextShaper, RightToLeftRunsAreReversedAndReordered) {
  const auto font = test::LadeSchrift("/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf");
  ASSERT_TRUE(font) << "Schrift fehlt (tools/setup)";
  // alef bet gimel, then 1 2: the digits form an even run inside the right-to-left paragraph.
  const std::vector<int> text{0x05D0, 0x05D1, 0x05D2, ' ', '1', '2'};
  const auto g = TextShaper::ShapeVisual(text, font, 1, false);
  // The letters and the space have level 1 and the digits level 2. Reordering puts the digit run
  // first with its inner order kept (4, 5), then the rest backwards (3, 2, 1, 0).
  EXPECT_EQ(Cluster(g), (V{4, 5, 3, 2, 1, 0}));
  EXPECT_EQ(TextShaper::ResolveParagraphBaseDirection(text), 1);
  EXPECT_EQ(TextShaper::ResolveParagraphBaseDirection(std::vector<int>{'a'}), 0);
}

TEST(TextShaper, ACombiningMarkJoinsTheClusterBeforeIt) {
  const auto font = Probe();
  // The accent at index 1 reports cluster 0, that of its base a, while b and c keep their own
  // indices 2 and 4.
  const std::vector<int> text{'a', 0x0301, 'b', 0x200D, 'c'};
  // The font has no space glyph to hide the joiner as, so it leaves no glyph; b's cluster
  // covers it.
  EXPECT_EQ(Cluster(TextShaper::ShapeVisual(text, font, 0, true)), (V{0, 0, 2, 4}));
}

TEST(TextShaper, ArabicInsideALeftToRightOverrideTakesTheDefaultPath) {
  const auto font = test::LadeSchrift("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf");
  ASSERT_TRUE(font) << "Schrift fehlt (tools/setup)";
  // LRO beh beh beh PDF: nominal (isolated) glyphs in logical order.
  const std::vector<int> text{0x202D, 0x0628, 0x0628, 0x0628, 0x202C};
  // Features are on here, yet no joining forms appear, because the override gives the letters a
  // left-to-right level and with it the path without Arabic shaping.
  const auto g = TextShaper::ShapeVisual(text, font, 0, true);
  const auto nominal = font->GidForCodepoint(0x0628);
  EXPECT_EQ(Glyphen(g), (V{nominal, nominal, nominal}));
  // The override at index 0 leaves no glyph, so the clusters start at 1.
  EXPECT_EQ(Cluster(g), (V{1, 2, 3}));
}

TEST(TextShaper, ReorderRunsReversesStretchesFromTheHighestLevelDown) {
  EXPECT_EQ(TextShaper::ReorderRuns(std::vector<int>{0, 0}), (std::vector<int>{0, 1}));
  // Level 2 covers only the middle run, so reversing it changes nothing; level 1 then covers all
  // three runs and turns 0, 1, 2 into 2, 1, 0.
  EXPECT_EQ(TextShaper::ReorderRuns(std::vector<int>{1, 2, 1}), (std::vector<int>{2, 1, 0}));
  // The outer runs have level 0 and keep their places; only the stretch 1 to 3 is reversed.
  EXPECT_EQ(TextShaper::ReorderRuns(std::vector<int>{0, 1, 2, 1, 0}), (std::vector<int>{0, 3, 2, 1, 4}));
}

TEST(TextShaper, IsCombiningAndInvisibleControls) {
  EXPECT_TRUE(TextShaper::IsCombining(0x0301));
  // The zero width joiner is a format character, not a mark, but counts as combining so that it
  // stays in the cluster before it. The non-joiner U+200C does not.
  EXPECT_TRUE(TextShaper::IsCombining(0x200D));
  EXPECT_TRUE(TextShaper::IsCombining(0x093E));  // Mc
  EXPECT_FALSE(TextShaper::IsCombining(0x200C));
  // Values outside the Unicode range, just above its end or negative, answer false and must not be
  // used as a table index.
  EXPECT_FALSE(TextShaper::IsCombining(0x110000));
  EXPECT_FALSE(TextShaper::IsCombining(-1));
  EXPECT_TRUE(TextShaper::IsInvisibleFormatControl(0x2067));
  EXPECT_FALSE(TextShaper::IsInvisibleFormatControl(0x200D));
  EXPECT_FALSE(TextShaper::IsInvisibleFormatControl(0x200E));  // LRM is not removed
}

TEST(ArabicShaper, FormsRligAndMarksOnTheirBase) {
  const auto font = test::LadeSchrift("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf");
  ASSERT_TRUE(font) << "Schrift fehlt (tools/setup)";
  const ArabicShaper& s = ArabicShaper::For(font);
  EXPECT_EQ(&ArabicShaper::For(font), &s);  // once per thread and font
  // Looks up the nominal glyph of a character in the font's own substitutions for one feature, so
  // the expected ids come from the font and not from fixed numbers.
  auto form = [&](const char* tag, int c) {
    const auto karte = ArabicShaper::ReadSingleSubst(*font, tag, Script::Arabic);
    return karte.at(font->GidForCodepoint(static_cast<std::uint32_t>(c)));
  };
  // lam alef meem seen: initial, final, initial, final.
  std::vector<std::int32_t> cluster;
  const std::vector<int> text{0x0644, 0x0627, 0x0645, 0x0633};
  const auto g = s.ShapeTracked(text, &cluster);
  ASSERT_EQ(g.size(), 4u);  // this font's rlig keeps lam and alef two glyphs (a chained lookup)
  // Alef does not join to the letter after it, so meem starts a new joined group and takes the
  // initial form, and seen ends it.
  EXPECT_EQ(g[2], form("init", 0x0645));
  EXPECT_EQ(g[3], form("fina", 0x0633));
  EXPECT_EQ(cluster, (std::vector<std::int32_t>{0, 1, 2, 3}));
  // beh fatha: the fatha on the isolated beh by the anchors, no advance correction.
  const auto mit = s.ShapePositionedTracked(std::vector<int>{0x0628, 0x064E}, nullptr);
  ASSERT_EQ(mit.size(), 2u);
  const auto anker = MarkPositioning::Build(*font, {}, Script::Arabic);
  ASSERT_TRUE(anker);
  std::int32_t dx = 0, dy = 0;
  // The base glyph goes in first and the mark second; dx and dy are then the expected offsets,
  // read from the anchors separately from the shaper.
  ASSERT_TRUE(anker->TryOffset(mit[0].Glyph, mit[1].Glyph, dx, dy));
  EXPECT_EQ(mit[1].XOffset, dx);
  EXPECT_EQ(mit[1].YOffset, dy);
}

TEST(ArabicShaper, AFontWithoutArabicGivesOneGlyphPerCodePoint) {
  const auto font = Probe();
  std::vector<std::int32_t> cluster;
  const auto g = ArabicShaper::For(font).ShapeTracked(std::vector<int>{0x0644, 0x0627, 0x0645}, &cluster);
  // Letters the font lacks become glyph 0, and lam with alef is not merged, so the clusters still
  // count up one by one.
  EXPECT_EQ(g, (V{0, 0, 0}));
  EXPECT_EQ(cluster, (V{0, 1, 2}));
}

}  // namespace
}  // namespace ostrel::text
