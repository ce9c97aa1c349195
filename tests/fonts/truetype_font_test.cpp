/*
 * Checks how TrueTypeFont parses sfnt data and answers queries on codes, variation sequences,
 * metrics, glyph locations and names. Input comes from fixture files or from a Probefont, whose
 * tables a test fills before Font() parses them or Sfnt() hands out the raw bytes. Those bytes are
 * then damaged at offsets worked out from the sfnt layout: a 12-byte header, then 16-byte records
 * of tag, checksum, offset and length. Damage that stops parsing is compared by its exact message,
 * while damage met by a later query must give 0, false or an empty optional.
 */
#include "fonts/truetype_font.h"

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "fonts/glyph_kerning.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

using test::Bytes;
using test::LadeFixture;
using test::Probefont;

// Takes the bytes by value, so a test that passes a named vector keeps it intact and can derive
// the next damaged variant from it.
std::shared_ptr<const TrueTypeFont> ParseBytes(std::vector<std::uint8_t> b) {
  return TrueTypeFont::Parse(Schriftdaten::Uebernimm(std::move(b)));
}

// A code without a mapping is expected as glyph 0, even between mapped ones: in the format 6 file
// 0x42 gives 2 and 0x44 gives 3, but 0x43 gives 0.
TEST(TrueTypeFont, ExpandsEveryCmapFormatAndChoosesTheSubtableByPriority) {
  struct Fall {
    const char* datei;
    std::uint32_t code;
    std::int32_t glyph;
  };
  // Glyph ids: A 1, B 2, C 3, D 4.
  for (const Fall& f : {
           Fall{"cmap_format0.ttf", 0x41, 1}, Fall{"cmap_format0.ttf", 0xE9, 2}, Fall{"cmap_format0.ttf", 0x42, 0},
           Fall{"cmap_format2.ttf", 0x41, 1}, Fall{"cmap_format2.ttf", 0x8140, 2}, Fall{"cmap_format2.ttf", 0x8145, 3},
           Fall{"cmap_format2.ttf", 0x8141, 0},
           Fall{"cmap_format4.ttf", 0x41, 1}, Fall{"cmap_format4.ttf", 0x1234, 3}, Fall{"cmap_format4.ttf", 0xFFFE, 4},
           Fall{"cmap_format4.ttf", 0xFFFF, 0},
           Fall{"cmap_format6.ttf", 0x42, 2}, Fall{"cmap_format6.ttf", 0x43, 0}, Fall{"cmap_format6.ttf", 0x44, 3},
           Fall{"cmap_format12.ttf", 0x1F600, 2}, Fall{"cmap_format12.ttf", 0x10FFFD, 4},
           Fall{"cmap_format12.ttf", 0x1F602, 0},
           // (3,10) format 12 beats (3,1) format 4.
           Fall{"cmap_4_und_12.ttf", 0x41, 2}, Fall{"cmap_4_und_12.ttf", 0x1F600, 3},
           // (3,1) beats (0,3); of two platform-0 records the first wins.
           Fall{"cmap_0_3_und_3_1.ttf", 0x41, 2}, Fall{"cmap_0_3_und_0_4.ttf", 0x41, 1},
           // Formats 14 and 13 are passed over for the usable (1,0) subtable.
           Fall{"cmap_14_und_1_0.ttf", 0x41, 3}, Fall{"cmap_13_und_1_0.ttf", 0x41, 3},
       }) {
    EXPECT_EQ(LadeFixture(f.datei)->GidForCodepoint(f.code), f.glyph) << f.datei << " U+" << std::hex << f.code;
  }
  // Finde reports an absent code by an empty result, where GidForCodepoint gives 0.
  EXPECT_EQ(LadeFixture("cmap_format12.ttf")->Cmap().Finde(0x41), 1);
  EXPECT_FALSE(LadeFixture("cmap_format12.ttf")->Cmap().Finde(0x42));
}

