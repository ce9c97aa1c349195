/*
 * Unpacks WOFF 1.0 data to sfnt and checks that table contents, padding and directory survive. A
 * fixture is compared table by table with its plain font; the remaining files come from Woff(),
 * which writes whatever bytes and lengths it is given, so a test can lie about a length or patch a
 * header byte afterwards. Gepackt() supplies zlib streams for the compressed entries.
 */
#include "fonts/woff_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "base/fehler.h"
#include "fonts/glyph_kerning.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

using test::Bytes;

using test::Meldung;

// Every table of a equals the table of the same tag in b.
void GleicheTabellen(const TrueTypeFont& a, const TrueTypeFont& b) {
  // With equal counts, finding each tag of a in b also proves that b has no extra table. The
  // assertion comes first because the loop looks from a to b alone.
  ASSERT_EQ(a.Tables().size(), b.Tables().size());
  const Lesezeiger za(a.Data().Bytes(), JenseitsDerDatei), zb(b.Data().Bytes(), JenseitsDerDatei);
  for (const auto& [tag, e] : a.Tables()) {
    const auto& f = b.Tables().at(tag);
    // The slices are located through each font's own directory, so the two files may order or
    // place their tables differently.
    const auto ta = za.Teil(e.Offset, e.Length), tb = zb.Teil(f.Offset, f.Length);
    EXPECT_TRUE(std::equal(ta.begin(), ta.end(), tb.begin(), tb.end())) << tag;
  }
}

TEST(WoffFont, UnpacksToTheTablesOfTheOriginal) {
  const auto woff = test::LiesDatei(test::Fixture("probe.woff"));
  EXPECT_TRUE(WoffFont::IsWoff(woff));
  const auto font = TrueTypeFont::Parse(Schriftdaten::Kopiere(woff));
  GleicheTabellen(*font, *test::LadeFixture("probe.ttf"));
  EXPECT_EQ(font->Kerning()->Between(1, 3), -50);
  // Metadata and private data change nothing.
  EXPECT_EQ(WoffFont::Unpack(test::LiesDatei(test::Fixture("probe_meta.woff"))), WoffFont::Unpack(woff));
}

// A WOFF of the given tables, (tag, stored bytes, origLength).
std::vector<std::uint8_t> Woff(const std::vector<std::tuple<std::string, std::vector<std::uint8_t>, std::uint32_t>>& t) {
  Bytes w;
  // The fields up to here take 16 bytes and the zeros 28, which gives the 44-byte header. Table
  // count sits at bytes 12 and 13, where the refusal tests patch it.
  w.Tag("wOFF").U32(0x00010000).U32(0).U16(static_cast<std::uint32_t>(t.size())).U16(0).Null(28);
  // Data begins behind the header and one 20-byte entry per table: 64 for a single table.
  std::uint32_t offset = 44 + 20 * static_cast<std::uint32_t>(t.size());
  for (const auto& [tag, bytes, orig] : t) {
    // The checksum is a fixed marker rather than a real sum, so a test can recognise it in the
    // output.
    w.Tag(tag.c_str()).U32(offset).U32(static_cast<std::uint32_t>(bytes.size())).U32(orig).U32(0x12345678);
    offset += static_cast<std::uint32_t>(bytes.size());
  }
  for (const auto& [tag, bytes, orig] : t) w.b.insert(w.b.end(), bytes.begin(), bytes.end());
  return w.b;
}

std::vector<std::uint8_t> Gepackt(const std::vector<std::uint8_t>& roh) {
  // compressBound gives the worst-case size; compress2 then replaces laenge with the real one.
  uLongf laenge = compressBound(static_cast<uLong>(roh.size()));
  std::vector<std::uint8_t> aus(laenge);
  compress2(aus.data(), &laenge, roh.data(), static_cast<uLong>(roh.size()), 9);
  aus.resize(laenge);
  return aus;
}

