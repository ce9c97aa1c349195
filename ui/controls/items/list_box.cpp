/*
 * Turns presses, keys and focus on a list of rows into calls on its selection model, and keeps
 * focus and tab stop in line with the model's current index. Class handlers, registered once per
 * type by the first constructor, lead to Geklickt, TasteRunter, ContainerFokussiert and
 * FokusWeiterreichen. FokusIndex names the row that counts as focused, and TabHalte makes it the
 * tab stop. The rows sit in a virtualizing panel, so the container of an index may not exist yet;
 * the index then waits in ausstehenderFokus_ until ArrangeOverride finds its container.
 */
#include "ui/controls/items/list_box.h"

#include <algorithm>
#include <vector>

#include "base/fehler.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/festhalten_intern.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {

namespace {

// The selection model takes the modifiers as plain bits.
std::uint32_t Bits(ModifierKeys m) { return static_cast<std::uint32_t>(m); }

// A snapshot of the host's rows: handlers run below may change the children.
std::vector<std::shared_ptr<ListBoxItem>> Zeilen(Panel* host) {
  // Shared pointers, so a row that a handler throws out of the host lives until the caller's loop
  // is done. Children that are not ListBoxItems are left out, and a missing host gives an empty
  // list.
  std::vector<std::shared_ptr<ListBoxItem>> z;
  if (!host) return z;
  const std::int32_t n = host->get_Kinderzahl();
  z.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i)
    if (auto* r = dynamic_cast<ListBoxItem*>(host->GetVisualChild(i)))
      z.push_back(std::static_pointer_cast<ListBoxItem>(r->shared_from_this()));
  return z;
}

}  // namespace

// ----- ListBoxItem -----------------------------------------------------------------

ListBoxItem::ListBoxItem() {
  // Class handlers belong to the type, not to the instance; the static makes the first row
  // register them, and a second registration would run each handler twice.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent, [](UIElement& e, PointerEventArgs& a) {
          if (a.get_Handled()) return;
          // Other buttons pass through unhandled and do not touch the selection.
          if (a.GeaenderteTaste != ZeigerTasten::Links && a.GeaenderteTaste != ZeigerTasten::Rechts) return;
          auto& zeile = static_cast<ListBoxItem&>(e);
          ListBox* liste = zeile.get_ListBox();
          if (!liste) return;
          Festhalten halt(*liste);
          liste->Geklickt(zeile, a);
          // Only the left press is used up. The right one has set the selection but travels on, so
          // handlers further up can still answer it.
          if (a.GeaenderteTaste == ZeigerTasten::Links) a.set_Handled(true);
        });
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent,
                                                        [](UIElement& e, RoutedEventArgs& a) {
                                                          // GotFocus also arrives from elements inside the
                                                          // row; only focus on the row itself counts.
                                                          if (a.get_Handled() || a.get_Source() != &e) return;
                                                          auto& zeile = static_cast<ListBoxItem&>(e);
                                                          if (ListBox* liste = zeile.get_ListBox()) {
                                                            Festhalten halt(*liste);
                                                            liste->ContainerFokussiert(zeile);
                                                          }
                                                        });
    return true;
  }();
  (void)einmal;
  // Set at theme rank and only when there is no background yet, so a value set directly on the row
  // wins over it.
  if (!GetValue(Control::BackgroundProperty)) SetValue(Control::BackgroundProperty, Trefferpinsel(), Vorrang::Theme);
}

ListBox* ListBoxItem::get_ListBox() const { return dynamic_cast<ListBox*>(ItemsControl::ItemsControlFromItemContainer(this)); }

std::shared_ptr<Border> ListBoxItem::Zeile(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto rand = std::make_shared<Border>();
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  auto inhalt = ContentControl::Darsteller(k);
  rand->set_Child(inhalt);
  return rand;
}

ControlTemplatePtr ListBoxItem::get_StandardVorlage() const {
  static const ControlTemplatePtr v = ControlTemplate::Fuer<ListBoxItem>(
      [](ListBoxItem&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Zeile(&k); });
  return v;
}

// ----- ListBox ---------------------------------------------------------------------

