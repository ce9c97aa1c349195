/*
 * Lets keys, page clicks, thumb drags and presses on the track set one Value between Minimum and
 * Maximum, and draws the rail on both sides of the thumb. Input arrives through class handlers
 * registered once for the type; they work out a target, usually snap it with Einrasten, and hand
 * it to SetzeWert. Template bindings carry the result to the track and the tick bars. A thumb drag
 * builds on the value stored at its start, while a press on the track holds the pointer capture
 * until release or loss. Without a track part, only the keys still change the value.
 */
#include "ui/controls/slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/runden.h"
#include "ui/controls/text/text_element.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/focus_manager.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {

namespace {
// NaN marks a width or height left to the layout, used for the tick bars along the slider's
// direction.
constexpr double Auto = std::numeric_limits<double>::quiet_NaN();
bool Senkrecht(const OstrelObject& o) { return o.GetValue(Slider::OrientationProperty) == ui::Orientation::Vertical; }
void Neuzeichnen(OstrelObject& o) { static_cast<Visual&>(o).InvalidateVisual(); }
// Check for thicknesses and tick distances. Zero is allowed on purpose by the callers: Balken then
// yields no bar and Einrasten does not snap.
bool Schrittweite(const double& w) { return std::isfinite(w) && w >= 0; }
}  // namespace

// ----- Schiene ---------------------------------------------------------------------

OstrelProperty<graphics::BrushPtr>* const Schiene::FuellungProperty =
    OstrelProperty<>::Register<Schiene, graphics::BrushPtr>(
        u"Fuellung",
        {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) { Neuzeichnen(o); }});
OstrelProperty<double>* const Schiene::DickeProperty = OstrelProperty<>::Register<Schiene, double>(
    u"Dicke", {.Standardwert = 4,
               .Geaendert = [](OstrelObject& o, const double&, const double&) { Neuzeichnen(o); },
               .Pruefe = Schrittweite});

// Climbs the visual parents, at most HoechsteSuche of them, and asks the nearest one that knows a
// direction. The rail sits inside a button's template inside the track, so the slider is several
// levels up. An empty result leaves the choice to OnRender.
std::optional<bool> Schiene::Richtung() const {
  const Visual* v = get_VisualParent();
  for (std::int32_t i = 0; v && i < HoechsteSuche; ++i, v = v->get_VisualParent())
    if (const auto* geber = dynamic_cast<const IRichtungsgeber*>(v)) return geber->get_SchieneSenkrecht();
  return std::nullopt;
}

// Gives the bar's rectangle inside a rail of w by h, over its full length. For 100 by 20 and a
// thickness of 4, lying flat, that is x 0, y 8, width 100, height 4. The negated comparisons also
// turn away NaN, which a plain test for w <= 0 would let through.
std::optional<Rect> Schiene::Balken(double w, double h, double d, bool senkrecht) noexcept {
  if (!(w > 0) || !(h > 0) || !(d > 0)) return std::nullopt;
  // Clamped to the rail's cross size and centred on what is left, so a bar thicker
  // than the rail fills it instead of starting outside.
  if (senkrecht) {
    const double breite = std::min(d, w);
    return Rect{(w - breite) / 2, 0, breite, h};
  }
  const double hoehe = std::min(d, h);
  return Rect{0, (h - hoehe) / 2, w, hoehe};
}

void Schiene::OnRender(DrawingContext& kontext) {
  const graphics::BrushPtr fuellung = GetValue(FuellungProperty);
  if (!fuellung) return;
  const double w = get_Lage().Width, h = get_Lage().Height, d = GetValue(DickeProperty);
  // Width against height decides only when no parent gives a direction. This matters near the ends
  // of the track, where a horizontal rail can be narrower than it is high and would otherwise be
  // taken for a vertical one.
  const auto balken = Balken(w, h, d, Richtung().value_or(w < h));
  if (!balken) return;
  kontext.DrawRoundedRectangle(fuellung, nullptr, *balken, d / 2, d / 2);
}

// ----- Slider ----------------------------------------------------------------------

OstrelProperty<ui::Orientation>* const Slider::OrientationProperty = OstrelProperty<>::Register<Slider, ui::Orientation>(
    u"Orientation", {.Standardwert = ui::Orientation::Horizontal,
                     .Pruefe = [](const ui::Orientation& w) { return static_cast<std::uint8_t>(w) < 2; }});
OstrelProperty<bool>* const Slider::IsDirectionReversedProperty =
    OstrelProperty<>::Register<Slider, bool>(u"IsDirectionReversed");
