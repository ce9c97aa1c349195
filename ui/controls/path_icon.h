#pragma once
// An icon drawn from path data: Data on a design grid of Entwurfsgroesse units, scaled
// to the smaller side of the element and centred, filled with Foreground or the theme's
// icon brush. It mirrors in right-to-left flow only when MirrorInRightToLeft says so,
// or, unset, when Data is one of the built-in direction icons.

#include <memory>
#include <optional>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "ui/core/abmeldung.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class PathIcon : public FrameworkElement {
  OSTREL_KLASSE(PathIcon, FrameworkElement)

 public:
  static OstrelProperty<graphics::GeometryPtr>* const DataProperty;
  static OstrelProperty<std::optional<bool>>* const MirrorInRightToLeftProperty;
  static OstrelProperty<double>* const EntwurfsgroesseProperty;
  static constexpr double Standardgroesse = 16;
  static constexpr double HoechsteThemengroesse = 1000;

  // "Theme.IconGroesse", "Theme.Icon", "Theme.IconAus": filled by the theme.
  static const std::shared_ptr<const RessourcenSchluessel<double>>& IconGroesse();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& Icon();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& IconAus();

  PathIcon();

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override { return {width, height}; }
  void OnRender(DrawingContext& kontext) override;
  bool get_BleibtUngespiegelt() const override;
  graphics::BrushPtr Fuellung() const;

 private:
  Abmeldung aktiv_;
};

}  // namespace ostrel::ui