OstrelProperty<SelectionMode>* const ListBox::SelectionModeProperty = OstrelProperty<>::Register<ListBox, SelectionMode>(
    u"SelectionMode",
    {.Geaendert =
         [](OstrelObject& o, const SelectionMode&, const SelectionMode& neu) {
           // The model holds the mode that selection works by; the property just passes each
           // change on.
           static_cast<ListBox&>(o).get_Auswahl().set_Modus(neu);
         },
     .Pruefe = [](const SelectionMode& m) { return static_cast<std::uint8_t>(m) <= 2; }});
OstrelProperty<bool>* const ListBox::CanDragItemsProperty = OstrelProperty<>::Register<ListBox, bool>(u"CanDragItems");

const ItemsPanelTemplatePtr& ListBox::Panelvorlage() {
  // The template is shared, but its factory makes a new panel for each list.
  static const ItemsPanelTemplatePtr p = std::make_shared<const ItemsPanelTemplate>(
      [] { return std::static_pointer_cast<Panel>(std::make_shared<VirtualizingStackPanel>()); });
  return p;
}

ListBox::ListBox() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    // A list takes drops from other lists even when it neither drags nor reorders.
    UIElement::AllowDropProperty->OverrideMetadata(typ, true);
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) {
      if (a.get_Handled()) return;
      auto& l = static_cast<ListBox&>(e);
      Festhalten halt(l);
      l.TasteRunter(a);
    });
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent,
                                                        [](UIElement& e, RoutedEventArgs& a) {
                                                          // Focus on a row bubbles up to here too. Without the
                                                          // source check FokusWeiterreichen would answer each
                                                          // focused row by moving the focus again.
                                                          if (a.get_Handled() || a.get_Source() != &e) return;
                                                          auto& l = static_cast<ListBox&>(e);
                                                          Festhalten halt(l);
                                                          l.FokusWeiterreichen();
                                                        });
    // The preview event comes down the tree before the row gets the press itself, so ZiehDruck
    // runs before Geklickt touches the selection.
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PreviewPointerPressedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           if (a.get_Handled()) return;
                                                           static_cast<ListBox&>(e).ZiehDruck(a);
                                                         });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PreviewPointerReleasedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           if (a.get_Handled()) return;
                                                           auto& l = static_cast<ListBox&>(e);
                                                           Festhalten halt(l);
                                                           l.ZiehLos(a);
                                                         });
    for (const auto* ereignis : {UIElement::DragEnterEvent, UIElement::DragOverEvent})
      EventManager::RegisterClassHandler<DragEventArgs>(typ, ereignis, [](UIElement& e, DragEventArgs& a) {
        if (a.get_Handled()) return;
        static_cast<ListBox&>(e).Darueber(a);
      });
    EventManager::RegisterClassHandler<DragEventArgs>(typ, UIElement::DragLeaveEvent, [](UIElement& e, DragEventArgs& a) {
      if (a.get_Handled()) return;
      static_cast<ListBox&>(e).marke_.Verberge();
    });
    EventManager::RegisterClassHandler<DragEventArgs>(typ, UIElement::DropEvent, [](UIElement& e, DragEventArgs& a) {
      auto& l = static_cast<ListBox&>(e);
      Festhalten halt(l);
      l.Abgelegt(a);
    });
    return true;
  }();
  (void)einmal;
  // Theme rank again, so a panel set on the list itself takes precedence.
  SetValue(ItemsPanelProperty, Panelvorlage(), Vorrang::Theme);
}

// The marker is hidden along with the list, so it does not stay on show when the list goes away in
// the middle of a drag.
ListBox::~ListBox() { marke_.Verberge(); }

std::shared_ptr<Border> ListBox::Rahmen(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto rand = std::make_shared<Border>();
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k->Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k->Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  auto viewer = k->Teil(u"PART_ScrollViewer", std::make_shared<ScrollViewer>());
  // The padding becomes the viewer's margin: it stays fixed around the scrolling area and does not
  // scroll away with the rows.
  k->Binde<Thickness>(viewer.get(), FrameworkElement::MarginProperty, Control::PaddingProperty);
  auto host = ItemsControl::ElementPanel(k);
  // The panel has to be the viewer's direct content: Seite finds the viewer as the panel's visual
  // parent and falls back to steps of one row if something stands between them.
  viewer->set_Content(host.get());
  rand->set_Child(viewer);
  return rand;
}

