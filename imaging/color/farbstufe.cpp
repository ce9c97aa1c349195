// The formats' YCbCr arithmetic, plain and in AVX2 lanes. Each plain form is the
// format's formula as written; the lanes compute the same integers.
#include "imaging/color/farbstufe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/prozessor.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define OSTREL_FARBE_AVX2 1
#include <immintrin.h>
#endif

namespace ostrel::imaging {
namespace {

// ---- JFIF ---------------------------------------------------------------------------

std::uint8_t Klemme(std::int32_t v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

struct Rgb {
  std::uint8_t R, G, B;
};
[[gnu::always_inline]] inline Rgb JfifPixel(std::int32_t l, std::int32_t cb, std::int32_t cr) {
  const std::int32_t b = cb - 128, r = cr - 128;
  return {Klemme(l + ((91881 * r + 32768) >> 16)), Klemme(l + ((32768 - 22554 * b - 46802 * r) >> 16)),
          Klemme(l + ((116130 * b + 32768) >> 16))};
}

// Three bytes per pixel, or four with an opaque alpha.
template <std::size_t Breite>
void JfifBytes(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb, const std::uint8_t* __restrict cr,
               std::size_t n, std::uint8_t* __restrict aus) {
  for (std::size_t i = 0; i < n; ++i) {
    const Rgb p = JfifPixel(y[i], cb[i], cr[i]);
    aus[Breite * i] = p.R;
    aus[Breite * i + 1] = p.G;
    aus[Breite * i + 2] = p.B;
    if constexpr (Breite == 4) aus[Breite * i + 3] = 255;
  }
}

void JfifBgra(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb, const std::uint8_t* __restrict cr,
              std::size_t n, std::uint32_t* __restrict aus) {
  for (std::size_t i = 0; i < n; ++i) {
    const Rgb p = JfifPixel(y[i], cb[i], cr[i]);
    aus[i] = 0xFF000000u | std::uint32_t{p.R} << 16 | std::uint32_t{p.G} << 8 | p.B;
  }
}

#if OSTREL_FARBE_AVX2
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
__attribute__((target("avx2"), always_inline)) inline void JfifSechzehn(const std::uint8_t* y, const std::uint8_t* cb,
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
__attribute__((target("avx2"))) void JfifRgbAvx2(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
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
    JfifSechzehn(y + i, cb + i, cr + i, rot, gruen, blau);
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
  if (i < n) JfifBytes<3>(y + i, cb + i, cr + i, n - i, rgb + 3 * i);
}

// Into words, or (Rgba) bytes R, G, B, A: B and R (R and B), G and an opaque alpha packed
// side by side per lane, then interleaved byte- and wordwise.
template <bool Rgba>
__attribute__((target("avx2"))) void JfifVierAvx2(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
                                                  const std::uint8_t* __restrict cr, std::size_t n,
                                                  std::uint8_t* __restrict aus) {
  const __m256i deckend = _mm256_set1_epi16(255);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m256i rot, gruen, blau;
    JfifSechzehn(y + i, cb + i, cr + i, rot, gruen, blau);
    // Per 128-bit lane (eight pixels): B0-7 R0-7 and G0-7 A0-7, then B G pairs and R A pairs.
    const __m256i br = Rgba ? _mm256_packus_epi16(rot, blau) : _mm256_packus_epi16(blau, rot);
    const __m256i ga = _mm256_packus_epi16(gruen, deckend);
    const __m256i bg = _mm256_unpacklo_epi8(br, ga), ra = _mm256_unpackhi_epi8(br, ga);
    const __m256i vorn = _mm256_unpacklo_epi16(bg, ra), hinten = _mm256_unpackhi_epi16(bg, ra);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aus + 4 * i), _mm256_permute2x128_si256(vorn, hinten, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aus + 4 * i + 32), _mm256_permute2x128_si256(vorn, hinten, 0x31));
  }
  if (i >= n) return;
  if constexpr (Rgba)
    JfifBytes<4>(y + i, cb + i, cr + i, n - i, aus + 4 * i);
  else
    JfifBgra(y + i, cb + i, cr + i, n - i, reinterpret_cast<std::uint32_t*>(aus) + i);
}
#endif

// ---- VP8 ----------------------------------------------------------------------------

inline int MultHi(int v, int k) { return (v * k) >> 8; }
// v >> 6 for 0 <= v < 16384, 0 below, 255 above; as a clamp of the shifted value (the
// same numbers) it has no branches.
inline std::uint8_t Clip8(int v) { return static_cast<std::uint8_t>(std::clamp(v >> 6, 0, 255)); }

void Vp8Bgra(const std::uint8_t* yz, const std::uint8_t* uz, const std::uint8_t* vz, int n, std::uint32_t* o) {
  for (int x = 0; x < n; ++x) {
    const int u = uz[x >> 1], v = vz[x >> 1];
    const int yy = MultHi(yz[x], 19077);
    const std::uint32_t r = Clip8(yy + MultHi(v, 26149) - 14234);
    const std::uint32_t g = Clip8(yy - MultHi(u, 6419) - MultHi(v, 13320) + 8708);
    const std::uint32_t b = Clip8(yy + MultHi(u, 33050) - 17685);
    o[x] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

void Vp8Rgba(const std::uint8_t* yz, const std::uint8_t* uz, const std::uint8_t* vz, int n, std::uint8_t* o) {
  for (int x = 0; x < n; ++x, o += 4) {
    const int u = uz[x >> 1], v = vz[x >> 1];
    const int yy = MultHi(yz[x], 19077);
    o[0] = Clip8(yy + MultHi(v, 26149) - 14234);
    o[1] = Clip8(yy - MultHi(u, 6419) - MultHi(v, 13320) + 8708);
    o[2] = Clip8(yy + MultHi(u, 33050) - 17685);
    o[3] = 255;
  }
}

#if OSTREL_FARBE_AVX2
// Sixteen pixels at a time in 16-bit lanes. (v * k) >> 8 is the high half of (v << 8) * k;
// red and green stay within +-2^15 before their shift, blue is formed unsigned and its
// subtraction saturates at 0, where the clamp would give 0 anyway; the packs clamp to 255.
// `Bgra` orders the bytes B, G, R, A (the little-endian 0xAARRGGBB word) instead of R, G, B, A.
template <bool Bgra>
__attribute__((target("avx2"))) void Vp8Avx2(const std::uint8_t* yz, const std::uint8_t* uz, const std::uint8_t* vz,
                                             int n, std::uint8_t* o) {
  const __m256i ky = _mm256_set1_epi16(19077), kvr = _mm256_set1_epi16(26149), kug = _mm256_set1_epi16(6419),
                kvg = _mm256_set1_epi16(13320), kub = _mm256_set1_epi16(static_cast<short>(33050));
  const __m256i dr = _mm256_set1_epi16(14234), dg = _mm256_set1_epi16(8708), db = _mm256_set1_epi16(17685);
  const __m256i deckend = _mm256_set1_epi16(255);
  int x = 0;
  for (; x + 16 <= n; x += 16, o += 64) {
    const __m256i y8 = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(yz + x))), 8);
    const __m128i u = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(uz + x / 2));
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(vz + x / 2));
    const __m256i u8 = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(u, u)), 8);
    const __m256i v8 = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(v, v)), 8);
    const __m256i yy = _mm256_mulhi_epu16(y8, ky);
    const __m256i r = _mm256_srai_epi16(_mm256_sub_epi16(_mm256_add_epi16(yy, _mm256_mulhi_epu16(v8, kvr)), dr), 6);
    const __m256i g = _mm256_srai_epi16(
        _mm256_add_epi16(_mm256_sub_epi16(_mm256_sub_epi16(yy, _mm256_mulhi_epu16(u8, kug)), _mm256_mulhi_epu16(v8, kvg)), dg),
        6);
    const __m256i b = _mm256_srli_epi16(_mm256_subs_epu16(_mm256_add_epi16(yy, _mm256_mulhi_epu16(u8, kub)), db), 6);
    // Bytes R0-7 G0-7 | R8-15 G8-15 and B A likewise, interleaved to R G B A per pixel.
    const __m256i rg = Bgra ? _mm256_packus_epi16(b, g) : _mm256_packus_epi16(r, g);
    const __m256i ba = _mm256_packus_epi16(Bgra ? r : b, deckend);
    const __m256i rgp = _mm256_unpacklo_epi8(rg, _mm256_bsrli_epi128(rg, 8));
    const __m256i bap = _mm256_unpacklo_epi8(ba, _mm256_bsrli_epi128(ba, 8));
    const __m256i p0 = _mm256_unpacklo_epi16(rgp, bap), p1 = _mm256_unpackhi_epi16(rgp, bap);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), _mm256_permute2x128_si256(p0, p1, 0x31));
  }
  if (x >= n) return;
  if constexpr (Bgra)
    Vp8Bgra(yz + x, uz + x / 2, vz + x / 2, n - x, reinterpret_cast<std::uint32_t*>(o));
  else
    Vp8Rgba(yz + x, uz + x / 2, vz + x / 2, n - x, o);
}
#endif

