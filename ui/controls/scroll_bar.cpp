/*
 * Turns clicks on line and page buttons and drags of the thumb into changes of one Value, kept
 * between Minimum and Maximum. The template names its parts, OnApplyTemplate picks them up, and
 * the class handlers compare an event's source with those parts to choose the step. The new Value
 * reaches the track through the template's bindings, so the handlers never move the thumb
 * themselves. A drag has to pass ZiehenBeginnt first, because Gezogen measures from the value
 * stored there.
 */
#include "ui/controls/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/text/text_element.h"
#include "ui/layout/bildlaufleiste.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {

namespace {
// NaN marks a width or height left to the layout; the template binds it to the side that is not
// fixed at Dicke.
constexpr double Auto = std::numeric_limits<double>::quiet_NaN();
bool Senkrecht(const OstrelObject& o) { return o.GetValue(ScrollBar::OrientationProperty) == ui::Orientation::Vertical; }
}  // namespace

// The button names depend on the direction, so a change renames them as well as asking for a new
// measure. Before a template is applied the parts are null and BenenneKnoepfe passes over them.
OstrelProperty<ui::Orientation>* const ScrollBar::OrientationProperty =
    OstrelProperty<>::Register<ScrollBar, ui::Orientation>(
        u"Orientation", {.Standardwert = ui::Orientation::Vertical,
                         .Geaendert =
                             [](OstrelObject& o, const ui::Orientation&, const ui::Orientation&) {
                               auto& s = static_cast<ScrollBar&>(o);
                               s.InvalidateMeasure();
                               s.BenenneKnoepfe();
                             },
                         .Pruefe = [](const ui::Orientation& w) { return static_cast<std::uint8_t>(w) < 2; }});
// Zero passes the check; negative, infinite and NaN sizes fail it and so stay out of the track's
// arithmetic.
OstrelProperty<double>* const ScrollBar::ViewportSizeProperty = OstrelProperty<>::Register<ScrollBar, double>(
    u"ViewportSize", {.Pruefe = [](const double& w) { return std::isfinite(w) && w >= 0; }});

const graphics::BrushPtr& ScrollBar::Durchsichtig() {
  static const graphics::BrushPtr p = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{0, 0, 0, 0});
  return p;
}
const graphics::BrushPtr& ScrollBar::Griffpinsel() {
  static const graphics::BrushPtr p =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0x8A, 0x8A, 0x8A});
  return p;
}

// The border shows the button's background and has no child, so content set on such a button is
// not displayed.
const ControlTemplatePtr& ScrollBar::Knopfvorlage() {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Control>([](Control&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto b = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(b.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        return b;
      });
  return vorlage;
}

// Hands over a factory and the property objects, so the scroll viewers can create and drive a bar
// without knowing its type.
void ScrollBar::Anmelden() {
  Bildlaufleisten::Registriere({.Neu = [] { return std::static_pointer_cast<FrameworkElement>(std::make_shared<ScrollBar>()); },
                                .Orientation = OrientationProperty,
                                .SmallChange = SmallChangeProperty,
                                .Maximum = MaximumProperty,
                                .ViewportSize = ViewportSizeProperty,
                                .LargeChange = LargeChangeProperty,
                                .Value = ValueProperty});
}

// Runs as the argument of the base constructor, so the focus default and the handlers are in place
// before the first bar exists. The static local limits it to one run; a second one would register
// the handlers twice and a click would be dispatched to them again.
const Typ& ScrollBar::Vorbereitet() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, false);
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, ButtonBase::ClickEvent, [](UIElement& e, RoutedEventArgs& a) { Geklickt(static_cast<ScrollBar&>(e), a); });
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragStartedEvent, [](UIElement& e, ZiehArgs& a) { ZiehenBeginnt(static_cast<ScrollBar&>(e), a); });
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragDeltaEvent, [](UIElement& e, ZiehArgs& a) { Gezogen(static_cast<ScrollBar&>(e), a); });
    return true;
  }();
  (void)einmal;
  return KlassenTyp();
}

ScrollBar::ScrollBar() : RangeBase(Vorbereitet()) {
  auto& d = AutomationDaten::Von(this);
  d.set_Rolle(AutomationRolle::Bildlaufleiste);
  d.set_Aktionen(AutomationAktionen::WertSetzen | AutomationAktionen::Blaettern);
}

