// Reconstruction of a DCT frame: dequantisation in zigzag order, the inverse DCT into
// the sample planes, upsampling and the colour conversion of three- and
// four-component frames (YCbCr, Adobe RGB, CMYK and YCCK), at 8 and 12 bits.

#include <array>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder_intern.h"
#include "imaging/jpeg/jpeg_farbe_intern.h"
#include "imaging/jpeg/jpeg_idct_intern.h"
#include "imaging/jpeg/jpeg_simd_intern.h"
#include "imaging/jpeg/jpeg_upsampler_intern.h"

namespace ostrel::imaging {

const std::uint8_t JpegZickzack[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Joins the two orders, so a stored zigzag block can be moved to the pair order in one step.
// Coefficient 2 is at row-major position 8, which is row 1, column 0, the first row of pair 2: 16
// * 2 + 0 + 0 = 32.
const std::array<std::uint8_t, 64> JpegPaarFolge = [] {
  std::array<std::uint8_t, 64> f{};
  for (int k = 0; k < 64; ++k) f[k] = static_cast<std::uint8_t>(JpegPaarStelle(JpegZickzack[k]));
  return f;
}();

namespace {

// The upper half of the index range stands for negative values, as masking a two's complement
// number produces them. For 8 bits n is 1024: index 10 gives 138, 300 gives 255, 600 gives 0, and
// -1, masked to 1023, gives 1023 - 1024 + 128 = 127. The length has to be a power of two for the
// mask to work.
std::vector<std::int32_t> BaueBegrenzung(int bits) {
  const int n = 4 << bits, halb = 1 << (bits - 1), voll = 1 << bits;
  std::vector<std::int32_t> t(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (i < halb)
      t[i] = halb + i;
    else if (i < 2 * voll)
      t[i] = voll - 1;
    else if (i < n - halb)
      t[i] = 0;
    else
      t[i] = i - n + halb;
  }
  return t;
}

const std::vector<std::int32_t> Begrenzung8 = BaueBegrenzung(8);
const std::vector<std::int32_t> Begrenzung12 = BaueBegrenzung(12);

}  // namespace

const std::int32_t* JpegIdct::Begrenzung(int bits) { return bits == 8 ? Begrenzung8.data() : Begrenzung12.data(); }

// One 8-point inverse transform. The even inputs give t10 to t13, the odd ones o0 to o3, and each
// output pair i and 7 - i is the sum and the difference of one of each. Constants are scaled by
// 8192, so a lone c[0] of 8 becomes 65536, and a shift of 11 brings out (65536 + 1024) >> 11 = 32
// in all eight places.
void JpegIdct::Rechne(const std::int64_t* c, std::int64_t* out, int shift) {
  std::int64_t z1 = (c[2] + c[6]) * 4433;
  const std::int64_t t2 = z1 - c[6] * 15137;
  const std::int64_t t3 = z1 + c[2] * 6270;
  const std::int64_t t0 = (c[0] + c[4]) * 8192;
  const std::int64_t t1 = (c[0] - c[4]) * 8192;
  const std::int64_t t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;

  z1 = c[7] + c[1];
  std::int64_t z2 = c[5] + c[3];
  std::int64_t z3 = c[7] + c[3];
  std::int64_t z4 = c[5] + c[1];
  // The product is shared by z3 and z4, which saves a multiplication in this rotation.
  const std::int64_t z5 = (z3 + z4) * 9633;
  std::int64_t o0 = c[7] * 2446, o1 = c[5] * 16819, o2 = c[3] * 25172, o3 = c[1] * 12299;
  z1 *= -7373;
  z2 *= -20995;
  z3 = z3 * -16069 + z5;
  z4 = z4 * -3196 + z5;
  o0 += z1 + z3;
  o1 += z2 + z4;
  o2 += z2 + z3;
  o3 += z1 + z4;

  out[0] = Descale(t10 + o3, shift);
  out[7] = Descale(t10 - o3, shift);
  out[1] = Descale(t11 + o2, shift);
  out[6] = Descale(t11 - o2, shift);
  out[2] = Descale(t12 + o1, shift);
  out[5] = Descale(t12 - o1, shift);
  out[3] = Descale(t13 + o0, shift);
  out[4] = Descale(t13 - o0, shift);
}

// Columns first, into arbeit, then rows. The first pass keeps a extra fraction bits, and the
// second removes them: the shifts 13 - a and a + 16 add up to 29, which is twice the 13 bits of
// the constants plus 3 for the transform's division by 8. A precision other than 8 is treated as
// 12.
void JpegIdct::TransformRoh(const std::int32_t* k, std::int32_t* output, int precision) {
  const int a = precision == 8 ? 2 : 1;
  const int bits = precision == 8 ? 8 : 12;
  const std::int32_t* grenze = Begrenzung(bits);
  const std::int64_t maske = BegrenzungsMaske(bits);
  // A block without AC terms takes both shortcuts everywhere: one value for all 64.
  std::int32_t ac = 0;
  for (int i = 1; i < 64; ++i) ac |= k[i];
  if (ac == 0) {
    const std::int64_t w0 = std::int64_t{k[0]} * (1 << a);
    // For a DC value of 80 at 8 bits w0 is 320, (320 + 16) >> 5 is 10, and the table gives 138.
    // For -80 the shift gives -10, the mask 1014, and the table 118.
    const std::int32_t v = grenze[((w0 + (std::int64_t{1} << (a + 2))) >> (a + 3)) & maske];
    for (int i = 0; i < 64; ++i) output[i] = v;
    return;
  }
  std::int64_t arbeit[64];
  std::int64_t spalte[8], ergebnis[8];
  for (int x = 0; x < 8; ++x) {
    // Gives what Rechne would: with a lone first input the product with 8192 shifted by 13 - a is
    // the value times 2^a, without a remainder. The shortcut saves time and changes no sample.
    if ((k[8 + x] | k[16 + x] | k[24 + x] | k[32 + x] | k[40 + x] | k[48 + x] | k[56 + x]) == 0) {
      const std::int64_t dc = std::int64_t{k[x]} * (1 << a);
      for (int y = 0; y < 8; ++y) arbeit[8 * y + x] = dc;
      continue;
    }
    for (int y = 0; y < 8; ++y) spalte[y] = k[8 * y + x];
    Rechne(spalte, ergebnis, 13 - a);
    for (int y = 0; y < 8; ++y) arbeit[8 * y + x] = ergebnis[y];
  }
  for (int y = 0; y < 8; ++y) {
    const std::int64_t* w = arbeit + 8 * y;
    std::int32_t* aus = output + 8 * y;
    // The row shortcut is exact as well: the factor 8192 cancels against 13 of the a + 16 bits,
    // which leaves a shift of a + 3 with its half, 1 << (a + 2).
    if ((w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) == 0) {
      const std::int32_t v = grenze[((w[0] + (std::int64_t{1} << (a + 2))) >> (a + 3)) & maske];
      for (int x = 0; x < 8; ++x) aus[x] = v;
      continue;
    }
    Rechne(w, ergebnis, a + 16);
    for (int x = 0; x < 8; ++x) aus[x] = grenze[ergebnis[x] & maske];
  }
}

// TransformRoh has already clamped to the precision, so the shift lands in a byte: 4095 >> 4 is
// 255 at 12 bits.
void JpegIdct::Transform(const std::int32_t* coefficients, std::uint8_t* output, int precision) {
  std::int32_t roh[64];
  TransformRoh(coefficients, roh, precision);
  for (int i = 0; i < 64; ++i) output[i] = static_cast<std::uint8_t>(roh[i] >> (precision - 8));
}

// ---- Colour tables ----

JpegFarbTafeln FarbTafeln(int bits) {
  JpegFarbTafeln t;
  t.Bits = bits;
  const int n = 1 << bits, mitte = 1 << (bits - 1);
  auto tafel = [n](std::vector<std::int32_t>& v, auto formel) {
    v.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[i] = formel(i);
  };
  // Factors carry 16 fraction bits. The red and blue entries are rounded to whole steps here: at 8
  // bits a Cr of 228 gives (9188100 + 32768) >> 16 = 140. The two green entries stay scaled,
  // because they are to be added before the shift, and the rounding half sits in CbG alone so that
  // the sum contains it once.
  tafel(t.CrR, [mitte](int i) { return (91881 * (i - mitte) + 32768) >> 16; });
  tafel(t.CbB, [mitte](int i) { return (116130 * (i - mitte) + 32768) >> 16; });
  tafel(t.CrG, [mitte](int i) { return -46802 * (i - mitte); });
  tafel(t.CbG, [mitte](int i) { return 32768 - 22554 * (i - mitte); });
  return t;
}

const JpegFarbTafeln& Tafeln(int bits) {
  static const JpegFarbTafeln acht = FarbTafeln(8);
  if (bits == 8) return acht;
  // Built by the first 12-bit frame that needs colour; the static's initialisation is
  // thread-safe, so one builder runs and every thread sees the same tables.
  static const JpegFarbTafeln zwoelf = FarbTafeln(12);
  return zwoelf;
}

// Red goes into the lowest byte. The packing relies on Wandle leaving its results in 0 .. 255; a
// larger one would run into its neighbour's bits.
std::uint32_t JpegDecoder::JpegFrame::YCbCrToRgb(int y, int cb, int cr) {
  int r, g, b;
  Tafeln(8).Wandle(y, cb, cr, r, g, b);
  return static_cast<std::uint32_t>(r | (g << 8) | (b << 16));
}

// ---- Upsampling ----

template <typename T>
void JpegUpsampler::H2v1(const T* s, int n, T* out) {
  // Each output is three quarters of its own column and one quarter of the neighbour on its side;
  // the outer two have no neighbour and are copied. The loop writes the right half of column j - 1
  // and the left half of column j. From 10, 20 come 10, 52 >> 2 = 13, 71 >> 2 = 17, 20. The
  // roundings 2 and 1 alternate, so the error does not lean one way. n must be at least 1.
  out[0] = s[0];
  for (int j = 1; j < n; ++j) {
    out[2 * j - 1] = static_cast<T>((3 * s[j - 1] + s[j] + 2) >> 2);
    out[2 * j] = static_cast<T>((3 * s[j] + s[j - 1] + 1) >> 2);
  }
  out[2 * n - 1] = s[n - 1];
}

// Filters vertically first, three parts near to one part far, then horizontally in the same
// proportion, and divides by 16 only once at the end. At the edge the column sum counts fourfold:
// near 100 and far 20 give c = 320 and (1280 + 8) >> 4 = 80.
template <typename T>
void JpegUpsampler::H2v2(const T* near, const T* far, int n, T* out) {
  auto c = [&](int j) { return 3 * static_cast<std::int32_t>(near[j]) + far[j]; };
  out[0] = static_cast<T>((4 * c(0) + 8) >> 4);
  // Each pair from its two columns alone, so the loop vectorises.
  for (int j = 1; j < n; ++j) {
    const std::int32_t vorher = c(j - 1), jetzt = c(j);
    out[2 * j - 1] = static_cast<T>((3 * vorher + jetzt + 7) >> 4);
    out[2 * j] = static_cast<T>((3 * jetzt + vorher + 8) >> 4);
  }
  out[2 * n - 1] = static_cast<T>((4 * c(n - 1) + 7) >> 4);
}

namespace {

#if defined(__x86_64__)
// Sixteen columns at a time in 16-bit lanes; the left and right outputs of a column are
// one word (left in its low byte), so the 32 bytes go out in order without a shuffle.
// Both return the first column left for the narrower steps.

// The sixteen pairs (3 * vorher + jetzt + links) >> k and (3 * jetzt + vorher + rechts) >> k.
__attribute__((target("avx2"), always_inline)) inline void Paare(__m256i vorher, __m256i jetzt, __m256i links,
                                                                 __m256i rechts, int k, std::uint8_t* ziel) {
  // The results are at most 255, 1022 >> 2 in one filter and 4088 >> 4 in the other, so the left
  // value leaves the high byte empty for the right one and the OR mixes nothing.
  const __m256i l = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(vorher, _mm256_add_epi16(vorher, vorher)), _mm256_add_epi16(jetzt, links)), k);
  const __m256i r = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(jetzt, _mm256_add_epi16(jetzt, jetzt)), _mm256_add_epi16(vorher, rechts)), k);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(ziel), _mm256_or_si256(l, _mm256_slli_epi16(r, 8)));
}

