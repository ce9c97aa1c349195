// The 8-bit YCbCr row conversion, the colour tables' formulas inlined.

#include "imaging/jpeg/jpeg_farbe_intern.h"
#include "imaging/jpeg/jpeg_klone_intern.h"
#include "imaging/jpeg/jpeg_simd_intern.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ostrel::imaging {

namespace {

std::uint8_t Klemme(std::int32_t v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

struct Rgb {
  std::uint8_t R, G, B;
};
[[gnu::always_inline]] inline Rgb Pixel(std::int32_t l, std::int32_t cb, std::int32_t cr) {
  const std::int32_t b = cb - 128, r = cr - 128;
  return {Klemme(l + ((91881 * r + 32768) >> 16)), Klemme(l + ((32768 - 22554 * b - 46802 * r) >> 16)),
          Klemme(l + ((116130 * b + 32768) >> 16))};
}

// Internal, as a multiversioned function must carry the attribute on every declaration.
OSTREL_JPEG_KLONE void ZeileKlon(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
                                 const std::uint8_t* __restrict cr, std::size_t n, std::uint8_t* __restrict rgb) {
  for (std::size_t i = 0; i < n; ++i) {
    const Rgb p = Pixel(y[i], cb[i], cr[i]);
    rgb[3 * i] = p.R;
    rgb[3 * i + 1] = p.G;
    rgb[3 * i + 2] = p.B;
  }
}

// The same conversion straight into opaque 0xAARRGGBB words, for the bitmap's pixels.
OSTREL_JPEG_KLONE void ZeileBgraKlon(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
                                     const std::uint8_t* __restrict cr, std::size_t n, std::uint32_t* __restrict aus) {
  for (std::size_t i = 0; i < n; ++i) {
    const Rgb p = Pixel(y[i], cb[i], cr[i]);
    aus[i] = 0xFF000000u | std::uint32_t{p.R} << 16 | std::uint32_t{p.G} << 8 | p.B;
  }
}

#if defined(__x86_64__)
// Sixteen pixels at a time in 16-bit lanes, the same integer formula with each factor
// split so the products are multiply-add pairs of 16-bit values: 91881 = 65536 + 26345,
// -46802 = -65536 + 18734, 116130 = 131072 - 14942. The whole multiples of 65536 leave the
// shift as whole multiples of the sample, so (k * x + 32768) >> 16 is m * x plus the
// remainder's shifted sum exactly; the rounding 32768 enters as 2 * 16384. The results
// are R, G and B unclamped in 16-bit lanes; the callers' saturating packs are the clamp.
// Macros, not lambdas: a lambda would not carry the function's target.
#define OSTREL_SECHZEHN(p) _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))
#define OSTREL_PAARE(a, b, k, plus)                                                                          \
  _mm256_packs_epi32(                                                                                        \
      _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), k), plus), 16),     \
      _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), k), plus), 16))
__attribute__((target("avx2"), always_inline)) inline void Sechzehn(const std::uint8_t* y, const std::uint8_t* cb,
                                                                    const std::uint8_t* cr, __m256i& rot,
                                                                    __m256i& gruen, __m256i& blau) {
  const __m256i mitte = _mm256_set1_epi16(128), zwei = _mm256_set1_epi16(2);
  const __m256i kr = _mm256_set1_epi32((16384 << 16) | 26345);
  const __m256i kg = _mm256_set1_epi32(static_cast<int>((18734u << 16) | static_cast<std::uint16_t>(-22554)));
  const __m256i kb = _mm256_set1_epi32(static_cast<int>((16384u << 16) | static_cast<std::uint16_t>(-14942)));
  const __m256i rund = _mm256_set1_epi32(32768), null = _mm256_setzero_si256();
  const __m256i l = OSTREL_SECHZEHN(y);
  const __m256i b = _mm256_sub_epi16(OSTREL_SECHZEHN(cb), mitte), r = _mm256_sub_epi16(OSTREL_SECHZEHN(cr), mitte);
  rot = _mm256_add_epi16(_mm256_add_epi16(l, r), OSTREL_PAARE(r, zwei, kr, null));
  gruen = _mm256_add_epi16(_mm256_sub_epi16(l, r), OSTREL_PAARE(b, r, kg, rund));
  blau = _mm256_add_epi16(_mm256_add_epi16(l, _mm256_add_epi16(b, b)), OSTREL_PAARE(b, zwei, kb, null));
}
#undef OSTREL_SECHZEHN
#undef OSTREL_PAARE