// The names come last, since BenenneKnoepfe works on the pointers fetched here. The handlers
// compare against the same pointers, so parts of an earlier template no longer match.
void ScrollBar::OnApplyTemplate() {
  bahn_ = GetTemplateChild<Track>(u"PART_Track", true);
  zurueck_ = GetTemplateChild<RepeatButton>(u"PART_ZeileZurueck");
  vor_ = GetTemplateChild<RepeatButton>(u"PART_ZeileVor");
  BenenneKnoepfe();
}

// Gives automation a spoken name for buttons that carry no text. It is called after a template is
// applied and after a change of direction; missing parts are skipped.
void ScrollBar::BenenneKnoepfe() {
  const bool s = Senkrecht(*this);
  auto nenne = [](UIElement* e, const char16_t* name) {
    if (e) AutomationDaten::Von(e).set_Name(name);
  };
  nenne(zurueck_.get(), s ? u"Zeile nach oben" : u"Spalte nach links");
  nenne(vor_.get(), s ? u"Zeile nach unten" : u"Spalte nach rechts");
  if (bahn_) {
    nenne(bahn_->get_DecreaseButton().get(), s ? u"Seite nach oben" : u"Seite nach links");
    nenne(bahn_->get_IncreaseButton().get(), s ? u"Seite nach unten" : u"Seite nach rechts");
  }
}

// A step past an end stops there: with a Maximum of 100, a Value of 95 and a step of 10 give 100.
void ScrollBar::Schritt(double schritt) {
  const double w = std::clamp(GetValue(ValueProperty) + schritt, GetValue(MinimumProperty), GetValue(MaximumProperty));
  SetValue(ValueProperty, w);
}

// The source is matched by identity with the four buttons, line buttons moving by SmallChange and
// page areas by LargeChange. A click from anything else stays unhandled and can travel on to outer
// elements.
void ScrollBar::Geklickt(ScrollBar& s, RoutedEventArgs& e) {
  const OstrelObject* q = e.get_Source();
  if (!q) return;
  double schritt;
  if (s.zurueck_ && q == s.zurueck_.get())
    schritt = -s.GetValue(SmallChangeProperty);
  else if (s.vor_ && q == s.vor_.get())
    schritt = s.GetValue(SmallChangeProperty);
  else if (s.bahn_ && s.bahn_->get_DecreaseButton() && q == s.bahn_->get_DecreaseButton().get())
    schritt = -s.GetValue(LargeChangeProperty);
  else if (s.bahn_ && s.bahn_->get_IncreaseButton() && q == s.bahn_->get_IncreaseButton().get())
    schritt = s.GetValue(LargeChangeProperty);
  else
    return;
  e.set_Handled(true);
  s.Schritt(schritt);
}

// Keeps the value at the start of the drag as the fixed point for Gezogen. Drags of thumbs other
// than the track's own are ignored.
void ScrollBar::ZiehenBeginnt(ScrollBar& s, ZiehArgs& e) {
  if (!s.bahn_ || !s.bahn_->get_Thumb() || e.get_Source() != s.bahn_->get_Thumb().get()) return;
  e.set_Handled(true);
  s.startWert_ = s.GetValue(ValueProperty);
}

// The displacement is added to the start value, not to the current one, so it has to be the total
// since the drag began. From 20, displacements worth 10 and then 15 give 30 and then 35, not 45.
void ScrollBar::Gezogen(ScrollBar& s, ZiehArgs& e) {
  if (!s.bahn_ || !s.bahn_->get_Thumb() || e.get_Source() != s.bahn_->get_Thumb().get()) return;
  e.set_Handled(true);
  const double w = std::clamp(s.startWert_ + s.bahn_->WertFuerVerschiebung(e.AenderungX, e.AenderungY),
                              s.GetValue(MinimumProperty), s.GetValue(MaximumProperty));
  s.SetValue(ValueProperty, w);
}

// Shared by line buttons and page areas. The buttons take no focus, and the zero minimum sizes and
// padding let a page area shrink to nothing when the thumb reaches its end.
std::shared_ptr<RepeatButton> ScrollBar::Schaltflaeche() {
  auto k = std::make_shared<RepeatButton>();
  k->SetValue(Control::TemplateProperty, Knopfvorlage());
  k->SetValue(Control::BackgroundProperty, Durchsichtig());
  k->SetValue(UIElement::FocusableProperty, false);
  k->SetValue(FrameworkElement::MinWidthProperty, 0.0);
  k->SetValue(FrameworkElement::MinHeightProperty, 0.0);
  k->SetValue(Control::PaddingProperty, Thickness(0));
  k->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
  k->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Stretch);
  return k;
}

