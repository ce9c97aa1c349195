// The Devanagari and Brahmic shapers on the fixture fonts formung_indisch.ttf (rphf for
// every script, half forms, lookups whose feature order differs from their lookup order)
// and formung_indisch_ohne.ttf (the same glyphs, no GSUB).

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/text/formung_hilfen.h"
#include "text/brahmic_shaper_intern.h"
#include "text/devanagari_shaper_intern.h"
#include "text/text_shaper.h"

namespace ostrel::text {
namespace {

using V = std::vector<std::int32_t>;

// Glyphs without a character, in the fixture's glyph order after its 37 mapped ones.
enum : std::int32_t { RephDev = 38, RephBng, RephTml, KaHalb = 46, GlyphX, GlyphY, KaKa, YaNach = 54, IiReph, RephAnusvara };

std::shared_ptr<const fonts::TrueTypeFont> Schrift(bool mitMerkmalen) {
  return test::LadeSchrift(std::string(OSTREL_FORMUNG_FIXTURES) +
                           (mitMerkmalen ? "/formung_indisch.ttf" : "/formung_indisch_ohne.ttf"));
}

V Nominal(const fonts::TrueTypeFont& font, std::initializer_list<int> cp) {
  V aus;
  for (const int c : cp) aus.push_back(font.GidForCodepoint(static_cast<std::uint32_t>(c)));
  return aus;
}

std::vector<int> Silbenenden(const std::vector<int>& cp) {
  std::vector<int> enden;
  for (int s = 0; s < static_cast<int>(cp.size()); s = enden.back()) enden.push_back(DevanagariShaper::SyllableEnd(cp, s));
  return enden;
}

TEST(IndischeSilben, SyllableEnds) {
  const struct {
    std::vector<int> text;
    std::vector<int> enden;
  } faelle[] = {
      {{0x0915, 0x093F}, {2}},                                  // ka, vowel sign i
      {{0x0915, 0x094D, 0x200D, 0x0937}, {2, 3, 4}},            // the joiner ends the conjunct
      {{0x0915, 0x094D, 0x200C, 0x0937}, {2, 3, 4}},            // so does the non-joiner
      {{0x0905, 0x0902}, {2}},                                  // letter a, anusvara
      {{0x093F}, {1}},                                          // a lone vowel sign
      {{0x094D, 0x0915}, {1, 2}},                               // an initial halant
      {{0x0915, 0x094D, 0x0937, 0x093F}, {4}},                  // ka, virama, ssa, vowel sign i
      {{0x0915, 0x093C, 0x094D, 0x0937, 0x093C, 0x093F, 0x0902}, {7}},  // nuktas in the conjunct
      {{0x0915, 0x094D}, {2}},                                  // a final halant stays
      {{0x0915, 0x094D, 0x0915, 0x094D}, {4}},                  // ... also after a link
      {{0x0915, 0x0915}, {1, 2}},
      {{0x0966, 0x0915}, {1, 2}},                               // a digit alone
      {{0x25CC, 0x093F}, {2}},                                  // the dotted circle is a consonant
      {{0x0995, 0x09C7, 0x09BE}, {3}},                          // Bengali ka, e, aa
      {{0x1780, 0x17D2, 0x1780, 0x17B6}, {4}},                  // Khmer: coeng is an invisible stacker
  };
  for (const auto& f : faelle) EXPECT_EQ(Silbenenden(f.text), f.enden) << ::testing::PrintToString(f.text);
}

TEST(IndischeSilben, ConsonantAndViramaClasses) {
  for (const int c : {0x0915, 0x0930, 0x25CC, 0x0995, 0x1000, 0x103B /* medial ya */}) {
    EXPECT_TRUE(DevanagariShaper::IsConsonant(c)) << c;
    EXPECT_TRUE(BrahmicShaper::IsConsonant(c)) << c;
  }
  for (const int c : {0x0905, 0x093F, 0x094D, 0x200D, 0x0041}) EXPECT_FALSE(DevanagariShaper::IsConsonant(c)) << c;
  for (const int c : {0x094D, 0x09CD, 0x0BCD, 0x17D2, 0x1039, 0x103A /* asat, pure killer */})
    EXPECT_TRUE(DevanagariShaper::IsVirama(c)) << c;
  for (const int c : {0x0915, 0x093C, 0x0902}) EXPECT_FALSE(BrahmicShaper::IsVirama(c)) << c;
}

TEST(DevanagariShaper, PreBaseVowelSignsMoveInFrontOfTheFirstConsonant) {
  const auto font = Schrift(false);
  ASSERT_TRUE(font);
  const struct {
    std::vector<int> text;
    std::initializer_list<int> glyphen;
    V cluster;
  } faelle[] = {
      {{0x0915, 0x093F}, {0x093F, 0x0915}, {0, 0}},
      {{0x0915, 0x094D, 0x0937, 0x093F}, {0x093F, 0x0915, 0x094D, 0x0937}, {0, 0, 0, 0}},
      {{0x093F}, {0x093F}, {0}},                         // alone: not moved
      {{0x0905, 0x0902}, {0x0905, 0x0902}, {0, 0}},
      {{0x0930, 0x094D, 0x0915}, {0x0930, 0x094D, 0x0915}, {0, 0, 0}},  // no GSUB: no reph
      {{0x0915, 0x094D, 0x200D, 0x0937}, {0x0915, 0x094D, 0x200D, 0x0937}, {0, 0, 2, 3}},
  };
  for (const auto& f : faelle) {
    V cluster;
    EXPECT_EQ(DevanagariShaper::For(font).ShapeTracked(f.text, &cluster), Nominal(*font, f.glyphen))
        << ::testing::PrintToString(f.text);
    EXPECT_EQ(cluster, f.cluster) << ::testing::PrintToString(f.text);
  }
}

TEST(DevanagariShaper, RephFeaturesInListOrderAndSyllablesApart) {
  const auto font = Schrift(true);
  ASSERT_TRUE(font);
  const std::int32_t ka = font->GidForCodepoint(0x0915), ra = font->GidForCodepoint(0x0930),
                     halant = font->GidForCodepoint(0x094D), i = font->GidForCodepoint(0x093F);
  EXPECT_EQ(DevanagariShaper::For(font).RephGlyphe(), RephDev);
  const struct {
    std::vector<int> text;
    V glyphen;
    V cluster;
  } faelle[] = {
      {{0x0930, 0x094D, 0x0915}, {ka, RephDev}, {0, 0}},              // the reph follows the syllable
      {{0x0930, 0x094D, 0x0915, 0x093F}, {i, ka, RephDev}, {0, 0, 0}},  // after the moved vowel sign too
      {{0x0930, 0x094D}, {ra, halant}, {0, 0}},                       // no consonant follows: no reph
      {{0x0930, 0x0915}, {ra, ka}, {0, 1}},
      // ccmp makes x of ssa, clig y of x: list order, though clig's lookup comes first.
      {{0x0915, 0x094D, 0x0937}, {KaHalb, GlyphY}, {0, 0}},
      // A final halant stays: its consonant is the base, and half acts only before the base.
      {{0x0915, 0x094D}, {ka, halant}, {0, 0}},
      // pres would join ka ka, but they are two syllables.
      {{0x0915, 0x0915}, {ka, ka}, {0, 1}},
  };
  for (const auto& f : faelle) {
    V cluster;
    EXPECT_EQ(DevanagariShaper::For(font).ShapeTracked(f.text, &cluster), f.glyphen)
        << ::testing::PrintToString(f.text);
    EXPECT_EQ(cluster, f.cluster) << ::testing::PrintToString(f.text);
  }
}

// Each positional feature acts only at its place beside the base consonant, and the reph
// is placed before the presentation features at the script's place (the fixture's pstf
// makes a post-base ya of virama + ya in both scripts; abvs joins ii + reph and
// reph + anusvara in Devanagari).
TEST(IndischeSilben, FeaturesByPlaceAndTheRephBeforePresentation) {
  const auto font = Schrift(true);
  ASSERT_TRUE(font);
  const auto g = [&](int c) { return font->GidForCodepoint(static_cast<std::uint32_t>(c)); };
  const struct {
    int variante;  // -1 Devanagari, else the Brahmic variant
    std::vector<int> text;
    V glyphen;
  } faelle[] = {
      // ya has a post-base form, so ka is the base: no half, and pstf reaches virama + ya.
      {-1, {0x0915, 0x094D, 0x092F}, {g(0x0915), YaNach}},
      {1, {0x0995, 0x09CD, 0x09AF}, {g(0x0995), YaNach}},
      // ssa has none: ka before it takes its half form.
      {-1, {0x0915, 0x094D, 0x0937, 0x093F}, {g(0x093F), KaHalb, GlyphY}},
      // A joiner after a final halant asks for the half form; it stays a glyph of its own.
      {-1, {0x0915, 0x094D, 0x200D}, {KaHalb, g(0x200D)}},
      {-1, {0x0915, 0x094D, 0x200C}, {g(0x0915), g(0x094D), g(0x200C)}},
      // Devanagari: the reph after the vowel signs, before the anusvara.
      {-1, {0x0930, 0x094D, 0x0915, 0x0940}, {g(0x0915), IiReph}},
      {-1, {0x0930, 0x094D, 0x0915, 0x0902}, {g(0x0915), RephAnusvara}},
      {-1, {0x0930, 0x094D, 0x0915, 0x0947}, {g(0x0915), g(0x0947), RephDev}},
      {-1, {0x0930, 0x094D, 0x0915, 0x0947, 0x0902}, {g(0x0915), g(0x0947), RephAnusvara}},
      {-1, {0x0930, 0x094D, 0x0915, 0x094D, 0x092F}, {g(0x0915), YaNach, RephDev}},
      // Bengali: right after the base and its post-base forms, before the vowel signs after it.
      {1, {0x09B0, 0x09CD, 0x0995, 0x09BE}, {g(0x0995), RephBng, g(0x09BE)}},
      {1, {0x09B0, 0x09CD, 0x0995, 0x09CB}, {g(0x09C7), g(0x0995), RephBng, g(0x09BE)}},
      {1, {0x09B0, 0x09CD, 0x0995, 0x09CD, 0x09AF, 0x09BE}, {g(0x0995), YaNach, RephBng, g(0x09BE)}},
      {1, {0x09B0, 0x09CD, 0x0995, 0x0902}, {g(0x0995), RephBng, g(0x0902)}},
  };
  for (const auto& f : faelle) {
    V cluster;
    const V ist = f.variante < 0 ? DevanagariShaper::For(font).ShapeTracked(f.text, &cluster)
                                 : BrahmicShaper::For(f.variante, font).ShapeTracked(f.text, &cluster);
    EXPECT_EQ(ist, f.glyphen) << ::testing::PrintToString(f.text);
    EXPECT_EQ(cluster.size(), ist.size());
  }
}

// Default ignorables draw nothing and take no room on every path; their clusters stay.
TEST(IndischeSilben, JoinersAreHiddenButKeepTheirCluster) {
  const auto font = Schrift(true);
  ASSERT_TRUE(font);
  const std::int32_t leer = font->GidForCodepoint(0x20);
  const struct {
    std::vector<int> text;
    V glyphen;
    V cluster;
  } faelle[] = {
      {{0x0915, 0x094D, 0x200D, 0x0937}, {KaHalb, leer, GlyphY}, {0, 0, 3}},  // a joiner joins the cluster before it
      {{0x0915, 0x200C, 0x0915}, {font->GidForCodepoint(0x0915), leer, font->GidForCodepoint(0x0915)}, {0, 1, 2}},
      {{0x0995, 0x200D}, {font->GidForCodepoint(0x0995), leer}, {0, 0}},
      {{0x200D}, {leer}, {0}},
      {{0x200B, 0x00AD, 0xFE0F}, {leer, leer, leer}, {0, 1, 1}},  // default path; FE0F is a mark
  };
  for (const auto& f : faelle) {
    const auto ist = TextShaper::ShapeVisual(f.text, font, 0, true);
    V glyphen, cluster;
    for (const auto& s : ist) {
      glyphen.push_back(s.Glyph), cluster.push_back(s.Cluster);
      if (s.Glyph == leer) {
        EXPECT_EQ(s, (ShapedGlyph{leer, 0, 0, 0, s.Cluster}));
      }
    }
    EXPECT_EQ(glyphen, f.glyphen) << ::testing::PrintToString(f.text);
    EXPECT_EQ(cluster, f.cluster) << ::testing::PrintToString(f.text);
  }
}

TEST(BrahmicShaper, BengaliSplitVowelsAndReph) {
  for (const bool merkmale : {false, true}) {
    const auto font = Schrift(merkmale);
    ASSERT_TRUE(font);
    const auto g = [&](int c) { return font->GidForCodepoint(static_cast<std::uint32_t>(c)); };
    const std::int32_t ka = g(0x0995);
    const struct {
      std::vector<int> text;
      V glyphen;
      V cluster;
    } faelle[] = {
        {{0x0995, 0x09CB}, {g(0x09C7), ka, g(0x09BE)}, {0, 0, 0}},            // o: e before, aa after
        {{0x0995, 0x09CC}, {g(0x09C7), ka, g(0x09D7)}, {0, 0, 0}},            // au
        {{0x0995, 0x0995, 0x09CB}, {ka, g(0x09C7), ka, g(0x09BE)}, {0, 1, 1, 1}},
        {{0x09B0, 0x09CD, 0x0995, 0x09BF},
         merkmale ? V{g(0x09BF), ka, RephBng} : V{g(0x09BF), g(0x09B0), g(0x09CD), ka},
         merkmale ? V{0, 0, 0} : V{0, 0, 0, 0}},
    };
    for (const auto& f : faelle) {
      V cluster;
      auto s = BrahmicShaper::For(1, font);
      EXPECT_EQ(s.ShapeTracked(f.text, &cluster), f.glyphen) << merkmale << ::testing::PrintToString(f.text);
      EXPECT_EQ(cluster, f.cluster) << merkmale << ::testing::PrintToString(f.text);
    }
    // Positioned: hmtx advances, no offsets (the font has no GPOS), cluster 0.
    V cluster;
    const auto p = BrahmicShaper::For(1, font).ShapePositionedTracked(std::vector<int>{0x0995, 0x09CB}, &cluster);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1], (ShapedGlyph{ka, font->AdvanceWidth(ka), 0, 0, 0}));
  }
}

