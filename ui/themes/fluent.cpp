#include "ui/themes/fluent.h"

#include <memory>

#include "ui/controls/fluent_naht.h"
#include "ui/core/nahtstellen.h"
#include "ui/themes/fluent_glyphe.h"

namespace ostrel::ui {

ThemePtr Fluent::Baue() {
  auto theme = std::make_shared<Theme>(u"Fluent hell");
  theme->set_Designart(1);
  theme->set_IstDunkel(false);
  auto& d = theme->get_Woerterbuch();
  d.Setze<const graphics::Brush>(Theme::Textfarbe(), std::make_shared<const graphics::SolidColorBrush>(Textfarbe));
  d.Setze<const std::u16string>(Theme::Schriftfamilie(), std::make_shared<const std::u16string>(u"Segoe UI Variable"));
  d.Setze<double>(Theme::Schriftgroesse(), Schriftgroesse);
  d.FriereEin();
  return theme;
}

const ThemePtr& Fluent::get_Hell() {
  // A function-local static is built under the runtime's lock, exactly once.
  static const ThemePtr hell = Baue();
  return hell;
}

void Fluent::Installiere() noexcept {
  Nahtstellen::HellesTheme = &Fluent::get_Hell;
  FluentNaht::NeueGlyphe = [] { return std::static_pointer_cast<FrameworkElement>(std::make_shared<FluentGlyphe>()); };
  FluentNaht::GlypheForm = FluentGlyphe::FormProperty;
  FluentNaht::GlypheFuellung = FluentGlyphe::FuellungProperty;
  FluentNaht::Fokusrahmen = &FluentVorlagen::Fokusrahmen;
}

}  // namespace ostrel::ui
