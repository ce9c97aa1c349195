#pragma once
// Samples of either plane width (bytes at 8 bits, Av1Sample above) into SSE lanes and
// back, for the loops compiled for AVX2. Every value stored lies within its depth's
// range, so the unsigned packing keeps it.
#include <cstdint>
#include <cstring>

#include "imaging/av1/av1_pfad_intern.h"

#if OSTREL_AV1_AVX2_MOEGLICH
#include <immintrin.h>

namespace ostrel::imaging::av1_lanen {

// Four samples as four 32-bit lanes, and back.
template <class S>
OSTREL_AV1_AVX2 inline __m128i LadeVier(const S* p) {
  if constexpr (sizeof(S) == 1) {
    int vier;
    std::memcpy(&vier, p, 4);
    return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(vier));
  } else {
    return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
}
template <class S>
OSTREL_AV1_AVX2 inline void SpeichereVier(S* p, __m128i v) {
  const __m128i w = _mm_packus_epi32(v, v);
  if constexpr (sizeof(S) == 1) {
    const int vier = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
    std::memcpy(p, &vier, 4);
  } else {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), w);
  }
}

// Eight samples as eight 16-bit lanes, and back.
template <class S>
OSTREL_AV1_AVX2 inline __m128i LadeAcht(const S* p) {
  if constexpr (sizeof(S) == 1) return _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  else return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
template <class S>
OSTREL_AV1_AVX2 inline void SpeichereAcht(S* p, __m128i v) {
  if constexpr (sizeof(S) == 1) _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
  else _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

}  // namespace ostrel::imaging::av1_lanen
#endif
