// Dequantisation and the inverse transforms: DCT 4..64 and ADST 4/8/16 as butterfly
// stage lists, identity, Walsh-Hadamard, and the 2-D pass with its shifts and clamps.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/fehler.h"
#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_rekon_tabellen_intern.h"
#include "imaging/av1/av1_entropie.h"
#include "imaging/av1/av1_pfad_intern.h"
#include "imaging/av1/av1_werkzeuge.h"

namespace ostrel::imaging {

namespace {

using av1_hilfen::Z;
using av1_hilfen::bits64::Round2;
using av1_hilfen::CeilLog2;
using av1_hilfen::VierBis64;

constexpr std::int64_t Kosinus(int winkel) {
  const int a = winkel & 255;
  if (a <= 64) return Av1Cos128Lookup[a];
  if (a <= 128) return -Av1Cos128Lookup[128 - a];
  if (a <= 192) return -Av1Cos128Lookup[a - 128];
  return Av1Cos128Lookup[256 - a];
}

// One butterfly or Hadamard step with its indices and cosines fixed at compile time, so
// that a whole stage list becomes straight-line code.
template <Av1ButterflyOp O>
inline void Schritt(std::int64_t* T, std::int64_t lo, std::int64_t hi) {
  if constexpr (O.Op == 0) {
    constexpr std::int64_t c = Kosinus(O.Angle), s = Kosinus(O.Angle - 64);
    const std::int64_t x = T[O.A] * c - T[O.B] * s, y = T[O.A] * s + T[O.B] * c;
    const std::int64_t ra = Round2(x, 12), rb = Round2(y, 12);
    T[O.A] = O.Flip ? rb : ra;
    T[O.B] = O.Flip ? ra : rb;
  } else {
    constexpr int a = O.Flip ? O.B : O.A, b = O.Flip ? O.A : O.B;
    const std::int64_t x = T[a], y = T[b];
    T[a] = std::clamp(x + y, lo, hi);
    T[b] = std::clamp(x - y, lo, hi);
  }
}

template <const auto& Ops, std::size_t... I>
inline void Stufen(std::int64_t* T, int r, std::index_sequence<I...>) {
  const std::int64_t lo = -(std::int64_t{1} << (r - 1)), hi = (std::int64_t{1} << (r - 1)) - 1;
  (Schritt<Ops[I]>(T, lo, hi), ...);
}

template <const auto& Perm, const auto& Ops>
void Dct(std::int64_t* T, int r) {
  constexpr std::size_t N = std::size(Perm);
  std::int64_t kopie[N];
  std::copy(T, T + N, kopie);
  for (std::size_t i = 0; i < N; ++i) T[i] = kopie[Perm[i]];
  Stufen<Ops>(T, r, std::make_index_sequence<std::size(Ops)>{});
}

template <const auto& Ein, const auto& Ops, const auto& Aus, const auto& Neg>
void Adst(std::int64_t* T, int r) {
  constexpr std::size_t N = std::size(Ein);
  std::int64_t kopie[N];
  std::copy(T, T + N, kopie);
  for (std::size_t i = 0; i < N; ++i) T[i] = kopie[Ein[i]];
  Stufen<Ops>(T, r, std::make_index_sequence<std::size(Ops)>{});
  std::copy(T, T + N, kopie);
  for (std::size_t i = 0; i < N; ++i) T[i] = Neg[i] ? -kopie[Aus[i]] : kopie[Aus[i]];
}

// The column pass over L columns at once in 32-bit lanes, for a column clamp of 16 bits
// (8 and 10 bits): inputs within 16 bits, cosines within 2^12, so that no sum of two
// products reaches 2^31 and every result equals the 64-bit pass.
template <Av1ButterflyOp O, int L>
inline void SchrittL(std::int32_t (*T)[L], std::int32_t lo, std::int32_t hi) {
  if constexpr (O.Op == 0) {
    constexpr std::int32_t c = static_cast<std::int32_t>(Kosinus(O.Angle));
    constexpr std::int32_t s = static_cast<std::int32_t>(Kosinus(O.Angle - 64));
    for (int l = 0; l < L; ++l) {
      const std::int32_t a = T[O.A][l], b = T[O.B][l];
      const std::int32_t x = (a * c - b * s + 2048) >> 12, y = (a * s + b * c + 2048) >> 12;
      T[O.A][l] = O.Flip ? y : x;
      T[O.B][l] = O.Flip ? x : y;
    }
  } else {
    constexpr int ia = O.Flip ? O.B : O.A, ib = O.Flip ? O.A : O.B;
    for (int l = 0; l < L; ++l) {
      const std::int32_t x = T[ia][l], y = T[ib][l];
      T[ia][l] = std::clamp(x + y, lo, hi);
      T[ib][l] = std::clamp(x - y, lo, hi);
    }
  }
}

template <const auto& Ops, int L, std::size_t... I>
inline void StufenL(std::int32_t (*T)[L], std::index_sequence<I...>) {
  (SchrittL<Ops[I], L>(T, -32768, 32767), ...);
}

template <int L, std::size_t N>
void PermutiereL(std::int32_t (*T)[L], const std::uint8_t (&perm)[N], const bool* neg = nullptr) {
  std::int32_t kopie[N][L];
  std::copy(&T[0][0], &T[0][0] + N * L, &kopie[0][0]);
  for (std::size_t i = 0; i < N; ++i)
    for (int l = 0; l < L; ++l) T[i][l] = neg && neg[i] ? -kopie[perm[i]][l] : kopie[perm[i]][l];
}

// `Geordnet`: the caller has put the inputs in the stages' order and applies the output
// order and signs itself (the AVX2 moves do both on their way), so no copy is made here.
template <const auto& Perm, const auto& Ops, int L, bool Geordnet>
void DctL(std::int32_t (*T)[L]) {
  if constexpr (!Geordnet) PermutiereL<L>(T, Perm);
  StufenL<Ops, L>(T, std::make_index_sequence<std::size(Ops)>{});
}

template <const auto& Ein, const auto& Ops, const auto& Aus, const auto& Neg, int L, bool Geordnet>
void AdstL(std::int32_t (*T)[L]) {
  if constexpr (!Geordnet) PermutiereL<L>(T, Ein);
  StufenL<Ops, L>(T, std::make_index_sequence<std::size(Ops)>{});
  if constexpr (!Geordnet) PermutiereL<L>(T, Aus, Neg);
}

// The orders a lane pass of SpaltenL applies before and after its stages: the input
// order, and for the ADST the output order with its signs.
struct Folgen {
  const std::uint8_t* Ein = nullptr;
  const std::uint8_t* Aus = nullptr;
  const bool* Neg = nullptr;
};
inline Folgen FolgenVon(int log2N, bool dct) {
  if (dct) {
    switch (log2N) {
      case 2: return {Av1DctPermutation2};
      case 3: return {Av1DctPermutation3};
      case 4: return {Av1DctPermutation4};
      case 5: return {Av1DctPermutation5};
      default: return {Av1DctPermutation6};
    }
  }
  if (log2N == 3) return {Av1AdstInPermutation3, Av1AdstOutPermutation3, Av1AdstOutNegate3};
  return {Av1AdstInPermutation4, Av1AdstOutPermutation4, Av1AdstOutNegate4};
}

// For the DCTs and ADST 8 and 16 (the caller runs the 64-bit pass for the others).
template <int L, bool Geordnet = false>
bool SpaltenL(std::int32_t (*T)[L], int log2H, bool dct) {
  if (dct) {
    switch (log2H) {
      case 2: DctL<Av1DctPermutation2, Av1DctOps2, L, Geordnet>(T); return true;
      case 3: DctL<Av1DctPermutation3, Av1DctOps3, L, Geordnet>(T); return true;
      case 4: DctL<Av1DctPermutation4, Av1DctOps4, L, Geordnet>(T); return true;
      case 5: DctL<Av1DctPermutation5, Av1DctOps5, L, Geordnet>(T); return true;
      default: DctL<Av1DctPermutation6, Av1DctOps6, L, Geordnet>(T); return true;
    }
  }
  if (log2H == 3) {
    AdstL<Av1AdstInPermutation3, Av1AdstOps3, Av1AdstOutPermutation3, Av1AdstOutNegate3, L, Geordnet>(T);
    return true;
  }
  if (log2H == 4) {
    AdstL<Av1AdstInPermutation4, Av1AdstOps4, Av1AdstOutPermutation4, Av1AdstOutNegate4, L, Geordnet>(T);
    return true;
  }
  return false;
}

void Adst4(std::int64_t* T) {
  std::int64_t s[7];
  s[0] = 1321 * T[0];
  s[1] = 2482 * T[0];
  s[2] = 3344 * T[1];
  s[3] = 3803 * T[2];
  s[4] = 1321 * T[2];
  s[5] = 2482 * T[3];
  s[6] = 3803 * T[3];
  const std::int64_t a7 = T[0] - T[2];
  const std::int64_t b7 = a7 + T[3];
  s[0] = s[0] + s[3];
  s[1] = s[1] - s[4];
  s[3] = s[2];
  s[2] = 3344 * b7;
  s[0] = s[0] + s[5];
  s[1] = s[1] - s[6];
  std::int64_t x[4];
  x[0] = s[0] + s[3];
  x[1] = s[1] + s[3];
  x[2] = s[2];
  x[3] = s[0] + s[1];
  x[3] = x[3] - s[3];
  for (int i = 0; i < 4; ++i) T[i] = Round2(x[i], 12);
}

}  // namespace

int Av1Dequantization::DepthRow(int bitDepth) {
  if (bitDepth == 8) return 0;
  if (bitDepth == 10) return 1;
  if (bitDepth == 12) return 2;
  throw BereichsFehler("bitDepth", std::to_string(bitDepth), "AV1: nur 8, 10 oder 12 Bit.");
}

std::int32_t Av1Dequantization::DcQuant(int qindex, int bitDepth) {
  return Av1DcQlookup[DepthRow(bitDepth)][std::clamp(qindex, 0, 255)];
}

std::int32_t Av1Dequantization::AcQuant(int qindex, int bitDepth) {
  return Av1AcQlookup[DepthRow(bitDepth)][std::clamp(qindex, 0, 255)];
}

int Av1Dequantization::Denominator(int w, int h) noexcept {
  const int flaeche = w * h;  // 32x64, 64x32, 64x64: 4; 16x32 up to 32x32, 16x64, 64x16: 2
  return flaeche >= 2048 ? 4 : flaeche >= 512 ? 2 : 1;
}

std::vector<std::int32_t> Av1Dequantization::Dequantize(std::span<const std::int32_t> koeff, int w, int h,
                                                        int dcIndex, int acIndex, int bitDepth) {
  std::vector<std::int32_t> aus;
  if (VierBis64(w) && VierBis64(h)) aus.resize(Z(std::min(w, 32) * std::min(h, 32)));
  DequantizeInto(koeff, w, h, dcIndex, acIndex, bitDepth, aus);
  return aus;
}

namespace {

// The top-left `zeilen` x `spalten` of a min(w,32) x min(h,32) block (checked by the
// callers): the product in 64 bits, its magnitude masked to 24 bits, divided by the
// denominator (1, 2 or 4 dividing a non-negative value: a shift), signed and clamped.
void DequantisiereEcke(std::span<const std::int32_t> koeff, int w, int h, std::int64_t dcQ, std::int64_t acQ,
                       int bitDepth, std::span<std::int32_t> aus, int zeilen, int spalten) {
  const int bw = std::min(w, 32);
  const int denomShift = Av1Dequantization::Denominator(w, h) >> 1;
  const std::int64_t hi = (std::int64_t{1} << (bitDepth + 7)) - 1, lo = -(std::int64_t{1} << (bitDepth + 7));
  // Without a branch per value: most are zero, in no order a predictor learns, and a zero
  // comes out as zero anyway.
  auto eins = [&](int k, std::int64_t q) {
    const std::int64_t prod = koeff[Z(k)] * q;
    const std::int64_t betrag = ((prod < 0 ? -prod : prod) & 0xFFFFFF) >> denomShift;
    aus[Z(k)] = static_cast<std::int32_t>(std::clamp(prod < 0 ? -betrag : betrag, lo, hi));
  };
  for (int i = 0; i < zeilen; ++i)
    for (int j = 0; j < spalten; ++j) eins(i * bw + j, i == 0 && j == 0 ? dcQ : acQ);
}

}  // namespace

void Av1Dequantization::DequantizeInto(std::span<const std::int32_t> koeff, int w, int h, int dcIndex, int acIndex,
                                       int bitDepth, std::span<std::int32_t> aus) {
  if (!VierBis64(w)) throw BereichsFehler("txWidth", std::to_string(w), "AV1: 4 bis 64 als Zweierpotenz.");
  if (!VierBis64(h)) throw BereichsFehler("txHeight", std::to_string(h), "AV1: 4 bis 64 als Zweierpotenz.");
  const int bw = std::min(w, 32), bh = std::min(h, 32);
  if (static_cast<int>(koeff.size()) < bw * bh)
    throw BereichsFehler("coefficients", std::to_string(koeff.size()),
                         "AV1: " + std::to_string(w) + "x" + std::to_string(h) + " braucht " +
                             std::to_string(bw * bh) + " Koeffizienten.");
  if (static_cast<int>(aus.size()) < bw * bh)
    throw BereichsFehler("out", std::to_string(aus.size()),
                         "AV1: der Ausgabepuffer fasst " + std::to_string(bw * bh) + " Werte nicht.");
  DequantisiereEcke(koeff, w, h, DcQuant(dcIndex, bitDepth), AcQuant(acIndex, bitDepth), bitDepth, aus, bh, bw);
}

void Av1Dequantization::DequantizeCorner(std::span<const std::int32_t> koeff, int w, int h, int dcIndex, int acIndex,
                                         int bitDepth, std::span<std::int32_t> aus, int zeilen, int spalten) {
  const int bw = std::min(w, 32), bh = std::min(h, 32);
  if (!VierBis64(w) || !VierBis64(h) || static_cast<int>(koeff.size()) < bw * bh ||
      static_cast<int>(aus.size()) < bw * bh) {
    DequantizeInto(koeff, w, h, dcIndex, acIndex, bitDepth, aus);  // its checks and messages
    return;
  }
  DequantisiereEcke(koeff, w, h, DcQuant(dcIndex, bitDepth), AcQuant(acIndex, bitDepth), bitDepth, aus,
                    std::clamp(zeilen, 0, bh), std::clamp(spalten, 0, bw));
}

std::int64_t Av1InverseTransform::Cos128(int angle) noexcept { return Kosinus(angle); }

bool Av1InverseTransform::FlipUpDown(Av1TransformType t) noexcept {
  using T = Av1TransformType;
  return t == T::FlipadstDct || t == T::FlipadstFlipadst || t == T::FlipadstAdst || t == T::VFlipadst;
}
bool Av1InverseTransform::FlipLeftRight(Av1TransformType t) noexcept {
  using T = Av1TransformType;
  return t == T::DctFlipadst || t == T::FlipadstFlipadst || t == T::AdstFlipadst || t == T::HFlipadst;
}
bool Av1InverseTransform::RowIsDct(Av1TransformType t) noexcept {
  using T = Av1TransformType;
  return t == T::DctDct || t == T::AdstDct || t == T::FlipadstDct || t == T::HDct;
}
bool Av1InverseTransform::RowIsAdst(Av1TransformType t) noexcept {
  using T = Av1TransformType;
  return t == T::DctAdst || t == T::AdstAdst || t == T::DctFlipadst || t == T::FlipadstFlipadst ||
         t == T::AdstFlipadst || t == T::FlipadstAdst || t == T::HAdst || t == T::HFlipadst;
}
bool Av1InverseTransform::ColumnIsDct(Av1TransformType t) noexcept {
  using T = Av1TransformType;
  return t == T::DctDct || t == T::DctAdst || t == T::DctFlipadst || t == T::VDct;
}
bool Av1InverseTransform::ColumnIsAdst(Av1TransformType t) noexcept {
  using T = Av1TransformType;
  return t == T::AdstDct || t == T::AdstAdst || t == T::FlipadstDct || t == T::FlipadstFlipadst ||
         t == T::AdstFlipadst || t == T::FlipadstAdst || t == T::VAdst || t == T::VFlipadst;
}

void Av1InverseTransform::InverseDct(std::span<std::int64_t> line, int n, int r) {
  std::int64_t* T = line.data();
  switch (n) {
    case 2: Dct<Av1DctPermutation2, Av1DctOps2>(T, r); break;
    case 3: Dct<Av1DctPermutation3, Av1DctOps3>(T, r); break;
    case 4: Dct<Av1DctPermutation4, Av1DctOps4>(T, r); break;
    case 5: Dct<Av1DctPermutation5, Av1DctOps5>(T, r); break;
    default: Dct<Av1DctPermutation6, Av1DctOps6>(T, r); break;
  }
}

void Av1InverseTransform::InverseAdst(std::span<std::int64_t> line, int n, int r) {
  std::int64_t* T = line.data();
  if (n == 2)
    Adst4(T);
  else if (n == 3)
    Adst<Av1AdstInPermutation3, Av1AdstOps3, Av1AdstOutPermutation3, Av1AdstOutNegate3>(T, r);
  else
    Adst<Av1AdstInPermutation4, Av1AdstOps4, Av1AdstOutPermutation4, Av1AdstOutNegate4>(T, r);
}

void Av1InverseTransform::InverseWalshHadamard(std::span<std::int64_t> T, int shift) {
  std::int64_t a = T[0] >> shift, c = T[1] >> shift, d = T[2] >> shift, b = T[3] >> shift;
  a += c;
  d -= b;
  const std::int64_t e = (a - d) >> 1;
  b = e - b;
  c = e - c;
  a -= b;
  d += c;
  T[0] = a;
  T[1] = b;
  T[2] = c;
  T[3] = d;
}

void Av1InverseTransform::InverseIdentity(std::span<std::int64_t> T, int n) {
  const std::size_t len = std::size_t{1} << n;
  for (std::size_t i = 0; i < len && i < T.size(); ++i) {
    if (n == 2)
      T[i] = Round2(T[i] * 5793, 12);
    else if (n == 3)
      T[i] = T[i] * 2;
    else if (n == 4)
      T[i] = Round2(T[i] * 11586, 12);
    else
      T[i] = T[i] * 4;
  }
}

std::vector<std::int64_t> Av1InverseTransform::Inverse2D(std::span<const std::int64_t> dequant,
                                                         Av1TransformSize txSize, Av1TransformType txType,
                                                         int bitDepth, bool lossless) {
  std::vector<std::int64_t> aus;
  Inverse2DInto(dequant, txSize, txType, bitDepth, lossless, aus);
  return aus;
}

namespace {

#if OSTREL_AV1_AVX2_MOEGLICH
// The moves between the blocks and the lanes, eight by eight in AVX2 registers: what the
// scalar loops of the 2-D pass below do one value at a time, with the same values.
OSTREL_AV1_AVX2 inline void Transponiere(__m256i* r) {
  const __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]), t1 = _mm256_unpackhi_epi32(r[0], r[1]);
  const __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]), t3 = _mm256_unpackhi_epi32(r[2], r[3]);
  const __m256i t4 = _mm256_unpacklo_epi32(r[4], r[5]), t5 = _mm256_unpackhi_epi32(r[4], r[5]);
  const __m256i t6 = _mm256_unpacklo_epi32(r[6], r[7]), t7 = _mm256_unpackhi_epi32(r[6], r[7]);
  const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
  const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
  const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
  const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
  r[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
  r[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
  r[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
  r[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
  r[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
  r[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
  r[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
  r[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
}


// Rows i0..i0+7 of the compact coefficients (row length bw; zero from column `spalten`
// and past bw) into T[j][l]; whether all are zero and whether all lie within 16 bits.
// Column j goes to T[nach[j]], in the stages' input order.
OSTREL_AV1_AVX2 inline void ZeilenHolen(const std::int32_t* dequant, int bw, int i0, int w, int spalten,
                                        std::int32_t (*T)[8], const std::uint8_t* nach, bool& leer, bool& passt) {
  const int bis = std::min(spalten, bw);
  __m256i oder = _mm256_setzero_si256(), ausser = _mm256_setzero_si256();
  const __m256i hoch = _mm256_set1_epi32(32767), tief = _mm256_set1_epi32(-32768);
  const __m256i spalte = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (int j = 0; j < w; j += 8) {
    __m256i r[8];
    if (j >= bis) {
      for (int c = 0; c < 8; ++c) _mm256_store_si256(reinterpret_cast<__m256i*>(T[nach[j + c]]), _mm256_setzero_si256());
      continue;
    }
    const __m256i innen = _mm256_cmpgt_epi32(_mm256_set1_epi32(bis - j), spalte);
    for (int l = 0; l < 8; ++l) {
      r[l] = _mm256_and_si256(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dequant + static_cast<std::ptrdiff_t>(i0 + l) * bw + j)),
          innen);
      oder = _mm256_or_si256(oder, r[l]);
      ausser = _mm256_or_si256(ausser, _mm256_or_si256(_mm256_cmpgt_epi32(r[l], hoch), _mm256_cmpgt_epi32(tief, r[l])));
    }
    Transponiere(r);
    for (int c = 0; c < 8; ++c) _mm256_store_si256(reinterpret_cast<__m256i*>(T[nach[j + c]]), r[c]);
  }
  leer = _mm256_testz_si256(oder, oder);
  passt = _mm256_testz_si256(ausser, ausser);
}

// Output j of the stages in the transform's order: T[j], or for the ADST the signed
// T[Aus[j]].
OSTREL_AV1_AVX2 inline __m256i Ausgang(std::int32_t (*T)[8], const Folgen& f, int j) {
  if (!f.Aus) return _mm256_load_si256(reinterpret_cast<const __m256i*>(T[j]));
  const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(T[f.Aus[j]]));
  return f.Neg[j] ? _mm256_sub_epi32(_mm256_setzero_si256(), v) : v;
}

// The outputs back to rows i0..i0+7 of the block (row length w), rounded by `shift` and
// clamped: Round2 as the bit below the shift added to the shifted value, which cannot
// overflow.
OSTREL_AV1_AVX2 inline void ZeilenAblegen(std::int32_t (*T)[8], const Folgen& f, int i0, int w, int shift,
                                          std::int32_t lo, std::int32_t hi, std::int32_t* block) {
  const __m256i vlo = _mm256_set1_epi32(lo), vhi = _mm256_set1_epi32(hi), eins = _mm256_set1_epi32(1);
  const __m128i s = _mm_cvtsi32_si128(shift), s1 = _mm_cvtsi32_si128(shift > 0 ? shift - 1 : 0);
  for (int j = 0; j < w; j += 8) {
    __m256i r[8];
    for (int c = 0; c < 8; ++c) r[c] = Ausgang(T, f, j + c);
    Transponiere(r);
    for (int l = 0; l < 8; ++l) {
      __m256i v = r[l];
      if (shift > 0) v = _mm256_add_epi32(_mm256_sra_epi32(v, s), _mm256_and_si256(_mm256_sra_epi32(v, s1), eins));
      v = _mm256_min_epi32(_mm256_max_epi32(v, vlo), vhi);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + static_cast<std::ptrdiff_t>(i0 + l) * w + j), v);
    }
  }
}

// Columns j0..j0+7 of the block's h rows into T[i][l], row ein[i] to T[i].
OSTREL_AV1_AVX2 inline void SpaltenHolen(const std::int32_t* block, int w, int h, int j0, std::int32_t (*T)[8],
                                         const std::uint8_t* ein) {
  for (int i = 0; i < h; ++i) {
    const std::int32_t* z = block + static_cast<std::ptrdiff_t>(ein[i]) * w + j0;
    _mm256_store_si256(reinterpret_cast<__m256i*>(T[i]), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z)));
  }
}

