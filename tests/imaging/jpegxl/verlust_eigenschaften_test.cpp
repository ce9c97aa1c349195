// Properties of the lossy stages over random inputs: natural orders are permutations,
// the inverse transforms undo a forward transform computed here in double precision,
// and the default matrices are finite and positive.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

namespace ostrel::imaging {
namespace {

RC_GTEST_PROP(JpegXlVerlustEigenschaften, NaturalOrderIstPermutation, ()) {
  const std::int32_t s = *rc::gen::inRange(0, 27);
  std::vector<std::int32_t> o = JpegXlAcStrategy::NaturalOrder(s);
  const auto& a = JpegXlAcStrategy::Von(s);
  RC_ASSERT(o.size() == static_cast<std::size_t>(64 * a.Cx * a.Cy));
  std::sort(o.begin(), o.end());
  std::vector<std::int32_t> soll(o.size());
  std::iota(soll.begin(), soll.end(), 0);
  RC_ASSERT(o == soll);
}

double Basis(std::int32_t i, std::int32_t j, std::int32_t n) {
  return std::cos((2 * i + 1) * std::numbers::pi * j / (2.0 * n)) * (j == 0 ? 1.0 : std::numbers::sqrt2);
}

// The DCT strategies: coefficients of a random block by the forward transform of the
// scaled inverse, placed in the strategy's layout, give the block back.
RC_GTEST_PROP(JpegXlVerlustEigenschaften, TransformUmkehrbar, ()) {
  static const std::int32_t dcts[] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20, 21, 22, 23};
  const std::int32_t s = *rc::gen::elementOf(std::vector<std::int32_t>(std::begin(dcts), std::end(dcts)));
  const auto& a = JpegXlAcStrategy::Von(s);
  const std::int32_t R = 8 * a.Cy, C = 8 * a.Cx;
  const std::size_t n = static_cast<std::size_t>(R) * C;
  const auto werte = *rc::gen::container<std::vector<int>>(n, rc::gen::inRange(-1000, 1001));
  std::vector<double> p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = werte[i] / 1000.0;
  std::vector<double> zwischen(n, 0.0);
  for (std::int32_t l = 0; l < R; ++l)
    for (std::int32_t x = 0; x < C; ++x) {
      double s1 = 0;
      for (std::int32_t y = 0; y < R; ++y) s1 += Basis(y, l, R) * p[static_cast<std::size_t>(y) * C + x];
      zwischen[static_cast<std::size_t>(l) * C + x] = s1 / R;
    }
  std::vector<float> k(n);
  const bool tr = JpegXlDct::IsTransposed(s);
  for (std::int32_t l = 0; l < R; ++l)
    for (std::int32_t kk = 0; kk < C; ++kk) {
      double s2 = 0;
      for (std::int32_t x = 0; x < C; ++x) s2 += Basis(x, kk, C) * zwischen[static_cast<std::size_t>(l) * C + x];
      k[tr ? static_cast<std::size_t>(l) + static_cast<std::size_t>(R) * kk : static_cast<std::size_t>(kk) + static_cast<std::size_t>(C) * l] =
          static_cast<float>(s2 / C);
    }
  std::vector<float> aus(n);
  JpegXlDct::TransformToPixels(s, k.data(), n, aus.data(), 0, static_cast<std::size_t>(C));
  for (std::size_t i = 0; i < n; ++i) RC_ASSERT(std::fabs(aus[i] - p[i]) < 1e-4);
}

// The special 8x8 transforms are linear and lose nothing: their 64 x 64 matrix,
// inverted here in double precision, takes a random block back to coefficients that
// the transform turns into the block again.
RC_GTEST_PROP(JpegXlVerlustEigenschaften, SondertransformationenUmkehrbar, ()) {
  const std::int32_t s = *rc::gen::elementOf(std::vector<std::int32_t>{1, 2, 3, 12, 13, 14, 15, 16, 17});
  std::vector<double> m(64 * 64);  // column j: the pixels of unit coefficient j
  for (int j = 0; j < 64; ++j) {
    std::vector<float> e(64, 0.0f), px(64);
    e[j] = 1;
    JpegXlDct::TransformToPixels(s, e.data(), 64, px.data(), 0, 8);
    for (int i = 0; i < 64; ++i) m[i * 64 + j] = px[i];
  }
  const auto werte = *rc::gen::container<std::vector<int>>(64, rc::gen::inRange(-1000, 1001));
  std::vector<double> b(64);
  for (int i = 0; i < 64; ++i) b[i] = werte[i] / 1000.0;
  // Gaussian elimination with partial pivoting on [m | b].
  std::vector<double> x = b;
  for (int c = 0; c < 64; ++c) {
    int p = c;
    for (int r = c + 1; r < 64; ++r)
      if (std::fabs(m[r * 64 + c]) > std::fabs(m[p * 64 + c])) p = r;
    RC_ASSERT(std::fabs(m[p * 64 + c]) > 1e-9);
    for (int k = 0; k < 64; ++k) std::swap(m[c * 64 + k], m[p * 64 + k]);
    std::swap(x[c], x[p]);
    for (int r = 0; r < 64; ++r) {
      if (r == c) continue;
      const double f = m[r * 64 + c] / m[c * 64 + c];
      for (int k = c; k < 64; ++k) m[r * 64 + k] -= f * m[c * 64 + k];
      x[r] -= f * x[c];
    }
  }
  std::vector<float> k(64), aus(64);
  for (int i = 0; i < 64; ++i) k[i] = static_cast<float>(x[i] / m[i * 64 + i]);
  JpegXlDct::TransformToPixels(s, k.data(), 64, aus.data(), 0, 8);
  for (int i = 0; i < 64; ++i) RC_ASSERT(std::fabs(aus[i] - b[i]) < 1e-4);
}

TEST(JpegXlVerlustEigenschaften, VorgabematrizenEndlichUndPositiv) {
  for (std::int32_t art = 0; art < 17; ++art) {
    const auto t = JpegXlQuantMatrices::Berechne(JpegXlQuantMatrices::Vorgabe(art), art);
    for (const auto& k : t)
      for (float v : k) EXPECT_TRUE(std::isfinite(v) && v > 0) << art;
  }
}

}  // namespace
}  // namespace ostrel::imaging
