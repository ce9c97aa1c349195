#pragma once
// What a host window offers for drags that leave it: whether it can hand a drag to the
// system, and the system drag itself, whose task ends with the effect the system reports.

#include <memory>

#include "base/aufgabe.h"
#include "ui/input/data_object.h"
#include "ui/input/drag_drop_effects.h"

namespace ostrel::ui {

class IHostZiehen {
 public:
  virtual ~IHostZiehen() = default;
  virtual bool get_KannZiehenHinaus() const = 0;
  // Starts the system drag with the data and the allowed effects (low three bits). A
  // host that cannot start one raises at once (UngueltigeOperation).
  virtual Aufgabe<DragDropEffects> ZieheHinausAsync(std::shared_ptr<DataObject> daten, DragDropEffects erlaubt) = 0;
};

}  // namespace ostrel::ui
