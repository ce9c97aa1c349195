// Edge cases of the outline reader on hand-made glyf and CFF tables.

#include <gtest/gtest.h>

#include <chrono>

#include "base/fehler.h"
#include "fonts/glyph_bounds_reader.h"
#include "fonts/leseverstoss.h"
#include "tests/fonts/umriss_aufzeichner.h"
#include "tests/fonts/umriss_bauer.h"
#include "text/umriss_sammler.h"

namespace ostrel::fonts {
namespace {

using test::Cs;
using Bounds = GlyphBoundsReader::Bounds;

// A sink that takes no quadratic segments.
class NurKubisch final : public IGlyphOutlineSink {
 public:
  void MoveTo(double x, double y) override { t += "M " + std::to_string(int(x)) + "," + std::to_string(int(y)) + " "; }
  void LineTo(double x, double y) override { t += "L " + std::to_string(int(x)) + "," + std::to_string(int(y)) + " "; }
  // Quadratic segments are not overridden here, so they arrive through this method as cubics. %g
  // keeps fractions, whereas the other two methods cut coordinates to whole numbers.
  void CubicTo(double a, double b, double c, double d, double x, double y) override {
    char s[128];
    std::snprintf(s, sizeof s, "C %g,%g %g,%g %g,%g ", a, b, c, d, x, y);
    t += s;
  }
  void Close() override { t += "Z "; }
  std::string t;
};

TEST(GlyphBoundsReader, NullFontIsRefusedByName) {
  try {
    GlyphBoundsReader::Create(nullptr);
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "font");
  }
}

TEST(GlyphBoundsReader, GlyfContoursAndComposites) {
  using P = test::GlyfPunkt;
  // Glyph 1 has no on-curve point, so the contour starts halfway between its last and first
  // points: (300, 0) and (0, 0) give (150, 0). Each further pair of neighbours gets such a
  // midpoint as well, for example (0, 150).
  std::vector<std::vector<std::uint8_t>> glyphen = {
      {},                                                                             // 0 empty
      test::EinfacheGlyphe({{{0, 0, false}, {0, 300, false}, {300, 300, false}, {300, 0, false}}}),  // 1 no on-curve point
      test::EinfacheGlyphe({{{0, 0}, {3, 3, false}, {6, 0}}}),                        // 2 one quadratic
      test::Zusammengesetzt({{3, 0, 0}}),                                             // 3 names itself
      test::Zusammengesetzt({{2, 100, 0}}),                                           // 4 offset 100
      test::EinfacheGlyphe({{{7, 8}}}),                                               // 5 single point
  };
  std::vector<P> viele(20'001, P{1, 1});
  glyphen.push_back(test::EinfacheGlyphe({viele}));                                 // 6 too many points
  const auto leser = GlyphBoundsReader::Create(test::GlyfFont(glyphen));
  // An open contour is closed by an explicit line back to its start, even for the single point of
  // glyph 5. The composite that names itself is refused, as are id 7, one past the last glyph, and
  // -1.
  struct Fall {
    int glyph;
    bool erwartet;
    std::string umriss;
  } faelle[] = {
      {0, false, ""},
      {1, true, "M 150 0 | Q 0 0 0 150 | Q 0 300 150 300 | Q 300 300 300 150 | Q 300 0 150 0\n"},
      {2, true, "M 0 0 | Q 3 3 6 0 | L 0 0\n"},
      {3, false, ""},
      {4, true, "M 100 0 | Q 103 3 106 0 | L 100 0\n"},
      {5, true, "M 7 8 | L 7 8\n"},
      {6, false, ""},
      {7, false, ""},
      {-1, false, ""},
  };
  for (const auto& f : faelle) {
    test::Aufzeichner a;
    EXPECT_EQ(leser.TryGetOutline(f.glyph, a), f.erwartet) << f.glyph;
    // Refused glyphs are compared too: their text is empty, so nothing may have reached the sink.
    EXPECT_EQ(test::Text(a.k), f.umriss) << f.glyph;
  }
  NurKubisch k;
  EXPECT_TRUE(leser.TryGetOutline(2, k));
  // The quadratic from (0, 0) over (3, 3) to (6, 0) becomes a cubic whose control points lie two
  // thirds of the way from each end to the old one: (2, 2) and (4, 2).
  EXPECT_EQ(k.t, "M 0,0 C 2,2 4,2 6,0 L 0,0 ");  // never a Close
}

TEST(GlyphBoundsReader, GlyfBoundsAreTheHeaderBox) {
  auto g = test::EinfacheGlyphe({{{0, 0}, {10, 10}}});
  test::Bytes box;
  // Overwrites the first ten bytes: the contour count, kept at 1, and the box. The box disagrees
  // with the points, which span 0 to 10, so a reader that computed bounds from the outline would
  // fail.
  box.U16(1).U16(static_cast<std::uint16_t>(-5)).U16(2).U16(300).U16(40);
  std::copy(box.b.begin(), box.b.end(), g.begin());
  const auto leser = GlyphBoundsReader::Create(test::GlyfFont({{}, g}));
  // Starts with ones so that the next check can tell a reset to zero from an untouched value.
  Bounds b{1, 1, 1, 1};
  EXPECT_FALSE(leser.TryGetBounds(0, b));
  EXPECT_EQ(b, Bounds{});
  ASSERT_TRUE(leser.TryGetBounds(1, b));
  EXPECT_EQ(b, (Bounds{-5, 2, 300, 40}));
  EXPECT_FALSE(leser.TryGetBounds(2, b));
}

TEST(GlyphBoundsReader, FanningCompositesStopAtTheVisitBudget) {
  // Each level repeats the next one ten times, eight levels deep: 10^8 leaf visits without a budget.
  std::vector<std::vector<std::uint8_t>> glyphen = {test::EinfacheGlyphe({{{0, 0}, {1, 1}}})};
  // The glyph id equals the level, and each level names the one below, which is already in the
  // list. Glyph 3 therefore reaches 10 × 10 × 10 leaves.
  for (int stufe = 1; stufe <= 8; ++stufe)
    glyphen.push_back(test::Zusammengesetzt(std::vector<std::tuple<int, int, int>>(10, {stufe - 1, 1, 0})));
  const auto leser = GlyphBoundsReader::Create(test::GlyfFont(glyphen));
  test::Aufzeichner a;
  EXPECT_TRUE(leser.TryGetOutline(3, a));  // 1,000 leaves are within the budget
  EXPECT_EQ(a.k.size(), 1000u);
  const auto start = std::chrono::steady_clock::now();
  test::Aufzeichner b;
  EXPECT_FALSE(leser.TryGetOutline(8, b));
  // The false result alone would not show that the walk stopped early; the time bound catches one
  // that visits every leaf before refusing.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

std::string CffUmriss(const GlyphBoundsReader& leser, int glyph, bool& ok) {
  test::Aufzeichner a;
  ok = leser.TryGetOutline(glyph, a);
  return test::Text(a.k);
}

TEST(GlyphBoundsReader, CffCharstringEdgeCases) {
  // A charstring pushes numbers and then runs an operator on them. Before the first moveto an
  // extra leading number is the width, as with 500 in glyph 2; in a later moveto the surplus is
  // simply ignored, so 1 2 3 moves by (2, 3) from (10, 20) to (12, 23). Glyph 6 carries a line
  // after endchar that must not be drawn.
  std::vector<std::vector<std::uint8_t>> glyphen = {
      Cs().Op(14).b,                                                                // 0 endchar alone
      Cs().N(10).N(20).Op(21).Op(14).b,                                             // 1 rmoveto, endchar
      Cs().N(500).N(10).N(20).Op(21).N(30).N(40).Op(5).Op(14).b,                    // 2 width dropped
      Cs().N(10).N(20).Op(21).N(1).N(2).N(3).Op(21).N(5).N(0).Op(5).Op(14).b,       // 3 later moveto: last two
      Cs().N(0).N(0).Op(21).N(0).N(100).N(100).N(0).N(0).N(-100).Op(8).Op(14).b,    // 4 overshooting cubic
      Cs().Fixed(0x28000).Fixed(0x38000).Op(21).Op(14).b,                           // 5 2.5, 3.5
      Cs().N(5).N(5).Op(21).N(0).N(0).N(65).N(194).Op(14).N(9).N(9).Op(5).b,        // 6 seac without table
      Cs().N(1).Op(10).Op(14).b,                                                    // 7 callsubr outside
      Cs().Op(10).Op(14).b,                                                         // 8 callsubr without index
      Cs().N(1).N(2).Op(1).Op(19).b,                                                // 9 hintmask past the end
  };
  const auto cff = test::CffTabelle(glyphen, {}, {}, 1);
  const auto leser = GlyphBoundsReader::Create(test::CffFont(cff, static_cast<std::uint16_t>(glyphen.size())));
  // A reader without CFF refuses every glyph, so the cases that expect false would pass for the
  // wrong reason without this check.
  ASSERT_TRUE(leser.ReadsCff());
  // A lone endchar counts as no outline, while a lone moveto counts as one with a box of a single
  // point. Bounds are rounded with halves going to the even number: 2.5 becomes 2 and 3.5 becomes
  // 4, for minimum and maximum alike.
  struct Fall {
    int glyph;
    bool erwartet;
    std::string umriss;
    Bounds bounds;
  } faelle[] = {
      {0, false, "", {}},
      {1, true, "M 10 20\n", {10, 20, 10, 20}},
      {2, true, "M 10 20 | L 40 60\n", {10, 20, 40, 60}},
      {3, true, "M 10 20\nM 12 23 | L 17 23\n", {10, 20, 17, 23}},
      {4, true, "M 0 0 | C 0 100 100 100 100 0\n", {0, 0, 100, 75}},
      {5, true, "M 2.5 3.5\n", {2, 4, 2, 4}},
      {6, true, "M 5 5\n", {5, 5, 5, 5}},
      {7, false, "", {}},
      {8, false, "", {}},
      {9, false, "", {}},
  };
  for (const auto& f : faelle) {
    bool ok = false;
    const std::string umriss = CffUmriss(leser, f.glyph, ok);
    EXPECT_EQ(ok, f.erwartet) << f.glyph;
    // The sink's content after a refusal is left open here. The bounds are stricter: they must
    // come back as zeros, whatever b held before.
    if (f.erwartet) {
      EXPECT_EQ(umriss, f.umriss) << f.glyph;
    }
    Bounds b{9, 9, 9, 9};
    EXPECT_EQ(leser.TryGetBounds(f.glyph, b), f.erwartet) << f.glyph;
    EXPECT_EQ(b, f.bounds) << f.glyph;
  }
}

TEST(GlyphBoundsReader, CffOperationBudgetCountsEveryToken) {
  // rmoveto (3 tokens), k × "0 hlineto" (2 tokens each), endchar: 100,000 tokens run.
  auto glyphe = [](bool einMehr) {
    Cs c;
    c.Klein(0).Klein(0).Op(21);
    // 3 + 2 × 49,998 tokens and the endchar make exactly 100,000. With einMehr one more operand
    // makes 100,001, and the glyph is refused.
    for (int i = 0; i < 49'998; ++i) c.Klein(0).Op(6);
    if (einMehr) c.Klein(0);
    return c.Op(14).b;
  };
  const auto leser = GlyphBoundsReader::Create(test::CffFont(test::CffTabelle({glyphe(false), glyphe(true)}), 2));
  bool ok = false;
  CffUmriss(leser, 0, ok);
  EXPECT_TRUE(ok);
  CffUmriss(leser, 1, ok);
  EXPECT_FALSE(ok);
}

TEST(GlyphBoundsReader, CffSubroutinesNestTenDeep) {
  // Subroutine i calls i + 1; the last one draws a line.
  auto kette = [](int tiefe) {
    std::vector<std::vector<std::uint8_t>> subrs;
    // The operand of callsubr is the index minus the bias, which is 107 for so few subroutines.
    // Subroutine 0 pushes -106 and so reaches subroutine 1.
    for (int i = 0; i + 1 < tiefe; ++i) subrs.push_back(Cs().Klein(i + 1 - 107).Op(10).Op(11).b);
    subrs.push_back(Cs().Klein(5).Klein(5).Op(5).Op(11).b);
    return subrs;
  };
  // The glyph itself calls subroutine 0, so the chain length equals the call depth: ten nested
  // calls run and the eleventh is refused.
  for (auto [tiefe, erwartet] : {std::pair{10, true}, std::pair{11, false}}) {
    const auto glyph = Cs().Klein(0).Klein(0).Op(21).Klein(-107).Op(10).Op(14).b;
    const auto leser = GlyphBoundsReader::Create(test::CffFont(test::CffTabelle({glyph}, kette(tiefe)), 1));
    bool ok = false;
    const auto umriss = CffUmriss(leser, 0, ok);
    EXPECT_EQ(ok, erwartet) << tiefe;
    if (erwartet) {
      EXPECT_EQ(umriss, "M 0 0 | L 5 5\n");
    }
  }
}

TEST(GlyphBoundsReader, DamagedOrMissingCffGivesAReaderWithoutGlyphs) {
  const std::vector<std::vector<std::uint8_t>> glyphen = {Cs().N(10).N(20).Op(21).Op(14).b};
  struct Fall {
    std::string name;
    std::vector<std::uint8_t> cff;
  } faelle[] = {
      {"hdrSize 3", test::CffTabelle(glyphen, {}, {}, 0, 3)},
      {"zu kurz", {1, 0, 4}},
      {"leer", {}},
  };
  // Damaged CFF data must not make Create throw; it gives a reader that refuses its glyphs.
  for (const auto& f : faelle) {
    const auto leser = GlyphBoundsReader::Create(test::CffFont(f.cff, 1));
    EXPECT_FALSE(leser.ReadsCff()) << f.name;
    test::Aufzeichner a;
    Bounds b;
    EXPECT_FALSE(leser.TryGetOutline(0, a)) << f.name;
    EXPECT_FALSE(leser.TryGetBounds(0, b)) << f.name;
  }
  // Only CFF2: no outlines here.
  test::Probefont p;
  // One glyph is declared, so id 0 is in range and the refusal comes from the lack of readable
  // outlines.
  p.numGlyphs = 1;
  p.tabellen["CFF2"] = {2, 0, 5, 0, 0};
  const auto leser = GlyphBoundsReader::Create(p.Font());
  test::Aufzeichner a;
  EXPECT_FALSE(leser.TryGetOutline(0, a));
}

TEST(GlyphBoundsReader, CffDictEntriesAndIndexErrors) {
  const std::vector<std::uint8_t> dict = {0x8B, 0x1E, 0x2A, 0x5F, 0x11, 0x0C, 0x24};  // 0, 2.5, op 17; op 1236
  const Lesezeiger z(dict, JenseitsDerDatei);
  const auto e = GlyphBoundsReader::ParseDict(z, 0, static_cast<std::int64_t>(dict.size()));
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].Operator, 17);
  EXPECT_EQ(*e[0].Operands, (std::vector<double>{0, 2.5}));
  // An escaped operator is reported as 1200 plus its second byte, here 0x24 = 36. The operands
  // before operator 17 belong to that entry, so this one starts with an empty list.
  EXPECT_EQ(e[1].Operator, 1236);
  EXPECT_TRUE(e[1].Operands->empty());
  struct Fall {
    std::vector<std::uint8_t> bytes;
    std::string meldung;
  } faelle[] = {
      {{0x0C}, "CFF: abgeschnittener Escape-Operator im DICT."},
      {{0x16}, "CFF: ungueltiges DICT-Byte."},
      {{0x1C, 0x01}, "CFF: Zugriff jenseits der Tabelle."},
  };
  for (const auto& f : faelle) {
    const Lesezeiger d(f.bytes, JenseitsDerDatei);
    // Meldung turns UngueltigeDaten alone into text; another exception type would pass through and
    // fail the test.
    EXPECT_EQ(test::Meldung([&] { GlyphBoundsReader::ParseDict(d, 0, static_cast<std::int64_t>(f.bytes.size())); }),
              f.meldung);
  }
  // An INDEX offset takes one to four bytes, so a size of 5 is refused before any offset is used.
  const std::vector<std::uint8_t> index5 = {0, 1, 5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
  // The end offset 9 claims eight bytes of data, since offsets count from 1, but one byte is
  // there.
  const std::vector<std::uint8_t> jenseits = {0, 1, 1, 1, 9, 0};
  EXPECT_EQ(test::Meldung([&] { GlyphBoundsReader::ReadIndex(Lesezeiger(index5, JenseitsDerDatei), 0); }), "CFF: ungueltige offSize.");
  EXPECT_EQ(test::Meldung([&] { GlyphBoundsReader::ReadIndex(Lesezeiger(jenseits, JenseitsDerDatei), 0); }),
            "CFF: INDEX-Eintrag jenseits der Tabelle.");
  // The bias depends on the number of subroutines, and the counts sit on the edges: 1,239 is the
  // last with 107, 1,240 the first with 1131, and 33,900 the first with 32768.
  EXPECT_EQ(GlyphBoundsReader::Bias(1239), 107);
  EXPECT_EQ(GlyphBoundsReader::Bias(1240), 1131);
  EXPECT_EQ(GlyphBoundsReader::Bias(33900), 32768);
}

TEST(GlyphBoundsReader, CubicExtremaWidenOnlyToTheCurve) {
  GlyphBoundsReader::BoundsAccumulator acc(nullptr);
  acc.Point(0, 0);
  // The first pair is the start of the curve. Its height is 300·t·(1 − t), which peaks at 75 for t
  // = 0.5, although the control points lie at 100. A box around the control points would be too
  // tall.
  acc.Cubic(0, 0, 0, 100, 100, 100, 100, 0);
  EXPECT_DOUBLE_EQ(acc.MaxY(), 75);
  EXPECT_DOUBLE_EQ(acc.MaxX(), 100);
  EXPECT_DOUBLE_EQ(acc.MinY(), 0);
}

TEST(GlyphBoundsReader, TheTextEnginesCollectorBuildsTheOutline) {
  // Glyph 0 stays empty and glyph 1 has two contours, one of straight lines and one with a
  // quadratic, so the collector has to take both kinds of segment and a second start.
  const auto leser = GlyphBoundsReader::Create(test::GlyfFont(
      {{}, test::EinfacheGlyphe({{{0, 0}, {0, 10}, {10, 10}}, {{20, 0}, {30, 0, false}, {30, 10}}})}));
  text::UmrissSammler sammler;
  ASSERT_TRUE(leser.TryGetOutline(1, sammler));
  const auto geometrie = sammler.Baue();
  ASSERT_TRUE(geometrie);
}

}  // namespace
}  // namespace ostrel::fonts
