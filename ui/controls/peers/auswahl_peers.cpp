// Selection peers: answers are read from the selector and its container generator when
// asked; item actions change the attached selection flag through the selector.

#include "ui/controls/peers/auswahl_peers.h"

#include "ui/controls/items/list_box.h"
#include "ui/controls/items/selector.h"
#include "ui/controls/items/tab_control.h"
#include "ui/layout/panel.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/controls/peers/listenhilfe.h"

namespace ostrel::ui {

// ----- lists -----------------------------------------------------------------------------

SelectorAutomationPeer::SelectorAutomationPeer(Selector* selector) : UIElementAutomationPeer(selector) {
  // The selection lives in the containers and the scroll position in the list's viewer:
  // a selection change and a scroll tell an active accessibility tree to read this node
  // again (the items report their own changes), so the tree need not read it on every
  // frame.
  selector->AddHandler(
      Selector::SelectionChangedEvent,
      [](UIElement& e, SelectionChangedEventArgs&) { AutomationBeobachtung::Beruehrt(e); }, true);
  selector->AddHandler(
      ScrollViewer::ScrollChangedEvent, [](UIElement& e, ScrollChangedEventArgs&) { AutomationBeobachtung::Beruehrt(e); },
      true);
}

// Each cast goes through the provider asked for, because this peer implements several and the
// caller must receive the one it named. Scrolling is answered by another object, found from the
// selector, and is null without an owner.
IMuster* SelectorAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::Selection) return static_cast<ISelectionProvider*>(this);
  if (art == PatternInterface::Grid) return static_cast<IGridProvider*>(this);
  if (art == PatternInterface::Scroll) {
    const auto* s = OwnerAls<Selector>();
    return s ? Listenhilfe::Bildlauf(*s) : nullptr;
  }
  return UIElementAutomationPeer::GetPattern(art);
}

AutomationZustand SelectorAutomationPeer::GetZustand() const {
  AutomationZustand z = UIElementAutomationPeer::GetZustand();
  if (get_CanSelectMultiple()) z |= AutomationZustand::Mehrfachauswahl;
  return z;
}

// An owner that is no ListBox, such as a tab control, or a missing one counts as single selection.
bool SelectorAutomationPeer::get_CanSelectMultiple() const {
  const auto* liste = dynamic_cast<const ListBox*>(get_Owner());
  return liste && liste->get_SelectionMode() != SelectionMode::Single;
}

std::vector<UIElement*> SelectorAutomationPeer::GetSelection() const {
  std::vector<UIElement*> auswahl;
  auto* s = const_cast<Selector*>(OwnerAls<Selector>());
  Panel* host = s ? s->get_ItemsHost() : nullptr;
  if (!host) return auswahl;
  KinderStand stand = host->NimmKinderStand();
  const std::int32_t n = stand.get_Count();
  for (std::int32_t i = 0; i < n; ++i) {
    auto* kind = dynamic_cast<UIElement*>(stand.get_Item(i));
    // The index test keeps only children the generator currently maps to an item; the flag alone
    // would also let in a child that stands for none.
    if (kind && Selector::GetIsSelected(kind) && s->get_ItemContainerGenerator().IndexFromContainer(kind) >= 0)
      auswahl.push_back(kind);
  }
  return auswahl;
}

std::int32_t SelectorAutomationPeer::get_RowCount() const {
  const auto* s = OwnerAls<Selector>();
  // Counts all items, realised or not, so it can be far larger than the number of containers
  // GetSelection walks.
  return s ? s->get_Items().get_Count() : 0;
}

TabControlAutomationPeer::TabControlAutomationPeer(TabControl* tabs) : SelectorAutomationPeer(tabs) {}

// ----- items -----------------------------------------------------------------------------

SelectorItemAutomationPeer::SelectorItemAutomationPeer(UIElement* container) : UIElementAutomationPeer(container) {}

Selector* SelectorItemAutomationPeer::get_Liste() const {
  const UIElement* c = get_Owner();
  if (!c) return nullptr;
  ItemsControl* ic = ItemsControl::ItemsControlFromItemContainer(c);
  // Containers of other items controls get null, as do those without one, since a dynamic_cast of
  // null is null. Passing this test is what makes the static_cast below valid.
  if (!dynamic_cast<ListBox*>(ic) && !dynamic_cast<TabControl*>(ic)) return nullptr;
  return static_cast<Selector*>(ic);
}

