// The accurate integer IDCT in 16-bit lanes (AVX2 multiply-add pairs), for 8-bit blocks
// whose dequantised coefficients are all at most kGrenze16 in magnitude.
//
// Why it is exact: every output of either pass is a linear form of eight inputs, here
// regrouped so that each is two or four products of input pairs with constant pairs
// (`vpmaddwd`, 16 x 16 bits into 32). Integer sums do not depend on the grouping, so
// while nothing leaves 32 bits the values are those of the 64-bit transform.
//   - The absolute weights of one output sum to at most 61214 (even part 31521, odd part
//     29693). With inputs of at most 1096 and the rounding term 2^10 the first pass
//     stays below 2^26, and after its shift by 11 every value fits in 16 bits:
//     (61214 * 1096 + 1024) >> 11 = 32758.
//   - The second pass takes any 16-bit inputs: 61214 * 32768 + 2^17 < 2^31. Its
//     outputs after the shift by 18 lie within +-8192, so the range table's rule (the
//     value plus 128 modulo 1024: below 256 itself, up to 640 white, above black) is
//     computed in 16-bit lanes. With t = (value + 512) modulo 1024, t - 384 is the
//     value plus 128 where that lies below 640 and negative above, so the saturating
//     pack to bytes gives the table's sample. The 512 rides in the rounding term as
//     2^27 (a multiple of 2^18 passes the shift whole): 61214 * 32768 + 2^17 + 2^27 is
//     still below 2^31, and the shifted values, within -7680 .. 8704, fit 16 bits.
// A block with a larger coefficient, and every block on a processor without AVX2, takes
// the 32-bit lanes or the 64-bit transform instead. A block without AC terms needs no
// transform at all: all 64 samples are the DC term's.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/prozessor.h"
#include "imaging/jpeg/jpeg_idct_intern.h"
#include "imaging/jpeg/jpeg_simd_intern.h"

namespace ostrel::imaging {

namespace {

std::atomic<bool> nurSkalar{false};

}  // namespace

void JpegSimd::NurSkalar(bool ja) noexcept { nurSkalar.store(ja, std::memory_order_relaxed); }

bool JpegSimd::An() noexcept { return !nurSkalar.load(std::memory_order_relaxed); }

bool JpegSimd::Avx2() noexcept { return An() && ProzessorHatAvx2(); }

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

constexpr int kGrenze16 = 1096;

// A constant pair: `a` multiplies the low word of each 32-bit lane, `b` the high one.
#define OSTREL_PAAR(a, b) \
  _mm256_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(b)) << 16) | \
                                     static_cast<std::uint16_t>(a)))

// One pass over eight lanes, from the input pairs (0, 4), (2, 6), (1, 3) and (5, 7) of
// every lane; out[i] is output i.
// `Versatz` is added to every output after the shift.
template <int Shift, int Versatz = 0>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void Pass16(__m256i p04, __m256i p26, __m256i p13,
                                                                         __m256i p57, __m256i* out) {
  const __m256i rund = _mm256_set1_epi32((1 << (Shift - 1)) + (Versatz << Shift));
  const __m256i t0 = _mm256_madd_epi16(p04, OSTREL_PAAR(8192, 8192));
  const __m256i t1 = _mm256_madd_epi16(p04, OSTREL_PAAR(8192, -8192));
  // z1 = (c2 + c6) * 4433; t2 = z1 - 15137 c6, t3 = z1 + 6270 c2.
  const __m256i t3 = _mm256_madd_epi16(p26, OSTREL_PAAR(10703, 4433));
  const __m256i t2 = _mm256_madd_epi16(p26, OSTREL_PAAR(4433, -10704));
  const __m256i t10 = _mm256_add_epi32(_mm256_add_epi32(t0, t3), rund);
  const __m256i t13 = _mm256_add_epi32(_mm256_sub_epi32(t0, t3), rund);
  const __m256i t11 = _mm256_add_epi32(_mm256_add_epi32(t1, t2), rund);
  const __m256i t12 = _mm256_add_epi32(_mm256_sub_epi32(t1, t2), rund);
  // The odd part's rotations multiplied out: o0 belongs to c7's product, o3 to c1's.
  const __m256i o3 =
      _mm256_add_epi32(_mm256_madd_epi16(p13, OSTREL_PAAR(11363, 9633)), _mm256_madd_epi16(p57, OSTREL_PAAR(6437, 2260)));
  const __m256i o2 = _mm256_add_epi32(_mm256_madd_epi16(p13, OSTREL_PAAR(9633, -2259)),
                                      _mm256_madd_epi16(p57, OSTREL_PAAR(-11362, -6436)));
  const __m256i o1 = _mm256_add_epi32(_mm256_madd_epi16(p13, OSTREL_PAAR(6437, -11362)),
                                      _mm256_madd_epi16(p57, OSTREL_PAAR(2261, 9633)));
  const __m256i o0 = _mm256_add_epi32(_mm256_madd_epi16(p13, OSTREL_PAAR(2260, -6436)),
                                      _mm256_madd_epi16(p57, OSTREL_PAAR(9633, -11363)));
  out[0] = _mm256_srai_epi32(_mm256_add_epi32(t10, o3), Shift);
  out[7] = _mm256_srai_epi32(_mm256_sub_epi32(t10, o3), Shift);
  out[1] = _mm256_srai_epi32(_mm256_add_epi32(t11, o2), Shift);
  out[6] = _mm256_srai_epi32(_mm256_sub_epi32(t11, o2), Shift);
  out[2] = _mm256_srai_epi32(_mm256_add_epi32(t12, o1), Shift);
  out[5] = _mm256_srai_epi32(_mm256_sub_epi32(t12, o1), Shift);
  out[3] = _mm256_srai_epi32(_mm256_add_epi32(t13, o0), Shift);
  out[4] = _mm256_srai_epi32(_mm256_sub_epi32(t13, o0), Shift);
}