TEST(BrahmicShaper, OnlyBengaliFormsARephThoughTheFontHasOneForEveryScript) {
  const auto font = Schrift(true);
  ASSERT_TRUE(font);
  const struct {
    int variante, ra, virama, ka;
  } faelle[] = {{0, 0x0BB0, 0x0BCD, 0x0B95}, {2, 0x0D30, 0x0D4D, 0x0D15}, {3, 0x0C30, 0x0C4D, 0x0C15},
                {4, 0x0CB0, 0x0CCD, 0x0C95}, {5, 0x179A, 0x17D2, 0x1780}, {6, 0x101B, 0x1039, 0x1000}};
  for (const auto& f : faelle) {
    auto s = BrahmicShaper::For(f.variante, font);
    EXPECT_EQ(s.RephGlyphe(), 0) << f.variante;
    EXPECT_EQ(s.get_Ra(), 0);
    EXPECT_EQ(s.ShapeTracked(std::vector<int>{f.ra, f.virama, f.ka}, nullptr), Nominal(*font, {f.ra, f.virama, f.ka}))
        << f.variante;
  }
  const auto bengalisch = BrahmicShaper::For(1, font);
  EXPECT_EQ(bengalisch.RephGlyphe(), RephBng);
  EXPECT_EQ(bengalisch.get_Ra(), 0x09B0);
  EXPECT_EQ(bengalisch.get_Virama(), 0x09CD);
}

