#pragma once
// Source-over compositing of a premultiplied colour onto a pixel word
// A << 24 | R << 16 | G << 8 | B: the one write of every fill, rectangle, image copy and
// normal layer merge.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/farbwert_intern.h"

namespace ostrel::raster {

// The integer part of x + 0.5, clamped to 0..255; NaN gives 0.
inline std::uint32_t Kanal(float x) noexcept {
  const float v = x + 0.5f;
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint32_t>(v);
}

// The channel-by-channel form; the vector form below must give the same word.
inline void MischePixelSkalar(std::uint32_t& wort, float r, float g, float b, float a) noexcept {
  const float k = 1.0f - a;
  auto neu = [k](std::uint32_t d, float s) { return Kanal(static_cast<float>(d) * k + s * 255.0f); };
  wort = neu(wort >> 24, a) << 24 | neu(wort >> 16 & 0xFF, r) << 16 | neu(wort >> 8 & 0xFF, g) << 8 |
         neu(wort & 0xFF, b);
}

inline void MischePixel(std::uint32_t& wort, float r, float g, float b, float a) noexcept {
#if defined(__SSE2__)
  // The same single-precision products and sums in one register, lanes B, G, R, A. The
  // maximum with zero comes first and takes its second operand for NaN, as Kanal does;
  // truncation of 0..255 equals the integer part.
  const __m128i null = _mm_setzero_si128();
  const __m128i d = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(wort)), null), null);
  const __m128 v = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(d), _mm_set1_ps(1.0f - a)),
                                         _mm_mul_ps(_mm_set_ps(a, r, g, b), _mm_set1_ps(255.0f))),
                              _mm_set1_ps(0.5f));
  const __m128 k = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const __m128i w = _mm_cvttps_epi32(k);
  wort = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(w, null), null)));
#else
  MischePixelSkalar(wort, r, g, b, a);
#endif
}

// A run of one word. The compiler keeps std::fill on words to one four-byte store per
// pixel, which made the background and every opaque interior store-bound; a word of
// four equal bytes (white, black) goes to memset, any other sixteen bytes at a time.
inline void FuelleWorte(std::uint32_t* ziel, std::size_t anzahl, std::uint32_t wort) noexcept {
  if ((wort & 0xFF) * 0x01010101u == wort) {
    std::memset(ziel, static_cast<int>(wort & 0xFF), anzahl * sizeof(std::uint32_t));
    return;
  }
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(wort));
  for (; i + 4 <= anzahl; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(ziel + i), v);
#endif
  for (; i < anzahl; ++i) ziel[i] = wort;
}

// Asks for the cache line of a target pixel ahead of its first read: rows lie a whole
// surface width apart, further than the hardware's stride detection reaches, so the
// first pixel a shape or glyph reads in each row otherwise waits for memory.
// GCC 12 drops a __builtin_prefetch whose address feeds nothing else, so on x86 the
// instruction is written out.
inline void Vorhole(const std::uint32_t* p) noexcept {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm volatile("prefetcht0 %0" : : "m"(*reinterpret_cast<const char*>(p)));
#elif defined(__GNUC__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

}  // namespace ostrel::raster