// A frequency of 0 turns snapping off even while IsSnapToTickEnabled is set, since it would
// otherwise be a divisor of zero.
OstrelProperty<double>* const Slider::TickFrequencyProperty =
    OstrelProperty<>::Register<Slider, double>(u"TickFrequency", {.Standardwert = 1, .Pruefe = Schrittweite});
OstrelProperty<ui::TickPlacement>* const Slider::TickPlacementProperty =
    OstrelProperty<>::Register<Slider, ui::TickPlacement>(
        u"TickPlacement", {.Pruefe = [](const ui::TickPlacement& w) { return static_cast<std::uint8_t>(w) < 4; }});
OstrelProperty<bool>* const Slider::IsSnapToTickEnabledProperty =
    OstrelProperty<>::Register<Slider, bool>(u"IsSnapToTickEnabled");
// While this is on, a left press beside the thumb goes to VorDruck; when off, the press is left to
// the page buttons and ends in Geklickt.
OstrelProperty<bool>* const Slider::IsMoveToPointEnabledProperty =
    OstrelProperty<>::Register<Slider, bool>(u"IsMoveToPointEnabled", {.Standardwert = true});

// A grey of alpha 114, about 45 percent opaque, for the part of the rail after the thumb when the
// slider has no background of its own.
const graphics::BrushPtr& Slider::Schienenpinsel() {
  static const graphics::BrushPtr p =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{114, 128, 128, 128});
  return p;
}

// The button's background becomes the rail's fill, so Bahn can colour the two sides of the thumb
// just by binding the buttons' backgrounds.
const ControlTemplatePtr& Slider::Schienenvorlage() {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Control>([](Control&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto s = std::make_shared<Schiene>();
        k.Binde<graphics::BrushPtr>(s.get(), Schiene::FuellungProperty, Control::BackgroundProperty);
        return s;
      });
  return vorlage;
}

// Runs as the argument of the base constructor, so defaults and handlers exist before the first
// slider is built. The static local keeps it to one run, as a second would register the handlers
// twice. The handlers belong to this type and its subclasses, which is what makes the casts to
// Slider& hold.
const Typ& Slider::Vorbereitet() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    MaximumProperty->OverrideMetadata(typ, 10.0);
    UIElement::FocusableProperty->OverrideMetadata(typ, true);
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) { Taste(static_cast<Slider&>(e), a); });
    // The preview event travels from the outside inwards, so the slider sees the press before the
    // page buttons and the thumb, and can take it from them.
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PreviewPointerPressedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           VorDruck(static_cast<Slider&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerMovedEvent, [](UIElement& e, PointerEventArgs& a) { Bewegt(static_cast<Slider&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerReleasedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           Losgelassen(static_cast<Slider&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerCaptureLostEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           FangVerloren(static_cast<Slider&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, ButtonBase::ClickEvent, [](UIElement& e, RoutedEventArgs& a) { Geklickt(static_cast<Slider&>(e), a); });
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragStartedEvent, [](UIElement& e, ZiehArgs& a) { ZiehenBeginnt(static_cast<Slider&>(e), a); });
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragDeltaEvent, [](UIElement& e, ZiehArgs& a) { Gezogen(static_cast<Slider&>(e), a); });
    return true;
  }();
  (void)einmal;
  return KlassenTyp();
}

Slider::Slider() : RangeBase(Vorbereitet()) {}

// Answers the rails' search in Schiene::Richtung.
bool Slider::get_SchieneSenkrecht() const { return Senkrecht(*this); }

// The result may be null with a custom template, so the pointer handlers and WertBei test bahn_
// before using it.
void Slider::OnApplyTemplate() { bahn_ = GetTemplateChild<Track>(u"PART_Track"); }

// Positions grow downwards, so a vertical track must run backwards to have its Maximum at the top.
// Vertical and not reversed gives true, vertical and reversed gives false; a horizontal track just
// follows the property.
bool Slider::BahnUmgekehrt(const Control& c) { return Senkrecht(c) != c.GetValue(IsDirectionReversedProperty); }

Visibility Slider::StrichSichtbar(const Control& c, ui::TickPlacement seite) {
  const ui::TickPlacement p = c.GetValue(TickPlacementProperty);
  return p == seite || p == ui::TickPlacement::Both ? Visibility::Visible : Visibility::Collapsed;
}

