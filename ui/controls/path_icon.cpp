/*
 * Measures, fills and draws a vector icon. MeasureOverride asks for a square sized by the design
 * size or the theme, and OnRender fits the design grid into whatever area the element was finally
 * given, with the brush that Fuellung picks. Changes to the data or mirroring request a repaint;
 * the design size requests a new measure too, because it feeds both steps.
 */
#include "ui/controls/path_icon.h"

#include <cmath>

#include "ui/controls/symbole.h"
#include "ui/controls/text/text_element.h"

namespace ostrel::ui {

OstrelProperty<graphics::GeometryPtr>* const PathIcon::DataProperty =
    OstrelProperty<>::Register<PathIcon, graphics::GeometryPtr>(
        u"Data", {.Geaendert = [](OstrelObject& o, const graphics::GeometryPtr&, const graphics::GeometryPtr&) {
          static_cast<Visual&>(o).InvalidateVisual();
        }});
OstrelProperty<std::optional<bool>>* const PathIcon::MirrorInRightToLeftProperty =
    OstrelProperty<>::Register<PathIcon, std::optional<bool>>(
        u"MirrorInRightToLeft",
        {.Geaendert = [](OstrelObject& o, const std::optional<bool>&, const std::optional<bool>&) {
          static_cast<Visual&>(o).InvalidateVisual();
        }});
OstrelProperty<double>* const PathIcon::EntwurfsgroesseProperty = OstrelProperty<>::Register<PathIcon, double>(
    u"Entwurfsgroesse", {.Standardwert = Standardgroesse,
                         .Geaendert =
                             [](OstrelObject& o, const double&, const double&) {
                               auto& p = static_cast<PathIcon&>(o);
                               p.InvalidateMeasure();
                               p.InvalidateVisual();
                             },
                         .Pruefe = [](const double& g) { return std::isfinite(g) && g > 0; }});

const std::shared_ptr<const RessourcenSchluessel<double>>& PathIcon::IconGroesse() {
  static const auto k = RessourcenSchluessel<double>::Neu(u"Theme.IconGroesse");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& PathIcon::Icon() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.Icon");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& PathIcon::IconAus() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.IconAus");
  return k;
}

PathIcon::PathIcon() {
  // The fill depends on IsEnabled.
  aktiv_ = Abonniere(UIElement::IsEnabledProperty, [this] { InvalidateVisual(); });
}

graphics::Size PathIcon::MeasureOverride(double, double) {
  double s = 0;
  // Only a locally set value counts. GetValue would answer with the default of 16 and the theme's
  // size would never apply.
  if (!TryReadLocalValue(EntwurfsgroesseProperty, s)) {
    double thema = Standardgroesse;
    if (!TryFindResource(IconGroesse(), thema)) thema = Standardgroesse;
    // A theme size that is not finite or not positive becomes 16, and one above 1000 is cut to
    // 1000.
    s = !std::isfinite(thema) || !(thema > 0) ? Standardgroesse : std::min(thema, HoechsteThemengroesse);
  }
  return {s, s};
}

graphics::BrushPtr PathIcon::Fuellung() const {
  // A foreground of the icon's own wins in both states, so being disabled changes the brush only
  // when there is none.
  if (auto eigener = GetValue(TextElement::ForegroundProperty)) return eigener;
  RessourcenWert<const graphics::Brush> thema;
  if (TryFindResource(GetValue(UIElement::IsEnabledProperty) ? Icon() : IconAus(), thema) && thema) return thema;
  return TextElement::WirksamerVordergrund(this);
}

void PathIcon::OnRender(DrawingContext& kontext) {
  const auto daten = GetValue(DataProperty);
  if (!daten) return;
  const double w = get_Lage().Width, h = get_Lage().Height, entwurf = GetValue(EntwurfsgroesseProperty);
  const double s = std::min(w, h) / entwurf;
  // Also ends here for an element without area, where nothing could be drawn.
  if (!(s > 0)) return;
  // Scales and centres in one step: a 48 by 32 element with a design size of 16 gets scale 2, an x
  // offset of 8 and a y offset of 0.
  kontext.PushTransform({s, 0, 0, s, (w - entwurf * s) / 2, (h - entwurf * s) / 2});
  kontext.DrawGeometry(Fuellung(), nullptr, daten);
  kontext.Pop();
}

bool PathIcon::get_BleibtUngespiegelt() const {
  // The answer is the inverse of the property: true there means the icon does not stay unmirrored.
  if (const auto spiegeln = GetValue(MirrorInRightToLeftProperty)) return !*spiegeln;
  return !Symbole::HatRichtung(GetValue(DataProperty).get());
}

}  // namespace ostrel::ui
