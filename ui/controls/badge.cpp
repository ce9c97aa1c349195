/*
 * Gives a target element an overlay entry for its badge and keeps the two in step. A change of the
 * attached property runs Gewechselt, which drops the old entry and stores a new one on the target.
 * Angeordnet opens that entry once the target has an overlay layer, and Platziere returns its
 * position and sets its visibility.
 */
#include "ui/controls/badge.h"

#include "ui/core/nahtstellen.h"

namespace ostrel::ui {

OstrelProperty<std::shared_ptr<UIElement>>* const Badge::InhaltProperty =
    OstrelProperty<>::RegisterAttached<Badge, std::shared_ptr<UIElement>>(
        u"Inhalt", {.Geaendert = [](OstrelObject& o, const std::shared_ptr<UIElement>&,
                                    const std::shared_ptr<UIElement>& neu) {
          if (auto* ziel = dynamic_cast<UIElement*>(&o)) Gewechselt(*ziel, neu);
        }});
OstrelProperty<std::shared_ptr<Badge::Eintrag>>* const Badge::BadgeEintragProperty =
    OstrelProperty<>::RegisterAttached<Badge, std::shared_ptr<Badge::Eintrag>>(u"BadgeEintrag");

void Badge::Gewechselt(UIElement& ziel, const std::shared_ptr<UIElement>& badge) {
  // Installed with the first badge: only elements that carry one call it.
  Nahtstellen::BadgeAngeordnet = &Badge::Angeordnet;
  // The old entry is closed and gives up its child before a new one is built, so a badge is not
  // left in an entry the target has dropped.
  if (auto alt = ziel.GetValue(BadgeEintragProperty)) {
    if (OverlayEbene* ebene = alt->get_Ebene()) ebene->Schliesse(alt.get());
    alt->set_Child(nullptr);
    ziel.ClearValue(BadgeEintragProperty);
  }
  ziel.set_HatBadge(badge != nullptr);
  if (!badge) return;
  auto eintrag = std::make_shared<Eintrag>(&ziel);
  eintrag->set_Child(badge);
  ziel.SetValue(BadgeEintragProperty, eintrag);
  Angeordnet(ziel);
  ziel.InvalidateArrange();
}

void Badge::Angeordnet(UIElement& ziel) {
  const auto eintrag = ziel.GetValue(BadgeEintragProperty);
  // An entry that has a layer is already open, so repeated arranges do not open it twice.
  if (!eintrag || eintrag->get_Ebene()) return;
  if (OverlayEbene* ebene = OverlayEbene::Von(&ziel)) ebene->Oeffne(eintrag);
}

graphics::Point Badge::Eintrag::Platziere(double, double, double kindBreite, double kindHoehe) {
  UIElement* besitzer = get_Besitzer();
  if (!besitzer) return {0, 0};
  bool sichtbar = true;
  const Visual* v = besitzer;
  for (std::int32_t n = 0; v && n < HoechsteKette; ++n, v = v->get_VisualParent())
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) sichtbar = false;
  const Visibility soll = sichtbar ? Visibility::Visible : Visibility::Hidden;
  if (GetValue(Visual::VisibilityProperty) != soll) SetValue(Visual::VisibilityProperty, soll);
  // The badge's centre lands on this corner, given in root coordinates. An untransformed target at
  // (20, 30), 100 wide, has it at (120, 30), so a 16 by 16 badge goes to (112, 22).
  const graphics::Point ecke = besitzer->get_LokalZuWurzel().Transform(besitzer->get_Lage().Width, 0);
  return {ecke.X - kindBreite / 2, ecke.Y - kindHoehe / 2};
}

}  // namespace ostrel::ui