// Ticks count from Minimum, not from zero. With Minimum 1 and a frequency of 3, a value of 6 lies
// 5 / 3 = 1.67 ticks up, rounds to 2 and becomes 7. The clamp comes last because rounding can land
// beyond Maximum.
double Slider::Einrasten(double wert) const {
  const double mi = GetValue(MinimumProperty), ma = GetValue(MaximumProperty);
  const double f = GetValue(TickFrequencyProperty);
  if (GetValue(IsSnapToTickEnabledProperty) && f > 0) wert = mi + RundeHalbWeg((wert - mi) / f) * f;
  return std::clamp(wert, mi, ma);
}

// Common end of all input paths. Values that are not finite are dropped and the old value stays;
// std::clamp alone would pass NaN through. It does not snap, which lets Home and End reach the
// exact limits.
void Slider::SetzeWert(double wert) {
  if (!std::isfinite(wert)) return;
  SetValue(ValueProperty, std::clamp(wert, GetValue(MinimumProperty), GetValue(MaximumProperty)));
}

// Turns a point in track coordinates into a value, with the thumb's centre as the reference.
// Without a track or with an unusable fraction the current value comes back, so the caller changes
// nothing.
double Slider::WertBei(graphics::Point p) const {
  if (!bahn_) return GetValue(ValueProperty);
  const Rect& lage = bahn_->get_Lage();
  const Bahnmasse m = bahn_->Masse(lage.Width, lage.Height);
  const double entlang = Senkrecht(*this) ? p.Y : p.X;
  const double frei = m.Laenge - m.Griff;
  // The centre can travel only Laenge minus Griff, starting half a thumb in. For Laenge 212, Griff
  // 12 and a position of 56, f is 50 / 200 = 0.25; a Minimum of 0 and a Bereich of 10 make 2.5, or
  // 7.5 when reversed. Points beyond the ends are clamped to 0 or 1.
  double f = frei > 0 ? (entlang - m.Griff / 2) / frei : 0;
  if (!std::isfinite(f)) return GetValue(ValueProperty);
  f = std::clamp(f, 0.0, 1.0);
  if (bahn_->GetValue(Track::IsDirectionReversedProperty)) f = 1 - f;
  return Einrasten(GetValue(MinimumProperty) + f * m.Bereich);
}

// Keys with a modifier and keys without a meaning here stay unhandled for others. The arrow keys
// follow IsDirectionReversed, whereas PageUp always raises and PageDown always lowers the value. A
// recognised key counts as handled even if the value is already at its limit.
void Slider::Taste(Slider& s, KeyEventArgs& e) {
  if (e.get_Handled() || e.Modifikatoren != ModifierKeys::None) return;
  const double klein = s.GetValue(SmallChangeProperty), gross = s.GetValue(LargeChangeProperty);
  const double umkehr = s.GetValue(IsDirectionReversedProperty) ? -1 : 1;
  const double wert = s.GetValue(ValueProperty);
  double schritt = 0;
  switch (Schreibrichtung::Waagrecht(&s, e.Key)) {
    case Key::Right:
    case Key::Up: schritt = umkehr * klein; break;
    case Key::Left:
    case Key::Down: schritt = -umkehr * klein; break;
    case Key::PageUp: schritt = gross; break;
    case Key::PageDown: schritt = -gross; break;
    // Home and End bypass Einrasten, so Maximum is reached even when it is not on a tick: with a
    // range of 1 to 10 and ticks of 4, snapping would turn 10 into 9.
    case Key::Home:
      e.set_Handled(true);
      s.SetzeWert(s.GetValue(MinimumProperty));
      return;
    case Key::End:
      e.set_Handled(true);
      s.SetzeWert(s.GetValue(MaximumProperty));
      return;
    default: return;
  }
  e.set_Handled(true);
  double ziel = s.Einrasten(wert + schritt);
  const double f = s.GetValue(TickFrequencyProperty);
  if (ziel == wert && schritt != 0 && s.GetValue(IsSnapToTickEnabledProperty) && f > 0) {
    // A step shorter than half a tick would snap back: go on to the next tick.
    const double mi = s.GetValue(MinimumProperty);
    // With Minimum 0, ticks of 5 and a value of 5, a step of 1 snaps back to 5; the mark is then 1
    // + 1 = 2 and the target 10. The clamp catches the mark beyond the last one.
    const double marke = RundeHalbWeg((wert - mi) / f) + (schritt > 0 ? 1 : -1);
    ziel = std::clamp(mi + marke * f, mi, s.GetValue(MaximumProperty));
  }
  s.SetzeWert(ziel);
}

