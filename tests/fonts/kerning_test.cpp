/*
 * Checks how kerning values are chosen when several sources cover the same glyph pair: explicit
 * GPOS pairs, GPOS class pairs and the old kern table. Most cases load a prepared fixture, take
 * its GlyphKerning and query Between; the truncation case assembles its tables byte by byte.
 * Kerning returns null when a font yields nothing usable, so the pointer is asserted before use.
 */
#include "fonts/glyph_kerning.h"

#include <gtest/gtest.h>

#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

using test::Bytes;
using test::LadeFixture;
// Glyph indices, not characters; the hand-built tables below use the same numbers.
constexpr std::int32_t A = 1, B = 2, C = 3, D = 4, E = 5;

TEST(GlyphKerning, PairsBeforeClassesAndGposBeforeKern) {
  auto font = LadeFixture("kern_gpos_und_kern.ttf");
  const GlyphKerning* k = font->Kerning();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k, font->Kerning());  // built once
  struct Fall {
    std::int32_t links, rechts, wert;
  };
  for (const Fall& f : {
           Fall{A, C, -50},  // GPOS format 1 over kern's -5 and the class pair's -30
           Fall{A, E, -70}, Fall{A, D, -30}, Fall{B, C, -30},
           Fall{B, E, -9}, Fall{D, E, -11},  // only in kern
           Fall{C, A, 0}, Fall{A, 8, 0},     // a second glyph without a class uses class 0
       })
    EXPECT_EQ(k->Between(f.links, f.rechts), f.wert) << f.links << "," << f.rechts;
  // The explicit pairs are not counted here, only the class subtable.
  ASSERT_EQ(k->get_ClassPairs().size(), 1u);
  EXPECT_EQ(k->get_ClassPairs()[0].Class2Count, 2);
}

TEST(GlyphKerning, TheFirstNonZeroClassPairWins) {
  const auto font = LadeFixture("kern_zwei_klassen.ttf");
  const GlyphKerning* k = font->Kerning();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Between(A, C), -10);
  EXPECT_EQ(k->Between(A, D), -20);  // a zero in the first subtable lets the second apply
  EXPECT_EQ(k->get_ClassPairs().size(), 2u);
}

TEST(GlyphKerning, AnExplicitPairWinsEvenWhenTheClassLookupComesFirst) {
  const auto font = LadeFixture("kern_klasse_zuerst.ttf");
  const GlyphKerning* k = font->Kerning();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Between(A, C), -50);
  EXPECT_EQ(k->Between(B, C), -30);
}

TEST(GlyphKerning, ExtensionLookupsAndFontsWithoutKerningYieldNothing) {
  EXPECT_EQ(LadeFixture("kern_erweiterung.ttf")->Kerning(), nullptr);
  EXPECT_EQ(LadeFixture("ohne_kerning.ttf")->Kerning(), nullptr);
}

TEST(GlyphKerning, ATruncatedPairSetKeepsWhatWasReadAndSkipsKern) {
  test::Probefont p;
  Bytes g;
  g.U32(0x00010000).U16(0).U16(10).U16(24);
  g.U16(1).Tag("kern").U16(8).U16(0).U16(1).U16(0);
  // Offsets are relative to their own table: the lookup list at 24 plus 4 puts the lookup at 28,
  // and its subtable offset 8 leads to 36.
  g.U16(1).U16(4).U16(2).U16(0).U16(1).U16(8);
  g.U16(1).U16(12).U16(4).U16(0).U16(1).U16(18);    // PairPos format 1 at 36
  g.U16(1).U16(1).U16(A);                          // coverage [A]
  g.U16(60000).U16(C).U16(static_cast<std::uint16_t>(-50));  // far more records than the data holds
  p.tabellen["GPOS"] = g.b;
  Bytes kern;
  kern.U16(0).U16(1).U16(0).U16(20).U16(1).U16(1).Null(6).U16(B).U16(E).U16(static_cast<std::uint16_t>(-9));
  p.tabellen["kern"] = kern.b;
  const auto font = p.Font();
  const GlyphKerning* k = font->Kerning();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Between(A, C), -50);
  // The kern table has −9 for this pair, but a GPOS that broke off after giving values still
  // suppresses it.
  EXPECT_EQ(k->Between(B, E), 0);
  // Control step: the same kern bytes do yield −9 once GPOS is gone, so the 0 above wasn't caused
  // by an unreadable table.
  p.tabellen.erase("GPOS");
  EXPECT_EQ(p.Font()->Kerning()->Between(B, E), -9);
}

TEST(GlyphKerning, XAdvanceOffsetCountsThePlacementsBeforeIt) {
  // Each value present takes 2 bytes in bit order. 0x0007 has both placements before the advance,
  // hence 4; 0x0003 has no advance, hence −1.
  EXPECT_EQ(GlyphKerning::XAdvanceOffset(0x0004), 0);
  EXPECT_EQ(GlyphKerning::XAdvanceOffset(0x0005), 2);
  EXPECT_EQ(GlyphKerning::XAdvanceOffset(0x0007), 4);
  EXPECT_EQ(GlyphKerning::XAdvanceOffset(0x0003), -1);
}

}  // namespace
}  // namespace ostrel::fonts
