/*
 * Unpacks WOFF2 data to sfnt and checks the result at three levels. Whole fixture files are
 * compared with reference fonts, small files assembled by Woff2() and Brotli() probe the directory
 * and the compressed stream, and Transformiert() feeds the glyf reconstruction directly. Refusals
 * are compared by their exact message, obtained through Meldung, so changing a message text breaks
 * these tests.
 */
#include "fonts/woff2_font.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/fehler.h"
#include "fonts/truetype_font.h"
#include "fonts/woff2_glyf_transform_intern.h"
#include "fonts/woff2_tabellen.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

using test::Bytes;

using test::Meldung;

TEST(Woff2Font, UnpacksAsWoff2DecompressDoesTableByTable) {
  const std::filesystem::path ordner = std::string(OSTREL_FONT_FIXTURES) + "/../woff2_unser";
  std::filesystem::create_directories(ordner);
  for (const char* basis : {"probe_ft", "probe_hmtx", "probe_ohne_glyf", "probe_w2", "dejavu_ft", "dejavu_hmtx",
                            "dejavu_ohne_glyf", "dejavu_w2"}) {
    const auto woff2 = test::LiesDatei(test::Fixture(std::string(basis) + ".woff2"));
    ASSERT_TRUE(Woff2Font::IsWoff2(woff2));
    const auto sfnt = Woff2Font::Unpack(woff2);
    const std::string unser = (ordner / (std::string(basis) + ".ttf")).string();
    test::SchreibeDatei(unser, sfnt);
    // The script compares the two files and gives its verdict through the exit status, where 0
    // means they match. The unpacked font is written to disk first because the script takes paths.
    const std::string befehl = "/usr/bin/python3 '" OSTREL_FONTS_TESTDIR "/vergleiche_woff2.py' '" + unser + "' '" +
                               test::Fixture(std::string(basis) + ".ttf") + "'";
    EXPECT_EQ(std::system(befehl.c_str()), 0) << basis;
    // Parse receives the WOFF2 bytes themselves rather than the sfnt unpacked above, so this also
    // covers its own path through the unpacker.
    const auto font = TrueTypeFont::Parse(Schriftdaten::Kopiere(woff2));
    const auto referenz = test::LadeFixture(std::string(basis) + ".ttf");
    EXPECT_EQ(font->NumGlyphs(), referenz->NumGlyphs());
    for (std::int32_t g = 0; g < font->NumGlyphs(); ++g)
      ASSERT_EQ(font->AdvanceWidth(g), referenz->AdvanceWidth(g)) << basis << " " << g;
  }
}

TEST(Woff2Font, ABrotliBombStopsAtTheLimit) {
  EXPECT_EQ(Meldung([] { Woff2Font::Unpack(test::LiesDatei(test::Fixture("brotli_bombe.woff2"))); }),
            "WOFF2: dekomprimierte Daten zu gross.");
}

std::vector<std::uint8_t> Brotli(const std::vector<std::uint8_t>& roh) {
  // On input laenge is the capacity of the buffer, on return the number of bytes written; the
  // resize below trims the buffer to that.
  std::size_t laenge = BrotliEncoderMaxCompressedSize(roh.size()) + 16;
  std::vector<std::uint8_t> aus(laenge);
  BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, roh.size(), roh.data(), &laenge, aus.data());
  aus.resize(laenge);
  return aus;
}

// A WOFF2 file of a raw directory and the stream it compresses.
std::vector<std::uint8_t> Woff2(std::uint16_t numTables, const std::vector<std::uint8_t>& verzeichnis,
                                const std::vector<std::uint8_t>& strom) {
  const auto gepackt = Brotli(strom);
  Bytes w;
  // These fields take 24 bytes and the zeros below another 24, which completes the 48-byte header.
  // The total length and the sfnt size stay 0, and the first case of the next test still unpacks,
  // so neither field is enforced.
  w.Tag("wOF2").U32(0x00010000).U32(0).U16(numTables).U16(0).U32(0).U32(static_cast<std::uint32_t>(gepackt.size()));
  w.Null(24);
  w.b.insert(w.b.end(), verzeichnis.begin(), verzeichnis.end());
  w.b.insert(w.b.end(), gepackt.begin(), gepackt.end());
  return w.b;
}

