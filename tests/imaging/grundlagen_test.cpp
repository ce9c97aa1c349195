// The shared habits of the decoders: the byte cursor, the limits and the "over" rule.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "base/fehler.h"
#include "imaging/bytezeiger.h"
#include "imaging/grenzen.h"
#include "imaging/ueber.h"

namespace ostrel::imaging {
namespace {

TEST(Bytezeiger, ReadsBothByteOrdersAndRefusesReadsPastTheEnd) {
  const std::array<std::uint8_t, 9> daten{1, 2, 3, 4, 5, 6, 7, 8, 9};
  Bytezeiger z(daten, "Test abgeschnitten.");
  EXPECT_EQ(z.U16BE(), 0x0102);
  EXPECT_EQ(z.U16LE(), 0x0403);
  EXPECT_EQ(z.U32BEBei(5), 0x06070809u);
  EXPECT_EQ(z.U32LEBei(0), 0x04030201u);
  EXPECT_EQ(z.Position(), 4u);
  EXPECT_EQ(z.U32BE(), 0x05060708u);
  EXPECT_EQ(z.Rest(), 1u);
  try {
    z.U16LE();
    FAIL();
  } catch (const UngueltigeDaten& f) {
    EXPECT_EQ(f.Meldung(), "Test abgeschnitten.");
  }
  EXPECT_EQ(z.Position(), 8u);  // a refused read moves nothing
  EXPECT_EQ(z.U8(), 9);
  EXPECT_THROW(z.U8(), UngueltigeDaten);
  EXPECT_FALSE(z.Passt(~0ull, 2));
  EXPECT_FALSE(z.Passt(2, ~0ull));
  EXPECT_TRUE(z.Passt(9, 0));
  EXPECT_THROW(z.Bei(8, 2), UngueltigeDaten);
  EXPECT_THROW(z.Setze(10), UngueltigeDaten);
  EXPECT_EQ(Bytezeiger(daten).U64LE(), 0x0807060504030201ull);
  EXPECT_EQ(Bytezeiger(daten).U64BE(), 0x0102030405060708ull);
}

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
