/*
 * Two selector controls turn clicks, pointer presses and arrow keys into changes of the selection
 * they inherit from Selector. The first constructor call of each control registers its class
 * handlers and its items panel. A handler finds the container behind the event, and shared helpers
 * pick the neighbour and apply the selection mode. ChipGroup then copies the selection back into
 * the check state of its chips, while SegmentedControl tracks a press from pointer down to
 * release. Settings that concern the panel reach it in MeasureOverride, because the panel exists
 * only once the template has been applied.
 */
#include "ui/controls/items/auswahlgruppen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/fehler.h"
#include "ui/controls/border.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/popup.h"
#include "ui/core/routed_event.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

namespace {

// Validator of both SelectionMode properties: the underlying values 0, 1 and 2 pass, while a 3
// cast to the enum is refused. A fourth mode needs this bound raised.
bool Gueltig(const SelectionMode& m) { return static_cast<std::uint8_t>(m) < 3; }

template <class P>
void GibPanel(const Typ& typ) {
  // Replaces the default panel at type level, so a panel template set on a single control can
  // still differ from it.
  ItemsControl::ItemsPanelProperty->OverrideMetadata(&typ, std::make_shared<ItemsPanelTemplate>([] {
    // Runs for each panel that is needed and makes a new P, so two controls never share one.
    return std::static_pointer_cast<Panel>(std::make_shared<P>());
  }));
}

// The realised containers of type T, in item order.
// Calls f for each container of type T, in item order; walks in place, since the arrow
// keys run through here at every step.
template <class T, class F>
void JederBehaelter(ItemsControl& c, F&& f) {
  // The count is read once before the walk, so f must not add or remove items. An index without a
  // container, or with one of another type, gives null in the cast and is skipped.
  const std::int32_t n = c.get_Items().get_Count();
  for (std::int32_t i = 0; i < n; ++i)
    if (auto* t = dynamic_cast<T*>(c.get_ItemContainerGenerator().ContainerFromIndex(i))) f(*t);
}

// The container of type T of this control that holds the element (or is it).
template <class T>
T* ContainerVon(ItemsControl& c, Visual* v) {
  // Climbs from the element itself through its visual parents. The owner check matters with nested
  // controls: a T that belongs to an inner control is passed over and the climb goes on to the one
  // of c. The step limit bounds the walk in a very deep tree, and a null start gives null at once.
  for (std::int32_t n = 0; v && n < ItemsControl::HoechsteVorfahren; ++n, v = v->get_VisualParent())
    if (auto* t = dynamic_cast<T*>(v); t && ItemsControl::ItemsControlFromItemContainer(t) == &c) return t;
  return nullptr;
}

// Hidden and Collapsed both rule a container out here, whereas the segment placement in
// SegmentedControl::MeasureOverride leaves out only Collapsed ones.
bool Waehlbar(const UIElement& e) {
  return e.GetValue(UIElement::IsEnabledProperty) && e.GetValue(Visual::VisibilityProperty) == Visibility::Visible;
}

// Selects or toggles a container by the mode, keeping one selected while required;
// `an` is the wanted state.
void Setze(Selector& s, UIElement& container, bool an, SelectionMode modus, bool noetig) {
  if (an) {
    // Single mode replaces the whole selection with this container; the other modes add it and
    // leave the rest selected.
    if (modus == SelectionMode::Single)
      s.WaehleNur(&container);
    else
      Selector::SetIsSelected(&container, true);
    return;
  }
  // Refuses to take away the last selected container. With two selected the count is 2 and the
  // deselection goes through; with one left the call returns and nothing changes, so a caller that
  // shows its own mark has to put it back.
  if (noetig && Selector::GetIsSelected(&container) && s.get_Auswahl().get_GewaehlteAnzahl() <= 1) return;
  Selector::SetIsSelected(&container, false);
}

// The neighbour in the direction among the selectable containers, wrapping.
template <class T>
T* Nachbar(ItemsControl& c, const UIElement* jetzt, int richtung) {
  // No items means no neighbour, and the return also keeps the modulo below from dividing by zero.
  const std::int32_t n = c.get_Items().get_Count();
  if (n == 0) return nullptr;
  auto& erzeuger = c.get_ItemContainerGenerator();
  // Without a current container the index is -1, so a step of 1 begins at item 0.
  // ChipGroup::FokusErhalten uses this to find the first selectable chip.
  const std::int32_t i = jetzt ? erzeuger.IndexFromContainer(jetzt) : -1;
  // Running up to n includes the starting container as the last candidate: if it is the only
  // selectable one, it is its own neighbour.
  for (std::int32_t j = 1; j <= n; ++j) {
    // The added n is needed because % keeps the sign in C++. With n = 4, i = 0 and direction -1
    // the first step gives -1 % 4 = -1, then -1 + 4 = 3, the last item.
    const std::int32_t k = ((i + richtung * j) % n + n) % n;
    if (auto* t = dynamic_cast<T*>(erzeuger.ContainerFromIndex(k)); t && Waehlbar(*t)) return t;
  }
  return nullptr;
}

// Yields -1 for the previous item, 1 for the next and 0 for a key that is no arrow, which the
// callers take as not theirs.
int Richtung(const KeyEventArgs& e, const UIElement& c) {
  int r = 0;
  if (e.Key == Key::Left || e.Key == Key::Up) r = -1;
  if (e.Key == Key::Right || e.Key == Key::Down) r = 1;
  // Only the horizontal arrows are mirrored: right to left, Left becomes 1 and Right -1, while Up
  // stays -1 and Down stays 1.
  if ((e.Key == Key::Left || e.Key == Key::Right) &&
      c.GetValue(FrameworkElement::FlowDirectionProperty) == FlowDirection::RightToLeft)
    r = -r;
  return r;
}

}  // namespace

