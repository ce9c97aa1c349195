// VP8 reconstruction: intra prediction in the work area, inverse transforms, the loop
// filter over the finished frame, and the conversion of the 4:2:0 planes to RGBA.
//
// Prediction reads only unfiltered neighbours (the saved top rows and the work area),
// which is why the loop filter can wait until the whole frame is built.

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "base/prozessor.h"
#include "imaging/color/farbstufe.h"
#include "imaging/webp/vp8_frame_intern.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ostrel::imaging::vp8 {
namespace {

// Turns the parsed macroblocks of a key frame into pixels. ReconstructRow predicts each macroblock
// in the Arbeit work area, adds its residual through the transform functions, keeps its unfiltered
// bottom row for the row below and copies the block into the planes; DoFilter then smooths the
// planes in place, and ToRgba or ToBgra convert finished rows. AllocatePlanes has to run first,
// because it sizes the planes and row buffers and derives the filter strengths from the parsed
// headers. Macroblock rows go from top to bottom in both reconstruction and filtering. Setting
// NurSkalar switches the transforms, the normal loop filter and the colour conversion to their
// scalar forms, which give the same bytes.
inline std::uint8_t Clip1(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
// Limits a difference of two pixels, which can span -255 to 255, to the range of a signed byte.
inline int Sclip1(int v) { return v < -128 ? -128 : v > 127 ? 127 : v; }
// Applied after a shift by 3, this equals limiting the sum to a signed byte before the shift: 127
// >> 3 is 15 and -128 >> 3 is -16.
inline int Sclip2(int v) { return v < -16 ? -16 : v > 15 ? 15 : v; }
// Weights 1, 2, 1 with rounding. Three pixels of 255 give 1022 >> 2 = 255, so no clipping is
// needed.
inline std::uint8_t Avg3(int a, int b, int c) { return static_cast<std::uint8_t>((a + 2 * b + c + 2) >> 2); }
inline std::uint8_t Avg2(int a, int b) { return static_cast<std::uint8_t>((a + b + 1) >> 1); }

// ---- Prediction ----------------------------------------------------------------------

// The block size is a template argument: with n fixed, the row copies and fills are
// single moves.
template <int n>
void Fill(std::uint8_t* d, int wert) {
  // memset uses just the low byte of wert, so callers pass 0 to 255; a rounded mean of pixels
  // cannot leave that range.
  for (int r = 0; r < n; ++r) std::memset(d + r * BPS, wert, static_cast<std::size_t>(n));
}

// Each pixel is its left neighbour plus the change from the corner to the pixel above it. With
// left 200, above 180 and corner 100 the sum is 280, which Clip1 stores as 255.
template <int n>
void TrueMotionSkalarN(std::uint8_t* d) {
  const std::uint8_t* oben = d - BPS;
  const int ecke = oben[-1];
  for (int r = 0; r < n; ++r) {
    const int links = d[r * BPS - 1];
    for (int c = 0; c < n; ++c) d[r * BPS + c] = Clip1(links + oben[c] - ecke);
  }
}

// The compiler left the loops above scalar (it cannot tell the rows from the border
// above). In 16-bit lanes: the row above minus the corner once, plus each row's left
// pixel, the saturating pack as Clip1 (the sums lie within -255 to 510).
template <int n>
void TrueMotion(std::uint8_t* d) {
#if defined(__SSE2__)
  const __m128i null = _mm_setzero_si128();
  const __m128i ecke = _mm_set1_epi16(d[-BPS - 1]);
  __m128i oben;
  if constexpr (n == 16) {
    oben = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d - BPS));
  } else if constexpr (n == 8) {
    oben = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d - BPS));
  } else {
    // Four bytes go through an integer, which needs no alignment and reads nothing past the four
    // pixels above the block.
    std::int32_t w;
    std::memcpy(&w, d - BPS, 4);
    oben = _mm_cvtsi32_si128(w);
  }
  const __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(oben, null), ecke);
  // For n = 4 or 8 this half holds no pixels from above; it is computed anyway and the narrower
  // stores below drop it.
  const __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(oben, null), ecke);
  for (int r = 0; r < n; ++r) {
    std::uint8_t* z = d + r * BPS;
    // The left pixel is in the border column, which the stores do not touch, so it is still the
    // original value in each row.
    const __m128i links = _mm_set1_epi16(z[-1]);
    const __m128i px = _mm_packus_epi16(_mm_add_epi16(lo, links), _mm_add_epi16(hi, links));
    if constexpr (n == 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(z), px);
    } else if constexpr (n == 8) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(z), px);
    } else {
      // Exactly four bytes are stored. A wider store would overwrite pixels to the right, among
      // them the above-right copies that ReconstructRow places in columns 16 to 19.
      const std::int32_t w = _mm_cvtsi128_si32(px);
      std::memcpy(z, &w, 4);
    }
  }
#else
  TrueMotionSkalarN<n>(d);
#endif
}

template <int n>
void Vertikal(std::uint8_t* d) {
  for (int r = 0; r < n; ++r) std::memcpy(d + r * BPS, d - BPS, static_cast<std::size_t>(n));
}

// Each row takes the border pixel directly before it, so the column left of d must be filled in
// for all n rows.
template <int n>
void Horizontal(std::uint8_t* d) {
  for (int r = 0; r < n; ++r) std::memset(d + r * BPS, d[r * BPS - 1], static_cast<std::size_t>(n));
}

template <int n>
int SummeOben(const std::uint8_t* d) {
  int s = 0;
  for (int c = 0; c < n; ++c) s += d[c - BPS];
  return s;
}

template <int n>
int SummeLinks(const std::uint8_t* d) {
  int s = 0;
  for (int r = 0; r < n; ++r) s += d[r * BPS - 1];
  return s;
}

// 16 x 16 luma (n = 16, shift 5) and 8 x 8 chroma (n = 8, shift 4).
template <int n, int shift>
void PredGross(int funktion, std::uint8_t* d) {
  // `funktion` is a mode that has already passed through CheckMode, so the DC cases here know
  // which borders hold real pixels.
  switch (funktion) {
    // The mean of 2n border pixels: shift is the base-2 logarithm of 2n and n is half the divisor,
    // for rounding. With n = 16, sixteen pixels of 100 above and sixteen of 50 at the left, (1600
    // + 800 + 16) >> 5 is 75.
    case DC_PRED: Fill<n>(d, (SummeOben<n>(d) + SummeLinks<n>(d) + n) >> shift); break;
    case TM_PRED: TrueMotion<n>(d); break;
    case V_PRED: Vertikal<n>(d); break;
    case H_PRED: Horizontal<n>(d); break;
    // One border gives n pixels, so the divisor and its rounding term are halved: a left sum of
    // 800 with n = 16 gives (800 + 8) >> 4 = 50.
    case DC_PRED_NOTOP: Fill<n>(d, (SummeLinks<n>(d) + n / 2) >> (shift - 1)); break;
    case DC_PRED_NOLEFT: Fill<n>(d, (SummeOben<n>(d) + n / 2) >> (shift - 1)); break;
    // DC_PRED_NOTOPLEFT ends here: without either border the block becomes mid-grey.
    default: Fill<n>(d, 128); break;
  }
}