// Starts at column 1, since column 0 has no left neighbour, and loads the columns from j - 1 and
// from j. The condition j + 16 <= n keeps the later load inside the row: with n = 17 one step
// reads up to s[16] and writes out[1] to out[32], leaving out[33] to the caller. Shorter rows
// return 1 with nothing written.
__attribute__((target("avx2"))) int H2v1Avx2(const std::uint8_t* s, int n, std::uint8_t* out) {
  const __m256i eins = _mm256_set1_epi16(1), zwei = _mm256_set1_epi16(2);
  int j = 1;
  for (; j + 16 <= n; j += 16)
    Paare(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j - 1))),
          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j))), zwei, eins, 2,
          out + 2 * j - 1);
  return j;
}

// Same stepping as H2v1Avx2, but the lanes hold 3 * near + far, at most 1020, before the
// horizontal step.
__attribute__((target("avx2"))) int H2v2Avx2(const std::uint8_t* near, const std::uint8_t* far, int n,
                                             std::uint8_t* out) {
  const __m256i sieben = _mm256_set1_epi16(7), acht = _mm256_set1_epi16(8);
// A macro, not a lambda: a lambda would not carry the function's target.
#define OSTREL_SPALTE(nah, weit)                                                                        \
  _mm256_add_epi16(                                                                                     \
      _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(nah))), \
                         _mm256_set1_epi16(3)),                                                         \
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weit))))
  int j = 1;
  for (; j + 16 <= n; j += 16)
    Paare(OSTREL_SPALTE(near + j - 1, far + j - 1), OSTREL_SPALTE(near + j, far + j), sieben, acht, 4, out + 2 * j - 1);
  return j;
}
#undef OSTREL_SPALTE
#endif

}  // namespace

