#pragma once
// The decoder's hand-vectorised paths (AVX2 intrinsics, chosen at run time) and the
// switch that turns them off, so tests can decode the same file both ways in one process.

#include <cstddef>
#include <cstdint>

namespace ostrel::imaging {

struct JpegSimd {
  // True turns every vector path off until false again: the plain forms run instead.
  static void NurSkalar(bool ja) noexcept;
  // Whether the vector paths may run at all (SSE2 belongs to every x86-64), and the AVX2
  // ones: the processor has them and they are not turned off.
  static bool An() noexcept;
  static bool Avx2() noexcept;

  // An 8-bit block from coefficients and table in row-major order (products wrapping at
  // 32 bits), or from dequantised coefficients, through the 16-bit lanes into eight rows
  // `stride` apart. False, with nothing written, where the block does not fit the lanes;
  // call only where Avx2() is true.
  static bool Rekonstruiere16(const std::int32_t* koeffizienten, const std::int32_t* quant, std::uint8_t* ziel,
                              std::size_t stride);
  static bool Transformiere16(const std::int32_t* block, std::uint8_t* ziel, std::size_t stride);
  // The same from 16-bit coefficients and table, both in the pair order (JpegPaarFolge):
  // false, with nothing written, also where a product does not fit 16 bits.
  static bool RekonstruierePaare(const std::int16_t* koeffizienten, const std::int16_t* quant, std::uint8_t* ziel,
                                 std::size_t stride);
  // Stored coefficients (zigzag order) as 16-bit words in the pair order, two word
  // permutes on processors with AVX-512BW. False, with nothing written, where a value
  // does not fit int16 or the processor (or the switch) rules the path out.
  static bool ZickzackPaare(const std::int32_t* zickzack, std::int16_t* paare);
};

}  // namespace ostrel::imaging