TEST(Woff2Font, DirectoryAndStreamRefusals) {
  const std::vector<std::uint8_t> zehn(10, 1);
  // Flag byte 5 stands for "name" and 10 is its length. The output is 12 bytes of header, 16 for
  // one table record and the 10 data bytes padded to 12.
  EXPECT_EQ(Woff2Font::Unpack(Woff2(1, {5, 10}, zehn)).size(), 12 + 16 + 12u);  // "name", 10 bytes
  EXPECT_EQ(Meldung([&] { Woff2Font::Unpack(Woff2(1, {5, 100}, zehn)); }), "WOFF2: Tabellendaten abgeschnitten.");
  EXPECT_EQ(Meldung([&] { Woff2Font::Unpack(Woff2(0, {}, zehn)); }), "WOFF2: ungueltige Tabellenzahl 0.");
  EXPECT_EQ(Meldung([&] { Woff2Font::Unpack(std::vector<std::uint8_t>(47, 0)); }),
            "Keine WOFF-2.0-Datei (Signatur fehlt).");
  // A transformed table that is neither glyf/loca nor hmtx would be written unchanged: refused.
  EXPECT_EQ(Meldung([&] { Woff2Font::Unpack(Woff2(1, {0x40 | 5, 10, 10}, zehn)); }),
            "WOFF2: Tabelle 'name' hat eine unbekannte Transformation.");
  // A directory entry with flag 63 reads its own tag.
  const auto sfnt = Woff2Font::Unpack(Woff2(1, {63, 'Z', 'a', 'p', 'f', 10}, zehn));
  // The first table record starts right after the 12-byte sfnt header, and its first four bytes
  // are the tag.
  EXPECT_EQ(std::string(sfnt.begin() + 12, sfnt.begin() + 16), "Zapf");
  // The entry has no length, so the bytes after its flag already belong to the compressed stream.
  EXPECT_EQ(Meldung([&] { Woff2Font::Unpack(Woff2(1, {5}, zehn)); }), "WOFF2: fehlerhafter Aufbau.");
  auto kaputt = Woff2(1, {5, 10}, zehn);
  kaputt.resize(kaputt.size() - 3);  // the stream runs past the file
  EXPECT_EQ(Meldung([&] { Woff2Font::Unpack(kaputt); }), "WOFF2: fehlerhafter Aufbau.");
  auto sammlung = Woff2(1, {5, 10}, zehn);
  // Bytes 4 to 7 hold the flavor; "ttcf" there marks a font collection, which is refused as
  // unsupported rather than as damaged.
  sammlung[4] = 't', sammlung[5] = 't', sammlung[6] = 'c', sammlung[7] = 'f';
  EXPECT_THROW(Woff2Font::Unpack(sammlung), NichtUnterstuetzt);
  // The position in this table is the flag value in the directory, so one misplaced tag would
  // rename the tables after it. Index 62 is the last, since 63 announces a tag written out in
  // full.
  EXPECT_EQ(woff2::BekannteTags[0], "cmap");
  EXPECT_EQ(woff2::BekannteTags[52], "mort");
  EXPECT_EQ(woff2::BekannteTags[53], "morx");
  EXPECT_EQ(woff2::BekannteTags[62], "Sill");
}