// ----- ChipGroup ---------------------------------------------------------------------

OstrelProperty<SelectionMode>* const ChipGroup::SelectionModeProperty = OstrelProperty<>::Register<ChipGroup, SelectionMode>(
    u"SelectionMode", {.Geaendert =
                           [](OstrelObject& o, const SelectionMode&, const SelectionMode& neu) {
                             // Hands the new mode to the selection object, which keeps its own
                             // copy, so that it and the property agree.
                             static_cast<ChipGroup&>(o).get_Auswahl().set_Modus(neu);
                           },
                       .Pruefe = Gueltig});
// Has no change callback: the value is read at each click, so switching it on does not select
// anything by itself.
OstrelProperty<bool>* const ChipGroup::IsSelectionRequiredProperty =
    OstrelProperty<>::Register<ChipGroup, bool>(u"IsSelectionRequired");
OstrelProperty<bool>* const ChipGroup::IsSingleLineProperty = OstrelProperty<>::Register<ChipGroup, bool>(
    u"IsSingleLine", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) {
      static_cast<ChipGroup&>(o).InvalidateMeasure();
    }});
OstrelProperty<double>* const ChipGroup::ChipSpacingProperty = OstrelProperty<>::Register<ChipGroup, double>(
    u"ChipSpacing",
    {.Standardwert = Chipreihe::StandardAbstand,
     .Geaendert = [](OstrelObject& o, const double&, const double&) { static_cast<ChipGroup&>(o).InvalidateMeasure(); },
     .Begrenze = [](OstrelObject&, const double& v) {
       // Bad values are corrected instead of refused: NaN, an infinity or -5 become 0, and a value
       // above HoechsterAbstand becomes that limit. The finite test comes first, since a NaN would
       // pass the comparison with 0.
       if (!std::isfinite(v) || v < 0) return 0.0;
       return std::min(v, HoechsterAbstand);
     }});

ChipGroup::ChipGroup() {
  // A function-local static is initialised once, so the panel and the handlers are set up for the
  // class with the first group. Outside it, each new group would register the same handlers again.
  static const bool einmal = [] {
    GibPanel<Chipreihe>(KlassenTyp());
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        &KlassenTyp(), ButtonBase::ClickEvent, [](UIElement& s, RoutedEventArgs& e) {
          auto& g = static_cast<ChipGroup&>(s);
          // A click from something that is not inside a chip of this group finds no container and
          // is ignored.
          if (auto* c = ContainerVon<Chip>(g, dynamic_cast<Visual*>(e.get_Source()))) g.ChipGeklickt(*c);
        });
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        &KlassenTyp(), UIElement::GotFocusEvent,
        [](UIElement& s, RoutedEventArgs& e) { FokusErhalten(static_cast<ChipGroup&>(s), e); }, true);
    EventManager::RegisterClassHandler<KeyEventArgs>(&KlassenTyp(), UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
      Taste(static_cast<ChipGroup&>(s), e);
    });
    return true;
  }();
  (void)einmal;
}