// Byte shuffles interleave R, G and B.
__attribute__((target("avx2"))) void ZeileAvx2(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
                                               const std::uint8_t* __restrict cr, std::size_t n,
                                               std::uint8_t* __restrict rgb) {
  // Output byte k is pixel k / 3, channel k % 3: R from byte p, G from byte 8 + p of the
  // packed R and G, B from byte p of the packed B; 0x80 gives zero.
  const __m128i rg0 = _mm_setr_epi8(0, 8, -128, 1, 9, -128, 2, 10, -128, 3, 11, -128, 4, 12, -128, 5);
  const __m128i b0 = _mm_setr_epi8(-128, -128, 0, -128, -128, 1, -128, -128, 2, -128, -128, 3, -128, -128, 4, -128);
  const __m128i rg1 = _mm_setr_epi8(13, -128, 6, 14, -128, 7, 15, -128, -128, -128, -128, -128, -128, -128, -128, -128);
  const __m128i b1 = _mm_setr_epi8(-128, 5, -128, -128, 6, -128, -128, 7, -128, -128, -128, -128, -128, -128, -128, -128);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m256i rot, gruen, blau;
    Sechzehn(y + i, cb + i, cr + i, rot, gruen, blau);
    // Per 128-bit lane: R0-7 G0-7 and B0-7 of that lane's eight pixels.
    const __m256i rg = _mm256_packus_epi16(rot, gruen), bb = _mm256_packus_epi16(blau, blau);
    for (int h = 0; h < 2; ++h) {
      const __m128i rgh = h == 0 ? _mm256_castsi256_si128(rg) : _mm256_extracti128_si256(rg, 1);
      const __m128i bbh = h == 0 ? _mm256_castsi256_si128(bb) : _mm256_extracti128_si256(bb, 1);
      std::uint8_t* z = rgb + 3 * (i + 8 * static_cast<std::size_t>(h));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(z), _mm_or_si128(_mm_shuffle_epi8(rgh, rg0), _mm_shuffle_epi8(bbh, b0)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(z + 16), _mm_or_si128(_mm_shuffle_epi8(rgh, rg1), _mm_shuffle_epi8(bbh, b1)));
    }
  }
  if (i < n) ZeileKlon(y + i, cb + i, cr + i, n - i, rgb + 3 * i);
}

// The row above into words: B and R, G and an opaque alpha packed side by side per lane,
// then interleaved byte- and wordwise into B, G, R, A.
__attribute__((target("avx2"))) void ZeileBgraAvx2(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
                                                   const std::uint8_t* __restrict cr, std::size_t n,
                                                   std::uint32_t* __restrict aus) {
  const __m256i deckend = _mm256_set1_epi16(255);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m256i rot, gruen, blau;
    Sechzehn(y + i, cb + i, cr + i, rot, gruen, blau);
    // Per 128-bit lane (eight pixels): B0-7 R0-7 and G0-7 A0-7, then B G pairs and R A pairs.
    const __m256i br = _mm256_packus_epi16(blau, rot), ga = _mm256_packus_epi16(gruen, deckend);
    const __m256i bg = _mm256_unpacklo_epi8(br, ga), ra = _mm256_unpackhi_epi8(br, ga);
    const __m256i vorn = _mm256_unpacklo_epi16(bg, ra), hinten = _mm256_unpackhi_epi16(bg, ra);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aus + i), _mm256_permute2x128_si256(vorn, hinten, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aus + i + 8), _mm256_permute2x128_si256(vorn, hinten, 0x31));
  }
  if (i < n) ZeileBgraKlon(y + i, cb + i, cr + i, n - i, aus + i);
}
#endif

OSTREL_JPEG_KLONE void BgraKlon(const std::uint8_t* __restrict rgb, std::size_t n, std::uint32_t* __restrict aus) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = rgb + 3 * i;
    aus[i] = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
}

#if defined(__x86_64__)
// Eight pixels at a time: each 128-bit lane takes twelve bytes of R, G, B triples and
// shuffles them into four little-endian 0xAARRGGBB words (B, G, R, then the opaque alpha).
__attribute__((target("avx2"))) void BgraAvx2(const std::uint8_t* __restrict rgb, std::size_t n,
                                              std::uint32_t* __restrict aus) {
  const __m256i folge = _mm256_setr_epi8(2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128,  //
                                         2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  std::size_t i = 0;
  // The upper lane's load reads bytes 12..27 of the 24 the eight pixels own: four more
  // pixels must follow.
  for (; i + 12 <= n; i += 8) {
    const std::uint8_t* p = rgb + 3 * i;
    const __m256i roh = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aus + i), _mm256_or_si256(_mm256_shuffle_epi8(roh, folge), alpha));
  }
  if (i < n) BgraKlon(rgb + 3 * i, n - i, aus + i);
}
#endif

}  // namespace

void RgbZeileNachBgra(const std::uint8_t* rgb, std::size_t n, std::uint32_t* aus) {
#if defined(__x86_64__)
  if (JpegSimd::Avx2()) return BgraAvx2(rgb, n, aus);
#endif
  BgraKlon(rgb, n, aus);
}

void RgbZeileNachBgraSkalar(const std::uint8_t* rgb, std::size_t n, std::uint32_t* aus) { BgraKlon(rgb, n, aus); }

void YCbCrZeile8Skalar(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                       std::uint8_t* rgb) {
  ZeileKlon(y, cb, cr, n, rgb);
}

void YCbCrZeileBgra(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                    std::uint32_t* aus) {
#if defined(__x86_64__)
  if (JpegSimd::Avx2()) return ZeileBgraAvx2(y, cb, cr, n, aus);
#endif
  ZeileBgraKlon(y, cb, cr, n, aus);
}

void YCbCrZeileBgraSkalar(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                          std::uint32_t* aus) {
  ZeileBgraKlon(y, cb, cr, n, aus);
}

void YCbCrZeile8(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                 std::uint8_t* rgb) {
#if defined(__x86_64__)
  if (JpegSimd::Avx2()) return ZeileAvx2(y, cb, cr, n, rgb);
#endif
  ZeileKlon(y, cb, cr, n, rgb);
}

}  // namespace ostrel::imaging
