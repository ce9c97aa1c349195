/*
 * Ties a dialog to its owner's look and fits it to its content. UebernimmVon copies the theme,
 * keeps it in step through a subscription that ends on Closed, and copies the fonts once; Vermiss
 * applies the template and sets the size.
 */
#include "ui/controls/fenster/dialogfenster.h"

#include <cmath>
#include <limits>

#include "ui/controls/text/text_element.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/theme.h"

namespace ostrel::ui {

namespace {
// An element without a theme gets the light one from the hook, or null while the hook is unfilled.
ThemePtr ThemeVon(const FrameworkElement& e) {
  ThemePtr t = e.GetValue(FrameworkElement::ThemeProperty);
  if (t || !Nahtstellen::HellesTheme) return t;
  return Nahtstellen::HellesTheme();
}
}  // namespace

void Dialogfenster::UebernimmVon(FrameworkElement* owner) {
  if (!owner) throw NullArgumentFehler("owner");
  PruefeZugriff();
  SetValue(ThemeProperty, ThemeVon(*owner));
  const std::weak_ptr<Visual> selbst = weak_from_this();
  const std::weak_ptr<Visual> quelle = owner->weak_from_this();
  themeAbo_ = owner->Abonniere(ThemeProperty, [selbst, quelle] {
    const auto d = selbst.lock();
    const auto o = quelle.lock();
    if (d && o) d->SetValue(ThemeProperty, ThemeVon(static_cast<FrameworkElement&>(*o)));
  });
  geschlossenAbo_ = add_Closed([this] { themeAbo_.Dispose(); });
  // Only values set on the owner itself are copied; inherited ones are left out, and later font
  // changes are not followed.
  if (owner->HasLocalValue(TextElement::SchriftbibliothekProperty))
    SetValue(TextElement::SchriftbibliothekProperty, owner->GetValue(TextElement::SchriftbibliothekProperty));
  if (owner->HasLocalValue(TextElement::FontFamilyProperty))
    SetValue(TextElement::FontFamilyProperty, owner->GetValue(TextElement::FontFamilyProperty));
  if (owner->HasLocalValue(TextElement::FontSizeProperty))
    SetValue(TextElement::FontSizeProperty, owner->GetValue(TextElement::FontSizeProperty));
}

void Dialogfenster::Vermiss() {
  PruefeZugriff();
  ApplyTemplate();
  UIElement* ziel = this;
  if (get_Kinderzahl() > 0)
    if (auto* kind = dynamic_cast<UIElement*>(GetVisualChild(0))) ziel = kind;
  ziel->Measure(std::numeric_limits<double>::infinity(), HoechsteHoehe);
  const graphics::Size g = ziel->get_Wunschgroesse();
  // A wanted size of 431.2 by 612.5 becomes 432 by 600.
  SetValue(WidthProperty, std::ceil(g.Width));
  SetValue(HeightProperty, std::ceil(std::min(g.Height, HoechsteHoehe)));
}

}  // namespace ostrel::ui