// The offset of the format 14 subtable in a font file.
std::int64_t Variationsstelle(const std::vector<std::uint8_t>& datei) {
  const auto font = ParseBytes(datei);
  std::int32_t cmap = 0, laenge = 0;
  if (!font->TryGetTable("cmap", cmap, laenge)) return -1;
  // The encoding records are 8 bytes each from cmap + 4: platform, encoding, then a 32-bit offset
  // counted from the start of cmap. Adding cmap to that offset gives a position in the whole file,
  // which a test can write to.
  for (std::int64_t i = 0; i < TrueTypeFont::U16(datei, cmap + 2); ++i) {
    const std::int64_t satz = cmap + 4 + 8 * i;
    if (TrueTypeFont::U16(datei, satz) == 0 && TrueTypeFont::U16(datei, satz + 2) == 5)
      return cmap + TrueTypeFont::U32(datei, satz + 4);
  }
  return -1;
}

// Writes big-endian, as sfnt stores numbers: 0xFFFFFF00 becomes FF FF FF 00. The vector is not
// grown, so stelle + 3 must lie inside it.
void SetzeU32(std::vector<std::uint8_t>& d, std::int64_t stelle, std::uint32_t w) {
  for (int k = 0; k < 4; ++k) d[static_cast<std::size_t>(stelle + k)] = static_cast<std::uint8_t>(w >> (24 - 8 * k));
}

// A sequence can name its own glyph, fall in a default range and take the ordinary cmap's glyph,
// or not be listed. The last is an empty optional rather than glyph 0, so that callers can tell
// the two apart.
TEST(TrueTypeFont, VariationSequencesGiveTheNamedOrTheDefaultGlyph) {
  struct Fall {
    const char* datei;
    std::uint32_t code, selektor;
    std::optional<std::int32_t> glyph;
  };
  const auto keine = std::optional<std::int32_t>{};
  // Glyph ids: A 1, B 2, C 3, D 4.
  for (const Fall& f : {
           Fall{"cmap_variationen.ttf", 0x41, 0xFE00, 3},     // named
           Fall{"cmap_variationen.ttf", 0x41, 0xFE0F, 1},     // default: the cmap's own glyph
           Fall{"cmap_variationen.ttf", 0x43, 0xFE0F, 3},     // the default range's last code
           Fall{"cmap_variationen.ttf", 0x44, 0xFE0F, keine},  // past the range
           Fall{"cmap_variationen.ttf", 0x40, 0xFE0F, keine},  // before it
           Fall{"cmap_variationen.ttf", 0x44, 0xE0100, 1},    // named, beside a default range
           Fall{"cmap_variationen.ttf", 0x42, 0xE0100, 2},
           Fall{"cmap_variationen.ttf", 0x41, 0xE0100, keine},
           Fall{"cmap_variationen.ttf", 0x41, 0xFE01, keine},  // a selector the font does not list
           Fall{"cmap_variationen.ttf", 0x41, 0x41, keine},
           Fall{"cmap_format4.ttf", 0x41, 0xFE0F, keine},      // no format 14
           // A format 14 subtable beside a (1,0) map: the default glyph is that map's.
           Fall{"cmap_14_und_1_0.ttf", 0x41, 0xFE0F, 3},
       }) {
    EXPECT_EQ(LadeFixture(f.datei)->GidForVariation(f.code, f.selektor), f.glyph)
        << f.datei << " U+" << std::hex << f.code << " U+" << f.selektor;
  }
}