void ChipGroup::FokusErhalten(ChipGroup& g, RoutedEventArgs& e) {
  auto* quelle = dynamic_cast<Visual*>(e.get_Source());
  if (quelle == &g) {
    // The group hands its focus on: to the first selected chip that can take it, else
    // to the first one that can.
    Chip* ziel = nullptr;
    // The walk cannot stop early, so the test of ziel is what keeps the first match.
    JederBehaelter<Chip>(g, [&](Chip& c) {
      if (!ziel && GetIsSelected(&c) && Waehlbar(c)) ziel = &c;
    });
    if (!ziel) ziel = Nachbar<Chip>(g, nullptr, 1);
    // The chip's own GotFocus arrives here in turn, now with the chip as source, and takes the
    // branch below that moves the tab stop. If no chip can take the focus, it stays on the group.
    if (ziel) ziel->Focus();
    return;
  }
  // One tab stop per group, the chip last focused: Tab leaves the group, the arrows
  // walk inside it.
  if (Chip* fokus = ContainerVon<Chip>(g, quelle)) g.Tabstopp(fokus);
}

// With chips A, B and C and B as stop, the chips get false, true, false and the group false. Null
// clears the chips and makes the group the stop again.
void ChipGroup::Tabstopp(Chip* stopp) {
  // At the theme's level, as a list's rows: a tab stop set by hand still wins. The
  // group itself is a stop only until a chip is, and then hands its focus on.
  JederBehaelter<Chip>(*this, [stopp](Chip& c) { c.SetValue(UIElement::IsTabStopProperty, &c == stopp, Vorrang::Theme); });
  SetValue(UIElement::IsTabStopProperty, stopp == nullptr, Vorrang::Theme);
}

std::shared_ptr<ScrollViewer> ChipGroup::Baue(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto viewer = k->Teil(u"PART_ScrollViewer", std::make_shared<ScrollViewer>());
  viewer->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Disabled);
  // Recomputed whenever IsSingleLine changes, as the last argument names it: a horizontal bar may
  // appear in single-line mode and is off otherwise.
  k->Binde<ScrollBarVisibility>(
      viewer.get(), ScrollViewer::HorizontalScrollBarVisibilityProperty,
      [](Control& c) { return c.GetValue(IsSingleLineProperty) ? ScrollBarVisibility::Auto : ScrollBarVisibility::Disabled; },
      nullptr, {IsSingleLineProperty});
  k->Binde<Thickness>(viewer.get(), FrameworkElement::MarginProperty, Control::PaddingProperty);
  viewer->set_Content(ItemsControl::ElementPanel(k).get());
  return viewer;
}

ControlTemplatePtr ChipGroup::get_StandardVorlage() const {
  // One template serves all groups. That works because the builder captures nothing and takes what
  // belongs to a control from the context.
  static const ControlTemplatePtr vorlage = ControlTemplate::Fuer<ChipGroup>(
      [](ChipGroup&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Baue(&k); });
  return vorlage;
}

// A Chip given as an item is used directly; other items get a new Chip from the method below.
bool ChipGroup::IsItemItsOwnContainerOverride(const Wert& item) { return item.Als<Chip>() != nullptr; }
std::shared_ptr<UIElement> ChipGroup::GetContainerForItemOverride() { return std::make_shared<Chip>(); }

void ChipGroup::PrepareContainerForItemOverride(UIElement& container, const Wert& item) {
  Selector::PrepareContainerForItemOverride(container, item);
  if (auto* c = dynamic_cast<Chip*>(&container)) {
    // Checkable is needed for the click path: ChipGeklickt reads the wanted state from IsChecked.
    // It is also set on chips that were given as items.
    c->SetValue(Chip::IsCheckableProperty, true);
    c->set_IsChecked(GetIsSelected(c));
  }
}

