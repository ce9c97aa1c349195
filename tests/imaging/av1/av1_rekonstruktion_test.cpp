// The AV1 reconstruction: prediction, dequantisation and transforms on their edge
// cases, the RGBA conversion, and whole frames bit-exact against the planes dav1d and
// aomdec write for encoder streams with the post filters off, then deblocking, CDEF and
// restoration on one by one, and film grain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/av1/av1_rekonstruktion.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "imaging/av1/av1_werkzeuge.h"
#include "tests/imaging/libpng_anker.h"
#include "tests/imaging/spur_intern.h"
#include "tests/imaging/av1/av1_y4m_intern.h"

using namespace ostrel;
using namespace ostrel::imaging;

namespace {

using testspur::LiesY4m;
using testspur::Y4m;

std::vector<std::int32_t> Voll(int n, std::int32_t v) { return std::vector<std::int32_t>(static_cast<std::size_t>(n), v); }

}  // namespace

TEST(Av1IntraPrediction, Randfaelle) {
  const std::vector<std::int32_t> leer;
  // DC without edges: the middle of the range.
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::DcPred, 4, 4, leer, leer, 0, false, false, 8, 0, false, 0, 0, 0),
            Voll(16, 128));
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::DcPred, 4, 4, leer, leer, 0, false, false, 10, 0, false, 0, 0, 0),
            Voll(16, 512));
  // 8x4 DC: (8 above + 4 left + 6) / 12.
  std::vector<std::int32_t> oben{10, 20, 30, 40, 50, 60, 70, 80, 0, 0, 0, 0}, links{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::DcPred, 8, 4, oben, links, 0, true, true, 8, 0, false, 0, 0, 0),
            Voll(32, (360 + 10 + 6) / 12));
  // Paeth tie: pLeft == pTop <= pTopLeft takes the left sample.
  const std::vector<std::int32_t> o1{10, 10, 10, 10, 10, 10, 10, 10}, l1{10, 10, 10, 10, 10, 10, 10, 10};
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::PaethPred, 4, 4, o1, l1, 10, true, true, 8, 0, false, 0, 0, 0),
            Voll(16, 10));
  const std::vector<std::int32_t> o2(8, 20), l2(8, 10);
  // base = 20 + 10 - 15 = 15: pLeft 5, pTop 5, pTopLeft 0 -> the corner.
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::PaethPred, 4, 4, o2, l2, 15, true, true, 8, 0, false, 0, 0, 0),
            Voll(16, 15));
  // base = 20 + 10 - 30 = 0: pLeft 10, pTop 20, pTopLeft 30 -> left.
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::PaethPred, 4, 4, o2, l2, 30, true, true, 8, 0, false, 0, 0, 0),
            Voll(16, 10));
  // Vertical copies the above row, also with the edge filter on.
  const std::vector<std::int32_t> o3{1, 2, 3, 4, 5, 6, 7, 8};
  const auto v = Av1IntraPrediction::Predict(Av1IntraMode::VPred, 4, 4, o3, l2, 0, true, true, 8, 0, true, 0, 0, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(v[static_cast<std::size_t>(i * 4 + j)], j + 1);
  // Directional67 4x4, edge filter on, filter type 0: upsampled (|67 - 90| < 40, w + h = 8) and,
  // at strength 0 for delta 23, not filtered; a flat edge stays flat through both.
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::D67Pred, 4, 4, Voll(8, 77), Voll(8, 77), 77, true, true, 8, 0,
                                        true, 0, 0, 0),
            Voll(16, 77));
  // A ramp shows the upsampling: half-sample positions interpolate with the (-1, 9, 9, -1) taps.
  const std::vector<std::int32_t> rampe{0, 16, 32, 48, 64, 80, 96, 112};
  const auto mitUp = Av1IntraPrediction::Predict(Av1IntraMode::D67Pred, 4, 4, rampe, Voll(8, 0), 0, true, true, 8, 0,
                                                 true, 0, 0, 0);
  const auto ohne = Av1IntraPrediction::Predict(Av1IntraMode::D67Pred, 4, 4, rampe, Voll(8, 0), 0, true, true, 8, 0,
                                                false, 0, 0, 0);
  EXPECT_NE(mitUp, ohne);
  // haveAbove false, haveLeft true: the above row is left[0] repeated.
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::VPred, 4, 4, leer, Voll(8, 33), 0, false, true, 8, 0, false, 0, 0,
                                        0),
            Voll(16, 33));
  // Filter intra on a flat edge stays flat (every tap row sums to 16).
  for (int m = 0; m < 5; ++m)
    EXPECT_EQ(Av1IntraPrediction::PredictFilterIntra(m, 8, 4, Voll(12, 90), Voll(12, 90), 90, 8), Voll(32, 90)) << m;
  // DC on 128x128 is fine.
  EXPECT_EQ(Av1IntraPrediction::Predict(Av1IntraMode::DcPred, 128, 128, leer, leer, 0, false, false, 8, 0, false, 0, 0,
                                        0)
                .size(),
            128u * 128u);
}

