// Edge cases of glyf instancing: normalisation, avar, tuple scalars, IUP, glyph encoding.

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "fonts/glyf_reader_intern.h"
#include "fonts/gvar_reader_intern.h"
#include "fonts/iup_intern.h"
#include "fonts/mutable_glyph_intern.h"
#include "fonts/truetype_font.h"
#include "fonts/variable_font.h"
#include "tests/fonts/hilfen.h"
#include "tests/fonts/umriss_bauer.h"

namespace ostrel::fonts {
namespace {

// Exercises the steps of instancing one at a time, from axis value to normalised coordinate to
// tuple scalar to point deltas to encoded glyph, and then runs whole Instantiate calls on
// fixtures. The step tests use hand-computed numbers, so a failure points at one formula. The
// damage tests patch or assemble font bytes and check which exception type and message come out,
// because bad font data and bad caller arguments are reported differently. Byte positions in the
// patches and expectations are offsets into big-endian font tables.
TEST(Instanz, NormalizeClampsAndScales) {
  const VariationAxis a{"wght", 100, 400, 900};
  // The two sides of the default scale separately: 250 gives (250 − 400) / 300 = −0.5, while 650
  // gives (650 − 400) / 500 = 0.5. 1000 and 0 are clamped to 900 and 100 first.
  struct Fall {
    double wert, erwartet;
  } faelle[] = {{1000, 1}, {900, 1}, {400, 0}, {250, -0.5}, {0, -1}, {650, 0.5}};
  for (const auto& f : faelle) EXPECT_DOUBLE_EQ(VariableFont::Normalize(a, f.wert), f.erwartet) << f.wert;
  EXPECT_THROW(VariableFont::Normalize({"x", 2, 1, 1}, 1), ArgumentFehler);
}

TEST(Instanz, AFontsOwnInvertedAxisIsDamageWhereACallersIsAnArgumentError) {
  auto bytes = test::LiesDatei(test::Fixture("var_glyf.ttf"));
  const auto font = TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes));
  std::int32_t fvar = 0, laenge = 0;
  // Must hold before the patch below, which uses the offset to index into bytes.
  ASSERT_TRUE(font->TryGetTable("fvar", fvar, laenge));
  // The first axis record's minimum (16.16 at record + 4) becomes 32767, above its maximum.
  const std::size_t achse = static_cast<std::size_t>(fvar) + (bytes[fvar + 4] << 8 | bytes[fvar + 5]);
  // Only the integer half of the 16.16 minimum is overwritten; the table keeps its size, so every
  // later offset stays valid.
  bytes[achse + 4] = 0x7F;
  bytes[achse + 5] = 0xFF;
  const auto verkehrt = TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes));
  const auto achsen = VariableFont::Axes(*verkehrt);
  ASSERT_FALSE(achsen.empty());
  ASSERT_GT(achsen[0].Min, achsen[0].Max);
  // Caught by hand rather than with EXPECT_THROW, because the error's kind and its message with
  // the axis tag are checked too.
  try {
    VariableFont::Instantiate(verkehrt, {{achsen[0].Tag, achsen[0].Default}});
    FAIL();
  } catch (const Beschaedigung& b) {
    EXPECT_STREQ(b.AlsFehler().Art(), "UngueltigeDaten");
    EXPECT_EQ(b.AlsFehler().Meldung(), "Die Achse " + achsen[0].Tag + " hat Min ueber Max.");
  }
  // The very same axis handed in directly counts as the caller's mistake, hence the other
  // exception type.
  EXPECT_THROW(VariableFont::Normalize(achsen[0], 500), ArgumentFehler);
}