TEST(TrueTypeFont, DamagedVariationRecordsReadAsNotListed) {
  const auto datei = test::LiesDatei(test::Fixture("cmap_variationen.ttf"));
  const std::int64_t s = Variationsstelle(datei);
  // Variationsstelle gives -1 when it finds no such record; going on would put the writes below
  // into the file header (s + 6 = 5).
  ASSERT_GT(s, 0);
  // The records: FE00, FE0F, E0100, 11 bytes each from s + 10.
  struct Fall {
    const char* was;
    std::int64_t stelle;
    std::uint32_t wert;
    std::optional<bool> fe0fGefunden;  // none: the bytes past the records decide, in bounds
  };
  // A record is a 3-byte selector and two 32-bit offsets from s, first the default table's, so s +
  // 10 + 11 + 3 is the default offset of FE0F. The cut case writes size - s - 6, which puts the
  // table six bytes before the end: its 4-byte count fits, a whole 4-byte range does not.
  for (const Fall& f : {
           Fall{"record count far beyond the data", s + 6, 0xFFFFFFFF, std::nullopt},
           Fall{"no records", s + 6, 0, false},
           Fall{"default table beyond the data", s + 10 + 11 + 3, 0xFFFFFF00, false},
           Fall{"default table cut by the end of the data", s + 10 + 11 + 3,
                static_cast<std::uint32_t>(static_cast<std::int64_t>(datei.size()) - s - 6), false},
           Fall{"default range count far beyond the data", -1, 0xFFFFFFFF, std::nullopt},
       }) {
    auto d = datei;
    std::int64_t stelle = f.stelle;
    if (stelle < 0) stelle = s + TrueTypeFont::U32(datei, s + 10 + 11 + 3);  // the FE0F default table's count
    SetzeU32(d, stelle, f.wert);
    const auto font = ParseBytes(d);
    std::optional<std::int32_t> g;
    EXPECT_NO_THROW(g = font->GidForVariation(0x41, 0xFE0F)) << f.was;
    if (f.fe0fGefunden) {
      EXPECT_EQ(g.has_value(), *f.fe0fGefunden) << f.was;
    }
    EXPECT_NO_THROW(font->GidForVariation(0x44, 0xE0100)) << f.was;
    // The highest code point and the highest variation selector push the searches towards the end
    // of their tables, where an oversized count would lead past the data.
    EXPECT_NO_THROW(font->GidForVariation(0x10FFFF, 0xE01EF)) << f.was;
  }
}

// Builds a whole cmap table: a header with one (3,1) record pointing to offset 12, then a 24-byte
// format 4 subtable with a single segment. idRangeOffset is 0, so a glyph id is the code plus
// delta modulo 65536.
std::vector<std::uint8_t> Format4(std::uint16_t start, std::uint16_t ende, std::int16_t delta) {
  Bytes c;
  c.U16(0).U16(1).U16(3).U16(1).U32(12);
  c.U16(4).U16(24).U16(0).U16(2).U16(2).U16(0).U16(0);
  c.U16(ende).U16(0).U16(start).U16(static_cast<std::uint16_t>(delta)).U16(0);
  return c.b;
}

TEST(TrueTypeFont, Format4NeverMapsFFFFAndAWinningFormat0MustBeWhole) {
  Probefont p;
  p.tabellen["cmap"] = Format4(0xFFFE, 0xFFFF, 5);
  auto font = p.Font();
  // 0xFFFE + 5 is 0x10003, which wraps to 3. 0xFFFF would give 4 in the same way but stays out of
  // the map, hence the size of 1.
  EXPECT_EQ(font->GidForCodepoint(0xFFFE), 3);
  EXPECT_EQ(font->GidForCodepoint(0xFFFF), 0);
  EXPECT_EQ(font->Cmap().size(), 1u);

  // The format 0 subtable declares 262 bytes, 6 of header and 256 glyph ids, but holds only 100
  // ids. Parsing has to fail rather than give a partial map.
  Bytes kurz;
  kurz.U16(0).U16(1).U16(1).U16(0).U32(12).U16(0).U16(262).U16(0).Null(100);
  p.tabellen["cmap"] = kurz.b;
  EXPECT_EQ(test::Meldung([&] { p.Font(); }), "sfnt: cmap Format 0 zu kurz.");
}

