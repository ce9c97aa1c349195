#pragma once
// The one bounds-checked cursor over font bytes. Every reader of the font engine reads
// untrusted bytes only through it: absolute big-endian reads at an offset (font tables
// address each other by absolute offsets) and sequential reads from a position (the WOFF
// directories and streams). A read that would leave the span raises the kind the reader
// was created with, because callers catch by kind: the sfnt readers raise invalid data,
// the variation, axis and colour readers raise out-of-range.

#include <cstddef>
#include <cstdint>
#include <span>

namespace ostrel::fonts {

enum class Leseverstoss : std::uint8_t {
  UngueltigeDaten,  // "sfnt: Lesezugriff jenseits der Datei."
  Bereich,          // BereichsFehler
};

class Lesezeiger {
 public:
  constexpr Lesezeiger() = default;
  constexpr explicit Lesezeiger(std::span<const std::uint8_t> bytes,
                                Leseverstoss art = Leseverstoss::UngueltigeDaten) noexcept
      : bytes_(bytes), art_(art) {}

  std::span<const std::uint8_t> Bytes() const noexcept { return bytes_; }
  std::int64_t Groesse() const noexcept { return static_cast<std::int64_t>(bytes_.size()); }

  // True when [offset, offset + anzahl) lies inside the bytes (never overflows).
  bool Enthaelt(std::int64_t offset, std::int64_t anzahl) const noexcept {
    return offset >= 0 && anzahl >= 0 && offset <= Groesse() && anzahl <= Groesse() - offset;
  }

  std::uint8_t U8(std::int64_t offset) const { return Stelle(offset, 1)[0]; }
  std::int8_t S8(std::int64_t offset) const { return static_cast<std::int8_t>(U8(offset)); }
  std::uint16_t U16(std::int64_t offset) const {
    const std::uint8_t* p = Stelle(offset, 2);
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
  }
  std::int16_t S16(std::int64_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
  std::uint32_t U32(std::int64_t offset) const {
    const std::uint8_t* p = Stelle(offset, 4);
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  }
  std::int32_t S32(std::int64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  std::span<const std::uint8_t> Teil(std::int64_t offset, std::int64_t anzahl) const {
    if (!Enthaelt(offset, anzahl)) Verstoss();
    return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(anzahl));
  }

  // Sequential reads from the current position.
  std::int64_t Position() const noexcept { return position_; }
  void Setze(std::int64_t position) noexcept { position_ = position; }
  std::int64_t Rest() const noexcept { return position_ >= 0 && position_ <= Groesse() ? Groesse() - position_ : 0; }
  std::uint8_t LiesU8() { return U8((position_ += 1) - 1); }
  std::uint16_t LiesU16() { return U16((position_ += 2) - 2); }
  std::int16_t LiesS16() { return S16((position_ += 2) - 2); }
  std::uint32_t LiesU32() { return U32((position_ += 4) - 4); }
  std::span<const std::uint8_t> LiesTeil(std::int64_t anzahl) {
    auto teil = Teil(position_, anzahl);
    position_ += anzahl;
    return teil;
  }

  [[noreturn]] void Verstoss() const;

 private:
  const std::uint8_t* Stelle(std::int64_t offset, std::int64_t anzahl) const {
    if (!Enthaelt(offset, anzahl)) Verstoss();
    return bytes_.data() + offset;
  }

  std::span<const std::uint8_t> bytes_;
  std::int64_t position_ = 0;
  Leseverstoss art_ = Leseverstoss::UngueltigeDaten;
};

}  // namespace ostrel::fonts
