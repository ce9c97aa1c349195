#pragma once
// What AppKit's events mean to the toolkit: modifier flags, mouse buttons, the Mac's key
// codes, modifier keys with their sides, and wheel deltas. No state.

#include <cstdint>
#include <utility>

#include "ui/core/eingabe_arten.h"

namespace ostrel::ui::macos {

// The values of AppKit's "type" for the mouse events the window takes.
enum class NSEventTyp : std::uint64_t {
  LeftMouseDown = 1,
  LeftMouseUp = 2,
  RightMouseDown = 3,
  RightMouseUp = 4,
  MouseMoved = 5,
  LeftMouseDragged = 6,
  RightMouseDragged = 7,
  MouseEntered = 8,
  MouseExited = 9,
  OtherMouseDown = 25,
  OtherMouseUp = 26,
  OtherMouseDragged = 27,
};

// The device-independent bits of "modifierFlags".
enum class NSModifierBit : std::uint64_t {
  CapsLock = 0x10000,
  Shift = 0x20000,
  Control = 0x40000,
  Option = 0x80000,
  Command = 0x100000,
};

class MacEingabe {
 public:
  // Option -> Alt, Command -> Control, Shift -> Shift, Control -> Windows.
  static ModifierKeys Modifikatoren(std::uint64_t flags) noexcept;
  // Down and up of any button, exit; every other mouse event is a move.
  static EingabeArt Zeigerart(std::uint64_t typ) noexcept;
  // 0 Links, 1 Rechts, 2 Mitte, 3 X1, 4 X2, else none.
  static ZeigerTasten Knopf(std::int64_t nummer) noexcept;
  // The buttons of every set bit 0 … 4 of "pressedMouseButtons".
  static ZeigerTasten Gedrueckt(std::uint64_t maske) noexcept;
  // The key at a Mac key code (None for codes without one).
  static Key AusCode(std::uint16_t code) noexcept;
  // A letter typed follows the layout, everything else the key's position.
  static Key Taste(std::uint16_t code, char16_t erstesZeichen) noexcept;
  // (is a modifier key, pressed) for a flagsChanged: event.
  static std::pair<bool, bool> UmschaltGedrueckt(std::uint16_t code, std::uint64_t flags) noexcept;
  static bool Seite(std::uint64_t flags, std::uint64_t b, std::uint64_t l, std::uint64_t r, bool links) noexcept;
  // (wheel x, wheel y) in detents: precise deltas are points (48 a detent), others lines;
  // the horizontal direction is turned.
  static std::pair<double, double> Rad(bool praezise, double dx, double dy) noexcept;
  static double Endlich(double x) noexcept;
};

}  // namespace ostrel::ui::macos
