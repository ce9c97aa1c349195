// The shared habits of the decoders: the limits and the "over" rule.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/ueber_intern.h"

namespace ostrel::imaging {
namespace {

TEST(Grenzen, PixelCapAndFrameBudget) {
  EXPECT_FALSE(UeberBildpunktgrenze(8000, 8000));
  EXPECT_TRUE(UeberBildpunktgrenze(8001, 8000));
  EXPECT_TRUE(UeberBildpunktgrenze(-1, 1));
  // 4000 x 4000 at 32,000,000: two frames; 6000 x 6000: only the first.
  EXPECT_TRUE(PasstInsBudget(StandardBildfolgenBudget, 4000, 4000, 1));
  EXPECT_FALSE(PasstInsBudget(StandardBildfolgenBudget, 4000, 4000, 2));
  EXPECT_TRUE(PasstInsBudget(StandardBildfolgenBudget, 6000, 6000, 0));
  EXPECT_FALSE(PasstInsBudget(StandardBildfolgenBudget, 6000, 6000, 1));
}

TEST(Ueber, StraightAlphaOver) {
  using P = std::array<std::uint8_t, 4>;
  struct Fall {
    P ziel, quelle, erwartet;
  };
  for (const Fall& f : {
           Fall{{0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 128}},        // keeps its colour on empty
           Fall{{0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},  // opaque canvas: plain mix
           Fall{{10, 20, 30, 40}, {1, 2, 3, 0}, {10, 20, 30, 40}},
           Fall{{10, 20, 30, 0}, {1, 2, 3, 0}, {0, 0, 0, 0}},              // A = 0
           Fall{{10, 20, 30, 40}, {1, 2, 3, 255}, {1, 2, 3, 255}},
           // a = 128/255: A = a + a (1 - a) = 0.7519 -> 191.7 -> 192; red 255 a / A = 170.2.
           Fall{{0, 0, 255, 128}, {255, 0, 0, 128}, {170, 0, 85, 192}},
       }) {
    P z = f.ziel;
    LegeUeber(z.data(), f.quelle.data());
    EXPECT_EQ(z, f.erwartet) << int(f.quelle[3]) << " over " << int(f.ziel[3]);
  }
  // Over an opaque canvas the colour is the nearest of Cs a + Cb (1 - a), ties to even:
  // 255 * 128/255 = 128 exactly, 0 + 255 * 127/255 = 127.
  for (int sa = 1; sa < 255; ++sa)
    for (int cs : {0, 77, 255}) {
      P z{200, 13, 0, 255};
      const P q{static_cast<std::uint8_t>(cs), 0, 0, static_cast<std::uint8_t>(sa)};
      LegeUeber(z.data(), q.data());
      const double a = sa / 255.0;
      EXPECT_EQ(z[0], static_cast<int>(std::nearbyint(cs * a + 200 * (1 - a)))) << sa << " " << cs;
      EXPECT_EQ(z[3], 255);
    }
}

}  // namespace
}  // namespace ostrel::imaging
