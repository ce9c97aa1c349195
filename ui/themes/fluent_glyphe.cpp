#include "ui/themes/fluent_glyphe.h"

#include <array>

#include "ui/controls/border.h"
#include "ui/controls/control.h"
#include "ui/controls/vorlagen_kontext.h"

namespace ostrel::ui {

OstrelProperty<std::int32_t>* const FluentGlyphe::FormProperty = OstrelProperty<>::Register<FluentGlyphe, std::int32_t>(
    u"Form", {.Standardwert = 4, .Geaendert = [](OstrelObject& o, const std::int32_t&, const std::int32_t&) {
                static_cast<Visual&>(o).InvalidateVisual();
              }});
OstrelProperty<graphics::BrushPtr>* const FluentGlyphe::FuellungProperty =
    OstrelProperty<>::Register<FluentGlyphe, graphics::BrushPtr>(
        u"Fuellung", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) {
          static_cast<Visual&>(o).InvalidateVisual();
        }});

const graphics::GeometryPtr& FluentGlyphe::Umriss(std::int32_t form) {
  static const std::array<graphics::GeometryPtr, 4> formen = {
      graphics::PathGeometry::Parse(u"M10 6L16 13H4Z"),  // up
      graphics::PathGeometry::Parse(u"M4 7H16L10 14Z"),  // down
      graphics::PathGeometry::Parse(u"M6 10L13 4V16Z"),  // left
      graphics::PathGeometry::Parse(u"M7 4L14 10L7 16Z"),  // right
  };
  static const graphics::GeometryPtr keine;
  return form >= 3 && form <= 6 ? formen[static_cast<std::size_t>(form - 3)] : keine;
}

void FluentGlyphe::OnRender(DrawingContext& kontext) {
  const auto& umriss = Umriss(GetValue(FormProperty));
  const auto pinsel = GetValue(FuellungProperty);
  if (!umriss || !pinsel) return;
  const double sx = get_Lage().Width / Raster, sy = get_Lage().Height / Raster;
  kontext.PushTransform({sx, 0, 0, sy, 0, 0});
  kontext.DrawGeometry(pinsel, nullptr, umriss);
  kontext.Pop();
}

std::shared_ptr<FrameworkElement> FluentVorlagen::Fokusrahmen(VorlagenKontext& k) {
  static const graphics::BrushPtr aussen =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{0xE4, 0, 0, 0});
  static const graphics::BrushPtr innen =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{0xB3, 255, 255, 255});
  auto rahmen = k.Teil(u"PART_Fokus", std::make_shared<Border>());
  rahmen->SetValue(Border::BorderBrushProperty, aussen);
  rahmen->SetValue(Border::BorderThicknessProperty, Thickness(2));
  rahmen->SetValue(FrameworkElement::MarginProperty, Thickness(-3));
  auto drin = std::make_shared<Border>();
  drin->SetValue(Border::BorderBrushProperty, innen);
  drin->SetValue(Border::BorderThicknessProperty, Thickness(1));
  rahmen->set_Child(drin);
  k.Binde<CornerRadius>(rahmen.get(), Border::CornerRadiusProperty, [](Control& c) {
    const CornerRadius r = c.GetValue(Control::CornerRadiusProperty);
    return CornerRadius(r.TopLeft + 3, r.TopRight + 3, r.BottomRight + 3, r.BottomLeft + 3);
  }, nullptr, {Control::CornerRadiusProperty});
  k.Binde<Visibility>(rahmen.get(), Visual::VisibilityProperty, [](Control& c) {
    return c.get_IsFocusVisible() ? Visibility::Visible : Visibility::Hidden;
  }, nullptr, {Control::IsFocusVisibleProperty});
  return rahmen;
}

}  // namespace ostrel::ui
