#include "text/script_itemizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel::text {
namespace {

std::vector<ScriptRun> Laeufe(std::u32string_view text) {
  const std::vector<int> cp(text.begin(), text.end());
  return ScriptItemizer::Itemize(cp);
}

TEST(ScriptItemizer, Cases) {
  using S = Script;
  struct Fall {
    const char* name;
    std::u32string text;
    std::vector<ScriptRun> laeufe;
  } faelle[] = {
      {"empty", U"", {}},
      {"only weak characters", U"12 ,.!? 3", {{0, 9, S::Common}}},
      {"Greek in parentheses inside Latin", U"abc (\u03B1\u03B2\u03B3) def",
       {{0, 5, S::Latin}, {5, 3, S::Greek}, {8, 5, S::Latin}}},
      {"brackets opened while still weak take the first script", U"(\u03B1\u03B2)", {{0, 4, S::Greek}}},
      {"Latin then Arabic, the space stays with Latin", U"ab \u0628\u0628", {{0, 3, S::Latin}, {3, 2, S::Arabic}}},
      {"a mark joins its base", U"a\u0301\u0628\u064B", {{0, 2, S::Latin}, {2, 2, S::Arabic}}},
      {"Hebrew with a Latin bracket inside", U"\u05D0(a)\u05D1",
       {{0, 2, S::Hebrew}, {2, 1, S::Latin}, {3, 2, S::Hebrew}}},
      {"unassigned code points are Unknown", U"a\u0378b", {{0, 1, S::Latin}, {1, 1, S::Unknown}, {2, 1, S::Latin}}},
  };
  for (const auto& f : faelle) EXPECT_EQ(Laeufe(f.text), f.laeufe) << f.name;
}

TEST(ScriptItemizer, OutOfRangeValuesAreUnknown) {
  const std::vector<int> cp = {-5, 0x110000};
  EXPECT_EQ(ScriptItemizer::Itemize(cp), (std::vector<ScriptRun>{{0, 2, Script::Unknown}}));
}

TEST(ScriptItemizer, RunsPrint) {
  EXPECT_EQ((ScriptRun{5, 3, Script::Greek}).ToString(), "ScriptRun { Start = 5, Length = 3, Script = Greek }");
}

}  // namespace
}  // namespace ostrel::text
