#pragma once
// Interpolation of animated values. Colours are mixed premultiplied, so a fade from or
// to a transparent colour keeps its hue instead of passing through dark fringes.

#include "graphics/geometrie.h"

namespace ostrel::ui::Interpolationen {

// Mixes a towards b at t (clamped to 0 … 1; NaN counts as 0). Alpha is interpolated
// and rounded to the nearest integer, ties to even; each colour channel is
// interpolated premultiplied and divided by the unrounded alpha, rounded the same way
// and clamped to 0 … 255. A mix whose alpha is not above 0 is transparent black.
graphics::Color Mische(graphics::Color a, graphics::Color b, double t) noexcept;

}  // namespace ostrel::ui::Interpolationen
