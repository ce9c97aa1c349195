#pragma once
// What the list family's builders share: the key holders, the state reads every template
// asks, the 83 ms brush fade and the radius read as the theme stores it.

#include <memory>

#include "graphics/pinsel.h"
#include "ui/controls/control.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/core/animation/uebergang.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui::fluent {

using Pinselwert = graphics::BrushPtr;

inline const FluentFarben& F() { return FluentFarben::Alle(); }
inline const ThemeFarben& T() { return ThemeFarben::Alle(); }
inline const ThemeMasse& M() { return ThemeMasse::Alle(); }

inline bool An(const Control& c) { return c.GetValue(UIElement::IsEnabledProperty); }
inline bool Ueber(const Control& c) { return c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property()); }

inline UebergangPtr<Pinselwert> Blende83() {
  return std::make_shared<const Uebergang<Pinselwert>>(Zeitspanne(830'000), Interpolationen::Pinsel());
}

// The radius as found, else the default on every corner.
inline CornerRadius Ecken(const Control& c, const Schluessel<CornerRadius>& k, double standard) {
  CornerRadius r;
  return Suche(c, k, r) ? r : CornerRadius(standard);
}

}  // namespace ostrel::ui::fluent
