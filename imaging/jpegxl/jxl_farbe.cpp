// JPEG XL colour output: XYB to linear sRGB, on to the encoding's primaries and white,
// the transfer functions, and the conversion into an embedded ICC profile.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "base/fehler.h"
#include "imaging/color/icc_profile.h"
#include "imaging/color/icc_standard_profiles.h"
#include "imaging/color/icc_transform.h"
#include "imaging/jpegxl/jxl_simd_intern.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ostrel::imaging {
namespace {

const std::array<std::pair<float, float>, 3> kSrgb = {
    {{0.639998686f, 0.330010138f}, {0.300003784f, 0.600003357f}, {0.150002046f, 0.059997204f}}};

// Like the other curves with a power here, this takes non-negative input: std::pow of a negative
// base with such an exponent is NaN. Callers mirror the sign around it.
float Bt709(float x) { return x < 0.018f ? 4.5f * x : 1.0992968f * std::pow(x, 0.45f) - 0.09929682f; }
float Dci(float x) { return std::pow(x, 0.3846154f); }
float Srgb(float x) { return x <= 0.0031308f ? 12.92f * x : 1.055f * std::pow(x, 0.41666666f) - 0.055f; }

// XYZ of a chromaticity scaled to Y = 1, so y must not be 0. The white 0.3127, 0.329 gives about
// 0.9505, 1, 1.0891.
Vektor3 Xyz(double x, double y) { return {x / y, 1.0, (1 - x - y) / y}; }

}  // namespace

// Works in place: the X, Y and B planes hold linear red, green and blue afterwards. Y + X, Y - X
// and B are the cube roots of the cone responses, shifted by the root of the bias. For X = Y = B =
// 0 the cube is minus the bias, adding the bias gives 0, and black stays black.
void JpegXlFarbe::XybNachLinear(std::vector<JpegXlEbene>& e, std::size_t n, const JpegXlImageInfo& info) {
  const auto& b = info.OpsinBias;
  const auto& m = info.OpsinInverseMatrix;
  const float c0 = std::cbrt(b[0]), c1 = std::cbrt(b[1]), c2 = std::cbrt(b[2]);
  // An intensity target of 255 leaves the factor at 1; 10000 makes it 0.0255.
  const float s = 255.0f / info.IntensityTarget;
  float* X = e.at(0).data();
  float* Y = e.at(1).data();
  float* B = e.at(2).data();
  const float wurzel[3] = {c0, c1, c2};
  // The vector path handles whole groups of eight and returns how many values it finished; the
  // loop below takes the rest. For n = 21 that is 16 and 5, without AVX2 it is 0 and 21.
  const std::size_t fertig = JpegXlSimd::Avx2() ? JpegXlSimd::XybNachLinear(X, Y, B, n, b.data(), wurzel, m.data(), s) : 0;
  for (std::size_t i = fertig; i < n; ++i) {
    const float l0 = Y[i] + X[i] - c0, m0 = Y[i] - X[i] - c1, s0 = B[i] - c2;
    // L, M and S are complete before the first store, since the stores overwrite the planes they
    // come from.
    const float L = l0 * l0 * l0 + b[0], M = m0 * m0 * m0 + b[1], S = s0 * s0 * s0 + b[2];
    X[i] = (m[0] * L + m[1] * M + m[2] * S) * s;
    Y[i] = (m[3] * L + m[4] * M + m[5] * S) * s;
    B[i] = (m[6] * L + m[7] * M + m[8] * S) * s;
  }
}

// Matrices are stored by rows, and the product applies b first and a second.
Matrix3 JpegXlFarbe::Mal(const Matrix3& a, const Matrix3& b) {
  Matrix3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  return r;
}

Vektor3 JpegXlFarbe::Mal(const Matrix3& a, const Vektor3& v) {
  return {a[0] * v[0] + a[1] * v[1] + a[2] * v[2], a[3] * v[0] + a[4] * v[1] + a[5] * v[2],
          a[6] * v[0] + a[7] * v[1] + a[8] * v[2]};
}

