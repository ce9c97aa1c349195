#pragma once
// An element with a brush property to animate and a text property to write, for the
// tests that run animation frames.

#include <string>

#include "graphics/pinsel.h"
#include "tests/ui/core/baum/elemente.h"

namespace ostrel::ui::test {

class Flaeche : public Element {
  OSTREL_KLASSE(Flaeche, Element)

 public:
  static inline OstrelProperty<graphics::BrushPtr>* const FarbeProperty =
      OstrelProperty<>::Register<Flaeche, graphics::BrushPtr>(u"Farbe");
  static inline OstrelProperty<std::u16string>* const TextProperty =
      OstrelProperty<>::Register<Flaeche, std::u16string>(u"Text");
};

}  // namespace ostrel::ui::test