// ---- HEVC ---------------------------------------------------------------------------

// One row of RGBA: luma samples of `Tiefe` bits and, per chroma position, the offsets the
// formula adds to the 8-bit luma for R and B and subtracts for G. Pixel x takes position
// x >> 1 when `Halb`, else x; the arrays hold every position the row reaches.
struct Farbzeile {
  const std::uint16_t* Y;
  const std::int16_t *Dr, *Dg, *Db;
  int Breite, Tiefe;
  bool Halb;
};

void HevcZeile(const Farbzeile& z, std::uint8_t* aus) noexcept {
  const int s = z.Tiefe - 8;
  for (int x = 0; x < z.Breite; ++x, aus += 4) {
    const int y8 = s == 0 ? z.Y[x] : std::min((z.Y[x] + (1 << (s - 1))) >> s, 255);
    const int c = z.Halb ? x >> 1 : x;
    aus[0] = static_cast<std::uint8_t>(std::clamp(y8 + z.Dr[c], 0, 255));
    aus[1] = static_cast<std::uint8_t>(std::clamp(y8 - z.Dg[c], 0, 255));
    aus[2] = static_cast<std::uint8_t>(std::clamp(y8 + z.Db[c], 0, 255));
    aus[3] = 255;
  }
}

#if OSTREL_FARBE_AVX2
// Does the pixels of whole 16-pixel steps, returns how many.
__attribute__((target("avx2"))) int HevcZeileAvx2(const Farbzeile& z, std::uint8_t* aus) noexcept {
  const int schritte = z.Breite / 16;
  const int s = z.Tiefe - 8;
  const __m128i runden = _mm_set1_epi16(static_cast<std::int16_t>(s > 0 ? 1 << (s - 1) : 0));
  const __m128i shift = _mm_cvtsi32_si128(s);
  const __m128i max8 = _mm_set1_epi16(255), alpha = _mm_set1_epi8(-1);
  for (int i = 0; i < schritte; ++i) {
    const int x = i * 16;
    __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z.Y + x));
    __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z.Y + x + 8));
    if (s > 0) {
      y0 = _mm_min_epi16(_mm_srl_epi16(_mm_adds_epu16(y0, runden), shift), max8);
      y1 = _mm_min_epi16(_mm_srl_epi16(_mm_adds_epu16(y1, runden), shift), max8);
    }
    __m128i d[3][2];
    const std::int16_t* q[3] = {z.Dr, z.Dg, z.Db};
    for (int k = 0; k < 3; ++k) {
      if (z.Halb) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q[k] + x / 2));
        d[k][0] = _mm_unpacklo_epi16(c, c);
        d[k][1] = _mm_unpackhi_epi16(c, c);
      } else {
        d[k][0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q[k] + x));
        d[k][1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q[k] + x + 8));
      }
    }
    const __m128i r = _mm_packus_epi16(_mm_add_epi16(y0, d[0][0]), _mm_add_epi16(y1, d[0][1]));
    const __m128i g = _mm_packus_epi16(_mm_sub_epi16(y0, d[1][0]), _mm_sub_epi16(y1, d[1][1]));
    const __m128i b = _mm_packus_epi16(_mm_add_epi16(y0, d[2][0]), _mm_add_epi16(y1, d[2][1]));
    const __m128i rg0 = _mm_unpacklo_epi8(r, g), rg1 = _mm_unpackhi_epi8(r, g);
    const __m128i ba0 = _mm_unpacklo_epi8(b, alpha), ba1 = _mm_unpackhi_epi8(b, alpha);
    __m128i* o = reinterpret_cast<__m128i*>(aus + static_cast<std::size_t>(x) * 4);
    _mm_storeu_si128(o, _mm_unpacklo_epi16(rg0, ba0));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(rg0, ba0));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(rg1, ba1));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(rg1, ba1));
  }
  return schritte * 16;
}
#endif

