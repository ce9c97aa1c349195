// The lossy bitstream on byte-built frames: the order of the frame-header checks, the
// size limit, tolerant partitions and the segment quantisers. Frames are written with
// the boolean encoder of the VP8 format; libwebp decodes the same bytes as a check.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/webp/vp8_decoder_intern.h"
#include "imaging/webp/vp8_frame_intern.h"
#include "imaging/webp/vp8_tabellen.h"
#include "tests/imaging/webp/testhilfe.h"

namespace ostrel::imaging {
namespace {

// The boolean entropy encoder of the VP8 format. Once flushed, a decoder reads every
// further decision as 0, so a frame needs only its bits up to the last 1.
class BoolEncoder {
 public:
  void Bit(int p, int bit) {
    const std::uint32_t split = 1 + (((range_ - 1) * static_cast<std::uint32_t>(p)) >> 8);
    if (bit) {
      unten_ += split;
      range_ -= split;
    } else {
      range_ = split;
    }
    while (range_ < 128) {
      range_ <<= 1;
      if (unten_ & (1u << 31)) Uebertrag();
      unten_ <<= 1;
      if (!--bitZahl_) {
        aus_.push_back(static_cast<std::uint8_t>(unten_ >> 24));
        unten_ &= (1u << 24) - 1;
        bitZahl_ = 8;
      }
    }
  }
  void Wert(std::uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) Bit(128, (v >> i) & 1);
  }
  void Signiert(int v, int n) {
    Wert(static_cast<std::uint32_t>(v < 0 ? -v : v), n);
    Bit(128, v < 0);
  }
  std::vector<std::uint8_t> Fertig() {
    int c = bitZahl_;
    std::uint32_t v = unten_;
    if (v & (1u << (32 - c))) Uebertrag();
    v <<= c & 7;
    c >>= 3;
    while (--c >= 0) v <<= 8;
    for (int i = 0; i < 4; ++i, v <<= 8) aus_.push_back(static_cast<std::uint8_t>(v >> 24));
    // Zeros after the end read as zeros do past it; libwebp wants the bytes there.
    aus_.resize(aus_.size() + 16, 0);
    return aus_;
  }

 private:
  void Uebertrag() {
    std::size_t i = aus_.size();
    while (i > 0 && aus_[i - 1] == 255) aus_[--i] = 0;
    if (i > 0) ++aus_[i - 1];
  }

  std::uint32_t unten_ = 0, range_ = 255;
  int bitZahl_ = 24;
  std::vector<std::uint8_t> aus_;
};

std::vector<std::uint8_t> Kopf(int w, int h, std::size_t ersteGroesse, int version = 0) {
  const std::uint32_t tag = static_cast<std::uint32_t>(version) << 1 | 1u << 4 | static_cast<std::uint32_t>(ersteGroesse) << 5;
  return {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8), static_cast<std::uint8_t>(tag >> 16),
          0x9D, 0x01, 0x2A, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
          static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8)};
}

std::vector<std::uint8_t> Frame(int w, int h, std::vector<std::uint8_t> erste, const std::vector<std::uint8_t>& token) {
  auto d = Kopf(w, h, erste.size());
  d.insert(d.end(), erste.begin(), erste.end());
  d.insert(d.end(), token.begin(), token.end());
  return d;
}

std::string Meldung(const std::vector<std::uint8_t>& d) {
  try {
    Vp8LossyDecoder::Decode(d);
  } catch (const Fehler& f) {
    return std::string(f.Art()) + ": " + f.Meldung();
  }
  return "";
}

