// The 32-bit IDCT lanes against the 64-bit transform: random blocks of every size class,
// the sign patterns that drive one output to its extreme at the lanes' bounds, and
// the wrapping extremes. Where the lanes accept a block their samples must be the
// 64-bit ones; everywhere the combined paths must be, and the block reconstruction from
// stored coefficients in zigzag or row-major order.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "imaging/jpeg/jpeg_idct_intern.h"
#include "imaging/jpeg/jpeg_simd_intern.h"

namespace ostrel::imaging {
namespace {

using Block = std::vector<std::int32_t>;

struct Zaehler {
  int angenommen = 0, abgelehnt = 0;
};

void Vergleiche(const Block& k, int precision, Zaehler& z) {
  std::int32_t erwartet[64], lanes[64], schnell[64];
  JpegIdct::TransformRoh(k.data(), erwartet, precision);
  if (JpegIdct::Transform32(k.data(), lanes, precision)) {
    ++z.angenommen;
    for (int i = 0; i < 64; ++i) ASSERT_EQ(lanes[i], erwartet[i]) << "Probe " << i << ", Genauigkeit " << precision;
  } else {
    ++z.abgelehnt;
  }
  JpegIdct::TransformSchnell(k.data(), schnell, precision);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(schnell[i], erwartet[i]) << "Probe " << i;
}

// The sign of coefficient (v, u) in the sample at (y, x): the pattern that makes that
// sample, and the sums both passes check, as large as the magnitude allows.
Block Vorzeichenmuster(int y, int x, std::int32_t betrag, bool negativ) {
  Block k(64);
  const double pi = std::acos(-1.0);
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      const double w = std::cos((2 * y + 1) * v * pi / 16) * std::cos((2 * x + 1) * u * pi / 16);
      k[8 * v + u] = (w < 0) != negativ ? -betrag : betrag;
    }
  return k;
}

TEST(JpegIdct32, ZufaelligeBloeckeJederGroesse) {
  std::mt19937 zufall(20261226);
  const std::int64_t groessen[] = {1, 8, 64, 512, 2048, 8192, 16384, 23000, 24000, 1 << 20, std::int64_t{1} << 31};
  for (int precision : {8, 12}) {
    Zaehler z;
    for (std::int64_t g : groessen)
      for (int dichte : {64, 16, 4, 1})
        for (int n = 0; n < 1500; ++n) {
          Block k(64);
          std::uniform_int_distribution<std::int64_t> wert(-g, g - 1);
          std::uniform_int_distribution<int> stelle(0, 63);
          for (int i = 0; i < dichte; ++i)
            k[dichte == 64 ? i : stelle(zufall)] = static_cast<std::int32_t>(wert(zufall));
          Vergleiche(k, precision, z);
        }
    // Ordinary blocks take the lanes, wrapped ones cannot.
    EXPECT_GT(z.angenommen, 30000) << precision;
    EXPECT_GT(z.abgelehnt, 5000) << precision;
  }
}

TEST(JpegIdct32, ExtremeBloeckeAnDenGrenzen) {
  for (int precision : {8, 12}) {
    Zaehler z;
    // Magnitudes across the first pass's bound and, through the patterns, the second's.
    std::vector<std::int32_t> betraege = {1, 2, 1000, 2047, 2048, 4096, 8191, 16383, 16384, 23166, 23167, 23168, 23169};
    for (std::int32_t b = 2500; b <= 23500; b += 1500) betraege.push_back(b);
    // Beyond the bounds: blocks a looser bound would take wrongly.
    for (std::int32_t b : {26000, 30000, 35000, 40000, 50000, 70000, 100000, 1 << 20, 1 << 24}) betraege.push_back(b);
    for (std::int32_t b : betraege)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          for (bool negativ : {false, true}) Vergleiche(Vorzeichenmuster(y, x, b, negativ), precision, z);
    const std::int32_t extreme[] = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                    -23168, 23168, 1 << 30};
    for (std::int32_t e : extreme)
      for (int stelle = 0; stelle < 64; ++stelle) {
        Block k(64);
        k[stelle] = e;
        Vergleiche(k, precision, z);
        Vergleiche(Block(64, e), precision, z);
        k[0] = 1;
        Vergleiche(k, precision, z);
      }
    EXPECT_GT(z.angenommen, 0);
    EXPECT_GT(z.abgelehnt, 0);
  }
}

