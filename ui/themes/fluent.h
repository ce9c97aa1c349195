#pragma once
// The built-in light theme "Fluent hell": the theme of every element without one and
// the last place of every resource lookup. Until the full Fluent theme exists this
// holds only the three process-wide text resources (colour, family, size) and no
// styles. `Installiere` hands it to the element tree (the provider hook); the host's
// start and test mains call it before the first element exists.

#include "ui/core/theme.h"

namespace ostrel::ui {

class Fluent {
 public:
  static constexpr graphics::Color Textfarbe{0xE4, 0x00, 0x00, 0x00};
  static constexpr double Schriftgroesse = 14.0;

  // Built once (under a lock), frozen, then the same object every time.
  static const ThemePtr& get_Hell();
  // Installs get_Hell as the element tree's light default theme, and the glyph and
  // focus frame stand-ins (ui/themes/fluent_glyphe.h) into the controls' seam.
  static void Installiere() noexcept;

 private:
  static ThemePtr Baue();
};

}  // namespace ostrel::ui
