// Random changes to children between passes (sizes, invalidations, outside measures,
// visibility, moves between panels): after every step each mirror entry equals its
// child, and a full measure lays out what a fresh tree of the same children does.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "tests/ui/layout/spiegelpruefung.h"

namespace ostrel::ui::test {
namespace {

struct Schritt {
  int art;  // 0 width, 1 invalidate, 2 outside measure, 3 visibility, 4 move, 5 lay out, 6 lay out the other
  int kind;
  int wert;
};

rc::Gen<Schritt> Schritte() {
  return rc::gen::apply([](int art, int kind, int wert) { return Schritt{art, kind, wert}; },
                        rc::gen::inRange(0, 7), rc::gen::inRange(0, 6), rc::gen::inRange(0, 60));
}

void Lege(Panel& p) {
  p.Measure(45, 100);
  p.Arrange(0, 0, 45, 100);
}

RC_GTEST_PROP(KinderspiegelEigenschaft, BleibtBeiZufaelligenAenderungenGleich, ()) {
  const auto art = static_cast<Art>(*rc::gen::inRange(0, 3));
  auto panel = NeuesPanel(art);
  auto anderes = NeuesPanel(Art::Stapel);
  std::vector<std::shared_ptr<Kasten>> kinder;
  for (int i = 0; i < 6; ++i) {
    kinder.push_back(std::make_shared<Kasten>(5.0 + 7 * i, 3.0 + i));
    kinder.back()->SetValue(Grid::ColumnProperty, i % 3);
    panel->get_Children().Add(kinder.back().get());
  }
  Lege(*panel);
  for (const Schritt& s : *rc::gen::container<std::vector<Schritt>>(Schritte())) {
    Kasten& k = *kinder[static_cast<std::size_t>(s.kind)];
    switch (s.art) {
      case 0:
        k.SetValue(FrameworkElement::WidthProperty,
                   s.wert < 10 ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(s.wert));
        break;
      case 1: k.InvalidateMeasure(); break;
      case 2: k.Measure(s.wert, 60 - s.wert); break;
      case 3: k.SetValue(Visual::VisibilityProperty, static_cast<Visibility>(s.wert % 3)); break;
      case 4:
        if (k.get_VisualParent() == panel.get()) {
          panel->get_Children().Remove(&k);
          anderes->get_Children().Add(&k);
        } else {
          anderes->get_Children().Remove(&k);
          const std::int32_t n = panel->get_Children().get_Count();
          panel->get_Children().Insert(s.wert % (n + 1), &k);
        }
        break;
      case 5: Lege(*panel); break;
      case 6: Lege(*anderes); break;
    }
    RC_ASSERT(Abweichung(*panel) == "");
    RC_ASSERT(Abweichung(*anderes) == "");
  }
  panel->InvalidateMeasure();
  Lege(*panel);
  RC_ASSERT(Abweichung(*panel) == "");
  RC_ASSERT(Lies(*panel) == Frisch(*panel, art));
}

}  // namespace
}  // namespace ostrel::ui::test