TEST(Instanz, AvarSegmentsRemap) {
  const std::vector<std::pair<double, double>> karte = {{-1, -1}, {0, 0}, {0.5, 0.8}, {1, 1}};
  // Interpolation runs between neighbouring pairs: 0.25 is halfway from 0 to 0.5 and gives 0.4;
  // 0.75 is halfway from 0.5 to 1 and gives 0.8 + 0.5 · 0.2 = 0.9. Inputs outside the map take the
  // end targets.
  struct Fall {
    double wert, erwartet;
  } faelle[] = {{0.25, 0.4}, {0.5, 0.8}, {-2, -1}, {2, 1}, {0.75, 0.9}};
  for (const auto& f : faelle) EXPECT_NEAR(VariableFont::RemapSegment(karte, f.wert), f.erwartet, 1e-12) << f.wert;
  // Below the first pair: the first target, also when it is not −1.
  EXPECT_DOUBLE_EQ(VariableFont::RemapSegment(std::vector<std::pair<double, double>>{{-0.5, -0.25}, {1, 1}}, -0.9), -0.25);
}

TEST(Instanz, TupleScalarsWithIntermediateRegions) {
  const double peak[] = {0.5}, start[] = {0.2}, end[] = {0.8};
  // On the rising side the scalar is (0.35 − 0.2) / (0.5 − 0.2) = 0.5; 0.9 lies past the end at
  // 0.8 and gives 0.
  EXPECT_DOUBLE_EQ(GvarReader::Scalar(std::vector<double>{0.35}, peak, start, end), 0.5);
  EXPECT_DOUBLE_EQ(GvarReader::Scalar(std::vector<double>{0.9}, peak, start, end), 0);
  const double voll[] = {1};
  EXPECT_DOUBLE_EQ(GvarReader::Scalar(std::vector<double>{1}, voll, {}, {}), 1);
  EXPECT_DOUBLE_EQ(GvarReader::Scalar(std::vector<double>{0}, voll, {}, {}), 0);
  EXPECT_DOUBLE_EQ(GvarReader::Scalar(std::vector<double>{}, voll, {}, {}), 0);  // missing axis counts as 0
}

TEST(Instanz, IupSegmentRules) {
  struct Fall {
    // p is the untouched point's coordinate, p1 and p2 those of its touched neighbours, d1 and d2
    // their deltas. In the third row 15 lies beyond p1 = 10, so d1 = 10 applies although p1 is the
    // larger coordinate.
    double p, p1, p2, d1, d2, erwartet;
  } faelle[] = {
      {5, 0, 10, 0, 10, 5},    // between
      {-5, 0, 10, 2, 10, 2},   // outside: the nearer touched point's delta
      {15, 10, 0, 10, 2, 10},  // ordered first
      {5, 3, 3, 4, 4, 4},      // equal coordinates, equal deltas
      {5, 3, 3, 4, 6, 0},      // equal coordinates, different deltas
  };
  for (const auto& f : faelle) EXPECT_DOUBLE_EQ(Iup::Segment(f.p, f.p1, f.p2, f.d1, f.d2), f.erwartet);
}

TEST(Instanz, CompositeArgumentsSwitchBetweenBytesAndWords) {
  // A composite of glyph 1 at (100, 0) with byte arguments.
  test::Bytes g;
  // Contour count −1 marks a composite; after four bounding box words come flags 0x0002 (arguments
  // are offsets), glyph index 1 and two argument bytes, 16 bytes in all.
  g.U16(0xFFFF).U16(0).U16(0).U16(0).U16(0).U16(0x0002).U16(1).U8(100).U8(0);
  const auto daten = g.b;
  auto glyph = MutableGlyph::Parse(daten, 0, 500, 0);
  ASSERT_EQ(glyph.Kind(), MutableGlyph::Art::Zusammengesetzt);
  // One delta for the single component, followed by four for the phantom points.
  std::vector<double> dx = {30, 0, 0, 0, 0}, dy(5, 0);
  glyph.ApplyDeltas(dx, dy);
  auto kodiert = glyph.Encode();
  // Two word arguments take 4 bytes instead of 2, so the glyph grows from 16 to 18.
  ASSERT_EQ(kodiert.size(), 18u);
  EXPECT_EQ(kodiert[11] & 1, 1);  // words now: 130 does not fit a byte
  // Deltas add up across calls: 100 + 30 − 100 = 30, which fits a byte again, so the encoder has
  // to clear the word flag as well.
  dx = {-100, 0, 0, 0, 0};
  glyph.ApplyDeltas(dx, dy);
  kodiert = glyph.Encode();
  EXPECT_EQ(kodiert.size(), 16u);
  EXPECT_EQ(kodiert[11] & 1, 0);
  EXPECT_EQ(kodiert[14], 30);
  EXPECT_EQ(glyph.Components().at(0).Ex, 30);
}

