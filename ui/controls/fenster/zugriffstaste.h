#pragma once
// Access keys: any element may carry a key gesture ("Alt+S") in the attached property
// Taste; a key that reaches its window unhandled activates the element found for it
// (a button is clicked, anything else takes focus, a text box selects its text). One
// process-wide registry under one lock holds the elements weakly: registering never
// keeps an element alive, and dead entries go at the next registration or search.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/core/eingabe_arten.h"
#include "ui/core/ostrel_object.h"

namespace ostrel::ui {

class UIElement;
class Visual;
class Window;

// A stand-in text box for tests; null (always, outside tests): the toolkit's `TextBox`.
struct Textfeldnaht {
  // The element is a text box (exactly that class) whose AcceptsReturn is true.
  static inline bool (*NimmtEnter)(Visual& element) = nullptr;
  // The element is a text box (exactly that class): selects all of its text.
  static inline void (*WaehleAlles)(UIElement& element) = nullptr;
};

class Zugriffstaste {
 public:
  static constexpr std::size_t HoechsteEintraege = 10'000;
  static constexpr std::int32_t Fokusbudget = 10'000;

  static OstrelProperty<std::optional<std::u16string>>* const TasteProperty;
  static void SetTaste(UIElement& element, std::optional<std::u16string> taste);

  // (Re)registers an element's gesture; objects other than UIElements are ignored, an
  // unparsable text or a full registry leaves the element without an entry.
  static void Merke(OstrelObject& element, const std::optional<std::u16string>& text);
  // The element to activate in the window: enabled, visible up to the window, earliest
  // in the window's tree order; among equals the newer entry.
  static std::shared_ptr<UIElement> Suche(Window& fenster, Key key, ModifierKeys modifikatoren);
  static void Loese(UIElement& element);
  // The element's index in a depth-first, parent-first walk of the window, or none.
  static std::optional<std::int32_t> Stelle(Window& fenster, UIElement& element);
  static bool Zaehle(const Visual& knoten, const Visual* ziel, std::int32_t& index, std::int32_t& budget,
                     std::int32_t tiefe);
  static std::size_t Zaehle();
};

}  // namespace ostrel::ui
