#pragma once
// Starting an in-window drag from an element: while a pointer button is down, the
// window's input manager takes that pointer's moves, release, leave and cancel for the
// drag until it ends.

#include <memory>

#include "ui/input/data_object.h"
#include "ui/input/drag_drop_effects.h"

namespace ostrel::ui {

class UIElement;
class ZiehVorgang;

struct DragDrop {
  // NullArgumentFehler "quelle" or "daten"; owner thread of the source only. Null
  // outside a window, while another in-window drag runs or with no button down.
  static std::shared_ptr<ZiehVorgang> DoDragDrop(UIElement* quelle, std::shared_ptr<DataObject> daten,
                                                 DragDropEffects erlaubt, std::shared_ptr<UIElement> abbild = nullptr);
};

}  // namespace ostrel::ui
