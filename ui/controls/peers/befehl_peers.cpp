// Command peers: each action passes the guard with its verb, then acts on the control
// as input would.

#include "ui/controls/peers/befehl_peers.h"

#include <typeinfo>

#include "ui/controls/button_base.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/schliessknopf.h"
#include "ui/controls/toggle_button.h"
#include "ui/input/standardtexte.h"
#include "ui/controls/peers/listenhilfe.h"

namespace ostrel::ui {

// ----- buttons -------------------------------------------------------------------------

ButtonBaseAutomationPeer::ButtonBaseAutomationPeer(ButtonBase* button) : UIElementAutomationPeer(button) {}

// Invoke is offered even while the button is disabled; the refusal comes later, from the Invoke
// call itself. The cast selects the provider base, because the peer has two bases and the caller
// gets a plain IMuster pointer.
IMuster* ButtonBaseAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::Invoke) return static_cast<IInvokeProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

// Fills the answer record in one go, but just for the exact class. A derived peer such as the one
// for Schliessknopf, which has its own GetName, fails the type test and takes the general route.
void ButtonBaseAutomationPeer::Beantworte(PeerAntwort& a) {
  // A derived class may answer any slot otherwise.
  if (typeid(*this) != typeid(ButtonBaseAutomationPeer)) return AutomationPeer::Beantworte(a);
  // The shared data go in first and the pattern slot after them, so the entry for Invoke holds
  // whatever the call before wrote there.
  BeantworteAusDaten(a);
  a.MusterJeArt[static_cast<std::size_t>(PatternInterface::Invoke)] = static_cast<IInvokeProvider*>(this);
}

// Runs the button's own OnClick, so handlers see the same path as a real click. IsEnabled is read
// once more after the guard: a button that passes the guard with the property false is left alone
// without an error.
void ButtonBaseAutomationPeer::Invoke() {
  auto& b = LebenderOwnerAls<ButtonBase>();
  ElementNotEnabledException::WennInaktiv(&b, Aktionsverb::Ausloesen);
  if (b.GetValue(UIElement::IsEnabledProperty)) b.OnClick();
}

SchliessknopfAutomationPeer::SchliessknopfAutomationPeer(Schliessknopf* knopf)
    : ButtonBaseAutomationPeer(knopf), knopf_(knopf) {}

// An own name wins. Otherwise the name is built from the target: a target named "Bericht" gives
// the standard text for Entfernen, then ": " and "Bericht". Without an owner or a target the empty
// name is returned. The owner test must come before knopf_ is used, as that pointer is not tested
// itself.
std::u16string SchliessknopfAutomationPeer::GetName() const {
  std::u16string eigen = UIElementAutomationPeer::GetName();
  if (!eigen.empty() || !get_Owner()) return eigen;
  const std::shared_ptr<UIElement> ziel = knopf_->get_Ziel();
  if (!ziel) return eigen;
  std::u16string name = ziel->get_AutomationDaten().get_Name();
  // A target without an automation name may still show one: for a content control the name is
  // taken from its content.
  if (name.empty())
    if (const auto* inhalt = dynamic_cast<const ContentControl*>(ziel.get()))
      name = Listenhilfe::Kopfname(inhalt->get_Content());
  return Standardtexte::Text(Standardtext::Entfernen) + u": " + name;
}

ToggleButtonAutomationPeer::ToggleButtonAutomationPeer(ToggleButton* button) : ButtonBaseAutomationPeer(button) {}

// Answers null for Invoke although the class inherits that provider, so clients see a toggle and
// not a second way to press the same button.
IMuster* ToggleButtonAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::Toggle) return static_cast<IToggleProvider*>(this);
  if (art == PatternInterface::Invoke) return nullptr;
  return UIElementAutomationPeer::GetPattern(art);
}

