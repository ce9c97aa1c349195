#pragma once
// The QM decoder of T.81 Annex D (decoder conventions: C read from its high end with a
// bit counter) and the statistics models of DC, AC and lossless differences.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ostrel::imaging {

class JpegArithmeticDecoder {
 public:
  JpegArithmeticDecoder(std::span<const std::uint8_t> data, std::size_t start);

  // One decision with bins[index]: low 7 bits the state, bit 7 the more probable symbol.
  int DecodeBit(std::uint8_t* bins, int index);
  int DecodeFixed() { return DecodeBit(&FixedBin, 0); }
  std::uint8_t NextByte();
  void Restart();

  std::span<const std::uint8_t> Data;
  std::size_t Position;
  bool MarkerSeen = false;
  std::int64_t MarkerPosition = -1;
  std::uint32_t C = 0;
  std::uint32_t A = 0;
  int Ct = -16;
  std::uint8_t FixedBin;
};

struct JpegArithmeticDcModel {
  std::array<std::uint8_t, 64> Statistics{};
  int L = 0;
  int U = 1;

  // One DC difference; `context` is the component's conditioning state (0, 4, 8, 12, 16).
  std::int32_t DecodeDiff(JpegArithmeticDecoder& d, std::int32_t& context);
};

struct JpegArithmeticAcModel {
  std::array<std::uint8_t, 245> Statistics{};
  int Kx = 5;

  // `coefficients` are the block's 64 values in zigzag order.
  void DecodeBand(JpegArithmeticDecoder& d, std::int32_t* coefficients, int ss, int se, int al);
  void DecodeBandRefine(JpegArithmeticDecoder& d, std::int32_t* coefficients, int ss, int se, int al);
};

struct JpegArithmeticLosslessModel {
  std::array<std::uint8_t, 160> Statistics{};
  int L = 0;
  int U = 1;

  std::int32_t DecodeDiff(JpegArithmeticDecoder& d, std::int32_t da, std::int32_t db);
  int Classify(std::int32_t d) const noexcept;
  int MagnitudeSetStart(std::int32_t db) const noexcept { return Classify(db) < 3 ? 100 : 130; }
};

}  // namespace ostrel::imaging
