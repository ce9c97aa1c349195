/*
 * Implements a slider with two thumbs that select a span between a lower and an upper value, along
 * with its track and default template. Drag, key and pointer handlers work out a wished value and
 * pass it to SetzeGriff, which snaps and clamps it before setting the property. The property
 * callbacks then coerce the dependent properties through Nachziehen, and Geaendert reports the
 * settled pair as one event. Doppelbahn converts between values and positions along the track and
 * arranges rail, span and thumbs from the slider's current values. The handlers share aktivUnten_,
 * which names the thumb in use and is set by focus, drag start and a press on the track.
 */
#include "ui/controls/range_slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/druckform.h"
#include "base/runden.h"
#include "ui/controls/text/text_element.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/focus_manager.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {

namespace {
constexpr double Auto = std::numeric_limits<double>::quiet_NaN();
bool Endlich(const double& w) { return std::isfinite(w); }
// Zero is allowed; Einrasten takes a tick frequency of 0 as no snapping.
bool Schrittweite(const double& w) { return std::isfinite(w) && w >= 0; }
bool Senkrecht(const OstrelObject& o) {
  return o.GetValue(RangeSlider::OrientationProperty) == ui::Orientation::Vertical;
}
double Trennung(const OstrelObject& o) { return o.GetValue(RangeSlider::MinSeparationProperty); }
}  // namespace

std::string BereichGeaendertArgs::ToString() const {
  return Druckform("BereichGeaendertArgs")
      .Feld("AltUnten", AltUnten)
      .Feld("AltOben", AltOben)
      .Feld("NeuUnten", NeuUnten)
      .Feld("NeuOben", NeuOben)
      .Fertig();
}

// ----- properties ------------------------------------------------------------------

OstrelProperty<double>* const RangeSlider::MinimumProperty = OstrelProperty<>::Register<RangeSlider, double>(
    u"Minimum", {.Geaendert = [](OstrelObject& o, const double&, const double&) { Nachziehen(o, {MaximumProperty, LowerValueProperty, UpperValueProperty, LowerValueProperty}); },
                 .Pruefe = Endlich});
OstrelProperty<double>* const RangeSlider::MaximumProperty = OstrelProperty<>::Register<RangeSlider, double>(
    u"Maximum", {.Standardwert = 100,
                 .Geaendert =
                     [](OstrelObject& o, const double&, const double&) {
                       // Upper goes first because Lower is limited by it. With values 50 and 80
                       // and a separation of 10, lowering Maximum to 40 takes Upper to 40 and then
                       // Lower to min(50, 30) = 30.
                       Nachziehen(o, {UpperValueProperty, LowerValueProperty});
                     },
                 .Begrenze = [](OstrelObject& o, const double& w) { return std::max(w, o.GetValue(MinimumProperty)); },
                 .Pruefe = Endlich});
OstrelProperty<double>* const RangeSlider::LowerValueProperty = OstrelProperty<>::Register<RangeSlider, double>(
    u"LowerValue",
    {.Geaendert =
         [](OstrelObject& o, const double&, const double&) { Nachziehen(o, {UpperValueProperty}); },
     .Begrenze =
         [](OstrelObject& o, const double& w) {
           // Minimum is applied last and so beats the separation. With Upper at 50 and a
           // separation of 10, a wish of 45 becomes 40: Lower stops short of Upper and does not
           // push it.
           return std::max(std::min(w, o.GetValue(UpperValueProperty) - Trennung(o)), o.GetValue(MinimumProperty));
         },
     .Pruefe = Endlich});
OstrelProperty<double>* const RangeSlider::UpperValueProperty = OstrelProperty<>::Register<RangeSlider, double>(
    u"UpperValue",
    {.Standardwert = 100,
     .Geaendert =
         [](OstrelObject& o, const double&, const double&) { Nachziehen(o, {LowerValueProperty}); },
     .Begrenze =
         [](OstrelObject& o, const double& w) {
           // Mirrors Lower's rule, with Maximum applied last. A separation of 200 in a range of 0
           // to 100 leaves the pair at 0 and 100, closer together than the separation asks.
           return std::min(std::max(w, o.GetValue(LowerValueProperty) + Trennung(o)), o.GetValue(MaximumProperty));
         },
     .Pruefe = Endlich});