TEST(Av1IntraPrediction, Pruefungen) {
  const std::vector<std::int32_t> leer;
  struct Fall {
    std::function<void()> Aufruf;
    std::string Parameter, Meldung;
  };
  const std::vector<Fall> faelle = {
      {[&] { Av1IntraPrediction::Predict(Av1IntraMode::DcPred, 0, 4, leer, leer, 0, false, false, 8, 0, false, 0, 0, 0); },
       "width", "AV1: 1 bis 128 Bildpunkte."},
      {[&] { Av1IntraPrediction::Predict(Av1IntraMode::DcPred, 4, 129, leer, leer, 0, false, false, 8, 0, false, 0, 0, 0); },
       "height", "AV1: 1 bis 128 Bildpunkte."},
      {[&] { Av1IntraPrediction::Predict(Av1IntraMode::DcPred, 4, 4, leer, leer, 0, false, false, 9, 0, false, 0, 0, 0); },
       "bitDepth", "AV1: nur 8, 10 oder 12 Bit."},
      {[&] { Av1IntraPrediction::Predict(Av1IntraMode::D45Pred, 4, 4, leer, leer, 0, false, false, 8, 4, false, 0, 0, 0); },
       "angleDelta", "AV1: die Feinabweichung reicht von -3 bis 3."},
      {[&] {
         Av1IntraPrediction::Predict(Av1IntraMode::SmoothPred, 128, 64, leer, leer, 0, false, false, 8, 0, false, 0, 0, 0);
       },
       "width", "AV1: die weichen Modi kennen nur Kanten von 4 bis 64 als Zweierpotenz (hier 128x64)."},
      {[&] { Av1IntraPrediction::PredictFilterIntra(5, 4, 4, leer, leer, 0, 8); }, "filterMode",
       "AV1: die Norm kennt fuenf Filtermodi."},
      {[&] { Av1IntraPrediction::PredictFilterIntra(0, 64, 64, leer, leer, 0, 8); }, "width",
       "AV1: die rekursive Vorhersage gilt bis 32 Bildpunkte (hier 64x64)."},
  };
  for (const Fall& f : faelle) {
    try {
      f.Aufruf();
      ADD_FAILURE() << f.Meldung;
    } catch (const BereichsFehler& e) {
      EXPECT_EQ(std::string(e.what()), f.Meldung);
      EXPECT_EQ(e.Parameter(), f.Parameter);
    }
  }
}

TEST(Av1Dequantization, Randfaelle) {
  // 1000 at AC step 1828 (8 bits, qindex 255) in 64x64: 1,828,000 / 4, clamped to 32767.
  std::vector<std::int32_t> k(32 * 32, 0);
  k[1] = 1000;
  EXPECT_EQ(Av1Dequantization::Dequantize(k, 64, 64, 0, 255, 8)[1], 32767);
  // The 24-bit mask before the clamp: 9178 * 1828 = 16,777,384 -> 168.
  std::vector<std::int32_t> k4(16, 0);
  k4[1] = 9178;
  EXPECT_EQ(Av1Dequantization::Dequantize(k4, 4, 4, 0, 255, 8)[1], 168);
  // The sign stays: -3 at DC step 4.
  k4[0] = -3;
  EXPECT_EQ(Av1Dequantization::Dequantize(k4, 4, 4, 0, 0, 8)[0], -12);
  EXPECT_EQ(Av1Dequantization::AcQuant(300, 8), 1828);
  EXPECT_EQ(Av1Dequantization::AcQuant(-5, 8), 4);
  EXPECT_EQ(Av1Dequantization::DcQuant(255, 12), 21387);
  EXPECT_EQ(Av1Dequantization::AcQuant(255, 12), 29247);
  EXPECT_EQ(Av1Dequantization::Denominator(16, 64), 2);
  EXPECT_EQ(Av1Dequantization::Denominator(32, 64), 4);
  EXPECT_EQ(Av1Dequantization::Denominator(16, 32), 2);
  EXPECT_EQ(Av1Dequantization::Denominator(16, 16), 1);
  EXPECT_THROW(Av1Dequantization::Dequantize(k4, 4, 4, 0, 0, 9), BereichsFehler);
  EXPECT_THROW(Av1Dequantization::Dequantize(k4, 8, 4, 0, 0, 8), BereichsFehler);
  EXPECT_THROW(Av1Dequantization::Dequantize(k4, 6, 4, 0, 0, 8), BereichsFehler);
}