ControlTemplatePtr ListBox::get_StandardVorlage() const {
  static const ControlTemplatePtr v = ControlTemplate::Fuer<ListBox>(
      [](ListBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Rahmen(&k); });
  return v;
}

// An item that already is a ListBoxItem serves as its own row; for others
// GetContainerForItemOverride makes one.
bool ListBox::IsItemItsOwnContainerOverride(const Wert& item) { return item.Als<ListBoxItem>() != nullptr; }

std::shared_ptr<UIElement> ListBox::GetContainerForItemOverride() { return std::make_shared<ListBoxItem>(); }

// A new arrange runs TabHalte, so the tab stop follows the selection even when no key or press
// caused the change.
void ListBox::OnSelectionChanged(SelectionChangedEventArgs&) { InvalidateArrange(); }

void ListBox::ScrollIntoView(const Wert& item) { BringIndexIntoView(get_Items().IndexOf(item)); }

// The model's current index comes first, then the selected one, then the first row; -1 means an
// empty list. With nothing current and row 4 selected the answer is 4.
std::int32_t ListBox::FokusIndex() {
  const std::int32_t a = get_Auswahl().get_Aktuell();
  if (a >= 0) return a;
  const std::int32_t s = get_SelectedIndex();
  if (s >= 0) return s;
  return get_Items().get_Count() > 0 ? 0 : -1;
}

// Leaves at most one row as tab stop, so Tab enters and leaves the list in one step. If the focus
// row has no container, say index 40 while only rows 0 to 20 exist, the list itself becomes the
// stop, and FokusWeiterreichen passes its focus on to the row.
void ListBox::TabHalte() {
  const std::int32_t i = FokusIndex();
  UIElement* c = i >= 0 ? get_ItemContainerGenerator().ContainerFromIndex(i) : nullptr;
  for (const auto& z : Zeilen(get_ItemsHost())) z->SetValue(UIElement::IsTabStopProperty, z.get() == c, Vorrang::Theme);
  SetValue(UIElement::IsTabStopProperty, c == nullptr, Vorrang::Theme);
}

// A page is one row less than fits, so one row of the old page stays in view: a viewport of 105
// with rows of 20 holds 5 whole rows and gives 4. The result is at least 1, so the page keys still
// move in a tiny viewport or without a known row height.
std::int32_t ListBox::Seite() {
  Panel* host = get_ItemsHost();
  auto* viewer = host ? dynamic_cast<ScrollViewer*>(host->get_VisualParent()) : nullptr;
  if (!viewer) return 1;
  const double h = ZeilenHoehe(FokusIndex());
  // Written as a negation so that NaN is caught along with 0 and negative heights.
  if (!(h > 0)) return 1;
  const double zeilen = std::trunc(viewer->get_Viewport().Height / h);
  return zeilen >= 2 ? static_cast<std::int32_t>(zeilen) - 1 : 1;
}

void ListBox::Geklickt(ListBoxItem& container, const PointerEventArgs& a) {
  const std::int32_t i = get_ItemContainerGenerator().IndexFromContainer(&container);
  if (i < 0) return;
  auto& m = get_Auswahl();
  // A right press on a selected row keeps the whole selection and just makes the row current, so a
  // command can apply to the selected rows together. On an unselected row it acts as a plain
  // click, whatever modifiers are held.
  if (a.GeaenderteTaste == ZeigerTasten::Rechts) {
    if (Selector::GetIsSelected(&container))
      m.SetzeAktuell(i);
    else
      m.Klicke(i, 0);
    return;
  }
  // A plain press on a selected row may be the start of a drag, so the click is put off and its
  // index kept. With rows 2, 3 and 4 selected, a press on 3 stores 3 and leaves the three
  // selected.
  if (GetValue(CanReorderItemsProperty) && a.Modifikatoren == ModifierKeys::None && Selector::GetIsSelected(&container)) {
    aufgeschoben_ = i;
    return;
  }
  m.Klicke(i, Bits(a.Modifikatoren));
}

