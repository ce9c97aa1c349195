#pragma once
// How the scroll viewer reaches its bars without knowing the controls library: the
// bar type registers a factory and the properties the viewer writes. Until the real
// scroll bar registers itself, a stand-in bar that only holds the values serves.

#include <functional>
#include <memory>

#include "ui/core/framework_element.h"
#include "ui/layout/orientation.h"

namespace ostrel::ui {

struct Leistenart {
  std::function<std::shared_ptr<FrameworkElement>()> Neu;
  OstrelProperty<ui::Orientation>* Orientation = nullptr;
  OstrelProperty<double>* SmallChange = nullptr;
  OstrelProperty<double>* Maximum = nullptr;
  OstrelProperty<double>* ViewportSize = nullptr;
  OstrelProperty<double>* LargeChange = nullptr;
  OstrelProperty<double>* Value = nullptr;
};

class Bildlaufleisten {
 public:
  // Set once at start-up, before the first scroll viewer makes a bar.
  static void Registriere(Leistenart art);
  static const Leistenart& get_Art();
};

// The stand-in bar: a fixed thickness across its axis, nothing drawn.
class Ersatzleiste : public FrameworkElement {
  OSTREL_KLASSE(Ersatzleiste, FrameworkElement)

 public:
  static constexpr double Dicke = 12;
  static OstrelProperty<ui::Orientation>* const OrientationProperty;
  static OstrelProperty<double>* const SmallChangeProperty;
  static OstrelProperty<double>* const MaximumProperty;
  static OstrelProperty<double>* const ViewportSizeProperty;
  static OstrelProperty<double>* const LargeChangeProperty;
  static OstrelProperty<double>* const ValueProperty;
  static Leistenart Art();

  graphics::Size MeasureOverride(double width, double height) override;
};

}  // namespace ostrel::ui