// The outputs back to columns j0..j0+7 as (T + 8) >> 4.
OSTREL_AV1_AVX2 inline void SpaltenAblegen(std::int32_t (*T)[8], const Folgen& f, int w, int h, int j0,
                                           std::int32_t* block) {
  const __m256i acht = _mm256_set1_epi32(8);
  for (int i = 0; i < h; ++i) {
    const __m256i v = Ausgang(T, f, i);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + static_cast<std::ptrdiff_t>(i) * w + j0),
                        _mm256_srai_epi32(_mm256_add_epi32(v, acht), 4));
  }
}
#endif

// The 2-D pass over coefficients read through `koeff(i, j)` (row i, column j, both
// below 32); the public forms differ only in how they hold them.
// `Avx2` (only from KompaktAvx2) moves the values between the block and the lanes in AVX2
// registers; `roh` then reads the compact coefficients directly (row length `rohBreite`).
// B is the block's value type: 64 bits for the public form, 32 for the compact one.
template <bool Spuren, bool Avx2 = false, class B = std::int64_t, class Lies>
void Zweidimensional(const Lies& koeff, Av1TransformSize txSize, Av1TransformType txType, int bitDepth,
                     bool lossless, std::vector<B>& block, int nullAbZeile = 32, int nullAbSpalte = 32,
                     const std::int32_t* roh = nullptr, int rohBreite = 0) {
  const int ts = static_cast<int>(txSize);
  const int w = Av1TransformSizeInfo::Width(txSize), h = Av1TransformSizeInfo::Height(txSize);
  const int log2W = CeilLog2(w), log2H = CeilLog2(h);
  const int rowShift = lossless ? 0 : Av1TransformRowShift[ts];
  const int colShift = lossless ? 0 : 4;
  const int colClamp = std::max(bitDepth + 6, 16);
  const std::int64_t lo = -(std::int64_t{1} << (colClamp - 1)), hi = (std::int64_t{1} << (colClamp - 1)) - 1;
  block.assign(Z(w * h), 0);
  std::int64_t line[64];
  const std::span<std::int64_t> L(line, 64);
  const bool rechteck = log2W - log2H == 1 || log2H - log2W == 1;
  // Rows past 32 (and past the caller's bound) hold no coefficients; every transform
  // maps zeros to zeros.
  const int zeilen = std::min({h, 32, nullAbZeile});
  const int spalten = std::min(32, nullAbSpalte);
  int i0 = 0;
  const bool zeileDct = Av1InverseTransform::RowIsDct(txType), zeileAdst = Av1InverseTransform::RowIsAdst(txType);
  if (Spuren && !lossless && bitDepth == 8 && w >= 8 && (zeileDct || (zeileAdst && (log2W == 3 || log2W == 4)))) {
    // At 8 bits the row pass clamps to 16 bits as the columns do: eight rows in 32-bit
    // lanes, as long as their coefficients lie within 16 bits (the dequantiser's range).
    constexpr int L = 8;
    alignas(32) std::int32_t T[64][L];
    // The AVX2 moves put the columns in the stages' input order as they transpose them.
    [[maybe_unused]] const Folgen folgeZeile = FolgenVon(log2W, zeileDct);
    [[maybe_unused]] std::uint8_t nachZeile[64];
    if constexpr (Avx2)
      for (int j = 0; j < w; ++j) nachZeile[folgeZeile.Ein[j]] = static_cast<std::uint8_t>(j);
    // Whole groups of eight rows up to the bound, as far as rows exist (the rows past the
    // bound read as the zeros they are).
    const int bisLanes = std::min(std::min(h, 32), (zeilen + L - 1) / L * L);
    for (; i0 + L <= bisLanes; i0 += L) {
      bool leer = true, passt = true;
#if OSTREL_AV1_AVX2_MOEGLICH
      if constexpr (Avx2) {
        ZeilenHolen(roh, rohBreite, i0, w, spalten, T, nachZeile, leer, passt);
      } else
#endif
      {
        for (int j = 0; j < w; ++j)
          for (int l = 0; l < L; ++l) {
            const std::int64_t v = j < spalten ? koeff(i0 + l, j) : 0;
            leer = leer && v == 0;
            passt = passt && v >= -32768 && v <= 32767;
            T[j][l] = static_cast<std::int32_t>(v);
          }
      }
      if (leer) continue;
      if (!passt) break;  // the 64-bit pass below takes these rows on
      if (rechteck)
        for (int j = 0; j < w; ++j)
          for (int l = 0; l < L; ++l) T[j][l] = (T[j][l] * 2896 + 2048) >> 12;
#if OSTREL_AV1_AVX2_MOEGLICH
      if constexpr (Avx2) {
        SpaltenL<L, true>(T, log2W, zeileDct);
        ZeilenAblegen(T, folgeZeile, i0, w, rowShift, static_cast<std::int32_t>(lo), static_cast<std::int32_t>(hi),
                      block.data());
        continue;
      }
#endif
      SpaltenL<L>(T, log2W, zeileDct);
      for (int l = 0; l < L; ++l)
        for (int j = 0; j < w; ++j)
          block[Z((i0 + l) * w + j)] = static_cast<B>(std::clamp(Round2(T[j][l], rowShift), lo, hi));
    }
  }
  for (int i = i0; i < zeilen; ++i) {
    bool leer = true;
    for (int j = 0; j < w; ++j) {
      line[j] = j < spalten ? koeff(i, j) : 0;
      leer = leer && line[j] == 0;
    }
    if (leer) continue;
    if (rechteck)
      for (int j = 0; j < w; ++j) line[j] = Round2(line[j] * 2896, 12);
    if (lossless)
      Av1InverseTransform::InverseWalshHadamard(L, 2);
    else if (Av1InverseTransform::RowIsDct(txType))
      Av1InverseTransform::InverseDct(L, log2W, bitDepth + 8);
    else if (Av1InverseTransform::RowIsAdst(txType))
      Av1InverseTransform::InverseAdst(L, log2W, bitDepth + 8);
    else
      Av1InverseTransform::InverseIdentity(L, log2W);
    for (int j = 0; j < w; ++j) block[Z(i * w + j)] = static_cast<B>(std::clamp(Round2(line[j], rowShift), lo, hi));
  }
  int j0 = 0;
  const bool dct = Av1InverseTransform::ColumnIsDct(txType), adst = Av1InverseTransform::ColumnIsAdst(txType);
  if (Spuren && !lossless && colClamp == 16 && (dct || (adst && (log2H == 3 || log2H == 4)))) {
    constexpr int L = 8;
    alignas(32) std::int32_t T[64][L];
    for (; j0 + L <= w; j0 += L) {
#if OSTREL_AV1_AVX2_MOEGLICH
      if constexpr (Avx2) {
        const Folgen f = FolgenVon(log2H, dct);
        SpaltenHolen(block.data(), w, h, j0, T, f.Ein);
        SpaltenL<L, true>(T, log2H, dct);
        SpaltenAblegen(T, f, w, h, j0, block.data());
        continue;
      }
#endif
      for (int i = 0; i < h; ++i)
        for (int l = 0; l < L; ++l) T[i][l] = static_cast<std::int32_t>(block[Z(i * w + j0 + l)]);
      SpaltenL<L>(T, log2H, dct);
      for (int i = 0; i < h; ++i)
        for (int l = 0; l < L; ++l) block[Z(i * w + j0 + l)] = static_cast<B>((T[i][l] + 8) >> 4);
    }
  }
  for (int j = j0; j < w; ++j) {
    for (int i = 0; i < h; ++i) line[i] = block[Z(i * w + j)];
    if (lossless)
      Av1InverseTransform::InverseWalshHadamard(L, 0);
    else if (Av1InverseTransform::ColumnIsDct(txType))
      Av1InverseTransform::InverseDct(L, log2H, colClamp);
    else if (Av1InverseTransform::ColumnIsAdst(txType))
      Av1InverseTransform::InverseAdst(L, log2H, colClamp);
    else
      Av1InverseTransform::InverseIdentity(L, log2H);
    for (int i = 0; i < h; ++i) block[Z(i * w + j)] = static_cast<B>(Round2(line[i], colShift));
  }
}