void ChipGroup::Haken() {
  JederBehaelter<Chip>(*this, [](Chip& c) {
    // IsChecked is an optional, so comparing with a filled one also corrects a chip in the
    // undetermined state. Chips that already match are not written, which avoids needless change
    // notifications.
    if (c.get_IsChecked() != std::optional<bool>(GetIsSelected(&c))) c.set_IsChecked(GetIsSelected(&c));
  });
}

void ChipGroup::OnSelectionChanged(SelectionChangedEventArgs& args) {
  Selector::OnSelectionChanged(args);
  Haken();
  // While the focus is elsewhere, Tab comes back into the group on its selected chip.
  EingabeVerwaltung* ev = EingabeVerwaltung::Von(this);
  // While one of the chips has the focus, the tab stop stays with that chip, even if another one
  // was selected.
  if (ev && ContainerVon<Chip>(*this, ev->get_Fokus())) return;
  Chip* gewaehlt = nullptr;
  JederBehaelter<Chip>(*this, [&](Chip& c) {
    if (!gewaehlt && GetIsSelected(&c) && Waehlbar(c)) gewaehlt = &c;
  });
  // Without a selected chip that can take the focus, the tab stop remains where it was.
  if (gewaehlt) Tabstopp(gewaehlt);
}

graphics::Size ChipGroup::MeasureOverride(double breite, double hoehe) {
  graphics::Size g = Selector::MeasureOverride(breite, hoehe);
  // The panel is made by the template: hand it the group's spacing and line mode.
  if (auto* r = dynamic_cast<Chipreihe*>(get_ItemsHost())) {
    const double abstand = GetValue(ChipSpacingProperty);
    const bool einzeilig = GetValue(IsSingleLineProperty);
    // A second measure is paid for only when a value differs. Once the panel has both settings, a
    // single pass is enough; without the comparison each layout would measure twice.
    if (r->get_Abstand() != abstand || r->get_Einzeilig() != einzeilig) {
      r->set_Abstand(abstand);
      r->set_Einzeilig(einzeilig);
      g = Selector::MeasureOverride(breite, hoehe);
    }
  }
  return g;
}

void ChipGroup::ChipGeklickt(Chip& chip) {
  // Selection handlers run user code that may drop the last reference to the group; this one keeps
  // it alive until Haken is done.
  const auto halt = shared_from_this();
  // The click has already flipped IsChecked, so its value is the state the user wants, not the one
  // the selection holds.
  Setze(*this, chip, chip.get_IsChecked() == std::optional<bool>(true), GetValue(SelectionModeProperty),
        GetValue(IsSelectionRequiredProperty));
  // Needed even when Setze changed nothing. If the only selected chip of a group with required
  // selection is clicked, its check is already off, Setze refuses, no selection change is
  // reported, and this call puts the check back.
  Haken();
}

void ChipGroup::Taste(ChipGroup& g, KeyEventArgs& e) {
  if (e.get_Handled() || e.Modifikatoren != ModifierKeys::None) return;
  const int r = Richtung(e, g);
  if (!r) return;
  EingabeVerwaltung* ev = EingabeVerwaltung::Von(&g);
  Chip* jetzt = ev ? ContainerVon<Chip>(g, ev->get_Fokus()) : nullptr;
  Chip* ziel = Nachbar<Chip>(g, jetzt, r);
  if (!ziel) return;
  // Set only once a target is known, so an arrow key that finds no selectable chip stays free for
  // others.
  e.set_Handled(true);
  ziel->Focus();
  // In single mode the selection follows the focus; in the other modes the arrows move the focus
  // alone.
  if (g.GetValue(SelectionModeProperty) == SelectionMode::Single) {
    g.WaehleNur(ziel);
    g.Haken();
  }
}

// ----- SegmentedControlItem ----------------------------------------------------------

std::string_view NameVon(SegmentLage l) noexcept {
  switch (l) {
    case SegmentLage::Einzeln: return "Einzeln";
    case SegmentLage::Erstes: return "Erstes";
    case SegmentLage::Mitte: return "Mitte";
    case SegmentLage::Letztes: return "Letztes";
  }
  // Reached only by a number cast to the enum that matches none of the four names.
  return "?";
}

