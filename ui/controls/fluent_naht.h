#pragma once
// The pieces of the Fluent theme that control templates of this library build in:
// the glyph element (a check mark, dash or arrow on a 20-unit grid, drawn with a brush)
// and the card's focus frame. The theme lives above this library and fills these function
// pointers from Fluent::Installiere; left empty, templates go without them.

#include <cstdint>
#include <memory>

#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class VorlagenKontext;

// The forms of the theme's glyph element.
enum class GlyphenForm : std::uint8_t {
  Keine = 0,
  Haken = 1,
  Strich = 2,
  PfeilOben = 3,
  PfeilUnten = 4,
  PfeilLinks = 5,
  PfeilRechts = 6,
};

struct FluentNaht {
  // A new glyph element and its two properties: Form and Fuellung.
  static inline std::shared_ptr<FrameworkElement> (*NeueGlyphe)() = nullptr;
  static inline const OstrelProperty<GlyphenForm>* GlypheForm = nullptr;
  static inline const OstrelProperty<graphics::BrushPtr>* GlypheFuellung = nullptr;
  // The focus frame of a template: shown while the control's IsFocusVisible is true.
  static inline std::shared_ptr<FrameworkElement> (*Fokusrahmen)(VorlagenKontext& k) = nullptr;
};

}  // namespace ostrel::ui