// The lanes' 8-bit samples clamp in arithmetic: the same as the range table for every
// value the second pass can leave (the table reads it modulo its length).
TEST(JpegIdct32, BegrenzungWieDieTabelle) {
  // DC values past +-8192 walk the samples once round the table's 1024 entries.
  for (std::int64_t v = -8400; v < 8400; ++v) {
    Block k(64);
    // A DC term and one AC term that keep the block off the DC-only shortcut; every
    // sample's value sweeps the table through the DC.
    k[0] = static_cast<std::int32_t>(v);
    k[63] = 1;
    std::int32_t zickzack[64] = {}, quant[64];
    for (int i = 0; i < 64; ++i) quant[i] = 1;
    zickzack[0] = k[0];
    zickzack[63] = 1;
    std::uint8_t ebene[64], erwartet[64];
    JpegIdct::Rekonstruiere8(zickzack, quant, ebene, 8);
    JpegIdct::Transform(k.data(), erwartet, 8);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(ebene[i], erwartet[i]) << v;
  }
}

TEST(JpegIdct32, RekonstruktionAusGespeichertenKoeffizienten) {
  std::mt19937 zufall(7);
  std::uniform_int_distribution<int> klein(-64, 63), gross(-32768, 32767), tafel(1, 255), breit(1, 65535);
  for (int n = 0; n < 20000; ++n) {
    std::int32_t zickzack[64], quant[64], block[64], natuerlich[64], quantNatuerlich[64];
    const bool wild = n % 4 == 3;
    for (int i = 0; i < 64; ++i) {
      zickzack[i] = n % 3 == 0 && i > 10 ? 0 : wild ? gross(zufall) : klein(zufall);
      quant[i] = wild ? breit(zufall) : tafel(zufall);
      block[JpegZickzack[i]] =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(zickzack[i]) * static_cast<std::uint32_t>(quant[i]));
      natuerlich[JpegZickzack[i]] = zickzack[i];
      quantNatuerlich[JpegZickzack[i]] = quant[i];
    }
    std::uint8_t erwartet[64];
    JpegIdct::Transform(block, erwartet, 8);
    // Written into a wider plane, as the decoder does, with a guard column on each side.
    constexpr std::size_t stride = 12;
    for (bool inZeilen : {false, true}) {
      std::vector<std::uint8_t> ebene(stride * 8, 0xAB);
      if (inZeilen)
        JpegIdct::Rekonstruiere8Natuerlich(natuerlich, quantNatuerlich, ebene.data() + 2, stride);
      else
        JpegIdct::Rekonstruiere8(zickzack, quant, ebene.data() + 2, stride);
      for (int y = 0; y < 8; ++y) {
        ASSERT_EQ(ebene[y * stride], 0xAB);
        ASSERT_EQ(ebene[y * stride + 1], 0xAB);
        for (int x = 0; x < 8; ++x) ASSERT_EQ(ebene[y * stride + 2 + x], erwartet[8 * y + x]) << n << " " << inZeilen;
        ASSERT_EQ(ebene[y * stride + 10], 0xAB);
      }
    }
  }
}