OstrelProperty<graphics::GeometryPtr>* const SegmentedControlItem::IconProperty =
    OstrelProperty<>::Register<SegmentedControlItem, graphics::GeometryPtr>(u"Icon");
// Writing Lage takes this key, which MeasureOverride of SegmentedControl uses; LageProperty serves
// for reading.
const OstrelPropertyKey<SegmentLage>* const SegmentedControlItem::LagePropertyKey =
    OstrelProperty<>::RegisterReadOnly<SegmentedControlItem, SegmentLage>(u"Lage");
// Reads the key while globals are being initialised, so its definition has to stay below that of
// the key. The IsPressed pair has the same order.
const OstrelProperty<SegmentLage>* const SegmentedControlItem::LageProperty =
    SegmentedControlItem::LagePropertyKey->get_Property();
const OstrelPropertyKey<bool>* const SegmentedControlItem::IsPressedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<SegmentedControlItem, bool>(u"IsPressed");
const OstrelProperty<bool>* const SegmentedControlItem::IsPressedProperty =
    SegmentedControlItem::IsPressedPropertyKey->get_Property();

SegmentedControlItem::SegmentedControlItem() { SetValue(UIElement::FocusableProperty, true); }

SegmentLage SegmentedControlItem::LageVon(std::int32_t i, std::int32_t n) noexcept {
  // Must come before the test for index 0, or a lone segment would count as the first. With n = 3
  // the indices 0, 1, 2 give Erstes, Mitte, Letztes; with n = 2 there is no Mitte.
  if (n <= 1) return SegmentLage::Einzeln;
  if (i == 0) return SegmentLage::Erstes;
  return i == n - 1 ? SegmentLage::Letztes : SegmentLage::Mitte;
}

std::shared_ptr<Border> SegmentedControlItem::Baue(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto symbol = k->Teil(u"PART_Symbol", std::make_shared<PathIcon>());
  symbol->SetValue(FrameworkElement::WidthProperty, 14.0);
  symbol->SetValue(FrameworkElement::HeightProperty, 14.0);
  symbol->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  k->Binde<graphics::GeometryPtr>(symbol.get(), PathIcon::DataProperty, IconProperty);
  // Without a geometry the symbol is collapsed, so its fixed 14 by 14 takes no room in the row.
  k->Binde<Visibility>(
      symbol.get(), Visual::VisibilityProperty,
      [](Control& c) { return c.GetValue(IconProperty) ? Visibility::Visible : Visibility::Collapsed; }, nullptr,
      {IconProperty, Selector::IsSelectedProperty});
  k->Binde<Thickness>(
      symbol.get(), FrameworkElement::MarginProperty,
      [](Control& c) {
        // The gap of 6 to the right of the symbol exists only when there is content after it;
        // otherwise it would push a lone symbol off centre.
        return c.GetValue(ContentControl::ContentProperty).get_Art() == Wert::Art::Keiner ? Thickness(0)
                                                                                          : Thickness(0, 0, 6, 0);
      },
      nullptr, {ContentControl::ContentProperty});
  auto reihe = std::make_shared<StackPanel>();
  reihe->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
  reihe->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
  reihe->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  reihe->get_Children().Add(symbol.get());
  reihe->get_Children().Add(ContentControl::Darsteller(k).get());
  auto rand = std::make_shared<Border>();
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k->Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k->Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
  rand->set_Child(reihe);
  return rand;
}

ControlTemplatePtr SegmentedControlItem::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage = ControlTemplate::Fuer<SegmentedControlItem>(
      [](SegmentedControlItem&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Baue(&k); });
  return vorlage;
}

// ----- SegmentedControl --------------------------------------------------------------

OstrelProperty<SelectionMode>* const SegmentedControl::SelectionModeProperty =
    OstrelProperty<>::Register<SegmentedControl, SelectionMode>(
        u"SelectionMode", {.Geaendert =
                               [](OstrelObject& o, const SelectionMode&, const SelectionMode& neu) {
                                 static_cast<SegmentedControl&>(o).get_Auswahl().set_Modus(neu);
                               },
                           .Pruefe = Gueltig});
