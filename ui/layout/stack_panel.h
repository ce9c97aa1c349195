#pragma once
// Puts its children one after another along one axis with a fixed gap between the
// ones that are not collapsed.

#include "ui/layout/orientation.h"
#include "ui/layout/panel.h"

namespace ostrel::ui {

class StackPanel : public Panel {
  OSTREL_KLASSE(StackPanel, Panel)

 public:
  // Its measure reads only the children's sizes and its own properties.
  StackPanel() { MisstNachKindgroessen(); }

  static OstrelProperty<Orientation>* const OrientationProperty;
  static OstrelProperty<double>* const SpacingProperty;

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
};

}  // namespace ostrel::ui
