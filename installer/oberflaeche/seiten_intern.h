#pragma once
// What the pages share: small element makers and the wrapper that drops an operation's
// result when a button starts it without waiting.

#include <memory>
#include <string>

#include "base/aufgabe.h"
#include "setup/ergebnis.h"
#include "ui/controls/text/text_block.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::installer::seite {

inline std::shared_ptr<ui::StackPanel> Stapel(double abstand) {
  auto s = std::make_shared<ui::StackPanel>();
  s->SetValue(ui::StackPanel::OrientationProperty, ui::Orientation::Vertical);
  s->SetValue(ui::StackPanel::SpacingProperty, abstand);
  return s;
}

inline std::shared_ptr<ui::TextBlock> Text(std::u16string text) {
  auto t = std::make_shared<ui::TextBlock>();
  t->SetValue(ui::TextBlock::TextProperty, std::move(text));
  return t;
}

inline void Haenge(ui::StackPanel& s, const std::shared_ptr<ui::UIElement>& e) { s.get_Children().Add(e.get()); }

// The progress page shows the result; a button that started the operation only drops it.
inline Aufgabe<void> Verwirf(Aufgabe<setup::Ergebnis> lauf) { (void)co_await std::move(lauf); }

}  // namespace ostrel::installer::seite