void PredLuma4(int modus, std::uint8_t* d) {
  const std::uint8_t* o = d - BPS;
  const int X = o[-1], A = o[0], B = o[1], C = o[2], D = o[3], E = o[4], F = o[5], G = o[6], H = o[7];
  const int I = d[-1], J = d[BPS - 1], K = d[2 * BPS - 1], L = d[3 * BPS - 1];
  auto P = [d](int r, int c) -> std::uint8_t& { return d[r * BPS + c]; };
  switch (modus) {
    case B_DC: Fill<4>(d, (A + B + C + D + I + J + K + L + 4) >> 3); break;
    case B_TM: TrueMotion<4>(d); break;
    case B_VE: {
      // Unlike V_PRED, the row above is smoothed first, so the corner X and the above-right pixel
      // E take part too.
      const std::uint8_t w[4] = {Avg3(X, A, B), Avg3(A, B, C), Avg3(B, C, D), Avg3(C, D, E)};
      for (int r = 0; r < 4; ++r) std::memcpy(d + r * BPS, w, 4);
      break;
    }
    case B_HE: {
      // The left column is smoothed in the same way; nothing is available below L, so L is counted
      // again for the last row.
      const std::uint8_t w[4] = {Avg3(X, I, J), Avg3(I, J, K), Avg3(J, K, L), Avg3(K, L, L)};
      for (int r = 0; r < 4; ++r) std::memset(d + r * BPS, w[r], 4);
      break;
    }
    case B_LD: {
      const int a[8] = {A, B, C, D, E, F, G, H};
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
          // Pixels with the same r + c lie on one diagonal and share a value. Row 1, column 2
          // gives i = 3 and so Avg3(D, E, F); i = 6 would need a ninth pixel, so H is used twice
          // there.
          const int i = r + c;
          P(r, c) = i == 6 ? Avg3(G, H, H) : Avg3(a[i], a[i + 1], a[i + 2]);
        }
      break;
    }
    case B_RD: {
      // The border as one line, from the bottom of the left column up through the corner and along
      // the top. The main diagonal has i = 3 and takes Avg3(I, X, A); each step to the right moves
      // one entry towards D.
      const int e[9] = {L, K, J, I, X, A, B, C, D};
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
          const int i = 3 - r + c;
          P(r, c) = Avg3(e[i], e[i + 1], e[i + 2]);
        }
      break;
    }
    case B_VR:
      // Rows 2 and 3 are rows 0 and 1 moved one pixel to the right, hence the paired assignments.
      // The pixels that enter at column 0 of rows 2 and 3 come from the left border.
      P(3, 0) = Avg3(K, J, I);
      P(2, 0) = Avg3(J, I, X);
      P(3, 1) = P(1, 0) = Avg3(I, X, A);
      P(2, 1) = P(0, 0) = Avg2(X, A);
      P(3, 2) = P(1, 1) = Avg3(X, A, B);
      P(2, 2) = P(0, 1) = Avg2(A, B);
      P(3, 3) = P(1, 2) = Avg3(A, B, C);
      P(2, 3) = P(0, 2) = Avg2(B, C);
      P(1, 3) = Avg3(B, C, D);
      P(0, 3) = Avg2(C, D);
      break;
    case B_VL:
      // Rows 2 and 3 are rows 0 and 1 moved one pixel to the left, except in the last column,
      // where P(2, 3) and P(3, 3) are three-tap means reaching as far as H.
      P(0, 0) = Avg2(A, B);
      P(1, 0) = Avg3(A, B, C);
      P(2, 0) = P(0, 1) = Avg2(B, C);
      P(1, 1) = P(3, 0) = Avg3(B, C, D);
      P(2, 1) = P(0, 2) = Avg2(C, D);
      P(3, 1) = P(1, 2) = Avg3(C, D, E);
      P(2, 2) = P(0, 3) = Avg2(D, E);
      P(3, 2) = P(1, 3) = Avg3(D, E, F);
      P(2, 3) = Avg3(E, F, G);
      P(3, 3) = Avg3(F, G, H);
      break;
    case B_HD:
      // Each row is the row above it moved two pixels to the right, with two new values entering
      // from further down the left border.
      P(3, 0) = Avg2(L, K);
      P(3, 1) = Avg3(L, K, J);
      P(2, 0) = P(3, 2) = Avg2(K, J);
      P(2, 1) = P(3, 3) = Avg3(K, J, I);
      P(2, 2) = P(1, 0) = Avg2(J, I);
      P(2, 3) = P(1, 1) = Avg3(J, I, X);
      P(1, 2) = P(0, 0) = Avg2(I, X);
      P(1, 3) = P(0, 1) = Avg3(I, X, A);
      P(0, 2) = Avg3(X, A, B);
      P(0, 3) = Avg3(A, B, C);
      break;
    case B_HU:
      // This mode uses the left border alone. Each row starts two values further along than the
      // row above, and positions past the end of the border are filled with L.
      P(0, 0) = Avg2(I, J);
      P(0, 1) = Avg3(I, J, K);
      P(0, 2) = P(1, 0) = Avg2(J, K);
      P(0, 3) = P(1, 1) = Avg3(J, K, L);
      P(1, 2) = P(2, 0) = Avg2(K, L);
      P(1, 3) = P(2, 1) = Avg3(K, L, L);
      P(2, 2) = P(2, 3) = P(3, 0) = P(3, 1) = P(3, 2) = P(3, 3) = static_cast<std::uint8_t>(L);
      break;
    default: Fill<4>(d, 128); break;
  }
}

// Only DC needs a replacement at the frame edges, because its mean must leave out borders that
// hold no picture. The other modes use the constant 127 and 129 borders that ReconstructRow sets
// up. x and y are macroblock coordinates.
int CheckMode(int x, int y, int modus) {
  if (modus != DC_PRED) return modus;
  if (x == 0) return y == 0 ? DC_PRED_NOTOPLEFT : DC_PRED_NOLEFT;
  return y == 0 ? DC_PRED_NOTOP : DC_PRED;
}

// ---- Transforms --------------------------------------------------------------------

// Damaged streams can drive the column sums past 16 bits; the products are taken in 64
// bits so that they never overflow (no encoder's data comes near it).
inline int Mul1(int v) { return v + static_cast<int>((std::int64_t{v} * 20091) >> 16); }
// The shift rounds towards minus infinity: 100 gives 54 and -100 gives -55. Mul2V has to round the
// same way to match.
inline int Mul2(int v) { return static_cast<int>((std::int64_t{v} * 35468) >> 16); }

// The full inverse transform: the first pass combines the four coefficient rows column by column
// into tmp, the second works along each row of tmp and adds the result to the prediction. A lone
// coefficient 0 of 80 puts 80 into the first entry of every tmp row, and then (80 + 4) >> 3 = 10
// is added to all sixteen pixels.
void TransformOne(const std::int16_t* k, std::uint8_t* d) {
  int tmp[16];
  for (int i = 0; i < 4; ++i) {
    const int a = k[i] + k[8 + i];
    const int b = k[i] - k[8 + i];
    const int e = Mul2(k[4 + i]) - Mul1(k[12 + i]);
    const int f = Mul1(k[4 + i]) + Mul2(k[12 + i]);
    tmp[i] = a + f;
    tmp[4 + i] = b + e;
    tmp[8 + i] = b - e;
    tmp[12 + i] = a - f;
  }
  for (int j = 0; j < 4; ++j) {
    const int* z = tmp + 4 * j;
    // The rounding term for the final shift is added once here; as t goes into both a and b, it
    // reaches all four outputs of the row.
    const int t = z[0] + 4;
    const int a = t + z[2];
    const int b = t - z[2];
    const int e = Mul2(z[1]) - Mul1(z[3]);
    const int f = Mul1(z[1]) + Mul2(z[3]);
    std::uint8_t* p = d + j * BPS;
    p[0] = Clip1(p[0] + ((a + f) >> 3));
    p[1] = Clip1(p[1] + ((b + e) >> 3));
    p[2] = Clip1(p[2] + ((b - e) >> 3));
    p[3] = Clip1(p[3] + ((a - f) >> 3));
  }
}

void TransformBlock(const std::int16_t* k, std::uint8_t* d) {
  // Coefficients 1 to 15 tested as words (the compiler left the loop over them scalar).
  std::uint64_t w[4];
  // Copying into words avoids any alignment or aliasing problem and reads exactly the sixteen
  // coefficients of the block.
  std::memcpy(w, k, sizeof w);
  // Coefficient 0 is at the lowest address, which is the low 16 bits of w[0] on a little-endian
  // processor and the high 16 bits on a big-endian one.
  const std::uint64_t ohneDc =
      std::endian::native == std::endian::little ? ~std::uint64_t{0xFFFF} : ~(std::uint64_t{0xFFFF} << 48);
  if (((w[0] & ohneDc) | w[1] | w[2] | w[3]) != 0) {
    TransformOne(k, d);
  } else if (k[0] != 0) {
    // Only coefficient 0: the transform adds (d + 4) >> 3 to every pixel, exactly.
    const int dc = (k[0] + 4) >> 3;
    // A block whose coefficients are all zero gets here by neither branch, so its prediction stays
    // as it is.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) d[r * BPS + c] = Clip1(d[r * BPS + c] + dc);
  }
}

}  // namespace

// Any n other than 16 or 8 is handled as 4.
void TrueMotionSkalar(int n, std::uint8_t* d) {
  n == 16 ? TrueMotionSkalarN<16>(d) : n == 8 ? TrueMotionSkalarN<8>(d) : TrueMotionSkalarN<4>(d);
}

// In a build without SSE2, TrueMotion itself falls back to the scalar loops, so both entry points
// then run the same code.
void TrueMotionVektor(int n, std::uint8_t* d) { n == 16 ? TrueMotion<16>(d) : n == 8 ? TrueMotion<8>(d) : TrueMotion<4>(d); }

// The second block's coefficients start 16 further on and its pixels four columns to the right, so
// k must point at a block with a right-hand neighbour in the same row.
void TransformZweiSkalar(const std::int16_t* k, std::uint8_t* d) {
  TransformBlock(k, d);
  TransformBlock(k + 16, d + 4);
}

void TransformEinsSkalar(const std::int16_t* k, std::uint8_t* d) { TransformBlock(k, d); }