// The 16-bit lanes against the 64-bit transform: where they take a block (AC terms, no
// dequantised value above 1096) every sample must match; blocks without AC terms are
// always theirs. The sign patterns drive one sample of each pass to its extreme right at
// the bound and one past it.
void Vergleiche16(const Block& k, Zaehler& z) {
  std::uint8_t erwartet[64];
  JpegIdct::Transform(k.data(), erwartet, 8);
  constexpr std::size_t stride = 11;
  std::vector<std::uint8_t> ebene(stride * 8, 0xAB);
  if (!JpegSimd::Transformiere16(k.data(), ebene.data() + 1, stride)) {
    for (std::uint8_t b : ebene) ASSERT_EQ(b, 0xAB) << "eine abgelehnte Probe wurde geschrieben";
    ++z.abgelehnt;
    return;
  }
  ++z.angenommen;
  for (int y = 0; y < 8; ++y) {
    ASSERT_EQ(ebene[y * stride], 0xAB);
    for (int x = 0; x < 8; ++x) ASSERT_EQ(ebene[y * stride + 1 + x], erwartet[8 * y + x]) << "Probe " << y << "," << x;
    ASSERT_EQ(ebene[y * stride + 9], 0xAB);
  }
}

TEST(JpegIdct16, GleichDer64BitTransformation) {
  if (!JpegSimd::Avx2()) GTEST_SKIP() << "kein AVX2";
  Zaehler z;
  std::mt19937 zufall(1096);
  for (std::int64_t g : {std::int64_t{1}, std::int64_t{16}, std::int64_t{128}, std::int64_t{512}, std::int64_t{1024},
                         std::int64_t{1096}, std::int64_t{1097}, std::int64_t{2048}, std::int64_t{40000},
                         std::int64_t{1} << 31})
    for (int dichte : {64, 16, 4, 1})
      for (int n = 0; n < 2000; ++n) {
        Block k(64);
        std::uniform_int_distribution<std::int64_t> wert(-g, g - 1);
        std::uniform_int_distribution<int> stelle(0, 63);
        for (int i = 0; i < dichte; ++i) k[dichte == 64 ? i : stelle(zufall)] = static_cast<std::int32_t>(wert(zufall));
        Vergleiche16(k, z);
      }
  for (std::int32_t b : {1, 100, 1000, 1095, 1096, 1097, 1200, 30000})
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        for (bool negativ : {false, true}) {
          Vergleiche16(Vorzeichenmuster(y, x, b, negativ), z);
          // Only the DC term at the extreme: no transform at all.
          Block k(64);
          k[0] = negativ ? -b : b;
          Vergleiche16(k, z);
        }
  for (std::int32_t e : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), -1097,
                         -1096, 1096, 1 << 16})
    for (int stelle = 0; stelle < 64; ++stelle) {
      Block k(64);
      k[stelle] = e;
      k[stelle == 1 ? 2 : 1] = 1;
      Vergleiche16(k, z);
    }
  EXPECT_GT(z.angenommen, 40000);
  EXPECT_GT(z.abgelehnt, 10000);
}

TEST(JpegIdct16, RekonstruktionMitWickelndenProdukten) {
  if (!JpegSimd::Avx2()) GTEST_SKIP() << "kein AVX2";
  std::mt19937 zufall(16);
  std::uniform_int_distribution<int> klein(-64, 63), gross(-32768, 32767), tafel(1, 255), breit(1, 65535);
  int angenommen = 0;
  for (int n = 0; n < 20000; ++n) {
    std::int32_t k[64], quant[64], block[64];
    const bool wild = n % 4 == 3;
    for (int i = 0; i < 64; ++i) {
      k[i] = n % 3 == 0 && i > 10 ? 0 : wild ? gross(zufall) : klein(zufall) / (1 + i / 8);
      quant[i] = wild ? breit(zufall) : tafel(zufall) / 8 + 1;
      block[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(k[i]) * static_cast<std::uint32_t>(quant[i]));
    }
    std::uint8_t erwartet[64], ebene[64];
    JpegIdct::Transform(block, erwartet, 8);
    if (!JpegSimd::Rekonstruiere16(k, quant, ebene, 8)) continue;
    ++angenommen;
    for (int i = 0; i < 64; ++i) ASSERT_EQ(ebene[i], erwartet[i]) << n;
  }
  EXPECT_GT(angenommen, 4000);
}