// Moves the value to a left press on the free part of the track and then follows that pointer. A
// press while another pointer is being followed is left alone.
void Slider::VorDruck(Slider& s, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links || s.folgt_ || !s.bahn_ ||
      !s.GetValue(IsMoveToPointEnabledProperty))
    return;
  const graphics::Point inBahn = e.PositionIn(s.bahn_.get());
  const Rect& b = s.bahn_->get_Lage();
  if (!(inBahn.X >= 0 && inBahn.Y >= 0 && inBahn.X < b.Width && inBahn.Y < b.Height)) return;
  // A press on the thumb stays unhandled so that the thumb can start its own drag; jumping to the
  // point would shift it under the pointer.
  if (const auto& griff = s.bahn_->get_Thumb()) {
    const graphics::Point g = e.PositionIn(griff.get());
    if (g.X >= 0 && g.Y >= 0 && g.X < griff->get_Lage().Width && g.Y < griff->get_Lage().Height) return;
  }
  e.set_Handled(true);
  EingabeVerwaltung* v = EingabeVerwaltung::Von(&s);
  if (v && s.GetValue(UIElement::FocusableProperty)) v->Fokussiere(&s);
  // The value jumps before the capture is tried. If the capture fails, the jump stands but later
  // moves are not followed.
  s.SetzeWert(s.WertBei(inBahn));
  if (v && v->Fange(&s, e.ZeigerId)) {
    s.folgt_ = true;
    s.zeiger_ = e.ZeigerId;
  }
}

// Only the captured pointer counts, so a second finger cannot pull the value. Each move is
// converted afresh from its position, with no sum of small distances.
void Slider::Bewegt(Slider& s, PointerEventArgs& e) {
  if (!s.folgt_ || e.ZeigerId != s.zeiger_ || !s.bahn_) return;
  e.set_Handled(true);
  s.SetzeWert(s.WertBei(e.PositionIn(s.bahn_.get())));
}

void Slider::Losgelassen(Slider& s, PointerEventArgs& e) {
  if (!s.folgt_ || e.ZeigerId != s.zeiger_) return;
  e.set_Handled(true);
  // The flag falls before the capture is released, so a capture loss reported during the release
  // finds nothing left to do in FangVerloren. The pointer id is cleared afterwards because GibFrei
  // still needs it.
  s.folgt_ = false;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&s)) v->GibFrei(&s, s.zeiger_);
  s.zeiger_ = 0;
}

// Ends the following when the capture goes elsewhere. The value stays where the last move put it.
void Slider::FangVerloren(Slider& s, PointerEventArgs& e) {
  if (!s.folgt_ || e.ZeigerId != s.zeiger_) return;
  s.folgt_ = false;
  s.zeiger_ = 0;
}

// Page steps by LargeChange, told apart by which of the track's two buttons was clicked. Other
// clicks inside the slider pass on unhandled.
void Slider::Geklickt(Slider& s, RoutedEventArgs& e) {
  if (!s.bahn_) return;
  const OstrelObject* q = e.get_Source();
  double schritt;
  if (s.bahn_->get_DecreaseButton() && q == s.bahn_->get_DecreaseButton().get())
    schritt = -s.GetValue(LargeChangeProperty);
  else if (s.bahn_->get_IncreaseButton() && q == s.bahn_->get_IncreaseButton().get())
    schritt = s.GetValue(LargeChangeProperty);
  else
    return;
  e.set_Handled(true);
  s.SetzeWert(s.Einrasten(s.GetValue(ValueProperty) + schritt));
}

// Stores the unchanging base for Gezogen; drags from thumbs other than the track's own are
// ignored.
void Slider::ZiehenBeginnt(Slider& s, ZiehArgs& e) {
  if (!s.bahn_ || !s.bahn_->get_Thumb() || e.get_Source() != s.bahn_->get_Thumb().get()) return;
  e.set_Handled(true);
  s.startWert_ = s.GetValue(ValueProperty);
}

// The total displacement is added to the start value and only the result is snapped. With ticks of
// 5 and a start of 5, displacements worth 1, 2 and 3 give 5, 5 and 10. Adding each small move to
// the snapped value instead would lose it every time.
void Slider::Gezogen(Slider& s, ZiehArgs& e) {
  if (!s.bahn_ || !s.bahn_->get_Thumb() || e.get_Source() != s.bahn_->get_Thumb().get()) return;
  e.set_Handled(true);
  s.SetzeWert(s.Einrasten(s.startWert_ + s.bahn_->WertFuerVerschiebung(e.AenderungX, e.AenderungY)));
}

