#pragma once
// The drop-down of the combo box and the suggestion list: a `Popup` that, while closed,
// keeps its child as its own visual child (never measured, so it covers nothing) and
// hands it to the overlay entry while open. The template's bindings into the drop-down
// then find their targets below the template root, which a popup's child, hanging in
// its entry, would not be. It has no PlacementTarget: a strong reference from the
// control's own template part to the control would keep both alive; its visual parent,
// the template root, covers the control and is the target by default. The child hangs
// in a plain holder of the popup's own, and opened, the holder is at least as wide as
// that root; the child stretches over it unless it has a width of its own.

#include <memory>

#include "ui/controls/border.h"
#include "ui/controls/popup.h"

namespace ostrel::ui {

// The plain holder of a drop-down's child. A child with a width of its own keeps it at
// the holder's start edge (centred under the field it would look misplaced); any other
// child stretches over the holder.
class Klappenhalter : public Border {
  OSTREL_KLASSE(Klappenhalter, Border)

 public:
  graphics::Size ArrangeOverride(double width, double height) override;
};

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
  std::shared_ptr<Klappenhalter> halter_;
  std::shared_ptr<UIElement> inhalt_;
  std::weak_ptr<Visual> durchlass_;
  bool geparkt_ = false;
  Abo auf_, zu_;
};

}  // namespace ostrel::ui