// The adjugate divided by the determinant. The cofactors a, b and c of the first row serve twice,
// for the determinant and as the first column of the result.
Matrix3 JpegXlFarbe::Invertiere(const Matrix3& m) {
  const double a = m[4] * m[8] - m[5] * m[7], b = m[5] * m[6] - m[3] * m[8], c = m[3] * m[7] - m[4] * m[6];
  const double det = m[0] * a + m[1] * b + m[2] * c;
  // The comparison is negated so that a NaN determinant throws as well as one near 0.
  if (!(std::fabs(det) >= 1e-12)) throw BeschaedigteDaten("JPEG XL: die Primaerfarben sind entartet.");
  const double k = 1 / det;
  return {a * k,
          (m[2] * m[7] - m[1] * m[8]) * k,
          (m[1] * m[5] - m[2] * m[4]) * k,
          b * k,
          (m[0] * m[8] - m[2] * m[6]) * k,
          (m[2] * m[3] - m[0] * m[5]) * k,
          c * k,
          (m[1] * m[6] - m[0] * m[7]) * k,
          (m[0] * m[4] - m[1] * m[3]) * k};
}

// The columns start as the XYZ of the three primaries at Y = 1. They are then scaled so that red =
// green = blue = 1 gives exactly the white point, up to rounding.
Matrix3 JpegXlFarbe::RgbNachXyz(const std::array<std::pair<float, float>, 3>& p, double wx, double wy) {
  Matrix3 P{};
  for (int j = 0; j < 3; ++j) {
    const Vektor3 v = Xyz(p[j].first, p[j].second);
    for (int i = 0; i < 3; ++i) P[3 * i + j] = v[i];
  }
  // Solves P * S = white for the three column factors.
  const Vektor3 S = Mal(Invertiere(P), Xyz(wx, wy));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) P[3 * i + j] *= S[j];
  return P;
}

// Chromatic adaptation from white s to white t: into the cone space of B, each response scaled by
// target over source, and back. The source white lands on the target white, and equal whites give
// the identity up to rounding.
Matrix3 JpegXlFarbe::Bradford(double sx, double sy, double tx, double ty) {
  const Matrix3 B = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
  const Vektor3 rs = Mal(B, Xyz(sx, sy)), rt = Mal(B, Xyz(tx, ty));
  const Matrix3 D = {rt[0] / rs[0], 0, 0, 0, rt[1] / rs[1], 0, 0, 0, rt[2] / rs[2]};
  return Mal(Invertiere(B), Mal(D, B));
}

// An empty result means that the target already has sRGB's primaries and white, so the caller can
// leave the samples alone. The tolerances, 0.0001 for the white and 0.001 for the primaries,
// absorb rounded coordinates in the file.
std::optional<Matrix3> JpegXlFarbe::ZielMatrix(const JpegXlFarbkodierung& k) {
  bool gleich = std::fabs(k.WeissX - 0.3127f) < 0.0001f && std::fabs(k.WeissY - 0.329f) < 0.0001f;
  for (int i = 0; i < 3; ++i)
    gleich = gleich && std::fabs(k.Primaerfarben[i].first - kSrgb[i].first) < 0.001f &&
             std::fabs(k.Primaerfarben[i].second - kSrgb[i].second) < 0.001f;
  if (gleich) return std::nullopt;
  // Read from right to left: linear sRGB to XYZ, adaptation of the white, XYZ to the target's RGB.
  return Mal(Invertiere(RgbNachXyz(k.Primaerfarben, k.WeissX, k.WeissY)),
             Mal(Bradford(0.3127, 0.329, k.WeissX, k.WeissY), RgbNachXyz(kSrgb, 0.3127, 0.329)));
}

