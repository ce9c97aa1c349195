#pragma once
// The busy ring: a style target with one switch. It draws nothing of its own; a theme's
// style gives it its look, and while IsActive is false that look shows nothing.

#include "ui/controls/control.h"

namespace ostrel::ui {

class ProgressRing : public Control {
  OSTREL_KLASSE(ProgressRing, Control)

 public:
  static OstrelProperty<bool>* const IsActiveProperty;  // true

  bool get_IsActive() const { return GetValue(IsActiveProperty); }
  void set_IsActive(bool an) { SetValue(IsActiveProperty, an); }
};

}  // namespace ostrel::ui