TEST(Av1InverseTransform, Randfaelle) {
  // DC 64 in 4x4 DCT at 8 bits: a flat residual of 2.
  std::vector<std::int64_t> d(16, 0);
  d[0] = 64;
  EXPECT_EQ(Av1InverseTransform::Inverse2D(d, Av1TransformSize::Tx4x4, Av1TransformType::DctDct, 8, false),
            std::vector<std::int64_t>(16, 2));
  // Every size of the DCT: a DC alone gives a flat block.
  for (int t = 0; t < 19; ++t) {
    const auto ts = static_cast<Av1TransformSize>(t);
    const int w = Av1TransformSizeInfo::Width(ts), h = Av1TransformSizeInfo::Height(ts);
    std::vector<std::int64_t> e(static_cast<std::size_t>(w * h), 0);
    e[0] = 1000;
    const auto r = Av1InverseTransform::Inverse2D(e, ts, Av1TransformType::DctDct, 8, false);
    for (auto x : r) ASSERT_EQ(x, r[0]) << t;
    EXPECT_GT(r[0], 0) << t;
    // Coefficients past 32 are never read.
    if (w == 64) {
      e[40] = 5000;
      EXPECT_EQ(Av1InverseTransform::Inverse2D(e, ts, Av1TransformType::DctDct, 8, false), r) << t;
    }
  }
  // Lossless: Walsh-Hadamard of a DC of 4 (rows shift it right by 2).
  std::vector<std::int64_t> w(16, 0);
  w[0] = 4;
  const auto wl = Av1InverseTransform::Inverse2D(w, Av1TransformSize::Tx4x4, Av1TransformType::AdstAdst, 8, true);
  std::int64_t summe = 0;
  for (auto x : wl) summe += x;
  EXPECT_EQ(summe, 1);
  EXPECT_EQ(wl[0], 1);
  // Identity both ways on a 4x4: 5793/4096 per pass.
  std::vector<std::int64_t> id(16, 0);
  id[5] = 4096;
  const auto ir = Av1InverseTransform::Inverse2D(id, Av1TransformSize::Tx4x4, Av1TransformType::Idtx, 8, false);
  // 4096 -> 5793 (rows), -> 8193 (columns), Round2(8193, 4) = 512.
  EXPECT_EQ(ir[5], 512);
  EXPECT_EQ(ir[0], 0);
  EXPECT_TRUE(Av1InverseTransform::FlipUpDown(Av1TransformType::FlipadstFlipadst));
  EXPECT_TRUE(Av1InverseTransform::FlipLeftRight(Av1TransformType::FlipadstFlipadst));
  EXPECT_FALSE(Av1InverseTransform::FlipUpDown(Av1TransformType::Idtx));
  EXPECT_FALSE(Av1InverseTransform::FlipLeftRight(Av1TransformType::Idtx));
  EXPECT_THROW(Av1InverseTransform::Inverse2D(std::vector<std::int64_t>(8, 0), Av1TransformSize::Tx4x4,
                                              Av1TransformType::DctDct, 8, false),
               UngueltigeDaten);
}