// Two 16-bit values in one 32-bit lane: a's low word below b's.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i Paar(__m256i a, __m256i b) {
  return _mm256_blend_epi16(a, _mm256_slli_epi32(b, 16), 0xAA);
}

// The range table's rule in 16-bit lanes, for values that carry 512 more, up to the
// saturating pack to bytes that follows: -384 .. 639.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i Begrenze(__m256i v) {
  return _mm256_sub_epi16(_mm256_and_si256(v, _mm256_set1_epi16(1023)), _mm256_set1_epi16(384));
}

// The dequantised block as its row pairs (0, 4), (2, 6), (1, 3), (5, 7), lane x of a pair
// holding column x of both rows, into the plane.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void Idct16Paare(__m256i p04, __m256i p26, __m256i p13,
                                                                              __m256i p57, std::uint8_t* ziel,
                                                                              std::size_t stride) {
  // First pass down the columns: lanes are columns, outputs rows.
  __m256i w[8];
  Pass16<11>(p04, p26, p13, p57, w);
  // Each row y in 16 bits, two rows (y, y + 4) per register, its words reordered so the
  // 32-bit lanes are the second pass's pairs (0, 4), (2, 6), (1, 3), (5, 7); then the
  // 4 x 4 transposes of those lanes give, per pair, one register with lane y of row y.
  const __m256i paare = _mm256_setr_epi8(0, 1, 8, 9, 4, 5, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15, 0, 1, 8, 9, 4, 5,
                                         12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
  __m256i z[4];
  for (int y = 0; y < 4; ++y)
    z[y] = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(_mm256_packs_epi32(w[y], w[y + 4]), 0xD8), paare);
  const __m256i a0 = _mm256_unpacklo_epi32(z[0], z[1]), a1 = _mm256_unpacklo_epi32(z[2], z[3]);
  const __m256i a2 = _mm256_unpackhi_epi32(z[0], z[1]), a3 = _mm256_unpackhi_epi32(z[2], z[3]);
  // Second pass along the rows: lanes are rows, outputs columns.
  __m256i v[8];
  Pass16<18, 512>(_mm256_unpacklo_epi64(a0, a1), _mm256_unpackhi_epi64(a0, a1), _mm256_unpacklo_epi64(a2, a3),
             _mm256_unpackhi_epi64(a2, a3), v);
  // Samples as bytes: b0 holds columns 0-3 (byte 4x + y of rows 0-3, the upper lane rows
  // 4-7), b1 columns 4-7; a byte shuffle transposes each 4 x 4 so dword y is a row.
  const __m256i b0 = _mm256_packus_epi16(Begrenze(_mm256_packs_epi32(v[0], v[1])), Begrenze(_mm256_packs_epi32(v[2], v[3])));
  const __m256i b1 = _mm256_packus_epi16(Begrenze(_mm256_packs_epi32(v[4], v[5])), Begrenze(_mm256_packs_epi32(v[6], v[7])));
  const __m256i quer = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                                        13, 2, 6, 10, 14, 3, 7, 11, 15);
  const __m256i c0 = _mm256_shuffle_epi8(b0, quer), c1 = _mm256_shuffle_epi8(b1, quer);
  // Rows 0, 1 | 4, 5 and 2, 3 | 6, 7, one per 64 bits; each half stored as it lies (the
  // upper one by movhps), with no shuffle to bring it down first.
  const __m256i unten = _mm256_unpacklo_epi32(c0, c1), oben = _mm256_unpackhi_epi32(c0, c1);
  const __m128i zeilen[4] = {_mm256_castsi256_si128(unten), _mm256_castsi256_si128(oben),
                             _mm256_extracti128_si256(unten, 1), _mm256_extracti128_si256(oben, 1)};
  for (int i = 0; i < 4; ++i) {
    std::uint8_t* p = ziel + static_cast<std::size_t>(2 * i) * stride;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), zeilen[i]);
    _mm_storeh_pi(reinterpret_cast<__m64*>(p + stride), _mm_castsi128_ps(zeilen[i]));
  }
}