// A negative, infinite or NaN separation is coerced to 0, so the limits of Lower and Upper can use
// it without a check.
OstrelProperty<double>* const RangeSlider::MinSeparationProperty = OstrelProperty<>::Register<RangeSlider, double>(
    u"MinSeparation",
    {.Geaendert =
         [](OstrelObject& o, const double&, const double&) { Nachziehen(o, {UpperValueProperty, LowerValueProperty}); },
     .Begrenze = [](OstrelObject&, const double& w) { return std::isfinite(w) && w > 0 ? w : 0.0; }});
OstrelProperty<double>* const RangeSlider::SmallChangeProperty =
    OstrelProperty<>::Register<RangeSlider, double>(u"SmallChange", {.Standardwert = 1, .Pruefe = Schrittweite});
OstrelProperty<double>* const RangeSlider::LargeChangeProperty =
    OstrelProperty<>::Register<RangeSlider, double>(u"LargeChange", {.Standardwert = 10, .Pruefe = Schrittweite});
OstrelProperty<double>* const RangeSlider::TickFrequencyProperty =
    OstrelProperty<>::Register<RangeSlider, double>(u"TickFrequency", {.Standardwert = 1, .Pruefe = Schrittweite});
OstrelProperty<ui::TickPlacement>* const RangeSlider::TickPlacementProperty =
    OstrelProperty<>::Register<RangeSlider, ui::TickPlacement>(
        u"TickPlacement", {.Pruefe = [](const ui::TickPlacement& w) { return static_cast<std::uint8_t>(w) < 4; }});
OstrelProperty<bool>* const RangeSlider::IsSnapToTickEnabledProperty =
    OstrelProperty<>::Register<RangeSlider, bool>(u"IsSnapToTickEnabled");
OstrelProperty<ui::Orientation>* const RangeSlider::OrientationProperty =
    OstrelProperty<>::Register<RangeSlider, ui::Orientation>(
        u"Orientation",
        {.Geaendert =
             [](OstrelObject& o, const ui::Orientation&, const ui::Orientation&) {
               // The track's wished size swaps its axes with the orientation, so it has to be
               // measured again. bahn_ is null until a template has supplied the track.
               if (auto& b = static_cast<RangeSlider&>(o).bahn_) b->InvalidateMeasure();
             },
         .Pruefe = [](const ui::Orientation& w) { return static_cast<std::uint8_t>(w) < 2; }});
OstrelProperty<bool>* const RangeSlider::IsDirectionReversedProperty = OstrelProperty<>::Register<RangeSlider, bool>(
    u"IsDirectionReversed", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) {
      // Reversing moves the thumbs but leaves the wished size alone, so a new arrange is enough.
      if (auto& b = static_cast<RangeSlider&>(o).bahn_) b->InvalidateArrange();
    }});

const std::shared_ptr<const RessourcenSchluessel<double>>& RangeSlider::GriffGroesse() {
  static const auto k = RessourcenSchluessel<double>::Neu(u"Theme.BereichsreglerGriffGroesse");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<double>>& RangeSlider::Dicke() {
  static const auto k = RessourcenSchluessel<double>::Neu(u"Theme.BereichsreglerDicke");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& RangeSlider::SpurAus() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.BereichsreglerSpurAus");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& RangeSlider::TextSekundaer() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Fluent.TextSekundaer");
  return k;
}

// ----- the slider ------------------------------------------------------------------

