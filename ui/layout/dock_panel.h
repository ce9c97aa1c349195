#pragma once
// Docks its children to the four edges in order; the last one may fill what remains.

#include <cstdint>

#include "ui/layout/panel.h"

namespace ostrel::ui {

enum class Dock : std::uint8_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

class DockPanel : public Panel {
  OSTREL_KLASSE(DockPanel, Panel)

 public:
  // Its measure reads only the children's sizes and its own properties.
  DockPanel() { MisstNachKindgroessen(); }

  static OstrelProperty<Dock>* const DockProperty;
  static OstrelProperty<bool>* const LastChildFillProperty;

  static Dock GetDock(const OstrelObject* element);
  static void SetDock(OstrelObject* element, Dock dock);

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
};

}  // namespace ostrel::ui