TEST(Vp8, FrameHeaderChecksRunInOrder) {
  const auto gut = Kopf(16, 16, 0);
  auto mit = [&](std::size_t i, std::uint8_t wert) {
    auto d = gut;
    d[i] = wert;
    return d;
  };
  struct Fall {
    const char* name;
    std::vector<std::uint8_t> daten;
    std::string meldung;
  };
  std::vector<std::uint8_t> muell(40, 0xFF);
  muell[0] = 0x01;
  auto version4 = Kopf(16, 16, 0, 4);
  version4[3] = 0;
  const Fall faelle[] = {
      {"9 bytes", std::vector<std::uint8_t>(gut.begin(), gut.begin() + 9), "UngueltigeDaten: VP8: abgeschnittener Frame-Kopf."},
      {"inter frame of garbage", muell, "NichtUnterstuetzt: VP8: nur Keyframes werden dekodiert (kein Inter-Frame)."},
      {"version 3", Kopf(16, 16, 0, 3), ""},
      {"version 4", Kopf(16, 16, 0, 4), "UngueltigeDaten: VP8: unbekanntes Profil."},
      {"version 4 before the start code", version4, "UngueltigeDaten: VP8: unbekanntes Profil."},
      {"show_frame 0", mit(0, gut[0] & ~0x10), "NichtUnterstuetzt: VP8: Frame nicht darstellbar."},
      {"start code", mit(5, 0x2B), "UngueltigeDaten: VP8: Startcode fehlt."},
      {"width 0", mit(6, 0), "UngueltigeDaten: VP8: ungueltige Bildgroesse."},
      {"partition too long", Kopf(16, 16, 1), "UngueltigeDaten: VP8: ungueltige Partitionslaenge."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Meldung(f.daten), f.meldung);
  }
}

TEST(Vp8, SizeLimitIsSixtyFourMillionPixels) {
  EXPECT_EQ(Meldung(Kopf(16383, 3907, 0)),
            "NichtUnterstuetzt: VP8 ist zu gross: 16383x3907 ueberschreitet die Grenze von 64000000 Pixeln.");
  const RgbaImage bild = Vp8LossyDecoder::Decode(Kopf(16383, 3906, 0));
  EXPECT_EQ(bild.get_Width(), 16383);
  EXPECT_EQ(bild.get_Height(), 3906);
}

// First partition up to the quantiser: segmentation as given, no loop filter, one token
// partition, base index `basis`. Every later decision reads as 0: default token
// probabilities, no skip flags, 4 x 4 macroblocks in B_DC, chroma DC.
std::vector<std::uint8_t> ErstePartition(bool segmente, bool absolut, int segmentQ, int basis) {
  BoolEncoder e;
  e.Wert(0, 2);  // colour space, clamping
  e.Bit(128, segmente);
  if (segmente) {
    e.Bit(128, 0);  // no map update
    e.Bit(128, 1);  // segment data
    e.Bit(128, absolut);
    e.Bit(128, 1);
    e.Signiert(segmentQ, 7);
    for (int i = 0; i < 3 + 4; ++i) e.Bit(128, 0);
  }
  e.Wert(0, 1 + 6 + 3 + 1);  // normal filter flag, level 0, sharpness 0, no deltas
  e.Wert(0, 2);              // one token partition
  e.Wert(static_cast<std::uint32_t>(basis), 7);
  return e.Fertig();
}

// The first luma block's DC token is 2, then end of block; everything after reads as 0.
std::vector<std::uint8_t> TokenPartition() {
  const std::uint8_t* p = vp8::StandardTokenWahrscheinlichkeiten[3][0][0];
  BoolEncoder e;
  e.Bit(p[0], 1);  // not the end of the block
  e.Bit(p[1], 1);  // not zero
  e.Bit(p[2], 1);  // more than 1
  e.Bit(p[3], 0);
  e.Bit(p[4], 0);  // 2
  e.Bit(128, 0);   // positive
  return e.Fertig();
}

using testhilfe::Libwebp;

TEST(Vp8, SegmentQuantiserDeltaIsClippedToIndexZero) {
  const auto token = TokenPartition();
  const auto delta = Frame(16, 16, ErstePartition(true, false, -10, 5), token);
  const auto null = Frame(16, 16, ErstePartition(true, true, 0, 5), token);
  const auto basis = Frame(16, 16, ErstePartition(false, false, 0, 5), token);
  const auto bild = Vp8LossyDecoder::Decode(delta).get_Rgba();
  EXPECT_EQ(bild, Libwebp(delta));
  EXPECT_EQ(bild, Vp8LossyDecoder::Decode(null).get_Rgba());
  // Index 5 makes the DC factor 9 instead of 4: the block comes out brighter.
  const auto hell = Vp8LossyDecoder::Decode(basis).get_Rgba();
  EXPECT_EQ(hell, Libwebp(basis));
  EXPECT_GT(hell[0], bild[0]);
}