// The compact form's shortcut for a lone DC coefficient under DCT_DCT must equal the full
// two passes: every size and depth, values across and beyond the conformant range.
TEST(Av1InverseTransform, NurGleichanteilWieVoll) {
  int verglichen = 0;
  for (int ts = 0; ts <= 18; ++ts) {
    const auto t = static_cast<Av1TransformSize>(ts);
    const int w = Av1TransformSizeInfo::Width(t), h = Av1TransformSizeInfo::Height(t);
    for (int bits : {8, 10, 12}) {
      const std::int32_t grenze = 1 << (bits + 7);
      std::vector<std::int32_t> werte = {0, 1, -1, 7, -8, 1000, -1000, grenze - 1, -grenze, grenze, -grenze - 1,
                                         4 * grenze, -4 * grenze, 123457, -98765};
      for (std::int32_t v = -grenze; v < grenze; v += grenze / 97 + 1) werte.push_back(v);
      for (const std::int32_t v : werte) {
        std::vector<std::int32_t> kompakt(static_cast<std::size_t>(std::min(w, 32) * std::min(h, 32)), 0);
        std::vector<std::int64_t> voll(static_cast<std::size_t>(w * h), 0);
        kompakt[0] = v;
        voll[0] = v;
        std::vector<std::int32_t> a;
        std::vector<std::int64_t> b;
        Av1InverseTransform::Inverse2DCompact(kompakt, t, Av1TransformType::DctDct, bits, false, a);
        Av1InverseTransform::Inverse2DInto(voll, t, Av1TransformType::DctDct, bits, false, b);
        ASSERT_EQ(std::vector<std::int64_t>(a.begin(), a.end()), b) << w << "x" << h << ", " << bits << " Bit, DC " << v;
        ++verglichen;
      }
    }
  }
  EXPECT_GT(verglichen, 19 * 3 * 100);
}

// The blocks' numbers: the same for every run, without a library's generator.
struct Lcg {
  std::uint32_t zustand;
  std::uint32_t operator()() {
    zustand = zustand * 1664525u + 1013904223u;
    return zustand >> 8;
  }
};

// The compact form runs its column pass (and at 8 bits its row pass) in 32-bit lanes
// where the clamp is 16 bits; on random blocks it must equal the 64-bit pass.
TEST(Av1InverseTransform, KompaktWieVoll) {
  Lcg zufall{12345u};
  int verglichen = 0;
  for (int ts = 0; ts <= 18; ++ts) {
    const auto t = static_cast<Av1TransformSize>(ts);
    const int w = Av1TransformSizeInfo::Width(t), h = Av1TransformSizeInfo::Height(t);
    const int bw = std::min(w, 32), bh = std::min(h, 32);
    for (int typ = 0; typ < 16; ++typ) {
      if ((w == 64 || h == 64) && typ != 0) continue;
      for (int bits : {8, 10, 12})
        for (int runde = 0; runde < 7; ++runde) {
          const std::int32_t grenze = 1 << (bits + 7);
          std::vector<std::int32_t> kompakt(static_cast<std::size_t>(bw * bh), 0);
          std::vector<std::int64_t> voll(static_cast<std::size_t>(w * h), 0);
          const int dichte = runde % 3 == 0 ? 1 : runde % 3 == 1 ? 8 : 64;
          for (int i = 0; i < bh; ++i)
            for (int j = 0; j < bw; ++j) {
              if (static_cast<int>(zufall() % 64) >= dichte) continue;
              // Round 5 at the dequantiser's limits, round 6 beyond them (the 64-bit pass then).
          const std::int32_t v = runde == 5   ? (zufall() % 2 ? grenze - 1 : -grenze)
                                 : runde == 6 ? (zufall() % 2 ? 4 * grenze : -4 * grenze)
                                              : static_cast<std::int32_t>(zufall() % (2u * grenze)) - grenze;
              kompakt[static_cast<std::size_t>(i * bw + j)] = v;
              voll[static_cast<std::size_t>(i * w + j)] = v;
            }
          std::vector<std::int32_t> a;
          std::vector<std::int64_t> b;
          Av1InverseTransform::Inverse2DCompact(kompakt, t, static_cast<Av1TransformType>(typ), bits, false, a);
          Av1InverseTransform::Inverse2DInto(voll, t, static_cast<Av1TransformType>(typ), bits, false, b);
          ASSERT_EQ(std::vector<std::int64_t>(a.begin(), a.end()), b) << w << "x" << h << ", Typ " << typ << ", " << bits << " Bit, Runde " << runde;
          ++verglichen;
        }
    }
  }
  EXPECT_GT(verglichen, 3000);
}

