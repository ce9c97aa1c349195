#pragma once
// Bit-serial input of Huffman-coded JPEG scans and the canonical code tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/jpeg/bitleser.h"

namespace ostrel::imaging {

// What a bit reader does where a marker or the end comes before the next byte: the DCT
// decoder's fails (a restart marker is consumed only by ExpectRestartMarker); the
// lossless decoder's stays before it and yields zero bits, so a cut tile still decodes
// in full, and passes on to the next restart marker by FindRestartMarker.
enum class JpegAmMarker : std::uint8_t { Fehler, Nullbits };

// One scan's entropy-coded bytes, one bit at a time, under the family's marker rule:
// byte stuffing (FF 00) is undone and the data stop at a marker.
// The behaviour at a marker is a parameter of the type, so the DCT scans' inner loops
// carry no test of it.
//
// With `Schnell`, plain data bytes are gathered into a 64-bit buffer ahead of use;
// wherever a marker or the end is near, the reader returns to the exact bit-serial
// state (Position, Current, BitsLeft) and the bit-serial steps, so every value, error
// and point of failure is the bit-serial reader's.
template <JpegAmMarker AmMarker>
class JpegBitLeser {
 public:
  using Vorrat = bitleser::Bitvorrat<Bitfolge::MsbZuerst>;

  JpegBitLeser(std::span<const std::uint8_t> data, std::size_t position, bool schnell = false) noexcept
      : Data(data), Position(position), Schnell(schnell) {}

  int ReadBit() {
    if (Schnell && Bereit(1)) return static_cast<int>(Nimm(1));
    Synchronisiere();
    if constexpr (AmMarker == JpegAmMarker::Nullbits) {
      if (BitsLeft == 0 && !FillByte()) return 0;
    } else {
      if (BitsLeft == 0) FillByte();
    }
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
  // The next byte into Current; false (with Nullbits) where a marker or the end comes first.
  bool FillByte();
  void ExpectRestartMarker();
  // Past the next restart marker, or to the last byte when there is none.
  void FindRestartMarker();

  // The buffered path: at least n bits (n <= 57) gathered from plain data bytes.
  [[gnu::always_inline]] bool Bereit(int n) noexcept {
    if (!gepuffert_) Lade();
    if (vorrat_.Anzahl < n) [[unlikely]] Fuelle();
    return vorrat_.Anzahl >= n;
  }
  // The next n bits (1..32) of the buffer, after Bereit(n); n = 0 is not allowed.
  std::uint32_t Schaue(int n) const noexcept { return vorrat_.Schaue(n); }
  [[gnu::always_inline]] std::uint32_t Nimm(int n) noexcept { return vorrat_.Nimm(n); }
  // The buffer in the caller's local for a run of table steps (a block's codes), and back
  // before anything else reads: the coefficients the run stores cannot then alias it.
  [[gnu::always_inline]] void Halte(Vorrat& vorrat) noexcept {
    if (!gepuffert_) Lade();
    vorrat = vorrat_;
  }
  [[gnu::always_inline]] void Lege(const Vorrat& vorrat) noexcept { vorrat_ = vorrat; }
  // Back to the bit-serial state the same bits would have left. The unread bits are the
  // last whole bytes loaded and the low bits of the byte before them, which becomes
  // Current; Position lies after it, so behind the whole bytes and their stuffing.
  void Synchronisiere() noexcept {
    if (!gepuffert_) return;
    const int ganze = vorrat_.Anzahl >> 3;
    const std::uint64_t maske = (std::uint64_t{1} << ganze) - 1;
    Position = naechstes_ - static_cast<std::size_t>(ganze) -
               static_cast<std::size_t>(__builtin_popcountll(gestopft_ & maske));
    BitsLeft = vorrat_.Anzahl & 7;
    Current = BitsLeft > 0 ? static_cast<int>(vorrat_.Schaue(BitsLeft)) : 0;
    gepuffert_ = false;
  }

  std::span<const std::uint8_t> Data;
  std::size_t Position;
  int Current = 0;
  int BitsLeft = 0;
  bool Schnell = false;

 private:
  void Lade() noexcept {
    vorrat_.Wert = BitsLeft > 0 ? (static_cast<std::uint64_t>(Current) & ((1u << BitsLeft) - 1)) << (64 - BitsLeft) : 0;
    vorrat_.Anzahl = BitsLeft;
    gestopft_ = 0;
    naechstes_ = Position;
    gepuffert_ = true;
  }
  void Fuelle() noexcept;

  // Buffered state: the unread bits in `vorrat_`; bit i of `gestopft_` is set when the
  // i-th last byte loaded was stuffed; `naechstes_` is the next byte to load.
  bool gepuffert_ = false;
  Vorrat vorrat_;
  std::uint64_t gestopft_ = 0;
  std::size_t naechstes_ = 0;
};

using JpegBitReader = JpegBitLeser<JpegAmMarker::Fehler>;
using JpegNullbitReader = JpegBitLeser<JpegAmMarker::Nullbits>;
extern template class JpegBitLeser<JpegAmMarker::Fehler>;
extern template class JpegBitLeser<JpegAmMarker::Nullbits>;

// Code generation of T.81 Annex C; decoding by the minimum/maximum code tables of
// Figure F.16. Oversubscribed code lengths are refused.
class JpegHuffmanTable {
 public:
  JpegHuffmanTable(std::span<const std::uint8_t, 16> counts, std::vector<std::uint8_t> values);