// Dequantised rows r[y] (lane x: row y, column x) into the plane.
__attribute__((target("avx2"))) void Idct16(const __m256i* r, std::uint8_t* ziel, std::size_t stride) {
  Idct16Paare(Paar(r[0], r[4]), Paar(r[2], r[6]), Paar(r[1], r[3]), Paar(r[5], r[7]), ziel, stride);
}

// All 64 samples of a block without AC terms, as the 64-bit transform gives them.
void NurDc(std::int32_t dc, std::uint8_t* ziel, std::size_t stride) {
  const std::int64_t w0 = std::int64_t{dc} * 4;
  const std::int32_t wert = JpegIdct::Begrenzung(8)[((w0 + 16) >> 5) & JpegIdct::BegrenzungsMaske(8)];
  for (int y = 0; y < 8; ++y) std::memset(ziel + static_cast<std::size_t>(y) * stride, wert, 8);
}

// Rows dequantised; whether the block has AC terms and fits the 16-bit lanes.
__attribute__((target("avx2"))) bool Block16(__m256i* r, std::uint8_t* ziel, std::size_t stride) {
  __m256i groesst = _mm256_abs_epi32(r[0]);
  // Lane 0 of row 0 is the DC term.
  __m256i ac = _mm256_blend_epi32(r[0], _mm256_setzero_si256(), 1);
  for (int y = 1; y < 8; ++y) {
    // The magnitude as unsigned: that of the most negative value stays the largest.
    groesst = _mm256_max_epu32(groesst, _mm256_abs_epi32(r[y]));
    ac = _mm256_or_si256(ac, r[y]);
  }
  if (_mm256_testz_si256(ac, ac)) {
    NurDc(_mm256_cvtsi256_si32(r[0]), ziel, stride);
    return true;
  }
  const __m256i grenze = _mm256_set1_epi32(kGrenze16);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_max_epu32(groesst, grenze), grenze)) != -1) return false;
  Idct16(r, ziel, stride);
  return true;
}

}  // namespace

__attribute__((target("avx2"))) bool JpegSimd::Rekonstruiere16(const std::int32_t* k, const std::int32_t* quant,
                                                              std::uint8_t* ziel, std::size_t stride) {
  __m256i r[8];
  for (int y = 0; y < 8; ++y)
    r[y] = _mm256_mullo_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(k + 8 * y)),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(quant + 8 * y)));
  return Block16(r, ziel, stride);
}

__attribute__((target("avx2"))) bool JpegSimd::Transformiere16(const std::int32_t* block, std::uint8_t* ziel,
                                                              std::size_t stride) {
  __m256i r[8];
  for (int y = 0; y < 8; ++y) r[y] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 8 * y));
  return Block16(r, ziel, stride);
}

