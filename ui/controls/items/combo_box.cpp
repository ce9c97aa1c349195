/*
 * Runs a drop-down list box: a closed box that shows the chosen item, and a popup with the rows.
 * The open state lives in `IsDropDownOpen`: presses, keys and the popup's own closing set that
 * property, and its change handler opens or closes the popup and moves the highlight. While the
 * list is open, hovering and the arrows move a highlight kept apart from the selection; a left
 * press on a row or Enter turns it into the selection and closes the list. A selection change then
 * refreshes the content of the closed box. The popup is found by its part name, so the template
 * must be applied before the open state can show.
 */
#include "ui/controls/items/combo_box.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/festhalten_intern.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {

namespace {
ComboBox& Von(OstrelObject& o) { return static_cast<ComboBox&>(o); }
// Coercion for `Text`: a null that is set becomes an empty string, a present value passes through
// unchanged.
std::optional<std::u16string> NieLeer(OstrelObject&, const std::optional<std::u16string>& t) {
  return t ? t : std::optional<std::u16string>(std::u16string());
}
}  // namespace

// ----- ComboBoxItem ----------------------------------------------------------------

const OstrelPropertyKey<bool>* const ComboBoxItem::IsHighlightedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<ComboBoxItem, bool>(u"IsHighlighted");
// Has to stay below the key: statics of one source file are initialised from top to bottom, and
// this line dereferences the key. `Hebe` writes through the key, other code reads through this
// property.
const OstrelProperty<bool>* const ComboBoxItem::IsHighlightedProperty = IsHighlightedPropertyKey->get_Property();

// Null when the row's items control is not a `ComboBox` or there is none; the handlers below then
// do nothing.
ComboBox* ComboBoxItem::get_ComboBox() const {
  return dynamic_cast<ComboBox*>(ItemsControl::ItemsControlFromItemContainer(this));
}

ComboBoxItem::ComboBoxItem() {
  // A function-local static runs its initialiser once, so the class handlers are registered with
  // the first row built and not again for later ones.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent, [](UIElement& e, PointerEventArgs& a) {
          if (a.get_Handled() || a.GeaenderteTaste != ZeigerTasten::Links) return;
          auto& z = static_cast<ComboBoxItem&>(e);
          ComboBox* c = z.get_ComboBox();
          if (!c) return;
          // Marked before the choice is made: the box's own press handler returns on handled
          // events, so a press on a row that reaches it does not toggle the drop-down a second
          // time.
          a.set_Handled(true);
          Festhalten halt(*c);
          c->WaehleUndSchliesse(c->get_ItemContainerGenerator().IndexFromContainer(&z));
        });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerEnteredEvent,
                                                         [](UIElement& e, PointerEventArgs&) {
                                                           // Hovering moves the highlight and leaves the
                                                           // selection alone. Enter afterwards takes the
                                                           // hovered row, because both share `hervor_`.
                                                           auto& z = static_cast<ComboBoxItem&>(e);
                                                           if (ComboBox* c = z.get_ComboBox())
                                                             c->Hebe(c->get_ItemContainerGenerator().IndexFromContainer(&z));
                                                         });
    return true;
  }();
  (void)einmal;
}

// ----- ComboBox --------------------------------------------------------------------

OstrelProperty<bool>* const ComboBox::IsDropDownOpenProperty = OstrelProperty<>::Register<ComboBox, bool>(
    u"IsDropDownOpen", {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) { Von(o).OffenGewechselt(neu); }});
// NaN and negative heights fail the check; zero and infinity pass.
OstrelProperty<double>* const ComboBox::MaxDropDownHeightProperty = OstrelProperty<>::Register<ComboBox, double>(
    u"MaxDropDownHeight", {.Standardwert = 300, .Pruefe = [](const double& h) { return !std::isnan(h) && h >= 0; }});
const OstrelPropertyKey<Wert>* const ComboBox::SelectionBoxItemPropertyKey =
    OstrelProperty<>::RegisterReadOnly<ComboBox, Wert>(u"SelectionBoxItem");
const OstrelProperty<Wert>* const ComboBox::SelectionBoxItemProperty = SelectionBoxItemPropertyKey->get_Property();
OstrelProperty<bool>* const ComboBox::IsEditableProperty = OstrelProperty<>::Register<ComboBox, bool>(
    u"IsEditable", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Von(o).EditierbarGewechselt(); }});
