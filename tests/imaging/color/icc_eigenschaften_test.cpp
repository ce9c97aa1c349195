// Properties of the Lab and matrix helpers, the grid interpolation and table curves.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/color/icc_color.h"
#include "imaging/color/icc_multi_lut.h"
#include "imaging/color/icc_tone_curve.h"

namespace ostrel::imaging {
namespace {

// Maps a drawn integer to thousandths, so 250 becomes 0.25; the generators draw integers and their
// exclusive upper bounds carry over.
double Zahl(int tausendstel) { return tausendstel / 1000.0; }

// Appends big-endian, as ICC data requires: the shifts run 24, 16, 8, 0, so 68 becomes 00 00 00
// 44.
void Wort(std::vector<std::uint8_t>& b, std::uint32_t w) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

// A lutAtoB tag with identity A curves and a 16-bit grid of the given sizes.
std::vector<std::uint8_t> Gittertag(int ein, int aus, const std::vector<int>& gitter,
                                    const std::vector<std::uint16_t>& werte) {
  std::vector<std::uint8_t> b = {'m', 'A', 'B', ' ', 0, 0, 0, 0, static_cast<std::uint8_t>(ein),
                                 static_cast<std::uint8_t>(aus), 0, 0};
  // The header takes 32 bytes, 12 up to here and five offset words of 4. Each A curve below takes
  // 12, so three inputs put the grid at 32 + 36 = 68.
  const std::uint32_t a = 32, clut = 32 + 12 * static_cast<std::uint32_t>(ein);
  // Offsets stand in the order B curves, matrix, M curves, CLUT, A curves; zero marks an absent
  // stage.
  for (std::uint32_t w : {0u, 0u, 0u, clut, a}) Wort(b, w);
  for (int i = 0; i < ein; ++i) {
    for (char c : {'c', 'u', 'r', 'v'}) b.push_back(static_cast<std::uint8_t>(c));
    Wort(b, 0);
    Wort(b, 0);
  }
  // The CLUT header has 16 grid-size bytes whatever the input count; unused ones stay 0.
  for (int i = 0; i < 16; ++i) b.push_back(static_cast<std::uint8_t>(i < ein ? gitter[static_cast<std::size_t>(i)] : 0));
  // Precision 2 means two bytes per grid value, followed by three padding bytes.
  b.insert(b.end(), {2, 0, 0, 0});
  for (std::uint16_t w : werte) {
    b.push_back(static_cast<std::uint8_t>(w >> 8));
    b.push_back(static_cast<std::uint8_t>(w));
  }
  return b;
}

// The range 0.001 to 1.999 reaches both the linear and the cube-root part of the Lab formula.
RC_GTEST_PROP(IccEigenschaft, LabHinUndZurueck, ()) {
  const double x = Zahl(*rc::gen::inRange(1, 2000));
  const double y = Zahl(*rc::gen::inRange(1, 2000));
  const double z = Zahl(*rc::gen::inRange(1, 2000));
  const IccLab lab = IccColor::XyzToLab(x, y, z, IccColor::D50);
  const IccXyz zurueck = IccColor::LabToXyz(lab.L, lab.A, lab.B, IccColor::D50);
  RC_ASSERT(std::fabs(zurueck.X - x) < 1e-9);
  RC_ASSERT(std::fabs(zurueck.Y - y) < 1e-9);
  RC_ASSERT(std::fabs(zurueck.Z - z) < 1e-9);
}

RC_GTEST_PROP(IccEigenschaft, InverseMalMatrixIstEinheit, ()) {
  // Diagonally dominant, so well conditioned.
  std::array<double, 9> m{};
  // Indices 0, 4 and 8 are the diagonal, at least 1.0. The two others in a row add up to at most
  // 0.6, so the determinant cannot reach zero.
  for (int i = 0; i < 9; ++i)
    m[static_cast<std::size_t>(i)] = i % 4 == 0 ? Zahl(*rc::gen::inRange(1000, 3000)) : Zahl(*rc::gen::inRange(-300, 300));
  const auto inv = IccColor::Invert(m);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += inv[static_cast<std::size_t>(3 * r + k)] * m[static_cast<std::size_t>(3 * k + c)];
      RC_ASSERT(std::fabs(s - (r == c ? 1.0 : 0.0)) < 1e-9);
    }
}

// Multilinear interpolation reproduces an affine function exactly, so the expected output follows
// from the coefficients without a second interpolator.
RC_GTEST_PROP(IccEigenschaft, GitterGibtAffineAbbildungWieder, ()) {
  const int ein = *rc::gen::inRange(1, 5);
  const int aus = *rc::gen::inRange(1, 4);
  std::vector<int> gitter;
  for (int i = 0; i < ein; ++i) gitter.push_back(*rc::gen::inRange(2, 7));
  // Output j at grid index (i0, i1, ...) is d_j + sum c_ji * i_i, all integers.
  std::vector<std::vector<int>> c(static_cast<std::size_t>(aus), std::vector<int>(static_cast<std::size_t>(ein)));
  std::vector<int> d(static_cast<std::size_t>(aus));
  for (auto& zeile : c)
    for (int& w : zeile) w = *rc::gen::inRange(0, 2000);
  // The largest sum is 19999 + 4 * 1999 * 5 = 59979, so the 16-bit cast below never wraps.
  for (int& w : d) w = *rc::gen::inRange(0, 20000);
  std::vector<std::uint16_t> werte;
  std::vector<int> index(static_cast<std::size_t>(ein), 0);
  while (true) {
    for (int j = 0; j < aus; ++j) {
      int s = d[static_cast<std::size_t>(j)];
      for (int i = 0; i < ein; ++i) s += c[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] * index[static_cast<std::size_t>(i)];
      werte.push_back(static_cast<std::uint16_t>(s));
    }
    int k = ein - 1;  // the first input varies slowest
    while (k >= 0 && ++index[static_cast<std::size_t>(k)] == gitter[static_cast<std::size_t>(k)]) index[static_cast<std::size_t>(k--)] = 0;
    // A carry past the first input means the last grid point is written. Sizes {2, 3} run (0,0),
    // (0,1), (0,2), (1,0) and so on.
    if (k < 0) break;
  }
  const auto lut = IccMultiLut::Parse(Gittertag(ein, aus, gitter, werte));
  std::vector<double> x(static_cast<std::size_t>(ein));
  for (double& v : x) v = Zahl(*rc::gen::inRange(0, 1001));
  const auto y = lut.Evaluate(x);
  for (int j = 0; j < aus; ++j) {
    // An input x lies at grid position x * (size - 1): 0.25 on five points is index 1. Dividing by
    // 65535 normalizes the 16-bit values.
    double soll = d[static_cast<std::size_t>(j)];
    for (int i = 0; i < ein; ++i)
      soll += c[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)] * (gitter[static_cast<std::size_t>(i)] - 1);
    RC_ASSERT(std::fabs(y[static_cast<std::size_t>(j)] - soll / 65535) < 1e-12);
  }
}

RC_GTEST_PROP(IccEigenschaft, MonotoneTabelleBleibtMonoton, ()) {
  // At least two entries are drawn, because an empty table throws and a single entry becomes a
  // gamma curve.
  auto tabelle = *rc::gen::container<std::vector<std::uint16_t>>(*rc::gen::inRange(2, 64), rc::gen::arbitrary<std::uint16_t>());
  std::sort(tabelle.begin(), tabelle.end());
  const auto kurve = IccToneCurve::FromTable(tabelle);
  // Draws from -0.1 to 1.099 also cover the clamped ends, where both results may be equal; hence
  // <= below.
  double a = Zahl(*rc::gen::inRange(-100, 1100));
  double b = Zahl(*rc::gen::inRange(-100, 1100));
  if (a > b) std::swap(a, b);
  RC_ASSERT(kurve.Evaluate(a) <= kurve.Evaluate(b));
}

}  // namespace
}  // namespace ostrel::imaging