TEST(Vp8, ShortPartitionsReadZeros) {
  // No token partition bytes at all: prediction alone, the image that zero bytes give
  // (libwebp refuses the short partition itself).
  const auto ohne = Frame(33, 20, ErstePartition(false, false, 0, 40), {});
  const auto bild = Vp8LossyDecoder::Decode(ohne);
  EXPECT_EQ(bild.get_Width(), 33);
  const auto nullen = Frame(33, 20, ErstePartition(false, false, 0, 40), std::vector<std::uint8_t>(64, 0));
  EXPECT_EQ(Libwebp(ohne), std::vector<std::uint8_t>{});
  EXPECT_EQ(bild.get_Rgba(), Libwebp(nullen));
  // A first partition that ends early reads zeros as well.
  auto kurz = Kopf(20, 20, 3);
  kurz.insert(kurz.end(), {0x00, 0x00, 0x00});
  EXPECT_EQ(Vp8LossyDecoder::Decode(kurz).get_Width(), 20);
}

// The bitmap's words of R, G, B bytes: 0xFF, R, G, B from the top.
std::vector<std::uint32_t> AlsWoerter(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint32_t> w(rgba.size() / 4);
  for (std::size_t i = 0; i < w.size(); ++i)
    w[i] = 0xFF000000u | std::uint32_t{rgba[4 * i]} << 16 | std::uint32_t{rgba[4 * i + 1]} << 8 | rgba[4 * i + 2];
  return w;
}

// The vector row conversion against the plain one: every (Y, U, V) triple, and rows of
// every length up to past two vector steps with random samples (the tail goes scalar);
// the words for the bitmap, both ways, hold the same pixels as the bytes.
TEST(Vp8, ZeilenwandlungVektorGleichSkalar) {
  std::vector<std::uint8_t> y(256), u(128), v(128), a(256 * 4), b(256 * 4);
  std::vector<std::uint32_t> wa(256), wb(256);
  for (int i = 0; i < 256; ++i) y[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  for (int cu = 0; cu < 256; ++cu)
    for (int cv = 0; cv < 256; ++cv) {
      std::fill(u.begin(), u.end(), static_cast<std::uint8_t>(cu));
      std::fill(v.begin(), v.end(), static_cast<std::uint8_t>(cv));
      vp8::ZeileRgba(y.data(), u.data(), v.data(), 256, a.data());
      vp8::ZeileRgbaSkalar(y.data(), u.data(), v.data(), 256, b.data());
      ASSERT_EQ(a, b) << cu << " " << cv;
      vp8::ZeileBgra(y.data(), u.data(), v.data(), 256, wa.data());
      vp8::ZeileBgraSkalar(y.data(), u.data(), v.data(), 256, wb.data());
      ASSERT_EQ(wa, AlsWoerter(b)) << cu << " " << cv;
      ASSERT_EQ(wb, AlsWoerter(b)) << cu << " " << cv;
    }
  std::mt19937 zufall(8);
  for (int n = 1; n <= 40; ++n) {
    std::vector<std::uint8_t> yz(static_cast<std::size_t>(n)), uz(static_cast<std::size_t>(n + 1) / 2),
        vz(uz.size()), ra(4 * yz.size()), rb(ra.size());
    for (auto* f : {&yz, &uz, &vz})
      for (auto& x : *f) x = static_cast<std::uint8_t>(zufall());
    vp8::ZeileRgba(yz.data(), uz.data(), vz.data(), n, ra.data());
    vp8::ZeileRgbaSkalar(yz.data(), uz.data(), vz.data(), n, rb.data());
    ASSERT_EQ(ra, rb) << n;
    std::vector<std::uint32_t> w(yz.size());
    vp8::ZeileBgra(yz.data(), uz.data(), vz.data(), n, w.data());
    ASSERT_EQ(w, AlsWoerter(rb)) << n;
  }
}

// The loop filter's edges in vector lanes against the scalar loops: planes of noise
// around random levels with horizontal and vertical steps, every filter level, sharpness threshold and
// high-variance threshold, with and without the top and inner edges.
TEST(Vp8, FilterkantenVektorGleichSkalar) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "kein AVX2";
  std::mt19937 zufall(26);
  constexpr int ys = 48, uvs = 24;
  int geaendert = 0;
  for (int n = 0; n < 20000; ++n) {
    // A macroblock at row 4 of luma and chroma, with four rows above.
    std::vector<std::uint8_t> y(ys * 24), u(uvs * 16), v(uvs * 16);
    const int stufe = static_cast<int>(zufall() % 256), streuung = 1 + static_cast<int>(zufall() % 40);
    const int sprung = static_cast<int>(zufall() % 7) * 4;
    for (auto* ebene : {&y, &u, &v})
      for (std::size_t i = 0; i < ebene->size(); ++i) {
        const int breite = ebene == &y ? ys : uvs;
        const int zeile = static_cast<int>(i) / breite, spalte = static_cast<int>(i) % breite;
        const int w = stufe + (zeile >= 4 + sprung % 8 ? 30 : 0) + (spalte >= 8 + sprung / 2 ? -25 : 0) +
                      static_cast<int>(zufall() % streuung) - streuung / 2;
        (*ebene)[i] = static_cast<std::uint8_t>(w < 0 ? 0 : w > 255 ? 255 : w);
      }
    auto y2 = y, u2 = u, v2 = v;
    const auto vorher = y;
    const int grenze = 1 + static_cast<int>(zufall() % 190), il = 1 + static_cast<int>(zufall() % 63);
    const int hev = static_cast<int>(zufall() % 3);
    const bool oben = zufall() % 4 != 0, innen = zufall() % 4 != 0;
    // Both directions in the decoder's order, so the second sees the first's output.
    vp8::FilterSenkrechtAvx2(&y[4 * ys + 8], &u[4 * uvs + 8], &v[4 * uvs + 8], ys, uvs, oben, innen, grenze, il, hev);
    vp8::FilterWaagrechtAvx2(&y[4 * ys + 8], &u[4 * uvs + 8], &v[4 * uvs + 8], ys, uvs, oben, innen, grenze, il, hev);
    vp8::FilterSenkrechtSkalar(&y2[4 * ys + 8], &u2[4 * uvs + 8], &v2[4 * uvs + 8], ys, uvs, oben, innen, grenze, il,
                               hev);
    vp8::FilterWaagrechtSkalar(&y2[4 * ys + 8], &u2[4 * uvs + 8], &v2[4 * uvs + 8], ys, uvs, oben, innen, grenze, il,
                               hev);
    ASSERT_EQ(y, y2) << n;
    ASSERT_EQ(u, u2) << n;
    ASSERT_EQ(v, v2) << n;
    geaendert += y != vorher ? 1 : 0;
  }
  // Most edges filter something, some are left alone.
  EXPECT_GT(geaendert, 5000);
  EXPECT_LT(geaendert, 19900);
}