// With the corner that holds the coefficients given, the compact form leaves out the
// steps of the passes that see only zeros; every corner from 1x1 to the whole block,
// dense inside, must still equal the 64-bit pass.
TEST(Av1InverseTransform, KompaktMitEckeWieVoll) {
  Lcg zufall{777u};
  int verglichen = 0;
  for (int ts = 0; ts <= 18; ++ts) {
    const auto t = static_cast<Av1TransformSize>(ts);
    const int w = Av1TransformSizeInfo::Width(t), h = Av1TransformSizeInfo::Height(t);
    const int bw = std::min(w, 32), bh = std::min(h, 32);
    for (int typ : {0, 3})
      for (int bits : {8, 10})
        for (int zeilen : {1, 3, 4, 5, 8, 9, 16, 17, 32})
          for (int spalten : {1, 4, 7, 8, 12, 16, 32}) {
            if (zeilen > bh || spalten > bw || ((w == 64 || h == 64) && typ != 0)) continue;
            const std::int32_t grenze = 1 << (bits + 7);
            std::vector<std::int32_t> kompakt(static_cast<std::size_t>(bw * bh), 0);
            std::vector<std::int64_t> voll(static_cast<std::size_t>(w * h), 0);
            for (int i = 0; i < zeilen; ++i)
              for (int j = 0; j < spalten; ++j) {
                const std::int32_t v = static_cast<std::int32_t>(zufall() % (2u * grenze)) - grenze;
                kompakt[static_cast<std::size_t>(i * bw + j)] = v;
                voll[static_cast<std::size_t>(i * w + j)] = v;
              }
            std::vector<std::int32_t> a;
            std::vector<std::int64_t> b;
            Av1InverseTransform::Inverse2DCompact(kompakt, t, static_cast<Av1TransformType>(typ), bits, false, a,
                                                  zeilen, spalten);
            Av1InverseTransform::Inverse2DInto(voll, t, static_cast<Av1TransformType>(typ), bits, false, b);
            ASSERT_EQ(std::vector<std::int64_t>(a.begin(), a.end()), b)
                << w << "x" << h << ", Typ " << typ << ", " << bits << " Bit, Ecke " << zeilen << "x" << spalten;
            ++verglichen;
          }
  }
  EXPECT_GT(verglichen, 1000);
}

TEST(Av1Reconstruction, Rgba) {
  auto rahmen = [](int bits, bool voll, int matrix, std::int32_t y, std::int32_t u, std::int32_t v, bool mono = false) {
    Av1DecodedFrame f;
    f.Width = 2;
    f.Height = 2;
    f.BitDepth = bits;
    f.FullRangeColor = voll;
    f.MatrixCoefficients = matrix;
    f.Monochrome = mono;
    for (std::int32_t wert : {y, u, v}) {
      auto p = std::make_shared<Av1FramePlane>(2, 2);
      std::fill(p->Samples().begin(), p->Samples().end(), wert);
      f.Planes.push_back(p);
      if (mono) break;
    }
    return f;
  };
  auto px = [](const std::vector<std::uint8_t>& b) { return std::vector<int>{b[0], b[1], b[2], b[3]}; };
  EXPECT_EQ(px(Av1Reconstruction::ToRgba(rahmen(8, true, 2, 128, 128, 128))), (std::vector<int>{128, 128, 128, 255}));
  EXPECT_EQ(px(Av1Reconstruction::ToRgba(rahmen(8, false, 2, 16, 128, 128))), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(px(Av1Reconstruction::ToRgba(rahmen(8, false, 2, 235, 128, 128))), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(px(Av1Reconstruction::ToRgba(rahmen(8, false, 2, 128, 128, 128))), (std::vector<int>{130, 130, 130, 255}));
  EXPECT_EQ(px(Av1Reconstruction::ToRgba(rahmen(10, true, 2, 1023, 0, 0, true))), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(Av1Reconstruction::ToRgba64(rahmen(10, true, 2, 1023, 0, 0, true))[0], 65535);
  EXPECT_EQ(px(Av1Reconstruction::ToRgba(rahmen(10, true, 2, 512, 0, 0, true))), (std::vector<int>{128, 128, 128, 255}));
  EXPECT_EQ(px(Av1Reconstruction::ToRgba(rahmen(8, false, 2, 16, 0, 0, true))), (std::vector<int>{16, 16, 16, 255}));
  EXPECT_EQ(px(Av1Reconstruction::ToRgba(rahmen(8, false, 0, 10, 20, 30))), (std::vector<int>{30, 10, 20, 255}));
  Av1FramePlane p(4, 8);
  p.Set(0, 5, 9);
  p.Set(-1, 0, 7);
  EXPECT_EQ(p.At(-3, 5), 9);
  EXPECT_EQ(p.At(0, 0), 0);
  EXPECT_THROW(Av1Reconstruction::ToRgba(Av1DecodedFrame{}), NullArgumentFehler);
}

namespace {

std::vector<std::string> Namen(const std::string& liste = "liste.txt") {
  std::ifstream f(std::string(OSTREL_AV1REKON) + "/" + liste);
  std::vector<std::string> n;
  for (std::string z; std::getline(f, z);)
    if (!z.empty()) n.push_back(z);
  return n;
}

}  // namespace

namespace {

// One plane of the visible picture as a grey PNG, scaled to 8 bits.
void SchreibeEbene(const std::string& pfad, int w, int h, int bits, const std::function<int(int, int)>& wert) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h) * 4, 255);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const int v = std::clamp(wert(j, i) >> (bits - 8), 0, 255);
      for (int k = 0; k < 3; ++k) rgba[(static_cast<std::size_t>(i * w + j)) * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v);
    }
  test::SchreibePng(pfad, w, h, rgba);
}

}  // namespace

