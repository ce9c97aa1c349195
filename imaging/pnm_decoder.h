#pragma once
// Netpbm P1 to P6 (plain and raw bitmap, greymap and pixmap) into opaque RGBA. P7 and
// PFM are refused.

#include <cstdint>

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

class PnmDecoder {
 public:
  static RgbaImage Decode(Bytes data);
  // A decimal number after whitespace and comments; past 2,147,483,647 it fails with
  // the overflow error.
  static std::int32_t ReadNumber(Bytes data, std::size_t& pos);
  static std::uint32_t ReadBinary(Bytes data, std::size_t& pos, std::int32_t maximum);
  static std::uint8_t Scale(std::uint64_t sample, std::int32_t maximum) noexcept;
  static RgbaImage Roh(Bytes raster, std::int32_t w, std::int32_t h, bool farbig, std::int32_t maximum);
  static constexpr bool IsSpace(std::uint8_t b) noexcept { return (b >= 9 && b <= 13) || b == 32; }
};

}  // namespace ostrel::imaging