#if defined(__SSE2__)
namespace {

// The transform in 16-bit lanes, block A in lanes 0-3 and block B in 4-7, each lane one
// column (first pass) or one row (second pass) of the scalar form. The high half of
// v * 20091 is Mul1's product; 35468 does not fit a signed lane, so Mul2 multiplies by
// 35468 - 65536 and adds v back, the same floor. The products and sums equal the scalar
// ones while no value leaves 16 bits: with every coefficient within -2048 to 2047 the
// largest, a + f of the second pass, stays below 14.8 x 2048 + 12 < 32768. Blocks outside
// that range (only damaged streams make them) take the scalar path.
inline __m128i Mul1V(__m128i v) { return _mm_add_epi16(v, _mm_mulhi_epi16(v, _mm_set1_epi16(20091))); }
// For v = 100 the high half of 100 * -30068 is -46, and adding v back gives 54, as Mul2 does.
inline __m128i Mul2V(__m128i v) { return _mm_add_epi16(v, _mm_mulhi_epi16(v, _mm_set1_epi16(35468 - 65536))); }

// Rows r0 to r3 of both 4 x 4 halves become their columns.
inline void Transponiere(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3) {
  // Interleaving by 16, 32 and then 64 bits. After the second step u0 holds columns 0 and 1 of the
  // low block and u2 the same columns of the high block; the last step joins them so that each
  // block stays in its own half.
  const __m128i t0 = _mm_unpacklo_epi16(r0, r1), t1 = _mm_unpackhi_epi16(r0, r1);
  const __m128i t2 = _mm_unpacklo_epi16(r2, r3), t3 = _mm_unpackhi_epi16(r2, r3);
  const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
  const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
  r0 = _mm_unpacklo_epi64(u0, u2);
  r1 = _mm_unpackhi_epi64(u0, u2);
  r2 = _mm_unpacklo_epi64(u1, u3);
  r3 = _mm_unpackhi_epi64(u1, u3);
}

// In: coefficient rows 0 to 3 of both blocks. Out: the residual rows to add.
inline void TransformLanes(__m128i& z0, __m128i& z1, __m128i& z2, __m128i& z3) {
  {
    // First pass: a lane is a column, so the four registers are combined just as the rows of k are
    // in TransformOne.
    const __m128i a = _mm_add_epi16(z0, z2), b = _mm_sub_epi16(z0, z2);
    const __m128i e = _mm_sub_epi16(Mul2V(z1), Mul1V(z3)), f = _mm_add_epi16(Mul1V(z1), Mul2V(z3));
    z0 = _mm_add_epi16(a, f);
    z1 = _mm_add_epi16(b, e);
    z2 = _mm_sub_epi16(b, e);
    z3 = _mm_sub_epi16(a, f);
  }
  // After this a lane stands for a row, so the second pass can use the same register-wise
  // arithmetic.
  Transponiere(z0, z1, z2, z3);
  const __m128i t = _mm_add_epi16(z0, _mm_set1_epi16(4));
  const __m128i a = _mm_add_epi16(t, z2), b = _mm_sub_epi16(t, z2);
  const __m128i e = _mm_sub_epi16(Mul2V(z1), Mul1V(z3)), f = _mm_add_epi16(Mul1V(z1), Mul2V(z3));
  z0 = _mm_srai_epi16(_mm_add_epi16(a, f), 3);
  z1 = _mm_srai_epi16(_mm_add_epi16(b, e), 3);
  z2 = _mm_srai_epi16(_mm_sub_epi16(b, e), 3);
  z3 = _mm_srai_epi16(_mm_sub_epi16(a, f), 3);
  // The registers now hold output columns; transposing again turns them into pixel rows, the order
  // Addiere expects.
  Transponiere(z0, z1, z2, z3);
}

// True when every lane of the registers lies within -2048 to 2047.
inline bool ImBereich(__m128i a, __m128i b, __m128i c, __m128i d) {
  // Adding 2048 moves the permitted range to 0 to 4095, where the top four bits are clear. Values
  // outside it set at least one of them, even when the addition wraps: 2048 becomes 0x1000 and
  // -2049 becomes 0xFFFF. This lets all the lanes be ORed together and tested once.
  const __m128i versatz = _mm_set1_epi16(2048);
  const __m128i alle = _mm_or_si128(_mm_or_si128(_mm_add_epi16(a, versatz), _mm_add_epi16(b, versatz)),
                                    _mm_or_si128(_mm_add_epi16(c, versatz), _mm_add_epi16(d, versatz)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(alle, _mm_set1_epi16(static_cast<short>(0xF000))),
                                           _mm_setzero_si128())) == 0xFFFF;
}

inline __m128i Lade(const std::int16_t* k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(k)); }

// Adds the rows' residuals (8 lanes, or the low 4) to the pixels, Clip1 as the saturating pack.
template <int breite>
inline void Addiere(std::uint8_t* d, const __m128i (&r)[4]) {
  // The residuals were shifted right by 3, so they lie within about -4096 to 4096 and adding a
  // pixel cannot overflow a 16-bit lane.
  const __m128i null = _mm_setzero_si128();
  for (int j = 0; j < 4; ++j) {
    std::uint8_t* p = d + j * BPS;
    if constexpr (breite == 8) {
      const __m128i px = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), null);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(_mm_add_epi16(px, r[j]), null));
    } else {
      std::int32_t w;
      // Just four bytes are read and written, because the pixels to the right belong to other
      // sub-blocks or to the above-right border copies.
      std::memcpy(&w, p, 4);
      const __m128i px = _mm_unpacklo_epi8(_mm_cvtsi32_si128(w), null);
      w = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(px, r[j]), null));
      std::memcpy(p, &w, 4);
    }
  }
}

// Lanes 1 to 7 of a register of coefficients 0 to 7 and all of 8 to 15.
inline __m128i OhneDc(__m128i k01, __m128i k23) {
  // _mm_set_epi16 lists lanes from 7 down to 0, so the final 0 is what masks out coefficient 0.
  return _mm_or_si128(_mm_and_si128(k01, _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0)), k23);
}

inline bool Null(__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_setzero_si128())) == 0xFFFF; }

}  // namespace

// Takes three paths like TransformBlock, but decides for the pair: the short DC path needs both
// blocks to be free of coefficients 1 to 15. If just one has them, both go through the full
// transform, which gives the same result for a block with coefficient 0 alone.
void TransformZweiSse2(const std::int16_t* k, std::uint8_t* d) {
  const __m128i a01 = Lade(k), a23 = Lade(k + 8), b01 = Lade(k + 16), b23 = Lade(k + 24);
  if (Null(_mm_or_si128(OhneDc(a01, a23), OhneDc(b01, b23)))) {
    if ((k[0] | k[16]) == 0) return;
    // Only coefficient 0 in each: (dc + 4) >> 3 on every pixel, taken in int as the
    // scalar form does (k[0] + 4 may pass 16 bits).
    const short da = static_cast<short>((k[0] + 4) >> 3), db = static_cast<short>((k[16] + 4) >> 3);
    // The arguments run from lane 7 to lane 0, so block A's value lands in the low four lanes,
    // over the left-hand pixels.
    const __m128i dc = _mm_set_epi16(db, db, db, db, da, da, da, da);
    const __m128i r[4] = {dc, dc, dc, dc};
    return Addiere<8>(d, r);
  }
  // One coefficient out of range sends both blocks to the scalar form. Nothing has been added to
  // the pixels yet, so the fallback starts from the untouched prediction.
  if (!ImBereich(a01, a23, b01, b23)) return TransformZweiSkalar(k, d);
  // Each loaded register holds two coefficient rows of one block; this regroups them so that z[i]
  // is row i of A in the low half and row i of B in the high half.
  __m128i z[4] = {_mm_unpacklo_epi64(a01, b01), _mm_unpackhi_epi64(a01, b01), _mm_unpacklo_epi64(a23, b23),
                  _mm_unpackhi_epi64(a23, b23)};
  TransformLanes(z[0], z[1], z[2], z[3]);
  Addiere<8>(d, z);
}

void TransformEinsSse2(const std::int16_t* k, std::uint8_t* d) {
  const __m128i a01 = Lade(k), a23 = Lade(k + 8);
  if (Null(OhneDc(a01, a23))) {
    if (k[0] == 0) return;
    const __m128i dc = _mm_set1_epi16(static_cast<short>((k[0] + 4) >> 3));
    const __m128i r[4] = {dc, dc, dc, dc};
    return Addiere<4>(d, r);
  }
  // The range check takes four registers, so the two of this block are passed twice.
  if (!ImBereich(a01, a23, a01, a23)) return TransformBlock(k, d);
  // Lanes 4 to 7 repeat the block's own rows; they are computed and dropped.
  __m128i z[4] = {a01, _mm_unpackhi_epi64(a01, a01), a23, _mm_unpackhi_epi64(a23, a23)};
  TransformLanes(z[0], z[1], z[2], z[3]);
  Addiere<4>(d, z);
}
#endif

