/*
 * Turns pointer and key input on a clickable card into a routed click, and builds the visual tree
 * that draws the card. A pointer press captures the pointer and is remembered in gedrueckt_ and
 * zeiger_ until that pointer's release or loss of capture ends it; key clicks bypass this state
 * and go straight to OnClick. The drawing side keeps no state: the template binds its elements to
 * the card's properties through static value functions, which choose between own values, theme
 * resources and fixed fallbacks.
 */
#include "ui/controls/card.h"

#include <algorithm>

#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/fluent_naht.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/layout/grid.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

namespace {
graphics::BrushPtr Farbe(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{a, r, g, b});
}
// The fallback brushes are function-local statics, built on first use and then shared, so they
// don't depend on the initialization order of other files.
const graphics::BrushPtr& Weiss() {
  static const auto p = Farbe(255, 255, 255, 255);
  return p;
}
const graphics::BrushPtr& Hellgrau() {
  static const auto p = Farbe(255, 229, 229, 229);
  return p;
}
// Fetched at call time, because the key is a static of another file and may not be initialized
// while this file's statics are.
const OstrelProperty<bool>* ZeigerUeber() { return UIElement::IsPointerOverPropertyKey->get_Property(); }
}  // namespace

RoutedEvent<RoutedEventArgs>* const Card::ClickEvent =
    EventManager::Register<RoutedEventArgs>(u"Click", RoutingStrategy::Bubble, &Card::KlassenTyp());
OstrelProperty<Wert>* const Card::HeaderProperty = OstrelProperty<>::Register<Card, Wert>(u"Header");
OstrelProperty<Wert>* const Card::FooterProperty = OstrelProperty<>::Register<Card, Wert>(u"Footer");
// Values outside 0 to 5 fail the check, which matches the six brushes in Schatten.
OstrelProperty<std::int32_t>* const Card::ElevationProperty = OstrelProperty<>::Register<Card, std::int32_t>(
    u"Elevation", {.Standardwert = 1, .Pruefe = [](const std::int32_t& e) { return e >= 0 && e <= 5; }});
// Focusability and the automation data follow this property only through the callback, so they are
// updated on a change and not at construction.
OstrelProperty<bool>* const Card::IsClickableProperty = OstrelProperty<>::Register<Card, bool>(
    u"IsClickable",
    {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) { KlickbarGeaendert(static_cast<Card&>(o), neu); }});

const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& Card::Rand() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Fluent.Rand");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& Card::Flaeche() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Fluent.Flaeche");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& Card::FlaecheUeber() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Fluent.FlaecheUeber");
  return k;
}

// The index is the elevation: alpha runs 0, 14, 28, 42, 56, 70, so elevation 0 has a fully
// transparent shadow.
const std::array<graphics::BrushPtr, 6>& Card::Schatten() {
  static const std::array<graphics::BrushPtr, 6> schatten = [] {
    std::array<graphics::BrushPtr, 6> s;
    for (int e = 0; e < 6; ++e) s[static_cast<std::size_t>(e)] = Farbe(static_cast<std::uint8_t>(14 * e), 0, 0, 0);
    return s;
  }();
  return schatten;
}