OstrelProperty<bool>* const ComboBox::IsReadOnlyProperty = OstrelProperty<>::Register<ComboBox, bool>(u"IsReadOnly");
OstrelProperty<bool>* const ComboBox::StaysOpenOnEditProperty =
    OstrelProperty<>::Register<ComboBox, bool>(u"StaysOpenOnEdit");
OstrelProperty<bool>* const ComboBox::IsTextSearchEnabledProperty =
    OstrelProperty<>::Register<ComboBox, bool>(u"IsTextSearchEnabled", {.Standardwert = true});
OstrelProperty<bool>* const ComboBox::IsTextSearchCaseSensitiveProperty =
    OstrelProperty<>::Register<ComboBox, bool>(u"IsTextSearchCaseSensitive");
OstrelProperty<std::optional<std::u16string>>* const ComboBox::TextProperty =
    OstrelProperty<>::Register<ComboBox, std::optional<std::u16string>>(
        u"Text", {.Standardwert = std::u16string(),
                  .Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&,
                                  const std::optional<std::u16string>&) { Von(o).TextGewechselt(); },
                  .Begrenze = NieLeer});
OstrelProperty<std::optional<std::u16string>>* const ComboBox::PlaceholderTextProperty =
    OstrelProperty<>::Register<ComboBox, std::optional<std::u16string>>(u"PlaceholderText");

// The template object is shared by the boxes, but its lambda makes a new panel on each call, so no
// two lists share one.
const ItemsPanelTemplatePtr& ComboBox::Panelvorlage() {
  static const ItemsPanelTemplatePtr p = std::make_shared<const ItemsPanelTemplate>(
      [] { return std::static_pointer_cast<Panel>(std::make_shared<VirtualizingStackPanel>()); });
  return p;
}

ComboBox::ComboBox() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerPressedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           if (a.get_Handled()) return;
                                                           auto& c = Von(e);
                                                           Festhalten halt(c);
                                                           c.Gedrueckt(a);
                                                         });
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) {
      if (a.get_Handled()) return;
      auto& c = Von(e);
      Festhalten halt(c);
      c.TasteRunter(a);
    });
    // Text search, focus and the preview press belong to the editable mode: nothing yet.
    EventManager::RegisterClassHandler<TextInputEventArgs>(typ, UIElement::TextInputEvent,
                                                           [](UIElement&, TextInputEventArgs&) {});
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, [](UIElement&, RoutedEventArgs&) {},
                                                        true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent, [](UIElement&, RoutedEventArgs&) {},
                                                        true);
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PreviewPointerPressedEvent,
                                                         [](UIElement&, PointerEventArgs&) {}, true);
    return true;
  }();
  (void)einmal;
  // Set at theme precedence instead of as an ordinary value, so that this default does not count
  // as the user's own choice of panel.
  SetValue(ItemsPanelProperty, Panelvorlage(), Vorrang::Theme);
}

ComboBox::~ComboBox() = default;

// Builds the closed part of the control: a border around a presenter that shows `SelectionBoxItem`
// through the `ItemTemplate`. Both are registered as named parts and bound to the control's
// properties.
std::shared_ptr<Border> ComboBox::Box(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto anzeige = k->Teil(u"PART_Anzeige", std::make_shared<ContentPresenter>());
  k->Binde<Wert>(anzeige.get(), ContentPresenter::ContentProperty,
                 [](Control& c) { return c.GetValue(SelectionBoxItemProperty); }, nullptr, {SelectionBoxItemProperty});
  k->Binde<DataTemplatePtr>(anzeige.get(), ContentPresenter::ContentTemplateProperty, ItemTemplateProperty);
  // The control's padding becomes the presenter's margin, which keeps the content that far inside
  // the border.
  k->Binde<Thickness>(anzeige.get(), FrameworkElement::MarginProperty, Control::PaddingProperty);
  k->Binde<VerticalAlignment>(
      anzeige.get(), FrameworkElement::VerticalAlignmentProperty,
      [](Control& c) { return c.GetValue(Control::VerticalContentAlignmentProperty); }, nullptr,
      {Control::VerticalContentAlignmentProperty});
  k->Binde<HorizontalAlignment>(
      anzeige.get(), FrameworkElement::HorizontalAlignmentProperty,
      [](Control& c) { return c.GetValue(Control::HorizontalContentAlignmentProperty); }, nullptr,
      {Control::HorizontalContentAlignmentProperty});
  auto rand = k->Teil(u"PART_EditierHost", std::make_shared<Border>());
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k->Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k->Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  rand->set_Child(anzeige);
  return rand;
}

