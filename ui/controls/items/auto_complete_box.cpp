#include "ui/controls/items/auto_complete_box.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/controls/button.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"

namespace ostrel::ui {

namespace {
AutoCompleteBox& Von(OstrelObject& o) { return static_cast<AutoCompleteBox&>(o); }
std::optional<std::u16string> NieLeer(OstrelObject&, const std::optional<std::u16string>& t) {
  return t ? t : std::optional<std::u16string>(std::u16string());
}
}  // namespace

OstrelProperty<std::optional<std::u16string>>* const AutoCompleteBox::TextProperty =
    OstrelProperty<>::Register<AutoCompleteBox, std::optional<std::u16string>>(
        u"Text", {.Standardwert = std::u16string(),
                  .Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&,
                                  const std::optional<std::u16string>&) { Von(o).TextGewechselt(); },
                  .Begrenze = NieLeer});
OstrelProperty<ElementQuellePtr>* const AutoCompleteBox::ItemsSourceProperty =
    OstrelProperty<>::Register<AutoCompleteBox, ElementQuellePtr>(
        u"ItemsSource",
        {.Geaendert = [](OstrelObject& o, const ElementQuellePtr&, const ElementQuellePtr&) { Von(o).QuelleGewechselt(); }});
OstrelProperty<Wert>* const AutoCompleteBox::SelectedItemProperty = OstrelProperty<>::Register<AutoCompleteBox, Wert>(
    u"SelectedItem", {.Geaendert = [](OstrelObject& o, const Wert&, const Wert&) { Von(o).AuswahlGewechselt(); }});
OstrelProperty<AutoCompleteFilterMode>* const AutoCompleteBox::FilterModeProperty =
    OstrelProperty<>::Register<AutoCompleteBox, AutoCompleteFilterMode>(
        u"FilterMode", {.Standardwert = AutoCompleteFilterMode::StartsWith,
                        .Pruefe = [](const AutoCompleteFilterMode& m) { return static_cast<std::uint8_t>(m) <= 13; }});
OstrelProperty<std::int32_t>* const AutoCompleteBox::MinimumPrefixLengthProperty =
    OstrelProperty<>::Register<AutoCompleteBox, std::int32_t>(
        u"MinimumPrefixLength",
        {.Standardwert = 1, .Begrenze = [](OstrelObject&, const std::int32_t& n) { return std::max(n, -1); }});
OstrelProperty<Zeitspanne>* const AutoCompleteBox::MinimumPopulateDelayProperty =
    OstrelProperty<>::Register<AutoCompleteBox, Zeitspanne>(
        u"MinimumPopulateDelay", {.Begrenze = [](OstrelObject&, const Zeitspanne& z) {
          return Zeitspanne(std::clamp<std::int64_t>(z.get_Ticks(), 0, HoechsteVerzoegerung));
        }});
OstrelProperty<bool>* const AutoCompleteBox::IsTextCompletionEnabledProperty =
    OstrelProperty<>::Register<AutoCompleteBox, bool>(u"IsTextCompletionEnabled");
OstrelProperty<bool>* const AutoCompleteBox::IsDropDownOpenProperty = OstrelProperty<>::Register<AutoCompleteBox, bool>(
    u"IsDropDownOpen", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Von(o).OffenGewechselt(); }});
OstrelProperty<double>* const AutoCompleteBox::MaxDropDownHeightProperty =
    OstrelProperty<>::Register<AutoCompleteBox, double>(
        u"MaxDropDownHeight", {.Standardwert = 300, .Pruefe = [](const double& h) { return !std::isnan(h) && h >= 0; }});
OstrelProperty<std::optional<std::u16string>>* const AutoCompleteBox::PlaceholderTextProperty =
    OstrelProperty<>::Register<AutoCompleteBox, std::optional<std::u16string>>(
        u"PlaceholderText", {.Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&,
                                             const std::optional<std::u16string>&) { Von(o).PlatzhalterGewechselt(); }});
// The text box's MaxLength follows once the box has its text box (none yet).
OstrelProperty<std::int32_t>* const AutoCompleteBox::MaxLengthProperty =
    OstrelProperty<>::Register<AutoCompleteBox, std::int32_t>(u"MaxLength",
                                                             {.Pruefe = [](const std::int32_t& n) { return n >= 0; }});
