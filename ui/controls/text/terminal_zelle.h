#pragma once
// One character cell of a terminal screen: character, attributes, colours and link. A
// data model for a terminal view; values with equality, hash and printable form.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ostrel::ui {

// Display attributes, one bit each. The numbers are fixed, since cells may be stored.
enum class TerminalMerkmal : std::uint16_t {
  Keine = 0,
  Fett = 1 << 0,
  Kursiv = 1 << 1,
  Unterstrichen = 1 << 2,
  Durchgestrichen = 1 << 3,
  Schwach = 1 << 4,
  Blinkend = 1 << 5,
  Umgekehrt = 1 << 6,
  Verborgen = 1 << 7,
  DoppeltUnterstrichen = 1 << 8,
  Ueberstrichen = 1 << 9,
  Geschuetzt = 1 << 10,
};
constexpr TerminalMerkmal operator|(TerminalMerkmal a, TerminalMerkmal b) noexcept {
  return static_cast<TerminalMerkmal>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr TerminalMerkmal operator&(TerminalMerkmal a, TerminalMerkmal b) noexcept {
  return static_cast<TerminalMerkmal>(static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b));
}
// The set members by name, joined by ", " ("Fett, Kursiv"); "Keine" for none; bits
// without a name print as their number.
std::string NamenVon(TerminalMerkmal m);

// A colour: the top byte is the kind (0 the terminal's default, 1 a palette index,
// 2 a direct colour 0xRRGGBB), the low 24 bits its data.
struct TerminalFarbe {
  std::uint32_t Wert = 0;

  static constexpr TerminalFarbe Vorgabe() noexcept { return {0}; }
  static constexpr TerminalFarbe Palette(std::uint8_t index) noexcept { return {0x1000000u | index}; }
  static constexpr TerminalFarbe Rgb24(std::uint32_t rgb) noexcept { return {0x2000000u | (rgb & 0xFFFFFFu)}; }

  constexpr bool IstVorgabe() const noexcept { return Wert < 0x1000000u; }
  constexpr bool IstPalette() const noexcept { return (Wert >> 24) == 1; }
  constexpr bool IstRgb() const noexcept { return (Wert >> 24) == 2; }
  constexpr std::uint8_t Index() const noexcept { return static_cast<std::uint8_t>(Wert & 0xFF); }
  constexpr std::uint32_t Rgb() const noexcept { return Wert & 0xFFFFFFu; }

  bool operator==(const TerminalFarbe&) const = default;
  std::size_t Hash() const noexcept { return Wert; }
  std::string ToString() const;
};

struct TerminalZelle {
  std::int32_t Zeichen = U' ';  // code point; -1 for the second cell of a double-width character
  TerminalMerkmal Merkmale = TerminalMerkmal::Keine;
  TerminalFarbe Vordergrund;
  TerminalFarbe Hintergrund;
  std::int32_t Verweis = 0;  // id of the link the cell belongs to

  constexpr bool IstFortsetzung() const noexcept { return Zeichen == -1; }

  bool operator==(const TerminalZelle&) const = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

}  // namespace ostrel::ui

template <>
struct std::hash<ostrel::ui::TerminalFarbe> {
  std::size_t operator()(const ostrel::ui::TerminalFarbe& f) const noexcept { return f.Hash(); }
};
template <>
struct std::hash<ostrel::ui::TerminalZelle> {
  std::size_t operator()(const ostrel::ui::TerminalZelle& z) const noexcept { return z.Hash(); }
};