TEST(Av1Reconstruction, BitgenauWieDieReferenzen) {
  const auto namen = Namen();
  ASSERT_GE(namen.size(), 10u);
  for (const std::string& name : namen) {
    const std::string basis = std::string(OSTREL_AV1REKON) + "/" + name;
    std::string grund;
    const auto f = Av1Reconstruction::Decode(testspur::Datei(basis + ".obu"), grund);
    ASSERT_TRUE(f) << name << ": " << grund;
    // dav1d always; aomdec or avifdec's aom, and avifdec's libgav1, where they took the file.
    for (const std::string ref : {".dav1d.y4m", ".aom.y4m", ".gav1.y4m"}) {
      if (ref != ".dav1d.y4m" && !std::ifstream(basis + ref)) continue;
      const Y4m y = LiesY4m(basis + ref);
      ASSERT_EQ(y.W, f->Width) << name;
      ASSERT_EQ(y.H, f->Height) << name;
      ASSERT_EQ(y.Bits, f->BitDepth) << name;
      ASSERT_EQ(static_cast<int>(f->Planes.size()), y.Planes) << name;
      for (int p = 0; p < y.Planes; ++p) {
        const int w = p ? (y.W + y.Ssx) >> y.Ssx : y.W, h = p ? (y.H + y.Ssy) >> y.Ssy : y.H;
        const Av1FramePlane& unsere = *f->Planes[static_cast<std::size_t>(p)];
        const std::vector<int>& ihre = y.P[static_cast<std::size_t>(p)];
        auto ihr = [&](int x, int yy) { return ihre[static_cast<std::size_t>(yy * w + x)]; };
        bool gleich = true;
        for (int i = 0; i < h && gleich; ++i)
          for (int j = 0; j < w && gleich; ++j) {
            if (unsere.At(j, i) == ihr(j, i)) continue;
            gleich = false;
            std::ostringstream block;
            for (int a = i & ~3; a < (i & ~3) + 4 && a < h; ++a) {
              for (int b = j & ~3; b < (j & ~3) + 4 && b < w; ++b) block << unsere.At(b, a) << "/" << ihr(b, a) << " ";
              block << "\n";
            }
            // Ours, theirs and the difference (grey 128 = equal, each step 16 brighter or darker).
            const std::string stamm = basis + ref.substr(0, ref.size() - 4) + ".ebene" + std::to_string(p);
            SchreibeEbene(stamm + ".unser.png", w, h, y.Bits, [&](int x, int yy) { return unsere.At(x, yy); });
            SchreibeEbene(stamm + ".ihr.png", w, h, y.Bits, ihr);
            SchreibeEbene(stamm + ".differenz.png", w, h, 8, [&](int x, int yy) {
              return 128 + 16 * (unsere.At(x, yy) - ihr(x, yy));
            });
            ADD_FAILURE() << name << ref << " Ebene " << p << ": erster Unterschied bei (" << j << ", " << i
                          << "), 4x4-Block unser/ihr:\n"
                          << block.str() << "Bilder: " << stamm << ".{unser,ihr,differenz}.png";
          }
      }
    }
    const auto rgba = Av1Reconstruction::ToRgba(*f);
    test::SchreibePng(basis + ".unser.png", f->Width, f->Height, rgba);
  }
}

