// Labels: hidden siblings are skipped, the first visible one decides.

#include "ui/controls/peers/beschriftung.h"

#include "base/fehler.h"
#include "base/text.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/panel.h"

namespace ostrel::ui {

namespace {

// Accepts the ASCII colon and the full-width one used in East Asian text.
bool Doppelpunkt(char16_t c) noexcept { return c == u':' || c == u'\uFF1A'; }

}  // namespace

// Trims twice: "Name : " becomes "Name :", loses the colon and then the blank left before it,
// giving "Name".
std::optional<std::u16string> Beschriftung::Davor(const UIElement& feld, const UIElement** quelle) {
  if (quelle) *quelle = nullptr;
  const auto* panel = dynamic_cast<const Panel*>(feld.get_VisualParent());
  if (!panel) return std::nullopt;
  const UIElementCollection& kinder = panel->get_Children();
  // A first child starts at -1, so the loop does not run and there is no label.
  for (std::int32_t i = kinder.IndexOf(&feld) - 1; i >= 0; --i) {
    const UIElement* kind = kinder.get_Item(i);
    if (!kind || kind->get_Sichtbarkeit() != Visibility::Visible) continue;
    const auto* block = dynamic_cast<const TextBlock*>(kind);
    // Any other visible element in between ends the search, so a field does not borrow the label
    // of its neighbour.
    if (!block) return std::nullopt;
    if (quelle) *quelle = block;
    std::u16string text = Trimme(block->get_Text());
    while (!text.empty() && Doppelpunkt(text.back())) text.pop_back();
    return Trimme(text);
  }
  return std::nullopt;
}

std::u16string Beschriftung::Von(const UIElement* feld, const UIElement** quelle) {
  if (!feld) throw NullArgumentFehler("feld");
  // An empty label counts as none here, so the placeholder gets its turn.
  if (auto davor = Davor(*feld, quelle); davor && !davor->empty()) return *davor;
  if (const auto* box = dynamic_cast<const TextBox*>(feld)) {
    const auto platzhalter = box->GetValue(TextBoxBase::PlaceholderTextProperty);
    return platzhalter ? Trimme(*platzhalter) : std::u16string();
  }
  return {};
}

}  // namespace ostrel::ui
