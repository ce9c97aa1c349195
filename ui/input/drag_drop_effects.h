#pragma once
// The effects of a drag and the modifier keys that choose among them.

#include <cstdint>
#include <string>

namespace ostrel::ui {

enum class DragDropEffects : std::int32_t { None = 0, Copy = 1, Move = 2, Link = 4, All = 7 };

constexpr DragDropEffects operator|(DragDropEffects a, DragDropEffects b) noexcept {
  return static_cast<DragDropEffects>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr DragDropEffects operator&(DragDropEffects a, DragDropEffects b) noexcept {
  return static_cast<DragDropEffects>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr bool Hat(DragDropEffects menge, DragDropEffects e) noexcept { return (menge & e) == e && e != DragDropEffects::None; }
// Only the low three bits mean anything; the rest is dropped wherever effects come in.
constexpr DragDropEffects Bereinigt(DragDropEffects e) noexcept { return e & DragDropEffects::All; }

// Alt 1, Control 2, Shift 4, Windows 8; on macOS Command is Control and Control is Windows.
enum class ModifierKeys : std::int32_t { None = 0, Alt = 1, Control = 2, Shift = 4, Windows = 8 };

constexpr ModifierKeys operator|(ModifierKeys a, ModifierKeys b) noexcept {
  return static_cast<ModifierKeys>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool Hat(ModifierKeys menge, ModifierKeys t) noexcept {
  return (static_cast<std::int32_t>(menge) & static_cast<std::int32_t>(t)) != 0;
}

// One effect out of a set: Move, else Copy, else Link, else None.
constexpr DragDropEffects Erste(DragDropEffects menge) noexcept {
  if (Hat(menge, DragDropEffects::Move)) return DragDropEffects::Move;
  if (Hat(menge, DragDropEffects::Copy)) return DragDropEffects::Copy;
  if (Hat(menge, DragDropEffects::Link)) return DragDropEffects::Link;
  return DragDropEffects::None;
}

// The effect a drag offers before the target chooses: Control alone copies, Control with
// Shift links, anything else moves; an effect the source does not allow falls back to
// the first allowed one.
constexpr DragDropEffects Vorgabe(ModifierKeys tasten, DragDropEffects erlaubt) noexcept {
  DragDropEffects e = DragDropEffects::Move;
  if (Hat(tasten, ModifierKeys::Control)) e = Hat(tasten, ModifierKeys::Shift) ? DragDropEffects::Link : DragDropEffects::Copy;
  return Hat(erlaubt, e) ? e : Erste(erlaubt);
}

std::string NameVon(DragDropEffects e);

}  // namespace ostrel::ui
