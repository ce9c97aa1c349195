/*
 * Registers the properties and events of a tree and its rows, builds the rows' default template
 * and ties each row container to its tree. A row's parts take their values through bindings that
 * read the row's own properties, and each binding also names the properties whose change must make
 * it read again. The template first makes the glyph and the toggle button, wraps the button as the
 * check-box part and hands both to the row builder. Input reaches the tree through class handlers,
 * which are registered once, when the first instance is constructed, and forward events to member
 * hooks.
 */
#include "ui/controls/items/tree_view.h"

#include <cmath>

#include "base/fehler.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "ui/controls/tool_tip.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

namespace {
// The cast is unchecked, so the control behind a binding must be a TreeViewItem. That makes it a
// precondition of Kaestchen and Zeile too: their context has to belong to such a row.
const TreeViewItem& Z(Control& c) { return static_cast<const TreeViewItem&>(c); }
}  // namespace

// ----- TreeViewItem ----------------------------------------------------------------

const OstrelPropertyKey<std::int32_t>* const TreeViewItem::TiefePropertyKey =
    OstrelProperty<>::RegisterReadOnly<TreeViewItem, std::int32_t>(u"Tiefe");
const OstrelPropertyKey<double>* const TreeViewItem::EinzugPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TreeViewItem, double>(u"Einzug");
const OstrelPropertyKey<bool>* const TreeViewItem::HatKinderPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TreeViewItem, bool>(u"HatKinder");
const OstrelPropertyKey<bool>* const TreeViewItem::IsSelectedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TreeViewItem, bool>(u"IsSelected");
const OstrelPropertyKey<bool>* const TreeViewItem::HatHakenPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TreeViewItem, bool>(u"HatHaken");
// The default is spelled out because a default-constructed optional is empty, and empty is the
// third state, neither checked nor unchecked.
const OstrelPropertyKey<std::optional<bool>>* const TreeViewItem::IsCheckedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TreeViewItem, std::optional<bool>>(u"IsChecked", {.Standardwert = false});
const OstrelPropertyKey<bool>* const TreeViewItem::IsLockedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TreeViewItem, bool>(u"IsLocked");
const OstrelPropertyKey<Wert>* const TreeViewItem::SperrgrundPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TreeViewItem, Wert>(u"Sperrgrund");
// Registered without a read-only key, unlike the row's other properties here, so code outside can
// expand or collapse a row by setting it.
OstrelProperty<bool>* const TreeViewItem::IsExpandedProperty = OstrelProperty<>::Register<TreeViewItem, bool>(
    u"IsExpanded",
    {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { static_cast<TreeViewItem&>(o).AufklappenGewechselt(); }});

// The weak pointer only tells whether the tree still lives; the raw pointer carries the type, so
// no cast is needed. Never read baumRoh_ without this test, as it dangles once the tree is gone.
// The result is also null for a row that no tree has prepared yet.
TreeView* TreeViewItem::get_Baum() const noexcept { return baum_.expired() ? nullptr : baumRoh_; }

TreeViewItem::TreeViewItem() {
  // The initialiser of the static runs at the first construction only; registering per instance
  // would add the handlers again with every row.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    // The row's press and focus belong to the tree behaviour, which is not built.
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerPressedEvent,
                                                         [](UIElement&, PointerEventArgs&) {});
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, [](UIElement&, RoutedEventArgs&) {});
    return true;
  }();
  (void)einmal;
}

// Expanded wins over the text direction; only a collapsed row points left or right. The template's
// binding lists IsExpanded and FlowDirection as its sources, so a further property read here must
// be added there or the glyph goes stale.
GlyphenForm TreeViewItem::Glyphe(const TreeViewItem& z) {
  if (z.GetValue(IsExpandedProperty)) return GlyphenForm::PfeilUnten;
  return z.get_DarstellungRechtsNachLinks() ? GlyphenForm::PfeilLinks : GlyphenForm::PfeilRechts;
}

// Collapsed gives up the room, so the content of a row without a check box moves up to the
// expander.
Visibility TreeViewItem::KaestchenSichtbar(const TreeViewItem& z) {
  return z.GetValue(HatHakenPropertyKey->get_Property()) ? Visibility::Visible : Visibility::Collapsed;
}