  int Decode(JpegBitReader& reader) const {
    // Codes of up to VorschauBits bits from the lookahead table when 17 bits (every walk
    // of Figure F.16, the failing one included) lie in plain data ahead.
    if (reader.Schnell && reader.Bereit(17)) {
      const Vorschau& e = Voraus[reader.Schaue(VorschauBits)];
      if (e.Laenge != 0) {
        reader.Nimm(e.Laenge);
        return e.Symbol;
      }
      return DecodeLang(reader);
    }
    return DecodeBitweise(reader);
  }
  int DecodeBitweise(JpegBitReader& reader) const;
  // A symbol whose low four bits count the value bits that follow it (DC categories, AC
  // run/size), and those bits as a signed value, when 32 bits lie in plain data ahead
  // (the longest code and its bits); otherwise false and nothing is consumed.
  bool DecodeMitWert(JpegBitReader& reader, int& symbol, std::int32_t& wert) const {
    if (!reader.Schnell || !reader.Bereit(32)) return false;
    const Vorschau& e = Voraus[reader.Schaue(VorschauBits)];
    if (e.Voll != 0) {
      reader.Nimm(e.Voll);
      symbol = e.Symbol;
      wert = e.Wert;
      return true;
    }
    if (e.Laenge != 0) {
      reader.Nimm(e.Laenge);
      symbol = e.Symbol;
    } else {
      symbol = DecodeLang(reader);
    }
    const int s = symbol & 15;
    wert = s == 0 ? 0 : JpegBitReader::Extend(reader.Nimm(s), s);
    return true;
  }

  static constexpr int VorschauBits = 9;
  // For the next VorschauBits bits: the symbol of the code they start with and its
  // length (0 where the bit-serial walk needs more bits or fails); where the symbol's
  // value bits (its low four bits count them) fit too, their count with the code's in
  // `Voll` and the value in `Wert`.
  struct Vorschau {
    std::int16_t Wert = 0;
    std::uint8_t Symbol = 0, Laenge = 0, Voll = 0;
  };

  std::array<std::int32_t, 17> MinCode{};
  std::array<std::int32_t, 17> MaxCode{};
  std::array<std::int32_t, 17> ValueOffset{};
  std::vector<std::uint8_t> Values;
  std::array<Vorschau, 1 << VorschauBits> Voraus{};

 private:
  int DecodeLang(JpegBitReader& reader) const;
  int Symbol(int length, std::int32_t code) const;
};

}  // namespace ostrel::imaging