// Colours outside the target's gamut come out negative or above 1 and are kept that way; the
// mirrored curves in Kodiere accept negative values.
void JpegXlFarbe::LinearSrgbNachZiel(std::vector<JpegXlEbene>& e, std::size_t n, const JpegXlFarbkodierung& k) {
  const std::optional<Matrix3> T = ZielMatrix(k);
  if (!T) return;
  float* R = e.at(0).data();
  float* G = e.at(1).data();
  float* B = e.at(2).data();
  for (std::size_t i = 0; i < n; ++i) {
    const Vektor3 v = Mal(*T, Vektor3{R[i], G[i], B[i]});
    R[i] = static_cast<float>(v[0]);
    G[i] = static_cast<float>(v[1]);
    B[i] = static_cast<float>(v[2]);
  }
}

std::array<float, 3> JpegXlFarbe::Leuchtdichte(const JpegXlFarbkodierung&) {
  // The middle row of the RGB to XYZ matrix holds the shares of luminance, about 0.2126, 0.7152
  // and 0.0722. It is computed once, on the first call.
  static const Matrix3 m = RgbNachXyz(kSrgb, 0.3127, 0.329);
  return {static_cast<float>(m[3]), static_cast<float>(m[4]), static_cast<float>(m[5])};
}

float JpegXlFarbe::MitVorzeichen(float (*f)(float), float v) { return v >= 0 ? f(v) : -f(-v); }

float JpegXlFarbe::Pq(float x) {
  // The negated test sends NaN to 0 together with zero and negative values. At x = 1 the fraction
  // is 19.6875 / 19.6875, so full scale encodes to 1.
  if (!(x > 0)) return 0;
  const float y = std::pow(x, 0.15930176f);
  return std::pow((0.8359375f + 18.851563f * y) / (1 + 18.6875f * y), 78.84375f);
}

float JpegXlFarbe::Hlg(float x) {
  if (!(x > 0)) return 0;
  // Both branches meet at 1/12, where the root of 3/12 and the logarithm each give 0.5.
  if (x <= 1.0f / 12) return std::sqrt(3 * x);
  return 0.17883277f * std::log(12 * x - 0.28466892f) + 0.5599107f;
}

// A positive Gamma takes precedence over Uebertragung and is used directly as the encoding
// exponent. KodiereEbene makes the same choices for a whole plane, so a change to a curve or a
// case belongs in both.
float JpegXlFarbe::Kodiere(const JpegXlFarbkodierung& k, float v, float ziel) {
  if (k.Gamma > 0) {
    const float g = k.Gamma;
    return v >= 0 ? std::pow(v, g) : -std::pow(-v, g);
  }
  switch (k.Uebertragung) {
    case 1: return MitVorzeichen(Bt709, v);
    case 8: return v;
    // PQ is absolute, with 1 standing for 10000: v = 1 at a ziel of 255 enters the curve as
    // 0.0255.
    case 16: return Pq(v * ziel / 10000);
    case 17: return MitVorzeichen(Dci, v);
    case 18: return Hlg(v);
    default: return MitVorzeichen(Srgb, v);
  }
}

void JpegXlFarbe::KodiereEbene(const JpegXlFarbkodierung& k, float* w, std::size_t n, float ziel) {
  // The curve is chosen once per plane and not per sample; the generic lambda gets its own loop
  // for each one.
  auto alle = [&](auto f) {
    for (std::size_t i = 0; i < n; ++i) w[i] = f(w[i]);
  };
  auto gespiegelt = [&](auto f) { alle([&](float v) { return v >= 0 ? f(v) : -f(-v); }); };
  if (k.Gamma > 0) return gespiegelt([g = k.Gamma](float v) { return std::pow(v, g); });
  switch (k.Uebertragung) {
    case 1: return gespiegelt(Bt709);
    case 8: return;
    case 16: return alle([ziel](float v) { return Pq(v * ziel / 10000); });
    case 17: return gespiegelt(Dci);
    case 18: return alle(Hlg);
    default: return gespiegelt(Srgb);
  }
}

