/*
 * Turns raw AppKit event values into the toolkit's own enums and numbers through static functions
 * that keep nothing between calls. Key events take two paths: Taste prefers the typed letter and
 * falls back on the key code table through AusCode, while UmschaltGedrueckt works out from the
 * flags whether a modifier key went down or up. Command plays the role of Control and the Control
 * key that of Windows, and the table and Modifikatoren must agree on this, since one names the key
 * and the other the modifier held with it.
 */
#include "ui/hosts/macos/mac_eingabe.h"

#include <array>
#include <cmath>

#include "ui/hosts/darstellung.h"

namespace ostrel::ui::macos {

namespace {

// Built at compile time and indexed by key code. Codes left out of the list keep the
// value-initialised Key, and some keys have two codes: 36 and 76 both give Enter, 24 and 81 both
// OemPlus.
constexpr std::array<Key, 128> Tabelle = [] {
  std::array<Key, 128> t{};
  const std::pair<int, Key> eintraege[] = {
      {0, Key::A}, {1, Key::S}, {2, Key::D}, {3, Key::F}, {4, Key::H}, {5, Key::G}, {6, Key::Z}, {7, Key::X},
      {8, Key::C}, {9, Key::V}, {10, Key::OemBackslash}, {11, Key::B}, {12, Key::Q}, {13, Key::W}, {14, Key::E},
      {15, Key::R}, {16, Key::Y}, {17, Key::T}, {18, Key::D1}, {19, Key::D2}, {20, Key::D3}, {21, Key::D4},
      {22, Key::D6}, {23, Key::D5}, {24, Key::OemPlus}, {25, Key::D9}, {26, Key::D7}, {27, Key::OemMinus},
      {28, Key::D8}, {29, Key::D0}, {30, Key::OemCloseBrackets}, {31, Key::O}, {32, Key::U},
      {33, Key::OemOpenBrackets}, {34, Key::I}, {35, Key::P}, {36, Key::Enter}, {37, Key::L}, {38, Key::J},
      {39, Key::OemQuotes}, {40, Key::K}, {41, Key::OemSemicolon}, {42, Key::OemPipe}, {43, Key::OemComma},
      {44, Key::OemQuestion}, {45, Key::N}, {46, Key::M}, {47, Key::OemPeriod}, {48, Key::Tab}, {49, Key::Space},
      {50, Key::OemTilde}, {51, Key::Back}, {53, Key::Escape}, {54, Key::RightCtrl}, {55, Key::LeftCtrl},
      {56, Key::LeftShift}, {57, Key::CapsLock}, {58, Key::LeftAlt}, {59, Key::LWin}, {60, Key::RightShift},
      {61, Key::RightAlt}, {62, Key::RWin}, {64, Key::F17}, {65, Key::Decimal}, {67, Key::Multiply},
      {69, Key::Add}, {71, Key::NumLock}, {75, Key::Divide}, {76, Key::Enter}, {78, Key::Subtract},
      {79, Key::F18}, {80, Key::F19}, {81, Key::OemPlus}, {82, Key::NumPad0}, {83, Key::NumPad1},
      {84, Key::NumPad2}, {85, Key::NumPad3}, {86, Key::NumPad4}, {87, Key::NumPad5}, {88, Key::NumPad6},
      {89, Key::NumPad7}, {90, Key::F20}, {91, Key::NumPad8}, {92, Key::NumPad9}, {96, Key::F5}, {97, Key::F6},
      {98, Key::F7}, {99, Key::F3}, {100, Key::F8}, {101, Key::F9}, {103, Key::F11}, {105, Key::F13},
      {106, Key::F16}, {107, Key::F14}, {109, Key::F10}, {110, Key::Apps}, {111, Key::F12}, {113, Key::F15},
      {114, Key::Insert}, {115, Key::Home}, {116, Key::PageUp}, {117, Key::Delete}, {118, Key::F4},
      {119, Key::End}, {120, Key::F2}, {121, Key::PageDown}, {122, Key::F1}, {123, Key::Left},
      {124, Key::Right}, {125, Key::Down}, {126, Key::Up},
  };
  // A code of 128 or more in the list would be an out-of-range write during constant evaluation,
  // so it stops the build.
  for (auto [c, k] : eintraege) t[static_cast<std::size_t>(c)] = k;
  return t;
}();

}  // namespace

ModifierKeys MacEingabe::Modifikatoren(std::uint64_t f) noexcept {
  const auto hat = [f](NSModifierBit b) { return (f & static_cast<std::uint64_t>(b)) != 0; };
  ModifierKeys m = ModifierKeys::None;
  if (hat(NSModifierBit::Option)) m |= ModifierKeys::Alt;
  if (hat(NSModifierBit::Command)) m |= ModifierKeys::Control;
  if (hat(NSModifierBit::Shift)) m |= ModifierKeys::Shift;
  if (hat(NSModifierBit::Control)) m |= ModifierKeys::Windows;
  return m;
}

EingabeArt MacEingabe::Zeigerart(std::uint64_t typ) noexcept {
  switch (static_cast<NSEventTyp>(typ)) {
    case NSEventTyp::LeftMouseDown:
    case NSEventTyp::RightMouseDown:
    case NSEventTyp::OtherMouseDown: return EingabeArt::ZeigerGedrueckt;
    case NSEventTyp::LeftMouseUp:
    case NSEventTyp::RightMouseUp:
    case NSEventTyp::OtherMouseUp: return EingabeArt::ZeigerLosgelassen;
    case NSEventTyp::MouseExited: return EingabeArt::ZeigerVerlassen;
    // Drags, entering and unlisted type values all end up here as moves.
    default: return EingabeArt::ZeigerBewegt;
  }
}

ZeigerTasten MacEingabe::Knopf(std::int64_t n) noexcept {
  switch (n) {
    case 0: return ZeigerTasten::Links;
    case 1: return ZeigerTasten::Rechts;
    case 2: return ZeigerTasten::Mitte;
    case 3: return ZeigerTasten::X1;
    case 4: return ZeigerTasten::X2;
    default: return ZeigerTasten::Keine;
  }
}

// Bit i stands for button i, so a mask of 5 (bits 0 and 2) gives Links | Mitte; bits from 5 up are
// ignored.
ZeigerTasten MacEingabe::Gedrueckt(std::uint64_t maske) noexcept {
  ZeigerTasten t = ZeigerTasten::Keine;
  for (int i = 0; i < 5; ++i)
    if (maske & (std::uint64_t{1} << i)) t |= Knopf(i);
  return t;
}

Key MacEingabe::AusCode(std::uint16_t code) noexcept { return code < Tabelle.size() ? Tabelle[code] : Key::None; }

Key MacEingabe::Taste(std::uint16_t code, char16_t z) noexcept {
  // Relies on Key numbering A to Z without gaps: u'c' gives Key::A + 2. Both cases give the same
  // key, so Shift makes no difference. Digits, punctuation and letters outside a to z fall through
  // to the position table.
  if (z >= u'a' && z <= u'z') return static_cast<Key>(static_cast<int>(Key::A) + (z - u'a'));
  if (z >= u'A' && z <= u'Z') return static_cast<Key>(static_cast<int>(Key::A) + (z - u'A'));
  return AusCode(code);
}

bool MacEingabe::Seite(std::uint64_t f, std::uint64_t b, std::uint64_t l, std::uint64_t r, bool links) noexcept {
  if (!(f & b)) return false;
  // The group bit is set but neither side bit is, so both sides count as pressed. With Shift,
  // 0x20002 means left only, while a bare 0x20000 answers true for left and for right.
  if (!(f & l) && !(f & r)) return true;
  return (f & (links ? l : r)) != 0;
}

std::pair<bool, bool> MacEingabe::UmschaltGedrueckt(std::uint16_t code, std::uint64_t f) noexcept {
  switch (code) {
    // Caps Lock reports whether the lock is on, not whether the key is held.
    case 57: return {true, (f & 0x10000) != 0};
    case 54: return {true, Seite(f, 0x100000, 8, 16, false)};
    case 55: return {true, Seite(f, 0x100000, 8, 16, true)};
    case 56: return {true, Seite(f, 0x20000, 2, 4, true)};
    case 58: return {true, Seite(f, 0x80000, 32, 64, true)};
    case 59: return {true, Seite(f, 0x40000, 1, 8192, true)};
    case 60: return {true, Seite(f, 0x20000, 2, 4, false)};
    case 61: return {true, Seite(f, 0x80000, 32, 64, false)};
    case 62: return {true, Seite(f, 0x40000, 1, 8192, false)};
    default: return {false, false};
  }
}

double MacEingabe::Endlich(double x) noexcept { return std::isfinite(x) ? x : 0; }

std::pair<double, double> MacEingabe::Rad(bool praezise, double dx, double dy) noexcept {
  if (praezise) return {-Plattformmass::RastenAusEinheiten(dx), Plattformmass::RastenAusEinheiten(dy)};
  // Line deltas keep their size: dx 2, dy -3 gives (-2, -3). Infinite or NaN deltas become 0.
  return {-Endlich(dx), Endlich(dy)};
}

}  // namespace ostrel::ui::macos
