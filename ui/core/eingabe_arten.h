#pragma once
// The enumerations of input: event kinds, pointer kinds and buttons, modifiers, keys
// and drop effects. They live below the element tree because its event arguments
// carry them; the input manager above uses the same types.

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::ui {

enum class EingabeArt : std::uint8_t {
  ZeigerGedrueckt = 0,
  ZeigerBewegt = 1,
  ZeigerLosgelassen = 2,
  ZeigerRad = 3,
  ZeigerVerlassen = 4,
  ZeigerAbgebrochen = 5,
  TasteGedrueckt = 6,
  TasteLosgelassen = 7,
  Text = 8,
  KompositionBeginn = 9,
  KompositionAenderung = 10,
  KompositionEnde = 11,
  Zurueck = 12,
  AblageDarueber = 13,
  AblageVerlassen = 14,
  AblageAbgelegt = 15,
};

enum class ZeigerArt : std::uint8_t { Maus = 0, Touch = 1, Stift = 2 };

enum class ZeigerTasten : std::uint8_t { Keine = 0, Links = 1, Rechts = 2, Mitte = 4, X1 = 8, X2 = 16 };

// On macOS the host reports Command as Control and Control as Windows.
enum class ModifierKeys : std::uint8_t { None = 0, Alt = 1, Control = 2, Shift = 4, Windows = 8 };

// Only the low three bits are used.
enum class DragDropEffects : std::uint8_t { None = 0, Copy = 1, Move = 2, Link = 4, All = 7 };

// Densely numbered; the numbers are part of the interface (hosts map their key codes
// onto them, stored gestures name them).
enum class Key : std::uint8_t {
  None = 0,
  Back, Tab, Enter, Escape, Space, PageUp, PageDown, End, Home, Left, Up, Right, Down, Insert, Delete,
  PrintScreen, Pause, CapsLock, NumLock, Scroll, Apps,
  D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  NumPad0, NumPad1, NumPad2, NumPad3, NumPad4, NumPad5, NumPad6, NumPad7, NumPad8, NumPad9,
  Multiply, Add, Separator, Subtract, Decimal, Divide,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LWin, RWin,
  OemSemicolon, OemPlus, OemComma, OemMinus, OemPeriod, OemQuestion, OemTilde, OemOpenBrackets,
  OemPipe, OemCloseBrackets, OemQuotes, Oem8, OemBackslash,
};
inline constexpr int AnzahlTasten = 119;
static_assert(static_cast<int>(Key::OemBackslash) == AnzahlTasten - 1);
static_assert(static_cast<int>(Key::F24) == 97 && static_cast<int>(Key::RWin) == 105);

std::string_view NameVon(EingabeArt art) noexcept;
std::string_view NameVon(ZeigerArt art) noexcept;
// The member name; "" for a value outside the enumeration.
std::string_view NameVon(Key taste) noexcept;

// Flags print as their member names joined by ", " ("Links, Mitte"); no flag set gives
// the zero member, bits without a member their number.
std::string FlagText(ZeigerTasten tasten);
std::string FlagText(ModifierKeys modifikatoren);
std::string FlagText(DragDropEffects effekte);

#define OSTREL_FLAGS(E)                                                                            \
  constexpr E operator|(E a, E b) noexcept { return static_cast<E>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b)); } \
  constexpr E operator&(E a, E b) noexcept { return static_cast<E>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b)); } \
  constexpr E& operator|=(E& a, E b) noexcept { return a = a | b; }                                 \
  constexpr bool Hat(E menge, E flag) noexcept { return (menge & flag) == flag; }
OSTREL_FLAGS(ZeigerTasten)
OSTREL_FLAGS(ModifierKeys)
OSTREL_FLAGS(DragDropEffects)
#undef OSTREL_FLAGS

}  // namespace ostrel::ui