// Three loops share j, each taking over where the wider one stopped. For n = 30 with AVX2 the
// first does columns 1 to 16, the SSE2 loop 17 to 24 and the scalar one 25 to 29. The formulas and
// roundings are those of H2v1 and have to stay equal in all of them, or the picture would depend
// on the processor.
void JpegUpsampler::H2v1Vektor(const std::uint8_t* s, int n, std::uint8_t* out) {
  out[0] = s[0];
  int j = 1;
#if defined(__x86_64__)
  if (JpegSimd::Avx2()) j = H2v1Avx2(s, n, out);
#endif
#if defined(__SSE2__)
  const __m128i null = _mm_setzero_si128(), eins = _mm_set1_epi16(1), zwei = _mm_set1_epi16(2);
  for (; j + 8 <= n; j += 8) {
    const __m128i jetzt = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + j)), null);
    const __m128i vorher = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + j - 1)), null);
    const __m128i links = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(vorher, _mm_add_epi16(vorher, vorher)), _mm_add_epi16(jetzt, zwei)), 2);
    const __m128i rechts = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(jetzt, _mm_add_epi16(jetzt, jetzt)), _mm_add_epi16(vorher, eins)), 2);
    // Both vectors are narrowed to bytes and interleaved, which puts each left value directly
    // before its right one. The values already fit a byte, so the saturation changes nothing.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j - 1),
                     _mm_unpacklo_epi8(_mm_packus_epi16(links, links), _mm_packus_epi16(rechts, rechts)));
  }
