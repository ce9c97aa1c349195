#pragma once
// The one bounds-checked cursor over untrusted bytes: image files, fonts, anything a
// reader takes from outside. Readers do no pointer arithmetic on such data of their
// own; they read through this cursor at absolute offsets (font tables and containers
// address each other that way) or sequentially from a position (streams, directories).
//
// Offsets and counts are signed 64-bit: an offset computed from damaged fields may come
// out negative, and an unsigned one beyond 2^63 turns negative on the way in; both are
// simply outside the bytes. Every check is overflow-safe.
//
// A read outside the bytes is damage (`Beschaedigung`, base/fehler.h) of the kind the
// cursor's maker chose (`Leseverstoss`), since each format names running out of data in
// its own words and some callers catch by kind. Readers whose format asks for yet
// another kind at one place test `Enthaelt` first and throw that kind themselves.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ostrel {

class Leseverstoss {
 public:
  // `BeschaedigteDaten` (invalid data) with `meldung`.
  static constexpr Leseverstoss Daten(std::string_view meldung) noexcept {
    return Leseverstoss(Art::Daten, {}, meldung);
  }
  // `BeschaedigterBereich` (out of range) for the parameter `parameter`, with `meldung`.
  static constexpr Leseverstoss Bereich(std::string_view parameter, std::string_view meldung) noexcept {
    return Leseverstoss(Art::Bereich, parameter, meldung);
  }

  [[noreturn]] void Wirf() const;

 private:
  enum class Art : std::uint8_t { Daten, Bereich };
  constexpr Leseverstoss(Art art, std::string_view parameter, std::string_view meldung) noexcept
      : art_(art), parameter_(parameter), meldung_(meldung) {}

  Art art_;
  // Both refer to text that outlives every cursor (string literals in practice).
  std::string_view parameter_;
  std::string_view meldung_;
};

class Lesezeiger {
 public:
  constexpr Lesezeiger(std::span<const std::uint8_t> daten, Leseverstoss verstoss) noexcept
      : daten_(daten), verstoss_(verstoss) {}
  // Reads outside the bytes raise `BeschaedigteDaten` with `meldung` (which must outlive
  // the cursor: a string literal in practice).
  constexpr Lesezeiger(std::span<const std::uint8_t> daten, std::string_view meldung) noexcept
      : Lesezeiger(daten, Leseverstoss::Daten(meldung)) {}

  std::span<const std::uint8_t> Daten() const noexcept { return daten_; }
  std::int64_t Groesse() const noexcept { return static_cast<std::int64_t>(daten_.size()); }

  // True when [pos, pos + n) lies inside the bytes; never overflows.
  bool Enthaelt(std::int64_t pos, std::int64_t n) const noexcept {
    return pos >= 0 && n >= 0 && pos <= Groesse() && n <= Groesse() - pos;
  }

  // Reads at absolute offsets; the position stays. Without a suffix in big-endian
  // order (sfnt, PNG, JPEG and most containers), with "LE" in little-endian order.
  std::uint8_t U8(std::int64_t pos) const { return *Stelle(pos, 1); }
  std::int8_t S8(std::int64_t pos) const { return static_cast<std::int8_t>(U8(pos)); }
  std::uint16_t U16(std::int64_t pos) const { return Be16(Stelle(pos, 2)); }
  std::int16_t S16(std::int64_t pos) const { return static_cast<std::int16_t>(U16(pos)); }
  std::uint32_t U32(std::int64_t pos) const { return Be32(Stelle(pos, 4)); }
  std::int32_t S32(std::int64_t pos) const { return static_cast<std::int32_t>(U32(pos)); }
  std::uint16_t U16LE(std::int64_t pos) const { return Le16(Stelle(pos, 2)); }
  std::uint32_t U32LE(std::int64_t pos) const { return Le32(Stelle(pos, 4)); }
  std::span<const std::uint8_t> Teil(std::int64_t pos, std::int64_t n) const {
    return {Stelle(pos, n), static_cast<std::size_t>(n)};
  }

  // Sequential reads from the position; each advances by its width, a refused one
  // moves nothing. The position never leaves [0, Groesse()].
  std::int64_t Position() const noexcept { return pos_; }
  std::int64_t Rest() const noexcept { return Groesse() - pos_; }
  bool Hat(std::int64_t n) const noexcept { return n >= 0 && n <= Rest(); }
  void Setze(std::int64_t pos) {
    if (!Enthaelt(pos, 0)) Wirf();
    pos_ = pos;
  }
  void Ueberspringe(std::int64_t n) {
    if (!Hat(n)) Wirf();
    pos_ += n;
  }
  std::uint8_t LiesU8() { return *Weiter(1); }
  std::uint16_t LiesU16() { return Be16(Weiter(2)); }
  std::int16_t LiesS16() { return static_cast<std::int16_t>(LiesU16()); }
  std::uint32_t LiesU32() { return Be32(Weiter(4)); }
  std::uint64_t LiesU64() {
    const std::uint8_t* p = Weiter(8);
    return std::uint64_t{Be32(p)} << 32 | Be32(p + 4);
  }
  std::uint16_t LiesU16LE() { return Le16(Weiter(2)); }
  std::uint64_t LiesU64LE() {
    const std::uint8_t* p = Weiter(8);
    return Le32(p) | std::uint64_t{Le32(p + 4)} << 32;
  }
  std::span<const std::uint8_t> LiesTeil(std::int64_t n) {
    return {Weiter(n), static_cast<std::size_t>(n)};
  }

  [[noreturn]] void Wirf() const { verstoss_.Wirf(); }

  // Byte order of data already bounded (a row taken with LiesTeil, a copied chunk).
  static constexpr std::uint16_t Be16(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
  }
  static constexpr std::uint16_t Le16(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  static constexpr std::uint32_t Be32(const std::uint8_t* p) noexcept {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  }
  static constexpr std::uint32_t Le32(const std::uint8_t* p) noexcept {
    return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
  }

 private:
  const std::uint8_t* Stelle(std::int64_t pos, std::int64_t n) const {
    if (!Enthaelt(pos, n)) Wirf();
    return daten_.data() + pos;
  }
  const std::uint8_t* Weiter(std::int64_t n) {
    const std::uint8_t* p = Stelle(pos_, n);
    pos_ += n;
    return p;
  }

  std::span<const std::uint8_t> daten_;
  std::int64_t pos_ = 0;
  Leseverstoss verstoss_;
};

}  // namespace ostrel
