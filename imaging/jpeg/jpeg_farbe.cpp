// The 8-bit YCbCr rows through the colour stage, and RGB rows into the bitmap's words.

#include "imaging/jpeg/jpeg_farbe_intern.h"

#include "imaging/color/farbstufe.h"
#include "imaging/jpeg/jpeg_klone_intern.h"
#include "imaging/jpeg/jpeg_simd_intern.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ostrel::imaging {

namespace {

constexpr Farbbeschreibung Jfif{Farbformel::Jfif, Farbmatrix::Bt601, Farbbereich::Voll, Chromalage::JederBildpunkt, 8};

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
  Farbstufe::Zeile(Jfif, y, cb, cr, n, Pixelform::Rgb, rgb, false);
}

void YCbCrZeileBgra(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                    std::uint32_t* aus) {
  Farbstufe::Zeile(Jfif, y, cb, cr, n, Pixelform::Bgra, aus, JpegSimd::Avx2());
}

void YCbCrZeileBgraSkalar(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                          std::uint32_t* aus) {
  Farbstufe::Zeile(Jfif, y, cb, cr, n, Pixelform::Bgra, aus, false);
}

void YCbCrZeile8(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                 std::uint8_t* rgb) {
  Farbstufe::Zeile(Jfif, y, cb, cr, n, Pixelform::Rgb, rgb, JpegSimd::Avx2());
}

}  // namespace ostrel::imaging
