#pragma once
// CRC-32 of ISO-HDLC (the PNG chunk CRC, zlib's crc32): reflected polynomial
// 0xEDB88320, register 0xFFFFFFFF at the start, result complemented. Eight bytes per
// step through eight tables that are built once, on first use, thread-safely.

#include <cstdint>
#include <span>

namespace ostrel::imaging {

class Crc32 {
 public:
  static std::uint32_t Compute(std::span<const std::uint8_t> daten) noexcept {
    return ~Update(0xFFFFFFFFu, daten);
  }
  // The running register, not complemented.
  static std::uint32_t Update(std::uint32_t crc, std::span<const std::uint8_t> daten) noexcept;

  using Tafeln = std::uint32_t[8][256];
  // Table 0 is the byte-wise table; table k at j is table 0 at the low byte of table
  // k - 1 at j, XOR that entry shifted right by 8.
  static void BuildTable(Tafeln& t) noexcept;
};

}  // namespace ostrel::imaging