void PruefeGroesse(Av1TransformSize txSize) {
  const int ts = static_cast<int>(txSize);
  if (ts < 0 || ts > 18) throw BereichsFehler("txSize", std::to_string(ts), "AV1: die Transformationsgroesse gibt es nicht.");
}

}  // namespace

void Av1InverseTransform::Inverse2DInto(std::span<const std::int64_t> dequant, Av1TransformSize txSize,
                                        Av1TransformType txType, int bitDepth, bool lossless,
                                        std::vector<std::int64_t>& block) {
  if (dequant.data() == nullptr && dequant.empty())
    throw NullArgumentFehler("dequant", "AV1: ohne Koeffizienten gibt es keine Ruecktransformation.");
  PruefeGroesse(txSize);
  const int w = Av1TransformSizeInfo::Width(txSize), h = Av1TransformSizeInfo::Height(txSize);
  if (static_cast<int>(dequant.size()) < w * h)
    throw UngueltigeDaten("AV1: der Koeffizientensatz ist mit " + std::to_string(dequant.size()) +
                          " Werten zu klein fuer einen Block von " + std::to_string(w) + " mal " + std::to_string(h) +
                          ".");
  Zweidimensional<false>([&](int i, int j) { return dequant[Z(i * w + j)]; }, txSize, txType, bitDepth, lossless, block);
}