TEST(Instanz, SimpleGlyphsEncodeMovedPointsWithPlainFlags) {
  const auto daten = test::EinfacheGlyphe({{{0, 0}, {10, 20, false}, {30, 5}}});
  auto glyph = MutableGlyph::Parse(daten, 0, 100, 0);
  // Three outline points plus four phantom points. Halves round upwards: 0.5 becomes 1 and 9.5
  // becomes 10, while 31.49 becomes 31.
  std::vector<double> dx = {0.5, -0.5, 1.49, 0, 0, 0, 0}, dy = {0, 2, 0, 0, 0, 0, 0};
  glyph.ApplyDeltas(dx, dy);
  EXPECT_EQ(std::vector<std::int32_t>(glyph.X().begin(), glyph.X().end()),
            (std::vector<std::int32_t>{1, 10, 31, 0, 100, 0, 0}));
  const auto k = glyph.Encode();
  EXPECT_EQ(TrueTypeFont::S16(k, 2), 1);   // xMin from the moved points
  EXPECT_EQ(TrueTypeFont::S16(k, 6), 31);  // xMax
  EXPECT_EQ(TrueTypeFont::S16(k, 8), 22);  // yMax
  // Flags start at 14, after the 10-byte header, one contour end and the instruction length. Each
  // point has its own byte holding just the on-curve bit, so the off-curve middle point is 0.
  EXPECT_EQ(k[14], 1);
  EXPECT_EQ(k[15], 0);
  EXPECT_EQ(k[16], 1);
}

TEST(Instanz, RebuiltLocaIsLongPast131071Bytes) {
  // Short loca entries store offset / 2 in 16 bits: 131070 / 2 = 65535 still fits, 131072 / 2 =
  // 65536 does not. One glyph needs two entries, hence 4 or 8 bytes.
  for (auto [groesse, lang] : {std::pair{131'070u, false}, {131'072u, true}}) {
    const std::vector<std::vector<std::uint8_t>> glyphen = {std::vector<std::uint8_t>(groesse, 1)};
    const auto [glyf, loca] = GlyfReader::BuildLoca(glyphen);
    EXPECT_EQ(loca.size(), lang ? 8u : 4u) << groesse;
  }
  // Advances are clamped to the unsigned 16-bit range, 70000 to 0xFFFF and −5 to 0; side bearings
  // stay signed, so −3 is 0xFFFD.
  const std::int32_t vorschuebe[] = {70'000, -5};
  const std::int16_t seiten[] = {-3, 4};
  EXPECT_EQ(GlyfReader::BuildHmtx(vorschuebe, seiten), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFD, 0, 0, 0, 4}));
}

TEST(Instanz, FontsThatCannotBeInstanced) {
  const auto ohneGvar = test::LadeFixture("fvar.ttf");
  EXPECT_EQ(test::Meldung([&] { VariableFont::Instantiate(ohneGvar, {}); }),
            "Keine instanzierbare Variable Font (fvar/gvar/glyf noetig).");
  EXPECT_THROW(VariableFont::Instantiate(nullptr, {}), NullArgumentFehler);
  // gvar's glyph data cut off at the end of the file.
  auto bytes = test::LiesDatei(test::Fixture("var_glyf.ttf"));
  const auto font = TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes));
  std::int32_t gvar = 0, laenge = 0;
  ASSERT_TRUE(font->TryGetTable("gvar", gvar, laenge));
  // Every glyph's variation data now starts far beyond the file.
  bytes[gvar + 16] = 0x7F;
  const auto kaputt = TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes));
  try {
    VariableFont::Instantiate(kaputt, {{"wght", 900}});
    FAIL();
  } catch (const UngueltigeDaten& e) {
    EXPECT_EQ(e.Meldung(), "Die Variationsdaten (glyf/gvar) der Schrift sind abgeschnitten oder beschaedigt.");
    // Rethrows the nested exception; without one nothing would be thrown and the expectation would
    // fail.
    EXPECT_THROW(std::rethrow_if_nested(e), BereichsFehler);  // the cause travels along
  }
}