Card::Card() {
  // The static's initializer runs once, when the first card is constructed. Metadata and handlers
  // belong to the class, so repeating this for each card would register the handlers again and
  // multiply the clicks.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, false);
    Control::PaddingProperty->OverrideMetadata(typ, Thickness(16));
    Control::CornerRadiusProperty->OverrideMetadata(typ, CornerRadius(8));
    Control::BorderThicknessProperty->OverrideMetadata(typ, Thickness(1));
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent, [](UIElement& e, PointerEventArgs& a) { Gedrueckt(static_cast<Card&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerReleasedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           Losgelassen(static_cast<Card&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent,
                                                     [](UIElement& e, KeyEventArgs& a) { Taste(static_cast<Card&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerCaptureLostEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           auto& c = static_cast<Card&>(e);
                                                           // Losing the capture ends the press without a click.
                                                           // The pointer id is compared so that another
                                                           // pointer's loss leaves the current press alone.
                                                           if (c.gedrueckt_ && a.ZeigerId == c.zeiger_) {
                                                             c.gedrueckt_ = false;
                                                             c.zeiger_ = 0;
                                                           }
                                                         });
    return true;
  }();
  (void)einmal;
}

void Card::OnClick() {
  // The arguments live on the stack, so a handler must not keep a pointer to them after it
  // returns.
  RoutedEventArgs a(ClickEvent);
  RaiseEvent(&a);
}

void Card::KlickbarGeaendert(Card& c, bool klickbar) {
  // This overwrites a Focusable value set on the card earlier; code that wants a different one has
  // to set it after IsClickable.
  c.SetValue(UIElement::FocusableProperty, klickbar);
  auto& d = AutomationDaten::Von(&c);
  d.set_Rolle(klickbar ? AutomationRolle::Schaltflaeche : AutomationRolle::Gruppe);
  d.set_Aktionen(klickbar ? AutomationAktionen::Ausloesen : AutomationAktionen::Keine);
}

// Starts a press for the left button only. While one is held, a second pointer is ignored, so
// zeiger_ names exactly one pointer.
void Card::Gedrueckt(Card& c, PointerEventArgs& e) {
  if (!c.GetValue(IsClickableProperty) || e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links || c.gedrueckt_)
    return;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(&c);
  // The capture comes first: if there is no input manager or it refuses, the card records no press
  // and leaves the event unhandled. With the capture held, a release outside the card still
  // reaches Losgelassen.
  if (!v || !v->Fange(&c, e.ZeigerId)) return;
  e.set_Handled(true);
  c.gedrueckt_ = true;
  c.zeiger_ = e.ZeigerId;
}

void Card::Losgelassen(Card& c, PointerEventArgs& e) {
  if (!c.gedrueckt_ || e.ZeigerId != c.zeiger_ || e.GeaenderteTaste != ZeigerTasten::Links) return;
  e.set_Handled(true);
  // The press is cleared before the capture is released, so a capture-lost notification caused by
  // GibFrei finds nothing left to cancel.
  c.gedrueckt_ = false;
  c.zeiger_ = 0;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&c)) v->GibFrei(&c, e.ZeigerId);
  const graphics::Point p = e.PositionIn(&c);
  // The right and bottom edges are exclusive: on a card 200 wide, x = 199.5 clicks and x = 200
  // doesn't. A card disabled during the press still consumes the release but raises no click.
  if (c.GetValue(UIElement::IsEnabledProperty) && p.X >= 0 && p.Y >= 0 && p.X < c.get_Lage().Width &&
      p.Y < c.get_Lage().Height)
    c.OnClick();
}

// Clicks on key down. The source must be the card itself, otherwise Enter or Space typed into a
// control inside the content would click the card too. Repeats are skipped, so a held key gives
// one click.
void Card::Taste(Card& c, KeyEventArgs& e) {
  if (!c.GetValue(IsClickableProperty) || e.get_Handled() || e.get_Source() != &c ||
      e.Modifikatoren != ModifierKeys::None || e.Wiederholung)
    return;
  if (e.Key != Key::Enter && e.Key != Key::Space) return;
  // Marked handled before the enabled test, so a disabled card swallows the key as well.
  e.set_Handled(true);
  if (c.GetValue(UIElement::IsEnabledProperty)) c.OnClick();
}

// Top and bottom margins cancel out, so the shadow moves down without changing its height:
// elevation 3 gives top 3 and bottom -3.
Thickness Card::SchattenRand(const Control& c) {
  const double e = std::clamp(c.GetValue(ElevationProperty), 0, 5);
  return Thickness(0, e, 0, -e);
}

graphics::BrushPtr Card::SchattenPinsel(const Control& c) {
  // The clamp keeps the index within the six brushes independently of the property's own check.
  return Schatten()[static_cast<std::size_t>(std::clamp(c.GetValue(ElevationProperty), 0, 5))];
}

// The card's own brush wins, then the theme's, then light grey. A resource that is found but null
// counts as not found.
graphics::BrushPtr Card::KantenPinsel(const Control& c) {
  if (auto eigener = c.GetValue(Control::BorderBrushProperty)) return eigener;
  RessourcenWert<const graphics::Brush> thema;
  if (c.TryFindResource(Rand(), thema) && thema) return thema;
  return Hellgrau();
}

// While a clickable card is hovered, the theme's hover brush beats even the card's own Background.
// If the theme has none, the choice falls through to the own Background, the theme's normal
// surface and finally white.
graphics::BrushPtr Card::FlaechenPinsel(const Control& c) {
  RessourcenWert<const graphics::Brush> thema;
  if (c.GetValue(IsClickableProperty) && c.GetValue(ZeigerUeber()) && c.TryFindResource(FlaecheUeber(), thema) && thema)
    return thema;
  if (auto eigener = c.GetValue(Control::BackgroundProperty)) return eigener;
  if (c.TryFindResource(Flaeche(), thema) && thema) return thema;
  return Weiss();
}