// The conversion against its formula, evaluated by the generator in double precision on
// dav1d's planes: every byte, both depths.
TEST(Av1Reconstruction, RgbaWieDasOrakel) {
  const auto namen = Namen("orakel.txt");
  int tief = 0;
  for (const std::string& name : namen) {
    const std::string basis = std::string(OSTREL_AV1REKON) + "/" + name;
    std::string grund;
    const auto f = Av1Reconstruction::Decode(testspur::Datei(basis + ".obu"), grund);
    ASSERT_TRUE(f) << name << ": " << grund;
    EXPECT_EQ(Av1Reconstruction::ToRgba(*f), testspur::Datei(basis + ".orakel.rgba")) << name;
    if (f->BitDepth == 8) continue;
    ++tief;
    const auto roh = testspur::Datei(basis + ".orakel.rgba64");
    std::vector<std::uint16_t> erwartet(roh.size() / 2);
    for (std::size_t i = 0; i < erwartet.size(); ++i)
      erwartet[i] = static_cast<std::uint16_t>(roh[2 * i] | (roh[2 * i + 1] << 8));
    EXPECT_EQ(Av1Reconstruction::ToRgba64(*f), erwartet) << name;
  }
  EXPECT_GE(namen.size(), 10u);
  EXPECT_GE(tief, 2);
}

TEST(Av1Deblocking, Randfaelle) {
  // Sharpness 7 at level 40: shift 2, limit Clip3(1, 2, 10) = 2, blimit 2 * 42 + 2 = 86, thresh 2.
  EXPECT_EQ(Av1Deblocking::Staerke(40, 7), (Av1Deblocking::Grenzen{2, 86, 2}));
  EXPECT_EQ(Av1Deblocking::Staerke(0, 0), (Av1Deblocking::Grenzen{1, 5, 0}));
  EXPECT_EQ(Av1Deblocking::Filtergroesse(32, 64, false), 16);
  EXPECT_EQ(Av1Deblocking::Filtergroesse(32, 16, true), 8);
  EXPECT_EQ(Av1Deblocking::Filtergroesse(-4, 16, false), 0);
  EXPECT_EQ(Av1Deblocking::Filterlaenge(8, true), 6);
  EXPECT_EQ(Av1Deblocking::Filterlaenge(16, false), 16);
  // A step {0, 0, 10, 10} across a vertical edge at x = 2, 10 bits shift the limits by 2.
  std::vector<Av1Sample> zeile{0, 0, 10, 10};
  const auto g = Av1Deblocking::Staerke(63, 0);
  EXPECT_TRUE(Av1Deblocking::FiltereKante(zeile, 4, 1, 2, 0, 1, 0, 4, false, g, 8));
  // filter 30, filter1 = filter2 = 4, filter3 = 2 (no high edge variance: p1 and q1 move too).
  EXPECT_EQ(zeile, (std::vector<Av1Sample>{2, 4, 6, 8}));
  // Too close to the plane's border for the examined taps: nothing changes.
  std::vector<Av1Sample> rand{0, 10, 10, 10};
  EXPECT_FALSE(Av1Deblocking::FiltereKante(rand, 4, 1, 1, 0, 1, 0, 4, false, g, 8));
  EXPECT_EQ(rand, (std::vector<Av1Sample>{0, 10, 10, 10}));
  std::vector<Av1Sample> zehn{0, 0, 40, 40};
  EXPECT_TRUE(Av1Deblocking::FiltereKante(zehn, 4, 1, 2, 0, 1, 0, 4, false, g, 10));
}