std::shared_ptr<Track> ScrollBar::Bahn(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto griff = std::make_shared<Thumb>();
  // The thumb takes the bar's foreground and falls back to the grey brush when that is null, so it
  // stays visible. The list at the end names the property the result depends on.
  k->Binde<graphics::BrushPtr>(griff.get(), Control::BackgroundProperty, [](Control& c) {
    auto vorn = c.GetValue(TextElement::ForegroundProperty);
    return vorn ? vorn : Griffpinsel();
  }, nullptr, {TextElement::ForegroundProperty});
  k->Binde<CornerRadius>(griff.get(), Control::CornerRadiusProperty, Control::CornerRadiusProperty);
  // The name must match the one OnApplyTemplate asks for, otherwise clicks on the page areas and
  // drags find no track.
  auto bahn = k->Teil(u"PART_Track", std::make_shared<Track>());
  bahn->set_DecreaseButton(Schaltflaeche());
  bahn->set_IncreaseButton(Schaltflaeche());
  bahn->set_Thumb(griff);
  k->Binde<ui::Orientation>(bahn.get(), Track::OrientationProperty, OrientationProperty);
  k->Binde<double>(bahn.get(), Track::MinimumProperty, MinimumProperty);
  k->Binde<double>(bahn.get(), Track::MaximumProperty, MaximumProperty);
  k->Binde<double>(bahn.get(), Track::ValueProperty, ValueProperty);
  k->Binde<double>(bahn.get(), Track::ViewportSizeProperty, ViewportSizeProperty);
  return bahn;
}

ControlTemplatePtr ScrollBar::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ScrollBar>([](ScrollBar&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto tafel = std::make_shared<DockPanel>();
        k.Binde<graphics::BrushPtr>(tafel.get(), Panel::BackgroundProperty, Control::BackgroundProperty);
        // Across its direction the bar is 16 units thick, along it the size is open: a vertical
        // bar has width 16 and height NaN, a horizontal one the reverse.
        k.Binde<double>(tafel.get(), FrameworkElement::WidthProperty,
                        [](Control& c) { return Senkrecht(c) ? Dicke : Auto; }, nullptr, {OrientationProperty});
        k.Binde<double>(tafel.get(), FrameworkElement::HeightProperty,
                        [](Control& c) { return Senkrecht(c) ? Auto : Dicke; }, nullptr, {OrientationProperty});
        auto zurueck = k.Teil(u"PART_ZeileZurueck", Schaltflaeche());
        auto vor = k.Teil(u"PART_ZeileVor", Schaltflaeche());
        // The line buttons swap the two sides: here the length along the bar is fixed at 16 and
        // the cross size follows the panel.
        for (auto* knopf : {zurueck.get(), vor.get()}) {
          k.Binde<double>(knopf, FrameworkElement::WidthProperty,
                          [](Control& c) { return Senkrecht(c) ? Auto : Dicke; }, nullptr, {OrientationProperty});
          k.Binde<double>(knopf, FrameworkElement::HeightProperty,
                          [](Control& c) { return Senkrecht(c) ? Dicke : Auto; }, nullptr, {OrientationProperty});
        }
        k.Binde<Dock>(zurueck.get(), DockPanel::DockProperty,
                      [](Control& c) { return Senkrecht(c) ? Dock::Top : Dock::Left; }, nullptr, {OrientationProperty});
        k.Binde<Dock>(vor.get(), DockPanel::DockProperty,
                      [](Control& c) { return Senkrecht(c) ? Dock::Bottom : Dock::Right; }, nullptr,
                      {OrientationProperty});
        auto bahn = Bahn(&k);
        // The docked line buttons go in before the track, which has no Dock binding and is meant
        // to take the space left between them.
        tafel->get_Children().Add(zurueck.get());
        tafel->get_Children().Add(vor.get());
        tafel->get_Children().Add(bahn.get());
        return tafel;
      });
  return vorlage;
}

}  // namespace ostrel::ui