void HevcZeileWahl(const Farbzeile& z, std::uint8_t* aus, bool vektor) noexcept {
  int fertig = 0;
#if OSTREL_FARBE_AVX2
  if (vektor) fertig = HevcZeileAvx2(z, aus);
#else
  (void)vektor;
#endif
  if (fertig == z.Breite) return;
  Farbzeile rest = z;
  rest.Y += fertig;
  const int c = z.Halb ? fertig >> 1 : fertig;  // whole steps of 16 pixels: even
  rest.Dr += c;
  rest.Dg += c;
  rest.Db += c;
  rest.Breite -= fertig;
  HevcZeile(rest, aus + static_cast<std::size_t>(fertig) * 4);
}

std::int32_t Auf8(std::int32_t v, std::int32_t tiefe) noexcept {
  if (tiefe <= 8) return v;
  return std::min((v + (1 << (tiefe - 9))) >> (tiefe - 8), 255);
}

// ---- AV1 ----------------------------------------------------------------------------

// Halves away from zero, clamped to 0..m: round(v) > 0 exactly when v >= 0.5 and
// round(v) >= m exactly when v >= m - 0.5 (both representable), and between them the
// truncation and its exact remainder decide, so no libm call is needed.
inline int Rund(double v, int m) noexcept {
  if (!(v >= 0.5)) return 0;
  if (v >= m - 0.5) return m;
  const int i = static_cast<int>(v);
  return i + (v - i >= 0.5 ? 1 : 0);
}

