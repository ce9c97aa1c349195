// ICNS: png2icns files against icns2png's extraction, and byte-built elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/icns_decoder.h"
#include "imaging/png_decoder.h"

namespace ostrel::imaging {
namespace {

// The fixture directory comes from the build as a macro, so the tests do not depend on the working
// directory.
const std::filesystem::path Proben = OSTREL_BILDPROBEN;

// Reads a whole file as raw bytes. A file that cannot be opened yields an empty vector and no
// error here, so a missing fixture only shows up later, in the decoder it is handed to.
std::vector<std::uint8_t> Lies(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Appends v with its highest byte first, the order in which ICNS stores lengths: 776 becomes 00 00
// 03 08.
void U32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An ICNS file of the given elements (type, data).
std::vector<std::uint8_t> Icns(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& elemente) {
  // The four zeros hold the place of the file length, which is known only after all elements have
  // been appended.
  std::vector<std::uint8_t> b{'i', 'c', 'n', 's', 0, 0, 0, 0};
  for (const auto& [typ, daten] : elemente) {
    b.insert(b.end(), typ.begin(), typ.end());
    // An element's length includes its own 8-byte header, so 768 data bytes are announced as 776.
    U32(b, static_cast<std::uint32_t>(daten.size() + 8));
    b.insert(b.end(), daten.begin(), daten.end());
  }
  const auto n = static_cast<std::uint32_t>(b.size());
  // The total also counts the 8-byte file header. It is written over the placeholder highest byte
  // first, with shifts of 24, 16, 8 and 0.
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
  return b;
}

TEST(Icns, Png2icnsFilesEqualIcns2pngBitForBit) {
  const std::vector<std::uint8_t> datei = Lies(Proben / "alle.icns");
  const Liste<IcnsImage> bilder = IcnsDecoder::DecodeAll(datei);
  // This has to stop the test on failure, because the loop below indexes four images.
  ASSERT_EQ(bilder->size(), 4u);
  const char* typen[] = {"is32", "il32", "ih32", "it32"};
  const int groessen[] = {16, 32, 48, 128};
  for (int i = 0; i < 4; ++i) {
    const IcnsImage& b = (*bilder)[i];
    EXPECT_EQ(b.OsType, typen[i]);
    const std::string name = "alle_" + std::to_string(groessen[i]) + "x" + std::to_string(groessen[i]) + "x32.png";
    const RgbaImage erwartet = PngDecoder::Decode(Lies(Proben / "alle" / name));
    ASSERT_EQ(b.Image->get_Width(), groessen[i]);
    // Compares the complete buffers, so the alpha taken from the masks has to match as well as the
    // colours.
    EXPECT_EQ(b.Image->get_Rgba(), erwartet.get_Rgba()) << name;
  }
  // Decode returns one picture out of the four, here the widest.
  EXPECT_EQ(IcnsDecoder::Decode(datei)->get_Width(), 128);
  // And the pictures png2icns was given, whose masks carry their alpha.
  EXPECT_EQ(IcnsDecoder::Decode(Lies(Proben / "klein.icns"))->get_Rgba(),
            PngDecoder::Decode(Lies(Proben / "i16.png")).get_Rgba());
}

std::vector<std::uint8_t> Rgb(std::size_t n, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> d;
  for (std::size_t i = 0; i < n; ++i) d.insert(d.end(), {r, g, b});
  return d;
}

TEST(Icns, ByteBuiltElements) {
  // A raw is32 of exactly 768 bytes is interleaved RGB; the mask gives its alpha.
  std::vector<std::uint8_t> maske(256, 77);
  // 256 pixels are 16 x 16 and 1024 are 32 x 32. The mask yields no image of its own, hence two
  // results, and it belongs to the 16-pixel image only: the il32 after it stays opaque.
  const auto a = IcnsDecoder::DecodeAll(Icns({{"is32", Rgb(256, 1, 2, 3)}, {"s8mk", maske}, {"il32", Rgb(1024, 4, 5, 6)}}));
  ASSERT_EQ(a->size(), 2u);
  EXPECT_EQ((std::vector<std::uint8_t>(a->at(0).Image->get_Rgba().begin(), a->at(0).Image->get_Rgba().begin() + 4)),
            (std::vector<std::uint8_t>{1, 2, 3, 77}));
  EXPECT_EQ(a->at(1).Image->get_Rgba()[3], 255);
  EXPECT_EQ(IcnsDecoder::Decode(Icns({{"is32", Rgb(256, 1, 2, 3)}, {"il32", Rgb(1024, 4, 5, 6)}}))->get_Width(), 32);
  // A short mask leaves the image opaque.
  const auto kurz = IcnsDecoder::Decode(Icns({{"is32", Rgb(256, 1, 2, 3)}, {"s8mk", std::vector<std::uint8_t>(255, 9)}}));
  EXPECT_EQ(kurz->get_Rgba()[3], 255);

  // Run-length planes: 0x80 repeats 3 times, 0xFF 130 times, 0x00 copies one byte.
  std::vector<std::uint8_t> rle;
  for (int ebene = 0; ebene < 3; ++ebene) {
    // Each plane gets its own values through `ebene`, so a sample read from the wrong plane is
    // noticed. The surplus of the last run must not spill over: otherwise the second plane would
    // start with 20 instead of 11.
    rle.insert(rle.end(), {0xFF, static_cast<std::uint8_t>(10 + ebene)});  // 130 bytes
    rle.insert(rle.end(), {0x00, 99});                                     // 131
    rle.insert(rle.end(), {0x80, static_cast<std::uint8_t>(30 + ebene)});  // 134
    rle.insert(rle.end(), {0xFF, static_cast<std::uint8_t>(20 + ebene)});  // 264: 8 beyond 256 dropped
  }
  const auto r = IcnsDecoder::Decode(Icns({{"is32", rle}}));
  const auto& px = r->get_Rgba();
  EXPECT_EQ((std::vector<std::uint8_t>(px.begin(), px.begin() + 4)), (std::vector<std::uint8_t>{10, 11, 12, 255}));
  // The offsets are pixel times 4 plus channel, chosen at the seams of the runs: 129 ends the
  // first run, 130 is the literal, 131 to 133 are the short repeat, and 134 and 255 are the ends
  // of the clipped run. Green at 131 is therefore 30 + 1 = 31.
  EXPECT_EQ(px[129 * 4], 10);
  EXPECT_EQ(px[130 * 4], 99);
  EXPECT_EQ(px[131 * 4 + 1], 31);
  EXPECT_EQ(px[133 * 4 + 2], 32);
  EXPECT_EQ(px[134 * 4], 20);
  EXPECT_EQ(px[255 * 4 + 1], 21);
  std::vector<std::uint8_t> drei;
  std::size_t pos = 0;
  drei.resize(4);
  // Three sevens and one literal fill the four bytes exactly, with nothing to drop.
  const std::vector<std::uint8_t> lauf{0x80, 7, 0x00, 8};
  IcnsDecoder::DecodeRlePlane(lauf, pos, drei.data(), 4);
  EXPECT_EQ(drei, (std::vector<std::uint8_t>{7, 7, 7, 8}));

  // An ic04 holding a PNG instead of ARGB data is skipped; ARGB planes give alpha first.
  const std::vector<std::uint8_t> png = Lies(Proben / "i16.png");
  std::vector<std::uint8_t> argb{'A', 'R', 'G', 'B'};
  // Two runs of 130 give 260 bytes, enough for one plane of 256. The planes follow each other as
  // alpha 200, then red 1, green 2 and blue 3.
  for (std::uint8_t wert : {200, 1, 2, 3}) argb.insert(argb.end(), {0xFF, wert, 0xFF, wert});
  // The ic05 planes run out (they are coded for 16 x 16, not 32 x 32): skipped too.
  const auto m = IcnsDecoder::DecodeAll(Icns({{"ic04", png}, {"ic05", argb}, {"ic07", png}}));
  // The PNG refused under ic04 is accepted under ic07, so the element type decides which contents
  // are allowed.
  ASSERT_EQ(m->size(), 1u);
  EXPECT_EQ(m->back().OsType, "ic07");
  const auto argbBild = IcnsDecoder::DecodeAll(Icns({{"ic04", argb}}));
  // The alpha plane comes first in the file but last in each decoded pixel.
  EXPECT_EQ((std::vector<std::uint8_t>(argbBild->at(0).Image->get_Rgba().begin(),
                                       argbBild->at(0).Image->get_Rgba().begin() + 4)),
            (std::vector<std::uint8_t>{1, 2, 3, 200}));
}

TEST(Icns, Failures) {
  // Expects exactly this exception type with exactly this message. Returning normally is reported
  // by ADD_FAILURE, and an exception of another type leaves the lambda and fails the test.
  const auto fehler = [](const std::vector<std::uint8_t>& d, const std::string& meldung) {
    try {
      IcnsDecoder::DecodeAll(d);
      ADD_FAILURE() << meldung;
    } catch (const UngueltigeDaten& e) {
      EXPECT_EQ(e.Meldung(), meldung);
    }
  };
  fehler({'i', 'c', 'n', 'x', 0, 0, 0, 8}, "Kein ICNS: die Kennung 'icns' fehlt.");
  // The header announces 9 bytes where only 8 exist; the next case has the right length but no
  // element.
  fehler({'i', 'c', 'n', 's', 0, 0, 0, 9}, "ICNS: unbrauchbare Dateilaenge im Kopf.");
  fehler({'i', 'c', 'n', 's', 0, 0, 0, 8}, "ICNS: kein Block gefunden.");
  // Control byte 0x05 asks for six literal bytes and one follows. DecodeAll skips the broken
  // element, so the caller sees the general message and not the run-length one.
  fehler(Icns({{"is32", {0x05, 1}}}), "ICNS: kein brauchbares Bild enthalten.");
  fehler(Icns({{"abcd", {1, 2}}}), "ICNS: kein brauchbares Bild enthalten.");
  const auto rle = [](std::vector<std::uint8_t> d, const std::string& meldung) {
    std::size_t pos = 0;
    std::vector<std::uint8_t> aus(4);
    try {
      IcnsDecoder::DecodeRlePlane(d, pos, aus.data(), 4);
      ADD_FAILURE() << meldung;
    } catch (const UngueltigeDaten& e) {
      EXPECT_EQ(e.Meldung(), meldung);
    }
  };
  rle({}, "ICNS: der RLE-Strom endet vorzeitig.");
  rle({0x80}, "ICNS: der RLE-Strom endet vorzeitig (Wiederholungswert fehlt).");
  // 0x03 announces four literals, but only two are there.
  rle({0x03, 1, 2}, "ICNS: der RLE-Strom endet vorzeitig (woertliche Bytes fehlen).");
  try {
    // The zero word ahead of the it32 planes takes four bytes, one more than given here.
    IcnsDecoder::DecodeRgbBlock(std::vector<std::uint8_t>{0, 0, 0}, 128, true);
    ADD_FAILURE();
  } catch (const UngueltigeDaten& e) {
    EXPECT_EQ(e.Meldung(), "ICNS: der it32-Block ist zu kurz fuer das Nullwort.");
  }
  // A damaged JPEG 2000 element is refused by that decoder and skipped by the icon's.
  const std::vector<std::uint8_t> j2k{0xFF, 0x4F, 0xFF, 0x51, 0, 0};
  EXPECT_THROW(IcnsDecoder::DecodeModernBlock(j2k), UngueltigeDaten);
  fehler(Icns({{"ic08", j2k}}), "ICNS: kein brauchbares Bild enthalten.");
}

}  // namespace
}  // namespace ostrel::imaging