#endif
  for (; j < n; ++j) {
    out[2 * j - 1] = static_cast<std::uint8_t>((3 * s[j - 1] + s[j] + 2) >> 2);
    out[2 * j] = static_cast<std::uint8_t>((3 * s[j] + s[j - 1] + 1) >> 2);
  }
  out[2 * n - 1] = s[n - 1];
}

// Staged like H2v1Vektor, with the arithmetic of H2v2. The near and far rows may be the same one,
// as happens at the picture's top edge.
void JpegUpsampler::H2v2Vektor(const std::uint8_t* near, const std::uint8_t* far, int n, std::uint8_t* out) {
  auto c = [&](int j) { return 3 * static_cast<std::int32_t>(near[j]) + far[j]; };
  out[0] = static_cast<std::uint8_t>((4 * c(0) + 8) >> 4);
  int j = 1;
#if defined(__x86_64__)
  if (JpegSimd::Avx2()) j = H2v2Avx2(near, far, n, out);
#endif
#if defined(__SSE2__)
  // 3 * near + far is at most 1020, the sums at most 4088: sixteen bits hold them.
  const __m128i null = _mm_setzero_si128(), sieben = _mm_set1_epi16(7), acht = _mm_set1_epi16(8);
  auto spalte = [null](const std::uint8_t* nah, const std::uint8_t* weit) {
    const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(nah)), null);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weit)), null);
    return _mm_add_epi16(_mm_add_epi16(a, _mm_add_epi16(a, a)), b);
  };
  for (; j + 8 <= n; j += 8) {
    const __m128i jetzt = spalte(near + j, far + j), vorher = spalte(near + j - 1, far + j - 1);
    const __m128i links = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(vorher, _mm_add_epi16(vorher, vorher)), _mm_add_epi16(jetzt, sieben)), 4);
    const __m128i rechts = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(jetzt, _mm_add_epi16(jetzt, jetzt)), _mm_add_epi16(vorher, acht)), 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j - 1),
                     _mm_unpacklo_epi8(_mm_packus_epi16(links, links), _mm_packus_epi16(rechts, rechts)));
  }
#endif
  for (; j < n; ++j) {
    const std::int32_t vorher = c(j - 1), jetzt = c(j);
    out[2 * j - 1] = static_cast<std::uint8_t>((3 * vorher + jetzt + 7) >> 4);
    out[2 * j] = static_cast<std::uint8_t>((3 * jetzt + vorher + 8) >> 4);
  }
  out[2 * n - 1] = static_cast<std::uint8_t>((4 * c(n - 1) + 7) >> 4);
}

// Produces image row i and returns where it is: in the plane itself when nothing needs scaling,
// otherwise in zeile, which has to hold n * fh samples. Callers must therefore use the returned
// pointer and not the buffer. Row numbers outside 0 .. hoehe - 1 are pulled to the edge, so the
// border rows repeat.
template <typename T>
const T* JpegUpsampler::Zeile(const T* plane, int stride, int n, int hoehe, int fh, int fv, int i, T* zeile) {
  auto reihe = [&](int r) { return plane + static_cast<std::size_t>(r < 0 ? 0 : r >= hoehe ? hoehe - 1 : r) * stride; };
  if (fh == 1 && fv == 1) return reihe(i);
  [[maybe_unused]] const bool vektor = JpegSimd::An();
  // Rows of one or two columns skip the horizontal filters and end in the plain repetition at the
  // bottom.
  if (fh == 2 && fv == 1 && n > 2) {
    if constexpr (std::is_same_v<T, std::uint8_t>) {
      if (vektor) H2v1Vektor(reihe(i), n, zeile);
      else H2v1(reihe(i), n, zeile);
    } else {
      H2v1(reihe(i), n, zeile);
    }
    return zeile;
  }
  if ((fh == 2 && fv == 2 && n > 2) || (fh == 1 && fv == 2)) {
    const T* nah = reihe(i / 2);
    // The far row lies on the side the output row leans to: i = 5 takes row 2 and, being odd, row
    // 3 below it; i = 4 takes row 2 and row 1 above. For i = 0 the index -1 is clamped to row 0.
    const T* fern = reihe(i % 2 ? i / 2 + 1 : i / 2 - 1);
    if (fh == 2) {
      if constexpr (std::is_same_v<T, std::uint8_t>) {
        if (vektor) H2v2Vektor(nah, fern, n, zeile);
        else H2v2(nah, fern, n, zeile);
      } else {
        H2v2(nah, fern, n, zeile);
      }
    } else {
      // Alternates the rounding between upper and lower output rows, as the horizontal filter does
      // between left and right. Near 10 and far 20 give 51 >> 2 = 12 above and 52 >> 2 = 13 below.
      const int b = i % 2 ? 2 : 1;
      for (int j = 0; j < n; ++j) zeile[j] = static_cast<T>((3 * nah[j] + fern[j] + b) >> 2);
    }
    return zeile;
  }
  // Ratios without a filter of their own, such as 4 to 1, repeat each sample fh times and each row
  // fv times.
  const T* s = reihe(i / fv);
  for (int j = 0; j < n; ++j)
    for (int r = 0; r < fh; ++r) zeile[static_cast<std::size_t>(j) * fh + r] = s[j];
  return zeile;
}