// The conversion's terms, each the formula's own sub-expression in its own order, so
// that a term taken from a table is the same double the formula computes in place.
struct Formel {
  double s, kr, kb, kg, mitte;
  int m;
  bool voll;
  double Luma(double yraw) const {
    double yy = yraw * s;
    if (!voll) yy = (yy - m * 16.0 / 255) * 255 / 219;
    return yy;
  }
  double Chroma(double c) const {
    double v = (c - mitte) * s;
    if (!voll) v = v * 1.1383928571428572;
    return v;
  }
  double Rot(double cr) const { return 2 * (1 - kr) * cr; }
  double Blau(double cb) const { return 2 * (1 - kb) * cb; }
  double GruenCr(double cr) const { return (2 * (1 - kr) * kr / kg) * cr; }
  double GruenCb(double cb) const { return (2 * (1 - kb) * kb / kg) * cb; }
};

// The formula's constants for the description, writing samples up to m.
Formel FormelFuer(const Farbbeschreibung& f, int m) {
  const Lumagewichte gewichte = Farbstufe::GewichteVon(f.Matrix);
  Formel fo;
  fo.s = static_cast<double>(m) / ((1 << f.Tiefe) - 1);
  fo.kr = gewichte.Kr;
  fo.kb = gewichte.Kb;
  fo.kg = 1 - fo.kr - fo.kb;
  fo.mitte = static_cast<double>(1 << (f.Tiefe - 1));
  fo.m = m;
  fo.voll = f.Bereich == Farbbereich::Voll;
  return fo;
}

bool IstAv1(const Farbbeschreibung& f) noexcept { return f.Formel == Farbformel::Av1 && f.Tiefe >= 1 && f.Tiefe <= 16; }

template <class T>
void Av1Pixel(const Formel& fo, bool farbe, bool identitaet, double yraw, double u, double v, T* o) {
  double r, g, bl;
  if (!farbe) {
    r = g = bl = yraw * fo.s;
  } else if (identitaet) {
    r = v * fo.s;
    g = yraw * fo.s;
    bl = u * fo.s;
  } else {
    const double yy = fo.Luma(yraw), cb = fo.Chroma(u), cr = fo.Chroma(v);
    r = yy + fo.Rot(cr);
    bl = yy + fo.Blau(cb);
    g = yy - fo.GruenCr(cr) - fo.GruenCb(cb);
  }
  o[0] = static_cast<T>(Rund(r, fo.m));
  o[1] = static_cast<T>(Rund(g, fo.m));
  o[2] = static_cast<T>(Rund(bl, fo.m));
  o[3] = static_cast<T>(fo.m);
}

template <class T>
constexpr int HoechsterWert() {
  return sizeof(T) == 1 ? 255 : 65535;
}

template <class T>
void Av1EinPixel(const Farbbeschreibung& f, double y, double cb, double cr, T* o) {
  // Any depth: a frame built by hand may carry one the tables do not serve.
  if (f.Formel != Farbformel::Av1) return;
  Av1Pixel(FormelFuer(f, HoechsterWert<T>()), !f.Grau, f.Matrix == Farbmatrix::Identitaet, y, cb, cr, o);
}

