/*
 * Checks that a variable font reports its axes with tag and range, and that a static font reports
 * none.
 */
#include "fonts/variable_font.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/fehler.h"
#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

TEST(VariableFont, ListsTheFvarAxesInTableOrder) {
  auto font = test::LadeFixture("fvar.ttf");
  EXPECT_TRUE(VariableFont::IsVariable(*font));
  EXPECT_EQ(VariableFont::Axes(*font),
            (std::vector<VariationAxis>{{"wght", 100, 400, 900}, {"wdth", 75, 100, 125.5}}));
  auto statisch = test::LadeFixture("ohne_kerning.ttf");
  EXPECT_FALSE(VariableFont::IsVariable(*statisch));
  EXPECT_TRUE(VariableFont::Axes(*statisch).empty());
  // NAN compares unequal to itself as a plain float, so the equality of axes has to treat two NaN
  // bounds as the same value.
  EXPECT_EQ((VariationAxis{"wght", NAN, 1, 2}), (VariationAxis{"wght", NAN, 1, 2}));
  EXPECT_EQ((VariationAxis{"wght", 1, 2, 3}).ToString(), "VariationAxis { Tag = wght, Min = 1, Default = 2, Max = 3 }");
}

TEST(VariableFont, AxisRecordsPastTheEndAreOutOfRange) {
  test::Probefont p;
  // The header announces 5000 records of 20 bytes from offset 16, but four bytes follow it, so the
  // axis list runs off the table.
  p.tabellen["fvar"] = test::Bytes().U32(0x00010000).U16(16).U16(2).U16(5000).U16(20).Null(4).Tag("wght").b;
  EXPECT_TRUE(VariableFont::IsVariable(*p.Font()));
  EXPECT_THROW(VariableFont::Axes(*p.Font()), BereichsFehler);
}

}  // namespace
}  // namespace ostrel::fonts