// Replaces the transfer function by thresholds: for each sample value the least float that reaches
// it. The table is checked against the direct computation while it is built, and an empty result
// means that it cannot stand in for it.
std::optional<JpegXlFarbe::Stufentabelle> JpegXlFarbe::Stufentabelle::Baue(const JpegXlFarbkodierung& k, float ziel,
                                                                         std::int32_t bits) {
  // Only transfers that are one power (or none) and rise across their one branch: PQ
  // raises a power's rounding to the 79th power, and BT.709 steps down at its branch.
  const bool passend = k.Gamma > 0 || (k.Uebertragung != 1 && k.Uebertragung != 16 && k.Uebertragung != 18);
  if (bits < 1 || bits > 8 || !passend) return std::nullopt;
  Stufentabelle t;
  t.k_ = k;
  t.ziel_ = ziel;
  // The highest sample value, which is also the number of thresholds: 255 for 8 bits.
  t.hoechst_ = (1 << bits) - 1;
  auto alsFloat = [](std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
  };
  const std::uint32_t ende = kBisBits;
  auto f = [&](std::uint32_t b) { return t.Direkt(alsFloat(b)); };
  // The least float (as its bits, which order non-negative floats as their values) of
  // each sample, each searched above the previous one's.
  std::vector<std::uint32_t> grenze(static_cast<std::size_t>(t.hoechst_), ende);
  std::uint32_t unten = 0;
  for (std::int32_t s = 1; s <= t.hoechst_; ++s) {
    // Binary search over bit patterns for the first float whose sample is at least s. Thresholds
    // cannot fall as s rises, so the search starts at the previous one. If no float below ende
    // reaches s, lo ends at ende.
    std::uint32_t lo = unten, hi = ende;
    while (lo < hi) {
      const std::uint32_t m = lo + (hi - lo) / 2;
      if (f(m) >= s) hi = m;
      else lo = m + 1;
    }
    grenze[static_cast<std::size_t>(s - 1)] = lo;
    unten = lo;
  }
  // Around every threshold the samples must step as the table says: a function that
  // rises only within a power's rounding error of its true value cannot cross back
  // further out.
  constexpr std::uint32_t kFenster = 256;
  for (std::int32_t s = 1; s <= t.hoechst_; ++s) {
    const std::uint32_t g = grenze[static_cast<std::size_t>(s - 1)];
    // Sample s is not reached within the table, and so neither is a higher one.
    if (g == ende) break;
    // The bound j <= g keeps the unsigned difference from wrapping below 0.
    for (std::uint32_t j = 1; j <= kFenster && j <= g; ++j)
      if (f(g - j) >= s) return std::nullopt;
    for (std::uint32_t j = 0; j < kFenster && g + j < ende; ++j)
      if (f(g + j) < s) return std::nullopt;
  }
  if (f(0) != 0) return std::nullopt;
  // sRGB's branch, wherever it falls between the steps.
  const float knick = 0.0031308f;
  std::uint32_t kb;
  std::memcpy(&kb, &knick, 4);
  for (std::uint32_t j = kb - kFenster; j < kb + kFenster; ++j)
    if (f(j) > f(j + 1)) return std::nullopt;
  t.schwelle_.resize(grenze.size());
  for (std::size_t i = 0; i < grenze.size(); ++i) t.schwelle_[i] = alsFloat(grenze[i]);
  // One bucket for each value of the upper bits of a float. Its entry counts the thresholds at or
  // below the bucket's least float, which is the sample that float has. The extra element gives
  // ende itself a bucket.
  t.start_.resize((ende >> kVerschiebung) + 1);
  std::int32_t s = 0;
  // schwelle_[s] is the threshold of sample s + 1: with three thresholds at or below b the entry
  // is 3, and schwelle_[3] is the next to compare. As b only rises, s runs on from bucket to
  // bucket.
  for (std::size_t e = 0; e < t.start_.size(); ++e) {
    const std::uint32_t b = static_cast<std::uint32_t>(e) << kVerschiebung;
    while (s < t.hoechst_ && grenze[static_cast<std::size_t>(s)] <= b) ++s;
    t.start_[e] = s;
  }
  return t;
}

