#pragma once
// The flyout kind that shows: a menu of items opened at its button (below by default,
// by Placement) or, as an element's ContextFlyout, where the context menu would open.
// It shows through a ContextMenu of its own, so keys, submenus, light dismiss and the
// focus hand-back are the context menu's; IsOpen follows that menu's IsOpen.

#include <memory>

#include "ui/controls/dialogkarte.h"
#include "ui/controls/items/menue.h"

namespace ostrel::ui {

class MenuFlyout : public FlyoutBase {
  OSTREL_KLASSE(MenuFlyout, FlyoutBase)

 public:
  MenuFlyout();

  ItemCollection& get_Items() { return menue_->get_Items(); }
  // The menu that shows the items; the context-menu lookup answers it.
  const std::shared_ptr<ContextMenu>& get_Menue() const noexcept { return menue_; }

  // Opens at the element by Placement (Auto: below, Full: centred over it); an open
  // flyout moves to the new element. The element must sit in a window.
  void Zeige(UIElement& ziel);
  void Verberge();

  // The context menu a flyout shows, or null for a kind that shows nothing.
  static std::shared_ptr<ContextMenu> MenueVon(const FlyoutBase& flyout);
  // Where the menu goes beside a target hull r in a layer of breite × hoehe: on the
  // named side (Auto and Bottom: below), flipped to the other side when only that one
  // fits, Full centred over the target, then kept inside the layer.
  static graphics::Point LageAmZiel(FlyoutPlacementMode m, const Rect& r, bool rtl, double breite, double hoehe,
                                    double w, double h) noexcept;

 private:
  std::shared_ptr<ContextMenu> menue_;
  Abmeldung offenAbo_;
};

}  // namespace ostrel::ui