// Hidden, not collapsed: rows without children keep the expander's room and stay aligned.
Visibility TreeViewItem::AufklapperSichtbar(const TreeViewItem& z) {
  return z.GetValue(HatKinderPropertyKey->get_Property()) ? Visibility::Visible : Visibility::Hidden;
}

// Wraps the given toggle button in the check-box part and binds it to the row. The button only
// displays: it takes neither focus nor pointer hits, and its state comes from the row's read-only
// properties.
std::shared_ptr<Border> TreeViewItem::Kaestchen(VorlagenKontext* k, std::shared_ptr<ToggleButton> anzeige) {
  if (!k) throw NullArgumentFehler("k");
  if (!anzeige) throw NullArgumentFehler("anzeige");
  // Without three states the button could not show an empty IsChecked.
  anzeige->SetValue(ToggleButton::IsThreeStateProperty, true, Vorrang::Lokal);
  anzeige->SetValue(UIElement::FocusableProperty, false, Vorrang::Lokal);
  anzeige->SetValue(Visual::IsHitTestVisibleProperty, false, Vorrang::Lokal);
  const auto* geprueft = IsCheckedPropertyKey->get_Property();
  const auto* gesperrt = IsLockedPropertyKey->get_Property();
  k->Binde<std::optional<bool>>(
      anzeige.get(), ToggleButton::IsCheckedProperty, [geprueft](Control& c) { return c.GetValue(geprueft); }, nullptr,
      {geprueft});
  // The sense is inverted: IsLocked true gives IsEnabled false, so a locked box is drawn disabled
  // while the part around it stays enabled.
  k->Binde<bool>(anzeige.get(), UIElement::IsEnabledProperty, [gesperrt](Control& c) { return !c.GetValue(gesperrt); },
                 nullptr, {gesperrt});
  auto rand = k->Teil(u"PART_Kaestchen", std::make_shared<Border>());
  rand->SetValue(FrameworkElement::MinWidthProperty, 20.0);
  rand->SetValue(FrameworkElement::MinHeightProperty, 20.0);
  rand->SetValue(Border::BackgroundProperty, ListBoxItem::Trefferpinsel());
  rand->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  rand->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 4, 0), Vorrang::Lokal);
  rand->set_Child(anzeige);
  // Visibility is bound on the part, not on the button, so the minimum size of 20 and the margin
  // vanish together with the box.
  k->Binde<Visibility>(
      rand.get(), Visual::VisibilityProperty, [](Control& c) { return KaestchenSichtbar(Z(c)); }, nullptr,
      {HatHakenPropertyKey->get_Property()});
  // On the part, which stays enabled while its box is locked.
  const auto* grund = SperrgrundPropertyKey->get_Property();
  k->Binde<Wert>(rand.get(), ToolTipService::ToolTipProperty, [grund](Control& c) { return c.GetValue(grund); }, nullptr,
                 {grund});
  return rand;
}

// Builds the row from left to right: spacer, expander, the further parts in their given order,
// then the content. Null entries in teile are skipped, whereas a null context or glyph throws
// before anything is built.
std::shared_ptr<Border> TreeViewItem::Zeile(VorlagenKontext* k, std::shared_ptr<FrameworkElement> zeichen,
                                            const std::vector<std::shared_ptr<UIElement>>& teile) {
  if (!k) throw NullArgumentFehler("k");
  if (!zeichen) throw NullArgumentFehler("zeichen");
  // An empty border serves as indentation: its width follows Einzug and pushes everything after it
  // to the side.
  auto abstand = std::make_shared<Border>();
  const auto* einzug = EinzugPropertyKey->get_Property();
  k->Binde<double>(abstand.get(), FrameworkElement::WidthProperty, [einzug](Control& c) { return c.GetValue(einzug); },
                   nullptr, {einzug});
  auto aufklapper = k->Teil(u"PART_Aufklapper", std::make_shared<Border>());
  aufklapper->SetValue(FrameworkElement::WidthProperty, 16.0);
  aufklapper->SetValue(FrameworkElement::HeightProperty, 16.0);
  aufklapper->SetValue(Border::BackgroundProperty, ListBoxItem::Trefferpinsel());
  aufklapper->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  aufklapper->set_Child(zeichen);
  k->Binde<Visibility>(
      aufklapper.get(), Visual::VisibilityProperty, [](Control& c) { return AufklapperSichtbar(Z(c)); }, nullptr,
      {HatKinderPropertyKey->get_Property()});
  auto reihe = std::make_shared<StackPanel>();
  reihe->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal, Vorrang::Lokal);
  reihe->get_Children().Add(abstand.get());
  reihe->get_Children().Add(aufklapper.get());
  for (const auto& t : teile)
    if (t) reihe->get_Children().Add(t.get());
  reihe->get_Children().Add(ContentControl::Darsteller(k).get());
  auto rand = std::make_shared<Border>();
  // The outer border encloses the spacer as well, so the row's background also covers the
  // indentation.
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  rand->set_Child(reihe);
  return rand;
}

