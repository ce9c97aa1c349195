/*
 * Derives the switch's look from its state through small static functions that read only the
 * control handed to them. The template assembles pill, knob and label and binds each changing
 * property to such a function, together with the properties whose change calls for a new value.
 * An() picks between the on and off looks, while the knob's size follows the press alone. Only the
 * knob's margin is bound with a transition, so the slide is animated while colours and size jump.
 */
#include "ui/controls/toggle_switch.h"

#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/layout/grid.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

OstrelProperty<Wert>* const ToggleSwitch::OnContentProperty = OstrelProperty<>::Register<ToggleSwitch, Wert>(u"OnContent");
OstrelProperty<Wert>* const ToggleSwitch::OffContentProperty = OstrelProperty<>::Register<ToggleSwitch, Wert>(u"OffContent");

const UebergangPtr<Thickness>& ToggleSwitch::Uebergang() {
  // At 100 ns a tick, 1,670,000 ticks come to 167 ms.
  static const UebergangPtr<Thickness> u = std::make_shared<const ui::Uebergang<Thickness>>(
      Zeitspanne(KnopfdauerTicks), Interpolationen::Dicke(), Beschleunigungen::Auslaufend());
  return u;
}

const graphics::BrushPtr& ToggleSwitch::AusPinsel() {
  // Alpha comes first: 158 is 0x9E, a grey about 62 % opaque.
  static const graphics::BrushPtr p = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{158, 96, 96, 96});
  return p;
}

const graphics::BrushPtr& ToggleSwitch::AnKnopfPinsel() {
  static const graphics::BrushPtr p = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 255, 255, 255});
  return p;
}

// A macro because the same braced list serves both as array initialiser in Quellen() and as an
// argument to Binde; a property newly read by a colour function belongs here.
#define OSTREL_SCHALTER_QUELLEN \
  { IsCheckedProperty, UIElement::IsEnabledProperty, Control::ForegroundProperty, Control::BackgroundProperty }

std::span<const OstrelProperty<>* const> ToggleSwitch::Quellen() {
  // Static, because the returned span only points at the array.
  static const OstrelProperty<>* const liste[] = OSTREL_SCHALTER_QUELLEN;
  return liste;
}

ToggleSwitch::ToggleSwitch() { AutomationDaten::Von(this).set_Rolle(AutomationRolle::Schalter); }

bool ToggleSwitch::An(const Control& c) {
  // A control that is not a toggle button gives null and so counts as off.
  const auto* t = dynamic_cast<const ToggleButton*>(&c);
  return t && t->get_IsChecked() == true;
}

double ToggleSwitch::Durchmesser(const Control& c) {
  const auto* b = dynamic_cast<const ButtonBase*>(&c);
  return b && b->get_IsPressed() ? KnopfGedrueckt : Knopf;
}

// Off, the 12 wide knob covers 4 to 16 of the 40 wide pill; on, 24 to 36, which leaves the same
// gap of 4 at the right. Pressed to 14, it grows rightwards, to 18 or 38.
Thickness ToggleSwitch::KnopfRand(const Control& c) { return Thickness(An(c) ? KnopfLinksAn : KnopfLinksAus, 0, 0, 0); }

Wert ToggleSwitch::Beschriftung(const Control& c) {
  // An empty on or off label falls back to Content, so a switch with only OnContent set shows
  // Content while off.
  Wert w = c.GetValue(An(c) ? OnContentProperty : OffContentProperty);
  return w ? w : c.GetValue(ContentProperty);
}

graphics::BrushPtr ToggleSwitch::PillenFuellung(const Control& c) {
  return An(c) ? TextElement::WirksamerVordergrund(&c) : nullptr;
}

graphics::BrushPtr ToggleSwitch::PillenRand(const Control& c) {
  // Outline and fill exclude each other: on, the fill alone draws the pill; off, Background
  // colours the outline and the knob, not the pill's inside.
  if (An(c)) return nullptr;
  auto eigener = c.GetValue(BackgroundProperty);
  return eigener ? eigener : AusPinsel();
}