TEST(Av1Cdef, Randfaelle) {
  // A flat block: every cost 0, the tie goes to direction 0, variance 0.
  const std::vector<Av1Sample> flach(16 * 16, 200);
  EXPECT_EQ(Av1Cdef::Richtungssuche(flach, 16, 16, 4, 4, 8), (Av1Cdef::Richtung{0, 0}));
  // Vertical stripes: direction 6, whose partial sums run down the columns.
  std::vector<Av1Sample> streifen(8 * 8);
  for (int i = 0; i < 64; ++i) streifen[static_cast<std::size_t>(i)] = (i % 8) * 30;
  EXPECT_EQ(Av1Cdef::Richtungssuche(streifen, 8, 8, 0, 0, 8).Direction, 6);
  // Not wholly inside the plane: direction 0, variance 0.
  EXPECT_EQ(Av1Cdef::Richtungssuche(streifen, 8, 8, 4, 0, 8), (Av1Cdef::Richtung{0, 0}));
  EXPECT_EQ(Av1Cdef::PrimaerstaerkeNachVarianz(10, 0), 0);
  EXPECT_EQ(Av1Cdef::PrimaerstaerkeNachVarianz(10, 63), (10 * 4 + 8) >> 4);
  EXPECT_EQ(Av1Cdef::PrimaerstaerkeNachVarianz(10, 64 << 20), (10 * 16 + 8) >> 4);
  EXPECT_EQ(Av1Cdef::Beschraenke(5, 0, 3), 0);
  // damping 3 - log2(4) = 1: min(5, 4 - (5 >> 1)) = 2, sign kept.
  EXPECT_EQ(Av1Cdef::Beschraenke(-5, 4, 3), -2);
  EXPECT_EQ(Av1Cdef::Beschraenke(40, 4, 3), 0);
  EXPECT_EQ(Av1Cdef::ChromaRichtung(1, 0, 0), 7);
  EXPECT_EQ(Av1Cdef::ChromaRichtung(0, 1, 9), 2);
  // A flat block stays flat whatever the strengths.
  std::vector<Av1Sample> ziel(flach);
  EXPECT_TRUE(Av1Cdef::FiltereBlock(flach, ziel, 16, 16, 0, 0, 8, 8, 15, 4, 6, 3, 8, 0, 0, 16, 16));
  EXPECT_EQ(ziel, flach);
}

TEST(Av1Reconstruction, RgbaWieAvifdec) {
  const auto namen = Namen("rgba.txt");
  for (const std::string& name : namen) {
    const std::string basis = std::string(OSTREL_AV1REKON) + "/" + name;
    std::string grund;
    const auto f = Av1Reconstruction::Decode(testspur::Datei(basis + ".obu"), grund);
    ASSERT_TRUE(f) << name << ": " << grund;
    const auto unser = Av1Reconstruction::ToRgba(*f);
    const auto ihr = test::LibpngDekodiere(testspur::Datei(basis + ".avifdec.png"));
    ASSERT_EQ(ihr.Breite, f->Width);
    ASSERT_EQ(ihr.Hoehe, f->Height);
    int hoechst = 0;
    for (std::size_t i = 0; i < unser.size(); ++i) hoechst = std::max(hoechst, std::abs(unser[i] - ihr.Rgba[i]));
    EXPECT_LE(hoechst, 1) << name;
  }
  EXPECT_GE(namen.size(), 4u);
}

// The restoration streams use both filters, so that the bit-exact comparison covers both.
TEST(Av1Reconstruction, RestaurierungsprobenNutzenBeideFilter) {
  std::set<Av1RestorationType> gesehen;
  for (const std::string& name : Namen()) {
    if (name.rfind("l_", 0) != 0) continue;
    std::string grund;
    Av1FrameReconstructor::Run(testspur::Datei(std::string(OSTREL_AV1REKON) + "/" + name + ".obu"), grund,
                               [&](const Av1TileData&, const Av1SymbolDecoder&, const Av1FrameReconstructor& r) {
                                 for (const auto& ebene : r.LrType) gesehen.insert(ebene.begin(), ebene.end());
                               });
  }
  EXPECT_TRUE(gesehen.count(Av1RestorationType::Wiener));
  EXPECT_TRUE(gesehen.count(Av1RestorationType::SgrProj));
}
