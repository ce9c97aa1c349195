#pragma once
// The accessible label of an unnamed input field: the visible text block directly in
// front of it in its panel, without the trailing colons, else a text box's placeholder.

#include <optional>
#include <string>

namespace ostrel::ui {

class UIElement;

struct Beschriftung {
  // "" when there is none; null: "feld".
  static std::u16string Von(const UIElement* feld);
  // The text of the visible label directly before the field, or none.
  static std::optional<std::u16string> Davor(const UIElement& feld);
};

}  // namespace ostrel::ui