void ListBox::ContainerFokussiert(ListBoxItem& container) {
  const std::int32_t i = get_ItemContainerGenerator().IndexFromContainer(&container);
  if (i < 0) return;
  // Must come before TabHalte, which gets the current index through FokusIndex.
  get_Auswahl().SetzeAktuell(i);
  TabHalte();
}

// Focus on the list itself goes on to the focus row; an empty list keeps it. If scrolling has not
// produced the container yet, the index is remembered and the arrange asked for here completes the
// move.
void ListBox::FokusWeiterreichen() {
  const std::int32_t i = FokusIndex();
  if (i < 0) return;
  BringIndexIntoView(i);
  if (UIElement* c = get_ItemContainerGenerator().ContainerFromIndex(i)) {
    c->Focus();
    return;
  }
  ausstehenderFokus_ = i;
  InvalidateArrange();
}

// The base arranges first, then the tab stop and a waiting focus are settled. If the container is
// still missing, the index stays for a later pass.
graphics::Size ListBox::ArrangeOverride(double width, double height) {
  const graphics::Size s = Selector::ArrangeOverride(width, height);
  TabHalte();
  if (ausstehenderFokus_ >= 0) {
    if (UIElement* c = get_ItemContainerGenerator().ContainerFromIndex(ausstehenderFokus_)) {
      // Reset before Focus, whose handlers may come back into the list and must not find the old
      // request.
      ausstehenderFokus_ = -1;
      c->Focus();
    }
  }
  return s;
}

void ListBox::TasteRunter(KeyEventArgs& a) {
  if (a.get_Handled()) return;
  const std::int32_t n = get_Items().get_Count();
  // An empty list leaves its keys unhandled for others. Past this line FokusIndex gives a real
  // row, never -1.
  if (n <= 0) return;
  const std::uint32_t m = Bits(a.Modifikatoren);
  const std::int32_t i = FokusIndex();
  auto& modell = get_Auswahl();
  std::int64_t ziel;
  switch (a.Key) {
    case Key::Space:
      // Space works alone or with Control; with another modifier the key stays unhandled.
      if ((m & ~Auswahlmodell::Steuerung) != 0) return;
      // Nothing may be current yet, so the focus row is made current first and Leertaste has a row
      // to act on.
      modell.SetzeAktuell(i);
      modell.Leertaste(m);
      a.set_Handled(true);
      return;
    case Key::A:
      // Control alone must be held, and a list in Single mode cannot select everything; otherwise
      // the key travels on.
      if (a.Modifikatoren != ModifierKeys::Control || get_SelectionMode() == SelectionMode::Single) return;
      modell.AlleAuswaehlen();
      a.set_Handled(true);
      return;
    // The targets are computed in 64 bits and may lie outside the list; the clamp below brings
    // them back.
    case Key::PageUp: ziel = static_cast<std::int64_t>(i) - Seite(); break;
    case Key::PageDown: ziel = static_cast<std::int64_t>(i) + Seite(); break;
    case Key::End: ziel = n - 1; break;
    case Key::Home: ziel = 0; break;
    case Key::Up: ziel = static_cast<std::int64_t>(i) - 1; break;
    case Key::Down: ziel = static_cast<std::int64_t>(i) + 1; break;
    default: return;
  }
  a.set_Handled(true);
  // In a list of 10 rows, PageDown from row 8 with a page of 4 gives 12 and ends at 9; Up on row 0
  // gives -1 and stays at 0. The key counts as handled even when the row does not change.
  const auto z = static_cast<std::int32_t>(std::clamp<std::int64_t>(ziel, 0, n - 1));
  modell.Navigiere(z, m);
  BringIndexIntoView(z);
  // Replaces an older waiting index first, so a later arrange cannot pull the focus back to a row
  // the user has left. If the container already exists, the request is dropped again and the row
  // focused at once.
  ausstehenderFokus_ = z;
  if (UIElement* c = get_ItemContainerGenerator().ContainerFromIndex(z)) {
    ausstehenderFokus_ = -1;
    c->Focus();
  }
  // Needed in both cases: the next arrange moves the tab stop and delivers a focus that is still
  // waiting.
  InvalidateArrange();
}

}  // namespace ostrel::ui
