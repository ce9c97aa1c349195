// The bar registry and the stand-in bar.

#include "ui/layout/bildlaufleiste.h"

namespace ostrel::ui {

namespace {

Leistenart& Registriert() {
  static Leistenart art = Ersatzleiste::Art();
  return art;
}

OstrelProperty<double>* Zahl(std::u16string_view name) {
  return OstrelProperty<>::Register<Ersatzleiste, double>(name, {.Standardwert = 0.0});
}

}  // namespace

void Bildlaufleisten::Registriere(Leistenart art) { Registriert() = std::move(art); }
const Leistenart& Bildlaufleisten::get_Art() { return Registriert(); }

OstrelProperty<ui::Orientation>* const Ersatzleiste::OrientationProperty =
    OstrelProperty<>::Register<Ersatzleiste, ui::Orientation>(u"Orientation",
                                                              {.Standardwert = ui::Orientation::Horizontal});
OstrelProperty<double>* const Ersatzleiste::SmallChangeProperty = Zahl(u"SmallChange");
OstrelProperty<double>* const Ersatzleiste::MaximumProperty = Zahl(u"Maximum");
OstrelProperty<double>* const Ersatzleiste::ViewportSizeProperty = Zahl(u"ViewportSize");
OstrelProperty<double>* const Ersatzleiste::LargeChangeProperty = Zahl(u"LargeChange");
OstrelProperty<double>* const Ersatzleiste::ValueProperty = Zahl(u"Value");

Leistenart Ersatzleiste::Art() {
  return {.Neu = [] { return std::make_shared<Ersatzleiste>(); },
          .Orientation = OrientationProperty,
          .SmallChange = SmallChangeProperty,
          .Maximum = MaximumProperty,
          .ViewportSize = ViewportSizeProperty,
          .LargeChange = LargeChangeProperty,
          .Value = ValueProperty};
}

graphics::Size Ersatzleiste::MeasureOverride(double, double) {
  return GetValue(OrientationProperty) == ui::Orientation::Vertical ? graphics::Size{Dicke, 0}
                                                                      : graphics::Size{0, Dicke};
}

}  // namespace ostrel::ui
