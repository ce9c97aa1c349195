#pragma once
// A panel's compact copy of what its measure reads of each child: the constraint of
// the child's last measure while that measure is still valid, its desired size and
// whether it is collapsed. The entries lie in one array in child order, so a pass over
// thousands of clean children reads a few bytes each instead of each child's own
// lines. Only the child's own code writes its entry, in the same steps that change
// the fields it copies (UIElement::Measure, Markiere, the "Visibility" callback), so
// the copy cannot fall behind; the array is rebuilt when the children change.

#include <limits>

#include "graphics/geometrie.h"

namespace ostrel::ui {

// The constraint of an entry without a valid measure: NaN, so that no constraint (a
// measure's are never NaN) compares equal to it.
inline constexpr graphics::Size KeineVorgabe{std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::quiet_NaN()};

struct Spiegeleintrag {
  // The constraint of the last measure while it is valid, else KeineVorgabe.
  graphics::Size Vorgabe = KeineVorgabe;
  graphics::Size Wunsch;
  bool Eingeklappt = false;
  // A UIElement; bare visuals keep the default entry, which no measure matches.
  bool IstElement = false;
};

}  // namespace ostrel::ui
