/*
 * Checks the PNG decoder against libpng over a folder of sample files, and against small PNGs
 * built in memory for what the samples do not pin down. Kopf supplies the signature and header,
 * Chunk appends further chunks to the same byte vector, and the result goes either to the full
 * decode or only to the walk over the chunks. The built files carry zero CRCs, so these tests
 * depend on the decoder not checking them. The last test feeds single steps of the decoder with
 * values worked out by hand.
 */
#include "imaging/png_decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <exception>
#include <filesystem>
#include <fstream>

#include "base/fehler.h"
#include "libpng_anker.h"

namespace ostrel::imaging {
namespace {

std::vector<std::uint8_t> Lies(const std::filesystem::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The length is written big-endian ahead of the type and counts the data alone: 13 bytes of IHDR
// give 0, 0, 0, 13. typ must point to at least four characters.
void Chunk(std::vector<std::uint8_t>& aus, const char* typ, const std::vector<std::uint8_t>& daten) {
  const std::uint32_t n = static_cast<std::uint32_t>(daten.size());
  for (int i = 3; i >= 0; --i) aus.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  aus.insert(aus.end(), typ, typ + 4);
  aus.insert(aus.end(), daten.begin(), daten.end());
  aus.insert(aus.end(), 4, 0);  // CRCs are not looked at
}

// Signature and IHDR of a 1x1 image, 8-bit grey, not interlaced. There is no IDAT yet; the tests
// append the one they need.
std::vector<std::uint8_t> Kopf() {
  std::vector<std::uint8_t> png{137, 80, 78, 71, 13, 10, 26, 10};
  Chunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0});
  return png;
}

TEST(Png, EveryColourTypeDepthFilterAndInterlaceMatchesLibpng) {
  const std::filesystem::path ordner = OSTREL_PNGKORPUS;
  int verglichen = 0;
  for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
    if (eintrag.path().extension() != ".png") continue;
    SCOPED_TRACE(eintrag.path().filename().string());
    const auto datei = Lies(eintrag.path());
    const auto anker = test::LibpngDekodiere(datei);
    const RgbaImage bild = PngDecoder::Decode(datei);
    ASSERT_EQ(bild.get_Width(), anker.Breite);
    ASSERT_EQ(bild.get_Height(), anker.Hoehe);
    EXPECT_TRUE(bild.get_Rgba() == anker.Rgba);
    const auto name = eintrag.path().stem().string();
    if (name == "t6_d16_f4_i1" || name == "trns_rgb16" || name == "t3_d2_f1_i1")
      test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/tests/imaging/png_" + name + ".png", bild.get_Width(),
                        bild.get_Height(), bild.get_Rgba());
    ++verglichen;
  }
  // Without a lower bound an empty or half-filled folder would pass, since the loop would compare
  // little or nothing.
  EXPECT_GE(verglichen, 180);
}

TEST(Png, SixteenBitKeyIsComparedInFull) {
  // The netpbm file holds a square of the key colour and one that shares only its
  // high bytes: the first is transparent, the second opaque.
  for (const char* name : {"trns_rgb16.png", "trns_rgb16_i1.png"}) {
    SCOPED_TRACE(name);
    const RgbaImage bild = PngDecoder::Decode(Lies(std::filesystem::path(OSTREL_PNGKORPUS) / name));
    EXPECT_EQ(bild.get_Rgba()[3], 0);
    // Pixel 15 of the first row; its red 0x10 is the high byte that is left of the 16-bit sample.
    EXPECT_EQ(bild.get_Rgba()[15 * 4 + 3], 255);
    EXPECT_EQ(bild.get_Rgba()[15 * 4], 0x10);
  }
}

TEST(Png, DamagedDeflateCarriesTheDecompressorsErrorInside) {
  auto png = Kopf();
  // 0x78 0x9c is a valid zlib header. The low three bits of the following 0xff announce a last
  // block of the reserved type 3, so the failure comes from inflating and not from the chunk walk.
  Chunk(png, "IDAT", {0x78, 0x9c, 0xff, 0xff, 0xff});
  try {
    PngDecoder::Decode(png);
    FAIL();
  } catch (const UngueltigeDaten& f) {
    EXPECT_EQ(f.Meldung(), "PNG-Bilddaten (Deflate) sind beschaedigt.");
    try {
      std::rethrow_if_nested(f);
      FAIL() << "kein innerer Fehler";
    } catch (const UngueltigeDaten& innen) {
      EXPECT_EQ(innen.Meldung().rfind("Deflate: ", 0), 0u) << innen.Meldung();
    }
  }
}