// Component widths are rounded up, so an upsampled row can be longer than the image: 9 samples
// doubled are 18 for a width of 17. Only the first breite samples are copied. The whole picture is
// built at once, for the 12-bit route.
template <typename T>
std::vector<T> JpegUpsampler::Upsample(const T* plane, int stride, int n, int hoehe, int fh, int fv, int breite,
                                       int bildHoehe) {
  std::vector<T> aus(static_cast<std::size_t>(breite) * bildHoehe);
  std::vector<T> zeile(static_cast<std::size_t>(n) * fh + 2);
  for (int i = 0; i < bildHoehe; ++i) {
    const T* quelle = Zeile(plane, stride, n, hoehe, fh, fv, i, zeile.data());
    std::copy(quelle, quelle + breite, aus.begin() + static_cast<std::ptrdiff_t>(i) * breite);
  }
  return aus;
}

// The template bodies are in this file, so an element type that another file calls for has to be
// instantiated here, or the program does not link.
template const std::uint8_t* JpegUpsampler::Zeile(const std::uint8_t*, int, int, int, int, int, int, std::uint8_t*);
// The 8-bit scalar filters stay for comparison with their vector forms.
template void JpegUpsampler::H2v1(const std::uint8_t*, int, std::uint8_t*);
template void JpegUpsampler::H2v2(const std::uint8_t*, const std::uint8_t*, int, std::uint8_t*);
template const std::uint16_t* JpegUpsampler::Zeile(const std::uint16_t*, int, int, int, int, int, int,
                                                   std::uint16_t*);
template std::vector<std::uint8_t> JpegUpsampler::Upsample(const std::uint8_t*, int, int, int, int, int, int, int);
template std::vector<std::uint16_t> JpegUpsampler::Upsample(const std::uint16_t*, int, int, int, int, int, int, int);

// ---- Blocks into planes ----

namespace {

// Rows and columns outside the plane are left out; with the padded sizes every block fits.
template <typename Ziel, typename Quelle>
void KopiereBlock(std::vector<Ziel>& ebene, int stride, int column, int row, const Quelle* samples) {
  const std::size_t hoehe = ebene.size() / static_cast<std::size_t>(stride);
  for (int y = 0; y < 8; ++y) {
    const std::size_t py = static_cast<std::size_t>(row) * 8 + y;
    if (py >= hoehe) break;
    for (int x = 0; x < 8 && column * 8 + x < stride; ++x)
      ebene[py * stride + column * 8 + x] = static_cast<Ziel>(samples[8 * y + x]);
  }
}

}  // namespace

void JpegDecoder::JpegFrame::WriteBlock16(JpegComponent& c, int column, int row, const std::int32_t* samples) {
  KopiereBlock(c.Plane16, c.Stride, column, row, samples);
}

