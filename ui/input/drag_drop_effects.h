#pragma once
// The effects of a drag and the modifier keys that choose among them.

#include <cstdint>
#include <string>

#include "ui/core/eingabe_arten.h"

namespace ostrel::ui {

// The enumerations and their flag operators live with the input types in ui/core; the
// rules of a drag's effect live here.

// Only the low three bits mean anything; the rest is dropped wherever effects come in.
constexpr DragDropEffects Bereinigt(DragDropEffects e) noexcept { return e & DragDropEffects::All; }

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
