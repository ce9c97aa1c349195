// The lossless bitstream on byte-built streams: the edge cases of the reader, the prefix
// codes, the colour cache, LZ77 distances and the palette transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/webp/vp8l_intern.h"
#include "imaging/webp/webp_decoder.h"
#include "tests/imaging/webp/testhilfe.h"

namespace ostrel::imaging {
namespace {

using testhilfe::BitWriter;

std::string Meldung(const std::vector<std::uint8_t>& daten) {
  try {
    WebPDecoder::DecodeVp8l(daten);
  } catch (const Fehler& f) {
    return f.Meldung();
  }
  return "";
}

std::vector<std::uint8_t> Pixel(const RgbaImage& bild) { return bild.get_Rgba(); }

TEST(Vp8l, SingleSymbolCodesReadNoBitsForThePixel) {
  BitWriter w;
  w.Kopf(1, 1);
  w.Bits(0, 1);  // no transform
  w.Bits(0, 1);  // no cache
  w.Bits(0, 1);  // no meta codes
  w.Einzel(0x12);  // green
  w.Einzel(0x34);  // red
  w.Einzel(0x56);  // blue
  w.Einzel(0x78);  // alpha
  w.Einzel(0);     // distance
  auto daten = w.Daten();
  // The codes end inside the last byte: nothing is read for the pixel itself.
  EXPECT_EQ(daten.size(), (w.BitZahl() + 7) / 8);
  EXPECT_EQ(Pixel(WebPDecoder::DecodeVp8l(daten)), (std::vector<std::uint8_t>{0x34, 0x12, 0x56, 0x78}));
}

// Green: literal 7 (length 1) and the length prefix symbol 256 + `laengenSymbol`
// (length 1); distance: a code with the symbol `distanzSymbol` alone.
std::vector<std::uint8_t> MitRueckverweis(int breite, int hoehe, int literale, int laengenSymbol, int distanzSymbol,
                                          int extraBits, std::uint32_t extra) {
  BitWriter w;
  w.Kopf(breite, hoehe);
  w.Bits(0, 3);  // no transform, no cache, no meta codes
  std::vector<int> gruen(280, 0);
  gruen[7] = 1;
  gruen[static_cast<std::size_t>(256 + laengenSymbol)] = 1;
  w.Normal(gruen);
  w.Einzel(1);
  w.Einzel(2);
  w.Einzel(255);
  w.Einzel(distanzSymbol);
  for (int i = 0; i < literale; ++i) w.Code(0, 1);  // literal (7 is the smaller symbol: word 0)
  w.Code(1, 1);                                      // backward reference
  w.Bits(extra, extraBits);
  for (int i = 0; i < 16; ++i) w.Bits(0, 8);
  return w.Daten();
}

TEST(Vp8l, DistanceCodesFollowTheDistanceMap) {
  struct Fall {
    const char* name;
    int breite, hoehe, literale, laengenSymbol, distanzSymbol, extraBits;
    std::uint32_t extra;
    const char* fehler;
  };
  // Length symbol 1 copies 2 pixels, symbol 2 copies 3. Distance symbols 0 and 3 are the
  // codes 1 and 4; symbol 13 with extra 24 is code 121.
  const Fall faelle[] = {
      {"code 1 is one row up", 3, 2, 3, 2, 0, 0, 0, nullptr},
      {"code 4 at width 1 is raised to 1", 1, 3, 1, 1, 3, 0, 0, nullptr},
      {"code 121 is one pixel back", 3, 1, 1, 1, 13, 5, 24, nullptr},
      {"code 1 at width 3 before the second row", 3, 1, 2, 0, 0, 0, 0, "VP8L: ungueltige LZ77-Rueckwaertsreferenz."},
      {"a copy past the end", 2, 1, 1, 1, 13, 5, 24, "VP8L: ungueltige LZ77-Rueckwaertsreferenz."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto daten = MitRueckverweis(f.breite, f.hoehe, f.literale, f.laengenSymbol, f.distanzSymbol, f.extraBits, f.extra);
    if (f.fehler) {
      EXPECT_EQ(Meldung(daten), f.fehler);
      continue;
    }
    const RgbaImage bild = WebPDecoder::DecodeVp8l(daten);
    const std::vector<std::uint8_t> pixel = {1, 7, 2, 255};
    for (int i = 0; i < f.breite * f.hoehe; ++i)
      EXPECT_TRUE(std::equal(pixel.begin(), pixel.end(), bild.get_Rgba().begin() + 4 * i)) << "pixel " << i;
  }
}

// Green is a simple code of two symbols; red of the symbols 1 and 2; the pixel bits follow.
std::vector<std::uint8_t> ZweiSymbole(int s0, int s1, std::initializer_list<int> pixelBits) {
  BitWriter w;
  w.Kopf(2, 1);
  w.Bits(0, 3);
  w.Zwei(s0, s1);
  w.Zwei(1, 2);
  for (int k = 0; k < 3; ++k) w.Einzel(0);
  for (int b : pixelBits) w.Bit(static_cast<std::uint32_t>(b));
  w.Bits(0, 32);
  return w.Daten();
}

// As dwebp decodes them: the smaller of two symbols has the word 0 even when it comes
// second, and two equal symbols take no bits.
TEST(Vp8l, TwoSymbolSimpleCodesAreCanonical) {
  const auto absteigend = WebPDecoder::DecodeVp8l(ZweiSymbole(0x40, 0x10, {0, 0, 1, 0})).get_Rgba();
  EXPECT_EQ(absteigend[1], 0x10);
  EXPECT_EQ(absteigend[5], 0x40);
  const auto gleich = WebPDecoder::DecodeVp8l(ZweiSymbole(0x40, 0x40, {0, 1})).get_Rgba();
  EXPECT_EQ((std::vector<int>{gleich[0], gleich[1], gleich[4], gleich[5]}), (std::vector<int>{1, 0x40, 2, 0x40}));
}

TEST(Vp8l, CacheBitsOutsideOneToElevenAreRefused) {
  for (const int bits : {0, 12}) {
    BitWriter w;
    w.Kopf(1, 1);
    w.Bits(0, 1);
    w.Bits(1, 1);
    w.Bits(static_cast<std::uint32_t>(bits), 4);
    EXPECT_EQ(Meldung(w.Daten()), "Ungueltige VP8L-Farb-Cache-Bits " + std::to_string(bits) + ".");
  }
}

// A 4 x 4 image whose 1 x 1 meta image names group `gruppe`; every group is five
// single-symbol codes.
std::vector<std::uint8_t> MitGruppen(int gruppe) {
  BitWriter w;
  w.Kopf(4, 4);
  w.Bits(0, 1);  // no transform
  w.Bits(0, 1);  // no cache
  w.Bits(1, 1);  // meta codes
  w.Bits(0, 3);  // blocks of 4 pixels: a 1 x 1 meta image
  w.Bits(0, 1);  // meta image: no cache
  w.Einzel(gruppe & 0xFF);
  w.Einzel(gruppe >> 8);
  w.Einzel(0);
  w.Einzel(0);
  w.Einzel(0);
  for (int g = 0; g <= gruppe; ++g)
    for (int k = 0; k < 5; ++k) {
      // One symbol in one bit: the symbol of the last group is 9, the rest 0.
      w.Bits(1, 1);
      w.Bits(0, 1);
      w.Bits(0, 1);
      w.Bits(g == gruppe ? 1 : 0, 1);
    }
  return w.Daten();
}

TEST(Vp8l, TwentyThousandGroupsAreTheMost) {
  const RgbaImage bild = WebPDecoder::DecodeVp8l(MitGruppen(19'999));
  EXPECT_EQ(Pixel(bild)[0], 1);  // red from the last group
  EXPECT_EQ(Meldung(MitGruppen(20'000)), "VP8L: zu viele Huffman-Gruppen.");
}

// 2 x 1 pixels; green has lengths 1 (symbol 0) and 2 (symbol 1): word 11 is free.
std::vector<std::uint8_t> Unvollstaendig(std::uint32_t zweitesWort) {
  BitWriter w;
  w.Kopf(2, 1);
  w.Bits(0, 3);
  std::vector<int> gruen(280, 0);
  gruen[0] = 1;
  gruen[1] = 2;
  w.Normal(gruen);
  for (int k = 0; k < 4; ++k) w.Einzel(0);
  w.Code(0, 1);
  w.Code(zweitesWort, 2);
  for (int i = 0; i < 4; ++i) w.Bits(0, 8);
  return w.Daten();
}

TEST(Vp8l, IncompleteCodeFailsOnlyOnItsFreeWord) {
  EXPECT_EQ(Pixel(WebPDecoder::DecodeVp8l(Unvollstaendig(0b10))), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(Meldung(Unvollstaendig(0b11)), "VP8L: ungueltiger Huffman-Code.");
}

TEST(Vp8l, StreamMayEndNineZeroBytesEarly) {
  // 1 x 200 pixels of a two-symbol green code, all word 0: the last 25 bytes are zeros.
  BitWriter w;
  w.Kopf(200, 1);
  w.Bits(0, 3);
  w.Zwei(3, 4);
  for (int k = 0; k < 4; ++k) w.Einzel(0);
  for (int i = 0; i < 200; ++i) w.Bit(0);
  auto daten = w.Daten();
  const std::size_t noetig = daten.size();
  auto gekuerzt = [&](std::size_t fehlend) {
    return std::vector<std::uint8_t>(daten.begin(), daten.begin() + static_cast<std::ptrdiff_t>(noetig - fehlend));
  };
  EXPECT_EQ(WebPDecoder::DecodeVp8l(gekuerzt(9)).get_Rgba()[1], 3);
  EXPECT_EQ(Meldung(gekuerzt(10)), "VP8L: Bitstrom vorzeitig zu Ende.");
}

TEST(Vp8l, TwoColoursPackEightPixelsPerWord) {
  BitWriter w;
  w.Kopf(9, 1);
  w.Bits(1, 1);
  w.Bits(3, 2);  // colour indexing
  w.Bits(1, 8);  // two colours
  // Palette 2 x 1, both entries coded as the same delta (A 0x80, R 0x20, G 0x10, B 0x30).
  w.Bits(0, 1);
  w.Einzel(0x10);
  w.Einzel(0x20);
  w.Einzel(0x30);
  w.Einzel(0x80);
  w.Einzel(0);
  w.Bits(0, 1);  // no further transform
  // Main image: 2 x 1 packed words; green 0x55 (indices 1,0,1,0,1,0,1,0) then 0x01.
  w.Bits(0, 2);
  w.Zwei(0x01, 0x55);
  for (int k = 0; k < 4; ++k) w.Einzel(0);
  w.Bit(1);
  w.Bit(0);
  const RgbaImage bild = WebPDecoder::DecodeVp8l(w.Daten());
  ASSERT_EQ(bild.get_Width(), 9);
  const std::vector<std::uint8_t> null = {0x20, 0x10, 0x30, 0x80}, eins = {0x40, 0x20, 0x60, 0x00};
  for (int x = 0; x < 9; ++x) {
    const auto& erwartet = x % 2 == 0 ? eins : null;
    EXPECT_TRUE(std::equal(erwartet.begin(), erwartet.end(), bild.get_Rgba().begin() + 4 * x)) << "pixel " << x;
  }
}

// 2 x 2 pixels under a predictor transform whose one block has the mode `modus`; green
// residuals 1, 1, 5, 1 in raster order.
int VorhergesagtesGruen(int modus) {
  BitWriter w;
  w.Kopf(2, 2);
  w.Bits(1, 1);
  w.Bits(0, 2);  // predictor
  w.Bits(0, 3);  // blocks of 4 pixels: one block
  w.Bits(0, 1);
  w.Einzel(modus);
  for (int k = 0; k < 4; ++k) w.Einzel(0);
  w.Bits(0, 1);
  w.Bits(0, 2);
  w.Zwei(1, 5);
  for (int k = 0; k < 4; ++k) w.Einzel(0);
  for (int b : {0, 0, 1, 0}) w.Bit(static_cast<std::uint32_t>(b));
  return WebPDecoder::DecodeVp8l(w.Daten()).get_Rgba()[13];
}

TEST(Vp8l, PredictorModesBeyondThirteenPredictFromTheLeft) {
  EXPECT_EQ(VorhergesagtesGruen(2), 3);    // from the top: 2 + 1
  EXPECT_EQ(VorhergesagtesGruen(1), 7);    // from the left: 6 + 1
  EXPECT_EQ(VorhergesagtesGruen(14), 7);
  EXPECT_EQ(VorhergesagtesGruen(200), 7);
}

TEST(Vp8l, PaletteIndexBeyondTheColoursIsTransparentBlack) {
  BitWriter w;
  w.Kopf(2, 1);
  w.Bits(1, 1);
  w.Bits(3, 2);
  w.Bits(0, 8);  // one colour
  w.Bits(0, 1);
  w.Einzel(0x10);
  w.Einzel(0x20);
  w.Einzel(0x30);
  w.Einzel(0xFF);
  w.Einzel(0);
  w.Bits(0, 1);
  w.Bits(0, 2);
  w.Einzel(0b10);  // pixel 0 index 0, pixel 1 index 1
  for (int k = 0; k < 4; ++k) w.Einzel(0);
  EXPECT_EQ(WebPDecoder::DecodeVp8l(w.Daten()).get_Rgba(), (std::vector<std::uint8_t>{0x20, 0x10, 0x30, 0xFF, 0, 0, 0, 0}));
}

TEST(Vp8l, HeaderChecks) {
  const std::vector<std::uint8_t> falsch = {0x2E, 0, 0, 0, 0};
  EXPECT_EQ(Meldung(falsch), "VP8L-Signaturbyte fehlt.");
  BitWriter v;
  v.Kopf(1, 1);
  auto version = v.Daten();
  version[4] |= 0x20;  // version 1
  EXPECT_THROW(WebPDecoder::DecodeVp8l(version), NichtUnterstuetzt);
  for (const auto& [b, h, ok] : {std::tuple{8000, 8000, true}, std::tuple{8001, 8000, false}}) {
    BitWriter w;
    w.Kopf(b, h);
    const std::string m = Meldung(w.Daten());
    if (ok)
      EXPECT_EQ(m, "VP8L: leerer Huffman-Code.");  // the zeros past the end are read, not the size refused
    else
      EXPECT_EQ(m, "WebP ist zu gross: 8001x8000 ueberschreitet die Grenze von 64000000 Pixeln.");
  }
  BitWriter d;
  d.Kopf(1, 1);
  d.Bits(1, 1);
  d.Bits(2, 2);
  d.Bits(1, 1);
  d.Bits(2, 2);
  EXPECT_EQ(Meldung(d.Daten()), "VP8L: doppelte Transformation.");
}

// The lookup table must not change a pixel, a message or the point of failure: over the
// fuzz corpus and damaged copies of it (cut short, bits flipped) both ways agree.
TEST(Vp8l, TableLookupDecodesAsTheBitSerialWalk) {
  auto ergebnis = [](const std::vector<std::uint8_t>& d, bool tabellen) -> std::pair<std::string, std::vector<std::uint8_t>> {
    try {
      return {"", vp8l::DekodiereVp8l(d, tabellen).get_Rgba()};
    } catch (const Fehler& f) {
      return {std::string(f.Art()) + ": " + f.Meldung(), {}};
    }
  };
  int dateien = 0, fehler = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/fuzz/korpus/webp_vp8l")) {
    const auto datei = testhilfe::LiesDatei(e.path().string());
    // The seeds of the largest legal picture are there for the fuzz target's limits, not
    // for 240 decodes of 64 megapixels here (signature, then 14 bits each of width - 1
    // and height - 1).
    if (datei.size() >= 5) {
      const std::uint32_t kopf = datei[1] | datei[2] << 8 | datei[3] << 16 | static_cast<std::uint32_t>(datei[4]) << 24;
      if (std::uint64_t{(kopf & 0x3FFF) + 1} * (((kopf >> 14) & 0x3FFF) + 1) > 4'000'000) continue;
    }
    ++dateien;
    std::uint32_t zufall = 12345;
    for (int fall = 0; fall < 120; ++fall) {
      const auto d = testhilfe::BeschaedigteKopie(datei, fall, 120, 4, 0, zufall);
      const auto bitweise = ergebnis(d, false);
      ASSERT_EQ(ergebnis(d, true), bitweise) << e.path() << " case " << fall;
      fehler += !bitweise.first.empty();
    }
  }
  EXPECT_GE(dateien, 5);
  EXPECT_GT(fehler, 100);  // the damaged copies do reach the failures
}

// The predictor modes the decoder runs in vector registers give the plain per-channel
// form's words: on rows of random words, and of words whose channels lie close together
// (ties and near-ties of Select, clamps at both ends) or at the extremes.
TEST(Vp8l, PraediktorVektorGleichSkalar) {
  std::mt19937 zufall(65);
  constexpr std::int32_t w = 67;
  int verschieden = 0;
  for (int fall = 0; fall < 3000; ++fall) {
    const int art = fall % 3;
    const int basis = static_cast<int>(zufall() % 256);
    auto wort = [&] {
      std::uint32_t v = 0;
      for (int k = 0; k < 4; ++k) {
        int c;
        if (art == 0) c = static_cast<int>(zufall() % 256);
        else if (art == 1) c = basis + static_cast<int>(zufall() % 7) - 3;
        else c = zufall() % 2 ? static_cast<int>(zufall() % 4) : 252 + static_cast<int>(zufall() % 4);
        v |= static_cast<std::uint32_t>(c & 0xFF) << (8 * k);
      }
      return v;
    };
    std::vector<std::uint32_t> zeilen(2 * w);
    for (auto& v : zeilen) v = wort();
    for (int modus = 0; modus < 14; ++modus) {
      auto vektor = zeilen, skalar = zeilen;
      vp8l::PraediktorLauf(modus, vektor.data(), w + 1, 2 * w, w, false);
      vp8l::PraediktorLauf(modus, skalar.data(), w + 1, 2 * w, w, true);
      ASSERT_EQ(vektor, skalar) << "mode " << modus << " case " << fall;
      verschieden += vektor != zeilen;
    }
  }
  EXPECT_GT(verschieden, 3000 * 13);  // only mode 0 on opaque residuals can leave a row as it was
}

// The colour transform's vector form gives the plain form's words for every factor and
// green value (each signed byte against each), on runs of every length up to a few
// vectors past four.
TEST(Vp8l, FarbquerVektorGleichSkalar) {
  std::mt19937 zufall(66);
  for (std::uint32_t faktor = 0; faktor < 256; ++faktor) {
    std::vector<std::uint32_t> woerter(256 + 7);
    for (std::size_t i = 0; i < woerter.size(); ++i)
      woerter[i] = (static_cast<std::uint32_t>(zufall()) & 0xFFFF00FFu) | static_cast<std::uint32_t>(i % 256) << 8;
    const std::uint32_t faktoren[] = {faktor, faktor << 8, faktor << 16, faktor * 0x010101u,
                                      static_cast<std::uint32_t>(zufall()) & 0xFFFFFFu};
    for (const std::uint32_t f : faktoren) {
      auto vektor = woerter, skalar = woerter;
      vp8l::FarbquerLauf(f, vektor.data(), static_cast<std::int64_t>(vektor.size()), false);
      vp8l::FarbquerLauf(f, skalar.data(), static_cast<std::int64_t>(skalar.size()), true);
      ASSERT_EQ(vektor, skalar) << std::hex << f;
    }
  }
  for (std::int64_t n = 0; n < 20; ++n) {
    std::vector<std::uint32_t> woerter(static_cast<std::size_t>(n));
    for (auto& v : woerter) v = static_cast<std::uint32_t>(zufall());
    const std::uint32_t f = static_cast<std::uint32_t>(zufall());
    auto vektor = woerter, skalar = woerter;
    vp8l::FarbquerLauf(f, vektor.data(), n, false);
    vp8l::FarbquerLauf(f, skalar.data(), n, true);
    ASSERT_EQ(vektor, skalar) << n;
  }
}

}  // namespace
}  // namespace ostrel::imaging