// Used by the actions that change the selection: they throw without a list, whereas the queries
// answer 0, -1 or null.
Selector& SelectorItemAutomationPeer::Liste(UIElement&) const {
  Selector* s = get_Liste();
  if (!s) throw UngueltigeOperation(KeineListe);
  return *s;
}

IMuster* SelectorItemAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::GridItem) return static_cast<IGridItemProvider*>(this);
  if (art == PatternInterface::SelectionItem) return static_cast<ISelectionItemProvider*>(this);
  if (art == PatternInterface::ScrollItem) return static_cast<IScrollItemProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

std::int32_t SelectorItemAutomationPeer::GetSizeOfSet() const {
  Selector* s = get_Liste();
  return s ? s->get_Items().get_Count() : 0;
}

UIElement* SelectorItemAutomationPeer::get_SelectionContainer() const { return get_Liste(); }

// Gives -1 without a list, which GetPositionInSet turns into position 0; the first row is position
// 1.
std::int32_t SelectorItemAutomationPeer::get_Row() const {
  Selector* s = get_Liste();
  return s ? s->get_ItemContainerGenerator().IndexFromContainer(get_Owner()) : -1;
}

// The enabled check and the list lookup both come before the change, so a refused call leaves the
// selection as it was.
void SelectorItemAutomationPeer::Select() {
  UIElement& c = LebenderOwner();
  ElementNotEnabledException::WennInaktiv(&c, Aktionsverb::Waehlen);
  Liste(c).WaehleNur(&c);
}

void SelectorItemAutomationPeer::AddToSelection() {
  UIElement& c = LebenderOwner();
  ElementNotEnabledException::WennInaktiv(&c, Aktionsverb::Hinzufuegen);
  Selector& s = Liste(c);
  // Handled before the single-selection test, so adding an item twice is no error. In a
  // single-selection list with row 2 selected, adding row 2 succeeds and adding row 5 throws.
  if (Selector::GetIsSelected(&c)) {
    Selector::SetIsSelected(&c, true);
    return;
  }
  // The model's count is its own up-to-date list of selected items (the count checks
  // the model's thread).
  if (s.get_Auswahl().get_GewaehlteAnzahl() == 0) {
    Selector::SetIsSelected(&c, true);
    return;
  }
  // Asks the list's peer rather than the selector, so an override in a derived peer decides. If
  // the peer is null or no selection provider, the call ends in the exception below.
  auto peer = UIElementAutomationPeer::CreatePeerForElement(&s);
  if (auto* a = dynamic_cast<ISelectionProvider*>(peer.get()); a && a->get_CanSelectMultiple()) {
    Selector::SetIsSelected(&c, true);
    return;
  }
  throw UngueltigeOperation(NurEine);
}

void SelectorItemAutomationPeer::RemoveFromSelection() {
  UIElement& c = LebenderOwner();
  ElementNotEnabledException::WennInaktiv(&c, Aktionsverb::Entfernen);
  Selector& s = Liste(c);
  // Only removing a selected item can leave the list without its required selection. For a tab
  // control the selected tab therefore throws, while an unselected one passes through to the
  // harmless reset below.
  if (Selector::GetIsSelected(&c)) {
    auto peer = UIElementAutomationPeer::CreatePeerForElement(&s);
    if (auto* a = dynamic_cast<ISelectionProvider*>(peer.get()); a && a->get_IsSelectionRequired())
      throw UngueltigeOperation(MussBleiben);
  }
  Selector::SetIsSelected(&c, false);
}

// Unlike the selection actions, this does nothing when there is no list or no row, and it does not
// ask whether the container is enabled.
void SelectorItemAutomationPeer::ScrollIntoView() {
  Selector* s = get_Liste();
  if (!s) return;
  const std::int32_t zeile = get_Row();
  if (zeile >= 0) s->BringIndexIntoView(zeile);
}

TabItemAutomationPeer::TabItemAutomationPeer(TabItem* tab) : SelectorItemAutomationPeer(tab) {}

std::u16string TabItemAutomationPeer::GetName() const {
  std::u16string eigen = UIElementAutomationPeer::GetName();
  // A name found by the base peer wins; the tab's header is only the fallback.
  if (!eigen.empty()) return eigen;
  const auto* t = OwnerAls<TabItem>();
  return t ? Listenhilfe::Kopfname(t->get_Header()) : eigen;
}

}  // namespace ostrel::ui