TEST(TrueTypeFont, ReadsTheDirectoryAndRefusesDamagedOnes) {
  Probefont p;
  auto gut = p.Sfnt();
  auto font = ParseBytes(gut);
  EXPECT_EQ(font->UnitsPerEm(), 1000);
  EXPECT_EQ(font->XMin(), -10);
  EXPECT_EQ(font->YMax(), 800);
  EXPECT_EQ(font->Ascender(), 800);
  EXPECT_EQ(font->Descender(), -200);
  EXPECT_EQ(font->NumGlyphs(), 4);
  EXPECT_EQ(font->NumberOfHMetrics(), 2);
  EXPECT_TRUE(font->Cmap().empty());
  std::int32_t o = 0, l = 0;
  EXPECT_TRUE(font->TryGetTable("maxp", o, l));
  EXPECT_EQ(l, 6);
  // Tags are case-sensitive, and a failed lookup resets its outputs: o returns to 0 although the
  // maxp lookup had set it.
  EXPECT_FALSE(font->TryGetTable("MAXP", o, l));
  EXPECT_EQ(o, 0);
  EXPECT_FALSE(font->get_HasCffOutlines());

  EXPECT_EQ(test::Meldung([&] { ParseBytes({0, 1, 0, 0, 0, 1}); }), "Zu kurz fuer eine sfnt-Datei.");
  auto abgeschnitten = gut;
  abgeschnitten.resize(12 + 16 * 2);
  EXPECT_EQ(test::Meldung([&] { ParseBytes(abgeschnitten); }), "Tabellenverzeichnis abgeschnitten.");
  auto offset = gut;  // first record: "head"
  // Byte 8 of a record is the top byte of its offset. With 0x80 the value no longer fits a signed
  // 32-bit integer and is refused while parsing.
  offset[12 + 8] = 0x80;
  EXPECT_EQ(test::Meldung([&] { ParseBytes(offset); }), "Tabelle 'head' hat einen ungueltigen Offset/Laenge.");
  auto ohneHead = gut;
  ohneHead[12] = 'H';
  EXPECT_EQ(test::Meldung([&] { ParseBytes(ohneHead); }), "Pflichttabelle 'head' fehlt.");
  auto hoch = gut;
  hoch[12] = 0xE4;
  // A tag byte outside ASCII is no error of its own; the table just does not count as 'head'.
  EXPECT_EQ(test::Meldung([&] { ParseBytes(hoch); }), "Pflichttabelle 'head' fehlt.");
  p.unitsPerEm = 0;
  EXPECT_EQ(test::Meldung([&] { p.Font(); }), "sfnt: unitsPerEm ist 0.");
  // Restored because the same Probefont is built again, and the zero would hide the hhea error.
  p.unitsPerEm = 1000;
  p.tabellen["hhea"] = Bytes().U32(0x00010000).b;  // too short for its fields
  EXPECT_EQ(test::Meldung([&] { p.Font(); }), "sfnt: Lesezugriff jenseits der Datei.");
}

TEST(TrueTypeFont, ATableBeyondTheFileParsesAndFailsOnlyWhenRead) {
  Probefont p;
  p.tabellen["hmtx"] = Bytes().U16(500).U16(0).b;
  auto bytes = p.Sfnt();
  // Point hmtx (second record in tag order: head, hhea, hmtx, maxp) far beyond the end.
  const std::size_t satz = 12 + 16 * 2;
  ASSERT_EQ(std::string(bytes.begin() + satz, bytes.begin() + satz + 4), "hmtx");
  // The offset is now at least 0x10000000, far past the data but still positive as a signed
  // number. Parsing accepts it, and the width query answers 0 instead of throwing.
  bytes[satz + 8] = 0x10;
  auto font = ParseBytes(bytes);
  EXPECT_EQ(font->AdvanceWidth(0), 0);
}

TEST(TrueTypeFont, GuardedReadersRefuseOffsetsOutsideTheSpan) {
  const std::vector<std::uint8_t> b = {0x12, 0x34, 0xFF, 0xFE};
  EXPECT_EQ(TrueTypeFont::U16(b, 0), 0x1234);
  EXPECT_EQ(TrueTypeFont::S16(b, 2), -2);
  EXPECT_EQ(TrueTypeFont::U32(b, 0), 0x1234FFFEu);
  EXPECT_EQ(test::Meldung([&] { TrueTypeFont::U16(b, -1); }), "sfnt: Lesezugriff jenseits der Datei.");
  // The whole value has to fit: two bytes from offset 3 would end at 5 in a span of 4.
  EXPECT_EQ(test::Meldung([&] { TrueTypeFont::U16(b, 3); }), "sfnt: Lesezugriff jenseits der Datei.");
  EXPECT_EQ(test::Meldung([&] { TrueTypeFont::U32(b, 1); }), "sfnt: Lesezugriff jenseits der Datei.");
}

