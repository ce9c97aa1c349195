#pragma once
// The one bounds-checked reader of untrusted image bytes, for both byte orders. Every
// decoder reads its input through it (sequentially or at absolute offsets), so no
// decoder does pointer arithmetic on file data of its own.
//
// A read past the end throws UngueltigeDaten with the message the decoder gave when it
// made the cursor ("GIF-Daten abgeschnitten."), since each format names running out of
// data in its own words. Decoders whose format asks for another kind at a particular
// place test `Passt` first and throw that kind themselves.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/fehler.h"

namespace ostrel::imaging {

using Bytes = std::span<const std::uint8_t>;

class Bytezeiger {
 public:
  // `meldung` must outlive the cursor (a string literal in practice).
  explicit Bytezeiger(Bytes daten, std::string_view meldung = "Bilddaten abgeschnitten.") noexcept
      : daten_(daten), meldung_(meldung) {}

  std::size_t Groesse() const noexcept { return daten_.size(); }
  std::size_t Position() const noexcept { return pos_; }
  std::size_t Rest() const noexcept { return daten_.size() - pos_; }
  bool Hat(std::size_t n) const noexcept { return n <= Rest(); }
  Bytes Daten() const noexcept { return daten_; }

  // True when n bytes at `pos` lie inside the data; overflow-safe for any pos and n.
  bool Passt(std::uint64_t pos, std::uint64_t n) const noexcept {
    return pos <= daten_.size() && n <= daten_.size() - pos;
  }

  void Setze(std::uint64_t pos) {
    if (pos > daten_.size()) Wirf();
    pos_ = static_cast<std::size_t>(pos);
  }
  void Ueberspringe(std::uint64_t n) {
    if (n > Rest()) Wirf();
    pos_ += static_cast<std::size_t>(n);
  }

  // Sequential reads; each advances by its width.
  std::uint8_t U8() { return Nimm(1)[0]; }
  std::uint16_t U16BE() { return Be16(Nimm(2).data()); }
  std::uint16_t U16LE() { return Le16(Nimm(2).data()); }
  std::uint32_t U32BE() { return Be32(Nimm(4).data()); }
  std::uint32_t U32LE() { return Le32(Nimm(4).data()); }
  std::uint64_t U64BE() { return (std::uint64_t{U32BE()} << 32) | U32BE(); }
  std::uint64_t U64LE() {
    const std::uint64_t unten = U32LE();
    return unten | (std::uint64_t{U32LE()} << 32);
  }
  std::int16_t I16BE() { return static_cast<std::int16_t>(U16BE()); }
  std::int16_t I16LE() { return static_cast<std::int16_t>(U16LE()); }
  std::int32_t I32BE() { return static_cast<std::int32_t>(U32BE()); }
  std::int32_t I32LE() { return static_cast<std::int32_t>(U32LE()); }
  Bytes Nimm(std::uint64_t n) {
    if (n > Rest()) Wirf();
    Bytes teil = daten_.subspan(pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return teil;
  }

  // Reads at absolute offsets; the position stays.
  std::uint8_t U8Bei(std::uint64_t pos) const { return Bei(pos, 1)[0]; }
  std::uint16_t U16BEBei(std::uint64_t pos) const { return Be16(Bei(pos, 2).data()); }
  std::uint16_t U16LEBei(std::uint64_t pos) const { return Le16(Bei(pos, 2).data()); }
  std::uint32_t U32BEBei(std::uint64_t pos) const { return Be32(Bei(pos, 4).data()); }
  std::uint32_t U32LEBei(std::uint64_t pos) const { return Le32(Bei(pos, 4).data()); }
  Bytes Bei(std::uint64_t pos, std::uint64_t n) const {
    if (!Passt(pos, n)) Wirf();
    return daten_.subspan(static_cast<std::size_t>(pos), static_cast<std::size_t>(n));
  }

  [[noreturn]] void Wirf() const { throw UngueltigeDaten(std::string(meldung_)); }

  // Byte-order helpers for data already bounded (a row taken with Nimm, a copied chunk).
  static constexpr std::uint16_t Be16(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
  }
  static constexpr std::uint16_t Le16(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  static constexpr std::uint32_t Be32(const std::uint8_t* p) noexcept {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }
  static constexpr std::uint32_t Le32(const std::uint8_t* p) noexcept {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
  }

 private:
  Bytes daten_;
  std::size_t pos_ = 0;
  std::string_view meldung_;
};

}  // namespace ostrel::imaging