ControlTemplatePtr TreeViewItem::get_StandardVorlage() const {
  // One template serves all rows. The builder captures nothing and works only with the context it
  // is given, so no state of one row can leak into another.
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<TreeViewItem>([](TreeViewItem&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        std::shared_ptr<FrameworkElement> zeichen;
        // The theme supplies the glyph through optional hooks. The shape and the fill property are
        // tested separately, because a factory may be present without them.
        if (FluentNaht::NeueGlyphe) {
          zeichen = FluentNaht::NeueGlyphe();
          if (FluentNaht::GlypheForm)
            k.Binde<GlyphenForm>(zeichen.get(), FluentNaht::GlypheForm, [](Control& c) { return Glyphe(Z(c)); }, nullptr,
                                 {IsExpandedProperty, FrameworkElement::FlowDirectionProperty});
          if (FluentNaht::GlypheFuellung)
            k.Binde<graphics::BrushPtr>(zeichen.get(), FluentNaht::GlypheFuellung, Control::ForegroundProperty);
        } else {
          zeichen = std::make_shared<Border>();  // the theme is not installed: an empty place
        }
        // Set after both branches, so the glyph's place measures 12 by 12 inside the 16 by 16
        // expander with or without a theme.
        zeichen->SetValue(FrameworkElement::WidthProperty, 12.0);
        zeichen->SetValue(FrameworkElement::HeightProperty, 12.0);
        auto haken = std::make_shared<ToggleButton>();
        // Automation clients are told of a check box, which is what the toggle button stands for
        // in a row.
        AutomationDaten::Von(haken.get()).set_Rolle(AutomationRolle::Kontrollkaestchen);
        return Zeile(&k, zeichen, {Kaestchen(&k, haken)});
      });
  return v;
}

// ----- TreeView --------------------------------------------------------------------

RoutedEvent<SelectionChangedEventArgs>* const TreeView::SelectionChangedEvent =
    EventManager::Register<SelectionChangedEventArgs>(u"SelectionChanged", RoutingStrategy::Bubble, &TreeView::KlassenTyp());
OstrelProperty<Wert>* const TreeView::BaumProperty = OstrelProperty<>::Register<TreeView, Wert>(
    u"Baum", {.Geaendert = [](OstrelObject& o, const Wert&, const Wert&) { static_cast<TreeView&>(o).BaumGewechselt(); }});
// isfinite refuses NaN and infinity before the sign is looked at. Zero is valid and means no
// indentation per level.
OstrelProperty<double>* const TreeView::EinrueckungProperty = OstrelProperty<>::Register<TreeView, double>(
    u"Einrueckung", {.Standardwert = 16, .Pruefe = [](const double& e) { return std::isfinite(e) && e >= 0; }});
// Accepts the underlying values 0 to 2; a 3 cast to the enum is refused.
OstrelProperty<SelectionMode>* const TreeView::SelectionModeProperty = OstrelProperty<>::Register<TreeView, SelectionMode>(
    u"SelectionMode", {.Pruefe = [](const SelectionMode& m) { return static_cast<std::uint8_t>(m) <= 2; }});
// The tunnelling event and its bubbling partner below share one argument type, so a handler can be
// written once for both.
RoutedEvent<CheckRegelArgs>* const TreeView::PreviewCheckRegelnAnwendenEvent =
    EventManager::Register<CheckRegelArgs>(u"PreviewCheckRegelnAnwenden", RoutingStrategy::Tunnel, &TreeView::KlassenTyp());
RoutedEvent<CheckRegelArgs>* const TreeView::CheckRegelnAnwendenEvent =
    EventManager::Register<CheckRegelArgs>(u"CheckRegelnAnwenden", RoutingStrategy::Bubble, &TreeView::KlassenTyp());