TEST(TrueTypeFont, AdvanceWidthRepeatsTheLastLongMetricAndNeverReadsOutside) {
  Probefont p;
  // Two long metrics (width 500, bearing 10 and width 600, bearing 20) are followed by the bare
  // bearings 30 and 40 of glyphs 2 and 3. Reading four bytes per glyph would take the bearing 30
  // for the width of glyph 2.
  p.tabellen["hmtx"] = Bytes().U16(500).U16(10).U16(600).U16(20).U16(30).U16(40).b;
  auto font = p.Font();
  struct Fall {
    std::int32_t glyph, breite;
  };
  for (const Fall& f : {Fall{0, 500}, Fall{1, 600}, Fall{2, 600}, Fall{3, 600}, Fall{4, 0}, Fall{-1, 0}})
    EXPECT_EQ(font->AdvanceWidth(f.glyph), f.breite) << f.glyph;
  // Without long metrics the rule would read before hmtx: 0 instead.
  p.numberOfHMetrics = 0;
  EXPECT_EQ(p.Font()->AdvanceWidth(1), 0);
  p.numberOfHMetrics = 2;
  p.tabellen.erase("hmtx");
  EXPECT_EQ(p.Font()->AdvanceWidth(0), 0);
}

TEST(TrueTypeFont, GlyphLocationThroughShortAndLongLoca) {
  Probefont p;
  p.tabellen["glyf"] = std::vector<std::uint8_t>(40);
  // Glyph i runs from entry i to entry i + 1, so four glyphs need five entries. Glyph 1, from 10
  // to 10, is a valid empty glyph and succeeds with length 0; glyph 3 would run from 6 to 131070,
  // past the 40 bytes of glyf.
  p.tabellen["loca"] = Bytes().U16(0).U16(5).U16(5).U16(3).U16(0xFFFF).b;  // ×2: 0 10 10 6 131070
  auto font = p.Font();
  std::int32_t glyf = 0, l = 0, o = 0;
  ASSERT_TRUE(font->TryGetTable("glyf", glyf, l));
  EXPECT_TRUE(font->TryGlyphLocation(0, o, l));
  EXPECT_EQ(o, glyf);
  EXPECT_EQ(l, 10);
  EXPECT_TRUE(font->TryGlyphLocation(1, o, l));
  EXPECT_EQ(l, 0);
  EXPECT_FALSE(font->TryGlyphLocation(2, o, l));  // second entry below the first
  EXPECT_FALSE(font->TryGlyphLocation(3, o, l));  // ends beyond the data
  EXPECT_FALSE(font->TryGlyphLocation(4, o, l));  // not below NumGlyphs
  EXPECT_FALSE(font->TryGlyphLocation(-1, o, l));

  p.indexToLocFormat = 1;
  // Long entries are byte offsets without doubling. 0x80000000 ends glyph 1 and starts glyph 2, so
  // both fail, while glyph 3, from 8 to 12, still succeeds.
  p.tabellen["loca"] = Bytes().U32(0).U32(8).U32(0x80000000u).U32(8).U32(12).b;
  font = p.Font();
  EXPECT_TRUE(font->TryGlyphLocation(0, o, l));
  EXPECT_EQ(l, 8);
  EXPECT_FALSE(font->TryGlyphLocation(1, o, l));
  EXPECT_FALSE(font->TryGlyphLocation(2, o, l));
  EXPECT_TRUE(font->TryGlyphLocation(3, o, l));
  EXPECT_EQ(l, 4);
  p.tabellen.erase("loca");
  EXPECT_FALSE(p.Font()->TryGlyphLocation(0, o, l));
}

TEST(TrueTypeFont, NamesRankByPlatformAndLanguage) {
  auto font = LadeFixture("namen.ttf");
  struct Fall {
    std::int32_t id;
    std::optional<std::string> text;
  };
  for (const Fall& f : {
           Fall{1, "Familie Englisch"},  // Windows English before German and Mac
           Fall{2, "Stil Unicode"},      // the Windows record is white space only
           Fall{16, "Typo"},             // trailing NULs go
           Fall{4, "Nur Mac"}, Fall{5, "Nur Unicode"},
           Fall{6, std::nullopt},        // platform 2 does not take part
           Fall{99, std::nullopt},
       })
    EXPECT_EQ(font->ReadNameRecord(f.id), f.text) << f.id;
  // Name id 16 goes before id 1, so the family is not "Familie Englisch".
  EXPECT_EQ(font->get_FamilyName(), "Typo");
  EXPECT_EQ(font->get_SubfamilyName(), "Stil Unicode");
  EXPECT_EQ(LadeFixture("cmap_format4.ttf")->get_FamilyName(), "Ostrel Probe");
  EXPECT_EQ(Probefont().Font()->get_FamilyName(), std::nullopt);
}