namespace {

// ---- Loop filter -------------------------------------------------------------------

// `p` points at q0; `s` steps across the edge.
inline bool NeedsFilter(const std::uint8_t* p, int s, int t2) {
  // The limit t2 is 2 * grenze + 1. With grenze 20 it is 41: a step of 10 with outer pixels
  // differing by 1 gives 41 and is filtered, a step of 11 gives at least 44 and is left as picture
  // detail.
  return 4 * std::abs(p[-s] - p[0]) + std::abs(p[-2 * s] - p[s]) <= t2;
}

// The normal filter's test adds a limit on the differences between neighbours inside each block.
// It reads four pixels on both sides of the edge, so all eight must lie within the plane.
inline bool NeedsFilter2(const std::uint8_t* p, int s, int t2, int innen) {
  const int p3 = p[-4 * s], p2 = p[-3 * s], p1 = p[-2 * s], p0 = p[-s];
  const int q0 = p[0], q1 = p[s], q2 = p[2 * s], q3 = p[3 * s];
  if (4 * std::abs(p0 - q0) + std::abs(p1 - q1) > t2) return false;
  return std::abs(p3 - p2) <= innen && std::abs(p2 - p1) <= innen && std::abs(p1 - p0) <= innen &&
         std::abs(q3 - q2) <= innen && std::abs(q2 - q1) <= innen && std::abs(q1 - q0) <= innen;
}

// A large difference right beside the edge, on either side, marks high variance; the loops then
// change p0 and q0 alone.
inline bool Hev(const std::uint8_t* p, int s, int schwelle) {
  return std::abs(p[-2 * s] - p[-s]) > schwelle || std::abs(p[s] - p[0]) > schwelle;
}

// Moves the two pixels at the edge towards each other. For 100, 100 | 108, 108 a is 24 - 8 = 16,
// both corrections are 2 and the result is 100, 102 | 106, 108.
inline void DoFilter2(std::uint8_t* p, int s) {
  const int p1 = p[-2 * s], p0 = p[-s], q0 = p[0], q1 = p[s];
  const int a = 3 * (q0 - p0) + Sclip1(p1 - q1);
  // The two rounding terms make a1 one larger than a2 when a lies exactly halfway, so a = 4 moves
  // q0 by 1 and p0 by 0 instead of both.
  const int a1 = Sclip2((a + 4) >> 3);
  const int a2 = Sclip2((a + 3) >> 3);
  p[-s] = Clip1(p0 + a2);
  p[0] = Clip1(q0 - a1);
}

// Leaves out the p1 - q1 term and spreads the correction over two pixels per side, the outer ones
// moving by half of a1 rounded up. For 100, 100 | 108, 108 a is 24, a1 and a2 are 3 and a3 is 2,
// which gives 102, 103 | 105, 106.
inline void DoFilter4(std::uint8_t* p, int s) {
  const int p1 = p[-2 * s], p0 = p[-s], q0 = p[0], q1 = p[s];
  const int a = 3 * (q0 - p0);
  const int a1 = Sclip2((a + 4) >> 3);
  const int a2 = Sclip2((a + 3) >> 3);
  const int a3 = (a1 + 1) >> 1;
  p[-2 * s] = Clip1(p1 + a3);
  p[-s] = Clip1(p0 + a2);
  p[0] = Clip1(q0 - a1);
  p[s] = Clip1(q1 - a3);
}

// Spreads the step over three pixels per side with falling weights. For three pixels of 100 before
// the edge and three of 108 after it, a is 16 and the corrections are 3, 2 and 1, giving 101, 102,
// 103 | 105, 106, 107.
inline void DoFilter6(std::uint8_t* p, int s) {
  const int p2 = p[-3 * s], p1 = p[-2 * s], p0 = p[-s], q0 = p[0], q1 = p[s], q2 = p[2 * s];
  // The clip to a signed byte comes before the weights, so the largest correction, (27 * 127 + 63)
  // >> 7, is 27.
  const int a = Sclip1(3 * (q0 - p0) + Sclip1(p1 - q1));
  const int a1 = (27 * a + 63) >> 7;
  const int a2 = (18 * a + 63) >> 7;
  const int a3 = (9 * a + 63) >> 7;
  p[-3 * s] = Clip1(p2 + a3);
  p[-2 * s] = Clip1(p1 + a2);
  p[-s] = Clip1(p0 + a1);
  p[0] = Clip1(q0 - a1);
  p[s] = Clip1(q1 - a2);
  p[2 * s] = Clip1(q2 - a3);
}

// One edge of `n` positions: `quer` steps across it, `entlang` along it.
void SimpleFilter(std::uint8_t* p, int quer, int entlang, int grenze) {
  const int t2 = 2 * grenze + 1;
  // The count is fixed at 16 because DoFilter applies the simple filter to luma edges alone.
  for (int i = 0; i < 16; ++i, p += entlang)
    if (NeedsFilter(p, quer, t2)) DoFilter2(p, quer);
}

// The loop for edges between macroblocks; callers pass grenze already raised by 4. The tests are
// made afresh at every position, so neighbouring positions on one edge can be treated differently.
void FilterLoop26(std::uint8_t* p, int quer, int entlang, int n, int grenze, int innen, int schwelle) {
  const int t2 = 2 * grenze + 1;
  for (int i = 0; i < n; ++i, p += entlang) {
    if (!NeedsFilter2(p, quer, t2, innen)) continue;
    if (Hev(p, quer, schwelle))
      DoFilter2(p, quer);
    else
      DoFilter6(p, quer);
  }
}

// The loop for edges inside a macroblock. It changes at most two pixels per side but reads four,
// so it sees what the edge before it has written, and edges have to be run in increasing order.
void FilterLoop24(std::uint8_t* p, int quer, int entlang, int n, int grenze, int innen, int schwelle) {
  const int t2 = 2 * grenze + 1;
  for (int i = 0; i < n; ++i, p += entlang) {
    if (!NeedsFilter2(p, quer, t2, innen)) continue;
    if (Hev(p, quer, schwelle))
      DoFilter2(p, quer);
    else
      DoFilter4(p, quer);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// A horizontal edge (the rows above and below it) in 16-bit lanes: sixteen positions
// along it, each the scalar loops' arithmetic on its own column, so the results are
// theirs. `oben` and `unten` give the sixteen columns' rows: luma is one row of 16,
// chroma the 8 of U beside the 8 of V. Every intermediate stays within 16 bits (the
// largest, 27 times the clipped step plus 63, is below 3500); the final pack is Clip1.
struct Kantenreihen {
  __m256i r[8];  // p3 p2 p1 p0 q0 q1 q2 q3
};

// The inputs are widened pixels of 0 to 255, so the 16-bit difference cannot overflow.
__attribute__((target("avx2"))) inline __m256i Abst(__m256i a, __m256i b) { return _mm256_abs_epi16(_mm256_sub_epi16(a, b)); }
__attribute__((target("avx2"))) inline __m256i Klemme16(__m256i v, int lo, int hi) {
  return _mm256_min_epi16(_mm256_max_epi16(v, _mm256_set1_epi16(static_cast<short>(lo))), _mm256_set1_epi16(static_cast<short>(hi)));
}

// Filters rows r in place; `aussen` is the macroblock edge (filter 6), else filter 4.
__attribute__((target("avx2"), always_inline)) inline void FilterReihen(Kantenreihen& k, int grenze, int innen, int schwelle, bool aussen) {
  // Works out both filters for all sixteen lanes and picks per lane with masks, where the scalar
  // loops branch. The original rows are kept in p3 to q3 so that every formula uses unfiltered
  // values.
  const __m256i p3 = k.r[0], p2 = k.r[1], p1 = k.r[2], p0 = k.r[3], q0 = k.r[4], q1 = k.r[5], q2 = k.r[6], q3 = k.r[7];
  const __m256i t2 = _mm256_set1_epi16(static_cast<short>(2 * grenze + 1));
  // At most 4 * 255 + 255 = 1275, well within a signed lane.
  const __m256i rand = _mm256_add_epi16(_mm256_slli_epi16(Abst(p0, q0), 2), Abst(p1, q1));
  __m256i innenMax = _mm256_max_epi16(_mm256_max_epi16(Abst(p3, p2), Abst(p2, p1)), Abst(p1, p0));
  innenMax = _mm256_max_epi16(innenMax, _mm256_max_epi16(_mm256_max_epi16(Abst(q3, q2), Abst(q2, q1)), Abst(q1, q0)));
  // AVX2 compares 16-bit lanes for greater-than, so lanes beyond a limit are found first and the
  // result is inverted. Values equal to the limit still pass, as with <= in NeedsFilter2.
  const __m256i maske = _mm256_andnot_si256(
      _mm256_or_si256(_mm256_cmpgt_epi16(rand, t2), _mm256_cmpgt_epi16(innenMax, _mm256_set1_epi16(static_cast<short>(innen)))),
      _mm256_set1_epi16(-1));
  const __m256i schw = _mm256_set1_epi16(static_cast<short>(schwelle));
  const __m256i hev = _mm256_or_si256(_mm256_cmpgt_epi16(Abst(p1, p0), schw), _mm256_cmpgt_epi16(Abst(q1, q0), schw));
  const __m256i drei = _mm256_mullo_epi16(_mm256_sub_epi16(q0, p0), _mm256_set1_epi16(3));
  // Filter 2 (high edge variance): only p0 and q0.
  const __m256i a = _mm256_add_epi16(drei, Klemme16(_mm256_sub_epi16(p1, q1), -128, 127));
  const __m256i f1 = Klemme16(_mm256_srai_epi16(_mm256_add_epi16(a, _mm256_set1_epi16(4)), 3), -16, 15);
  const __m256i f2 = Klemme16(_mm256_srai_epi16(_mm256_add_epi16(a, _mm256_set1_epi16(3)), 3), -16, 15);
  // Filter 2 leaves the outer pixels alone, so these start as the originals and are replaced only
  // where hev is clear.
  __m256i np2 = p2, np1 = p1, nq1 = q1, nq2 = q2;
  __m256i np0 = _mm256_add_epi16(p0, f2), nq0 = _mm256_sub_epi16(q0, f1);
  if (aussen) {
    // Filter 6 limits the whole sum before weighting it, while f1 and f2 above use it unlimited
    // and clamp after the shift, the same order as DoFilter6 and DoFilter2.
    const __m256i w = Klemme16(a, -128, 127);
    const __m256i rund = _mm256_set1_epi16(63);
    const __m256i a1 = _mm256_srai_epi16(_mm256_add_epi16(_mm256_mullo_epi16(w, _mm256_set1_epi16(27)), rund), 7);
    const __m256i a2 = _mm256_srai_epi16(_mm256_add_epi16(_mm256_mullo_epi16(w, _mm256_set1_epi16(18)), rund), 7);
    const __m256i a3 = _mm256_srai_epi16(_mm256_add_epi16(_mm256_mullo_epi16(w, _mm256_set1_epi16(9)), rund), 7);
    // blendv takes its second operand where the mask is set: lanes with high variance keep the old
    // pixel, the others get the filter 6 value.
    np2 = _mm256_blendv_epi8(_mm256_add_epi16(p2, a3), p2, hev);
    np1 = _mm256_blendv_epi8(_mm256_add_epi16(p1, a2), p1, hev);
    np0 = _mm256_blendv_epi8(_mm256_add_epi16(p0, a1), np0, hev);
    nq0 = _mm256_blendv_epi8(_mm256_sub_epi16(q0, a1), nq0, hev);
    nq1 = _mm256_blendv_epi8(_mm256_sub_epi16(q1, a2), q1, hev);
    nq2 = _mm256_blendv_epi8(_mm256_sub_epi16(q2, a3), q2, hev);
  } else {
    // Starts from drei, not a, because filter 4 has no p1 - q1 term.
    const __m256i g1 = Klemme16(_mm256_srai_epi16(_mm256_add_epi16(drei, _mm256_set1_epi16(4)), 3), -16, 15);
    const __m256i g2 = Klemme16(_mm256_srai_epi16(_mm256_add_epi16(drei, _mm256_set1_epi16(3)), 3), -16, 15);
    const __m256i g3 = _mm256_srai_epi16(_mm256_add_epi16(g1, _mm256_set1_epi16(1)), 1);
    np1 = _mm256_blendv_epi8(_mm256_add_epi16(p1, g3), p1, hev);
    np0 = _mm256_blendv_epi8(_mm256_add_epi16(p0, g2), np0, hev);
    nq0 = _mm256_blendv_epi8(_mm256_sub_epi16(q0, g1), nq0, hev);
    nq1 = _mm256_blendv_epi8(_mm256_sub_epi16(q1, g3), q1, hev);
  }
  // Clip1 first, as the scalar loops store clipped values.
  k.r[1] = _mm256_blendv_epi8(p2, Klemme16(np2, 0, 255), maske);
  // Lanes that failed the limits get their original pixel back, so the caller can store whole rows
  // without testing again. Rows 0 and 7 are not modified at all.
  k.r[2] = _mm256_blendv_epi8(p1, Klemme16(np1, 0, 255), maske);
  k.r[3] = _mm256_blendv_epi8(p0, Klemme16(np0, 0, 255), maske);
  k.r[4] = _mm256_blendv_epi8(q0, Klemme16(nq0, 0, 255), maske);
  k.r[5] = _mm256_blendv_epi8(q1, Klemme16(nq1, 0, 255), maske);
  k.r[6] = _mm256_blendv_epi8(q2, Klemme16(nq2, 0, 255), maske);
}

// q points at the first row below the edge; rows -4 to 3 are read and rows -3 to 2 written back.
__attribute__((target("avx2"))) void KanteLuma16(std::uint8_t* q, int stride, int grenze, int innen, int schwelle,
                                                bool aussen) {
  Kantenreihen k;
  for (int i = 0; i < 8; ++i)
    k.r[i] = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + (i - 4) * stride)));
  FilterReihen(k, grenze, innen, schwelle, aussen);
  // The two 128-bit halves are packed separately because the 256-bit pack works within each half
  // and would leave the pixels out of order.
  for (int i = 1; i < 7; ++i)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + (i - 4) * stride),
                     _mm_packus_epi16(_mm256_castsi256_si128(k.r[i]), _mm256_extracti128_si256(k.r[i], 1)));
}