// On by default, unlike in ChipGroup, so outside single mode a click on the last selected segment
// leaves it selected.
OstrelProperty<bool>* const SegmentedControl::IsSelectionRequiredProperty =
    OstrelProperty<>::Register<SegmentedControl, bool>(u"IsSelectionRequired", {.Standardwert = true});
OstrelProperty<bool>* const SegmentedControl::IsEqualWidthProperty = OstrelProperty<>::Register<SegmentedControl, bool>(
    u"IsEqualWidth", {.Standardwert = true, .Geaendert = [](OstrelObject& o, const bool&, const bool&) {
                        static_cast<SegmentedControl&>(o).InvalidateMeasure();
                      }});

SegmentedControl::SegmentedControl() {
  static const bool einmal = [] {
    GibPanel<Segmentreihe>(KlassenTyp());
    const Typ* t = &KlassenTyp();
    // The pointer and key handlers sit on the control, not on the segments; each one looks up the
    // segment concerned.
    EventManager::RegisterClassHandler<PointerEventArgs>(t, UIElement::PointerPressedEvent, [](UIElement& s, PointerEventArgs& e) {
      Gedrueckt(static_cast<SegmentedControl&>(s), e);
    });
    EventManager::RegisterClassHandler<PointerEventArgs>(t, UIElement::PointerReleasedEvent, [](UIElement& s, PointerEventArgs& e) {
      Losgelassen(static_cast<SegmentedControl&>(s), e);
    });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        t, UIElement::PointerCaptureLostEvent,
        [](UIElement& s, PointerEventArgs& e) { FangVerloren(static_cast<SegmentedControl&>(s), e); });
    EventManager::RegisterClassHandler<KeyEventArgs>(t, UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
      Taste(static_cast<SegmentedControl&>(s), e);
    });
    return true;
  }();
  (void)einmal;
}

std::shared_ptr<Border> SegmentedControl::Baue(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto rand = std::make_shared<Border>();
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k->Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k->Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k->Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
  rand->set_Child(ItemsControl::ElementPanel(k));
  return rand;
}

ControlTemplatePtr SegmentedControl::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage = ControlTemplate::Fuer<SegmentedControl>(
      [](SegmentedControl&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Baue(&k); });
  return vorlage;
}

bool SegmentedControl::IsItemItsOwnContainerOverride(const Wert& item) {
  return item.Als<SegmentedControlItem>() != nullptr;
}
std::shared_ptr<UIElement> SegmentedControl::GetContainerForItemOverride() {
  return std::make_shared<SegmentedControlItem>();
}

graphics::Size SegmentedControl::MeasureOverride(double breite, double hoehe) {
  graphics::Size g = Selector::MeasureOverride(breite, hoehe);
  if (auto* r = dynamic_cast<Segmentreihe*>(get_ItemsHost()); r && r->get_GleicheBreite() != GetValue(IsEqualWidthProperty)) {
    // As in ChipGroup, the panel gets the setting after a first measure and is measured again only
    // if it changed.
    r->set_GleicheBreite(GetValue(IsEqualWidthProperty));
    g = Selector::MeasureOverride(breite, hoehe);
  }
  // Each segment's place among the visible ones, for the theme's corners.
  const auto sichtbar = [](const SegmentedControlItem& s) {
    return s.GetValue(Visual::VisibilityProperty) != Visibility::Collapsed;
  };
  // Counting needs a pass of its own, because the last visible segment can be told only when n is
  // known.
  std::int32_t n = 0;
  JederBehaelter<SegmentedControlItem>(*this, [&](SegmentedControlItem& s) { n += sichtbar(s) ? 1 : 0; });
  std::int32_t i = 0;
  JederBehaelter<SegmentedControlItem>(*this, [&](SegmentedControlItem& s) {
    if (!sichtbar(s)) return;
    // The index advances for visible segments only. Of four segments with the second collapsed, n
    // is 3 and the others get 0, 1, 2: Erstes, Mitte, Letztes. The collapsed one keeps its old
    // value until a measure finds it visible.
    const SegmentLage l = SegmentedControlItem::LageVon(i++, n);
    if (s.get_Segmentlage() != l) s.SetValue(SegmentedControlItem::LagePropertyKey, l);
  });
  return g;
}