graphics::BrushPtr ToggleSwitch::KnopfFuellung(const Control& c) {
  if (An(c)) return AnKnopfPinsel();
  auto eigener = c.GetValue(BackgroundProperty);
  return eigener ? eigener : AusPinsel();
}

ControlTemplatePtr ToggleSwitch::get_StandardVorlage() const {
  // One template serves all switches, so the lambda captures nothing and the bound functions get
  // their control as an argument.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ToggleSwitch>([](ToggleSwitch&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        const OstrelProperty<>* gedrueckt = IsPressedProperty;
        auto wurzel = std::make_shared<StackPanel>();
        wurzel->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
        auto gitter = std::make_shared<Grid>();
        gitter->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);

        auto pille = k.Teil(u"PART_Pille", std::make_shared<Border>());
        pille->SetValue(FrameworkElement::WidthProperty, PillenBreite);
        pille->SetValue(FrameworkElement::HeightProperty, PillenHoehe);
        // Half the height, 20 / 2 = 10, turns the short ends into half circles.
        pille->SetValue(Border::CornerRadiusProperty, CornerRadius(PillenHoehe / 2));
        pille->SetValue(Border::BorderThicknessProperty, Thickness(1));
        pille->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        k.Binde<graphics::BrushPtr>(pille.get(), Border::BackgroundProperty,
                                    [](Control& c) { return PillenFuellung(c); }, nullptr, OSTREL_SCHALTER_QUELLEN);
        k.Binde<graphics::BrushPtr>(pille.get(), Border::BorderBrushProperty,
                                    [](Control& c) { return PillenRand(c); }, nullptr, OSTREL_SCHALTER_QUELLEN);

        auto knopf = k.Teil(u"PART_Knopf", std::make_shared<Border>());
        knopf->SetValue(FrameworkElement::WidthProperty, Knopf);
        knopf->SetValue(FrameworkElement::HeightProperty, Knopf);
        knopf->SetValue(Border::CornerRadiusProperty, CornerRadius(Knopf / 2));
        // Left alignment makes the left margin the knob's position within the pill, which
        // KnopfRand relies on.
        knopf->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
        knopf->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        k.Binde<double>(knopf.get(), FrameworkElement::WidthProperty, [](Control& c) { return Durchmesser(c); },
                        nullptr, {gedrueckt});
        k.Binde<double>(knopf.get(), FrameworkElement::HeightProperty, [](Control& c) { return Durchmesser(c); },
                        nullptr, {gedrueckt});
        // The radius follows the diameter, 7 for 14, so the pressed knob stays round.
        k.Binde<CornerRadius>(knopf.get(), Border::CornerRadiusProperty,
                              [](Control& c) { return CornerRadius(Durchmesser(c) / 2); }, nullptr, {gedrueckt});
        k.Binde<Thickness>(knopf.get(), FrameworkElement::MarginProperty, [](Control& c) { return KnopfRand(c); },
                           Uebergang(), {IsCheckedProperty});
        k.Binde<graphics::BrushPtr>(knopf.get(), Border::BackgroundProperty,
                                    [](Control& c) { return KnopfFuellung(c); }, nullptr, OSTREL_SCHALTER_QUELLEN);
        // Both share one grid cell; the knob is added second so that it lies over the pill.
        gitter->get_Children().Add(pille.get());
        gitter->get_Children().Add(knopf.get());

        auto text = k.Teil(u"PART_Inhalt", std::make_shared<ContentPresenter>());
        text->SetValue(FrameworkElement::MarginProperty, Thickness(Beschriftungsabstand, 0, 0, 0));
        text->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        // Beschriftung may read any of these four properties; with one left out, its change would
        // leave an old label standing.
        k.Binde<Wert>(text.get(), ContentPresenter::ContentProperty, [](Control& c) { return Beschriftung(c); },
                      nullptr, {IsCheckedProperty, OnContentProperty, OffContentProperty, ContentProperty});
        wurzel->get_Children().Add(gitter.get());
        wurzel->get_Children().Add(text.get());
        return wurzel;
      });
  return vorlage;
}

}  // namespace ostrel::ui