// Products in 16 bits: mulhi gives each product's upper word, which for a product that
// fits is its lower word's sign. So the dequantised words are exact exactly where the
// check passes, and the block then takes the same route as Block16 with the same values.
__attribute__((target("avx2"))) bool JpegSimd::RekonstruierePaare(const std::int16_t* k, const std::int16_t* quant,
                                                                 std::uint8_t* ziel, std::size_t stride) {
  __m256i p[4];
  __m256i falsch = _mm256_setzero_si256(), groesst = _mm256_setzero_si256(), ac = _mm256_setzero_si256();
  // Word 0 of the first pair is the DC term; the other pairs' words 0 are AC terms.
  const __m256i ohneDc = _mm256_setr_epi16(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  for (int i = 0; i < 4; ++i) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k + 16 * i));
    const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(quant + 16 * i));
    p[i] = _mm256_mullo_epi16(a, q);
    falsch = _mm256_or_si256(falsch, _mm256_xor_si256(_mm256_mulhi_epi16(a, q), _mm256_srai_epi16(p[i], 15)));
    // The magnitude as unsigned: that of -32768 stays the largest.
    groesst = _mm256_max_epu16(groesst, _mm256_abs_epi16(p[i]));
    ac = _mm256_or_si256(ac, i == 0 ? _mm256_and_si256(p[0], ohneDc) : p[i]);
  }
  if (!_mm256_testz_si256(falsch, falsch)) return false;
  if (_mm256_testz_si256(ac, ac)) {
    NurDc(static_cast<std::int16_t>(_mm_extract_epi16(_mm256_castsi256_si128(p[0]), 0)), ziel, stride);
    return true;
  }
  const __m256i grenze = _mm256_set1_epi16(kGrenze16);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_max_epu16(groesst, grenze), grenze)) != -1) return false;
  Idct16Paare(p[0], p[1], p[2], p[3], ziel, stride);
  return true;
}

#undef OSTREL_PAAR

namespace {

// Word j of the pair order is coefficient Quelle[j] of the zigzag sequence.
struct PaarQuelle {
  alignas(64) std::int16_t Quelle[64];
};

__attribute__((target("avx2,avx512f,avx512bw"))) bool ZickzackPaare512(const std::int32_t* z, std::int16_t* paare) {
  static const PaarQuelle folge = [] {
    PaarQuelle q{};
    for (int k = 0; k < 64; ++k) {
      const int m = k & 15;
      const int gepackt = (k & 32) | (8 * (m >> 2) + (m & 3)) | (k & 16 ? 4 : 0);
      q.Quelle[JpegPaarFolge[k]] = static_cast<std::int16_t>(gepackt);
    }
    return q;
  }();
  __m512i w[4];
  __mmask16 falsch = 0;
  // v fits int16 exactly where v + 2^15, taken unsigned, is below 2^16; the sum wraps
  // for values near the ends of int32, which then compare large as well.
  const __m512i halb = _mm512_set1_epi32(32768), grenze = _mm512_set1_epi32(65535);
  for (int i = 0; i < 4; ++i) {
    w[i] = _mm512_loadu_si512(z + 16 * i);
    falsch = static_cast<__mmask16>(falsch | _mm512_cmpgt_epu32_mask(_mm512_add_epi32(w[i], halb), grenze));
  }
  if (falsch != 0) return false;
  // Packed in pairs of registers: per 128-bit lane four words of the first, then four of
  // the second, so value m (0 .. 15) of a register lies at word 8 * (m / 4) + m mod 4,
  // plus 4 for the second of the pair; the index table folds that order in.
  const __m512i a = _mm512_packs_epi32(w[0], w[1]), b = _mm512_packs_epi32(w[2], w[3]);
  // Index bit 5 picks b, the zigzag sequence's second half.
  _mm512_storeu_si512(paare, _mm512_permutex2var_epi16(a, _mm512_load_si512(folge.Quelle), b));
  _mm512_storeu_si512(paare + 32, _mm512_permutex2var_epi16(a, _mm512_load_si512(folge.Quelle + 32), b));
  return true;
}

}  // namespace

bool JpegSimd::ZickzackPaare(const std::int32_t* zickzack, std::int16_t* paare) {
  static const bool da = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return da && An() && ZickzackPaare512(zickzack, paare);
}

#else

bool JpegSimd::Rekonstruiere16(const std::int32_t*, const std::int32_t*, std::uint8_t*, std::size_t) { return false; }
bool JpegSimd::Transformiere16(const std::int32_t*, std::uint8_t*, std::size_t) { return false; }
bool JpegSimd::RekonstruierePaare(const std::int16_t*, const std::int16_t*, std::uint8_t*, std::size_t) { return false; }
bool JpegSimd::ZickzackPaare(const std::int32_t*, std::int16_t*) { return false; }

#endif

}  // namespace ostrel::imaging
