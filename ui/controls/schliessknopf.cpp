/*
 * Builds a small cross button with a flat template of its own and widens the area in which it can
 * be hit. The constructor sets look and size once; after that, hit testing and click checking both
 * end in InZone, so the two agree for the same pointer kind and point.
 */
#include "ui/controls/schliessknopf.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/border.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

const ControlTemplatePtr& Schliessknopf::Vorlage() {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Button>([](Button&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        rand->SetValue(Border::BackgroundProperty, std::make_shared<const graphics::SolidColorBrush>(
                                                       graphics::Color{0, 255, 255, 255}));
        k.Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
        rand->set_Child(ContentControl::Darsteller(&k));
        return rand;
      });
  return vorlage;
}

Schliessknopf::Schliessknopf() {
  SetValue(UIElement::FocusableProperty, false);
  SetValue(UIElement::IsTabStopProperty, false);
  SetValue(Control::TemplateProperty, Vorlage());
  SetValue(Control::PaddingProperty, Thickness(2));
  // With both minimum sizes at zero, the cross and its padding decide the size: 12 + 2 + 2 = 16
  // units a side.
  SetValue(FrameworkElement::MinWidthProperty, 0.0);
  SetValue(FrameworkElement::MinHeightProperty, 0.0);
  SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  auto kreuz = std::make_shared<PathIcon>();
  kreuz->SetValue(PathIcon::DataProperty, Symbole::Schliessen());
  kreuz->SetValue(FrameworkElement::WidthProperty, Symbolgroesse);
  kreuz->SetValue(FrameworkElement::HeightProperty, Symbolgroesse);
  set_Content(Wert(std::move(kreuz)));
}

// The point counts from the button's own top left corner, and the zone may reach past its edges. A
// button 16 units wide under the mouse gets b = 24 around the centre 8, so x from -4 to 20 hits,
// both ends included. A side longer than the minimum keeps its own length.
bool Schliessknopf::InZone(const UIElement& knopf, ZeigerArt art, double x, double y) {
  const Rect& r = knopf.get_Lage();
  const double mindestens = art == ZeigerArt::Touch ? ZoneTouch : ZoneMaus;
  const double b = std::max(r.Width, mindestens), h = std::max(r.Height, mindestens);
  return std::fabs(x - r.Width / 2) <= b / 2 && std::fabs(y - r.Height / 2) <= h / 2;
}

bool Schliessknopf::ImKlickbereich(ZeigerArt art, double x, double y) { return InZone(*this, art, x, y); }

bool Schliessknopf::HitTestCore(double x, double y) {
  return InZone(*this, EingabeVerwaltung::get_TrefferZeigerArt(), x, y);
}

}  // namespace ostrel::ui
