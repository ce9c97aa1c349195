#pragma once
// Flows its children into lines that wrap at the panel's length; every item of a
// line gets the line's thickness.

#include "ui/layout/orientation.h"
#include "ui/layout/panel.h"

namespace ostrel::ui {

class Kinderlauf;

class WrapPanel : public Panel {
  OSTREL_KLASSE(WrapPanel, Panel)

 public:
  // Its measure reads only the children's sizes and its own properties.
  WrapPanel() { MisstNachKindgroessen(); }

  static OstrelProperty<Orientation>* const OrientationProperty;

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;

 private:
  template <bool Waagrecht>
  graphics::Size Messe(double width, double height);
  template <bool Waagrecht>
  void Ordne(double width, double height);
  template <bool Waagrecht>
  static void OrdneZeile(Kinderlauf& lauf, std::int32_t von, std::int32_t bis, double quer, double dicke);
};

}  // namespace ostrel::ui
