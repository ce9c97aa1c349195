// Property: whatever pointers, wheels and frames come, once every pointer is up and
// enough frames passed, gesture tracking is idle, no capture or tick participant is
// left, and every ManipulationStarted was closed by exactly one ManipulationCompleted.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/ui/layout/gesten_lauf.h"

namespace {

using ostrel::ui::test::GestenLauf;

RC_GTEST_PROP(GestenEigenschaft, AllesLosgelassenHeisstLeer, ()) {
  // Steps lean towards presses, moves and releases of few pointers, so gestures form.
  const auto schritte = *rc::gen::container<std::vector<std::uint8_t>>(
      *rc::gen::inRange<std::size_t>(0, 240), rc::gen::arbitrary<std::uint8_t>());
  GestenLauf l;
  for (std::size_t i = 0; i + 3 <= schritte.size(); i += 3) l.Schritt(schritte[i], schritte[i + 1], schritte[i + 2]);
  l.Ende();
  RC_LOG() << l.fehler << "\n";
  RC_ASSERT(l.fehler.empty());
}

// Gesture-shaped runs: one finger or the mouse pressed, dragged in small steps at
// 7–21 ms, lifted or cancelled, with frames between.
RC_GTEST_PROP(GestenEigenschaft, GezogeneFingerEndenLeer, ()) {
  GestenLauf l;
  const int zuege = *rc::gen::inRange(1, 6);
  for (int z = 0; z < zuege; ++z) {
    const auto wer = static_cast<std::uint8_t>(*rc::gen::inRange(0, 4));
    auto x = static_cast<std::uint8_t>(*rc::gen::inRange(0, 256));
    auto y = static_cast<std::uint8_t>(*rc::gen::inRange(0, 256));
    const auto tempo = static_cast<std::uint8_t>(*rc::gen::inRange(1, 4) << 5);
    l.Schritt(static_cast<std::uint8_t>(wer | tempo), x, y);
    const int n = *rc::gen::inRange(0, 12);
    for (int i = 0; i < n; ++i) {
      x = static_cast<std::uint8_t>(x + *rc::gen::inRange(-12, 13));
      y = static_cast<std::uint8_t>(y + *rc::gen::inRange(-12, 13));
      l.Schritt(static_cast<std::uint8_t>(wer | (1 << 2) | tempo), x, y);
    }
    const bool abbruch = *rc::gen::arbitrary<bool>();
    l.Schritt(static_cast<std::uint8_t>(wer | (3 << 2) | tempo | (abbruch ? 0x20 : 0)), x, y);
    if (*rc::gen::arbitrary<bool>()) l.Schritt(5 << 2 | 0x40, 0, 0);
  }
  l.Ende();
  RC_CLASSIFY(l.starts > 0, "manipuliert");
  RC_LOG() << l.fehler << "\n";
  RC_ASSERT(l.fehler.empty());
}

}  // namespace
