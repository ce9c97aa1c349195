// The accurate integer IDCT in 32-bit lanes, eight columns (then eight rows) at a time.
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

#include "imaging/jpeg/jpeg_idct.h"
#include "imaging/jpeg/jpeg_klone.h"

namespace ostrel::imaging {

namespace {

using u32 = std::uint32_t;

constexpr std::int64_t kGewicht = 11586;
constexpr u32 kGroesstes = static_cast<u32>(((std::int64_t{1} << 31) - 1 - (std::int64_t{1} << 11)) / (8 * kGewicht));
static_assert(8 * kGewicht * kGroesstes + (std::int64_t{1} << 11) < (std::int64_t{1} << 31));

constexpr u32 Neg(u32 x) { return 0u - x; }

// in[8 * i + l] is input i of lane l; out[8 * l + i] receives output i of lane l, so the
// second pass reads the first one's rows as its lanes.
template <int Shift>
[[gnu::always_inline]] inline void Pass(const u32* in, u32* out) {
  constexpr u32 rund = u32{1} << (Shift - 1);
  u32 o[64];
  for (int l = 0; l < 8; ++l) {
    const u32 c0 = in[l], c1 = in[8 + l], c2 = in[16 + l], c3 = in[24 + l];
    const u32 c4 = in[32 + l], c5 = in[40 + l], c6 = in[48 + l], c7 = in[56 + l];
    u32 z1 = (c2 + c6) * 4433u;
    const u32 t2 = z1 - c6 * 15137u;
    const u32 t3 = z1 + c2 * 6270u;
    const u32 t0 = (c0 + c4) * 8192u;
    const u32 t1 = (c0 - c4) * 8192u;
    const u32 t10 = t0 + t3 + rund, t13 = t0 - t3 + rund, t11 = t1 + t2 + rund, t12 = t1 - t2 + rund;
    z1 = (c7 + c1) * Neg(7373u);
    const u32 z2 = (c5 + c3) * Neg(20995u);
    u32 z3 = c7 + c3, z4 = c5 + c1;
    const u32 z5 = (z3 + z4) * 9633u;
    z3 = z3 * Neg(16069u) + z5;
    z4 = z4 * Neg(3196u) + z5;
    const u32 o0 = c7 * 2446u + z1 + z3;
    const u32 o1 = c5 * 16819u + z2 + z4;
    const u32 o2 = c3 * 25172u + z2 + z3;
    const u32 o3 = c1 * 12299u + z1 + z4;
    auto d = [](u32 x) { return static_cast<u32>(static_cast<std::int32_t>(x) >> Shift); };
    o[l] = d(t10 + o3);
    o[56 + l] = d(t10 - o3);
    o[8 + l] = d(t11 + o2);
    o[48 + l] = d(t11 - o2);
    o[16 + l] = d(t12 + o1);
    o[40 + l] = d(t12 - o1);
    o[24 + l] = d(t13 + o0);
    o[32 + l] = d(t13 - o0);
  }
  for (int i = 0; i < 8; ++i)
    for (int l = 0; l < 8; ++l) out[8 * l + i] = o[8 * i + l];
}

// Both passes; roh[8 * y + x] receives the descaled sample of row y, column x before
// the range table (right modulo the table's length). False when a coefficient is too
// large for the first pass.
template <int A>
[[gnu::always_inline]] inline bool Rechne32(const std::int32_t* k, u32* roh) {
  u32 hoechst = 0;
  for (int i = 0; i < 64; ++i) {
    const u32 v = static_cast<u32>(k[i]) + kGroesstes;
    hoechst = v > hoechst ? v : hoechst;
  }
  if (hoechst > 2 * kGroesstes) return false;
  u32 ein[64], zwischen[64];
  for (int i = 0; i < 64; ++i) ein[i] = static_cast<u32>(k[i]);
  Pass<13 - A>(ein, zwischen);
  // zwischen[8 * x + y] holds row y, column x: row y is the second pass's lane y.
  Pass<A + 16>(zwischen, roh);
  return true;
}

// The clones are plain functions: multiversioning takes no templates everywhere.
OSTREL_JPEG_KLONE bool Rechne32Acht(const std::int32_t* k, u32* roh) { return Rechne32<2>(k, roh); }
OSTREL_JPEG_KLONE bool Rechne32Zwoelf(const std::int32_t* k, u32* roh) { return Rechne32<1>(k, roh); }

bool Rechne32(const std::int32_t* k, u32* roh, int a) { return a == 2 ? Rechne32Acht(k, roh) : Rechne32Zwoelf(k, roh); }

// The 8-bit range table in arithmetic, for the lanes: with u = v + 128 modulo 1024,
// the table gives u below 256, 255 up to 640 and 0 above.
inline std::uint8_t Begrenze8(u32 v) {
  const u32 u = (v + 128u) & 1023u;
  return static_cast<std::uint8_t>(u < 256u ? u : u < 640u ? 255u : 0u);
}

bool NurGleichanteil(const std::int32_t* k) {
  std::int32_t ac = 0;
  for (int i = 1; i < 64; ++i) ac |= k[i];
  return ac == 0;
}

// Cloned functions stay internal: a multiversioned function must carry the attribute on
// every declaration, and the public ones are declared in headers without it.
OSTREL_JPEG_KLONE void RekonstruiereKlon(const std::int32_t* zickzack, const std::int32_t* quant,
                                         std::uint8_t* ziel, std::size_t stride) {
  std::int32_t block[64];
  for (int i = 0; i < 64; ++i)
    block[JpegZickzack[i]] =
        static_cast<std::int32_t>(static_cast<u32>(zickzack[i]) * static_cast<u32>(quant[i]));
  u32 roh[64];
  if (!NurGleichanteil(block) && Rechne32(block, roh, 2)) {
    for (int y = 0; y < 8; ++y, ziel += stride)
      for (int x = 0; x < 8; ++x) ziel[x] = Begrenze8(roh[8 * y + x]);
    return;
  }
  std::uint8_t proben[64];
  JpegIdct::Transform(block, proben, 8);
  for (int y = 0; y < 8; ++y, ziel += stride)
    for (int x = 0; x < 8; ++x) ziel[x] = proben[8 * y + x];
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
  RekonstruiereKlon(zickzack, quant, ziel, stride);
}

}  // namespace ostrel::imaging