// The eight columns of U and the eight of V share one register and are filtered in a single call;
// this works because both planes have the same stride and use the same limits.
__attribute__((target("avx2"))) void KanteChroma(std::uint8_t* u, std::uint8_t* v, int stride, int grenze, int innen,
                                                int schwelle, bool aussen) {
  Kantenreihen k;
  for (int i = 0; i < 8; ++i) {
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + (i - 4) * stride));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + (i - 4) * stride));
    k.r[i] = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(a, b));
  }
  FilterReihen(k, grenze, innen, schwelle, aussen);
  for (int i = 1; i < 7; ++i) {
    const __m128i b = _mm_packus_epi16(_mm256_castsi256_si128(k.r[i]), _mm256_extracti128_si256(k.r[i], 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u + (i - 4) * stride), b);
    // The upper eight bytes are V's pixels; they are moved down because the store writes the low
    // half.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v + (i - 4) * stride), _mm_unpackhi_epi64(b, b));
  }
}

// A vertical edge: sixteen rows (their bytes from four before the edge to four after),
// transposed so the lanes are the rows, filtered as above and transposed back.
__attribute__((target("avx2"))) void KanteSenkrecht(std::uint8_t* const* zeilen, int grenze, int innen, int schwelle,
                                                   bool aussen) {
  // `zeilen` holds sixteen separate row pointers, each four bytes before the edge. They need not
  // be evenly spaced, which lets the chroma caller pass eight rows of U followed by eight of V.
  __m128i a[8];
  for (int j = 0; j < 8; ++j)
    a[j] = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(zeilen[2 * j])),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(zeilen[2 * j + 1])));
  // Per four rows: columns 0-3 (dword per column) and 4-7.
  __m128i bl[4], bh[4];
  for (int j = 0; j < 4; ++j) {
    bl[j] = _mm_unpacklo_epi16(a[2 * j], a[2 * j + 1]);
    bh[j] = _mm_unpackhi_epi16(a[2 * j], a[2 * j + 1]);
  }
  // Per eight rows: two columns in each register, one per 64 bits.
  const __m128i d[4] = {_mm_unpacklo_epi32(bl[0], bl[1]), _mm_unpackhi_epi32(bl[0], bl[1]),
                        _mm_unpacklo_epi32(bh[0], bh[1]), _mm_unpackhi_epi32(bh[0], bh[1])};
  // The same step for rows 8 to 15, so that d[c] and e[c] hold the same two columns for the upper
  // and the lower eight rows.
  const __m128i e[4] = {_mm_unpacklo_epi32(bl[2], bl[3]), _mm_unpackhi_epi32(bl[2], bl[3]),
                        _mm_unpacklo_epi32(bh[2], bh[3]), _mm_unpackhi_epi32(bh[2], bh[3])};
  Kantenreihen k;
  for (int c = 0; c < 4; ++c) {
    k.r[2 * c] = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(d[c], e[c]));
    k.r[2 * c + 1] = _mm256_cvtepu8_epi16(_mm_unpackhi_epi64(d[c], e[c]));
  }
  FilterReihen(k, grenze, innen, schwelle, aussen);
  __m128i spalte[8];
  for (int c = 0; c < 8; ++c) spalte[c] = _mm_packus_epi16(_mm256_castsi256_si128(k.r[c]), _mm256_extracti128_si256(k.r[c], 1));
  // Each half of the column registers gives eight rows: interleaving by 8, 16 and 32 bits brings
  // the eight bytes of a row together again, two rows per register.
  for (int haelfte = 0; haelfte < 2; ++haelfte) {
    __m128i g[4];
    for (int p = 0; p < 4; ++p)
      g[p] = haelfte == 0 ? _mm_unpacklo_epi8(spalte[2 * p], spalte[2 * p + 1])
                          : _mm_unpackhi_epi8(spalte[2 * p], spalte[2 * p + 1]);
    const __m128i h0 = _mm_unpacklo_epi16(g[0], g[1]), h1 = _mm_unpackhi_epi16(g[0], g[1]);
    const __m128i h2 = _mm_unpacklo_epi16(g[2], g[3]), h3 = _mm_unpackhi_epi16(g[2], g[3]);
    const __m128i paare[4] = {_mm_unpacklo_epi32(h0, h2), _mm_unpackhi_epi32(h0, h2), _mm_unpacklo_epi32(h1, h3),
                              _mm_unpackhi_epi32(h1, h3)};
    for (int p = 0; p < 4; ++p) {
      std::uint8_t* const* z = zeilen + 8 * haelfte + 2 * p;
      // All eight bytes of a row are stored; the first and the last were not filtered and go back
      // unchanged.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(z[0]), paare[p]);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(z[1]), _mm_unpackhi_epi64(paare[p], paare[p]));
    }
  }
}
#endif

// Sixteen rows of sixteen bytes become the sixteen columns (lane i of column c is row i,
// byte c): pairs of rows interleaved byte-wise, then pairs of those 16-bit, 32-bit and
// 64-bit-wise. Applied twice it gives the rows back.
__attribute__((target("avx2"))) inline void Transponiere16(__m128i* x) {
  __m128i a[16], b[16], c[16];
  for (int j = 0; j < 8; ++j) {
    a[j] = _mm_unpacklo_epi8(x[2 * j], x[2 * j + 1]);      // rows 2j, 2j + 1; columns 0-7
    a[8 + j] = _mm_unpackhi_epi8(x[2 * j], x[2 * j + 1]);  // columns 8-15
  }
  for (int h = 0; h < 2; ++h)
    for (int g = 0; g < 4; ++g) {  // rows 4g to 4g + 3, four columns per register
      b[8 * h + g] = _mm_unpacklo_epi16(a[8 * h + 2 * g], a[8 * h + 2 * g + 1]);
      b[8 * h + 4 + g] = _mm_unpackhi_epi16(a[8 * h + 2 * g], a[8 * h + 2 * g + 1]);
    }
  for (int q = 0; q < 4; ++q)
    for (int o = 0; o < 2; ++o) {  // rows 8o to 8o + 7, two columns per register
      c[4 * q + o] = _mm_unpacklo_epi32(b[4 * q + 2 * o], b[4 * q + 2 * o + 1]);
      c[4 * q + 2 + o] = _mm_unpackhi_epi32(b[4 * q + 2 * o], b[4 * q + 2 * o + 1]);
    }
  for (int q = 0; q < 4; ++q)
    for (int p = 0; p < 2; ++p) {
      // c[4q + 2p] holds the upper eight rows and the next register the lower eight of the same
      // two columns, so joining halves completes them. x is overwritten only here, after all of
      // its rows were read into a.
      x[4 * q + 2 * p] = _mm_unpacklo_epi64(c[4 * q + 2 * p], c[4 * q + 2 * p + 1]);
      x[4 * q + 2 * p + 1] = _mm_unpackhi_epi64(c[4 * q + 2 * p], c[4 * q + 2 * p + 1]);
    }
}