RangeSlider::RangeSlider() {
  // The local static runs the registration once, when the first slider is made. The static_casts
  // rely on the handlers being registered for this class's type.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    // Focus belongs to the thumbs, whose constructor turns Focusable on; the GotFocus handler
    // below picks up which of them has it.
    UIElement::FocusableProperty->OverrideMetadata(typ, false);
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragStartedEvent, [](UIElement& e, ZiehArgs& a) { ZiehenBeginnt(static_cast<RangeSlider&>(e), a); });
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragDeltaEvent, [](UIElement& e, ZiehArgs& a) { Gezogen(static_cast<RangeSlider&>(e), a); });
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) { Taste(static_cast<RangeSlider&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerPressedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           Gedrueckt(static_cast<RangeSlider&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerMovedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           Bewegt(static_cast<RangeSlider&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerReleasedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           Losgelassen(static_cast<RangeSlider&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerCaptureLostEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           FangVerloren(static_cast<RangeSlider&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::GotFocusEvent, [](UIElement& e, RoutedEventArgs& a) { Fokus(static_cast<RangeSlider&>(e), a); },
        true);
    return true;
  }();
  (void)einmal;
}

RangeSlider::~RangeSlider() = default;

// Throws on an empty handler. The event object is made with the first subscriber, so Geaendert has
// to allow for null.
Abo RangeSlider::add_ValuesChanged(BereichHandler handler) {
  if (!handler) throw NullArgumentFehler("handler");
  if (!valuesChanged_) valuesChanged_ = std::make_unique<Ereignis<RangeSlider&, const BereichGeaendertArgs&>>();
  return valuesChanged_->Abonniere(std::move(handler));
}

// Coerces the dependent properties in the given order. Lower and Upper read each other, so
// Minimum's callback lists Lower before and after Upper: the second pass sees the settled Upper.
void RangeSlider::Nachziehen(OstrelObject& o, std::initializer_list<const OstrelProperty<double>*> folgen) {
  auto& s = static_cast<RangeSlider&>(o);
  // Nested changes report nothing: the outermost reports the pair once.
  ++s.tiefe_;
  // A coercion that changes a value runs that property's callback, which enters Nachziehen again
  // one level deeper. Raising Minimum from 0 to 60 with values 30 and 50 and no separation takes
  // both to 60, yet is reported once.
  for (const auto* p : folgen) s.CoerceValue(p);
  --s.tiefe_;
  Geaendert(s);
}

// Also called at nested levels, where it does no more than ask the track for a new arrange.
void RangeSlider::Geaendert(RangeSlider& s) {
  if (s.bahn_) s.bahn_->InvalidateArrange();
  if (s.tiefe_ > 0) return;
  const double unten = s.GetValue(LowerValueProperty), oben = s.GetValue(UpperValueProperty);
  // Compares with the last reported pair, so a bound that moved neither value raises nothing.
  if (unten == s.gemeldetUnten_ && oben == s.gemeldetOben_) return;
  const BereichGeaendertArgs a{s.gemeldetUnten_, s.gemeldetOben_, unten, oben};
  // Stored before raising, so a handler that sets a value again gets this pair as the old one. It
  // is stored without subscribers too, so a later subscriber does not see outdated old values.
  s.gemeldetUnten_ = unten;
  s.gemeldetOben_ = oben;
  if (!s.valuesChanged_ || !s.valuesChanged_->HatHandler()) return;
  // Keeps the slider alive while the handlers run, should one of them drop the last reference to
  // it.
  const std::shared_ptr<Visual> halt = s.weak_from_this().lock();
  try {
    s.valuesChanged_->Ausloesen(s, a);
  } catch (...) {
    // A handler's exception goes to MeldeAusnahme first and travels on to whoever changed the
    // value if that returns false.
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
  }
}

bool RangeSlider::get_SchieneSenkrecht() const { return Senkrecht(*this); }

// The name has to match the part that Baue registers.
void RangeSlider::OnApplyTemplate() { bahn_ = GetTemplateChild<Doppelbahn>(u"PART_Track"); }

// The interval a thumb may take, by the same rules as the coercion. The inner max and min keep the
// bounds in the order std::clamp requires: with Minimum 0, Upper 5 and a separation of 10, Lower
// gets 0 to 0, not 0 to -5.
std::pair<double, double> RangeSlider::Spielraum(bool unten) const {
  const double sep = Trennung(*this);
  if (unten) return {GetValue(MinimumProperty), std::max(GetValue(UpperValueProperty) - sep, GetValue(MinimumProperty))};
  return {std::min(GetValue(LowerValueProperty) + sep, GetValue(MaximumProperty)), GetValue(MaximumProperty)};
}

double RangeSlider::Einrasten(double wert) const {
  const double mi = GetValue(MinimumProperty), f = GetValue(TickFrequencyProperty);
  if (GetValue(IsSnapToTickEnabledProperty) && f > 0) wert = mi + RundeHalbWeg((wert - mi) / f) * f;
  return wert;
}

void RangeSlider::SetzeGriff(bool unten, double wert) {
  // std::clamp would let a NaN through, so the property is left as it is.
  if (!std::isfinite(wert)) return;
  const auto [a, b] = Spielraum(unten);
  // Snapping comes first so that the bounds have the last word. In a range of 0 to 98 with ticks
  // every 10, 96 snaps to 100 and is clamped to 98, which keeps the end reachable.
  SetValue(unten ? LowerValueProperty : UpperValueProperty, std::clamp(Einrasten(wert), a, b));
}

void RangeSlider::ZiehenBeginnt(RangeSlider& s, ZiehArgs& e) {
  auto* g = dynamic_cast<BereichsGriff*>(e.get_Source());
  // A source that is no BereichsGriff, or belongs to another slider, is ignored and its event left
  // unhandled.
  if (!g || g->get_Slider() != &s) return;
  e.set_Handled(true);
  s.aktivUnten_ = g->get_IstUnten();
  s.startWert_ = s.GetValue(s.aktivUnten_ ? LowerValueProperty : UpperValueProperty);
}

void RangeSlider::Gezogen(RangeSlider& s, ZiehArgs& e) {
  auto* g = dynamic_cast<BereichsGriff*>(e.get_Source());
  if (!g || g->get_Slider() != &s || !s.bahn_) return;
  e.set_Handled(true);
  // The shift is added to the value at the start of the drag, not to the current one, so snapping
  // and clamping do not accumulate. From 20, a shift worth 7 asks for 27 and snaps to 25 with
  // ticks every 5; a shift worth 9 then asks for 29, not 34.
  s.SetzeGriff(g->get_IstUnten(),
               s.startWert_ + s.bahn_->WertFuerVerschiebung(Senkrecht(s) ? e.AenderungY : e.AenderungX));
}

void RangeSlider::Taste(RangeSlider& s, KeyEventArgs& e) {
  if (e.get_Handled() || e.Modifikatoren != ModifierKeys::None) return;
  const bool unten = s.aktivUnten_;
  const double wert = s.GetValue(unten ? LowerValueProperty : UpperValueProperty);
  const double klein = s.GetValue(SmallChangeProperty), gross = s.GetValue(LargeChangeProperty);
  const double umkehr = s.GetValue(IsDirectionReversedProperty) ? -1 : 1;
  const auto [a, b] = s.Spielraum(unten);
  double ziel;
  switch (Schreibrichtung::Waagrecht(&s, e.Key)) {
    case Key::Right:
    case Key::Up: ziel = wert + umkehr * klein; break;
    case Key::Left:
    case Key::Down: ziel = wert - umkehr * klein; break;
    case Key::PageUp: ziel = wert + gross; break;
    case Key::PageDown: ziel = wert - gross; break;
    // Home and End go to the ends of this thumb's own interval. With values 20 and 60 and a
    // separation of 10, End takes Lower to 50, not to Maximum.
    case Key::Home: ziel = a; break;
    case Key::End: ziel = b; break;
    // Other keys stay unhandled; the keys above count as handled even when the thumb is already at
    // its limit.
    default: return;
  }
  e.set_Handled(true);
  s.SetzeGriff(unten, ziel);
}

void RangeSlider::Gedrueckt(RangeSlider& s, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links || s.folgt_ || !s.bahn_) return;
  const graphics::Point p = e.PositionIn(s.bahn_.get());
  const Rect& r = s.bahn_->get_Lage();
  // The negated form also rejects a NaN coordinate, for which the comparisons are false.
  if (!(p.X >= 0 && p.Y >= 0 && p.X <= r.Width && p.Y <= r.Height)) return;
  const double entlang = Senkrecht(s) ? p.Y : p.X;
  const double wert = s.bahn_->WertBei(entlang);
  const double du = std::abs(wert - s.GetValue(LowerValueProperty));
  const double dob = std::abs(wert - s.GetValue(UpperValueProperty));
  // The nearer thumb moves. The tie rule matters when both share a value: at 50 and 50, a press at
  // 30 picks Lower and one at 70 picks Upper, since the other thumb would be stopped by its
  // partner. Midway between separate thumbs, Upper moves.
  s.aktivUnten_ = du < dob || (du == dob && wert < s.GetValue(LowerValueProperty));
  e.set_Handled(true);
  s.SetzeGriff(s.aktivUnten_, wert);
  // The thumb has already moved here. Without the capture folgt_ stays false, and the press
  // remains a single jump.
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&s); v && v->Fange(&s, e.ZeigerId)) {
    s.folgt_ = true;
    s.zeiger_ = e.ZeigerId;
  }
}

