#pragma once
// The accurate integer inverse DCT (Loeffler-Ligtenberg-Moschytz, 13 fractional bits,
// 64-bit arithmetic) with range tables that add the level shift and clamp.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ostrel::imaging {

class JpegIdct {
 public:
  // 64 dequantised coefficients in row-major order to 64 samples of full precision.
  static void TransformRoh(const std::int32_t* coefficients, std::int32_t* output, int precision);
  // The same, each sample shifted down to 8 bits.
  static void Transform(const std::int32_t* coefficients, std::uint8_t* output, int precision);
  // TransformRoh in 32-bit lanes: false (output untouched) when the block's values could
  // leave 32 bits in either pass; where it returns true its samples are TransformRoh's.
  static bool Transform32(const std::int32_t* coefficients, std::int32_t* output, int precision);
  // Transform32 where it is exact, else TransformRoh.
  static void TransformSchnell(const std::int32_t* coefficients, std::int32_t* output, int precision);
  // An 8-bit block from its stored coefficients (zigzag order): dequantised with the
  // table (zigzag order, products wrapping at 32 bits), transformed, written as eight
  // rows `stride` apart.
  static void Rekonstruiere8(const std::int32_t* zickzack, const std::int32_t* quant, std::uint8_t* ziel,
                             std::size_t stride);
  // The same with coefficients and table in row-major order.
  static void Rekonstruiere8Natuerlich(const std::int32_t* koeffizienten, const std::int32_t* quant,
                                       std::uint8_t* ziel, std::size_t stride);
  // The same from 16-bit coefficients in the pair order (JpegPaarFolge), the DC term in
  // full in `dc` and its low 16 bits in the block's first word; `quant16` is the table in
  // the pair order, or null where an entry does not fit int16, `quant` the same table
  // row-major. The samples are Rekonstruiere8Natuerlich's.
  static void Rekonstruiere8Paare(const std::int16_t* koeffizienten, std::int32_t dc, const std::int16_t* quant16,
                                  const std::int32_t* quant, std::uint8_t* ziel, std::size_t stride);
  static void Rechne(const std::int64_t* c, std::int64_t* out, int shift);
  static std::int64_t Descale(std::int64_t x, int shift) { return (x + (std::int64_t{1} << (shift - 1))) >> shift; }
  // Entry (x AND (length - 1)) is x plus the level shift, clamped to 0 .. 2^bits - 1 inside
  // [-2^(bits+1), 2^(bits+1)); outside it the lookup wraps modulo the length.
  static const std::int32_t* Begrenzung(int bits);
  static int BegrenzungsMaske(int bits) { return bits == 8 ? 1023 : 16383; }
};

// The zigzag sequence: entry k is the row-major position of the k-th coefficient.
extern const std::uint8_t JpegZickzack[64];

// The 16-bit lanes' block order: the rows in the pairs (0, 4), (2, 6), (1, 3), (5, 7),
// 32 bytes a pair, column x's two words side by side (the pair's first row in the low
// word), so each pair loads as the multiply-add operand of the first pass.
constexpr int JpegPaarStelle(int natuerlich) {
  constexpr int paar[8] = {0, 2, 1, 2, 0, 3, 1, 3}, zweite[8] = {0, 0, 0, 1, 1, 0, 1, 1};
  const int y = natuerlich >> 3, x = natuerlich & 7;
  return 16 * paar[y] + 2 * x + zweite[y];
}
// Entry k is the pair-order position of the k-th coefficient of the zigzag sequence.
extern const std::array<std::uint8_t, 64> JpegPaarFolge;

}  // namespace ostrel::imaging
