/*
 * Compares the runs of ScriptItemizer with hand-written ones for a table of short texts, and with
 * a slow reference for 3000 random texts. Starts and lengths count code points, because the texts
 * reach Itemize as vectors of ints. The reference, WieBeschrieben, keeps one stack of open
 * brackets across runs, so a closing bracket can take the script its partner stood in. Two small
 * tests cover integers outside Unicode and the printed form of a run.
 */
#include "text/script_itemizer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "text/klammern_intern.h"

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

// The rule as written, walking the whole pairing stack: the itemizer finds partners and
// weak entries without walking it, and must answer the same.
std::vector<ScriptRun> WieBeschrieben(const std::vector<int>& cp) {
  auto schwach = [](Script s) { return s == Script::Common || s == Script::Inherited; };
  std::vector<std::pair<int, Script>> stapel;
  std::vector<ScriptRun> laeufe;
  const int n = int(cp.size());
  for (int a = 0; a < n;) {
    Script c = Script::Common;
    int i = a;
    for (; i < n; ++i) {
      Script s = ScriptTable::Of(cp[i]);
      const int nummer = KlammerNummer(cp[i]);
      if (IstOeffnendeKlammer(nummer)) {
        stapel.push_back({nummer, c});
      } else if (IstSchliessendeKlammer(nummer)) {
        // The search goes from the newest entry down, and cutting the stack at the match also
        // drops unclosed brackets above it. Without a partner the stack stays as it is.
        for (std::size_t k = stapel.size(); k-- > 0;)
          if (stapel[k].first == nummer - 1) {
            s = stapel[k].second;
            stapel.resize(k);
            break;
          }
      }
      if (!schwach(c)) {
        // In "abc (αβγ) def" the ')' at 8 takes Latin and ends the Greek run. The next run reads
        // it again with its partner already popped, so it stays weak until 'd' sets Latin: {8, 5}.
        if (!schwach(s) && s != c) break;
      } else if (!schwach(s)) {
        // In "(αβ)" the '(' was pushed as Common; α turns that entry Greek, so ')' stays in the
        // run.
        for (auto& e : stapel)
          if (schwach(e.second)) e.second = s;
        c = s;
      }
    }
    laeufe.push_back({a, i - a, c});
    a = i;
  }
  return laeufe;
}

TEST(ScriptItemizer, AgreesWithTheRuleAsWrittenOnRandomTexts) {
  const int zeichen[] = {'(', ')', '[', ']', 0x2329, 0x3009, 'a', 'b', 0x03B1, 0x05D0, '1', ' ', 0x0301};
  // A fixed seed gives the same texts each time, so a printed round can be reproduced.
  std::mt19937 zufall(24);
  for (int runde = 0; runde < 3000; ++runde) {
    std::vector<int> cp(zufall() % 40);
    for (auto& c : cp) c = zeichen[zufall() % std::size(zeichen)];
    ASSERT_EQ(ScriptItemizer::Itemize(cp), WieBeschrieben(cp)) << runde;
  }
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