// The button version cannot be reused here: its type test would fail for this class and lead to
// the general route.
void ToggleButtonAutomationPeer::Beantworte(PeerAntwort& a) {
  if (typeid(*this) != typeid(ToggleButtonAutomationPeer)) return AutomationPeer::Beantworte(a);
  BeantworteAusDaten(a);
  // These two slots repeat what GetPattern answers for the exact class. Change both places
  // together, or the record and the single query disagree.
  a.MusterJeArt[static_cast<std::size_t>(PatternInterface::Invoke)] = nullptr;
  a.MusterJeArt[static_cast<std::size_t>(PatternInterface::Toggle)] = static_cast<IToggleProvider*>(this);
  a.Umschalten = get_ToggleState();
}

// An empty optional is the third state and becomes Indeterminate; a missing owner reads as Off.
ToggleState ToggleButtonAutomationPeer::get_ToggleState() const {
  const auto* b = OwnerAls<ToggleButton>();
  if (!b) return ToggleState::Off;
  const std::optional<bool> wert = b->get_IsChecked();
  if (!wert) return ToggleState::Indeterminate;
  return *wert ? ToggleState::On : ToggleState::Off;
}

// Leaves the next state to the control's OnToggle instead of writing IsChecked, so the control
// keeps its own order of states.
void ToggleButtonAutomationPeer::Toggle() {
  auto& b = LebenderOwnerAls<ToggleButton>();
  ElementNotEnabledException::WennInaktiv(&b, Aktionsverb::Umschalten);
  if (b.GetValue(UIElement::IsEnabledProperty)) b.OnToggle();
}

RadioButtonAutomationPeer::RadioButtonAutomationPeer(RadioButton* button) : ToggleButtonAutomationPeer(button) {}

// Swaps Toggle for SelectionItem. Invoke is null as well, since the call passes on to the toggle
// peer, which refuses it.
IMuster* RadioButtonAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::SelectionItem) return static_cast<ISelectionItemProvider*>(this);
  if (art == PatternInterface::Toggle) return nullptr;
  return ToggleButtonAutomationPeer::GetPattern(art);
}

// Comparing the optional with true makes an empty value count as not selected.
bool RadioButtonAutomationPeer::get_IsSelected() const {
  const auto* b = OwnerAls<RadioButton>();
  return b && b->get_IsChecked() == true;
}

// Writes true and does not toggle, so a second Select leaves the button checked.
void RadioButtonAutomationPeer::Select() {
  auto& b = LebenderOwnerAls<RadioButton>();
  ElementNotEnabledException::WennInaktiv(&b, Aktionsverb::Waehlen);
  b.SetValue(ToggleButton::IsCheckedProperty, std::optional<bool>(true));
}

// Changes nothing in any case: a selected button is accepted silently, an unselected one is
// refused with a text. LebenderOwner is called for its check, its result is dropped.
void RadioButtonAutomationPeer::AddToSelection() {
  LebenderOwner();
  if (!get_IsSelected()) throw UngueltigeOperation(NurWaehlen);
}

// The mirror case: removing an unselected button is already fulfilled, removing the selected one
// is refused.
void RadioButtonAutomationPeer::RemoveFromSelection() {
  LebenderOwner();
  if (get_IsSelected()) throw UngueltigeOperation(NichtAbwaehlen);
}

// ----- menu items ----------------------------------------------------------------------

MenuItemAutomationPeer::MenuItemAutomationPeer(MenuItem* item) : UIElementAutomationPeer(item) {}

// The patterns follow the item's present shape. An item with children offers ExpandCollapse but
// neither Invoke nor Toggle; a checkable leaf offers Invoke and Toggle. A client must ask again
// after children were added or removed.
IMuster* MenuItemAutomationPeer::GetPattern(PatternInterface art) {
  const auto* m = OwnerAls<MenuItem>();
  if (m) {
    const bool unter = m->get_HasItems();
    if (art == PatternInterface::Invoke && !unter) return static_cast<IInvokeProvider*>(this);
    if (art == PatternInterface::ExpandCollapse && unter) return static_cast<IExpandCollapseProvider*>(this);
    if (art == PatternInterface::Toggle && !unter && m->get_IsCheckable()) return static_cast<IToggleProvider*>(this);
  }
  return UIElementAutomationPeer::GetPattern(art);
}