TEST(Png, IdatOverItsBudgetIsRefusedDuringTheWalk) {
  auto png = Kopf();
  const std::vector<std::uint8_t> teil(32u << 20);
  Chunk(png, "IDAT", teil);
  Chunk(png, "IDAT", teil);
  EXPECT_NO_THROW(PngDecoder::ReadChunks(png));  // exactly 64 MiB
  // A single byte more has to be refused, although no chunk alone is over the limit: the budget
  // applies to the sum of all IDAT chunks.
  Chunk(png, "IDAT", {0});
  try {
    PngDecoder::ReadChunks(png);
    FAIL();
  } catch (const UngueltigeDaten& f) {
    EXPECT_EQ(f.Meldung(), "PNG-IDAT ueberschreitet das Speicherbudget.");
  }
}

TEST(Png, ChunksRecordComparesArraysByIdentityAndPrintsChannels) {
  auto png = Kopf();
  Chunk(png, "IDAT", {1, 2});
  const PngChunks a = PngDecoder::ReadChunks(png);
  const PngChunks b = PngDecoder::ReadChunks(png);
  EXPECT_EQ(a, a);
  EXPECT_NE(a, b);  // equal bytes, different arrays
  EXPECT_EQ(a.ToString(),
            "PngChunks { Width = 1, Height = 1, BitDepth = 8, ColorType = 0, Interlaced = False, Palette = , "
            "Transparency = , Idat = Byte[], Channels = 1 }");
}

TEST(Png, StepOperations) {
  // Counts the positions start, start + step, ... below the size: from 4 in steps of 8 a width of
  // 3 has none and 5 has one; from 1 in steps of 2 a width of 37 has 1, 3, ..., 35, which is 18.
  EXPECT_EQ(PngDecoder::PassSize(3, 4, 8), 0);
  EXPECT_EQ(PngDecoder::PassSize(5, 4, 8), 1);
  EXPECT_EQ(PngDecoder::PassSize(37, 1, 2), 18);
  // Left, above, above left: the neighbour nearest to left + above - corner wins. For 10, 20, 10
  // the estimate is 20, so above is taken; for 1, 2, 200 it is -197, and left is nearer by one.
  EXPECT_EQ(PngDecoder::Paeth(10, 20, 10), 20);
  EXPECT_EQ(PngDecoder::Paeth(20, 10, 10), 20);
  EXPECT_EQ(PngDecoder::Paeth(1, 2, 200), 1);
  EXPECT_EQ(PngDecoder::Paeth(1, 2, 0), 2);
  // The key keeps only the bits of the sample depth and is then stretched to 8 bits when
  // shallower: 0x0105 at depth 8 is 5, and 7 at depth 2 is 3, times 85 gives 255. At 16 bits it
  // stays whole.
  EXPECT_EQ(PngDecoder::ScaleKey(0x0105, 8), 5u);
  EXPECT_EQ(PngDecoder::ScaleKey(0x1234, 16), 0x1234u);
  EXPECT_EQ(PngDecoder::ScaleKey(0x0007, 2), 255u);
  // Samples are packed from the high bit down: as pairs 10 11 00 01, so index 0 is 2 and index 3
  // is 1; as nibbles 1011 0001, so index 1 is 1.
  const std::uint8_t zeile[] = {0b10110001};
  EXPECT_EQ(PngDecoder::ReadSubByte(zeile, 0, 2), 2);
  EXPECT_EQ(PngDecoder::ReadSubByte(zeile, 3, 2), 1);
  EXPECT_EQ(PngDecoder::ReadSubByte(zeile, 1, 4), 1);
  EXPECT_TRUE(PngDecoder::IsPng(Kopf()));
  EXPECT_FALSE(PngDecoder::IsPng(std::vector<std::uint8_t>{137, 80, 78, 71, 13, 10, 26}));
}

}  // namespace
}  // namespace ostrel::imaging
