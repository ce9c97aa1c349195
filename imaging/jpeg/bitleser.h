#pragma once
// The codecs' one bit-reader family: bits most or least significant first over a byte
// span, a buffer of bits gathered ahead of use, and the byte rules of the streams whose
// bytes are not all bits (JPEG's stuffing and markers, HEVC's emulation prevention). The
// JPEG, WebP lossless and JPEG XL readers and the AV1 and HEVC header readers are this
// family with their own field syntax and messages. It stands with the JPEG decoders
// because that is the lowest library every codec uses. The arithmetic decoders (VP8's
// boolean decoder, the MQ, AV1 symbol and CABAC decoders) take bytes, not bits, and stand
// apart.
//
// Everything is inline: the readers are the codecs' inner loops, and a call per read
// would cost more than the read.

#include <cstddef>
#include <cstdint>
#include <span>

namespace ostrel::imaging {

// Bit k of a stream is bit 7 - k mod 8 (MsbZuerst) or bit k mod 8 (LsbZuerst) of byte k / 8.
enum class Bitfolge : std::uint8_t { MsbZuerst, LsbZuerst };

namespace bitleser {

// n bits (0..32) from bit position pos (>= 0) of `daten`, the first bit read highest
// (MsbZuerst) or lowest (LsbZuerst); bits at or past the end read as zero. 32 bits at any offset lie within five bytes.
// LsbZuerst also takes an n above 32 and gives the next 32 bits.
template <Bitfolge Folge>
[[gnu::always_inline]] inline std::uint32_t Fenster(std::span<const std::uint8_t> daten, std::int64_t pos,
                                                    int n) noexcept {
  if (n <= 0) return 0;
  const std::uint64_t byte = static_cast<std::uint64_t>(pos) >> 3;
  const int imByte = static_cast<int>(pos & 7);
  std::uint64_t v = 0;
  if (byte + 5 <= daten.size()) {
    const std::uint8_t* p = daten.data() + byte;
    if constexpr (Folge == Bitfolge::LsbZuerst) {
      v = static_cast<std::uint64_t>(p[0]) | static_cast<std::uint64_t>(p[1]) << 8 |
          static_cast<std::uint64_t>(p[2]) << 16 | static_cast<std::uint64_t>(p[3]) << 24 |
          static_cast<std::uint64_t>(p[4]) << 32;
    } else {
      v = static_cast<std::uint64_t>(p[0]) << 32 | static_cast<std::uint64_t>(p[1]) << 24 |
          static_cast<std::uint64_t>(p[2]) << 16 | static_cast<std::uint64_t>(p[3]) << 8 |
          static_cast<std::uint64_t>(p[4]);
    }
  } else {
    for (int i = 0; i < 5; ++i) {
      const std::uint64_t b = byte + i < daten.size() ? daten[static_cast<std::size_t>(byte + i)] : 0;
      v |= Folge == Bitfolge::LsbZuerst ? b << (8 * i) : b << (32 - 8 * i);
    }
  }
  if constexpr (Folge == Bitfolge::LsbZuerst) {
    v >>= imByte;
  } else {
    v >>= 40 - imByte - n;
  }
  return static_cast<std::uint32_t>(n < 32 ? v & ((std::uint64_t{1} << n) - 1) : v);
}

// A position in bits over a byte span. The lenient reads give zeros past the end and
// still move, so a user sees that the data ran out by `UeberDemEnde`; a strict read asks
// `Hat` first and consumes nothing when the data end before its bits (each codec throws
// its own message).
template <Bitfolge Folge>
class Bitleser {
 public:
  constexpr Bitleser() noexcept = default;
  constexpr explicit Bitleser(std::span<const std::uint8_t> daten) noexcept : daten_(daten) {}

  [[gnu::always_inline]] std::uint32_t Schaue(int n) const noexcept { return Fenster<Folge>(daten_, pos_, n); }
  [[gnu::always_inline]] std::uint32_t LiesFrei(int n) noexcept {
    const std::uint32_t v = Schaue(n);
    pos_ += n;
    return v;
  }
  void Vor(std::int64_t n) noexcept { pos_ += n; }

  // Whether n more bits lie in the data; false for a negative n.
  bool Hat(std::int64_t n) const noexcept { return n >= 0 && n <= Bits() - pos_; }
  bool UeberDemEnde() const noexcept { return pos_ > Bits(); }

  std::int64_t Position() const noexcept { return pos_; }
  std::int64_t Bits() const noexcept { return static_cast<std::int64_t>(daten_.size()) * 8; }
  std::span<const std::uint8_t> Daten() const noexcept { return daten_; }

