/*
 * Registers the inherited flag and gives typed access to it; a null element throws before the
 * property is touched.
 */
#include "ui/core/animation/bewegung.h"

#include "ui/core/ui_element.h"

namespace ostrel::ui {

const Typ& Bewegung::KlassenTyp() {
  static const Typ typ("Bewegung", nullptr);
  return typ;
}

OstrelProperty<bool>* const Bewegung::ReduziertProperty = OstrelProperty<>::RegisterAttached<Bewegung, bool>(
    u"Reduziert", {.Erbt = true, .Geaendert = [](OstrelObject& o, const bool&, const bool&) {
                     // The flag can be set on an OstrelObject that is no UIElement, so the type is
                     // checked before the cast; such an object just keeps the value.
                     if (o.get_Typ().IstAbgeleitetVon(UIElement::KlassenTyp())) static_cast<UIElement&>(o).Markiere(false);
                   }});

bool Bewegung::GetReduziert(const OstrelObject* element) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(ReduziertProperty);
}

void Bewegung::SetReduziert(OstrelObject* element, bool wert) {
  if (!element) throw NullArgumentFehler("element");
  element->SetValue(ReduziertProperty, wert);
}

}  // namespace ostrel::ui
