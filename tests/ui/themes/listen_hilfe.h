#pragma once
// What the list family's tests read of a control: a theme brush found from it, a brush's
// colour (fades blend new brushes, so settled values compare by colour), and a style's
// setter names in order.

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"
#include "ui/core/style.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui::test {

inline graphics::BrushPtr P(const FrameworkElement& e, const PinselSchluessel& k) {
  graphics::BrushPtr p;
  return e.TryFindResource(k, p) ? p : nullptr;
}

inline std::optional<graphics::Color> Farbe(const graphics::BrushPtr& p) {
  const auto* s = dynamic_cast<const graphics::SolidColorBrush*>(p.get());
  if (!s) return std::nullopt;
  return s->get_Color();
}

inline std::vector<std::string> Setter(const StylePtr& stil) {
  std::vector<std::string> namen;
  for (const auto& s : const_cast<Style&>(*stil).get_Setters()) namen.push_back(Utf16ZuUtf8(s->get_Property()->get_Name()));
  return namen;
}

}  // namespace ostrel::ui::test