 private:
  std::span<const std::uint8_t> daten_;
  std::int64_t pos_ = 0;
};

// Up to 64 bits gathered ahead of use. Most significant first they stand at the top of
// `Wert`, least significant first at the bottom; the bits beyond `Anzahl` are zero.
template <Bitfolge Folge>
struct Bitvorrat {
  std::uint64_t Wert = 0;
  int Anzahl = 0;

  static constexpr bool Msb = Folge == Bitfolge::MsbZuerst;

  // The next n bits (1..32; LsbZuerst also 0), in the order's sense as `Fenster` gives them.
  [[gnu::always_inline]] std::uint32_t Schaue(int n) const noexcept {
    if constexpr (Msb) {
      return static_cast<std::uint32_t>(Wert >> (64 - n));
    } else {
      return static_cast<std::uint32_t>(Wert & ((std::uint64_t{1} << n) - 1));
    }
  }
  [[gnu::always_inline]] void Verbrauche(int n) noexcept {
    if constexpr (Msb) {
      Wert <<= n;
    } else {
      Wert >>= n;
    }
    Anzahl -= n;
  }
  [[gnu::always_inline]] std::uint32_t Nimm(int n) noexcept {
    const std::uint32_t v = Schaue(n);
    Verbrauche(n);
    return v;
  }
  // One byte behind the bits there (Anzahl <= 56).
  [[gnu::always_inline]] void Lege(std::uint8_t b) noexcept {
    if constexpr (Msb) {
      Wert |= static_cast<std::uint64_t>(b) << (56 - Anzahl);
    } else {
      Wert |= static_cast<std::uint64_t>(b) << Anzahl;
    }
    Anzahl += 8;
  }
  // Eight zero bits behind the bits there (Anzahl <= 56): a byte past the end that a
  // stream may lack.
  [[gnu::always_inline]] void LegeNullen() noexcept { Anzahl += 8; }
  // The first k (1..8) of eight bytes behind the bits there (Anzahl + 8k <= 64); `acht`
  // holds the eight in the order's sense: the first byte highest (MsbZuerst) or lowest.
  [[gnu::always_inline]] void LegeAcht(std::uint64_t acht, int k) noexcept {
    if constexpr (Msb) {
      Wert |= (acht & (~std::uint64_t{0} << (64 - 8 * k))) >> Anzahl;
    } else {
      Wert |= (acht & (k == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * k)) - 1)) << Anzahl;
    }
    Anzahl += 8 * k;
  }
};

// The byte rules. `Schritt(daten, pos, byte)` gives the data byte at input position pos
// and the number of input bytes it takes (1, or 2 with a byte the rule hides), or 0
// where the data stop there (the end, or a marker) and `byte` is untouched.

// Every byte is data.
struct AlleBytes {
  int Schritt(std::span<const std::uint8_t> d, std::size_t pos, std::uint8_t& b) const noexcept {
    if (pos >= d.size()) return 0;
    b = d[pos];
    return 1;
  }
};

// JPEG's entropy-coded data: FF 00 stands for FF; FF before any other byte (or as the
// last byte) is a marker, where the data stop.
struct Markerregel {
  int Schritt(std::span<const std::uint8_t> d, std::size_t pos, std::uint8_t& b) const noexcept {
    if (pos >= d.size()) return 0;
    if (d[pos] != 0xFF) {
      b = d[pos];
      return 1;
    }
    if (pos + 1 < d.size() && d[pos + 1] == 0x00) {
      b = 0xFF;
      return 2;
    }
    return 0;
  }
};

// HEVC's NAL units: after two zero bytes, a 03 before a byte of at most 03 is not data
// (a 03 at the end stays). The zero count runs from step to step, so the rule is a value
// walked over the bytes in order.
struct Emulationsschutz {
  int Nullen = 0;

  int Schritt(std::span<const std::uint8_t> d, std::size_t pos, std::uint8_t& b) noexcept {
    if (pos >= d.size()) return 0;
    const std::uint8_t c = d[pos];
    if (c != 0x03 || Nullen < 2 || pos + 1 >= d.size() || d[pos + 1] > 0x03) [[likely]] {
      b = c;
      Nullen = c == 0 ? Nullen + 1 : 0;
      return 1;
    }
    b = d[pos + 1];
    Nullen = b == 0 ? 1 : 0;
    return 2;
  }
};

}  // namespace bitleser
}  // namespace ostrel::imaging