// The edge before column 4 of s (columns s[0] to s[7], a row per lane), filtered in place.
__attribute__((target("avx2"))) inline void KanteSpalten(__m128i* s, int grenze, int innen, int schwelle, bool aussen) {
  Kantenreihen k;
  // The edge lies between s[3] and s[4]; s[0] and s[7] are read for the limits but keep their
  // values.
  for (int i = 0; i < 8; ++i) k.r[i] = _mm256_cvtepu8_epi16(s[i]);
  FilterReihen(k, grenze, innen, schwelle, aussen);
  for (int i = 1; i < 7; ++i) s[i] = _mm_packus_epi16(_mm256_castsi256_si128(k.r[i]), _mm256_extracti128_si256(k.r[i], 1));
}

// All vertical luma edges of a macroblock with inner edges: its sixteen rows transposed
// once (and the four columns before it, when the left edge is filtered), the edges filtered
// left to right on the columns, and transposed back.
__attribute__((target("avx2"))) void LumaSenkrecht(std::uint8_t* yp, int ys, bool links, int grenze, int innen,
                                                  int schwelle) {
  // s[4] is column 0 of the macroblock. The first four entries are filled and used only when the
  // left edge is filtered, since at the frame's left side there are no pixels before column 0.
  __m128i s[20];  // columns -4 to 15
  for (int i = 0; i < 16; ++i) s[4 + i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(yp + static_cast<std::ptrdiff_t>(i) * ys));
  Transponiere16(s + 4);
  alignas(16) std::uint32_t vorne[16];
  if (links) {
    // These four bytes per row belong to the macroblock on the left, which gets its last columns
    // changed by this edge.
    for (int i = 0; i < 16; ++i) std::memcpy(&vorne[i], yp + static_cast<std::ptrdiff_t>(i) * ys - 4, 4);
    // Four rows of four bytes per register: bytes of pairs of rows, then of the four.
    __m128i r[4], a[4];
    for (int g = 0; g < 4; ++g) r[g] = _mm_load_si128(reinterpret_cast<const __m128i*>(vorne + 4 * g));
    for (int g = 0; g < 4; ++g) {
      const __m128i t = _mm_unpacklo_epi8(r[g], _mm_srli_si128(r[g], 4));                 // rows 4g, 4g + 1
      const __m128i u = _mm_unpacklo_epi8(_mm_srli_si128(r[g], 8), _mm_srli_si128(r[g], 12));  // 4g + 2, 4g + 3
      a[g] = _mm_unpacklo_epi16(t, u);  // columns 0-3, rows 4g to 4g + 3 each
    }
    // Each result holds two of the four columns for eight rows, c0 and c1 for rows 0 to 7 and d0
    // and d1 for rows 8 to 15; joining the halves gives full columns.
    const __m128i c0 = _mm_unpacklo_epi32(a[0], a[1]), c1 = _mm_unpackhi_epi32(a[0], a[1]);
    const __m128i d0 = _mm_unpacklo_epi32(a[2], a[3]), d1 = _mm_unpackhi_epi32(a[2], a[3]);
    s[0] = _mm_unpacklo_epi64(c0, d0);
    s[1] = _mm_unpackhi_epi64(c0, d0);
    s[2] = _mm_unpacklo_epi64(c1, d1);
    s[3] = _mm_unpackhi_epi64(c1, d1);
    // The left edge goes first because it can change columns 0 to 2, which the edge before column
    // 4 then reads, as in the scalar order.
    KanteSpalten(s, grenze + 4, innen, schwelle, true);
  }
  // s + c starts at column c - 4 and KanteSpalten filters in the middle of its eight columns, so
  // these are the edges before columns 4, 8 and 12.
  for (int c = 4; c < 16; c += 4) KanteSpalten(s + c, grenze, innen, schwelle, false);
  if (links) {
    // The reverse of the steps above: the four columns are interleaved back into one 32-bit group
    // per row.
    const __m128i e0 = _mm_unpacklo_epi8(s[0], s[1]), e1 = _mm_unpackhi_epi8(s[0], s[1]);
    const __m128i f0 = _mm_unpacklo_epi8(s[2], s[3]), f1 = _mm_unpackhi_epi8(s[2], s[3]);
    _mm_store_si128(reinterpret_cast<__m128i*>(vorne), _mm_unpacklo_epi16(e0, f0));
    _mm_store_si128(reinterpret_cast<__m128i*>(vorne + 4), _mm_unpackhi_epi16(e0, f0));
    _mm_store_si128(reinterpret_cast<__m128i*>(vorne + 8), _mm_unpacklo_epi16(e1, f1));
    _mm_store_si128(reinterpret_cast<__m128i*>(vorne + 12), _mm_unpackhi_epi16(e1, f1));
    for (int i = 0; i < 16; ++i) std::memcpy(yp + static_cast<std::ptrdiff_t>(i) * ys - 4, &vorne[i], 4);
  }
  Transponiere16(s + 4);
  for (int i = 0; i < 16; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(yp + static_cast<std::ptrdiff_t>(i) * ys), s[4 + i]);
}

// Relaxed order is enough: the flag guards no other data, and both choices give the same bytes
// whenever the change is seen.
bool KantenVektor() { return ProzessorHatAvx2() && !NurSkalar.load(std::memory_order_relaxed); }

// VP8's planes: 4:2:0 on the limited range, chroma from the nearest sample.
constexpr Farbbeschreibung Vp8Farbe{Farbformel::Vp8, Farbmatrix::Bt601, Farbbereich::Begrenzt, Chromalage::HalbeBreite, 8};

}  // namespace

// The inverse transform for the separately coded luma DC values. Its sixteen results go to every
// sixteenth position of aus, which is coefficient 0 of each luma sub-block in raster order; the
// other coefficients are not touched. This has to happen before the sub-blocks are transformed.
void TransformWht(const std::int16_t* ein, std::int16_t* aus) {
  int tmp[16];
  for (int i = 0; i < 4; ++i) {
    const int s1 = ein[i] + ein[12 + i];
    const int s2 = ein[4 + i] + ein[8 + i];
    const int d2 = ein[4 + i] - ein[8 + i];
    const int d1 = ein[i] - ein[12 + i];
    tmp[i] = s1 + s2;
    tmp[4 + i] = d1 + d2;
    tmp[8 + i] = s1 - s2;
    tmp[12 + i] = d1 - d2;
  }
  for (int j = 0; j < 4; ++j) {
    const int* z = tmp + 4 * j;
    // The rounding term reaches all four outputs through s1 and d1. If ein[0] alone is 80, every
    // row yields (80 + 3) >> 3 = 10, so all sixteen sub-blocks get a DC of 10.
    const int t = z[0] + 3;
    const int s1 = t + z[3];
    const int s2 = z[1] + z[2];
    const int d2 = z[1] - z[2];
    const int d1 = t - z[3];
    aus[16 * (4 * j + 0)] = static_cast<std::int16_t>((s1 + s2) >> 3);
    aus[16 * (4 * j + 1)] = static_cast<std::int16_t>((d1 + d2) >> 3);
    aus[16 * (4 * j + 2)] = static_cast<std::int16_t>((s1 - s2) >> 3);
    aus[16 * (4 * j + 3)] = static_cast<std::int16_t>((d1 - d2) >> 3);
  }
}

// Needs MbCols, MbRows, the filter header and the segment header to be set. The strides cover
// whole macroblocks, 7 columns giving 112 and 56, so ReconstructRow can copy full blocks at the
// right and bottom edges; the conversion then reads only Width pixels.
void Frame::AllocatePlanes() {
  YStride = MbCols * 16;
  UvStride = MbCols * 8;
  const std::size_t cols = static_cast<std::size_t>(MbCols);
  const std::size_t mbs = cols * static_cast<std::size_t>(MbRows);
  // The factors are widened to size_t before multiplying so that the size is not computed in int.
  Y.resize(static_cast<std::size_t>(YStride) * static_cast<std::size_t>(MbRows) * 16);
  U.resize(static_cast<std::size_t>(UvStride) * static_cast<std::size_t>(MbRows) * 8);
  V.resize(U.size());
  ObenY.assign(cols * 16, 0);
  ObenU.assign(cols * 8, 0);
  ObenV.assign(cols * 8, 0);
  // Makroblock{} zeroes the coefficients. Later rows rely on this start, because ReconstructRow
  // clears only the blocks marked in Belegt.
  Zeile.assign(cols, Makroblock{});
  ModiOben.assign(cols * 4, B_DC);
  NzOben.assign(cols, 0);
  NzDcOben.assign(cols, 0);
  MbSegment.assign(mbs, 0);
  MbIst4x4.assign(mbs, 0);
  MbInnen.assign(mbs, 0);
  PrecomputeFilterStrengths();
}