// The rows read through pointers: per sample value the terms the formula forms of it
// (the luma term, and for each chroma value its shares of red, green and blue), a
// sample outside the depth through the formula in place. S is the planes' sample type.
template <class S, class T>
void Av1Bild(const Farbbeschreibung& f, const Farbebenen<S>& e, std::int32_t w, std::int32_t h, T* aus) {
  if (!IstAv1(f)) return;
  const Formel fo = FormelFuer(f, HoechsterWert<T>());
  const bool farbe = !f.Grau, identitaet = f.Matrix == Farbmatrix::Identitaet;
  const int sx = f.Lage == Chromalage::HalbeBreite || f.Lage == Chromalage::HalbeBreiteUndHoehe ? 1 : 0;
  const int sy = f.Lage == Chromalage::HalbeHoehe || f.Lage == Chromalage::HalbeBreiteUndHoehe ? 1 : 0;
  const int m = fo.m;
  const std::size_t werte = std::size_t{1} << f.Tiefe;
  std::vector<double> tY(werte), tR(werte), tB(werte), tGr(werte), tGb(werte);
  for (std::size_t i = 0; i < werte; ++i) {
    const double d = static_cast<double>(i);
    if (!farbe || identitaet) {
      tY[i] = d * fo.s;
    } else {
      tY[i] = fo.Luma(d);
      const double c = fo.Chroma(d);
      tR[i] = fo.Rot(c);
      tB[i] = fo.Blau(c);
      tGr[i] = fo.GruenCr(c);
      tGb[i] = fo.GruenCb(c);
    }
  }
  const auto grenze = static_cast<std::uint32_t>(werte);
  for (int y = 0; y < h; ++y) {
    const S* zy = e.Daten[0] + static_cast<std::ptrdiff_t>(y) * e.Schritt[0];
    const S* zu = farbe ? e.Daten[1] + static_cast<std::ptrdiff_t>(y >> sy) * e.Schritt[1] : nullptr;
    const S* zv = farbe ? e.Daten[2] + static_cast<std::ptrdiff_t>(y >> sy) * e.Schritt[2] : nullptr;
    T* o = aus + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    for (int x = 0; x < w; ++x, o += 4) {
      const std::int32_t yr = zy[x];
      const std::int32_t ur = farbe ? zu[x >> sx] : 0, vr = farbe ? zv[x >> sx] : 0;
      if (static_cast<std::uint32_t>(yr) >= grenze || static_cast<std::uint32_t>(ur) >= grenze ||
          static_cast<std::uint32_t>(vr) >= grenze) {
        Av1Pixel(fo, farbe, identitaet, yr, ur, vr, o);
        continue;
      }
      double r, g, bl;
      if (!farbe) {
        r = g = bl = tY[static_cast<std::size_t>(yr)];
      } else if (identitaet) {
        r = tY[static_cast<std::size_t>(vr)];
        g = tY[static_cast<std::size_t>(yr)];
        bl = tY[static_cast<std::size_t>(ur)];
      } else {
        const double yy = tY[static_cast<std::size_t>(yr)];
        r = yy + tR[static_cast<std::size_t>(vr)];
        bl = yy + tB[static_cast<std::size_t>(ur)];
        g = yy - tGr[static_cast<std::size_t>(vr)] - tGb[static_cast<std::size_t>(ur)];
      }
      o[0] = static_cast<T>(Rund(r, m));
      o[1] = static_cast<T>(Rund(g, m));
      o[2] = static_cast<T>(Rund(bl, m));
      o[3] = static_cast<T>(m);
    }
  }
}

bool Ist(const Farbbeschreibung& f, Farbformel formel, Farbbereich bereich) noexcept {
  return f.Formel == formel && f.Matrix == Farbmatrix::Bt601 && f.Bereich == bereich;
}

bool IstHevc(const Farbbeschreibung& f) noexcept {
  return Ist(f, Farbformel::Hevc, Farbbereich::Voll) && f.Tiefe >= 8 && f.Tiefe <= 16;
}

}  // namespace

bool Farbstufe::Kennt(const Farbbeschreibung& f) noexcept {
  if (Ist(f, Farbformel::Jfif, Farbbereich::Voll))
    return f.Tiefe == 8 && f.Lage == Chromalage::JederBildpunkt && !f.Grau;
  if (Ist(f, Farbformel::Vp8, Farbbereich::Begrenzt)) return f.Tiefe == 8 && f.Lage == Chromalage::HalbeBreite && !f.Grau;
  return IstHevc(f) || IstAv1(f);
}

