#pragma once
// Bit-serial input of Huffman-coded JPEG scans and the canonical code tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ostrel::imaging {

// One scan's entropy-coded bytes, one bit at a time. Byte stuffing (FF 00) is undone;
// any other marker inside the data is an error, so a restart marker is consumed only by
// ExpectRestartMarker.
class JpegBitReader {
 public:
  JpegBitReader(std::span<const std::uint8_t> data, std::size_t position) noexcept
      : Data(data), Position(position) {}

  int ReadBit() {
    if (BitsLeft == 0) FillByte();
    --BitsLeft;
    return (Current >> BitsLeft) & 1;
  }
  std::uint32_t Receive(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | static_cast<std::uint32_t>(ReadBit());
    return v;
  }
  // T.81 EXTEND: the t-bit value v as a signed difference.
  static std::int32_t Extend(std::uint32_t v, int t) noexcept {
    if (t == 0) return 0;
    if (v < (std::uint32_t{1} << (t - 1))) return static_cast<std::int32_t>(v) - (std::int32_t{1} << t) + 1;
    return static_cast<std::int32_t>(v);
  }
  void FillByte();
  void ExpectRestartMarker();

  std::span<const std::uint8_t> Data;
  std::size_t Position;
  int Current = 0;
  int BitsLeft = 0;
};

// Code generation of T.81 Annex C; decoding by the minimum/maximum code tables of
// Figure F.16. Oversubscribed code lengths are refused.
class JpegHuffmanTable {
 public:
  JpegHuffmanTable(std::span<const std::uint8_t, 16> counts, std::vector<std::uint8_t> values);

  int Decode(JpegBitReader& reader) const;

  std::array<std::int32_t, 17> MinCode{};
  std::array<std::int32_t, 17> MaxCode{};
  std::array<std::int32_t, 17> ValueOffset{};
  std::vector<std::uint8_t> Values;
};

}  // namespace ostrel::imaging