OstrelProperty<DataTemplatePtr>* const AutoCompleteBox::ItemTemplateProperty =
    OstrelProperty<>::Register<AutoCompleteBox, DataTemplatePtr>(u"ItemTemplate");
RoutedEvent<SelectionChangedEventArgs>* const AutoCompleteBox::SelectionChangedEvent =
    EventManager::Register<SelectionChangedEventArgs>(u"SelectionChanged", RoutingStrategy::Bubble,
                                                      &AutoCompleteBox::KlassenTyp());

AutoCompleteBox::AutoCompleteBox() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    // Keys and focus belong to the filtering behaviour, which is not built.
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement&, KeyEventArgs&) {});
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, [](UIElement&, RoutedEventArgs&) {},
                                                        true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent, [](UIElement&, RoutedEventArgs&) {},
                                                        true);
    return true;
  }();
  (void)einmal;
}

std::shared_ptr<FrameworkElement> AutoCompleteBox::NeuesTextfeld(bool zweiteVorlage) {
  if (Suchfeldnaht::Neu)
    if (auto f = Suchfeldnaht::Neu(zweiteVorlage)) return f;
  auto feld = std::make_shared<TextBox>();
  if (zweiteVorlage) feld->SetValue(Control::TemplateProperty, TextBoxBase::get_PlatzhalterVorlage());
  return feld;
}

