// Text peers: reads come from the control's buffer and selection; writes pass the guard.

#include "ui/controls/peers/text_peers.h"

#include <algorithm>
#include <cstdlib>

#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {

// Answers accessibility clients for a TextBox or a SelectableTextBlock by calling the control anew
// on each request, with no copy of text or selection kept here. A client gets a provider from
// GetPattern and then reads or writes through it. Reads look the control up with OwnerAls and,
// when that gives null, fall back to empty text, 0 or an empty rectangle, while get_IsReadOnly
// falls back to true. Writes take the control from LebenderOwnerAls and check that it is enabled
// before they touch it. The box's constructor also subscribes to the events that make its node
// stale.
TextBoxAutomationPeer::TextBoxAutomationPeer(TextBox* box) : UIElementAutomationPeer(box) {
  // The text, the selection and the caret live in the box's buffer, not in properties,
  // and the caret's rectangle moves with the box's own scrolling: each of these events
  // tells an active accessibility tree to read this node again, so the tree need not
  // read it on every frame.
  const auto melde = [](UIElement& e, RoutedEventArgs&) { AutomationBeobachtung::Beruehrt(e); };
  box->AddHandler(TextBoxBase::TextChangedEvent, melde, true);
  box->AddHandler(TextBoxBase::SelectionChangedEvent, melde, true);
  box->AddHandler(
      ScrollViewer::ScrollChangedEvent, [](UIElement& e, ScrollChangedEventArgs&) { AutomationBeobachtung::Beruehrt(e); },
      true);
}

// The casts choose which of the two provider bases the returned IMuster pointer belongs to; other
// patterns are left to the base class.
IMuster* TextBoxAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::Value) return static_cast<IValueProvider*>(this);
  if (art == PatternInterface::Text) return static_cast<ITextProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

// The multi-line flag is added to the base state with |=, so the flags found there survive.
AutomationZustand TextBoxAutomationPeer::GetZustand() const {
  AutomationZustand z = UIElementAutomationPeer::GetZustand();
  if (const auto* b = OwnerAls<TextBox>(); b && b->get_IstMehrzeilig()) z |= AutomationZustand::Mehrzeilig;
  return z;
}

// A help text from the base class wins. The placeholder is used only when that text is empty, and
// a null placeholder yields an empty string.
std::u16string TextBoxAutomationPeer::GetHelpText() const {
  std::u16string text = UIElementAutomationPeer::GetHelpText();
  if (!text.empty()) return text;
  const auto* b = OwnerAls<TextBox>();
  if (!b) return text;
  const auto platzhalter = b->GetValue(TextBoxBase::PlaceholderTextProperty);
  return platzhalter ? *platzhalter : std::u16string();
}

std::u16string TextBoxAutomationPeer::get_Value() const {
  const auto* b = OwnerAls<TextBox>();
  return b ? b->get_Text() : std::u16string();
}

// A disabled box also reports read-only, so a client can tell beforehand that SetValue would be
// refused.
bool TextBoxAutomationPeer::get_IsReadOnly() const {
  const auto* b = OwnerAls<TextBox>();
  return !b || b->GetValue(TextBoxBase::IsReadOnlyProperty) || !b->GetValue(UIElement::IsEnabledProperty);
}

// The order decides which error a client sees: a disabled box fails in WennInaktiv, so the
// exception with the read-only text is left for an enabled box. A value that PruefeWert turns down
// is dropped without an exception, and the text stays as it was.
void TextBoxAutomationPeer::SetValue(const std::u16string& wert) {
  auto& b = LebenderOwnerAls<TextBox>();
  ElementNotEnabledException::WennInaktiv(&b, Aktionsverb::WertSetzen);
  if (get_IsReadOnly()) throw ElementNotEnabledException(std::string(Aktionsverb::WertSetzen) + Schreibgeschuetzt);
  if (!b.PruefeWert(wert)) return;
  b.SetValue(TextBox::TextProperty, wert);
}

std::int32_t TextBoxAutomationPeer::get_TextLength() const {
  const auto* b = OwnerAls<TextBox>();
  return b ? static_cast<std::int32_t>(b->get_Puffer().get_Text().size()) : 0;
}

std::int32_t TextBoxAutomationPeer::get_SelectionStart() const {
  const auto* b = OwnerAls<TextBox>();
  return b ? b->get_Puffer().get_AuswahlAnfang() : 0;
}

std::int32_t TextBoxAutomationPeer::get_SelectionLength() const {
  const auto* b = OwnerAls<TextBox>();
  return b ? b->get_SelectionLength() : 0;
}

// Only the enabled state is checked, not read-only: selecting changes no text, so it stays
// possible in a read-only box.
void TextBoxAutomationPeer::Select(std::int32_t start, std::int32_t length) {
  auto& b = LebenderOwnerAls<TextBox>();
  ElementNotEnabledException::WennInaktiv(&b, Aktionsverb::Auswaehlen);
  b.Select(start, length);
}

std::int32_t TextBoxAutomationPeer::get_Caret() const {
  const auto* b = OwnerAls<TextBox>();
  return b ? b->get_Puffer().Caret : 0;
}

graphics::Rect TextBoxAutomationPeer::ZeichenRechteck(std::int32_t index) {
  UIElement* owner = get_Owner();
  return owner ? dynamic_cast<TextBox&>(*owner).ZeichenRechteck(index) : graphics::Rect{};
}

// ----- SelectableTextBlock ---------------------------------------------------------------

SelectableTextBlockAutomationPeer::SelectableTextBlockAutomationPeer(SelectableTextBlock* block)
    : UIElementAutomationPeer(block) {}

IMuster* SelectableTextBlockAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::Text) return static_cast<ITextProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

std::int32_t SelectableTextBlockAutomationPeer::get_TextLength() const {
  const auto* b = OwnerAls<SelectableTextBlock>();
  return b ? static_cast<std::int32_t>(b->get_Text().size()) : 0;
}

// The block's start is where the selection began and may lie behind its end. A selection from 7
// back to 3 is reported as start 3 and length 4, with the caret at 3.
std::int32_t SelectableTextBlockAutomationPeer::get_SelectionStart() const {
  const auto* b = OwnerAls<SelectableTextBlock>();
  return b ? std::min(b->get_SelectionStart(), b->get_SelectionEnd()) : 0;
}

std::int32_t SelectableTextBlockAutomationPeer::get_SelectionLength() const {
  const auto* b = OwnerAls<SelectableTextBlock>();
  return b ? std::abs(b->get_SelectionEnd() - b->get_SelectionStart()) : 0;
}

void SelectableTextBlockAutomationPeer::Select(std::int32_t start, std::int32_t length) {
  auto& b = LebenderOwnerAls<SelectableTextBlock>();
  ElementNotEnabledException::WennInaktiv(&b, Aktionsverb::Auswaehlen);
  b.Select(start, length);
}

// The end is returned unsorted, unlike in get_SelectionStart, because it is the side that moves.
std::int32_t SelectableTextBlockAutomationPeer::get_Caret() const {
  const auto* b = OwnerAls<SelectableTextBlock>();
  return b ? b->get_SelectionEnd() : 0;
}

graphics::Rect SelectableTextBlockAutomationPeer::ZeichenRechteck(std::int32_t index) {
  const auto* b = OwnerAls<SelectableTextBlock>();
  return b ? b->ZeichenRechteck(index) : graphics::Rect{};
}

}  // namespace ostrel::ui
