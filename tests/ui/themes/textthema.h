#pragma once
// For tests of a control's own default template: the light default theme cut down to the
// three process-wide text resources (colour, family, size) and no styles, so the
// control keeps the template it brings itself. The glyph and focus-frame seams stay the
// Fluent ones.

#include <memory>

#include "ui/core/nahtstellen.h"
#include "ui/core/theme.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui::test {

inline const ThemePtr& Textthema() {
  static const ThemePtr theme = [] {
    Theme voll(u"Fluent hell");
    Fluent::Befuelle(voll.get_Woerterbuch(), false, std::nullopt, Fluent::Schriftfamilie);
    auto t = std::make_shared<Theme>(u"Fluent hell");
    t->set_Designart(1);
    auto& d = t->get_Woerterbuch();
    graphics::BrushPtr farbe;
    voll.get_Woerterbuch().TryGet(Theme::Textfarbe(), farbe);
    d.Setze<const graphics::Brush>(Theme::Textfarbe(), farbe);
    d.Setze<const std::u16string>(Theme::Schriftfamilie(), std::make_shared<const std::u16string>(Fluent::Schriftfamilie));
    d.Setze<double>(Theme::Schriftgroesse(), Fluent::Schriftgroesse);
    d.FriereEin();
    return ThemePtr(t);
  }();
  return theme;
}

// Fluent::Installiere, then the text theme as the light default theme.
inline void InstalliereTextthema() {
  Fluent::Installiere();
  Nahtstellen::HellesTheme = &Textthema;
}

}  // namespace ostrel::ui::test