// The direct scan's 16-bit blocks in the lanes' pair order against the same block in
// 32 bits row-major: every class of coefficient and table (small, the 16-bit products'
// edge, wrapping 32-bit products, a DC term beyond 16 bits, table entries beyond int16)
// must give the samples of Rekonstruiere8Natuerlich, on the vector path and without it;
// the lanes themselves must take the ordinary blocks.
TEST(JpegIdct16, PaarfolgeWieZeilenfolge) {
  // The order is a permutation of the block.
  std::array<bool, 64> belegt{};
  for (int i = 0; i < 64; ++i) {
    ASSERT_LT(JpegPaarFolge[i], 64);
    ASSERT_FALSE(belegt[JpegPaarFolge[i]]) << i;
    belegt[JpegPaarFolge[i]] = true;
  }
  struct Fall {
    const char* name;
    int koeffizient, dcVon, dcBis, tafelVon, tafelBis, dichte;
    // AC terms of exactly the magnitude `koeffizient`, either sign.
    bool betragFest = false;
  };
  const Fall faelle[] = {
      {"gewoehnlich", 64, -1024, 1023, 1, 255, 64},
      {"kleine Tafel", 64, -1024, 1023, 1, 8, 64},
      {"ein AC-Term", 40, -1024, 1023, 1, 16, 1},
      {"wenige AC-Terme", 100, -1024, 1023, 1, 10, 3},
      {"duenn", 300, -2047, 2047, 1, 255, 6},
      {"nur DC", 0, -2047, 2047, 1, 255, 0},
      {"nur DC weit", 0, -40000, 40000, 1, 65535, 0},
      {"an der 16-Bit-Grenze", 1096, -1096, 1096, 1, 1, 64},
      {"Produkte ueber 16 Bit", 182, -182, 182, 180, 185, 64},
      {"volle Koeffizienten", 32767, -32768, 32767, 1, 65535, 64},
      {"DC jenseits 16 Bit", 8, -2147483647, 2147483647, 1, 255, 8},
      {"Tafel jenseits int16", 4, -4, 4, 32760, 65535, 8},
      // Products a little off 2^16, whose low words would pass the lanes' bound.
      {"Produkte um 2^16", 256, -256, 256, 255, 257, 8, true},
      {"nur DC um 2^16", 0, -256, 256, 255, 257, 0},
  };
  std::mt19937 zufall(65);
  int angenommen = 0;
  for (bool vektor : {true, false}) {
    JpegSimd::NurSkalar(!vektor);
    for (const Fall& f : faelle)
      for (int n = 0; n < 3000; ++n) {
        std::uniform_int_distribution<int> ac(-f.koeffizient, f.koeffizient), stelle(1, 63),
            tafel(f.tafelVon, f.tafelBis);
        std::uniform_int_distribution<std::int64_t> dcWert(f.dcVon, f.dcBis);
        std::int32_t natuerlich[64] = {}, quant[64];
        alignas(32) std::int16_t paare[64] = {}, quant16[64];
        bool passt = true;
        for (int z = 0; z < 64; ++z) {
          quant[JpegZickzack[z]] = tafel(zufall);
          quant16[JpegPaarFolge[z]] = static_cast<std::int16_t>(quant[JpegZickzack[z]]);
          passt = passt && quant[JpegZickzack[z]] <= 32767;
        }
        for (int i = 0; i < f.dichte; ++i) {
          const int z = f.dichte == 64 ? i : stelle(zufall);
          if (z == 0) continue;
          natuerlich[JpegZickzack[z]] = f.betragFest ? (zufall() % 2 ? f.koeffizient : -f.koeffizient) : ac(zufall);
          paare[JpegPaarFolge[z]] = static_cast<std::int16_t>(natuerlich[JpegZickzack[z]]);
        }
        const std::int32_t dc = static_cast<std::int32_t>(dcWert(zufall));
        natuerlich[0] = dc;
        paare[0] = static_cast<std::int16_t>(dc);
        constexpr std::size_t stride = 10;
        std::vector<std::uint8_t> erwartet(stride * 8, 0xAB), ebene(stride * 8, 0xAB);
        JpegIdct::Rekonstruiere8Natuerlich(natuerlich, quant, erwartet.data() + 1, stride);
        JpegIdct::Rekonstruiere8Paare(paare, dc, passt ? quant16 : nullptr, quant, ebene.data() + 1, stride);
        ASSERT_EQ(ebene, erwartet) << f.name << " " << n << (vektor ? " Vektor" : " skalar");
        if (vektor && passt && dc == paare[0] && JpegSimd::Avx2()) {
          std::vector<std::uint8_t> lanes(stride * 8, 0xAB);
          if (JpegSimd::RekonstruierePaare(paare, quant16, lanes.data() + 1, stride)) {
            ++angenommen;
            ASSERT_EQ(lanes, erwartet) << f.name << " " << n;
          } else {
            ASSERT_EQ(lanes, std::vector<std::uint8_t>(stride * 8, 0xAB)) << "abgelehnt, aber geschrieben";
          }
        }
      }
  }
  JpegSimd::NurSkalar(false);
  if (JpegSimd::Avx2()) {
    EXPECT_GT(angenommen, 6000);
  }
}

