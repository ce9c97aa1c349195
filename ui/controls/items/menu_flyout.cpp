#include "ui/controls/items/menu_flyout.h"

#include <algorithm>

namespace ostrel::ui {

namespace {

// The flyout's menu: placed by the flyout's Placement at its button; opened at the
// pointer (as a ContextFlyout) it is placed as any context menu. No type of its own,
// so the theme's context-menu style applies.
// The placement is copied at each opening: an open menu hangs in its overlay entry
// and may outlive a flyout dropped meanwhile.
class Flyoutmenue final : public ContextMenu {
 public:
  FlyoutPlacementMode lage = FlyoutPlacementMode::Bottom;
  graphics::Point Lage(double breite, double hoehe, double w, double h) override {
    const auto ziel = get_PlacementTarget();
    if (!ziel || GetValue(PlacementProperty) == PlacementMode::Absolute) return ContextMenu::Lage(breite, hoehe, w, h);
    return MenuFlyout::LageAmZiel(lage, Popup::Huelle(*ziel),
                                  GetValue(FlowDirectionProperty) == FlowDirection::RightToLeft, breite, hoehe, w, h);
  }
};

}  // namespace

MenuFlyout::MenuFlyout() : menue_(std::make_shared<Flyoutmenue>()) {
  // The subscription ends with the flyout (an open menu may outlive it in its overlay
  // entry), so the captured pointer never outlives this flyout.
  offenAbo_ = menue_->Abonniere(ContextMenu::IsOpenProperty,
                                [this] { SetValue(IsOpenPropertyKey, menue_->get_IsOpen()); });
}

graphics::Point MenuFlyout::LageAmZiel(FlyoutPlacementMode m, const Rect& r, bool rtl, double breite, double hoehe,
                                       double w, double h) noexcept {
  const double rechts = r.X + r.Width, unten = r.Y + r.Height;
  // Aligned with the target's start edge (its right edge right to left).
  double x = rtl ? rechts - w : r.X, y = unten;
  switch (m) {
    case FlyoutPlacementMode::Top:
      y = r.Y - h >= 0 || unten + h > hoehe ? r.Y - h : unten;
      break;
    case FlyoutPlacementMode::Bottom:
    case FlyoutPlacementMode::Auto:
      y = unten + h <= hoehe || r.Y - h < 0 ? unten : r.Y - h;
      break;
    case FlyoutPlacementMode::Left:
      x = r.X - w >= 0 || rechts + w > breite ? r.X - w : rechts;
      y = r.Y;
      break;
    case FlyoutPlacementMode::Right:
      x = rechts + w <= breite || r.X - w < 0 ? rechts : r.X - w;
      y = r.Y;
      break;
    case FlyoutPlacementMode::Full:
      x = r.X + (r.Width - w) / 2;
      y = r.Y + (r.Height - h) / 2;
      break;
  }
  // Inside the layer where it fits; a menu larger than the layer keeps its top left.
  x = std::max(0.0, std::min(x, breite - w));
  y = std::max(0.0, std::min(y, hoehe - h));
  return {x, y};
}

void MenuFlyout::Zeige(UIElement& ziel) {
  static_cast<Flyoutmenue&>(*menue_).lage = GetValue(PlacementProperty);
  // An element not held by a shared pointer counts as no target (the menu's error).
  ContextMenuService::Oeffne(*menue_, std::static_pointer_cast<UIElement>(ziel.weak_from_this().lock()),
                             PlacementMode::Bottom, 0, 0);
}

void MenuFlyout::Verberge() { menue_->set_IsOpen(false); }

std::shared_ptr<ContextMenu> MenuFlyout::MenueVon(const FlyoutBase& flyout) {
  const auto* m = dynamic_cast<const MenuFlyout*>(&flyout);
  return m ? m->menue_ : nullptr;
}

}  // namespace ostrel::ui