ControlTemplatePtr Card::get_StandardVorlage() const {
  // One template object serves all cards that use this default. The builder must therefore not
  // capture a particular card; it reaches the card's values through the bindings on k.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Card>([](Card&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto gitter = std::make_shared<Grid>();
        auto schatten = std::make_shared<Border>();
        k.Binde<CornerRadius>(schatten.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        // For a computed binding the list at the end names the card properties its function reads.
        // Keep the two in step when a value function starts to read another property.
        k.Binde<Thickness>(schatten.get(), FrameworkElement::MarginProperty,
                           [](Control& c) { return SchattenRand(c); }, nullptr, {ElevationProperty});
        k.Binde<graphics::BrushPtr>(schatten.get(), Border::BackgroundProperty,
                                    [](Control& c) { return SchattenPinsel(c); }, nullptr, {ElevationProperty});

        auto koerper = std::make_shared<Border>();
        k.Binde<Thickness>(koerper.get(), Border::PaddingProperty, Control::PaddingProperty);
        k.Binde<CornerRadius>(koerper.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        k.Binde<Thickness>(koerper.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<graphics::BrushPtr>(koerper.get(), Border::BorderBrushProperty,
                                    [](Control& c) { return KantenPinsel(c); }, nullptr,
                                    {Control::BorderBrushProperty});
        k.Binde<graphics::BrushPtr>(koerper.get(), Border::BackgroundProperty,
                                    [](Control& c) { return FlaechenPinsel(c); }, nullptr,
                                    {Control::BackgroundProperty, ZeigerUeber(), IsClickableProperty});
        auto stapel = std::make_shared<StackPanel>();
        auto kopf = std::make_shared<ContentPresenter>();
        kopf->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 0, 8));
        kopf->SetValue(TextElement::FontWeightProperty, 600);
        k.Binde<Wert>(kopf.get(), ContentPresenter::ContentProperty, HeaderProperty);
        // Collapsed rather than hidden, so that an absent header leaves no empty line above the
        // content. The footer does the same.
        k.Binde<Visibility>(kopf.get(), Visual::VisibilityProperty, [](Control& c) {
          return c.GetValue(HeaderProperty) ? Visibility::Visible : Visibility::Collapsed;
        }, nullptr, {HeaderProperty});
        auto inhalt = k.Teil(u"PART_Inhalt", std::make_shared<ContentPresenter>());
        k.Binde<Wert>(inhalt.get(), ContentPresenter::ContentProperty, ContentProperty);
        k.Binde<DataTemplatePtr>(inhalt.get(), ContentPresenter::ContentTemplateProperty, ContentTemplateProperty);
        k.Binde<HorizontalAlignment>(inhalt.get(), FrameworkElement::HorizontalAlignmentProperty,
                                     HorizontalContentAlignmentProperty);
        auto fuss = std::make_shared<ContentPresenter>();
        fuss->SetValue(FrameworkElement::MarginProperty, Thickness(0, 12, 0, 0));
        k.Binde<Wert>(fuss.get(), ContentPresenter::ContentProperty, FooterProperty);
        k.Binde<Visibility>(fuss.get(), Visual::VisibilityProperty, [](Control& c) {
          return c.GetValue(FooterProperty) ? Visibility::Visible : Visibility::Collapsed;
        }, nullptr, {FooterProperty});
        // The order of this list is the order from top to bottom in the stack.
        for (auto* e : {static_cast<UIElement*>(kopf.get()), static_cast<UIElement*>(inhalt.get()),
                        static_cast<UIElement*>(fuss.get())})
          stapel->get_Children().Add(e);
        koerper->set_Child(stapel);

        // No rows or columns are declared, so the children overlap in one cell and later ones are
        // drawn over earlier ones: the shadow must come first and the focus frame last.
        gitter->get_Children().Add(schatten.get());
        gitter->get_Children().Add(koerper.get());
        // The focus frame is an optional hook, tested when the tree is built; without it the card
        // is built with shadow and body alone.
        if (FluentNaht::Fokusrahmen) {
          auto rahmen = FluentNaht::Fokusrahmen(k);
          gitter->get_Children().Add(rahmen.get());
        }
        return gitter;
      });
  return vorlage;
}

}  // namespace ostrel::ui