// Turns what the scans left into sample planes. It must run once after the last scan and before
// ToImage or ToBgra, which read the planes. After a direct scan the planes are already there;
// otherwise each padded block is dequantised and transformed, and the coefficients are released
// component by component.
void JpegDecoder::JpegFrame::Finish(const Tables& tables) {
  for (const auto& c : Components)
    if (c.ScanCount == 0)
      throw NichtUnterstuetzt("Die Komponente " + std::to_string(c.Id) +
                              " wird von keinem Scan uebertragen \u2014 das Bild waere flaechig falsch eingefaerbt. "
                              "Es muss unveraendert weiterverwendet werden.");
  PrepareComponents();
  if (Direkt) {
    // A table segment after the scan may have replaced a table that the direct route already used.
    // The stored route applies the final tables, so when one differs the scan is decoded again to
    // give the same samples as that route.
    bool gleich = true;
    for (const auto& c : Components) gleich = gleich && tables.Quantization[c.Tq] == Direkt->Tabellen.Quantization[c.Tq];
    if (gleich) {
      Direkt.reset();
      return;
    }
    DirektZurueck();
  }
  for (auto& c : Components) {
    if (!tables.Quantization[c.Tq])
      throw BeschaedigteDaten("Die Quantisierungstabelle " + std::to_string(c.Tq) + " fehlt.");
    const auto& q = *tables.Quantization[c.Tq];
    const std::size_t groesse = static_cast<std::size_t>(c.Stride) * c.PaddedBlockRows * 8;
    if (Precision == 8)
      c.Plane.resize(groesse);  // every padded block is written below
    else
      c.Plane16.assign(groesse, 0);
    std::int32_t block[64];
    std::int32_t proben16[64];
    const std::int32_t nullen[64] = {};
    const std::size_t stride = static_cast<std::size_t>(c.Stride);
    // The table also row-major and in the pair order (where every entry fits int16), so
    // a block whose stored values fit 16 bits takes the direct path's 16-bit route; the
    // others, and every block without the word permutes, keep the 32-bit one.
    std::int32_t quantNatuerlich[64];
    alignas(64) std::int16_t quant16[64];
    alignas(64) std::int16_t worte[64];
    bool paare = Precision == 8;
    for (int z = 0; z < 64; ++z) {
      // One zigzag entry goes to two places: q[2] lands at 8 in the row-major table and at 32 in
      // the pair order.
      quantNatuerlich[JpegZickzack[z]] = q[z];
      quant16[JpegPaarFolge[z]] = static_cast<std::int16_t>(q[z]);
      // One entry outside int16, possible with 16-bit tables from 32768 up, turns the 16-bit route
      // off for the whole component. The truncated copy in quant16 is then not used.
      paare = paare && q[z] >= -32768 && q[z] <= 32767;
    }
    for (int zeile = 0; zeile < c.PaddedBlockRows; ++zeile)
      for (int spalte = 0; spalte < c.PaddedBlocksPerLine; ++spalte) {
        // Rows no scan reached were never allocated; their coefficients are zero.
        const std::int32_t* k = zeile < c.AllocatedBlockRows
                                    ? c.CoefficientRows[static_cast<std::size_t>(zeile)] + static_cast<std::size_t>(spalte) * 64
                                    : nullen;
        if (Precision == 8) {
          // The plane is the padded grid: every block fits whole.
          std::uint8_t* ziel = c.Plane.data() + static_cast<std::size_t>(zeile) * 8 * stride + spalte * 8;
          if (paare && JpegSimd::ZickzackPaare(k, worte))
            JpegIdct::Rekonstruiere8Paare(worte, k[0], quant16, quantNatuerlich, ziel, stride);
          else
            JpegIdct::Rekonstruiere8(k, q.data(), ziel, stride);
          continue;
        }
        // Multiplied as unsigned, so an oversized product wraps at 32 bits, where signed overflow
        // would be undefined. The loop also moves the block from zigzag to row-major order.
        for (int i = 0; i < 64; ++i)
          block[JpegZickzack[i]] =
              static_cast<std::int32_t>(static_cast<std::uint32_t>(k[i]) * static_cast<std::uint32_t>(q[i]));
        JpegIdct::TransformSchnell(block, proben16, Precision);
        WriteBlock16(c, spalte, zeile, proben16);
      }
    // The coefficients are not needed once the plane holds the samples.
    decltype(c.Coefficients)().swap(c.Coefficients);
    // The row pointers refer to the memory just released, so they go with it, and the counter
    // returns to 0 to match.
    decltype(c.CoefficientRows)().swap(c.CoefficientRows);
    c.AllocatedBlockRows = 0;
  }
}

// ---- Image assembly ----

namespace {

// The codes of the letters R, G and B. Callers ask this only when no Adobe segment was seen, as
// that segment takes precedence.
bool RgbKennungen(const std::vector<JpegDecoder::JpegComponent>& k) {
  return k.size() == 3 && k[0].Id == 82 && k[1].Id == 71 && k[2].Id == 66;
}

}  // namespace

// Every image row of an 8-bit frame as its components' upsampled rows, handed to
// `zeile(i, rows)`; the sample planes are let go of at the end.
template <class Zeile>
void JpegDecoder::JpegFrame::ZeilenProben(Zeile zeile) {
  const std::size_t nk = Components.size();
  // One row buffer per component, reused for each image row, so the pointers given to the callback
  // hold only during that call. Some may point into the planes instead, when Zeile had nothing to
  // scale. As the planes are released at the end, a frame can be turned into a picture only once.
  std::vector<std::uint8_t> puffer[4];
  const std::uint8_t* zeilen[4];
  for (std::size_t k = 0; k < nk; ++k)
    puffer[k].resize(static_cast<std::size_t>(Components[k].Width) * (MaxH / Components[k].H) + 2);
  for (int i = 0; i < Height; ++i) {
    for (std::size_t k = 0; k < nk; ++k) {
      const auto& c = Components[k];
      zeilen[k] = JpegUpsampler::Zeile(c.Plane.data(), c.Stride, c.Width, c.Height, MaxH / c.H, MaxV / c.V, i,
                                       puffer[k].data());
    }
    zeile(i, zeilen);
  }
  for (auto& c : Components) decltype(c.Plane)().swap(c.Plane);
}