// True-motion prediction in vector lanes against the plain loops, for every block size:
// borders of random pixels and of pixels at 0 and 255 (sums past both ends of the clamp),
// the whole work area compared.
TEST(Vp8, TrueMotionVektorGleichSkalar) {
  std::mt19937 zufall(4);
  for (int n = 0; n < 30000; ++n) {
    std::vector<std::uint8_t> a(vp8::BPS * 20);
    const bool extrem = n % 2 == 1;
    for (auto& p : a) p = static_cast<std::uint8_t>(extrem ? (zufall() % 2) * 255 : zufall());
    auto b = a;
    const int groesse = 4 << (n % 3);
    vp8::TrueMotionVektor(groesse, &a[vp8::BPS + 8]);
    vp8::TrueMotionSkalar(groesse, &b[vp8::BPS + 8]);
    ASSERT_EQ(a, b) << n << " size " << groesse;
  }
}

// The inverse transform in vector lanes against the scalar form, one sub-block and two
// side by side: coefficients of every kind a stream gives (none, only the first, sparse,
// dense within the range the lanes take exactly, either side of its edge, the extremes of
// 16 bits, one value throughout) over random pixels and pixels at 0 and 255, so that the
// clamp bites. The whole work area is compared, so a write beside the blocks counts too.
TEST(Vp8, RuecktransformationVektorGleichSkalar) {
#if defined(__SSE2__)
  std::mt19937 zufall(65);
  std::int16_t gleich = 0;
  const auto wert = [&](int art) -> std::int16_t {
    const auto z = [&](int lo, int hi) { return static_cast<std::int16_t>(lo + static_cast<int>(zufall() % static_cast<unsigned>(hi - lo + 1))); };
    switch (art) {
      case 0: return z(-40, 40);
      case 1: return z(-2048, 2047);
      case 2: return zufall() % 2 ? z(2040, 2060) : z(-2060, -2040);
      case 3: return z(-32768, 32767);
      case 4: {
        constexpr std::int16_t rand[] = {-32768, 32767, -2049, -2048, 2047, 2048, 0, 1, -1};
        return rand[zufall() % 9];
      }
      default: return gleich;
    }
  };
  int vollGerechnet = 0;
  for (int n = 0; n < 200000; ++n) {
    std::int16_t k[32] = {};
    // Art 5 fills with one value, whose signs all add up: the largest sums for a magnitude.
    gleich = static_cast<std::int16_t>(static_cast<int>(zufall() % 8401) - 4200);
    const int art = static_cast<int>(zufall() % 6), muster = static_cast<int>(zufall() % 4);
    for (int b = 0; b < 2; ++b)
      for (int i = 0; i < 16; ++i) {
        // muster 0: nothing, 1: only the first, 2: a few, 3: all; per block.
        const int m = (muster + b) % 4;
        if (m == 3 || (m == 1 && i == 0) || (m == 2 && zufall() % 4 == 0)) k[16 * b + i] = wert(art);
      }
    vollGerechnet += art < 2 && muster >= 2 ? 1 : 0;
    std::vector<std::uint8_t> bild(vp8::BPS * 6);
    const int pixel = static_cast<int>(zufall() % 3);
    for (auto& p : bild) p = static_cast<std::uint8_t>(pixel == 0 ? zufall() : pixel == 1 ? (zufall() % 2) * 255 : 250 + zufall() % 6);
    for (const bool paar : {false, true}) {
      auto a = bild, b = bild;
      std::uint8_t* da = &a[vp8::BPS + 8];
      std::uint8_t* db = &b[vp8::BPS + 8];
      if (paar) {
        vp8::TransformZweiSse2(k, da);
        vp8::TransformZweiSkalar(k, db);
      } else {
        vp8::TransformEinsSse2(k, da);
        vp8::TransformEinsSkalar(k, db);
      }
      ASSERT_EQ(a, b) << n << (paar ? " zwei" : " eins") << " art " << art << " muster " << muster;
    }
  }
  EXPECT_GT(vollGerechnet, 10000);
#else
  GTEST_SKIP() << "kein SSE2";
#endif
}