TEST(WoffFont, StoredTablesArePaddedAndKeepTheirLengthAndChecksum) {
  const test::Probefont p;
  const std::vector<std::uint8_t> ungerade = {1, 2, 3, 4, 5};
  // The stored size equals origLength in these entries, which marks the tables as uncompressed.
  const auto sfnt = WoffFont::Unpack(Woff({{"head", p.Head(), 54}, {"hhea", p.Hhea(), 36}, {"maxp", p.Maxp(), 6},
                                           {"zodd", ungerade, 5}}));
  const Lesezeiger z(sfnt, JenseitsDerDatei);
  EXPECT_EQ(z.U16(4), 4);
  // Sixteen times the largest power of two not above the table count: 16 * 4 = 64.
  EXPECT_EQ(z.U16(6), 64);  // searchRange for 4 tables
  // Fourth record, "zodd": a 12-byte header and three records of 16 bytes put it at 60. Within it
  // the checksum is at 4, the offset at 8 and the length at 12.
  const std::int64_t satz = 12 + 16 * 3;
  EXPECT_EQ(z.U32(satz + 4), 0x12345678u);
  EXPECT_EQ(z.U32(satz + 12), 5u);
  // The byte behind the five data bytes is padding and must be zero, while the recorded length
  // stays 5.
  EXPECT_EQ(z.U8(z.U32(satz + 8) + 5), 0);
  EXPECT_EQ(sfnt.size() % 4, 0u);
  EXPECT_EQ(TrueTypeFont::Parse(Schriftdaten::Kopiere(sfnt))->NumGlyphs(), 4);

  const std::vector<std::uint8_t> roh(20, 7);
  EXPECT_EQ(WoffFont::Unpack(Woff({{"zzzz", Gepackt(roh), 20}})).size(), 12 + 16 + 20u);
  // The stream yields 20 bytes, one fewer than the entry promises.
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(Woff({{"zzzz", Gepackt(roh), 21}})); }),
            "WOFF: Tabelle liess sich nicht dekomprimieren.");
  // Reading stops once origLength bytes have arrived; the rest of the stream is not read.
  EXPECT_EQ(WoffFont::Unpack(Woff({{"zzzz", Gepackt(roh), 19}})).size(), 12 + 16 + 20u);
  auto kaputt = Gepackt(roh);
  // Byte 4 lies behind the two-byte zlib header, so the damage hits the compressed content.
  kaputt[4] ^= 0xFF;
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(Woff({{"zzzz", kaputt, 20}})); }),
            "WOFF: Tabelle liess sich nicht dekomprimieren.");
}

TEST(WoffFont, RefusesDamagedHeadersAndEntries) {
  const std::vector<std::uint8_t> tabelle = {1, 2, 3, 4};
  auto gut = Woff({{"zzzz", tabelle, 4}});
  // One byte short of a full header gets the signature message, although the signature itself is
  // intact.
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(std::vector<std::uint8_t>(gut.begin(), gut.begin() + 43)); }),
            "Keine WOFF-1.0-Datei (Signatur fehlt).");
  auto null = gut;
  null[13] = 0;
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(null); }), "WOFF: ungueltige Tabellenzahl 0.");
  auto viele = gut;
  // 0x1001 is 4097.
  viele[12] = 0x10, viele[13] = 0x01;
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(viele); }), "WOFF: ungueltige Tabellenzahl 4097.");
  auto zwei = gut;
  // Two entries would need 44 + 40 = 84 bytes, but the file has 68.
  zwei[13] = 2;
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(zwei); }), "WOFF: Tabellenverzeichnis abgeschnitten.");
  // origLength below compLength is refused before anything is inflated.
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(Woff({{"zzzz", tabelle, 3}})); }), "WOFF: ungueltiger Tabelleneintrag.");
  auto jenseits = gut;
  // The top byte of the offset field in the first entry, which moves the table about 16 MB further
  // on.
  jenseits[44 + 4] = 0x01;  // offset beyond the file
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(jenseits); }), "WOFF: ungueltiger Tabelleneintrag.");
  // The entry promises 2^31 - 1 bytes, and 28 bytes of header and directory come on top. The size
  // is refused from the directory, before the missing content could matter.
  auto riesig = Woff({{"zzzz", tabelle, 0x7FFFFFFF}});
  EXPECT_EQ(Meldung([&] { WoffFont::Unpack(riesig); }), "WOFF: entpackte sfnt-Datei zu gross.");
}

}  // namespace
}  // namespace ostrel::fonts