std::shared_ptr<RepeatButton> Slider::Schienenknopf() {
  auto k = std::make_shared<RepeatButton>();
  // What is set here and bound by the track, in one block with the button's own.
  static const Speichervorrat gesetzt{Control::TemplateProperty,
                                      UIElement::FocusableProperty,
                                      FrameworkElement::MinWidthProperty,
                                      FrameworkElement::MinHeightProperty,
                                      FrameworkElement::HorizontalAlignmentProperty,
                                      FrameworkElement::VerticalAlignmentProperty,
                                      Control::BackgroundProperty};
  // Must come before the first SetValue to be of use. A property newly set or bound on these
  // buttons belongs in the list too.
  k->LegeSpeicherAn(gesetzt.get_Liste());
  k->SetValue(Control::TemplateProperty, Schienenvorlage());
  // Focus stays with the slider, which handles the keys. The zero minimum sizes below let a rail
  // side vanish when the thumb reaches its end.
  k->SetValue(UIElement::FocusableProperty, false);
  k->SetValue(FrameworkElement::MinWidthProperty, 0.0);
  k->SetValue(FrameworkElement::MinHeightProperty, 0.0);
  k->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
  k->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Stretch);
  return k;
}

std::shared_ptr<Track> Slider::Bahn(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto vordergrund = [](Control& c) { return TextElement::WirksamerVordergrund(&c); };
  auto griff = std::make_shared<Thumb>();
  static const Speichervorrat griffwerte{FrameworkElement::WidthProperty, FrameworkElement::HeightProperty,
                                         Control::CornerRadiusProperty, Control::BackgroundProperty};
  griff->LegeSpeicherAn(griffwerte.get_Liste());
  // Equal sides and a radius of half of them make the thumb a circle.
  griff->SetValue(FrameworkElement::WidthProperty, Griff);
  griff->SetValue(FrameworkElement::HeightProperty, Griff);
  griff->SetValue(Control::CornerRadiusProperty, CornerRadius(Griff / 2));
  k->Binde<graphics::BrushPtr>(griff.get(), Control::BackgroundProperty, vordergrund, nullptr,
                               {TextElement::ForegroundProperty});
  auto ab = Schienenknopf();
  // The part before the thumb takes the foreground and so shows as filled; the part after it takes
  // the slider's background or the grey brush.
  k->Binde<graphics::BrushPtr>(ab.get(), Control::BackgroundProperty, vordergrund, nullptr,
                               {TextElement::ForegroundProperty});
  auto auf = Schienenknopf();
  k->Binde<graphics::BrushPtr>(auf.get(), Control::BackgroundProperty, [](Control& c) {
    auto eigener = c.GetValue(Control::BackgroundProperty);
    return eigener ? eigener : Schienenpinsel();
  }, nullptr, {Control::BackgroundProperty});
  // OnApplyTemplate looks for this very name. The track's Value is bound from the slider, so input
  // changes the slider and the thumb follows.
  auto bahn = k->Teil(u"PART_Track", std::make_shared<Track>());
  static const Speichervorrat bahnwerte{Track::OrientationProperty, Track::MinimumProperty, Track::MaximumProperty,
                                        Track::ValueProperty, Track::IsDirectionReversedProperty};
  bahn->LegeSpeicherAn(bahnwerte.get_Liste());
  bahn->set_DecreaseButton(ab);
  bahn->set_IncreaseButton(auf);
  bahn->set_Thumb(griff);
  k->Binde<ui::Orientation>(bahn.get(), Track::OrientationProperty, OrientationProperty);
  k->Binde<double>(bahn.get(), Track::MinimumProperty, MinimumProperty);
  k->Binde<double>(bahn.get(), Track::MaximumProperty, MaximumProperty);
  k->Binde<double>(bahn.get(), Track::ValueProperty, ValueProperty);
  k->Binde<bool>(bahn.get(), Track::IsDirectionReversedProperty, [](Control& c) { return BahnUmgekehrt(c); }, nullptr,
                 {OrientationProperty, IsDirectionReversedProperty});
  return bahn;
}

