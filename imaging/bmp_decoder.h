#pragma once
// Windows and OS/2 bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, RLE8,
// RLE4 and bit fields, rows bottom-up or top-down, headers of 12 to 1024 bytes.

#include <cstdint>
#include <vector>

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

class BmpDecoder {
 public:
  static constexpr std::uint32_t HoechstensKopfgroesse = 1024;  // "BMP: unbrauchbare Kopfgroesse …"

  struct ChannelMasks {
    std::uint32_t Red = 0, Green = 0, Blue = 0, Alpha = 0;  // alpha 0: opaque
    // The channel of `wert` under `maske`, scaled to 0..255.
    static std::uint8_t Extract(std::uint32_t wert, std::uint32_t maske) noexcept;
  };

  static RgbaImage Decode(Bytes data);
  // The same pixels premultiplied, each row converted while in cache.
  static BgraBild DecodeBgra(Bytes data);

  // Little-endian field reads; past the data they fail with a range error.
  static std::uint16_t ReadU16(Bytes data, std::uint64_t offset);
  static std::uint32_t ReadU32(Bytes data, std::uint64_t offset);

  // Height rows of `stride` index bytes, in stored order, from RLE8 (bits 8) or RLE4.
  static std::vector<std::uint8_t> UnpackRle(Bytes pixel, std::int32_t width, std::int32_t height, int bits,
                                             std::size_t stride);
};

}  // namespace ostrel::imaging