void Farbstufe::Zeile(const Farbbeschreibung& f, const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
                      std::size_t n, Pixelform form, void* aus, bool vektor) noexcept {
  if (!Kennt(f) || (f.Formel != Farbformel::Jfif && f.Formel != Farbformel::Vp8)) return;
#if OSTREL_FARBE_AVX2
  vektor = vektor && ProzessorHatAvx2();
#else
  vektor = false;
#endif
  auto* bytes = static_cast<std::uint8_t*>(aus);
  auto* woerter = static_cast<std::uint32_t*>(aus);
  if (f.Formel == Farbformel::Jfif) {
#if OSTREL_FARBE_AVX2
    if (vektor) {
      switch (form) {
        case Pixelform::Rgb: return JfifRgbAvx2(y, cb, cr, n, bytes);
        case Pixelform::Rgba: return JfifVierAvx2<true>(y, cb, cr, n, bytes);
        case Pixelform::Bgra: return JfifVierAvx2<false>(y, cb, cr, n, bytes);
      }
      return;
    }
#endif
    switch (form) {
      case Pixelform::Rgb: return JfifBytes<3>(y, cb, cr, n, bytes);
      case Pixelform::Rgba: return JfifBytes<4>(y, cb, cr, n, bytes);
      case Pixelform::Bgra: return JfifBgra(y, cb, cr, n, woerter);
    }
    return;
  }
  if (f.Formel == Farbformel::Vp8) {
    const int breite = static_cast<int>(n);
#if OSTREL_FARBE_AVX2
    if (vektor) {
      if (form == Pixelform::Rgba) return Vp8Avx2<false>(y, cb, cr, breite, bytes);
      // The vector form stores bytes, which are these words on this (little-endian) processor.
      if (form == Pixelform::Bgra) return Vp8Avx2<true>(y, cb, cr, breite, bytes);
      return;
    }
#endif
    if (form == Pixelform::Rgba) return Vp8Rgba(y, cb, cr, breite, bytes);
    if (form == Pixelform::Bgra) return Vp8Bgra(y, cb, cr, breite, woerter);
  }
}

void Farbstufe::HevcPixel(std::int32_t y, std::int32_t cb, std::int32_t cr, std::uint8_t* rgb) noexcept {
  const std::int32_t u = cb - 128, v = cr - 128;
  auto k = [](std::int32_t x) { return static_cast<std::uint8_t>(std::clamp(x, 0, 255)); };
  rgb[0] = k(y + ((91881 * v) >> 16));
  rgb[1] = k(y - ((22554 * u + 46802 * v) >> 16));
  rgb[2] = k(y + ((116130 * u) >> 16));
}

// The chroma terms depend on the chroma sample alone: they are made once per chroma row
// and added to each pixel's luma.
void Farbstufe::Bild(const Farbbeschreibung& f, const Ebenen16& e, std::uint8_t* rgba, bool vektor) {
  if (!IstHevc(f)) return;
#if OSTREL_FARBE_AVX2
  vektor = vektor && ProzessorHatAvx2();
#else
  vektor = false;
#endif
  const std::int32_t w = e.Breite, h = e.Hoehe, cw = e.ChromaBreite, ch = e.ChromaHoehe, tiefe = f.Tiefe;
  const bool farbe = cw > 0 && ch > 0;
  const bool halb = farbe && cw != w;
  // positions a row reaches: x >> 1 may be cw for an odd width, which takes cw - 1
  const std::size_t stellen = static_cast<std::size_t>(farbe ? cw : w) + 1;
  std::vector<std::int16_t> versatz(3 * stellen, 0);
  Farbzeile z{nullptr, versatz.data(), versatz.data() + stellen, versatz.data() + 2 * stellen, w, tiefe, halb};
  std::int32_t letzte = -1;
  for (std::int32_t y = 0; y < h; ++y) {
    if (farbe) {
      const std::int32_t cy = std::min(ch == h ? y : y >> 1, ch - 1);
      if (cy != letzte) {
        letzte = cy;
        const std::uint16_t* u = e.Cb + static_cast<std::size_t>(cy) * static_cast<std::size_t>(cw);
        const std::uint16_t* v = e.Cr + static_cast<std::size_t>(cy) * static_cast<std::size_t>(cw);
        for (std::int32_t cx = 0; cx < cw; ++cx) {
          const std::int32_t cb = Auf8(u[cx], tiefe) - 128, cr = Auf8(v[cx], tiefe) - 128;
          versatz[static_cast<std::size_t>(cx)] = static_cast<std::int16_t>((91881 * cr) >> 16);
          versatz[stellen + static_cast<std::size_t>(cx)] = static_cast<std::int16_t>((22554 * cb + 46802 * cr) >> 16);
          versatz[2 * stellen + static_cast<std::size_t>(cx)] = static_cast<std::int16_t>((116130 * cb) >> 16);
        }
        for (std::size_t k = 0; k < 3; ++k)
          versatz[k * stellen + static_cast<std::size_t>(cw)] = versatz[k * stellen + static_cast<std::size_t>(cw) - 1];
      }
    }
    z.Y = e.Y + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    HevcZeileWahl(z, rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4, vektor);
  }
}

