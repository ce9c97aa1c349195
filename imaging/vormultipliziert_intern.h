#pragma once
// Straight RGBA bytes into the bitmap's premultiplied 0xAARRGGBB words, a row at a time,
// so a decoder can hand its rows over while they are still in cache instead of through
// a second image.

#include <cstddef>
#include <cstdint>

namespace ostrel::imaging {

// Channels become (c * a + 127) / 255. For products up to 65,152 that is
// (v + 1 + (v >> 8)) >> 8 with v = c * a + 127 (checked for all c and a), which the
// compiler can vectorise.
inline void VormultipliziereZeile(const std::uint8_t* rgba, std::size_t n, std::uint32_t* aus) noexcept {
  const auto mal = [](std::uint32_t c, std::uint32_t a) {
    const std::uint32_t v = c * a + 127;
    return (v + 1 + (v >> 8)) >> 8;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = rgba + i * 4;
    const std::uint32_t a = p[3];
    if (a == 255) {
      // Opaque, the common case: only R and B change places.
      aus[i] = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    } else {
      aus[i] = a << 24 | mal(p[0], a) << 16 | mal(p[1], a) << 8 | mal(p[2], a);
    }
  }
}

}  // namespace ostrel::imaging
