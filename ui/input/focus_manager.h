#pragma once
// Focus scopes, keyboard navigation modes and the horizontal mirroring of arrow keys.
// A focus scope remembers the element last focused inside it, so that focus can
// return there when a menu closes.

#include <cstdint>
#include <string_view>

#include "ui/core/eingabe_arten.h"
#include "ui/core/ostrel_object.h"
#include "ui/core/wertart.h"

namespace ostrel::ui {

class UIElement;
class Visual;

// Remembered elements print by their type.
template <>
struct WertArt<UIElement*> {
  static bool Gleich(UIElement* a, UIElement* b) noexcept { return a == b; }
  static void Drucke(std::string& aus, UIElement* wert);
};

enum class KeyboardNavigationMode : std::uint8_t { Continue = 0, Once = 1, Cycle = 2, None = 3, Contained = 4, Local = 5 };
std::string_view NameVon(KeyboardNavigationMode m) noexcept;

struct KeyboardNavigation {
  // The owner type of its attached properties.
  static const Typ& KlassenTyp() {
    static const Typ typ("KeyboardNavigation", nullptr);
    return typ;
  }
  // Attached; values from 6 up are refused.
  static OstrelProperty<KeyboardNavigationMode>* const DirectionalNavigationProperty;
};

struct FocusManager {
  // The owner type of its attached properties.
  static const Typ& KlassenTyp() {
    static const Typ typ("FocusManager", nullptr);
    return typ;
  }
  static OstrelProperty<bool>* const IsFocusScopeProperty;
  // The element last focused inside the scope. Cleared when it leaves the scope, so it
  // never names an element outside the scope's tree.
  static OstrelProperty<UIElement*>* const FocusedElementProperty;

  static void SetIsFocusScope(UIElement* element, bool wert);
  static UIElement* GetFocusScope(UIElement* element);
  static bool FokusZurueck(UIElement* bereich);
  static void Merke(UIElement& element);
  static void Vergiss(Visual& entfernt, Visual& eltern);
  static bool LiegtUnter(const UIElement* element, const Visual* vorfahr);
};

struct Schreibrichtung {
  // Left and Right swap for right-to-left elements.
  static Key Waagrecht(const UIElement* element, Key taste);
};

}  // namespace ostrel::ui
