#pragma once
// Interpolation of animated values. Colours are mixed premultiplied, so a fade from or
// to a transparent colour keeps its hue instead of passing through dark fringes.

#include <optional>

#include "graphics/geometrie.h"
#include "graphics/pinsel.h"
#include "ui/core/animation/uebergang.h"
#include "ui/core/werte.h"

namespace ostrel::ui {
class PinselPuffer;
}

namespace ostrel::ui::Interpolationen {

// The shared standard interpolations, created once and usable from any thread.
// (bis − von) × anteil + von.
const Interpolation<double>& Zahl();
// Each of the four sides through Zahl.
const Interpolation<Thickness>& Dicke();
// MischePinsel without a buffer.
const Interpolation<graphics::BrushPtr>& Pinsel();

// Mixes a towards b at t (clamped to 0 … 1; NaN counts as 0). Alpha is interpolated
// and rounded to the nearest integer, ties to even; each colour channel is
// interpolated premultiplied and divided by the unrounded alpha, rounded the same way
// and clamped to 0 … 255. A mix whose alpha is not above 0 is transparent black.
graphics::Color Mische(graphics::Color a, graphics::Color b, double t) noexcept;

// The colour with alpha 0, or transparent black when absent.
graphics::Color Durchsichtig(std::optional<graphics::Color> farbe) noexcept;

// Mixes two brushes: the ends themselves at t ≤ 0 and t ≥ 1; a brush that is not solid
// on either side switches at the midpoint; otherwise the colours are mixed, a missing
// side standing in as the other side's colour made transparent, so a brush fades in or
// out in its own hue. With a buffer the result is its next scratch brush.
graphics::BrushPtr MischePinsel(const graphics::BrushPtr& von, const graphics::BrushPtr& bis, PinselPuffer* puffer,
                                double t);
// The two colours MischePinsel mixes between these ends, when it mixes colours at all
// (not for two absent ends or one that is not solid). A run whose ends cannot change
// takes them once.
bool MischFarben(const graphics::BrushPtr& von, const graphics::BrushPtr& bis, graphics::Color& a,
                 graphics::Color& b) noexcept;

}  // namespace ostrel::ui::Interpolationen
