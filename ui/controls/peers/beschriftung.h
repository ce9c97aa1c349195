#pragma once
// The accessible label of an unnamed input field: the visible text block directly in
// front of it in its panel, without the trailing colons, else a text box's placeholder.

#include <optional>
#include <string>

namespace ostrel::ui {

class UIElement;

struct Beschriftung {
  // "" when there is none; null: "feld". `block`, when given, is set to the label's text
  // block, also when its text was empty and the field's own placeholder served (null
  // when there is none).
  static std::u16string Von(const UIElement* feld, const UIElement** block = nullptr);
  // The text of the visible label directly before the field, or none.
  static std::optional<std::u16string> Davor(const UIElement& feld, const UIElement** block = nullptr);
};

}  // namespace ostrel::ui