// Builds the tick bar for one side. Its limits, direction and reversal are bound to the same
// sources as the track's, so marks and thumb positions keep matching.
std::shared_ptr<TickBar> Slider::Teilstriche(VorlagenKontext* k, ui::TickPlacement seite,
                                             std::function<graphics::BrushPtr(Control&)> fuellung) {
  if (!k) throw NullArgumentFehler("k");
  auto t = std::make_shared<TickBar>();
  // Everything below in one block.
  static const Speichervorrat striche{TickBar::ReservedSpaceProperty,
                                      FrameworkElement::MarginProperty,
                                      TickBar::MinimumProperty,
                                      TickBar::MaximumProperty,
                                      TickBar::TickFrequencyProperty,
                                      TickBar::OrientationProperty,
                                      TickBar::FillProperty,
                                      TickBar::IsDirectionReversedProperty,
                                      Visual::VisibilityProperty,
                                      FrameworkElement::WidthProperty,
                                      FrameworkElement::HeightProperty,
                                      DockPanel::DockProperty};
  t->LegeSpeicherAn(striche.get_Liste());
  // The same size that Bahn gives the thumb; if the two differ, the marks no longer line up with
  // the thumb's centre.
  t->SetValue(TickBar::ReservedSpaceProperty, Griff);
  t->SetValue(FrameworkElement::MarginProperty, Thickness(0));
  k->Binde<double>(t.get(), TickBar::MinimumProperty, MinimumProperty);
  k->Binde<double>(t.get(), TickBar::MaximumProperty, MaximumProperty);
  k->Binde<double>(t.get(), TickBar::TickFrequencyProperty, TickFrequencyProperty);
  k->Binde<ui::Orientation>(t.get(), TickBar::OrientationProperty, OrientationProperty);
  // An empty function stands for the foreground colour, so callers pass one just for a different
  // fill.
  if (!fuellung) fuellung = [](Control& c) { return TextElement::WirksamerVordergrund(&c); };
  k->Binde<graphics::BrushPtr>(t.get(), TickBar::FillProperty, std::move(fuellung), nullptr,
                               {TextElement::ForegroundProperty});
  k->Binde<bool>(t.get(), TickBar::IsDirectionReversedProperty, [](Control& c) { return BahnUmgekehrt(c); }, nullptr,
                 {OrientationProperty, IsDirectionReversedProperty});
  // The side is captured by value, because the binding outlives this call.
  k->Binde<Visibility>(t.get(), Visual::VisibilityProperty, [seite](Control& c) { return StrichSichtbar(c, seite); },
                       nullptr, {TickPlacementProperty});
  // Strichhoehe is the thickness across the slider; the other side stays open, so the marks
  // stretch along the track.
  k->Binde<double>(t.get(), FrameworkElement::WidthProperty,
                   [](Control& c) { return Senkrecht(c) ? Strichhoehe : Auto; }, nullptr, {OrientationProperty});
  k->Binde<double>(t.get(), FrameworkElement::HeightProperty,
                   [](Control& c) { return Senkrecht(c) ? Auto : Strichhoehe; }, nullptr, {OrientationProperty});
  const bool oben = seite == ui::TickPlacement::TopLeft;
  // The side turns with the direction: TopLeft docks at the top of a horizontal slider and at the
  // left of a vertical one.
  k->Binde<Dock>(t.get(), DockPanel::DockProperty, [oben](Control& c) {
    return Senkrecht(c) ? (oben ? Dock::Left : Dock::Right) : (oben ? Dock::Top : Dock::Bottom);
  }, nullptr, {OrientationProperty});
  return t;
}

// Adds the properties bound by the template to those of Control. A new binding to another slider
// property belongs in this list as well.
std::span<const OstrelProperty<>* const> Slider::get_Speichervorrat() const noexcept {
  // What its template follows.
  static const Speichervorrat vorrat(Control::get_Speichervorrat(),
                                     {MinimumProperty, MaximumProperty, ValueProperty, OrientationProperty,
                                      IsDirectionReversedProperty, TickFrequencyProperty, TickPlacementProperty,
                                      BackgroundProperty, TextElement::ForegroundProperty});
  return vorrat.get_Liste();
}

ControlTemplatePtr Slider::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Slider>([](Slider&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto tafel = std::make_shared<DockPanel>();
        auto erste = Teilstriche(&k, ui::TickPlacement::TopLeft);
        auto zweite = Teilstriche(&k, ui::TickPlacement::BottomRight);
        auto bahn = Bahn(&k);
        // Both tick bars are built whatever TickPlacement says and are merely collapsed, so a
        // later change needs no new template. The track has no Dock binding and goes in last,
        // after the docked bars.
        tafel->get_Children().Add(erste.get());
        tafel->get_Children().Add(zweite.get());
        tafel->get_Children().Add(bahn.get());
        return tafel;
      });
  return vorlage;
}

}  // namespace ostrel::ui
