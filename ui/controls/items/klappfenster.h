#pragma once
// The drop-down of the combo box and the suggestion list: a `Popup` that, while closed,
// keeps its child as its own visual child (never measured, so it covers nothing) and
// hands it to the overlay entry while open. The template's bindings into the drop-down
// then find their targets below the template root, which a popup's child, hanging in
// its entry, would not be. It has no PlacementTarget: a strong reference from the
// control's own template part to the control would keep both alive; its visual parent,
// the template root, covers the control and is the target by default. Opened, the
// child is at least as wide as that root (at the theme level, below styles).

#include <memory>

#include "ui/controls/popup.h"

namespace ostrel::ui {

class Klappfenster : public Popup {
  OSTREL_KLASSE(Klappfenster, Popup)

 public:
  Klappfenster();
  ~Klappfenster() override;

  // The child, parked or shown. HatEltern when it hangs elsewhere.
  void Setze(std::shared_ptr<UIElement> kind);
  UIElement* get_Inhalt() const noexcept { return inhalt_.get(); }
  // The element whose presses pass while open (the control: a press on it toggles
  // instead of closing and opening again). Held weakly.
  void set_Durchlass(UIElement* element);

  Visual* get_PopupKind() const noexcept override { return inhalt_.get(); }

 private:
  void Parke(bool parken);
  std::shared_ptr<UIElement> inhalt_;
  std::weak_ptr<Visual> durchlass_;
  bool geparkt_ = false;
  Abo auf_, zu_;
};

}  // namespace ostrel::ui
