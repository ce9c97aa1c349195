// Edge cases of the CFF2 tables, charstrings and the static CFF builder on hand-made bytes.

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "fonts/cff2_charstring_interpreter_intern.h"
#include "fonts/cff2_instancer_intern.h"
#include "fonts/cff2_static_font_builder_intern.h"
#include "fonts/cff2_tables_intern.h"
#include "tests/fonts/hilfen.h"
#include "tests/fonts/umriss_bauer.h"

namespace ostrel::fonts {
namespace {

using test::Cs;

// Writes a CFF2 INDEX: a 32-bit count, the offset size, count + 1 offsets and then the objects.
// Offsets start at 1, so objects of 3 and 2 bytes get 1, 4 and 6. An empty INDEX is the count
// alone, four bytes, without an offset size.
void Index32(test::Bytes& b, const std::vector<std::vector<std::uint8_t>>& e) {
  b.U32(static_cast<std::uint32_t>(e.size()));
  if (e.empty()) return;
  b.U8(4);
  std::uint32_t o = 1;
  b.U32(o);
  for (const auto& x : e) b.U32(o += static_cast<std::uint32_t>(x.size()));
  for (const auto& x : e) b.b.insert(b.b.end(), x.begin(), x.end());
}

// A CFF2 table: Top DICT with CharStrings and FDArray (one empty font dictionary), no store.
std::vector<std::uint8_t> Cff2Tabelle(const std::vector<std::vector<std::uint8_t>>& glyphen) {
  test::Bytes gsubrs, cs, fds;
  Index32(gsubrs, {});
  Index32(cs, glyphen);
  Index32(fds, {{}});
  // Two operands of five bytes each plus a one-byte and a two-byte operator: 5 + 1 + 5 + 2. The
  // fixed operand width lets the offsets be worked out before the dictionary is written.
  const std::size_t topLaenge = 13;
  // Counted from the start of the table: 5 header bytes, 13 for the Top DICT and 4 for the empty
  // global subroutine INDEX give 22.
  const std::int32_t csOffset = static_cast<std::int32_t>(5 + topLaenge + gsubrs.b.size());
  const std::int32_t fdOffset = csOffset + static_cast<std::int32_t>(cs.b.size());
  test::Bytes t;
  t.U8(2).U8(0).U8(5).U16(static_cast<std::uint32_t>(topLaenge));
  for (auto v : test::Int32(csOffset)) t.U8(v);
  t.U8(17);
  for (auto v : test::Int32(fdOffset)) t.U8(v);
  t.U8(12).U8(36);
  // The order must match the offsets above, and the global subroutines must come directly after
  // the Top DICT, since no offset points to them.
  for (const auto* teil : {&gsubrs, &cs, &fds}) t.b.insert(t.b.end(), teil->b.begin(), teil->b.end());
  return t.b;
}

// Writes an outline as text for comparison. Coordinates are cut to whole numbers, so a fraction
// would not show; a command without points prints just its name.
std::string Befehle(const Cff2GlyphOutline& o) {
  std::string s;
  for (const auto& c : *o.Commands) {
    s += std::string(NameVon(c.Kind));
    for (auto [x, y] : *c.Points) s += " " + std::to_string(int(x)) + "," + std::to_string(int(y));
    s += "; ";
  }
  return s;
}

TEST(Cff2, BlendAndMovetos) {
  // In the second glyph a blend of 3 values with two deltas each would need 9 operands, but only 7
  // and 9 are there; they stay for the moveto. In the third, the second moveto uses 1 and 2 of its
  // three operands, going from 5,0 to 6,2.
  const std::vector<std::vector<std::uint8_t>> glyphen = {
      // blend n = 1 with k = 2: 100 + 10·0.5 + 20·0.25 = 110.
      Cs().Klein(0).Klein(100).Klein(10).Klein(20).Klein(1).Op(16).Op(21).Op(14).b,
      // Too few operands: only the count goes.
      Cs().Klein(7).Klein(9).Klein(3).Op(16).Op(21).b,
      // rmoveto with one operand moves horizontally; two movetos give Move, Close, Move, Close.
      Cs().Klein(5).Op(21).Klein(1).Klein(2).Klein(3).Op(21).b,
      {},
  };
  const auto tabelle = Cff2Tabelle(glyphen);
  const auto tabellen = Cff2Tables::Parse(tabelle);
  const std::vector<std::vector<double>> skalare = {{0.5, 0.25}};
  // A new interpreter for each glyph, so no stack or position carries over between the cases.
  auto lauf = [&](int g) { return Befehle(Cff2CharstringInterpreter(tabelle, tabellen, skalare).Run(g)); };
  EXPECT_EQ(lauf(0), "Move 0,110; Close; ");
  EXPECT_EQ(lauf(1), "Move 7,9; Close; ");
  EXPECT_EQ(lauf(2), "Move 5,0; Close; Move 6,2; Close; ");
  EXPECT_EQ(lauf(3), "");
}

TEST(Cff2, WorkAndStackAreBounded) {
  Cs lang, hoch;
  // Each pass pushes a zero and runs one line operator, which keeps the stack short, so it is the
  // work limit that stops this glyph. The other glyph pushes 514 operands without an operator, one
  // more than CFF2 allows.
  for (int i = 0; i < 50'001; ++i) lang.Klein(0).Op(6);
  for (int i = 0; i < 514; ++i) hoch.Klein(1);
  const auto tabelle = Cff2Tabelle({lang.b, hoch.b});
  const auto tabellen = Cff2Tables::Parse(tabelle);
  const std::vector<std::vector<double>> skalare = {{}};
  EXPECT_EQ(test::Meldung([&] { Cff2CharstringInterpreter(tabelle, tabellen, skalare).Run(0); }),
            "CFF2: zu viele CharString-Operationen.");
  EXPECT_EQ(test::Meldung([&] { Cff2CharstringInterpreter(tabelle, tabellen, skalare).Run(1); }),
            "CFF2: zu viele Operanden auf dem Stapel.");
}

TEST(Cff2, IndexAndHeaderErrors) {
  // The first case has the largest 32-bit count, for which count + 1 would wrap to 0 in 32 bits;
  // it must still be reported as cut off. The second has 0 as its first offset although offsets
  // start at 1.
  struct Fall {
    std::vector<std::uint8_t> bytes;
    std::string meldung;
  } faelle[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF, 4}, "CFF2: INDEX-Offsets abgeschnitten."},
      {{0, 0, 0, 1, 1, 0, 1}, "CFF2: INDEX-Objekt jenseits der Tabelle."},
      {{0, 0, 0, 1, 5}, "CFF2: ungueltige offSize."},
      {{0, 0, 0, 1}, "CFF2: INDEX ohne offSize."},
      {{0, 0}, "CFF2: INDEX-Header jenseits der Tabelle."},
  };
  for (const auto& f : faelle) {
    std::int64_t ende = 0;
    EXPECT_EQ(test::Meldung([&] { Cff2Tables::ReadIndex32(f.bytes, 0, ende); }), f.meldung);
  }
  EXPECT_EQ(test::Meldung([&] { Cff2Tables::Parse(std::vector<std::uint8_t>{1, 0, 5, 0, 0}); }),
            "CFF2: kein Header (major != 2).");
  // The header announces 9 bytes of Top DICT, but the data ends after the header's 5. With length
  // 0, next, the dictionary is readable but names no offsets.
  EXPECT_EQ(test::Meldung([&] { Cff2Tables::Parse(std::vector<std::uint8_t>{2, 0, 5, 0, 9}); }),
            "CFF2: Top DICT jenseits der Tabelle.");
  EXPECT_EQ(test::Meldung([&] { Cff2Tables::Parse(std::vector<std::uint8_t>{2, 0, 5, 0, 0}); }),
            "CFF2: CharStrings/FDArray fehlt.");
  const std::vector<std::uint8_t> format4 = {4, 1, 1};
  // A selector of format 4 is no error here: all three glyphs fall back to font dictionary 0.
  EXPECT_EQ(Cff2Tables::ParseFdSelect(format4, 0, 3), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST(Cff2, RegionScalarsAndAvar) {
  const Cff2VarStore leer = Cff2VarStore::Empty();
  EXPECT_EQ(Cff2VarStore::ComputeScalars(leer, std::vector<double>{0.5}).size(), 1u);
  // A region that runs from below zero to above it with a peak other than 0 doesn't restrict the
  // axis, so the factor is 1. On the next line the coordinate list is empty and counts as 0, where
  // the region only begins.
  EXPECT_DOUBLE_EQ(Cff2VarStore::SupportScalar({{-0.5, 0.5, 1}}, std::vector<double>{0.9}), 1);
  EXPECT_DOUBLE_EQ(Cff2VarStore::SupportScalar({{0, 1, 1}}, std::vector<double>{}), 0);
  const double von[] = {-1, 0, 0.5, 1}, nach[] = {-1, 0, 0.8, 1};
  // 0.25 lies halfway between 0 and 0.5, so the result is halfway between 0 and 0.8.
  EXPECT_NEAR(Cff2Instancer::PiecewiseMap(von, nach, 0.25), 0.4, 1e-12);
  // Interpolating would give about 0.80000000004, outside this comparison's tolerance. An input
  // this close to a map point must take that point's value.
  EXPECT_DOUBLE_EQ(Cff2Instancer::PiecewiseMap(von, nach, 0.5 + 1e-10), 0.8);
  // Values are clamped to the axis first. 100 becomes 400, which is minimum and default at once,
  // so no division by the empty lower range may happen; 2000 becomes 900, which maps to 1.
  EXPECT_DOUBLE_EQ(Cff2Instancer::NormalizeAxis({"wght", 400, 400, 900}, 100), 0);
  EXPECT_DOUBLE_EQ(Cff2Instancer::NormalizeAxis({"wght", 100, 400, 900}, 2000), 1);
}

TEST(Cff2, StaticCffNumbersNamesAndSizes) {
  // The shortest form is chosen by range. 107 is one byte, 107 + 139 = 246. 500 takes two: (248 -
  // 247) · 256 + 136 + 108. 1132 is one past the two-byte range and needs the marker 28 with 4 ·
  // 256 + 108.
  struct Fall {
    std::int32_t wert;
    std::vector<std::uint8_t> bytes;
  } faelle[] = {{500, {248, 136}}, {-108, {251, 0}}, {1132, {28, 4, 108}}, {40000, {255, 156, 64, 0, 0}}, {107, {246}}};
  for (const auto& f : faelle) {
    std::vector<std::uint8_t> aus;
    Cff2StaticFontBuilder::EncodeNumber(aus, f.wert);
    EXPECT_EQ(aus, f.bytes) << f.wert;
  }
  // Halves go up, towards positive infinity, not away from zero: -10.5 gives -10.
  EXPECT_EQ(Cff2StaticFontBuilder::Round(10.5), 11);
  EXPECT_EQ(Cff2StaticFontBuilder::Round(-10.5), -10);
  // Nothing of this name survives, so the fallback is used; a font name must not end up empty.
  EXPECT_EQ(Cff2StaticFontBuilder::SanitizeName("[()]"), "Instanced");
  EXPECT_EQ(Cff2StaticFontBuilder::SanitizeName("Ab c/d%"), "Abcd");
  const Cff2InstanceResult eins{MacheListe<Cff2GlyphOutline>({{MacheListe<Cff2PathCommand>()}}), MacheListe<double>()};
  const std::int32_t breite[] = {500};
  const auto cff = Cff2StaticFontBuilder::BuildCff(eins, breite, "P");
  // header 4, Name INDEX 6, Top DICT INDEX 28, String INDEX 2, Global Subr INDEX 2, charset 1.
  EXPECT_EQ(cff[4 + 6 + 28], 0);
  EXPECT_EQ(cff[4 + 6 + 28 + 1], 0);
  // Byte 42, behind the two empty INDEXes of two bytes each. The font has only glyph 0, which a
  // charset doesn't list.
  EXPECT_EQ(cff[4 + 6 + 28 + 4], 0);  // charset format 0 and nothing else
  EXPECT_EQ(Cff2StaticFontBuilder::EncodeCharString({MacheListe<Cff2PathCommand>()}, 500),
            (std::vector<std::uint8_t>{248, 136, 14}));
  // 65,536 glyphs are one more than the 16-bit count of a CFF INDEX can hold.
  const Cff2InstanceResult zuViele{MacheListe(std::vector<Cff2GlyphOutline>(65'536, {MacheListe<Cff2PathCommand>()})),
                                   MacheListe<double>()};
  EXPECT_THROW(Cff2StaticFontBuilder::BuildCff(zuViele, {}, "P"), UngueltigeDaten);
}

}  // namespace
}  // namespace ostrel::fonts