TEST(BrahmicShaper, DecompositionsPerVariantAndRefusals) {
  const std::size_t groessen[] = {3, 2, 3, 1, 5, 0, 0};
  for (int v = 0; v < BrahmicShaper::AnzahlVarianten; ++v) EXPECT_EQ(BrahmicShaper::ZerlegungVon(v).size(), groessen[v]);
  EXPECT_EQ(BrahmicShaper::ZerlegungVon(4).at(0x0CCB), (std::vector<int>{0x0CC6, 0x0CC2, 0x0CD5}));
  EXPECT_EQ(BrahmicShaper::ZerlegungVon(0).at(0x0BCC), (std::vector<int>{0x0BC6, 0x0BD7}));
  const auto font = Schrift(false);
  EXPECT_THROW(BrahmicShaper::For(7, font), ArgumentFehler);
  EXPECT_THROW(BrahmicShaper::For(-1, font), ArgumentFehler);
  EXPECT_THROW(BrahmicShaper::For(0, nullptr), NullArgumentFehler);
  EXPECT_THROW(DevanagariShaper::For(nullptr), NullArgumentFehler);
  EXPECT_EQ(BrahmicShaper::VarianteVon(Script::Myanmar), 6);
  EXPECT_EQ(BrahmicShaper::VarianteVon(Script::Devanagari), -1);
}

