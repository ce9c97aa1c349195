// Peers of bars, notifications, chips and segments: every answer is read from the
// control when asked; item actions change the selection through the group's selector,
// whose change the group turns into check marks as for a click.

#include "ui/controls/peers/gruppen_peers.h"

#include "ui/controls/chips.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/leisten.h"

namespace ostrel::ui {

namespace {

// Both group kinds carry their own property. Whatever is not a ChipGroup is read as a
// SegmentedControl, so pass one of these two; GruppeVon returns no other kind.
SelectionMode Modus(const Selector& s) {
  if (dynamic_cast<const ChipGroup*>(&s)) return s.GetValue(ChipGroup::SelectionModeProperty);
  return s.GetValue(SegmentedControl::SelectionModeProperty);
}

bool Noetig(const Selector& s) {
  if (dynamic_cast<const ChipGroup*>(&s)) return s.GetValue(ChipGroup::IsSelectionRequiredProperty);
  return s.GetValue(SegmentedControl::IsSelectionRequiredProperty);
}

// One-based place: index 0 becomes 1, and 0 means that the element is in no group.
std::int32_t Platz(const UIElement* c) {
  Selector* s = Gruppeneintrag::GruppeVon(c);
  return s ? s->get_ItemContainerGenerator().IndexFromContainer(c) + 1 : 0;
}

// Counts the group's items, not the containers that exist for them.
std::int32_t Anzahl(const UIElement* c) {
  Selector* s = Gruppeneintrag::GruppeVon(c);
  return s ? s->get_Items().get_Count() : 0;
}

}  // namespace

// ----- bars and notifications ------------------------------------------------------------

ToolBarAutomationPeer::ToolBarAutomationPeer(ToolBar* leiste) : UIElementAutomationPeer(leiste) {}

AutomationOrientation ToolBarAutomationPeer::GetOrientation() const {
  const auto* t = OwnerAls<ToolBar>();
  if (!t) return AutomationOrientation::None;
  return t->GetValue(ToolBar::OrientationProperty) == Orientation::Vertical ? AutomationOrientation::Vertical
                                                                             : AutomationOrientation::Horizontal;
}

// The pattern comes and goes with the overflow: a bar whose items all fit answers null.
IMuster* ToolBarAutomationPeer::GetPattern(PatternInterface art) {
  const auto* t = OwnerAls<ToolBar>();
  if (art == PatternInterface::ExpandCollapse) return t && t->get_HasOverflowItems() ? static_cast<IExpandCollapseProvider*>(this) : nullptr;
  return UIElementAutomationPeer::GetPattern(art);
}

// Tests the same overflow condition as GetPattern, so a pointer kept from earlier reads LeafNode
// once nothing overflows.
ExpandCollapseState ToolBarAutomationPeer::get_ExpandCollapseState() const {
  const auto* t = OwnerAls<ToolBar>();
  if (!t || !t->get_HasOverflowItems()) return ExpandCollapseState::LeafNode;
  return t->get_IsOverflowOpen() ? ExpandCollapseState::Expanded : ExpandCollapseState::Collapsed;
}

// A client may still hold the pattern after the overflow has gone, so the condition is tested
// again before opening.
void ToolBarAutomationPeer::Expand() {
  auto& t = LebenderOwnerAls<ToolBar>();
  ElementNotEnabledException::WennInaktiv(&t, Aktionsverb::Aufklappen);
  if (!t.get_HasOverflowItems()) throw UngueltigeOperation(KeinUeberlauf);
  t.set_IsOverflowOpen(true);
}

void ToolBarAutomationPeer::Collapse() {
  auto& t = LebenderOwnerAls<ToolBar>();
  ElementNotEnabledException::WennInaktiv(&t, Aktionsverb::Zuklappen);
  t.set_IsOverflowOpen(false);
}

StatusBarAutomationPeer::StatusBarAutomationPeer(StatusBar* leiste) : UIElementAutomationPeer(leiste) {}

BenachrichtigungAutomationPeer::BenachrichtigungAutomationPeer(UIElement* karte) : UIElementAutomationPeer(karte) {}

// ----- groups ------------------------------------------------------------------------

AuswahlgruppeAutomationPeer::AuswahlgruppeAutomationPeer(Selector* gruppe) : SelectorAutomationPeer(gruppe) {}

// Segments are announced as an option group, chips as a list.
AutomationRolle AuswahlgruppeAutomationPeer::GetRolle() const {
  const UIElement* o = get_Owner();
  if (!o) return AutomationRolle::Keine;
  return dynamic_cast<const SegmentedControl*>(o) ? AutomationRolle::Optionsgruppe : AutomationRolle::Liste;
}

// Any mode other than Single counts as multiple.
bool AuswahlgruppeAutomationPeer::get_CanSelectMultiple() const {
  const auto* s = OwnerAls<Selector>();
  return s && Modus(*s) != SelectionMode::Single;
}

bool AuswahlgruppeAutomationPeer::get_IsSelectionRequired() const {
  const auto* s = OwnerAls<Selector>();
  return s && Noetig(*s);
}

// Finds the group through the items control that holds the container. A null result fails both
// casts and ends as null too; the static_cast is valid because one of the two types was confirmed
// just before.
Selector* Gruppeneintrag::GruppeVon(const UIElement* container) {
  if (!container) return nullptr;
  ItemsControl* ic = ItemsControl::ItemsControlFromItemContainer(container);
  if (!dynamic_cast<ChipGroup*>(ic) && !dynamic_cast<SegmentedControl*>(ic)) return nullptr;
  return static_cast<Selector*>(ic);
}

UIElement* Gruppeneintrag::get_SelectionContainer() const { return GruppeVon(peer_.get_Owner()); }

// Used by the actions, which need an element: throws where get_SelectionContainer would answer
// null.
UIElement& Gruppeneintrag::Container() const {
  UIElement* c = peer_.get_Owner();
  if (!c) throw ObjektEntsorgt("UIElement", AutomationPeer::OwnerWeg);
  return *c;
}

// Makes this the sole selection, whatever the group's mode.
void Gruppeneintrag::Select() {
  UIElement& c = Container();
  ElementNotEnabledException::WennInaktiv(&c, Aktionsverb::Waehlen);
  Selector* s = GruppeVon(&c);
  if (!s) throw UngueltigeOperation(SelectorItemAutomationPeer::KeineListe);
  s->WaehleNur(&c);
}

// In Single mode an addition works just while nothing is selected: with 0 selected it goes
// through, with 1 it throws NurEine instead of replacing the selection.
void Gruppeneintrag::AddToSelection() {
  UIElement& c = Container();
  ElementNotEnabledException::WennInaktiv(&c, Aktionsverb::Hinzufuegen);
  Selector* s = GruppeVon(&c);
  if (!s) throw UngueltigeOperation(SelectorItemAutomationPeer::KeineListe);
  // Must precede the count test, or adding the already selected entry of a Single group would
  // throw.
  if (Selector::GetIsSelected(&c)) return;
  if (Modus(*s) == SelectionMode::Single && s->get_Auswahl().get_GewaehlteAnzahl() > 0)
    throw UngueltigeOperation(SelectorItemAutomationPeer::NurEine);
  Selector::SetIsSelected(&c, true);
}

void Gruppeneintrag::RemoveFromSelection() {
  UIElement& c = Container();
  ElementNotEnabledException::WennInaktiv(&c, Aktionsverb::Entfernen);
  Selector* s = GruppeVon(&c);
  if (!s) throw UngueltigeOperation(SelectorItemAutomationPeer::KeineListe);
  // Must precede the required test: an unselected entry in a group with one selection is already
  // removed and should not raise MussBleiben.
  if (!Selector::GetIsSelected(&c)) return;
  // As a click: the last selected one stays while the group requires one.
  if (Noetig(*s) && s->get_Auswahl().get_GewaehlteAnzahl() <= 1)
    throw UngueltigeOperation(SelectorItemAutomationPeer::MussBleiben);
  Selector::SetIsSelected(&c, false);
}

// ----- chips and segments --------------------------------------------------------------

ChipAutomationPeer::ChipAutomationPeer(Chip* chip) : ToggleButtonAutomationPeer(chip), Gruppeneintrag(static_cast<AutomationPeer&>(*this)) {}

// A chip changes its role with its surroundings: list item inside a group, otherwise toggle or
// plain button depending on IsCheckable.
AutomationRolle ChipAutomationPeer::GetRolle() const {
  const auto* c = OwnerAls<Chip>();
  if (!c) return AutomationRolle::Keine;
  if (GruppeVon(c)) return AutomationRolle::Listeneintrag;
  return c->GetValue(Chip::IsCheckableProperty) ? AutomationRolle::Umschaltflaeche : AutomationRolle::Schaltflaeche;
}

// Follows the same three cases as GetRolle, so role and patterns fit together. In a group, Toggle
// and Invoke are withheld, leaving selection as the way to change the chip.
IMuster* ChipAutomationPeer::GetPattern(PatternInterface art) {
  const auto* c = OwnerAls<Chip>();
  if (c && GruppeVon(c)) {
    if (art == PatternInterface::SelectionItem) return static_cast<ISelectionItemProvider*>(this);
    if (art == PatternInterface::Toggle || art == PatternInterface::Invoke) return nullptr;
    return UIElementAutomationPeer::GetPattern(art);
  }
  // Outside a group there is no selection to join, though the class implements the provider.
  if (art == PatternInterface::SelectionItem) return nullptr;
  // Goes past the toggle peer to the button peer, because the former would refuse Invoke and offer
  // Toggle.
  if (c && !c->GetValue(Chip::IsCheckableProperty)) return ButtonBaseAutomationPeer::GetPattern(art);
  return ToggleButtonAutomationPeer::GetPattern(art);
}

std::int32_t ChipAutomationPeer::GetPositionInSet() const { return Platz(get_Owner()); }
std::int32_t ChipAutomationPeer::GetSizeOfSet() const { return Anzahl(get_Owner()); }

// Gruppeneintrag gets this peer by reference and asks it for the owner when an action runs.
SegmentedControlItemAutomationPeer::SegmentedControlItemAutomationPeer(SegmentedControlItem* segment)
    : UIElementAutomationPeer(segment), Gruppeneintrag(static_cast<AutomationPeer&>(*this)) {}

// Adds the selected flag from the selector's attached property, as a segment has no check state in
// this peer.
AutomationZustand SegmentedControlItemAutomationPeer::GetZustand() const {
  AutomationZustand z = UIElementAutomationPeer::GetZustand();
  if (const UIElement* o = get_Owner(); o && Selector::GetIsSelected(o)) z |= AutomationZustand::Ausgewaehlt;
  return z;
}

// Offered without looking for a group; on a segment outside one, Select, AddToSelection and
// RemoveFromSelection throw KeineListe.
IMuster* SegmentedControlItemAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::SelectionItem) return static_cast<ISelectionItemProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

// Looked up through the group on each call, so the place follows insertions and removals.
std::int32_t SegmentedControlItemAutomationPeer::GetPositionInSet() const { return Platz(get_Owner()); }
std::int32_t SegmentedControlItemAutomationPeer::GetSizeOfSet() const { return Anzahl(get_Owner()); }

}  // namespace ostrel::ui
