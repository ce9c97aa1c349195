#pragma once
// The bit fields of a JPEG XL codestream and the box container around it. A reader is a
// view: it never copies or writes the bytes it reads, so a section reader over a part
// of the codestream costs nothing and reads exactly what a copy would.

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/jpeg/bitleser.h"

namespace ostrel::imaging {

// One choice of a U32 field: a constant (Bits 0) or an offset plus that many bits.
struct JpegXlU32 {
  std::uint32_t Offset = 0;
  std::uint32_t Bits = 0;
};
constexpr JpegXlU32 Val(std::uint32_t v) { return {v, 0}; }
constexpr JpegXlU32 BitsOffset(std::uint32_t n, std::uint32_t o) { return {o, n}; }
constexpr JpegXlU32 Bits(std::uint32_t n) { return {0, n}; }

class JpegXlBitReader {
 public:
  JpegXlBitReader() = default;
  explicit JpegXlBitReader(std::span<const std::uint8_t> daten) : bits_(daten) {}

  // Strict reads: they fail before passing the end and then consume nothing.
  std::uint32_t Read(std::uint32_t n);
  void Skip(std::int64_t n);
  void AlignToByte();
  std::uint32_t ReadU32(JpegXlU32 c0, JpegXlU32 c1, JpegXlU32 c2, JpegXlU32 c3);
  std::uint64_t ReadU64();
  std::uint32_t ReadEnum();
  float ReadF16();
  bool ReadBool() { return Read(1) != 0; }

  // Lenient reads for entropy-coded data: past the end they read zeros. n above 32 gives
  // the next 32 bits.
  std::uint32_t PeekBits(int n) const { return bits_.Schaue(n); }
  std::uint32_t ReadLenient(int n) {
    const std::uint32_t v = PeekBits(n);
    bits_.Vor(n);
    return v;
  }
  void Consume(int n) { bits_.Vor(n); }

  std::int64_t Position() const noexcept { return bits_.Position(); }
  std::int64_t LaengeInBits() const noexcept { return bits_.Bits(); }
  // More bits consumed than the data hold: how lenient reading past the end shows.
  bool UeberDemEnde() const noexcept { return bits_.UeberDemEnde(); }
  std::span<const std::uint8_t> Daten() const noexcept { return bits_.Daten(); }

 private:
  bitleser::Bitleser<Bitfolge::LsbZuerst> bits_;
};

class JpegXlContainer {
 public:
  JpegXlContainer() = delete;
  static bool IsBareCodestream(std::span<const std::uint8_t> bytes);
  static bool IsContainer(std::span<const std::uint8_t> bytes);
  static std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes);
  // The codestream: the input itself when it is bare, else the jxlc payload or the
  // jxlp parts joined in part order.
  static std::vector<std::uint8_t> ExtractCodestream(std::span<const std::uint8_t> bytes);
};

// Signed value of a packed unsigned one: even u -> u / 2, odd u -> -(u + 1) / 2.
constexpr std::int64_t UnpackSigned(std::uint64_t u) {
  return (u & 1) ? -static_cast<std::int64_t>(u >> 1) - 1 : static_cast<std::int64_t>(u >> 1);
}
constexpr std::int32_t UnpackSigned32(std::uint32_t u) {
  return (u & 1) ? -static_cast<std::int32_t>(u >> 1) - 1 : static_cast<std::int32_t>(u >> 1);
}

}  // namespace ostrel::imaging