TEST(Instanz, TheDefaultInstanceDropsTheVariationTables) {
  const auto font = test::LadeFixture("var_glyf.ttf");
  const auto instanz = TrueTypeFont::Parse(Schriftdaten::Uebernimm(VariableFont::Instantiate(font, {})));
  for (const char* tag : {"fvar", "gvar", "avar", "HVAR", "MVAR", "STAT", "cvar"})
    EXPECT_FALSE(instanz->Tables().contains(tag)) << tag;
  // Every glyph gets a full advance and bearing record, with no shortened tail.
  EXPECT_EQ(instanz->NumberOfHMetrics(), instanz->NumGlyphs());
  // GDEF keeps its classes, its variation store offset is cut.
  std::int32_t gdef = 0, laenge = 0;
  ASSERT_TRUE(instanz->TryGetTable("GDEF", gdef, laenge));
  EXPECT_EQ(TrueTypeFont::U32(instanz->Data().Bytes(), gdef + 14), 0u);
  EXPECT_NE(TrueTypeFont::U16(instanz->Data().Bytes(), gdef + 4), 0u);
  for (std::int32_t g = 0; g < font->NumGlyphs(); ++g) EXPECT_EQ(instanz->AdvanceWidth(g), font->AdvanceWidth(g)) << g;
}

TEST(Instanz, FanningCompositesFailAsDamagedData) {
  // Each level repeats the next one ten times, eight levels deep.
  std::vector<std::vector<std::uint8_t>> glyphen = {test::EinfacheGlyphe({{{0, 0}, {1, 1}}})};
  // Fully expanded, the last glyph would reach glyph 0 10^8 times.
  for (int stufe = 1; stufe <= 8; ++stufe)
    glyphen.push_back(test::Zusammengesetzt(std::vector<std::tuple<int, int, int>>(10, {stufe - 1, 1, 0})));
  const auto basis = test::GlyfFont(glyphen);
  // fvar with one axis and a gvar without data turn it into a variable font.
  test::Probefont p;
  p.numGlyphs = static_cast<std::uint16_t>(glyphen.size());
  // Declares 32-bit loca offsets, which the loca copied below has to match.
  p.indexToLocFormat = 1;
  std::int32_t o = 0, l = 0;
  for (const char* tag : {"glyf", "loca"}) {
    basis->TryGetTable(tag, o, l);
    p.tabellen[tag] = std::vector<std::uint8_t>(basis->Data().Bytes().begin() + o, basis->Data().Bytes().begin() + o + l);
  }
  test::Bytes hmtx;
  for (std::size_t i = 0; i < glyphen.size(); ++i) hmtx.U16(500).U16(0);
  p.tabellen["hmtx"] = hmtx.b;
  p.numberOfHMetrics = static_cast<std::uint16_t>(glyphen.size());
  p.tabellen["fvar"] = test::Bytes().U32(0x00010000).U16(16).U16(2).U16(1).U16(20).U16(0).U16(0).Tag("wght")
                           .U32(100 << 16).U32(400 << 16).U32(900 << 16).U16(0).U16(256).b;
  test::Bytes gvar;
  gvar.U32(0x00010000).U16(1).U16(0).U32(20).U16(static_cast<std::uint32_t>(glyphen.size())).U16(0).U32(20);
  // Count + 1 equal offsets mean that each glyph's variation data is empty, so the failure must
  // come from the composites.
  for (std::size_t i = 0; i <= glyphen.size(); ++i) gvar.U16(0);
  p.tabellen["gvar"] = gvar.b;
  EXPECT_EQ(test::Meldung([&] { VariableFont::Instantiate(p.Font(), {}); }),
            "Die Variationsdaten (glyf/gvar) der Schrift sind abgeschnitten oder beschaedigt.");
}

}  // namespace
}  // namespace ostrel::fonts
