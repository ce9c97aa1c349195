#include "base/kennung.h"

#include <gtest/gtest.h>

#include <set>

namespace ostrel {
namespace {

TEST(NeueKennung, Is32LowerCaseHexDigits) {
  for (int i = 0; i < 100; ++i) {
    std::string k = NeueKennung();
    ASSERT_EQ(k.size(), 32u);
    for (char c : k) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << k;
  }
}

TEST(NeueKennung, DoesNotRepeatAndUsesEveryDigit) {
  std::set<std::string> gesehen;
  std::set<char> ziffern;
  for (int i = 0; i < 1000; ++i) {
    auto k = NeueKennung();
    EXPECT_TRUE(gesehen.insert(k).second) << k;
    ziffern.insert(k.begin(), k.end());
  }
  EXPECT_EQ(ziffern.size(), 16u);
}

}  // namespace
}  // namespace ostrel