void RangeSlider::Bewegt(RangeSlider& s, PointerEventArgs& e) {
  if (!s.folgt_ || e.ZeigerId != s.zeiger_ || !s.bahn_) return;
  e.set_Handled(true);
  const graphics::Point p = e.PositionIn(s.bahn_.get());
  // Uses the pointer's position, not a difference, so the thumb meets the pointer again after it
  // has been past the end of the track.
  s.SetzeGriff(s.aktivUnten_, s.bahn_->WertBei(Senkrecht(s) ? p.Y : p.X));
}

void RangeSlider::Losgelassen(RangeSlider& s, PointerEventArgs& e) {
  if (!s.folgt_ || e.ZeigerId != s.zeiger_) return;
  e.set_Handled(true);
  // Cleared before the release, so that a capture-lost event raised by it finds folgt_ false and
  // does nothing. zeiger_ is still needed for GibFrei and is reset afterwards.
  s.folgt_ = false;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&s)) v->GibFrei(&s, s.zeiger_);
  s.zeiger_ = 0;
}

// The capture is already gone, so nothing is released; the value stays where the last move left
// it.
void RangeSlider::FangVerloren(RangeSlider& s, PointerEventArgs& e) {
  if (!s.folgt_ || e.ZeigerId != s.zeiger_) return;
  s.folgt_ = false;
  s.zeiger_ = 0;
}

