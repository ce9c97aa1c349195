#pragma once
// Truevision TGA: colour-mapped, true-colour and grey images, uncompressed or
// run-length encoded, 8, 15, 16, 24 or 32 bits per pixel. TGA has no signature; it is
// decoded only when the caller names the format.

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

class TgaDecoder {
 public:
  static RgbaImage Decode(Bytes data);
  // One pixel of `depth` bits at `offset`; `map` is the colour map in memory (RGBA
  // per entry). Fails when its bytes pass the end of the data.
  static std::array<std::uint8_t, 4> ReadPixel(Bytes data, std::size_t offset, int depth, int kind,
                                               const std::vector<std::uint8_t>& map);
};

}  // namespace ostrel::imaging
