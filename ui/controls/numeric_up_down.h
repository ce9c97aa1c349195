#pragma once
// The number box: a range whose template may supply a text part "PART_Text" and the
// buttons "PART_Hoch" and "PART_Runter", which step Value by SmallChange (clamped).
// It brings no template of its own; the theme's gives it its face.

#include <memory>

#include "ui/controls/button_base.h"
#include "ui/controls/range_base.h"

namespace ostrel::ui {

class NumericUpDown : public RangeBase {
  OSTREL_KLASSE(NumericUpDown, RangeBase)

 public:
  NumericUpDown();

  void OnApplyTemplate() override;
  static void Geklickt(NumericUpDown& n, RoutedEventArgs& e);

  const std::shared_ptr<FrameworkElement>& get_Text() const noexcept { return text_; }
  const std::shared_ptr<ButtonBase>& get_Hoch() const noexcept { return hoch_; }
  const std::shared_ptr<ButtonBase>& get_Runter() const noexcept { return runter_; }

 private:
  static const Typ& Vorbereitet();

  std::shared_ptr<FrameworkElement> text_;
  std::shared_ptr<ButtonBase> hoch_;
  std::shared_ptr<ButtonBase> runter_;
};

}  // namespace ostrel::ui