void SegmentedControl::WaehleSegment(SegmentedControlItem& item) {
  const auto halt = shared_from_this();
  const SelectionMode m = GetValue(SelectionModeProperty);
  // In single mode choosing a segment never deselects it, even if no selection is required; in the
  // other modes it toggles.
  const bool an = m == SelectionMode::Single || !GetIsSelected(&item);
  Setze(*this, item, an, m, GetValue(IsSelectionRequiredProperty));
}

void SegmentedControl::Gedrueckt(SegmentedControl& c, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links) return;
  auto* item = ContainerVon<SegmentedControlItem>(c, dynamic_cast<Visual*>(e.get_Source()));
  // A press on a disabled segment, or between segments, stays unhandled and starts nothing.
  if (!item || !item->GetValue(UIElement::IsEnabledProperty)) return;
  e.set_Handled(true);
  item->Focus();
  item->SetValue(SegmentedControlItem::IsPressedPropertyKey, true);
  // Held weakly, so a segment removed during the press is not kept alive; the later lock then
  // gives null.
  c.gedrueckt_ = item->weak_from_this();
  // The control captures the pointer, not the segment, so the release reaches Losgelassen even
  // when the pointer has left the segment.
  if (EingabeVerwaltung* ev = EingabeVerwaltung::Von(&c)) ev->Fange(&c, e.ZeigerId);
}

void SegmentedControl::Losgelassen(SegmentedControl& c, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links) return;
  // The static cast is valid because Gedrueckt is the only place that fills the field, and it
  // stores a SegmentedControlItem.
  const auto gedrueckt = std::static_pointer_cast<SegmentedControlItem>(c.gedrueckt_.lock());
  // Emptied before the capture is given up below, so that a capture-lost event caused by it finds
  // no press to cancel. The local pointer keeps the segment alive meanwhile.
  c.gedrueckt_.reset();
  if (!gedrueckt) return;
  e.set_Handled(true);
  gedrueckt->SetValue(SegmentedControlItem::IsPressedPropertyKey, false);
  if (EingabeVerwaltung* ev = EingabeVerwaltung::Von(&c)) ev->GibFrei(&c, e.ZeigerId);
  // A release over the pressed segment chooses it; elsewhere nothing.
  const Rect r = Popup::Huelle(*gedrueckt);
  // Left and top edges count, right and bottom do not: for X = 100 and Width = 50, position 100
  // hits and 150 does not. Segments that touch therefore never both match.
  if (e.Position.X >= r.X && e.Position.X < r.X + r.Width && e.Position.Y >= r.Y && e.Position.Y < r.Y + r.Height)
    c.WaehleSegment(*gedrueckt);
}

// Ends a press without choosing anything, for example when something else takes the pointer. After
// a normal release the field is already empty and this has no effect.
void SegmentedControl::FangVerloren(SegmentedControl& c, PointerEventArgs&) {
  if (const auto g = std::static_pointer_cast<SegmentedControlItem>(c.gedrueckt_.lock()))
    g->SetValue(SegmentedControlItem::IsPressedPropertyKey, false);
  c.gedrueckt_.reset();
}

void SegmentedControl::Taste(SegmentedControl& c, KeyEventArgs& e) {
  if (e.get_Handled() || e.Modifikatoren != ModifierKeys::None) return;
  EingabeVerwaltung* ev = EingabeVerwaltung::Von(&c);
  auto* jetzt = ev ? ContainerVon<SegmentedControlItem>(c, ev->get_Fokus()) : nullptr;
  // Without a focused segment these keys fall through to Richtung, which gives 0 for them, and
  // they stay unhandled.
  if ((e.Key == Key::Space || e.Key == Key::Enter) && jetzt) {
    e.set_Handled(true);
    c.WaehleSegment(*jetzt);
    return;
  }
  const int r = Richtung(e, c);
  if (!r) return;
  auto* ziel = Nachbar<SegmentedControlItem>(c, jetzt, r);
  if (!ziel) return;
  e.set_Handled(true);
  ziel->Focus();
  // Limited to single mode, because WaehleSegment toggles in the others and walking along with the
  // arrows would switch segments on and off; there Space or Enter does it.
  if (c.GetValue(SelectionModeProperty) == SelectionMode::Single) c.WaehleSegment(*ziel);
}

}  // namespace ostrel::ui