// The vector paths (transform, loop filter, row conversion) against the plain ones on
// whole frames: the fuzz seeds and damaged copies of them (cut short, bits flipped, which
// makes coefficients far outside what an encoder writes) give the same pixels and the
// same message both ways.
TEST(Vp8, VektorGleichSkalarAufGanzenFrames) {
  auto ergebnis = [](const std::vector<std::uint8_t>& d, bool skalar) -> std::pair<std::string, std::vector<std::uint8_t>> {
    vp8::NurSkalar = skalar;
    try {
      auto bild = Vp8LossyDecoder::Decode(d).get_Rgba();
      vp8::NurSkalar = false;
      return {"", bild};
    } catch (const Fehler& f) {
      vp8::NurSkalar = false;
      return {std::string(f.Art()) + ": " + f.Meldung(), {}};
    }
  };
  int dateien = 0, bilder = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/fuzz/korpus/webp_vp8")) {
    const auto datei = testhilfe::LiesDatei(e.path().string());
    // The seeds of the largest legal frame are there for the fuzz target's limits; 120
    // decodes of 64 megapixels would make this test minutes long (key frame: tag, start
    // code, then 14-bit width and height).
    if (datei.size() >= 10) {
      const int breite = (datei[6] | datei[7] << 8) & 0x3FFF, hoehe = (datei[8] | datei[9] << 8) & 0x3FFF;
      if (breite * hoehe > 4'000'000) continue;
    }
    ++dateien;
    std::uint32_t zufall = 6565;
    for (int fall = 0; fall < 60; ++fall) {
      // Bits flipped past the frame header only, so that most copies decode.
      const auto d = testhilfe::BeschaedigteKopie(datei, fall, 60, 8, 80, zufall);
      const auto skalar = ergebnis(d, true);
      ASSERT_EQ(ergebnis(d, false), skalar) << e.path() << " case " << fall;
      bilder += skalar.first.empty();
    }
  }
  EXPECT_GE(dateien, 5);
  EXPECT_GT(bilder, 5 * 40);
}

}  // namespace
}  // namespace ostrel::imaging
