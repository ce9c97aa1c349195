// Laws of the colour mix: the ends give the ends, a colour mixed with itself stays.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cmath>
#include <limits>

#include "ui/core/animation/interpolationen.h"

namespace ostrel::ui {
namespace {

using graphics::Color;

// Draws random colours and positions and checks laws the mix must keep for each draw: a position
// at or beyond an end gives that end, NaN gives the start, equal ends stay, and two ends of alpha
// 0 give the all-zero colour. The upper bounds are exclusive, so 256 lets 255 through.
rc::Gen<Color> FarbeGen(int kleinstesAlpha) {
  return rc::gen::apply(
      [](int a, int r, int g, int b) {
        return Color{std::uint8_t(a), std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
      },
      rc::gen::inRange(kleinstesAlpha, 256), rc::gen::inRange(0, 256), rc::gen::inRange(0, 256),
      rc::gen::inRange(0, 256));
}

RC_GTEST_PROP(MischeGesetze, EndenGebenDieEnden, ()) {
  // Alpha starts at 1 because a mix between two colours of alpha 0 drops their channels, even at
  // position 0, and would not equal its end.
  const Color a = *FarbeGen(1), b = *FarbeGen(1);
  RC_ASSERT(Interpolationen::Mische(a, b, 0.0) == a);
  RC_ASSERT(Interpolationen::Mische(a, b, 1.0) == b);
  RC_ASSERT(Interpolationen::Mische(a, b, std::numeric_limits<double>::quiet_NaN()) == a);
  RC_ASSERT(Interpolationen::Mische(a, b, -*rc::gen::inRange(1, 1000)) == a);
  RC_ASSERT(Interpolationen::Mische(a, b, 1.0 + *rc::gen::inRange(1, 1000)) == b);
}

RC_GTEST_PROP(MischeGesetze, FarbeMitSichSelbstBleibt, ()) {
  const Color a = *FarbeGen(1);
  // Draws 0 to 1000000, so both ends can occur; 250000 gives 0.25.
  const double t = *rc::gen::inRange(0, 1000001) / 1e6;
  RC_ASSERT(Interpolationen::Mische(a, a, t) == a);
}

RC_GTEST_PROP(MischeGesetze, DurchsichtigBleibtSchwarz, ()) {
  const Color a = *FarbeGen(0), b = *FarbeGen(0);
  const double t = *rc::gen::inRange(0, 1000001) / 1e6;
  const Color c = Interpolationen::Mische({0, a.R, a.G, a.B}, {0, b.R, b.G, b.B}, t);
  RC_ASSERT(c == Color{});
}

}  // namespace
}  // namespace ostrel::ui
