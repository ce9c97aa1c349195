// The accurate integer IDCT in 32-bit lanes, eight columns (then eight rows) at a time,
// the block transposed between the passes and after them.
//
// Why it is exact: the lanes compute in unsigned arithmetic, which is a ring
// homomorphism of the 64-bit integer arithmetic, so every pass output before its
// descale is right modulo 2^32.
//
// First pass: each output is a linear form of a column's eight coefficients whose
// weights are at most 8192 * sqrt(2) < kGewicht in magnitude (the even weights 8192,
// 10703, 10704, 4433; the odd ones the scaled cosines up to 11363). With no coefficient
// above kGroesstes in magnitude the form and its rounding term lie inside int32, so the
// wrapped value is the true one and the arithmetic shift gives the 64-bit path's value.
// A block with a larger coefficient goes to the 64-bit path.
//
// Second pass: no bound is needed. A value off by a multiple of 2^32 is, after the
// shift by 16 + A, off by a multiple of 2^(16 - A), that is 2^14 at 8 bits and 2^15 at
// 12, and the range table reads the value modulo 1024 or 16384: the sample is the same.
//
// The 64-bit path's shortcuts (a column or row without AC terms) give exactly what the
// full butterfly gives, so the lanes always take the full butterfly.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "imaging/jpeg/jpeg_idct_intern.h"
#include "imaging/jpeg/jpeg_klone_intern.h"
#include "imaging/jpeg/jpeg_simd_intern.h"

