#pragma once
// What the WebP fuzz targets leave out: inputs that name an image of more than a few
// million pixels anywhere. Such an image is valid and decodes (zero-cost codes let a few
// bytes fill 64,000,000 pixels), but a second per input would starve the fuzzer; the
// size checks themselves are covered by the unit tests.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrel::imaging::fuzz {

constexpr std::uint64_t HoechstensFuzzPixel = 4'000'000;

// A VP8L header (signature 0x2F, 14-bit extents) at `p`.
inline std::uint64_t Vp8lPixel(const std::uint8_t* p, std::size_t rest) {
  if (rest < 5 || p[0] != 0x2F) return 0;
  const std::uint32_t bits = p[1] | (std::uint32_t{p[2]} << 8) | (std::uint32_t{p[3]} << 16) | (std::uint32_t{p[4]} << 24);
  return std::uint64_t{(bits & 0x3FFF) + 1} * (((bits >> 14) & 0x3FFF) + 1);
}

// A VP8 frame header (start code at bytes 3 to 5) at `p`.
inline std::uint64_t Vp8Pixel(const std::uint8_t* p, std::size_t rest) {
  if (rest < 10) return 0;
  return std::uint64_t{(p[6] | (p[7] << 8)) & 0x3FFFu} * ((p[8] | (p[9] << 8)) & 0x3FFFu);
}

// Every place in the input where a chunk of either kind could start.
inline bool ZuGross(const std::uint8_t* d, std::size_t n) {
  for (std::size_t i = 0; i + 8 <= n; ++i) {
    if (std::memcmp(d + i, "VP8L", 4) == 0 && Vp8lPixel(d + i + 8, n - i - 8) > HoechstensFuzzPixel) return true;
    if (std::memcmp(d + i, "VP8 ", 4) == 0 && Vp8Pixel(d + i + 8, n - i - 8) > HoechstensFuzzPixel) return true;
    if (std::memcmp(d + i, "VP8X", 4) == 0 && n - i >= 18) {
      const std::uint64_t w = (d[i + 12] | (d[i + 13] << 8) | (d[i + 14] << 16)) + 1u;
      const std::uint64_t h = (d[i + 15] | (d[i + 16] << 8) | (d[i + 17] << 16)) + 1u;
      if (w * h > HoechstensFuzzPixel) return true;
    }
  }
  return false;
}

}  // namespace ostrel::imaging::fuzz
