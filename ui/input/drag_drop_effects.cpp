/*
 * Builds a readable name for a set of drag effects, such as "Copy, Link"; the exact values None
 * and All get their own names first.
 */
#include "ui/input/drag_drop_effects.h"

namespace ostrel::ui {

std::string NameVon(DragDropEffects e) {
  if (e == DragDropEffects::None) return "None";
  if (e == DragDropEffects::All) return "All";
  std::string aus;
  auto teil = [&](DragDropEffects f, const char* name) {
    if (!Hat(e, f)) return;
    if (!aus.empty()) aus += ", ";
    aus += name;
  };
  teil(DragDropEffects::Copy, "Copy");
  teil(DragDropEffects::Move, "Move");
  teil(DragDropEffects::Link, "Link");
  return aus;
}

}  // namespace ostrel::ui