TEST(TrueTypeFont, ADamagedNameRecordEndsTheSearchWithNothing) {
  Probefont p;
  Bytes n;
  n.U16(0).U16(2).U16(30);
  n.U16(3).U16(1).U16(0x409).U16(1).U16(2).U16(0);  // "A" in UTF-16
  n.U16(3).U16(1).U16(0x407).U16(1).U16(2).U16(0);  // record 2 is cut off below
  n.U8(0).U8('A');
  auto name = n.b;
  p.tabellen["name"] = name;
  EXPECT_EQ(p.Font()->ReadNameRecord(1), "A");
  // These 24 bytes keep the header, the first record and half of the second; the string storage at
  // offset 30 is gone too. The lookup must give an empty optional, not throw.
  name.resize(6 + 12 + 6);
  p.tabellen["zzzz"] = {};  // nothing after name, so the cut record ends the data
  p.tabellen["name"] = name;
  auto bytes = p.Sfnt();
  EXPECT_EQ(ParseBytes(bytes)->ReadNameRecord(1), std::nullopt);
}

TEST(TrueTypeFont, CollectionMembersAndTheirStandaloneCopies) {
  const auto bytes = test::LiesDatei(test::Fixture("sammlung.ttc"));
  auto daten = Schriftdaten::Uebernimm(bytes);
  auto regular = TrueTypeFont::ParseCollectionMember(daten, 0);
  auto bold = TrueTypeFont::ParseCollectionMember(daten, 1);
  EXPECT_GT(regular->DirectoryOffset(), 0);
  EXPECT_EQ(regular->get_SubfamilyName(), "Regular");
  EXPECT_EQ(bold->get_SubfamilyName(), "Bold");
  EXPECT_EQ(bold->get_FamilyName(), "Ostrel Sammlung");
  for (std::int32_t index : {2, -1})
    EXPECT_EQ(test::Meldung([&] { TrueTypeFont::ParseCollectionMember(daten, index); }),
              "Die Sammlung enthaelt keine Schrift Nummer " + std::to_string(index) + ".");
  EXPECT_EQ(test::Meldung([&] { TrueTypeFont::ParseCollectionMember(Schriftdaten::Uebernimm(Probefont().Sfnt()), 0); }),
            "Keine Schriftsammlung (ttcf).");

  // AsStandalone yields a separate font with its directory at offset 0, whose lookups must agree
  // with the member's. On a font that already starts at 0 it returns the same object.
  auto allein = bold->AsStandalone();
  EXPECT_NE(allein.get(), bold.get());
  EXPECT_EQ(allein->DirectoryOffset(), 0);
  EXPECT_EQ(allein->get_SubfamilyName(), "Bold");
  EXPECT_EQ(allein->Tables().size(), bold->Tables().size());
  for (char32_t c : {U'A', U'f', U'x'}) {
    EXPECT_EQ(allein->GidForCodepoint(c), bold->GidForCodepoint(c));
    EXPECT_EQ(allein->AdvanceWidth(allein->GidForCodepoint(c)), bold->AdvanceWidth(bold->GidForCodepoint(c)));
  }
  EXPECT_EQ(allein->AsStandalone().get(), allein.get());

  auto kaputt = bytes;
  // Member offsets start at byte 12, behind tag, version and count, so this is the top byte of the
  // first one.
  kaputt[12] = 0x7F;  // first member's directory far beyond the end
  EXPECT_EQ(test::Meldung([&] { TrueTypeFont::ParseCollectionMember(Schriftdaten::Uebernimm(kaputt), 0); }),
            "Das Tabellenverzeichnis liegt ausserhalb der Sammlung.");
  auto kurz = bytes;
  // A table past the end is refused here while parsing, whereas Parse on a single font accepts
  // one, as the hmtx test above shows.
  kurz.resize(kurz.size() - 40);  // the last table of the last face now ends beyond the data
  EXPECT_EQ(test::Meldung([&] { TrueTypeFont::ParseCollectionMember(Schriftdaten::Uebernimm(kurz), 1); }),
            "Eine Tabelle liegt ausserhalb der Sammlung.");
}

}  // namespace
}  // namespace ostrel::fonts