// Every image row of an 8-bit frame, upsampled and converted into `ziel(i)`, then handed
// to `fertig(i, row)`.
template <class Ziel, class Fertig>
void JpegDecoder::JpegFrame::Zeilenweise(Ziel ziel, Fertig fertig) {
  const std::size_t nk = Components.size();
  const std::size_t breite = static_cast<std::size_t>(Width);
  // The memory from ziel(i) has to take breite * nk bytes. It may be the same buffer on each call,
  // because fertig consumes the row before the next one is made.
  ZeilenProben([&](int i, const std::uint8_t* const* zeilen) {
    std::uint8_t* z = ziel(i);
    if (nk == 1)
      std::copy(zeilen[0], zeilen[0] + breite, z);
    else if (nk == 3)
      BuildThreeComponent(zeilen, breite, z);
    else
      BuildFourComponent(zeilen, breite, z);
    fertig(i, z);
  });
}

// Needs a finished frame and uses up its planes. Frames of 12 bits take a separate route, since
// their samples are in Plane16.
DecodedImage JpegDecoder::JpegFrame::ToImage() {
  if (Precision != 8) return ToImage12();
  const std::size_t nk = Components.size();
  const std::size_t zeile = static_cast<std::size_t>(Width) * nk;
  // Each row made in a buffer still in cache and appended, so the samples are written
  // once, without the zero fill a sized vector would first give them.
  std::vector<std::uint8_t> aus;
  aus.reserve(zeile * static_cast<std::size_t>(Height));
  std::vector<std::uint8_t> puffer(zeile);
  Zeilenweise([&](int) { return puffer.data(); },
              [&](int, const std::uint8_t* z) { aus.insert(aus.end(), z, z + zeile); });
  const JpegColorSpace raum = nk == 1 ? JpegColorSpace::Grey : nk == 3 ? JpegColorSpace::Rgb : JpegColorSpace::Cmyk;
  return DecodedImage(Width, Height, raum, std::move(aus));
}

// Three routes: 12-bit frames go through a complete 8-bit image, YCbCr frames convert directly
// into words, and the rest are built as interleaved bytes row by row and packed by AlsBgra.
JpegDecoder::BgraBild JpegDecoder::JpegFrame::ToBgra() {
  BgraBild aus{Width, Height, {}};
  const std::size_t breite = static_cast<std::size_t>(Width);
  if (Precision != 8) {
    aus.Pixels.resize(breite * static_cast<std::size_t>(Height));
    const DecodedImage bild = ToImage12();
    AlsBgra(bild.get_Pixels().data(), bild.get_Components(), aus.Pixels.size(), aus.Pixels.data());
    return aus;
  }
  // Each row is made in a buffer still in cache and appended: the pixels are written once,
  // without the zero fill a sized vector would first give them.
  aus.Pixels.reserve(breite * static_cast<std::size_t>(Height));
  std::vector<std::uint32_t> woerter(breite);
  const auto anhaengen = [&] { aus.Pixels.insert(aus.Pixels.end(), woerter.begin(), woerter.end()); };
  const std::int32_t nk = static_cast<std::int32_t>(Components.size());
  // The negation of the RGB test in BuildThreeComponent, repeated in ToImage12. The three have to
  // agree, or the same file would get different colours by different calls.
  if (nk == 3 && !(AdobeTransform == 0 || (AdobeTransform == -1 && RgbKennungen(Components)))) {
    // YCbCr straight into the words, in the colour conversion's own pass.
    ZeilenProben([&](int, const std::uint8_t* const* e) {
      YCbCrZeileBgra(e[0], e[1], e[2], breite, woerter.data());
      anhaengen();
    });
    return aus;
  }
  std::vector<std::uint8_t> zeile(breite * static_cast<std::size_t>(nk));
  Zeilenweise([&](int) { return zeile.data(); },
              [&](int, const std::uint8_t* z) {
                AlsBgra(z, nk, breite, woerter.data());
                anhaengen();
              });
  return aus;
}

// Words hold opaque alpha on top, then red, green and blue in the lowest byte. A grey value of
// 0x40 times 0x010101 fills the three colour bytes and gives 0xFF404040. Counts other than 1 and 3
// are read as four inks per pixel.
void JpegDecoder::AlsBgra(const std::uint8_t* q, std::int32_t components, std::size_t n, std::uint32_t* o) {
  switch (components) {
    case 1:
      for (std::size_t i = 0; i < n; ++i) o[i] = 0xFF000000u | std::uint32_t{q[i]} * 0x010101u;
      return;
    case 3:
      RgbZeileNachBgra(q, n, o);
      return;
    default:
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = q + i * 4;
        // Inks run from 0 for none to 255 for full. Each colour is the light left by its ink times
        // the light left by black: an ink of 55 with black 155 gives 200 * 100 / 255 = 78, rounded
        // down.
        const std::uint32_t k = 255u - p[3];
        const auto farbe = [k](std::uint32_t tinte) { return (255u - tinte) * k / 255u; };
        o[i] = 0xFF000000u | farbe(p[0]) << 16 | farbe(p[1]) << 8 | farbe(p[2]);
      }
  }
}