// Stored coefficients into the pair order: a block is taken exactly where all 64 values
// fit int16, and then every word is its coefficient; at the edges of int16 and beyond,
// on each position in turn, and where the sum of the fit check wraps.
TEST(JpegIdct16, ZickzackInPaarfolge) {
  struct Fall {
    const char* name;
    std::int32_t wert;
    bool passt;
  };
  const Fall faelle[] = {
      {"null", 0, true},
      {"groesster int16", 32767, true},
      {"kleinster int16", -32768, true},
      {"eins ueber int16", 32768, false},
      {"eins unter int16", -32769, false},
      {"2^16", 65536, false},
      {"-2^16", -65536, false},
      {"2^16 - 1", 65535, false},
      {"groesster int32", std::numeric_limits<std::int32_t>::max(), false},
      {"kleinster int32", std::numeric_limits<std::int32_t>::min(), false},
      {"wrap der Pruefsumme", std::numeric_limits<std::int32_t>::max() - 32767, false},
  };
  std::mt19937 zufall(6565);
  std::uniform_int_distribution<std::int32_t> klein(-32768, 32767);
  // Whether this processor has the path at all (AVX-512BW): a block of zeros always fits.
  JpegSimd::NurSkalar(false);
  std::array<std::int16_t, 64> probe{};
  const bool da = JpegSimd::ZickzackPaare(std::array<std::int32_t, 64>{}.data(), probe.data());
  int angenommen = 0;
  for (bool vektor : {true, false}) {
    JpegSimd::NurSkalar(!vektor);
    for (const Fall& f : faelle)
      for (int stelle = 0; stelle < 64; ++stelle) {
        std::int32_t zickzack[64];
        for (auto& v : zickzack) v = klein(zufall);
        zickzack[stelle] = f.wert;
        alignas(64) std::int16_t paare[64];
        std::fill(std::begin(paare), std::end(paare), std::int16_t{0x5A5A});
        const bool genommen = JpegSimd::ZickzackPaare(zickzack, paare);
        if (!genommen) {
          EXPECT_TRUE(!f.passt || !vektor || !da) << f.name << " an " << stelle;
          for (std::int16_t w : paare) ASSERT_EQ(w, 0x5A5A) << "abgelehnt, aber geschrieben: " << f.name;
          continue;
        }
        ++angenommen;
        ASSERT_TRUE(vektor && f.passt) << f.name << " an " << stelle;
        for (int k = 0; k < 64; ++k) ASSERT_EQ(paare[JpegPaarFolge[k]], zickzack[k]) << f.name << " an " << stelle;
      }
  }
  JpegSimd::NurSkalar(false);
  EXPECT_EQ(angenommen, da ? 3 * 64 : 0);
}

}  // namespace
}  // namespace ostrel::imaging