// Makes the keys move the focused thumb. Focus on another element inside the slider leaves the
// choice alone.
void RangeSlider::Fokus(RangeSlider& s, RoutedEventArgs& e) {
  if (auto* g = dynamic_cast<BereichsGriff*>(e.get_Source()); g && g->get_Slider() == &s) s.aktivUnten_ = g->get_IstUnten();
}

double RangeSlider::Griffgroesse(const Control& c) {
  double g = Standardgriff;
  // Sets g back because a resource that was found but is negative or not finite has overwritten
  // it. Zero is accepted.
  if (!c.TryFindResource(GriffGroesse(), g) || !std::isfinite(g) || g < 0) g = Standardgriff;
  return g;
}

// Builds the tick bar for one side. A null context throws, and so does the dynamic_cast if the
// control is not a RangeSlider.
std::shared_ptr<TickBar> RangeSlider::Teilstriche(VorlagenKontext* k, ui::TickPlacement seite) {
  if (!k) throw NullArgumentFehler("k");
  auto& s = dynamic_cast<RangeSlider&>(k->get_Control());
  auto t = std::make_shared<TickBar>();
  t->SetValue(FrameworkElement::MarginProperty, Thickness(0));
  // Read once while the template is built, by the same lookup that sizes the thumbs in Baue; it is
  // set, not bound.
  t->SetValue(TickBar::ReservedSpaceProperty, Griffgroesse(s));
  k->Binde<double>(t.get(), TickBar::MinimumProperty, MinimumProperty);
  k->Binde<double>(t.get(), TickBar::MaximumProperty, MaximumProperty);
  k->Binde<double>(t.get(), TickBar::TickFrequencyProperty, TickFrequencyProperty);
  k->Binde<ui::Orientation>(t.get(), TickBar::OrientationProperty, OrientationProperty);
  k->Binde<graphics::BrushPtr>(t.get(), TickBar::FillProperty, [](Control& c) {
    RessourcenWert<const graphics::Brush> thema;
    if (c.TryFindResource(TextSekundaer(), thema) && thema) return graphics::BrushPtr(thema);
    return TextElement::WirksamerVordergrund(&c);
  }, nullptr, {TextElement::ForegroundProperty});
  // The same rule as Doppelbahn::Umgekehrt, so that the ticks run in the track's direction. The
  // two have to change together.
  k->Binde<bool>(t.get(), TickBar::IsDirectionReversedProperty, [](Control& c) {
    return Senkrecht(c) != c.GetValue(IsDirectionReversedProperty);
  }, nullptr, {OrientationProperty, IsDirectionReversedProperty});
  // seite is captured by value because the binding may evaluate this after Teilstriche has
  // returned.
  k->Binde<Visibility>(t.get(), Visual::VisibilityProperty, [seite](Control& c) {
    const ui::TickPlacement p = c.GetValue(TickPlacementProperty);
    return p == seite || p == ui::TickPlacement::Both ? Visibility::Visible : Visibility::Collapsed;
  }, nullptr, {TickPlacementProperty});
  // The bar has a fixed size across the track and Auto along it; this binding and the next swap
  // roles with the orientation.
  k->Binde<double>(t.get(), FrameworkElement::WidthProperty,
                   [](Control& c) { return Senkrecht(c) ? Slider::Strichhoehe : Auto; }, nullptr,
                   {OrientationProperty});
  k->Binde<double>(t.get(), FrameworkElement::HeightProperty,
                   [](Control& c) { return Senkrecht(c) ? Auto : Slider::Strichhoehe; }, nullptr,
                   {OrientationProperty});
  const bool oben = seite == ui::TickPlacement::TopLeft;
  k->Binde<Dock>(t.get(), DockPanel::DockProperty, [oben](Control& c) {
    return Senkrecht(c) ? (oben ? Dock::Left : Dock::Right) : (oben ? Dock::Top : Dock::Bottom);
  }, nullptr, {OrientationProperty});
  return t;
}