// Every helper taking or giving a vector is always inlined (no lambdas): a real call
// between an AVX2 clone and a helper built for the baseline would pass the vector by
// two different conventions (Debug builds make such calls). With no call left, the
// compilers' note about that convention does not apply.
#if defined(__clang__)
#if __has_warning("-Wpsabi")
#pragma clang diagnostic ignored "-Wpsabi"
#endif
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace ostrel::imaging {

namespace {

using u32 = std::uint32_t;

constexpr std::int64_t kGewicht = 11586;
constexpr u32 kGroesstes = static_cast<u32>(((std::int64_t{1} << 31) - 1 - (std::int64_t{1} << 11)) / (8 * kGewicht));
static_assert(8 * kGewicht * kGroesstes + (std::int64_t{1} << 11) < (std::int64_t{1} << 31));

constexpr u32 Neg(u32 x) { return 0u - x; }

// Eight 32-bit lanes as one value: the compilers' generic vectors, so each clone uses
// its own instruction set without intrinsics.
using V = u32 __attribute__((vector_size(32)));
using Vs = std::int32_t __attribute__((vector_size(32)));

[[gnu::always_inline]] inline V Mal(V x, u32 w) { return x * w; }

template <int Shift>
[[gnu::always_inline]] inline V Descale(V x) {
  return reinterpret_cast<V>(reinterpret_cast<Vs>(x) >> Shift);
}

// One pass over eight lanes: in[i] is input i of every lane, out[i] output i.
template <int Shift>
[[gnu::always_inline]] inline void Pass(const V* in, V* out) {
  constexpr u32 rund = u32{1} << (Shift - 1);
  const V c0 = in[0], c1 = in[1], c2 = in[2], c3 = in[3], c4 = in[4], c5 = in[5], c6 = in[6], c7 = in[7];
  V z1 = Mal(c2 + c6, 4433u);
  const V t2 = z1 - Mal(c6, 15137u);
  const V t3 = z1 + Mal(c2, 6270u);
  const V t0 = Mal(c0 + c4, 8192u);
  const V t1 = Mal(c0 - c4, 8192u);
  const V t10 = t0 + t3 + rund, t13 = t0 - t3 + rund, t11 = t1 + t2 + rund, t12 = t1 - t2 + rund;
  z1 = Mal(c7 + c1, Neg(7373u));
  const V z2 = Mal(c5 + c3, Neg(20995u));
  V z3 = c7 + c3, z4 = c5 + c1;
  const V z5 = Mal(z3 + z4, 9633u);
  z3 = Mal(z3, Neg(16069u)) + z5;
  z4 = Mal(z4, Neg(3196u)) + z5;
  const V o0 = Mal(c7, 2446u) + z1 + z3;
  const V o1 = Mal(c5, 16819u) + z2 + z4;
  const V o2 = Mal(c3, 25172u) + z2 + z3;
  const V o3 = Mal(c1, 12299u) + z1 + z4;
  out[0] = Descale<Shift>(t10 + o3);
  out[7] = Descale<Shift>(t10 - o3);
  out[1] = Descale<Shift>(t11 + o2);
  out[6] = Descale<Shift>(t11 - o2);
  out[2] = Descale<Shift>(t12 + o1);
  out[5] = Descale<Shift>(t12 - o1);
  out[3] = Descale<Shift>(t13 + o0);
  out[4] = Descale<Shift>(t13 - o0);
}

// The 8x8 transpose: t[j] lane i is m[i] lane j.
[[gnu::always_inline]] inline void Transponiere(const V* m, V* t) {
  V a[8], b[8];
  for (int i = 0; i < 8; i += 2) {
    a[i] = __builtin_shufflevector(m[i], m[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
    a[i + 1] = __builtin_shufflevector(m[i], m[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
  }
  for (int i = 0; i < 8; i += 4)
    for (int j = 0; j < 2; ++j) {
      b[i + 2 * j] = __builtin_shufflevector(a[i + j], a[i + j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
      b[i + 2 * j + 1] = __builtin_shufflevector(a[i + j], a[i + j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    }
  for (int j = 0; j < 4; ++j) {
    t[j] = __builtin_shufflevector(b[j], b[j + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    t[j + 4] = __builtin_shufflevector(b[j], b[j + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

// Both passes over the block's rows: zeilen[y] lane x receives the descaled sample of
// row y, column x before the range table (right modulo the table's length).
template <int A>
[[gnu::always_inline]] inline void Lanes(const V* ein, V* zeilen) {
  V zwischen[8], spalten[8], aus[8];
  // The columns are the first pass's lanes, the rows the second's.
  Pass<13 - A>(ein, zwischen);
  Transponiere(zwischen, spalten);
  Pass<A + 16>(spalten, aus);
  Transponiere(aus, zeilen);
}

// False when a coefficient is too large for the first pass.
template <int A>
[[gnu::always_inline]] inline bool Rechne32Zeilen(const std::int32_t* k, V* zeilen) {
  u32 hoechst = 0;
  for (int i = 0; i < 64; ++i) {
    const u32 v = static_cast<u32>(k[i]) + kGroesstes;
    hoechst = v > hoechst ? v : hoechst;
  }
  if (hoechst > 2 * kGroesstes) return false;
  V ein[8];
  std::memcpy(ein, k, sizeof ein);
  Lanes<A>(ein, zeilen);
  return true;
}

template <int A>
[[gnu::always_inline]] inline bool Rechne32(const std::int32_t* k, u32* roh) {
  V zeilen[8];
  if (!Rechne32Zeilen<A>(k, zeilen)) return false;
  std::memcpy(roh, zeilen, sizeof zeilen);
  return true;
}

// The clones are plain functions: multiversioning takes no templates everywhere.
OSTREL_JPEG_KLONE bool Rechne32Acht(const std::int32_t* k, u32* roh) { return Rechne32<2>(k, roh); }
OSTREL_JPEG_KLONE bool Rechne32Zwoelf(const std::int32_t* k, u32* roh) { return Rechne32<1>(k, roh); }

bool Rechne32(const std::int32_t* k, u32* roh, int a) { return a == 2 ? Rechne32Acht(k, roh) : Rechne32Zwoelf(k, roh); }

// The 8-bit range table in arithmetic, for the lanes: with u = v + 128 modulo 1024,
// the table gives u below 256, 255 up to 640 and 0 above.
[[gnu::always_inline]] inline V Begrenze8(V v) {
  const V u = (v + 128u) & 1023u;
  const V unten = reinterpret_cast<V>(u < 256u), mitte = reinterpret_cast<V>(u < 640u);
  return (u & unten) | (255u & mitte & ~unten);
}

bool NurGleichanteil(const std::int32_t* k) {
  std::int32_t ac = 0;
  for (int i = 1; i < 64; ++i) ac |= k[i];
  return ac == 0;
}

// Clamped rows into eight rows of the plane.
[[gnu::always_inline]] inline void SchreibeZeilen(const V* zeilen, std::uint8_t* ziel, std::size_t stride) {
  using B32 = std::uint8_t __attribute__((vector_size(32)));
  using B8 = std::uint8_t __attribute__((vector_size(8)));
  for (int y = 0; y < 8; ++y, ziel += stride) {
    // Each lane holds 0..255: its low byte is the sample.
    const B32 bytes = reinterpret_cast<B32>(Begrenze8(zeilen[y]));
    const B8 b = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 16, 20, 24, 28);
    std::memcpy(ziel, &b, 8);
  }
}

// The 64-bit transform's samples into eight rows of the plane.
[[gnu::always_inline]] inline void SchreibeRoh(const std::int32_t* block, std::uint8_t* ziel, std::size_t stride) {
  std::uint8_t proben[64];
  JpegIdct::Transform(block, proben, 8);
  for (int y = 0; y < 8; ++y, ziel += stride) std::memcpy(ziel, proben + 8 * y, 8);
}

// A dequantised block (row-major) into eight rows of the plane.
[[gnu::always_inline]] inline void SchreibeBlock(const std::int32_t* block, std::uint8_t* ziel, std::size_t stride) {
  V zeilen[8];
  if (!NurGleichanteil(block) && Rechne32Zeilen<2>(block, zeilen)) return SchreibeZeilen(zeilen, ziel, stride);
  SchreibeRoh(block, ziel, stride);
}

// Cloned functions stay internal: a multiversioned function must carry the attribute on
// every declaration, and the public ones are declared in headers without it.
OSTREL_JPEG_KLONE void RekonstruiereKlon(const std::int32_t* zickzack, const std::int32_t* quant,
                                         std::uint8_t* ziel, std::size_t stride) {
  std::int32_t block[64];
  for (int i = 0; i < 64; ++i)
    block[JpegZickzack[i]] =
        static_cast<std::int32_t>(static_cast<u32>(zickzack[i]) * static_cast<u32>(quant[i]));
  SchreibeBlock(block, ziel, stride);
}

// Dequantisation, the AC test and the lanes' bound in one pass over the rows.
OSTREL_JPEG_KLONE void RekonstruiereNatuerlichKlon(const std::int32_t* k, const std::int32_t* quant,
                                                   std::uint8_t* ziel, std::size_t stride) {
  V zeilen[8], oder = {}, hoechst = {};
  const V ohneDc = {0, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
  for (int y = 0; y < 8; ++y) {
    V a, q;
    std::memcpy(&a, k + 8 * y, sizeof a);
    std::memcpy(&q, quant + 8 * y, sizeof q);
    zeilen[y] = a * q;
    oder |= y == 0 ? zeilen[0] & ohneDc : zeilen[y];
    const V b = zeilen[y] + kGroesstes;
    const V groesser = reinterpret_cast<V>(b > hoechst);
    hoechst = (b & groesser) | (hoechst & ~groesser);
  }
  u32 ac = 0, groesst = 0;
  for (int l = 0; l < 8; ++l) {
    ac |= oder[l];
    groesst = hoechst[l] > groesst ? hoechst[l] : groesst;
  }
  if (ac != 0 && groesst <= 2 * kGroesstes) {
    V roh[8];
    Lanes<2>(zeilen, roh);
    return SchreibeZeilen(roh, ziel, stride);
  }
  std::int32_t block[64];
  std::memcpy(block, zeilen, sizeof block);
  SchreibeRoh(block, ziel, stride);
}

}  // namespace

bool JpegIdct::Transform32(const std::int32_t* k, std::int32_t* output, int precision) {
  const int a = precision == 8 ? 2 : 1;
  const int bits = precision == 8 ? 8 : 12;
  u32 roh[64];
  if (!Rechne32(k, roh, a)) return false;
  const std::int32_t* grenze = Begrenzung(bits);
  const u32 maske = static_cast<u32>(BegrenzungsMaske(bits));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) output[8 * y + x] = grenze[roh[8 * y + x] & maske];
  return true;
}

void JpegIdct::TransformSchnell(const std::int32_t* k, std::int32_t* output, int precision) {
  if (NurGleichanteil(k) || !Transform32(k, output, precision)) TransformRoh(k, output, precision);
}

void JpegIdct::Rekonstruiere8(const std::int32_t* zickzack, const std::int32_t* quant, std::uint8_t* ziel,
                              std::size_t stride) {
  if (JpegSimd::Avx2()) {
    std::int32_t block[64];
    for (int i = 0; i < 64; ++i)
      block[JpegZickzack[i]] =
          static_cast<std::int32_t>(static_cast<u32>(zickzack[i]) * static_cast<u32>(quant[i]));
    if (JpegSimd::Transformiere16(block, ziel, stride)) return;
  }
  RekonstruiereKlon(zickzack, quant, ziel, stride);
}

void JpegIdct::Rekonstruiere8Natuerlich(const std::int32_t* k, const std::int32_t* quant, std::uint8_t* ziel,
                                        std::size_t stride) {
  if (JpegSimd::Avx2() && JpegSimd::Rekonstruiere16(k, quant, ziel, stride)) return;
  RekonstruiereNatuerlichKlon(k, quant, ziel, stride);
}

void JpegIdct::Rekonstruiere8Paare(const std::int16_t* k, std::int32_t dc, const std::int16_t* quant16,
                                   const std::int32_t* quant, std::uint8_t* ziel, std::size_t stride) {
  if (quant16 != nullptr && dc == static_cast<std::int16_t>(dc) && JpegSimd::Avx2() &&
      JpegSimd::RekonstruierePaare(k, quant16, ziel, stride))
    return;
  std::int32_t block[64];
  for (int i = 0; i < 64; ++i) block[i] = k[JpegPaarStelle(i)];
  block[0] = dc;
  RekonstruiereNatuerlichKlon(block, quant, ziel, stride);
}

}  // namespace ostrel::imaging