// In doubles, scaled to 16 bits last, halves away from zero.
void Farbstufe::Bild(const Farbbeschreibung& f, const Ebenen16& e, std::uint16_t* aus) {
  if (!IstHevc(f)) return;
  const std::int32_t w = e.Breite, h = e.Hoehe, cw = e.ChromaBreite, ch = e.ChromaHoehe;
  const double hoechst = static_cast<double>((1 << f.Tiefe) - 1), mitte = static_cast<double>(1 << (f.Tiefe - 1));
  auto k = [&](double v) {
    const double s = std::round(v * 65535.0 / hoechst);  // halves away from zero
    return static_cast<std::uint16_t>(std::clamp(s, 0.0, 65535.0));
  };
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      const double l = e.Y[i];
      std::uint16_t* o = aus + i * 4;
      if (cw > 0 && ch > 0) {
        // The chroma sample of pixel (x, y): nearest, no interpolation.
        const std::int32_t cx = std::min(cw == w ? x : x >> 1, cw - 1);
        const std::int32_t cy = std::min(ch == h ? y : y >> 1, ch - 1);
        const std::size_t c = static_cast<std::size_t>(cy) * static_cast<std::size_t>(cw) + static_cast<std::size_t>(cx);
        const double u = e.Cb[c] - mitte, v = e.Cr[c] - mitte;
        o[0] = k(l + 1.402 * v);
        o[1] = k(l - 0.344136 * u - 0.714136 * v);
        o[2] = k(l + 1.772 * u);
      } else {
        o[0] = o[1] = o[2] = k(l);
      }
      o[3] = 65535;
    }
  }
}

template <class S, class T>
void Farbstufe::Bild(const Farbbeschreibung& f, const Farbebenen<S>& e, std::int32_t w, std::int32_t h, T* aus) {
  Av1Bild(f, e, w, h, aus);
}
template void Farbstufe::Bild(const Farbbeschreibung&, const Farbebenen<std::uint8_t>&, std::int32_t, std::int32_t,
                              std::uint8_t*);
template void Farbstufe::Bild(const Farbbeschreibung&, const Farbebenen<std::uint16_t>&, std::int32_t, std::int32_t,
                              std::uint8_t*);
template void Farbstufe::Bild(const Farbbeschreibung&, const Farbebenen<std::uint8_t>&, std::int32_t, std::int32_t,
                              std::uint16_t*);
template void Farbstufe::Bild(const Farbbeschreibung&, const Farbebenen<std::uint16_t>&, std::int32_t, std::int32_t,
                              std::uint16_t*);

void Farbstufe::Pixel(const Farbbeschreibung& f, double y, double cb, double cr, std::uint8_t* rgba) {
  Av1EinPixel(f, y, cb, cr, rgba);
}
void Farbstufe::Pixel(const Farbbeschreibung& f, double y, double cb, double cr, std::uint16_t* rgba64) {
  Av1EinPixel(f, y, cb, cr, rgba64);
}

Lumagewichte Farbstufe::GewichteVon(Farbmatrix matrix) noexcept {
  switch (matrix) {
    case Farbmatrix::Bt709: return {0.2126, 0.0722};
    case Farbmatrix::Smpte240: return {0.212, 0.087};
    case Farbmatrix::Bt2020: return {0.2627, 0.0593};
    case Farbmatrix::Bt601:
    case Farbmatrix::Identitaet: break;
  }
  return {};
}

}  // namespace ostrel::imaging