void Frame::PrecomputeFilterStrengths() {
  // With no filter type the table keeps its zero limits, and DoFilter returns at once for every
  // macroblock.
  if (Filter.Typ == 0) return;
  // Fills one entry per segment and 4 x 4 flag, the two values DoFilter looks up, so that nothing
  // has to be derived per macroblock.
  for (int s = 0; s < 4; ++s) {
    int basis = Filter.Stufe;
    // A segment's value either replaces the frame's level or is added to it: with a level of 20
    // and a value of -5 that is not absolute, the segment starts from 15.
    if (Seg.Aktiv) basis = Seg.Filterstaerke[static_cast<std::size_t>(s)] + (Seg.Absolut ? 0 : Filter.Stufe);
    for (int m = 0; m < 2; ++m) {
      int stufe = basis;
      if (Filter.MitDeltas) {
        // The first reference delta applies to both entries, the first mode delta only to
        // macroblocks predicted in 4 x 4 sub-blocks.
        stufe += Filter.RefDeltas[0];
        if (m == 1) stufe += Filter.ModusDeltas[0];
      }
      // The limit is applied once, after all the deltas, so an intermediate level below 0 or above
      // 63 can still be brought back by a later delta.
      stufe = stufe < 0 ? 0 : stufe > 63 ? 63 : stufe;
      FilterStaerke& f = Staerken[s][m];
      if (stufe == 0) {
        f = FilterStaerke{};
        continue;
      }
      int innen = stufe;
      if (Filter.Schaerfe > 0) {
        // Higher sharpness lowers the interior limit. A level of 32 with sharpness 5 gives 32 >> 2
        // = 8, then the cap 9 - 5 = 4, and so an edge limit of 2 * 32 + 4 = 68.
        innen >>= Filter.Schaerfe > 4 ? 2 : 1;
        if (innen > 9 - Filter.Schaerfe) innen = 9 - Filter.Schaerfe;
      }
      // A level of 1 with sharpness 1 would shift down to 0; the limit stays at least 1.
      if (innen < 1) innen = 1;
      f.Innen = innen;
      // With a level of 1 to 63 this lies between 3 and 189, so it can never be mistaken for the 0
      // that means unfiltered.
      f.Grenze = 2 * stufe + innen;
      f.Schwelle = stufe >= 40 ? 2 : stufe >= 15 ? 1 : 0;
    }
  }
}

// Rebuilds macroblock row y from the parsed Zeile. Rows must come in order from 0, because each
// one predicts from the bottom pixels that the row before it left in ObenY, ObenU and ObenV.
void Frame::ReconstructRow(int y) {
  auto* eins = &TransformEinsSkalar;
  auto* zwei = &TransformZweiSkalar;
#if defined(__SSE2__)
  if (!NurSkalar.load(std::memory_order_relaxed)) {
    eins = &TransformEinsSse2;
    zwei = &TransformZweiSse2;
  }
#endif
  std::uint8_t* a = Arbeit.data();
  std::uint8_t* yd = a + ArbeitY;
  std::uint8_t* ud = a + ArbeitU;
  std::uint8_t* vd = a + ArbeitV;
  // At the left frame edge the column before the block counts as 129. This holds for x = 0 only;
  // later columns replace it with pixels of their left neighbour.
  for (int j = 0; j < 16; ++j) yd[j * BPS - 1] = 129;
  for (int j = 0; j < 8; ++j) ud[j * BPS - 1] = vd[j * BPS - 1] = 129;
  if (y > 0) {
    // The corner of the first column is 129 below the top row, whereas the fill for the top row
    // makes it 127 along with the rest of the border above.
    yd[-BPS - 1] = ud[-BPS - 1] = vd[-BPS - 1] = 129;
  } else {
    // Nothing writes the above border during the top row, so it stays 127 throughout,
    // the above-right pixels included.
    std::memset(yd - BPS - 1, 127, 16 + 4 + 1);
    std::memset(ud - BPS - 1, 127, 8 + 1);
    std::memset(vd - BPS - 1, 127, 8 + 1);
  }
  for (int x = 0; x < MbCols; ++x) {
    Makroblock& mb = Zeile[static_cast<std::size_t>(x)];
    const std::size_t idx = static_cast<std::size_t>(y) * static_cast<std::size_t>(MbCols) + static_cast<std::size_t>(x);
    // Zeile is reused for the next row, so what the loop filter needs later is copied into arrays
    // for the whole frame.
    MbSegment[idx] = mb.Segment;
    MbIst4x4[idx] = mb.Ist4x4;
    MbInnen[idx] = mb.InnenFiltern;
    if (x > 0) {
      // The last four columns of the previous macroblock become the left border. Starting at j =
      // -1 also moves its last pixel above into the corner, so this has to run before the row
      // above is overwritten for the new column.
      for (int j = -1; j < 16; ++j) std::memcpy(yd + j * BPS - 4, yd + j * BPS + 12, 4);
      for (int j = -1; j < 8; ++j) {
        std::memcpy(ud + j * BPS - 4, ud + j * BPS + 4, 4);
        std::memcpy(vd + j * BPS - 4, vd + j * BPS + 4, 4);
      }
    }
    const std::size_t sx = static_cast<std::size_t>(x);
    if (y > 0) {
      // At this point these entries still hold the unfiltered bottom row of the macroblock above;
      // the copy near the end of the loop replaces them with this one's.
      std::memcpy(yd - BPS, &ObenY[16 * sx], 16);
      std::memcpy(ud - BPS, &ObenU[8 * sx], 8);
      std::memcpy(vd - BPS, &ObenV[8 * sx], 8);
    }
    std::int16_t* k = mb.Koeffizienten.data();
    if (mb.Ist4x4) {
      std::uint8_t* obenRechts = yd - BPS + 16;
      if (y > 0) {
        // ObenY of the next column has not been overwritten yet, so it still belongs to the row
        // above. The last column has no neighbour to the right and repeats the final pixel above
        // it instead.
        if (x < MbCols - 1)
          std::memcpy(obenRechts, &ObenY[16 * (sx + 1)], 4);
        else
          std::memset(obenRechts, ObenY[16 * sx + 15], 4);
      }
      // The right-hand sub-blocks below the first row use the macroblock's above-right pixels.
      for (int r = 1; r < 4; ++r) std::memcpy(obenRechts + 4 * r * BPS, obenRechts, 4);
      // Each sub-block predicts from the one before it, so they go one at a time.
      for (int b = 0; b < 16; ++b) {
        // b counts in raster order: b = 6 is row 1, column 2, so it starts at 4 * BPS + 8.
        std::uint8_t* d = yd + (b >> 2) * 4 * BPS + (b & 3) * 4;
        PredLuma4(mb.Modi[static_cast<std::size_t>(b)], d);
        eins(k + 16 * b, d);
      }
    } else {
      PredGross<16, 5>(CheckMode(x, y, mb.Modi[0]), yd);
      // The whole macroblock is already predicted, so residuals can be added two blocks at a time;
      // b is even, which keeps b and b + 1 in the same row.
      for (int b = 0; b < 16; b += 2) zwei(k + 16 * b, yd + (b >> 2) * 4 * BPS + (b & 3) * 4);
    }
    // U and V share one mode and are predicted separately, each from its own borders.
    const int uv = CheckMode(x, y, mb.UvModus);
    PredGross<8, 4>(uv, ud);
    PredGross<8, 4>(uv, vd);
    for (int b = 0; b < 4; b += 2) {
      const int o = (b >> 1) * 4 * BPS;
      // After the sixteen luma blocks come four of U from 256 and four of V from 320, sixteen
      // coefficients each; b = 2 is the lower pair, four rows down.
      zwei(k + 256 + 16 * b, ud + o);
      zwei(k + 320 + 16 * b, vd + o);
    }
    // Each turn clears one marked block and then drops the lowest set bit: 0b10010 clears blocks 1
    // and 4. Every block with a non-zero coefficient must be marked, or its values would be added
    // again to the macroblock below, which uses the same Zeile entry.
    for (std::uint32_t belegt = mb.Belegt; belegt != 0; belegt &= belegt - 1)
      std::memset(k + 16 * std::countr_zero(belegt), 0, 16 * sizeof(std::int16_t));
    mb.Belegt = 0;
    // The bottom rows are saved from the work area, so they stay unfiltered whatever happens to
    // the planes. The last row has nothing below it that would need them.
    if (y < MbRows - 1) {
      std::memcpy(&ObenY[16 * sx], yd + 15 * BPS, 16);
      std::memcpy(&ObenU[8 * sx], ud + 7 * BPS, 8);
      std::memcpy(&ObenV[8 * sx], vd + 7 * BPS, 8);
    }
    std::uint8_t* zy = &Y[static_cast<std::size_t>(16 * y) * static_cast<std::size_t>(YStride) + 16 * sx];
    for (int j = 0; j < 16; ++j) std::memcpy(zy + j * YStride, yd + j * BPS, 16);
    const std::size_t uvOff = static_cast<std::size_t>(8 * y) * static_cast<std::size_t>(UvStride) + 8 * sx;
    for (int j = 0; j < 8; ++j) {
      std::memcpy(&U[uvOff + static_cast<std::size_t>(j * UvStride)], ud + j * BPS, 8);
      std::memcpy(&V[uvOff + static_cast<std::size_t>(j * UvStride)], vd + j * BPS, 8);
    }
  }
}

void Frame::FilterFrame() {
  // The order matters: filtering a macroblock also changes pixels of its left and upper
  // neighbours, up to three deep with the normal filter. The last pixel lines of a row are
  // therefore final only once the row below has been filtered.
  for (int y = 0; y < MbRows; ++y) FilterRow(y);
}

void Frame::FilterRow(int y) {
  for (int x = 0; x < MbCols; ++x) DoFilter(x, y);
}

