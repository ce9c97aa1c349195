#pragma once
// Stand-ins of two Fluent pieces that control templates build in, until the Fluent
// theme arrives: FluentGlyphe, a filled chevron triangle on a 20-unit grid scaled to
// the element (never hit: the row around it takes the pointer), and the focus frame,
// two nested borders "PART_Fokus" shown while the control's IsFocusVisible is true.

#include <cstdint>
#include <memory>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class VorlagenKontext;

class FluentGlyphe : public FrameworkElement {
  OSTREL_KLASSE(FluentGlyphe, FrameworkElement)

 public:
  // 3 up, 4 down, 5 left, 6 right; other forms draw nothing.
  static OstrelProperty<std::int32_t>* const FormProperty;
  static OstrelProperty<graphics::BrushPtr>* const FuellungProperty;
  static constexpr double Raster = 20;

  FluentGlyphe() = default;
  void OnRender(DrawingContext& kontext) override;
  bool HitTestCore(double, double) override { return false; }
  // The triangle of a form on the 20 grid, one shared geometry per form (null: none).
  static const graphics::GeometryPtr& Umriss(std::int32_t form);
};

struct FluentVorlagen {
  static std::shared_ptr<FrameworkElement> Fokusrahmen(VorlagenKontext& k);
};

}  // namespace ostrel::ui