// Adds the popup flag to the base state by OR, so the flags set there are kept.
AutomationZustand MenuItemAutomationPeer::GetZustand() const {
  AutomationZustand z = UIElementAutomationPeer::GetZustand();
  if (const auto* m = OwnerAls<MenuItem>(); m && m->get_HasItems()) z |= AutomationZustand::HatPopup;
  return z;
}

ToggleState MenuItemAutomationPeer::get_ToggleState() const {
  const auto* m = OwnerAls<MenuItem>();
  return m && m->get_IsChecked() ? ToggleState::On : ToggleState::Off;
}

// LeafNode covers both a missing owner and an item without children, in line with GetPattern
// offering no ExpandCollapse then.
ExpandCollapseState MenuItemAutomationPeer::get_ExpandCollapseState() const {
  const auto* m = OwnerAls<MenuItem>();
  if (!m || !m->get_HasItems()) return ExpandCollapseState::LeafNode;
  return m->get_IsSubmenuOpen() ? ExpandCollapseState::Expanded : ExpandCollapseState::Collapsed;
}

// Shares Betaetige with Expand; the second argument is false here and true there.
void MenuItemAutomationPeer::Invoke() {
  auto& m = LebenderOwnerAls<MenuItem>();
  ElementNotEnabledException::WennInaktiv(&m, Aktionsverb::Ausloesen);
  MenuItem::Betaetige(m, false);
}

void MenuItemAutomationPeer::Toggle() {
  auto& m = LebenderOwnerAls<MenuItem>();
  ElementNotEnabledException::WennInaktiv(&m, Aktionsverb::Umschalten);
  m.SetValue(MenuItem::IsCheckedProperty, !m.get_IsChecked());
}

// The enabled guard runs before the test for children, so a disabled leaf reports that it is
// disabled and not that it lacks a submenu.
void MenuItemAutomationPeer::Expand() {
  auto& m = LebenderOwnerAls<MenuItem>();
  ElementNotEnabledException::WennInaktiv(&m, Aktionsverb::Aufklappen);
  if (!m.get_HasItems()) throw UngueltigeOperation(KeinUntermenue);
  MenuItem::Betaetige(m, true);
}

// Needs no test for children: closing just writes false.
void MenuItemAutomationPeer::Collapse() {
  auto& m = LebenderOwnerAls<MenuItem>();
  ElementNotEnabledException::WennInaktiv(&m, Aktionsverb::Zuklappen);
  m.set_IsSubmenuOpen(false);
}

// ----- expanders -----------------------------------------------------------------------

ExpanderAutomationPeer::ExpanderAutomationPeer(Expander* expander) : UIElementAutomationPeer(expander) {}

IMuster* ExpanderAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::ExpandCollapse) return static_cast<IExpandCollapseProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

// Falls back to the header when no name was set; without an owner the empty name is returned.
std::u16string ExpanderAutomationPeer::GetName() const {
  std::u16string eigen = UIElementAutomationPeer::GetName();
  if (!eigen.empty()) return eigen;
  const auto* x = OwnerAls<Expander>();
  return x ? Listenhilfe::Kopfname(x->get_Header()) : eigen;
}

ExpandCollapseState ExpanderAutomationPeer::get_ExpandCollapseState() const {
  const auto* x = OwnerAls<Expander>();
  return x && x->get_IsExpanded() ? ExpandCollapseState::Expanded : ExpandCollapseState::Collapsed;
}

// Sets the state instead of flipping it, so repeated calls leave the expander open.
void ExpanderAutomationPeer::Expand() {
  auto& x = LebenderOwnerAls<Expander>();
  ElementNotEnabledException::WennInaktiv(&x, Aktionsverb::Aufklappen);
  x.set_IsExpanded(true);
}

void ExpanderAutomationPeer::Collapse() {
  auto& x = LebenderOwnerAls<Expander>();
  ElementNotEnabledException::WennInaktiv(&x, Aktionsverb::Zuklappen);
  x.set_IsExpanded(false);
}

}  // namespace ostrel::ui
