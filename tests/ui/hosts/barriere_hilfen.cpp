// The probe's peer and the test main's start (the theme's seams, the peer table).
#include "tests/ui/hosts/barriere_hilfen.h"

#include <gtest/gtest.h>

#include "base/druckform.h"
#include "ui/themes/fluent.h"
#include "ui/controls/peers/automation_peers.h"

namespace ostrel::ui::test {

namespace {
// GoogleTest calls SetUp once before the first test, so the theme and the peer table are in place
// before an element asks for its peer.
struct Umgebung : ::testing::Environment {
  void SetUp() override {
    Fluent::Installiere();
    AutomationPeers::Installiere();
  }
};
// The initializer registers the environment before main runs, which is why the variable itself is
// never read. GoogleTest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const umgebung = ::testing::AddGlobalTestEnvironment(new Umgebung);
}  // namespace

ProbePeer::ProbePeer(Probe* p) : UIElementAutomationPeer(p) {}
// A cast to a reference cannot yield null: an owner of another type would throw std::bad_cast.
// Methods that check get_Owner first still answer when the element is gone.
Probe& ProbePeer::P() const { return dynamic_cast<Probe&>(LebenderOwner()); }

AutomationRolle ProbePeer::GetRolle() const { return get_Owner() ? P().rolle : AutomationRolle::Keine; }
std::u16string ProbePeer::GetName() const {
  if (!get_Owner()) return {};
  // The hook runs before the name is read, so it may throw, change the tree or set another name.
  // An unset name falls back to the base class, while an empty one is returned as it is.
  if (P().beimNamen) P().beimNamen();
  return P().name ? *P().name : UIElementAutomationPeer::GetName();
}
AutomationOrientation ProbePeer::GetOrientation() const { return P().ausrichtung; }
std::int32_t ProbePeer::GetPositionInSet() const { return P().position; }
AutomationPeer* ProbePeer::GetFokusNachfahre() const { return P().fokusNachfahre; }

// Returns null for a pattern the probe does not list, even though the peer implements the
// interface. Each cast picks the part of the object that belongs to the pattern asked for.
IMuster* ProbePeer::GetPattern(PatternInterface art) {
  if (!get_Owner() || !P().muster.contains(art)) return nullptr;
  switch (art) {
    case PatternInterface::Invoke: return static_cast<IInvokeProvider*>(this);
    case PatternInterface::Selection: return static_cast<ISelectionProvider*>(this);
    case PatternInterface::Value: return static_cast<IValueProvider*>(this);
    // The range is a separate object because its get_Value returns a number and that of the value
    // pattern a string; one class cannot override both.
    case PatternInterface::RangeValue: return &bereich_;
    case PatternInterface::Scroll: return static_cast<IScrollProvider*>(this);
    case PatternInterface::ExpandCollapse: return static_cast<IExpandCollapseProvider*>(this);
    case PatternInterface::Grid: return static_cast<IGridProvider*>(this);
    case PatternInterface::GridItem: return static_cast<IGridItemProvider*>(this);
    case PatternInterface::SelectionItem: return static_cast<ISelectionItemProvider*>(this);
    case PatternInterface::Text: return static_cast<ITextProvider*>(this);
    case PatternInterface::Toggle: return static_cast<IToggleProvider*>(this);
    default: return nullptr;  // no interface here: never offered
  }
}

std::u16string ProbePeer::get_Value() const { return P().wert; }
void ProbePeer::SetValue(const std::u16string& wert) {
  // Logs the length and the last character, which shows whether a long text arrived whole: "abc"
  // gives "WertSetzen 3 c", an empty text "WertSetzen 0".
  P().Tue("WertSetzen " + std::to_string(wert.size()) + (wert.empty() ? "" : " " + Utf16ZuUtf8Druck(wert.substr(wert.size() - 1))));
  P().wert = wert;
}
double ProbePeer::Bereich::get_Value() const { return p_.P().bereich; }
double ProbePeer::Bereich::get_Minimum() const { return p_.P().minimum; }
double ProbePeer::Bereich::get_Maximum() const { return p_.P().maximum; }
double ProbePeer::Bereich::get_SmallChange() const { return p_.P().klein; }
void ProbePeer::Bereich::SetValue(double wert) {
  p_.P().Tue("BereichSetzen " + ZahlText(wert));
  p_.P().bereich = wert;
}
void ProbePeer::Invoke() {
  // The check comes before the log entry, so a call rejected for an inactive element leaves no
  // trace in the log. Expand and Collapse log without such a check.
  ElementNotEnabledException::WennInaktiv(&P(), Aktionsverb::Ausloesen);
  P().Tue("Ausloesen");
}
ToggleState ProbePeer::get_ToggleState() const { return P().umschalten; }
void ProbePeer::Toggle() {
  ElementNotEnabledException::WennInaktiv(&P(), Aktionsverb::Umschalten);
  // Only logs the call; umschalten keeps its value, so get_ToggleState answers as before.
  P().Tue("Umschalten");
}
void ProbePeer::Expand() { P().Tue("Aufklappen"); }
void ProbePeer::Collapse() { P().Tue("Zuklappen"); }
void ProbePeer::Scroll(ScrollAmount h, ScrollAmount v) {
  P().Tue("Blaettern " + std::to_string(static_cast<int>(h)) + " " + std::to_string(static_cast<int>(v)));
}
void ProbePeer::SetScrollPercent(double h, double v) { P().Tue("BlaetternAuf " + ZahlText(h) + " " + ZahlText(v)); }
// The value doubles as the text, and its length counts UTF-16 units, not visible characters.
std::int32_t ProbePeer::get_TextLength() const { return static_cast<std::int32_t>(P().wert.size()); }
void ProbePeer::Select(std::int32_t start, std::int32_t length) {
  P().Tue("TextWaehlen " + std::to_string(start) + " " + std::to_string(length));
}
// Formatting changes in runs of four characters: index 6 gives the range 4 to 8, with ende
// exclusive. The end is not limited to the text length, and the third attribute becomes true from
// index 4 on.
Textattribute ProbePeer::Attribute(std::int32_t index, std::int32_t& anfang, std::int32_t& ende) const {
  P().protokoll.push_back("Attribute " + std::to_string(index));
  anfang = index / 4 * 4;
  ende = anfang + 4;
  return Textattribute{u"Segoe", 12, index >= 4, false};
}
void ProbePeer::Zeile(std::int32_t index, std::int32_t& anfang, std::int32_t& ende) const {
  // Lines are ten characters long by integer division: index 23 lies in the line from 20 to 30.
  anfang = index / 10 * 10;
  ende = anfang + 10;
}
std::vector<UIElement*> ProbePeer::GetSelection() const { return P().gewaehlt; }
UIElement* ProbePeer::get_SelectionContainer() const { return P().behaelter; }
void ProbePeer::Select() { P().Tue("Waehlen"); }
void ProbePeer::AddToSelection() { P().Tue("Hinzuwaehlen"); }
void ProbePeer::RemoveFromSelection() { P().Tue("Abwaehlen"); }
std::int32_t ProbePeer::get_Row() const { return P().zeile; }
std::int32_t ProbePeer::get_Column() const { return P().spalte; }

}  // namespace ostrel::ui::test