// Puts the two tick bars and the track into a DockPanel. A griffvorlage that is not null replaces
// the thumbs' template.
std::shared_ptr<FrameworkElement> RangeSlider::Baue(VorlagenKontext* k, ControlTemplatePtr griffvorlage) {
  if (!k) throw NullArgumentFehler("k");
  auto& s = dynamic_cast<RangeSlider&>(k->get_Control());
  const double groesse = Griffgroesse(s);
  auto vordergrund = [](Control& c) { return TextElement::WirksamerVordergrund(&c); };
  auto aus = [](Control& c) -> graphics::BrushPtr {
    RessourcenWert<const graphics::Brush> thema;
    // Without the resource the disabled rail and span get a null brush.
    return c.TryFindResource(SpurAus(), thema) ? graphics::BrushPtr(thema) : nullptr;
  };
  auto griff = [&](bool unten) {
    auto g = k->Teil(unten ? u"PART_LowerThumb" : u"PART_UpperThumb", std::make_shared<BereichsGriff>(&s, unten));
    if (griffvorlage) g->SetValue(Control::TemplateProperty, griffvorlage);
    g->SetValue(FrameworkElement::WidthProperty, groesse);
    g->SetValue(FrameworkElement::HeightProperty, groesse);
    g->SetValue(Control::CornerRadiusProperty, CornerRadius(groesse / 2));
    k->Binde<graphics::BrushPtr>(g.get(), Control::BackgroundProperty, vordergrund, nullptr,
                                 {TextElement::ForegroundProperty});
    return g;
  };
  auto unten = griff(true);
  auto oben = griff(false);
  auto schiene = std::make_shared<Border>();
  k->Binde<graphics::BrushPtr>(schiene.get(), Border::BackgroundProperty, [aus](Control& c) {
    return c.GetValue(UIElement::IsEnabledProperty) ? c.GetValue(Control::BackgroundProperty) : aus(c);
  }, nullptr, {UIElement::IsEnabledProperty, Control::BackgroundProperty});
  auto spanne = std::make_shared<Border>();
  k->Binde<graphics::BrushPtr>(spanne.get(), Border::BackgroundProperty, [aus](Control& c) {
    return c.GetValue(UIElement::IsEnabledProperty) ? TextElement::WirksamerVordergrund(&c) : aus(c);
  }, nullptr, {UIElement::IsEnabledProperty, TextElement::ForegroundProperty});
  auto bahn = k->Teil(u"PART_Track", std::make_shared<Doppelbahn>(&s, schiene, spanne, unten, oben));
  auto erste = Teilstriche(k, ui::TickPlacement::TopLeft);
  auto zweite = Teilstriche(k, ui::TickPlacement::BottomRight);
  auto tafel = std::make_shared<DockPanel>();
  tafel->get_Children().Add(erste.get());
  tafel->get_Children().Add(zweite.get());
  tafel->get_Children().Add(bahn.get());
  return tafel;
}