// Builds the popup from the inside out: row panel, scroll viewer, border, popup. A border handed
// in keeps its own look and gets no bindings here, but its child is replaced by the viewer; with
// null, a border bound to the control's brushes and thickness is made.
std::shared_ptr<ui::Popup> ComboBox::Klappe(VorlagenKontext* k, std::shared_ptr<Border> listenRand) {
  if (!k) throw NullArgumentFehler("k");
  auto viewer = std::make_shared<ScrollViewer>();
  viewer->set_Content(ItemsControl::ElementPanel(k).get());
  // The limit sits on the viewer, not on the border. With the default of 300 and a border 1 thick,
  // the drop-down can be 302 high, and taller content scrolls.
  k->Binde<double>(viewer.get(), FrameworkElement::MaxHeightProperty, MaxDropDownHeightProperty);
  if (!listenRand) {
    listenRand = std::make_shared<Border>();
    k->Binde<graphics::BrushPtr>(listenRand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
    k->Binde<graphics::BrushPtr>(listenRand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
    k->Binde<Thickness>(listenRand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  }
  listenRand->set_Child(viewer);
  k->Teil(u"PART_Liste", listenRand);
  auto popup = std::make_shared<Klappfenster>();
  k->Teil(u"PART_Popup", std::static_pointer_cast<ui::Popup>(popup));
  popup->SetValue(ui::Popup::StaysOpenProperty, false);
  popup->Setze(listenRand);
  popup->set_Durchlass(&k->get_Control());
  return popup;
}

ControlTemplatePtr ComboBox::get_StandardVorlage() const {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<ComboBox>([](ComboBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto g = std::make_shared<Grid>();
        g->get_Children().Add(Box(&k).get());
        g->get_Children().Add(Klappe(&k, nullptr).get());
        return g;
      });
  return v;
}

// An item that already is a `ComboBoxItem` serves as its own row; others get one from
// `GetContainerForItemOverride`. `Anzeige` has to tell the two cases apart again.
bool ComboBox::IsItemItsOwnContainerOverride(const Wert& item) { return item.Als<ComboBoxItem>() != nullptr; }

std::shared_ptr<UIElement> ComboBox::GetContainerForItemOverride() { return std::make_shared<ComboBoxItem>(); }

// Null while no template with this part is applied, so callers check the result.
ui::Popup* ComboBox::Aufklapper() const { return GetTemplateChild<ui::Popup>(u"PART_Popup").get(); }

void ComboBox::OnApplyTemplate() {
  // Drops the subscription to the previous template's popup before the new one is looked up.
  popupAbo_ = {};
  if (ui::Popup* p = Aufklapper()) {
    // Carries a close that starts in the popup back to `IsDropDownOpen`. When the box itself
    // closes the popup, the property is already false at this point, so the test stops the two
    // from calling each other in circles.
    popupAbo_ = p->Abonniere(static_cast<const OstrelProperty<>*>(ui::Popup::IsOpenProperty), [this, p] {
      if (!p->get_IsOpen() && get_IsDropDownOpen()) set_IsDropDownOpen(false);
    });
    // If the property was set before the template existed, `OffenGewechselt` found no popup to
    // open; this makes up for it.
    if (get_IsDropDownOpen()) p->set_IsOpen(true);
  }
}

void ComboBox::OffenGewechselt(bool offen) {
  ui::Popup* p = Aufklapper();
  // A focus inside the drop-down goes back to the box when it closes.
  bool zurueck = false;
  // Worked out before the popup closes, while the focus and its chain of visual parents are still
  // in place. The walk climbs from the focused element and stops at the popup's content or entry.
  // If the focus is elsewhere, it stays there and the box does not pull it back.
  if (!offen && p && p->get_Child())
    if (auto* v = EingabeVerwaltung::Von(this))
      for (const Visual* f = v->get_Fokus(); f && !zurueck; f = f->get_VisualParent())
        zurueck = f == p->get_Child() || f == p->get_Eintrag().get();
  if (p) p->set_IsOpen(offen);
  if (offen) {
    // An opened list starts with the highlight on the selected row, so Enter without moving keeps
    // the selection.
    Hebe(get_SelectedIndex());
  } else {
    Hebe(-1);
    if (zurueck) Focus();
  }
}

// Moves the highlight to one row and clears the former one in the same pass; -1 matches no row and
// so clears it everywhere. Rows without a container are skipped, since the cast yields null, while
// `hervor_` still holds the index for the keys. The property is written only where it differs.
void ComboBox::Hebe(std::int32_t index) {
  hervor_ = index;
  const std::int32_t n = get_Items().get_Count();
  for (std::int32_t i = 0; i < n; ++i)
    if (auto* z = dynamic_cast<ComboBoxItem*>(get_ItemContainerGenerator().ContainerFromIndex(i)))
      if (z->get_IsHighlighted() != (i == index)) z->SetValue(ComboBoxItem::IsHighlightedPropertyKey, i == index);
}

// An index out of range, such as -1 when nothing is highlighted, leaves the selection as it is and
// just closes. The index is taken by value because closing runs `Hebe(-1)`, which resets the
// `hervor_` that Enter passes in.
void ComboBox::WaehleUndSchliesse(std::int32_t index) {
  if (index >= 0 && index < get_Items().get_Count()) set_SelectedIndex(index);
  set_IsDropDownOpen(false);
}

// Toggles the list on a left press; other buttons stay unhandled. The focus is taken first, so the
// keys that follow go to the box.
void ComboBox::Gedrueckt(PointerEventArgs& a) {
  if (a.GeaenderteTaste != ZeigerTasten::Links) return;
  a.set_Handled(true);
  Focus();
  set_IsDropDownOpen(!get_IsDropDownOpen());
}

void ComboBox::TasteRunter(KeyEventArgs& a) {
  // Compared for equality, not as a bit test: Alt together with Ctrl counts neither as Alt nor as
  // no modifier, and the key is left unhandled.
  const bool alt = a.Modifikatoren == ModifierKeys::Alt;
  const bool keine = a.Modifikatoren == ModifierKeys::None;
  const bool offen = get_IsDropDownOpen();
  const std::int32_t n = get_Items().get_Count();
  if ((alt && (a.Key == Key::Down || a.Key == Key::Up)) || (keine && a.Key == Key::F4)) {
    a.set_Handled(true);
    set_IsDropDownOpen(!offen);
    return;
  }
  if (!keine) return;
  switch (a.Key) {
    case Key::Escape:
      // With the list closed, Escape and Enter stay unhandled, so elements further along the route
      // can still use them.
      if (!offen) return;
      a.set_Handled(true);
      set_IsDropDownOpen(false);
      return;
    case Key::Enter:
      if (!offen) return;
      a.set_Handled(true);
      WaehleUndSchliesse(hervor_);
      return;
    case Key::Up:
    case Key::Down: {
      // Also protects the clamp below, whose upper bound `n - 1` must not fall under 0.
      if (n == 0) return;
      a.set_Handled(true);
      const std::int32_t von = offen ? hervor_ : get_SelectedIndex();
      // With five rows, Down from 4 gives 5, clamped to 4, and Up from 0 gives -1, clamped to 0,
      // so the ends do not wrap. Without a starting row, both keys go to row 0.
      const std::int32_t ziel =
          von < 0 ? 0 : std::clamp(von + (a.Key == Key::Down ? 1 : -1), 0, n - 1);
      // Open, the arrows move just the highlight and scroll to it, so Escape can still leave the
      // selection untouched. Closed, they select at once.
      if (offen) {
        Hebe(ziel);
        BringIndexIntoView(ziel);
      } else {
        set_SelectedIndex(ziel);
      }
      return;
    }
    default: return;
  }
}

// A chosen `ComboBoxItem` is unwrapped to its content, so the box shows what the row holds and not
// the row element, which belongs to the list. Other items are passed on as they are.
void ComboBox::Anzeige() {
  const Wert w = get_SelectedItem();
  if (const auto* z = w.Als<ComboBoxItem>())
    SetValue(SelectionBoxItemPropertyKey, z->GetValue(ContentControl::ContentProperty));
  else
    SetValue(SelectionBoxItemPropertyKey, w);
}

// The box follows the selection, not the highlight, so its content stays put while the user walks
// the open list.
void ComboBox::OnSelectionChanged(SelectionChangedEventArgs&) { Anzeige(); }

}  // namespace ostrel::ui