void JpegDecoder::JpegFrame::BuildThreeComponent(const std::uint8_t* const* e, std::size_t n, std::uint8_t* aus) {
  // Samples that are RGB already are only interleaved. Any other Adobe value, or none with other
  // identifiers, means YCbCr.
  if (AdobeTransform == 0 || (AdobeTransform == -1 && RgbKennungen(Components))) {
    for (std::size_t i = 0; i < n; ++i) {
      aus[3 * i] = e[0][i];
      aus[3 * i + 1] = e[1][i];
      aus[3 * i + 2] = e[2][i];
    }
    return;
  }
  YCbCrZeile8(e[0], e[1], e[2], n, aus);
}

void JpegDecoder::JpegFrame::BuildFourComponent(const std::uint8_t* const* e, std::size_t n, std::uint8_t* aus) {
  const JpegFarbTafeln& t = Tafeln(8);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* p = &aus[4 * i];
    // Transform 2 is YCCK. The converted values serve as the first three inks without an
    // inversion, because the one in the YCCK definition and the one of Adobe's inverted storage
    // cancel out. Black is not part of the conversion and is inverted by itself. With other Adobe
    // values all four inks are inverted, and without an Adobe segment (-1) they are kept.
    if (AdobeTransform == 2) {
      int r, g, b;
      t.Wandle(e[0][i], e[1][i], e[2][i], r, g, b);
      p[0] = static_cast<std::uint8_t>(r);
      p[1] = static_cast<std::uint8_t>(g);
      p[2] = static_cast<std::uint8_t>(b);
      p[3] = static_cast<std::uint8_t>(255 - e[3][i]);
    } else if (AdobeTransform != -1) {
      for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(255 - e[k][i]);
    } else {
      for (int k = 0; k < 4; ++k) p[k] = e[k][i];
    }
  }
}

// Upsamples whole planes and frees each source plane right after, which limits the memory held at
// once. Colour conversion and inversion run at 12 bits, and the reduction to 8 comes last, so
// their rounding happens in the finer steps.
DecodedImage JpegDecoder::JpegFrame::ToImage12() {
  const int schieben = Precision - 8;
  const int u = 4095;
  std::vector<std::uint16_t> ebenen[4];
  for (std::size_t i = 0; i < Components.size(); ++i) {
    auto& c = Components[i];
    ebenen[i] = JpegUpsampler::Upsample(c.Plane16.data(), c.Stride, c.Width, c.Height, MaxH / c.H, MaxV / c.V,
                                        Width, Height);
    std::vector<std::uint16_t>().swap(c.Plane16);
  }
  const std::size_t n = static_cast<std::size_t>(Width) * Height;
  const std::size_t nk = Components.size();
  std::vector<std::uint8_t> aus(n * nk);
  if (nk == 1) {
    for (std::size_t i = 0; i < n; ++i) aus[i] = static_cast<std::uint8_t>(ebenen[0][i] >> schieben);
    return DecodedImage(Width, Height, JpegColorSpace::Grey, std::move(aus));
  }
  // With four components only YCCK is converted. The 12-bit tables are fetched just in that case,
  // as their first use builds them.
  const bool wandeln = nk == 3 ? !(AdobeTransform == 0 || (AdobeTransform == -1 && RgbKennungen(Components)))
                               : AdobeTransform == 2;
  const JpegFarbTafeln* t = wandeln ? &Tafeln(12) : nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    int w[4] = {ebenen[0][i], ebenen[1][i], ebenen[2][i], nk == 4 ? ebenen[3][i] : 0};
    if (wandeln) {
      t->Wandle(w[0], w[1], w[2], w[0], w[1], w[2]);
    } else if (nk == 4 && AdobeTransform != -1) {
      for (int k = 0; k < 3; ++k) w[k] = u - w[k];
    }
    // Black is inverted here for both kinds of Adobe file; the three colour inks were dealt with
    // above.
    if (nk == 4 && AdobeTransform != -1) w[3] = u - w[3];
    // Drops the low four bits without rounding: 4095 becomes 255 and 2047 becomes 127, so no clamp
    // is needed.
    for (std::size_t k = 0; k < nk; ++k) aus[i * nk + k] = static_cast<std::uint8_t>(w[k] >> schieben);
  }
  return DecodedImage(Width, Height, nk == 3 ? JpegColorSpace::Rgb : JpegColorSpace::Cmyk, std::move(aus));
}

}  // namespace ostrel::imaging