// Filters the edges of one macroblock in a fixed order: left edge, inner vertical edges, top edge,
// inner horizontal edges. Later edges read what earlier ones wrote, so another order would give
// other pixels.
void Frame::DoFilter(int x, int y) {
  const std::size_t idx = static_cast<std::size_t>(y) * static_cast<std::size_t>(MbCols) + static_cast<std::size_t>(x);
  const FilterStaerke& f = Staerken[MbSegment[idx]][MbIst4x4[idx]];
  const int grenze = f.Grenze;
  if (grenze == 0) return;
  const bool innen = MbInnen[idx];
  const int ys = YStride, uvs = UvStride;
  std::uint8_t* yp = &Y[static_cast<std::size_t>(16 * y) * static_cast<std::size_t>(ys) + 16 * static_cast<std::size_t>(x)];
  // The simple filter works on luma alone and leaves both chroma planes as reconstructed.
  if (Filter.Typ == 1) {
    // Macroblock edges get a limit 4 higher than inner ones. Edges on the frame's border are
    // skipped, as there are no pixels beyond them.
    if (x > 0) SimpleFilter(yp, 1, ys, grenze + 4);
    if (innen)
      for (int i = 4; i < 16; i += 4) SimpleFilter(yp + i, 1, ys, grenze);
    if (y > 0) SimpleFilter(yp, ys, 1, grenze + 4);
    if (innen)
      for (int i = 4; i < 16; i += 4) SimpleFilter(yp + i * ys, ys, 1, grenze);
    return;
  }
  const std::size_t uvOff = static_cast<std::size_t>(8 * y) * static_cast<std::size_t>(uvs) + 8 * static_cast<std::size_t>(x);
  std::uint8_t* up = &U[uvOff];
  std::uint8_t* vp = &V[uvOff];
  const int il = f.Innen, hev = f.Schwelle;
#if defined(__x86_64__) && defined(__GNUC__)
  // Both halves use the same form here, though they could be mixed, since each gives the scalar
  // bytes; the vertical edges have to come first either way.
  if (KantenVektor()) {
    FilterSenkrechtAvx2(yp, up, vp, ys, uvs, x > 0, innen, grenze, il, hev);
    return FilterWaagrechtAvx2(yp, up, vp, ys, uvs, y > 0, innen, grenze, il, hev);
  }
#endif
  FilterSenkrechtSkalar(yp, up, vp, ys, uvs, x > 0, innen, grenze, il, hev);
  FilterWaagrechtSkalar(yp, up, vp, ys, uvs, y > 0, innen, grenze, il, hev);
}

// Steps of one stride go across the edge and steps of 1 along it. Chroma blocks are eight pixels
// high, so they have a single inner edge, at row 4, against three in luma.
void FilterWaagrechtSkalar(std::uint8_t* yp, std::uint8_t* up, std::uint8_t* vp, int ys, int uvs, bool oben,
                           bool innen, int grenze, int il, int hev) {
  if (oben) {
    FilterLoop26(yp, ys, 1, 16, grenze + 4, il, hev);
    FilterLoop26(up, uvs, 1, 8, grenze + 4, il, hev);
    FilterLoop26(vp, uvs, 1, 8, grenze + 4, il, hev);
  }
  if (innen) {
    for (int i = 4; i < 16; i += 4) FilterLoop24(yp + i * ys, ys, 1, 16, grenze, il, hev);
    FilterLoop24(up + 4 * uvs, uvs, 1, 8, grenze, il, hev);
    FilterLoop24(vp + 4 * uvs, uvs, 1, 8, grenze, il, hev);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
void FilterSenkrechtAvx2(std::uint8_t* yp, std::uint8_t* up, std::uint8_t* vp, int ys, int uvs, bool links,
                         bool innen, int grenze, int il, int hev) {
  std::uint8_t* zeilen[16];
  // Points each row at the byte four before the edge, where KanteSenkrecht starts reading.
  auto luma = [&](int spalte, int g, bool aussen) {
    for (int i = 0; i < 16; ++i) zeilen[i] = yp + static_cast<std::ptrdiff_t>(i) * ys + spalte - 4;
    KanteSenkrecht(zeilen, g, il, hev, aussen);
  };
  auto chroma = [&](int spalte, int g, bool aussen) {
    for (int i = 0; i < 8; ++i) {
      zeilen[i] = up + static_cast<std::ptrdiff_t>(i) * uvs + spalte - 4;
      zeilen[8 + i] = vp + static_cast<std::ptrdiff_t>(i) * uvs + spalte - 4;
    }
    KanteSenkrecht(zeilen, g, il, hev, aussen);
  };
  // With inner edges LumaSenkrecht handles the left edge too, so the rows are transposed only
  // once; a left edge alone takes the smaller eight-column route.
  if (innen)
    LumaSenkrecht(yp, ys, links, grenze, il, hev);
  else if (links)
    luma(0, grenze + 4, true);
  // The left chroma edge goes before the inner one, which reads columns 0 to 3 after they were
  // filtered. Doing chroma after luma changes nothing, as the planes are independent.
  if (links) chroma(0, grenze + 4, true);
  if (innen) chroma(4, grenze, false);
}
#endif

// The strides swap roles compared with the horizontal edges: a step of 1 crosses the edge and a
// step of one stride follows it.
void FilterSenkrechtSkalar(std::uint8_t* yp, std::uint8_t* up, std::uint8_t* vp, int ys, int uvs, bool links,
                           bool innen, int grenze, int il, int hev) {
  if (links) {
    FilterLoop26(yp, 1, ys, 16, grenze + 4, il, hev);
    FilterLoop26(up, 1, uvs, 8, grenze + 4, il, hev);
    FilterLoop26(vp, 1, uvs, 8, grenze + 4, il, hev);
  }
  if (innen) {
    for (int i = 4; i < 16; i += 4) FilterLoop24(yp + i, 1, ys, 16, grenze, il, hev);
    FilterLoop24(up + 4, 1, uvs, 8, grenze, il, hev);
    FilterLoop24(vp + 4, 1, uvs, 8, grenze, il, hev);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
void FilterWaagrechtAvx2(std::uint8_t* yp, std::uint8_t* up, std::uint8_t* vp, int ys, int uvs, bool oben, bool innen,
                         int grenze, int il, int hev) {
  if (oben) {
    KanteLuma16(yp, ys, grenze + 4, il, hev, true);
    KanteChroma(up, vp, uvs, grenze + 4, il, hev, true);
  }
  if (innen) {
    // Inner edges run from top to bottom, because each reads rows that the one above may have
    // changed.
    for (int i = 4; i < 16; i += 4) KanteLuma16(yp + i * ys, ys, grenze, il, hev, false);
    KanteChroma(up + 4 * uvs, vp + 4 * uvs, uvs, grenze, il, hev, false);
  }
}
#endif

RgbaImage Frame::ToRgba() const {
  // The buffer covers the visible size, not the padded planes, and each row call fills its own
  // part of it.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
  for (int y = 0; y < MbRows; ++y) ToRgba(rgba, y);
  return RgbaImage(Width, Height, std::move(rgba));
}

void Frame::ToRgba(std::vector<std::uint8_t>& rgba, int mbZeile) const {
  // Crops the padding below the picture: with a height of 50, macroblock row 3 converts only pixel
  // rows 48 and 49.
  const int bis = std::min(Height, 16 * (mbZeile + 1));
  for (int y = 16 * mbZeile; y < bis; ++y) {
    // Two luma rows share one chroma row, so rows 6 and 7 both read chroma row 3.
    const std::size_t uvz = static_cast<std::size_t>(y >> 1) * static_cast<std::size_t>(UvStride);
    ZeileRgba(&Y[static_cast<std::size_t>(y) * static_cast<std::size_t>(YStride)], &U[uvz], &V[uvz], Width,
              &rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) * 4]);
  }
}

// Works like ToRgba, but a pixel is one 32-bit word, so the row offset is not multiplied by 4.
// bgra must already have room for the whole frame.
void Frame::ToBgra(std::vector<std::uint32_t>& bgra, int mbZeile) const {
  const int bis = std::min(Height, 16 * (mbZeile + 1));
  for (int y = 16 * mbZeile; y < bis; ++y) {
    const std::size_t uvz = static_cast<std::size_t>(y >> 1) * static_cast<std::size_t>(UvStride);
    ZeileBgra(&Y[static_cast<std::size_t>(y) * static_cast<std::size_t>(YStride)], &U[uvz], &V[uvz], Width,
              &bgra[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width)]);
  }
}

// The final false keeps the conversion scalar whatever the processor offers, so the two forms can
// be compared.
void ZeileBgraSkalar(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint32_t* bgra) {
  Farbstufe::Zeile(Vp8Farbe, y, u, v, static_cast<std::size_t>(n), Pixelform::Bgra, bgra, false);
}

void ZeileRgbaSkalar(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint8_t* rgba) {
  Farbstufe::Zeile(Vp8Farbe, y, u, v, static_cast<std::size_t>(n), Pixelform::Rgba, rgba, false);
}

void ZeileRgba(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint8_t* rgba) {
  // The choice is made again for every pixel row with the same test as the loop filter, so setting
  // NurSkalar affects both.
  Farbstufe::Zeile(Vp8Farbe, y, u, v, static_cast<std::size_t>(n), Pixelform::Rgba, rgba, KantenVektor());
}

void ZeileBgra(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint32_t* bgra) {
  Farbstufe::Zeile(Vp8Farbe, y, u, v, static_cast<std::size_t>(n), Pixelform::Bgra, bgra, KantenVektor());
}

// Off by default. It is read during decoding, per row or per macroblock, so a change takes effect
// in the middle of a frame without altering its pixels.
std::atomic<bool> NurSkalar{false};

}  // namespace ostrel::imaging::vp8
