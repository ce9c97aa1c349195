#pragma once
// Handles of the styling classes that element properties refer to (styles, themes),
// without their definitions (ui/core/style.h, ui/core/theme.h include the element
// tree). Their value rules are fixed here, before any property uses them: identity,
// and the printable form the class gives. Cursors are complete (cursor.h).

#include <memory>
#include <string>

#include "ui/core/cursor.h"
#include "ui/core/wertart.h"

namespace ostrel::ui {

class Style;
class Theme;

using StylePtr = std::shared_ptr<const Style>;
using ThemePtr = std::shared_ptr<const Theme>;
// "object" properties (DataContext, Tag, Gestenerkenner): any shared value, by identity.
using Objekt = std::shared_ptr<const void>;

template <>
struct WertArt<StylePtr> {
  static bool Gleich(const StylePtr& a, const StylePtr& b) noexcept { return a == b; }
  static void Drucke(std::string& aus, const StylePtr& wert);  // "Style" (the type's name)
};
template <>
struct WertArt<ThemePtr> {
  static bool Gleich(const ThemePtr& a, const ThemePtr& b) noexcept { return a == b; }
  static void Drucke(std::string& aus, const ThemePtr& wert);  // the theme's name
};

}  // namespace ostrel::ui
