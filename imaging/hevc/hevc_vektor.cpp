// The AVX2 forms of the decoder's sample loops. Every product is a 16 x 16 -> 32-bit
// multiply-add of pairs (vpmaddwd): levels and intermediate values are 16-bit, the
// matrix entries 8-bit, so the sums are those of the plain loops, and packing to 16 bits
// with saturation is the intermediate clipping.
#include "imaging/hevc/hevc_vektor_intern.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#include "imaging/hevc/hevc_tabellen_intern.h"

namespace ostrel::imaging::hevc_intern {

namespace T = hevc_tabellen;

namespace {

// One matrix in the two forms the passes take.
struct Paarmatrix {
  // First pass, per output row y and pair p of level rows: (m[2p][y], m[2p + 1][y]).
  alignas(32) std::int32_t Spalte[32][16];
  // Second pass, per pair p of intermediate columns: (m[2p][x], m[2p + 1][x]) as 16-bit
  // pairs, in the lane order that packing to 16 bits restores to x order: for n >= 16,
  // per 16 columns c, first x = c+0..3, c+8..11, then c+4..7, c+12..15; else x order.
  alignas(32) std::int16_t Zeile[16][64];
};

Paarmatrix Baue(const std::int8_t* m, int n) {
  Paarmatrix p{};
  auto paar = [](int a, int b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(a)) |
                                     (static_cast<std::uint32_t>(static_cast<std::uint16_t>(b)) << 16));
  };
  for (int y = 0; y < n; ++y) {
    for (int q = 0; q < n / 2; ++q) p.Spalte[y][q] = paar(m[2 * q * n + y], m[(2 * q + 1) * n + y]);
  }
  for (int q = 0; q < n / 2; ++q) {
    for (int i = 0; i < n; ++i) {
      int x = i;
      if (n >= 16) {
        const int c = i / 16 * 16, k = i % 16;
        static constexpr int Ordnung[16] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15};
        x = c + Ordnung[k];
      }
      p.Zeile[q][2 * i] = m[2 * q * n + x];
      p.Zeile[q][2 * i + 1] = m[(2 * q + 1) * n + x];
    }
  }
  return p;
}

const Paarmatrix& MatrixVon(int log2, bool dst) {
  static const Paarmatrix dst4 = Baue(&T::Dst4[0][0], 4), dct4 = Baue(&T::Dct4[0][0], 4),
                          dct8 = Baue(&T::Dct8[0][0], 8), dct16 = Baue(&T::Dct16[0][0], 16),
                          dct32 = Baue(&T::Dct32[0][0], 32);
  switch (log2) {
    case 2: return dst ? dst4 : dct4;
    case 3: return dct8;
    case 4: return dct16;
    default: return dct32;
  }
}

// First pass over columns x0.. of the levels: zw[y][x] = clip16((sum_j m[j][y] k[j][x] + 64) >> 7).
// Rows 2p and 2p + 1 interleaved give pairs (k[2p][x], k[2p + 1][x]); the interleave and
// the pack both work within 128-bit halves, so the pack returns x order.
__attribute__((target("avx2"))) void Spalten16(const Paarmatrix& pm, const std::int16_t* k, int n, int x0,
                                               int paare, std::int16_t* zw) {
  __m256i lo[16], hi[16];
  for (int p = 0; p < paare; ++p) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k + 2 * p * n + x0));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k + (2 * p + 1) * n + x0));
    lo[p] = _mm256_unpacklo_epi16(a, b);
    hi[p] = _mm256_unpackhi_epi16(a, b);
  }
  const __m256i runden = _mm256_set1_epi32(64);
  for (int y = 0; y < n; ++y) {
    __m256i s0 = runden, s1 = runden;
    for (int p = 0; p < paare; ++p) {
      const __m256i c = _mm256_set1_epi32(pm.Spalte[y][p]);
      s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(lo[p], c));
      s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(hi[p], c));
    }
    const __m256i r = _mm256_packs_epi32(_mm256_srai_epi32(s0, 7), _mm256_srai_epi32(s1, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(zw + y * n + x0), r);
  }
}