void JpegXlFarbe::Stufentabelle::Werte(const float* x, std::size_t n, std::int32_t* aus) const noexcept {
  const bool vektor = JpegXlSimd::Avx2();
  std::size_t i = 0;
  while (i < n) {
    // The lanes stop before the first eight holding a value outside the table.
    if (vektor)
      i += JpegXlSimd::Stufen(x + i, n - i, start_.data(), kVerschiebung, kBisBits >> kVerschiebung, schwelle_.data(),
                              hoechst_, aus + i);
    // Takes up to eight values singly, so the loop advances even when the vector path stops at
    // once, and then lets the vector path try again. It also handles the last values when fewer
    // than eight are left.
    for (const std::size_t bis = std::min(n, i + 8); i < bis; ++i) aus[i] = Wert(x[i]);
  }
}

// A pure power of about 0.4547: 0.5 becomes about 0.73. Clamping first cuts values outside 0 to 1
// and keeps a negative base away from std::pow.
double JpegXlFarbe::SrgbKodierer::Kodiere(double x) {
  const double v = std::clamp(x, 0.0, 1.0);
  return std::pow(v, 256.0 / 563.0);
}

// Takes the linear planes through the connection space into the device values of the embedded
// profile. An unreadable profile or one without a usable conversion throws. The first three planes
// of e must hold at least n values each.
std::vector<JpegXlEbene> JpegXlFarbe::LinearSrgbNachIcc(const std::vector<JpegXlEbene>& e, std::size_t n,
                                                        std::span<const std::uint8_t> profil, std::int32_t farbkanaele) {
  std::optional<IccProfile> ziel;
  if (!IccProfile::TryParse(profil, ziel) || !ziel)
    throw NichtUnterstuetzt("JPEG XL: das eingebettete ICC-Profil ist nicht lesbar.");
  const std::vector<std::uint8_t> srgbBytes = IccStandardProfiles::BuildMatrixTrcRgb();
  const IccProfile quelle = IccProfile::Parse(srgbBytes);
  const std::optional<IccColorConverter> wandler =
      IccColorConverter::Create(quelle, *ziel, IccRenderingIntent::RelativeColorimetric);
  if (!wandler) throw NichtUnterstuetzt("JPEG XL: in das eingebettete ICC-Profil laesst sich nicht umrechnen.");
  const std::int32_t aus = wandler->get_Backward().get_Lut().get_OutputChannels();
  // The result has no more planes than asked for and no more than the profile delivers: one colour
  // channel with a three-channel profile gives one plane.
  const std::int32_t k = std::min(farbkanaele, aus);
  std::vector<JpegXlEbene> ergebnis(static_cast<std::size_t>(std::max(k, 0)), JpegXlEbene(n));
  // Sized for the profile's channels and not for k, as the backward conversion yields a whole
  // device colour of which the first k are kept.
  std::vector<double> geraet(static_cast<std::size_t>(std::max(aus, 1)));
  for (std::size_t i = 0; i < n; ++i) {
    const double rgb[3] = {SrgbKodierer::Kodiere(e[0][i]), SrgbKodierer::Kodiere(e[1][i]),
                           SrgbKodierer::Kodiere(e[2][i])};
    const IccXyz pcs = wandler->get_Forward().ToConnectionSpace(rgb);
    wandler->get_Backward().FromConnectionSpace(pcs.X, pcs.Y, pcs.Z, geraet);
    for (std::int32_t j = 0; j < k; ++j) ergebnis[j][i] = static_cast<float>(geraet[j]);
  }
  return ergebnis;
}

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

// v * v * v + bias, and (m0 * L + m1 * M + m2 * S) * s, in the scalar loop's order.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256 Kubus(__m256 v, __m256 bias) {
  return _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(v, v), v), bias);
}

[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256 Zeile(const __m256* m, __m256 L, __m256 M,
                                                                            __m256 S, __m256 s) {
  const __m256 summe = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m[0], L), _mm256_mul_ps(m[1], M)), _mm256_mul_ps(m[2], S));
  return _mm256_mul_ps(summe, s);
}

}  // namespace