ControlTemplatePtr RangeSlider::get_StandardVorlage() const {
  // One template object is shared by all sliders, which is why Baue takes the slider from its
  // context.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<RangeSlider>([](RangeSlider&, VorlagenKontext& k) { return Baue(&k); });
  return vorlage;
}

// ----- thumbs and track ------------------------------------------------------------

BereichsGriff::BereichsGriff(RangeSlider* slider, bool unten) : slider_(slider), unten_(unten) {
  SetValue(UIElement::FocusableProperty, true);
}

Doppelbahn::Doppelbahn(RangeSlider* slider, std::shared_ptr<Border> schiene, std::shared_ptr<Border> spanne,
                       std::shared_ptr<BereichsGriff> unten, std::shared_ptr<BereichsGriff> oben)
    : slider_(slider),
      schiene_(std::move(schiene)),
      spanne_(std::move(spanne)),
      unten_(std::move(unten)),
      oben_(std::move(oben)) {
  for (Visual* v : {static_cast<Visual*>(schiene_.get()), static_cast<Visual*>(spanne_.get()),
                    static_cast<Visual*>(unten_.get()), static_cast<Visual*>(oben_.get())})
    if (v) AddVisualChild(v);
}

double Doppelbahn::Dicke() const {
  double d = Standarddicke;
  if (!slider_ || !slider_->TryFindResource(RangeSlider::Dicke(), d) || !std::isfinite(d) || d < 0) d = Standarddicke;
  return d;
}

// Across the track the wish is the larger of rail thickness and thumb size. Along it the wish is
// 0, so the length has to come from the parent. A horizontal track with a rail of 4 and thumbs of
// 20 returns 0 by 20.
graphics::Size Doppelbahn::MeasureOverride(double width, double height) {
  double quer = Dicke();
  for (UIElement* e : {static_cast<UIElement*>(unten_.get()), static_cast<UIElement*>(oben_.get())}) {
    if (!e) continue;
    e->Measure(width, height);
    const graphics::Size w = e->get_Wunschgroesse();
    quer = std::max(quer, slider_ && Senkrecht(*slider_) ? w.Width : w.Height);
  }
  if (schiene_) schiene_->Measure(width, height);
  if (spanne_) spanne_->Measure(width, height);
  return slider_ && Senkrecht(*slider_) ? graphics::Size{quer, 0} : graphics::Size{0, quer};
}

double Doppelbahn::Laenge() const {
  // The size of the running arrange, else the last one (the placement is set after it).
  const graphics::Size g = groesse_ ? *groesse_ : graphics::Size{get_Lage().Width, get_Lage().Height};
  return slider_ && Senkrecht(*slider_) ? g.Height : g.Width;
}
// The lower thumb stands for both, which relies on Baue giving them the same size. The limit to
// Laenge keeps the free length from going negative.
double Doppelbahn::Griff() const {
  if (!unten_) return 0;
  const graphics::Size w = unten_->get_Wunschgroesse();
  return std::min(slider_ && Senkrecht(*slider_) ? w.Height : w.Width, Laenge());
}
// Positions grow downward, so a vertical track is flipped to put Minimum at the bottom;
// IsDirectionReversed flips it back.
bool Doppelbahn::Umgekehrt() const {
  return slider_ && (Senkrecht(*slider_) != slider_->GetValue(RangeSlider::IsDirectionReversedProperty));
}

