/*
 * Checks the two rounding rules, ties away from zero and ties to even, in three forms: to a whole
 * double, to a number of decimal places, and into an integer type with a range check. The tables
 * send the same inputs through both rules, so the two result columns differ only at ties.
 */
#include "base/runden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ostrel {
namespace {

// 0.49999999999999994 is the largest double below 0.5: adding 0.5 to it gives 1.0, so rounding by
// floor(x + 0.5) would fail here.
TEST(Runden, TiesGoAwayFromZeroOrToEvenAsNamed) {
  struct Fall {
    double wert, halbWeg, halbGerade;
  } faelle[] = {
      {0.5, 1, 0},     {1.5, 2, 2},     {2.5, 3, 2},      {-0.5, -1, -0.0}, {-1.5, -2, -2},
      {-2.5, -3, -2},  {2.4, 2, 2},     {2.6, 3, 3},      {-2.6, -3, -3},   {0.49999999999999994, 0, 0},
      {4503599627370497.0, 4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: no fraction
      {0, 0, 0},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(RundeHalbWeg(f.wert), f.halbWeg) << f.wert;
    EXPECT_EQ(RundeHalbGerade(f.wert), f.halbGerade) << f.wert;
  }
  // -0.0 equals 0.0 in the table's comparison, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(RundeHalbGerade(-0.5)));
  EXPECT_TRUE(std::isnan(RundeHalbWeg(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(RundeHalbGerade(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

// 1.25 at one place becomes 12.5, then 13 or 12, then 1.3 or 1.2.
TEST(Runden, DecimalPlacesScaleRoundAndScaleBack) {
  struct Fall {
    double wert;
    int stellen;
    double halbWeg, halbGerade;
  } faelle[] = {
      {1.25, 1, 1.3, 1.2},
      {-1.25, 1, -1.3, -1.2},
      {1.0485750, 1, 1.0, 1.0},
      {0.125, 2, 0.13, 0.12},
      {123.456, 0, 123, 123},
      {1e300, 2, 1e300, 1e300},
  };
  for (const auto& f : faelle) {
    EXPECT_DOUBLE_EQ(RundeHalbWeg(f.wert, f.stellen), f.halbWeg) << f.wert;
    EXPECT_DOUBLE_EQ(RundeHalbGerade(f.wert, f.stellen), f.halbGerade) << f.wert;
  }
  EXPECT_THROW(RundeHalbWeg(1.0, 16), BereichsFehler);
  EXPECT_THROW(RundeHalbGerade(1.0, -1), BereichsFehler);
}

TEST(Runden, IntegerFormsRefuseValuesOutsideTheType) {
  EXPECT_EQ(RundeHalbWeg<int>(2.5), 3);
  EXPECT_EQ(RundeHalbGerade<int>(2.5), 2);
  // The literal is -(2^53 + 1), which no double holds; it is already -2^53 before the call.
  EXPECT_EQ(RundeHalbWeg<std::int64_t>(-9007199254740993.0), -9007199254740992);
  EXPECT_EQ(RundeHalbWeg<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(RundeHalbGerade<std::uint8_t>(255.4), 255);
  // 2^63 is one above the largest int64, while -2^63 still fits.
  EXPECT_THROW(RundeHalbWeg<std::int64_t>(9223372036854775808.0), BereichsFehler);
  EXPECT_THROW(RundeHalbWeg<std::uint8_t>(255.5), BereichsFehler);
  // The range applies to the rounded value: -0.6 becomes -1 and is refused, -0.4 becomes 0 and
  // passes.
  EXPECT_THROW(RundeHalbWeg<unsigned>(-0.6), BereichsFehler);
  EXPECT_EQ(RundeHalbWeg<unsigned>(-0.4), 0u);
  EXPECT_THROW(RundeHalbGerade<int>(std::numeric_limits<double>::quiet_NaN()), BereichsFehler);
  try {
    RundeHalbWeg<std::int32_t>(1e20);
    FAIL();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Parameter(), "wert");
    EXPECT_EQ(f.Istwert(), "1E+20");
  }
}

}  // namespace
}  // namespace ostrel