__attribute__((target("avx2"))) void Spalten8(const Paarmatrix& pm, const std::int16_t* k, int paare, std::int16_t* zw) {
  __m128i lo[4], hi[4];
  for (int p = 0; p < paare; ++p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + 2 * p * 8));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + (2 * p + 1) * 8));
    lo[p] = _mm_unpacklo_epi16(a, b);
    hi[p] = _mm_unpackhi_epi16(a, b);
  }
  const __m128i runden = _mm_set1_epi32(64);
  for (int y = 0; y < 8; ++y) {
    __m128i s0 = runden, s1 = runden;
    for (int p = 0; p < paare; ++p) {
      const __m128i c = _mm_set1_epi32(pm.Spalte[y][p]);
      s0 = _mm_add_epi32(s0, _mm_madd_epi16(lo[p], c));
      s1 = _mm_add_epi32(s1, _mm_madd_epi16(hi[p], c));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(zw + y * 8), _mm_packs_epi32(_mm_srai_epi32(s0, 7), _mm_srai_epi32(s1, 7)));
  }
}

__attribute__((target("avx2"))) void Spalten4(const Paarmatrix& pm, const std::int16_t* k, int paare, std::int16_t* zw) {
  __m128i lo[2];
  for (int p = 0; p < paare; ++p) {
    lo[p] = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(k + 2 * p * 4)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k + (2 * p + 1) * 4)));
  }
  const __m128i runden = _mm_set1_epi32(64);
  for (int y = 0; y < 4; ++y) {
    __m128i s = runden;
    for (int p = 0; p < paare; ++p) s = _mm_add_epi32(s, _mm_madd_epi16(lo[p], _mm_set1_epi32(pm.Spalte[y][p])));
    s = _mm_srai_epi32(s, 7);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(zw + y * 4), _mm_packs_epi32(s, s));
  }
}

// The residual of one row, 16-bit, added to 16-bit samples and clipped. A residual
// saturated to 16 bits clips as the exact one would: the samples are at most 10 bits.
__attribute__((target("avx2"))) inline __m256i Addiere16(__m256i pred, __m256i rest, __m256i hoechst) {
  return _mm256_min_epi16(_mm256_max_epi16(_mm256_adds_epi16(pred, rest), _mm256_setzero_si256()), hoechst);
}
__attribute__((target("avx2"))) inline __m128i Addiere8(__m128i pred, __m128i rest, __m128i hoechst) {
  return _mm_min_epi16(_mm_max_epi16(_mm_adds_epi16(pred, rest), _mm_setzero_si128()), hoechst);
}

inline std::int32_t Paar(const std::int16_t* z) {
  std::int32_t v;
  __builtin_memcpy(&v, z, 4);
  return v;
}

// Second pass of one row y: out[x] = (sum_j m[j][x] zw[y][j] + rnd) >> bdEnd, pairs of
// zw broadcast against pairs of the matrix.
__attribute__((target("avx2"))) void Zeilen(const Paarmatrix& pm, const std::int16_t* zw, int n, int paare,
                                            const Transformblock& b, std::uint16_t* ziel, std::ptrdiff_t stride) {
  const __m128i shift = _mm_cvtsi32_si128(b.BdEnd);
  const __m256i runden = _mm256_set1_epi32(1 << (b.BdEnd - 1));
  const __m256i hoechst = _mm256_set1_epi16(static_cast<std::int16_t>(b.Hoechst));
  if (n >= 16) {
    for (int y = 0; y < n; ++y) {
      const std::int16_t* z = zw + y * n;
      for (int c = 0; c < n; c += 16) {
        __m256i s0 = runden, s1 = runden;
        for (int p = 0; p < paare; ++p) {
          const __m256i v = _mm256_set1_epi32(Paar(z + 2 * p));
          s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(v, _mm256_load_si256(reinterpret_cast<const __m256i*>(&pm.Zeile[p][2 * c]))));
          s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(v, _mm256_load_si256(reinterpret_cast<const __m256i*>(&pm.Zeile[p][2 * c + 16]))));
        }
        const __m256i r = _mm256_packs_epi32(_mm256_sra_epi32(s0, shift), _mm256_sra_epi32(s1, shift));
        __m256i* a = reinterpret_cast<__m256i*>(ziel + y * stride + c);
        _mm256_storeu_si256(a, Addiere16(_mm256_loadu_si256(a), r, hoechst));
      }
    }
  } else if (n == 8) {
    for (int y = 0; y < 8; ++y) {
      const std::int16_t* z = zw + y * 8;
      __m256i s = runden;
      for (int p = 0; p < paare; ++p) {
        s = _mm256_add_epi32(s, _mm256_madd_epi16(_mm256_set1_epi32(Paar(z + 2 * p)),
                                                  _mm256_load_si256(reinterpret_cast<const __m256i*>(&pm.Zeile[p][0]))));
      }
      s = _mm256_sra_epi32(s, shift);
      const __m128i r = _mm_packs_epi32(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
      __m128i* a = reinterpret_cast<__m128i*>(ziel + y * stride);
      _mm_storeu_si128(a, Addiere8(_mm_loadu_si128(a), r, _mm256_castsi256_si128(hoechst)));
    }
  } else {
    for (int y = 0; y < 4; ++y) {
      const std::int16_t* z = zw + y * 4;
      __m128i s = _mm256_castsi256_si128(runden);
      for (int p = 0; p < paare; ++p) {
        s = _mm_add_epi32(s, _mm_madd_epi16(_mm_set1_epi32(Paar(z + 2 * p)),
                                            _mm_load_si128(reinterpret_cast<const __m128i*>(&pm.Zeile[p][0]))));
      }
      s = _mm_sra_epi32(s, shift);
      __m128i* a = reinterpret_cast<__m128i*>(ziel + y * stride);
      _mm_storel_epi64(a, Addiere8(_mm_loadl_epi64(a), _mm_packs_epi32(s, s), _mm256_castsi256_si128(hoechst)));
    }
  }
}

}  // namespace

