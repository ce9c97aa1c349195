#pragma once
// The pieces of the Fluent theme that control templates of this library build in:
// the glyph element (a chevron form on a 20-unit grid, filled with a brush) and the
// card's focus frame. The theme lives above this library and fills these function
// pointers from Fluent::Installiere; left empty, templates go without them.

#include <cstdint>
#include <memory>

#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class VorlagenKontext;

struct FluentNaht {
  // A new glyph element and its two properties: Form (3 up, 4 down, 5 left, 6 right)
  // and Fuellung.
  static inline std::shared_ptr<FrameworkElement> (*NeueGlyphe)() = nullptr;
  static inline const OstrelProperty<std::int32_t>* GlypheForm = nullptr;
  static inline const OstrelProperty<graphics::BrushPtr>* GlypheFuellung = nullptr;
  // The focus frame of a template: shown while the control's IsFocusVisible is true.
  static inline std::shared_ptr<FrameworkElement> (*Fokusrahmen)(VorlagenKontext& k) = nullptr;
};

}  // namespace ostrel::ui
