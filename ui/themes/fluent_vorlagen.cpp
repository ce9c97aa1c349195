#include "ui/themes/fluent_vorlagen.h"

#include <cmath>

#include "ui/controls/border.h"
#include "ui/controls/control.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/themes/theme_schluessel.h"

namespace ostrel::ui {

namespace {

// A size resource of the control: finite and not negative, at most 1000; anything else
// (or nothing found) gives the default.
double Groesse(const Control& c, const Schluessel<double>& k, double standard) {
  double wert = 0;
  if (!c.TryFindResource(k, wert) || !std::isfinite(wert) || wert < 0) return standard;
  return std::min(wert, 1000.0);
}

graphics::BrushPtr Pinsel(const Control& c, const PinselSchluessel& k) {
  graphics::BrushPtr p;
  c.TryFindResource(k, p);
  return p;
}

CornerRadius Plus(const CornerRadius& r, double d) {
  return {std::max(0.0, r.TopLeft + d), std::max(0.0, r.TopRight + d), std::max(0.0, r.BottomRight + d),
          std::max(0.0, r.BottomLeft + d)};
}

}  // namespace

void FluentVorlagen::Trage(const Theme&) {}
void FluentEingabe::Trage(const Theme&) {}

std::shared_ptr<FrameworkElement> FluentVorlagen::Fokusrahmen(VorlagenKontext& k) {
  const auto dicke = [](const Control& c) { return Groesse(c, ThemeMasse::Alle().FokusDicke, 2); };
  const auto innen = [](const Control& c) { return Groesse(c, ThemeMasse::Alle().FokusInnenDicke, 1); };
  const auto abstand = [](const Control& c) { return Groesse(c, ThemeMasse::Alle().FokusAbstand, 3); };

  auto drin = std::make_shared<Border>();
  k.Binde<Thickness>(drin.get(), Border::BorderThicknessProperty, [innen](Control& c) { return Thickness(innen(c)); });
  k.Binde<graphics::BrushPtr>(drin.get(), Border::BorderBrushProperty,
                              [](Control& c) { return Pinsel(c, ThemeFarben::Alle().FluentFokusInnen); });
  k.Binde<CornerRadius>(
      drin.get(), Border::CornerRadiusProperty,
      [=](Control& c) { return Plus(c.GetValue(Control::CornerRadiusProperty), abstand(c) - dicke(c)); }, nullptr,
      {Control::CornerRadiusProperty});

  auto rahmen = k.Teil(u"PART_Fokus", std::make_shared<Border>());
  rahmen->set_Child(drin);
  k.Binde<Thickness>(rahmen.get(), Border::BorderThicknessProperty, [dicke](Control& c) { return Thickness(dicke(c)); });
  k.Binde<Thickness>(rahmen.get(), FrameworkElement::MarginProperty,
                     [abstand](Control& c) { return Thickness(-abstand(c)); });
  k.Binde<graphics::BrushPtr>(rahmen.get(), Border::BorderBrushProperty,
                              [](Control& c) { return Pinsel(c, ThemeFarben::Alle().FluentFokusAussen); });
  k.Binde<CornerRadius>(
      rahmen.get(), Border::CornerRadiusProperty,
      [abstand](Control& c) { return Plus(c.GetValue(Control::CornerRadiusProperty), abstand(c)); }, nullptr,
      {Control::CornerRadiusProperty});
  k.Binde<Visibility>(
      rahmen.get(), Visual::VisibilityProperty,
      [](Control& c) { return c.get_IsFocusVisible() ? Visibility::Visible : Visibility::Hidden; }, nullptr,
      {Control::IsFocusVisibleProperty});
  return rahmen;
}

}  // namespace ostrel::ui