TEST(Woff2Font, ReadBase128) {
  struct Fall {
    std::vector<std::uint8_t> bytes;
    std::string ergebnis;
  };
  // Seven bits per byte, high byte first, with the top bit meaning that more follows: 0x81 0x00 is
  // 1 * 128 + 0 = 128. Five 0xFF bytes would need 35 bits and are too big, while 0x81 and four
  // 0x80 still fit in 32 bits but announce a sixth byte.
  for (const Fall& f : {
           Fall{{0x3F}, "63"}, Fall{{0x81, 0x00}, "128"}, Fall{{0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, "4294967295"},
           Fall{{0x80, 0x01}, "WOFF2: UIntBase128 mit fuehrender Null."},
           Fall{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "WOFF2: UIntBase128 zu gross."},
           Fall{{0x81, 0x80, 0x80, 0x80, 0x80}, "WOFF2: UIntBase128 laenger als 5 Byte."},
       }) {
    Lesezeiger z(f.bytes, JenseitsDerSchriftdaten);
    // Throwing the decoded number as an error text lets Meldung return either the value or the
    // refusal, so one string comparison serves both kinds of case.
    EXPECT_EQ(Meldung([&] { throw UngueltigeDaten(std::to_string(Woff2Font::ReadBase128(z))); }), f.ergebnis);
  }
}

// The transformed glyf of: an empty glyph; a simple triangle without a box; the same
// triangle with a stored box (smaller than its points) and two instruction bytes. The
// overlap bitmap marks glyph 1. Points: (+100, 0) on, (0, +50) on, (−100, 0) off.
std::vector<std::uint8_t> Transformiert(std::uint16_t numGlyphs = 3, std::uint16_t indexFormat = 0) {
  Bytes nContour, nPoints, flags, glyph, composite, bbox, instr;
  nContour.U16(0);
  // The bitmap of stored boxes opens the bbox stream, one bit per glyph rounded up to whole 32-bit
  // words; the boxes themselves are appended behind it.
  bbox.Null(4 * ((numGlyphs + 31) / 32));
  for (std::uint16_t g = 1; g < numGlyphs; ++g) {
    const bool mitBox = g % 2 == 0;
    nContour.U16(1);
    nPoints.U8(3);
    // The low seven bits choose axis, sign and size of the step: 11 is +x, 1 is +y and 10 is -x,
    // with one byte of distance each. The top bit makes the point off-curve.
    flags.U8(11).U8(1).U8(0x80 | 10);
    // Three distances, then the length of the instructions.
    glyph.U8(100).U8(50).U8(100).U8(mitBox ? 2 : 0);
    if (mitBox) {
      // Bits count from the top of the byte, so glyph 2 sets 0x20 in byte 0.
      bbox.b[g / 8] |= static_cast<std::uint8_t>(0x80 >> (g % 8));
      bbox.U16(10).U16(10).U16(20).U16(20);
      instr.U8(0xB0).U8(0x01);
    }
  }
  Bytes t;
  // Eight bytes here and seven 32-bit sizes put the first stream at offset 36, which the tests
  // below rely on when they patch bytes. The 1 announces the overlap bitmap, which follows the
  // streams without a size of its own.
  t.U16(0).U16(1).U16(numGlyphs).U16(indexFormat);
  const Bytes* stroeme[] = {&nContour, &nPoints, &flags, &glyph, &composite, &bbox, &instr};
  for (const Bytes* s : stroeme) t.U32(static_cast<std::uint32_t>(s->b.size()));
  for (const Bytes* s : stroeme) t.b.insert(t.b.end(), s->b.begin(), s->b.end());
  Bytes ueberlappung;
  ueberlappung.Null(4 * ((numGlyphs + 31) / 32));
  ueberlappung.b[0] = 0x40;
  t.b.insert(t.b.end(), ueberlappung.b.begin(), ueberlappung.b.end());
  return t.b;
}

TEST(Woff2GlyfTransform, RebuildsSimpleGlyphsWithBoxesPaddingAndTheOverlapBit) {
  const auto e = Woff2GlyfTransform::Rebuild(Transformiert());
  Bytes glyf;
  // Flag 0x41 is on-curve plus the overlap bit. The box 0, 0, 100, 50 is computed from the points,
  // because glyph 1 stores none.
  glyf.U16(1).U16(0).U16(0).U16(100).U16(50).U16(2).U16(0).U8(0x41).U8(0x01).U8(0x00);
  glyf.U16(100).U16(0).U16(static_cast<std::uint16_t>(-100)).U16(0).U16(50).U16(0).U8(0);
  // The stored box is kept although the points lie partly outside it.
  glyf.U16(1).U16(10).U16(10).U16(20).U16(20).U16(2).U16(2).U8(0xB0).U8(0x01).U8(0x01).U8(0x01).U8(0x00);
  glyf.U16(100).U16(0).U16(static_cast<std::uint16_t>(-100)).U16(0).U16(50).U16(0).U8(0);
  EXPECT_EQ(e.Glyf, glyf.b);
  EXPECT_EQ(e.LocaFormat, 0);
  // Short loca entries are half offsets: glyph 1 takes 29 bytes padded to 30, glyph 2 takes 31
  // padded to 32, giving 0, 0, 15, 31.
  EXPECT_EQ(e.Loca, Bytes().U16(0).U16(0).U16(15).U16(31).b);
}

TEST(Woff2GlyfTransform, ALargeShortLocaBecomesLong) {
  const auto e = Woff2GlyfTransform::Rebuild(Transformiert(5000));
  // A short entry reaches at most 65535 * 2 = 131070. Here 2500 glyphs of 30 bytes and 2499 of 32
  // make 154968, so the requested short format cannot hold the offsets.
  ASSERT_GE(e.Glyf.size(), 131'072u);
  EXPECT_EQ(e.LocaFormat, 1);
  EXPECT_EQ(e.Loca.size(), 4 * 5001u);
  EXPECT_EQ(TrueTypeFont::U32(e.Loca, 4 * 5000), e.Glyf.size());
  EXPECT_EQ(Woff2GlyfTransform::Rebuild(Transformiert(3, 1)).LocaFormat, 1);
}

TEST(Woff2GlyfTransform, StreamsThatEndEarlyAreRefused) {
  auto t = Transformiert();
  // Three contour counts of two bytes fill offsets 36 to 41, so this is the first point count.
  t[36 + 6] = 200;  // glyph 1 claims 200 points; the flag stream has 6 bytes
  EXPECT_EQ(Meldung([&] { Woff2GlyfTransform::Rebuild(t); }), "WOFF2: Teilstrom zu kurz.");
  auto vieleKonturen = Transformiert();
  // The low byte of the big-endian contour count of glyph 1.
  vieleKonturen[36 + 3] = 200;  // 200 contours, two point counts in the stream
  EXPECT_EQ(Meldung([&] { Woff2GlyfTransform::Rebuild(vieleKonturen); }), "WOFF2: Teilstrom zu kurz.");
  // 253 introduces a 16-bit value, 254 adds 506 to the next byte, 255 adds 253 and smaller bytes
  // stand for themselves. The four reads use up the eight bytes, so the next one must fail.
  std::vector<std::uint8_t> bytes = {253, 0x12, 0x34, 254, 1, 255, 1, 7};
  Woff2GlyfTransform::Reader r(bytes, 0, 8);
  EXPECT_EQ(r.Read255(), 0x1234);
  EXPECT_EQ(r.Read255(), 507);
  EXPECT_EQ(r.Read255(), 254);
  EXPECT_EQ(r.Read255(), 7);
  EXPECT_EQ(Meldung([&] { r.Byte(); }), "WOFF2: Teilstrom zu kurz.");
  EXPECT_EQ(Meldung([&] { r.Bytes(-1); }), "WOFF2: Teilstrom zu kurz.");
}

}  // namespace
}  // namespace ostrel::fonts