RoutedEvent<CheckStatesChangedArgs>* const TreeView::CheckStatesChangedEvent =
    EventManager::Register<CheckStatesChangedArgs>(u"CheckStatesChanged", RoutingStrategy::Bubble, &TreeView::KlassenTyp());
OstrelProperty<bool>* const TreeView::StandardRegelAktivProperty =
    OstrelProperty<>::Register<TreeView, bool>(u"StandardRegelAktiv", {.Standardwert = true});
// Zero is a valid limit, negative numbers are refused.
OstrelProperty<std::int32_t>* const TreeView::MaxFolgeaenderungenProperty =
    OstrelProperty<>::Register<TreeView, std::int32_t>(
        u"MaxFolgeaenderungen", {.Standardwert = 10'000'000, .Pruefe = [](const std::int32_t& n) { return n >= 0; }});

// The template is shared by all trees, but its factory makes a new panel at each call, since a
// panel can sit in only one tree.
const ItemsPanelTemplatePtr& TreeView::Panelvorlage() {
  static const ItemsPanelTemplatePtr p = std::make_shared<const ItemsPanelTemplate>(
      [] { return std::static_pointer_cast<Panel>(std::make_shared<VirtualizingStackPanel>()); });
  return p;
}

// The handlers cast their element to TreeView unchecked, so typ must be TreeView or a class
// derived from it.
void TreeView::RegistriereZiehen(const Typ* typ) {
  EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PreviewPointerPressedEvent,
                                                       [](UIElement& e, PointerEventArgs& a) {
                                                         if (!a.get_Handled()) static_cast<TreeView&>(e).Druck(a);
                                                       });
  EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PreviewPointerReleasedEvent,
                                                       [](UIElement& e, PointerEventArgs& a) {
                                                         if (a.get_Handled()) return;
                                                         auto& t = static_cast<TreeView&>(e);
                                                         // Cleared before Los, so code run from there already
                                                         // reads get_ZiehtGerade as false.
                                                         t.zieht_ = false;
                                                         t.Los(a);
                                                       });
  // Enter, over and drop share one handler; the hook receives only the arguments and has to tell
  // the three apart from them.
  for (const auto* ereignis : {UIElement::DragEnterEvent, UIElement::DragOverEvent, UIElement::DropEvent})
    EventManager::RegisterClassHandler<DragEventArgs>(typ, ereignis, [](UIElement& e, DragEventArgs& a) {
      if (!a.get_Handled()) static_cast<TreeView&>(e).Ziehen(a);
    });
  EventManager::RegisterClassHandler<DragEventArgs>(typ, UIElement::DragLeaveEvent, [](UIElement& e, DragEventArgs& a) {
    if (!a.get_Handled()) static_cast<TreeView&>(e).marke_.Verberge();
  });
}

TreeView::TreeView() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) {
      if (!a.get_Handled()) static_cast<TreeView&>(e).Taste(a);
    });
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, [](UIElement& e, RoutedEventArgs& a) {
      // Focus events also arrive from elements inside the tree. Only focus on the tree itself
      // counts here, hence the comparison with the source.
      if (!a.get_Handled() && a.get_Source() == &e) static_cast<TreeView&>(e).Fokussiert();
    });
    RegistriereZiehen(typ);
    return true;
  }();
  (void)einmal;
  // Theme precedence gives every tree the virtualizing panel while leaving its local value free.
  SetValue(ItemsPanelProperty, Panelvorlage(), Vorrang::Theme);
}

// A tree can go away while a drag hovers over it; without this the drop marker could stay on
// screen.
TreeView::~TreeView() { marke_.Verberge(); }

ControlTemplatePtr TreeView::get_StandardVorlage() const {
  static const ControlTemplatePtr v = ControlTemplate::Fuer<TreeView>(
      [](TreeView&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return ListBox::Rahmen(&k); });
  return v;
}

// The base class prepares the container first, then a row learns its tree. Both fields are set
// together because get_Baum tests one and returns the other. Containers of another type are left
// as the base prepared them.
void TreeView::PrepareContainerForItemOverride(UIElement& container, const Wert& item) {
  ItemsControl::PrepareContainerForItemOverride(container, item);
  if (auto* z = dynamic_cast<TreeViewItem*>(&container)) {
    z->baumRoh_ = this;
    z->baum_ = weak_from_this();
  }
}

}  // namespace ostrel::ui