__attribute__((target("avx2"))) void TransformiereAddiereAvx2(const Transformblock& b, std::uint16_t* ziel,
                                                              std::ptrdiff_t stride) noexcept {
  const int n = 1 << b.Log2;
  const Paarmatrix& pm = MatrixVon(b.Log2, b.Dst);
  alignas(32) std::int16_t zw[32 * 32];
  const int zeilenPaare = (b.MaxY >> 1) + 1, spaltenPaare = (b.MaxX >> 1) + 1;
  if (n >= 16) {
    for (int x0 = 0; x0 <= b.MaxX; x0 += 16) Spalten16(pm, b.Stufen, n, x0, zeilenPaare, zw);
  } else if (n == 8) {
    Spalten8(pm, b.Stufen, zeilenPaare, zw);
  } else {
    Spalten4(pm, b.Stufen, zeilenPaare, zw);
  }
  Zeilen(pm, zw, n, spaltenPaare, b, ziel, stride);
}

// The products fit 16 bits: (32 - f) a + f b + 16 <= 32 * 1023 + 16 for 10-bit samples.
__attribute__((target("avx2"))) void WinkelZeileAvx2(const std::int16_t* r, int fakt, int n, std::uint16_t* aus) noexcept {
  if (n < 8) {
    WinkelZeileSkalar(r, fakt, n, aus);
    return;
  }
  if (fakt == 0) {
    for (int i = 0; i < n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(aus + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i)));
    return;
  }
  const __m256i f1 = _mm256_set1_epi16(static_cast<std::int16_t>(32 - fakt)), f2 = _mm256_set1_epi16(static_cast<std::int16_t>(fakt));
  const __m256i runden = _mm256_set1_epi16(16);
  if (n == 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r)), b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + 1));
    const __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm256_castsi256_si128(f1)), _mm_mullo_epi16(b, _mm256_castsi256_si128(f2))),
                                    _mm256_castsi256_si128(runden));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aus), _mm_srli_epi16(v, 5));
    return;
  }
  for (int i = 0; i < n; i += 16) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i + 1));
    const __m256i v = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, f1), _mm256_mullo_epi16(b, f2)), runden);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aus + i), _mm256_srli_epi16(v, 5));
  }
}

}  // namespace ostrel::imaging::hevc_intern

#else

namespace ostrel::imaging::hevc_intern {
void TransformiereAddiereAvx2(const Transformblock& b, std::uint16_t* ziel, std::ptrdiff_t stride) noexcept {
  TransformiereAddiereSkalar(b, ziel, stride);
}
void WinkelZeileAvx2(const std::int16_t* r, int fakt, int n, std::uint16_t* aus) noexcept { WinkelZeileSkalar(r, fakt, n, aus); }
}  // namespace ostrel::imaging::hevc_intern

#endif