// Built for AVX2 whatever the rest of the program targets, so a caller has to ask Avx2() first.
// The return value is n rounded down to a multiple of eight.
__attribute__((target("avx2"))) std::size_t JpegXlSimd::XybNachLinear(float* X, float* Y, float* B, std::size_t n,
                                                                     const float* b, const float* c, const float* m,
                                                                     float skala) {
  const __m256 b0 = _mm256_set1_ps(b[0]), b1 = _mm256_set1_ps(b[1]), b2 = _mm256_set1_ps(b[2]);
  const __m256 c0 = _mm256_set1_ps(c[0]), c1 = _mm256_set1_ps(c[1]), c2 = _mm256_set1_ps(c[2]);
  __m256 M[9];
  for (int i = 0; i < 9; ++i) M[i] = _mm256_set1_ps(m[i]);
  const __m256 s = _mm256_set1_ps(skala);
  const std::size_t ende = n - n % 8;
  for (std::size_t i = 0; i < ende; i += 8) {
    // All three planes are loaded before the first store, because the results go back to the same
    // places.
    const __m256 x = _mm256_loadu_ps(X + i), y = _mm256_loadu_ps(Y + i), bb = _mm256_loadu_ps(B + i);
    const __m256 L = Kubus(_mm256_sub_ps(_mm256_add_ps(y, x), c0), b0);
    const __m256 Mm = Kubus(_mm256_sub_ps(_mm256_sub_ps(y, x), c1), b1);
    const __m256 S = Kubus(_mm256_sub_ps(bb, c2), b2);
    _mm256_storeu_ps(X + i, Zeile(M, L, Mm, S, s));
    _mm256_storeu_ps(Y + i, Zeile(M + 3, L, Mm, S, s));
    _mm256_storeu_ps(B + i, Zeile(M + 6, L, Mm, S, s));
  }
  return ende;
}

// Wert in eight lanes: the bucket's first sample, then up while a lane's value reaches
// its next threshold, until no lane moves.
__attribute__((target("avx2"))) std::size_t JpegXlSimd::Stufen(const float* x, std::size_t n, const std::int32_t* start,
                                                              int verschiebung, std::int32_t eimer,
                                                              const float* schwelle, std::int32_t hoechst,
                                                              std::int32_t* aus) {
  const __m256i grenze = _mm256_set1_epi32(eimer), hmax = _mm256_set1_epi32(hoechst),
                letzte = _mm256_set1_epi32(hoechst - 1);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 v = _mm256_loadu_ps(x + i);
    const __m256i index = _mm256_srli_epi32(_mm256_castps_si256(v), verschiebung);
    // Stops unless all eight indices are below the bucket count. A negative float has its top bit
    // set, and the logical shift turns that into an index beyond those of the non-negative floats.
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(grenze, index)) != -1) break;
    __m256i s = _mm256_i32gather_epi32(start, index, 4);
    for (;;) {
      const __m256i darunter = _mm256_cmpgt_epi32(hmax, s);
      // A lane already at hoechst has no next threshold. Its index is held at the last entry so
      // that the gather stays inside the table, and darunter keeps the lane from moving.
      const __m256 t = _mm256_i32gather_ps(schwelle, _mm256_min_epi32(s, letzte), 4);
      const __m256i weiter = _mm256_and_si256(darunter, _mm256_castps_si256(_mm256_cmp_ps(v, t, _CMP_GE_OQ)));
      if (_mm256_testz_si256(weiter, weiter)) break;
      // A lane that moves holds -1 in the mask, so subtracting the mask adds one.
      s = _mm256_sub_epi32(s, weiter);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aus + i), s);
  }
  return i;
}

#else

// Returning 0 reports that nothing was done, and the caller's scalar loop computes all values. The
// same holds for the conversion below.
std::size_t JpegXlSimd::Stufen(const float*, std::size_t, const std::int32_t*, int, std::int32_t, const float*,
                               std::int32_t, std::int32_t*) {
  return 0;
}

std::size_t JpegXlSimd::XybNachLinear(float*, float*, float*, std::size_t, const float*, const float*, const float*,
                                      float) {
  return 0;
}

#endif

}  // namespace ostrel::imaging