namespace {

void KompaktSchlicht(const std::int32_t* dequant, int bw, Av1TransformSize txSize, Av1TransformType txType,
                     int bitDepth, bool lossless, std::vector<std::int32_t>& block, int zeilen, int spalten) {
  Zweidimensional<true, false, std::int32_t>([&](int i, int j) { return std::int64_t{dequant[Z(i * bw + j)]}; }, txSize, txType, bitDepth,
                        lossless, block, zeilen, spalten);
}

// The same pass compiled for AVX2, everything it calls inlined into it, so that the
// eight 32-bit lanes of the column and row passes are one register (and their products
// one instruction, which SSE2 lacks). Only called where the processor has AVX2.
OSTREL_AV1_AVX2
void KompaktAvx2(const std::int32_t* dequant, int bw, Av1TransformSize txSize, Av1TransformType txType, int bitDepth,
                 bool lossless, std::vector<std::int32_t>& block, int zeilen, int spalten) {
  Zweidimensional<true, true, std::int32_t>(
      [&](int i, int j) { return std::int64_t{dequant[Z(i * bw + j)]}; }, txSize, txType, bitDepth, lossless, block,
      zeilen, spalten, dequant, bw);
}

}  // namespace

void Av1InverseTransform::Inverse2DCompact(std::span<const std::int32_t> dequant, Av1TransformSize txSize,
                                           Av1TransformType txType, int bitDepth, bool lossless,
                                           std::vector<std::int32_t>& block, int zeilen, int spalten) {
  PruefeGroesse(txSize);
  const int bw = std::min(Av1TransformSizeInfo::Width(txSize), 32);
  const int bh = std::min(Av1TransformSizeInfo::Height(txSize), 32);
  if (static_cast<int>(dequant.size()) < bw * bh)
    throw UngueltigeDaten("AV1: der Koeffizientensatz ist mit " + std::to_string(dequant.size()) +
                          " Werten zu klein fuer " + std::to_string(bw) + " mal " + std::to_string(bh) + ".");
  // A block of its DC coefficient alone (the most frequent one in smooth pictures) under
  // DCT both ways: each pass turns a lone first input into equal outputs, one rotation by
  // a quarter and the clamps; the result is that constant everywhere.
  zeilen = std::clamp(zeilen, 0, bh);
  spalten = std::clamp(spalten, 0, bw);
  auto nurDc = [&] {
    for (int i = 0; i < zeilen; ++i)
      for (int j = i == 0 ? 1 : 0; j < spalten; ++j)
        if (dequant[Z(i * bw + j)] != 0) return false;
    return true;
  };
  if (!lossless && txType == Av1TransformType::DctDct && nurDc()) {
    const int w = Av1TransformSizeInfo::Width(txSize), h = Av1TransformSizeInfo::Height(txSize);
    const int log2W = CeilLog2(w), log2H = CeilLog2(h);
    const int colClamp = std::max(bitDepth + 6, 16);
    const std::int64_t lo = -(std::int64_t{1} << (colClamp - 1)), hi = (std::int64_t{1} << (colClamp - 1)) - 1;
    const std::int64_t rlo = -(std::int64_t{1} << (bitDepth + 7)), rhi = (std::int64_t{1} << (bitDepth + 7)) - 1;
    std::int64_t v = dequant[0];
    if (log2W - log2H == 1 || log2H - log2W == 1) v = Round2(v * 2896, 12);
    v = std::clamp(Round2(v * 2896, 12), rlo, rhi);
    v = std::clamp(Round2(v, Av1TransformRowShift[static_cast<int>(txSize)]), lo, hi);
    v = Round2(std::clamp(Round2(v * 2896, 12), lo, hi), 4);
    block.assign(Z(w * h), static_cast<std::int32_t>(v));
    return;
  }
  if (Av1Avx2Lanes())
    KompaktAvx2(dequant.data(), bw, txSize, txType, bitDepth, lossless, block, zeilen, spalten);
  else
    KompaktSchlicht(dequant.data(), bw, txSize, txType, bitDepth, lossless, block, zeilen, spalten);
}

}  // namespace ostrel::imaging