std::shared_ptr<Klappfenster> AutoCompleteBox::Klappe(VorlagenKontext* k, std::shared_ptr<Border> listenRand) {
  if (!k) throw NullArgumentFehler("k");
  auto liste = k->Teil(u"PART_SelectingItemsControl", std::make_shared<ListBox>());
  liste->SetValue(Control::BackgroundProperty, graphics::BrushPtr(), Vorrang::Lokal);
  liste->SetValue(Control::BorderThicknessProperty, Thickness(0), Vorrang::Lokal);
  liste->SetValue(UIElement::FocusableProperty, false, Vorrang::Lokal);
  k->Binde<double>(liste.get(), FrameworkElement::MaxHeightProperty, MaxDropDownHeightProperty);
  k->Binde<DataTemplatePtr>(liste.get(), ItemsControl::ItemTemplateProperty, ItemTemplateProperty);
  if (!listenRand) {
    listenRand = std::make_shared<Border>();
    k->Binde<graphics::BrushPtr>(listenRand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
    k->Binde<graphics::BrushPtr>(listenRand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
    k->Binde<Thickness>(listenRand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  }
  listenRand->set_Child(liste);
  auto popup = k->Teil(u"PART_Popup", std::make_shared<Klappfenster>());
  popup->SetValue(Klappfenster::StaysOpenProperty, true);
  popup->Haenge(listenRand);
  popup->set_PlacementTarget(&k->get_Control());
  return popup;
}

ControlTemplatePtr AutoCompleteBox::get_StandardVorlage() const {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<AutoCompleteBox>([](AutoCompleteBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto g = std::make_shared<Grid>();
        auto feld = k.Teil(u"PART_TextBox", NeuesTextfeld(false));
        g->get_Children().Add(feld.get());
        g->get_Children().Add(Klappe(&k, nullptr).get());
        return g;
      });
  return v;
}

// ----- SearchBox -------------------------------------------------------------------

OstrelProperty<std::int32_t>* const SearchBox::SearchDelayProperty = OstrelProperty<>::Register<SearchBox, std::int32_t>(
    u"SearchDelay",
    {.Standardwert = 150, .Begrenze = [](OstrelObject&, const std::int32_t& n) { return std::clamp(n, 0, 10'000); }});
const OstrelPropertyKey<bool>* const SearchBox::FeldFokussiertPropertyKey =
    OstrelProperty<>::RegisterReadOnly<SearchBox, bool>(u"FeldFokussiert");
const OstrelProperty<bool>* const SearchBox::FeldFokussiertProperty = FeldFokussiertPropertyKey->get_Property();

SearchBox::SearchBox() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, [](UIElement&, RoutedEventArgs&) {},
                                                        true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent, [](UIElement&, RoutedEventArgs&) {},
                                                        true);
    return true;
  }();
  (void)einmal;
}

std::shared_ptr<FrameworkElement> SearchBox::Baue(VorlagenKontext* k, std::shared_ptr<Border> rahmen, Seitentest rechts,
                                                  Vordergrund vordergrund, std::shared_ptr<Klappfenster> klappe) {
  if (!k) throw NullArgumentFehler("k");
  if (!rahmen) {
    rahmen = std::make_shared<Border>();
    k->Binde<graphics::BrushPtr>(rahmen.get(), Border::BackgroundProperty, Control::BackgroundProperty);
    k->Binde<graphics::BrushPtr>(rahmen.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
    k->Binde<Thickness>(rahmen.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
    k->Binde<CornerRadius>(rahmen.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  }
  // Computed once: the side does not follow later changes of what the test reads.
  const bool rechtsSeite = rechts && rechts(k->get_Control());
  auto symbol = k->Teil(u"PART_Suchsymbol", std::make_shared<PathIcon>());
  symbol->SetValue(PathIcon::DataProperty, Symbole::Suche());
  symbol->SetValue(FrameworkElement::WidthProperty, 14.0);
  symbol->SetValue(FrameworkElement::HeightProperty, 14.0);
  symbol->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  symbol->SetValue(Visual::IsHitTestVisibleProperty, false);
  symbol->SetValue(FrameworkElement::MarginProperty, rechtsSeite ? Thickness(4, 0, 10, 0) : Thickness(10, 0, 4, 0));
  symbol->SetValue(DockPanel::DockProperty, rechtsSeite ? Dock::Right : Dock::Left);
  if (vordergrund) k->Binde<graphics::BrushPtr>(symbol.get(), Control::ForegroundProperty, vordergrund);

  auto kreuz = std::make_shared<PathIcon>();
  kreuz->SetValue(PathIcon::DataProperty, Symbole::Schliessen());
  kreuz->SetValue(FrameworkElement::WidthProperty, 10.0);
  kreuz->SetValue(FrameworkElement::HeightProperty, 10.0);
  auto loeschen = k->Teil(u"PART_Loeschknopf", std::make_shared<Button>());
  loeschen->set_Content(Wert(std::static_pointer_cast<UIElement>(kreuz)));
  loeschen->SetValue(UIElement::FocusableProperty, false);
  loeschen->SetValue(UIElement::IsTabStopProperty, false);
  loeschen->SetValue(Control::PaddingProperty, Thickness(6));
  loeschen->SetValue(Control::BackgroundProperty, graphics::BrushPtr());
  loeschen->SetValue(Control::BorderThicknessProperty, Thickness(0));
  loeschen->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  loeschen->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 4, 0));
  loeschen->SetValue(DockPanel::DockProperty, Dock::Right);
  if (vordergrund) k->Binde<graphics::BrushPtr>(loeschen.get(), Control::ForegroundProperty, vordergrund);
  k->Binde<Visibility>(
      loeschen.get(), Visual::VisibilityProperty,
      [](Control& c) {
        const auto t = c.GetValue(TextProperty);
        return t && !t->empty() ? Visibility::Visible : Visibility::Collapsed;
      },
      nullptr, {TextProperty});

  auto feld = k->Teil(u"PART_TextBox", NeuesTextfeld(true));
  feld->SetValue(FrameworkElement::MinHeightProperty, 0.0);
  feld->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);

  auto dock = std::make_shared<DockPanel>();
  dock->get_Children().Add(symbol.get());
  dock->get_Children().Add(loeschen.get());
  dock->get_Children().Add(feld.get());
  auto g = std::make_shared<Grid>();
  g->get_Children().Add(rahmen.get());
  g->get_Children().Add(dock.get());
  if (!klappe) klappe = Klappe(k, nullptr);
  g->get_Children().Add(klappe.get());
  return g;
}

ControlTemplatePtr SearchBox::get_StandardVorlage() const {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<SearchBox>([](SearchBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        return Baue(&k, nullptr, nullptr, nullptr, nullptr);
      });
  return v;
}

}  // namespace ostrel::ui
