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
//
// With `Schnell`, plain data bytes are gathered into a 64-bit buffer ahead of use;
// wherever a marker or the end is near, the reader returns to the exact bit-serial
// state (Position, Current, BitsLeft) and the bit-serial steps, so every value, error
// and point of failure is the bit-serial reader's.
class JpegBitReader {
 public:
  JpegBitReader(std::span<const std::uint8_t> data, std::size_t position, bool schnell = false) noexcept
      : Data(data), Position(position), Schnell(schnell) {}

  int ReadBit() {
    if (Schnell && Bereit(1)) return static_cast<int>(Nimm(1));
    Synchronisiere();
    if (BitsLeft == 0) FillByte();
    --BitsLeft;
    return (Current >> BitsLeft) & 1;
  }
  std::uint32_t Receive(int n) {
    if (n == 0) return 0;
    if (Schnell && Bereit(n)) return Nimm(n);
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

  // The buffered path: at least n bits (n <= 57) gathered from plain data bytes.
  bool Bereit(int n) noexcept {
    if (!gepuffert_) Lade();
    if (vorratBits_ < n) Fuelle();
    return vorratBits_ >= n;
  }
  // The next n bits (1..32) of the buffer, after Bereit(n); n = 0 is not allowed.
  std::uint32_t Schaue(int n) const noexcept { return static_cast<std::uint32_t>(vorrat_ >> (64 - n)); }
  std::uint32_t Nimm(int n) noexcept {
    const std::uint32_t v = Schaue(n);
    vorrat_ <<= n;
    vorratBits_ -= n;
    if (n > rest_) {
      const int ganze = (n - rest_ + 7) / 8;  // whole bytes now touched
      ganzeBytes_ -= ganze;
      gestopft_ >>= ganze;
      rest_ = 8 * ganze - (n - rest_);
    } else {
      rest_ -= n;
    }
    return v;
  }
  // Back to the bit-serial state the same bits would have left.
  void Synchronisiere() noexcept {
    if (!gepuffert_) return;
    const std::uint64_t maske = ganzeBytes_ >= 64 ? ~0ull : ((1ull << ganzeBytes_) - 1);
    Position = naechstes_ - static_cast<std::size_t>(ganzeBytes_) -
               static_cast<std::size_t>(__builtin_popcountll(gestopft_ & maske));
    BitsLeft = rest_;
    Current = rest_ > 0 ? static_cast<int>(vorrat_ >> (64 - rest_)) : 0;
    gepuffert_ = false;
  }

  std::span<const std::uint8_t> Data;
  std::size_t Position;
  int Current = 0;
  int BitsLeft = 0;
  bool Schnell = false;

 private:
  void Lade() noexcept {
    vorrat_ = BitsLeft > 0 ? (static_cast<std::uint64_t>(Current) & ((1u << BitsLeft) - 1)) << (64 - BitsLeft) : 0;
    vorratBits_ = rest_ = BitsLeft;
    ganzeBytes_ = 0;
    gestopft_ = 0;
    naechstes_ = Position;
    gepuffert_ = true;
  }
  void Fuelle() noexcept {
    while (vorratBits_ <= 56) {
      if (naechstes_ >= Data.size()) return;
      const std::uint8_t b = Data[naechstes_];
      bool stopf = false;
      if (b == 0xFF) {
        if (naechstes_ + 1 >= Data.size() || Data[naechstes_ + 1] != 0x00) return;
        stopf = true;
        naechstes_ += 2;
      } else {
        naechstes_ += 1;
      }
      vorrat_ |= static_cast<std::uint64_t>(b) << (56 - vorratBits_);
      if (stopf) gestopft_ |= 1ull << ganzeBytes_;
      ++ganzeBytes_;
      vorratBits_ += 8;
    }
  }

  // Buffered state: `vorratBits_` bits at the top of `vorrat_`, made of the `rest_` bits
  // left of the byte being consumed and `ganzeBytes_` whole bytes after it (bit i of
  // `gestopft_` set when whole byte i was stuffed); `naechstes_` is the next byte to load.
  bool gepuffert_ = false;
  std::uint64_t vorrat_ = 0;
  int vorratBits_ = 0;
  int rest_ = 0;
  int ganzeBytes_ = 0;
  std::uint64_t gestopft_ = 0;
  std::size_t naechstes_ = 0;
};

// Code generation of T.81 Annex C; decoding by the minimum/maximum code tables of
// Figure F.16. Oversubscribed code lengths are refused.
class JpegHuffmanTable {
 public:
  JpegHuffmanTable(std::span<const std::uint8_t, 16> counts, std::vector<std::uint8_t> values);

  int Decode(JpegBitReader& reader) const {
    // Codes of up to 8 bits from the lookahead table when 17 bits (every walk of
    // Figure F.16, the failing one included) lie in plain data ahead.
    if (reader.Schnell && reader.Bereit(17)) {
      const std::uint32_t muster = reader.Schaue(8);
      if (VorschauLaenge[muster] != 0) {
        reader.Nimm(VorschauLaenge[muster]);
        return VorschauWert[muster];
      }
      return DecodeLang(reader);
    }
    return DecodeBitweise(reader);
  }
  int DecodeBitweise(JpegBitReader& reader) const;
  // A symbol whose low four bits count the value bits that follow it (DC categories, AC
  // run/size), and those bits, in one step when the buffer holds both and the code has a
  // lookahead entry; otherwise false and nothing is consumed.
  bool DecodeMitBits(JpegBitReader& reader, int& symbol, std::uint32_t& bits) const {
    if (!reader.Schnell || !reader.Bereit(32)) return false;
    const std::uint32_t muster = reader.Schaue(8);
    const int l = VorschauLaenge[muster];
    if (l == 0) return false;
    symbol = VorschauWert[muster];
    const int s = symbol & 15;
    if (s == 0) {
      reader.Nimm(l);
      bits = 0;
    } else {
      bits = reader.Nimm(l + s) & ((1u << s) - 1);
    }
    return true;
  }

  std::array<std::int32_t, 17> MinCode{};
  std::array<std::int32_t, 17> MaxCode{};
  std::array<std::int32_t, 17> ValueOffset{};
  std::vector<std::uint8_t> Values;
  // For the next 8 bits: the length (1..8) and symbol of the code they start with, or
  // length 0 where the bit-serial walk needs more bits or fails.
  std::array<std::uint8_t, 256> VorschauLaenge{};
  std::array<std::uint8_t, 256> VorschauWert{};

 private:
  int DecodeLang(JpegBitReader& reader) const;
  int Symbol(int length, std::int32_t code) const;
};

}  // namespace ostrel::imaging
