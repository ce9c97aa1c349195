/*
 * Checks ligature substitution against fixed expectations and against a slow reference built on
 * MergeOnce. Each run holds a glyph, the index of its first input glyph and the number of input
 * glyphs it covers, so the tests verify the mapping back to the input as well as the glyphs.
 * Tabelle builds small fonts from ligature lists for cases the fixtures don't cover.
 */
#include "fonts/glyph_substitution.h"

#include <gtest/gtest.h>

#include <random>

#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

using Lauf = GlyphSubstitution::Run;
using test::LadeFixture;
constexpr std::int32_t E = 5, F = 6, I = 7, X = 8, FF = 9, FFI = 10;

// Apply as defined: MergeOnce from the start, again and again, at most count + 1 times.
std::vector<Lauf> Woertlich(const GlyphSubstitution& s, const std::vector<std::int32_t>& glyphen) {
  std::vector<Lauf> runs;
  for (std::size_t i = 0; i < glyphen.size(); ++i) runs.push_back({glyphen[i], static_cast<std::int32_t>(i), 1});
  // The loop ends when nothing merges any more or when the limit is reached; the limit is what
  // stops tables that replace a glyph by itself.
  for (std::size_t n = 0; n < glyphen.size() + 1 && s.MergeOnce(runs); ++n) {
  }
  return runs;
}

std::unique_ptr<GlyphSubstitution> Tabelle(const std::vector<test::Ligaturangabe>& ligaturen) {
  test::Probefont p;
  // Large enough for every glyph number that the tests put into these tables.
  p.numGlyphs = 40;
  p.tabellen["GSUB"] = test::GsubMit(ligaturen);
  return GlyphSubstitution::Build(*p.Font());
}

TEST(GlyphSubstitution, LongestLigatureFirstAndOnlyTheRequestedFeatures) {
  auto s = GlyphSubstitution::Build(*LadeFixture("ligaturen.ttf"));
  ASSERT_NE(s, nullptr);
  struct Fall {
    std::vector<std::int32_t> ein;
    std::vector<Lauf> aus;
  };
  for (const Fall& f : {
           Fall{{F, F, I}, {{FFI, 0, 3}}},
           Fall{{F, F, X}, {{FF, 0, 2}, {X, 2, 1}}},
           Fall{{X, F, F, I, F}, {{X, 0, 1}, {FFI, 1, 3}, {F, 4, 1}}},
           Fall{{X, X}, {{X, 0, 1}, {X, 1, 1}}},  // dlig is not asked for
           Fall{{}, {}},
       })
    EXPECT_EQ(s->Apply(f.ein), f.aus);
  // An explicit list replaces the default features: with dlig alone, X X merges and F F no longer
  // does.
  const std::string dlig[] = {"dlig"};
  auto d = GlyphSubstitution::Build(*LadeFixture("ligaturen.ttf"), dlig);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Apply(std::vector<std::int32_t>{X, X}), (std::vector<Lauf>{{E, 0, 2}}));
  EXPECT_EQ(d->Apply(std::vector<std::int32_t>{F, F}), (std::vector<Lauf>{{F, 0, 1}, {F, 1, 1}}));
  EXPECT_EQ(GlyphSubstitution::Build(*LadeFixture("ohne_kerning.ttf")), nullptr);
  const std::string smcp[] = {"smcp"};
  EXPECT_EQ(GlyphSubstitution::Build(*LadeFixture("ligaturen.ttf"), smcp), nullptr);
}

TEST(GlyphSubstitution, ALigatureOfALigatureThroughExtensionLookups) {
  auto s = GlyphSubstitution::Build(*LadeFixture("ligaturen_erweiterung.ttf"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Apply(std::vector<std::int32_t>{F, F, I}), (std::vector<Lauf>{{FFI, 0, 3}}));
}

TEST(GlyphSubstitution, AOneToOneEntryStopsAfterCountPlusOneMerges) {
  auto s = Tabelle({{3, {}, 3}});
  ASSERT_NE(s, nullptr);
  // Glyph 3 maps to itself and so matches forever; after 3 + 1 merges the result still equals the
  // input.
  const std::vector<std::int32_t> ein = {3, 3, 4};
  EXPECT_EQ(s->Apply(ein), (std::vector<Lauf>{{3, 0, 1}, {3, 1, 1}, {4, 2, 1}}));
  // A replacement that feeds a ligature: 1 → 2, then 2 2 → 5.
  auto t = Tabelle({{1, {}, 2}, {2, {2}, 5}});
  // Two replacements and one ligature make three merges, exactly the limit of 2 + 1.
  EXPECT_EQ(t->Apply(std::vector<std::int32_t>{1, 1}), Woertlich(*t, {1, 1}));
}

TEST(GlyphSubstitution, ApplyEqualsTheLiteralRestartingAlgorithmOnRandomInput) {
  // The fixed seed makes each run test the same tables and inputs, so a reported failure can be
  // repeated.
  std::mt19937 zufall(20261226);
  for (int tabelle = 0; tabelle < 300; ++tabelle) {
    std::vector<test::Ligaturangabe> ligaturen;
    const int anzahl = 1 + static_cast<int>(zufall() % 8);
    for (int i = 0; i < anzahl; ++i) {
      // Components range over 1 to 5 and results over 1 to 7, so results often feed further
      // ligatures or loop back.
      test::Ligaturangabe l{1 + static_cast<std::int32_t>(zufall() % 5), {}, 1 + static_cast<std::int32_t>(zufall() % 7)};
      // Zero further components gives a one-to-one replacement, the case that needs the merge
      // limit.
      const int weitere = static_cast<int>(zufall() % 4);
      for (int k = 0; k < weitere; ++k) l.weitere.push_back(1 + static_cast<std::int32_t>(zufall() % 5));
      ligaturen.push_back(l);
    }
    auto s = Tabelle(ligaturen);
    ASSERT_NE(s, nullptr);
    for (int eingabe = 0; eingabe < 20; ++eingabe) {
      // Lengths run from 0 to 39, so empty input is covered too.
      std::vector<std::int32_t> glyphen(zufall() % 40);
      for (auto& g : glyphen) g = 1 + static_cast<std::int32_t>(zufall() % 6);
      ASSERT_EQ(s->Apply(glyphen), Woertlich(*s, glyphen)) << "Tabelle " << tabelle << ", Eingabe " << eingabe;
    }
  }
}

TEST(GlyphSubstitution, LongRunsStayLinear) {
  // 200,000 glyphs of "f f" pairs: the literal algorithm rescans from the start after each
  // of the 100,000 merges; this one finishes at once.
  auto s = GlyphSubstitution::Build(*LadeFixture("ligaturen.ttf"));
  std::vector<std::int32_t> glyphen(200'000, F);
  const auto runs = s->Apply(glyphen);
  ASSERT_EQ(runs.size(), 100'000u);
  // The last pair starts at input index 199,998, which shows that positions stay exact over the
  // whole run.
  EXPECT_EQ(runs.back(), (Lauf{FF, 199'998, 2}));
}

}  // namespace
}  // namespace ostrel::fonts