// Gives the thumb's centre, with half a thumb kept free at both ends. At length 220, thumb 20 and
// range 0 to 100, the value 25 lies at 10 + 0.25 * 200 = 60, or at 160 when flipped.
double Doppelbahn::Lage(double wert) const {
  if (!slider_) return 0;
  const double mi = slider_->GetValue(RangeSlider::MinimumProperty);
  const double r = slider_->GetValue(RangeSlider::MaximumProperty) - mi;
  double f = r > 0 ? std::clamp((wert - mi) / r, 0.0, 1.0) : 0;
  if (Umgekehrt()) f = 1 - f;
  const double T = Griff();
  return T / 2 + f * (Laenge() - T);
}

// The inverse of Lage: with the same numbers, 60 gives (60 - 10) / 200 = 0.25 and so 25. With no
// free length the result is Minimum, or Maximum when flipped.
double Doppelbahn::WertBei(double entlang) const {
  if (!slider_) return 0;
  const double T = Griff(), frei = Laenge() - T;
  const double mi = slider_->GetValue(RangeSlider::MinimumProperty);
  const double r = slider_->GetValue(RangeSlider::MaximumProperty) - mi;
  double f = frei > 0 ? std::clamp((entlang - T / 2) / frei, 0.0, 1.0) : 0;
  if (Umgekehrt()) f = 1 - f;
  return mi + f * std::max(r, 0.0);
}

// Converts a distance, so neither the half thumb nor Minimum enters: 30 along a free length of 200
// over a range of 100 is 15, or -15 when flipped. If there is no free length or no range, the 0
// keeps a drag at its start value.
double Doppelbahn::WertFuerVerschiebung(double d) const {
  if (!slider_) return 0;
  const double frei = Laenge() - Griff();
  const double r = slider_->GetValue(RangeSlider::MaximumProperty) - slider_->GetValue(RangeSlider::MinimumProperty);
  if (!(frei > 0) || !(r > 0) || !std::isfinite(d)) return 0;
  const double w = d * r / frei * (Umgekehrt() ? -1 : 1);
  return std::isfinite(w) ? w : 0;
}

graphics::Size Doppelbahn::ArrangeOverride(double width, double height) {
  // Set before Griff and Lage are called, which would otherwise place the thumbs by the previous
  // size.
  groesse_ = graphics::Size{width, height};
  // Its destructor empties groesse_ on the way out, an exception included, so that later calls go
  // by get_Lage again.
  struct Vergiss {
    std::optional<graphics::Size>& g;
    ~Vergiss() { g.reset(); }
  } vergiss{groesse_};
  const bool s = slider_ && Senkrecht(*slider_);
  const double quer = s ? width : height;
  const double d = std::min(Dicke(), quer);
  const double T = Griff();
  auto lege = [&](UIElement* e, double anfang, double laenge, double dicke) {
    if (!e) return;
    laenge = std::max(laenge, 0.0);
    // Centres the part across the track: a rail of 4 in a width of 20 starts at 8.
    const double q = (quer - dicke) / 2;
    if (s)
      e->Arrange(q, anfang, dicke, laenge);
    else
      e->Arrange(anfang, q, laenge, dicke);
  };
  lege(schiene_.get(), 0, s ? height : width, d);
  if (slider_) {
    const double a = Lage(slider_->GetValue(RangeSlider::LowerValueProperty));
    const double b = Lage(slider_->GetValue(RangeSlider::UpperValueProperty));
    // On a flipped track a lies beyond b, so the smaller of the two starts the span, which runs
    // from thumb centre to thumb centre.
    lege(spanne_.get(), std::min(a, b), std::abs(b - a), d);
    lege(unten_.get(), a - T / 2, T, std::min(T, quer));
    lege(oben_.get(), b - T / 2, T, std::min(T, quer));
  }
  return {width, height};
}

// The whole rectangle counts as a hit, not just the thin rail and the thumbs, so a press beside
// the rail is a hit too. Gedrueckt accepts the same inclusive bounds.
bool Doppelbahn::HitTestCore(double x, double y) {
  return x >= 0 && y >= 0 && x <= get_Lage().Width && y <= get_Lage().Height;
}

}  // namespace ostrel::ui