// The pipeline sends Devanagari and the Brahmic scripts to their shapers at any level.
TEST(IndischeSilben, ThePipelineShapesThemAtEveryLevel) {
  const auto font = Schrift(true);
  ASSERT_TRUE(font);
  const std::int32_t ka = font->GidForCodepoint(0x0915), bka = font->GidForCodepoint(0x0995);
  const std::vector<int> text{0x0930, 0x094D, 0x0915, 0x0020, 0x0995, 0x09CB};
  const auto ltr = TextShaper::ShapeVisual(text, font, 0, true);
  ASSERT_EQ(ltr.size(), 6u);
  V glyphen, cluster;
  for (const auto& s : ltr) glyphen.push_back(s.Glyph), cluster.push_back(s.Cluster);
  EXPECT_EQ(glyphen, (V{ka, RephDev, font->GidForCodepoint(0x20), font->GidForCodepoint(0x09C7), bka,
                        font->GidForCodepoint(0x09BE)}));
  EXPECT_EQ(cluster, (V{0, 0, 3, 4, 4, 4}));
  // Inside a right-to-left paragraph the runs keep their shaping.
  const std::vector<int> eingebettet{0x05D0, 0x0020, 0x0930, 0x094D, 0x0915};
  const auto rtl = TextShaper::ShapeVisual(eingebettet, font, 1, true);
  ASSERT_EQ(rtl.size(), 4u);
  EXPECT_EQ(rtl[0].Glyph, ka);
  EXPECT_EQ(rtl[1].Glyph, RephDev);
  EXPECT_EQ(rtl[0].Cluster, 2);
}

}  // namespace
}  // namespace ostrel::text
