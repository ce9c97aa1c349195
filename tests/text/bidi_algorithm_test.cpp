#include "text/bidi_algorithm.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace ostrel::text {
namespace {

constexpr int Auto = -1;
constexpr int Alef = 0x05D0, Bet = 0x05D1, Beh = 0x0628;
constexpr int LRE = 0x202A, RLE = 0x202B, PDF = 0x202C, LRI = 0x2066, RLI = 0x2067, FSI = 0x2068, PDI = 0x2069;

std::vector<int> Cp(std::u32string_view t) { return {t.begin(), t.end()}; }

TEST(BidiAlgorithm, EmptyInputGivesTheRequestedLevel) {
  for (const int ebene : {0, 1, Auto}) {
    const auto r = BidiAlgorithm::Resolve({}, ebene);
    EXPECT_EQ(r.ParagraphLevel, ebene == Auto ? 0 : ebene);
    EXPECT_TRUE(r.Levels.empty());
    EXPECT_TRUE(r.VisualOrder.empty());
  }
}

TEST(BidiAlgorithm, LevelsAndOrder) {
  struct Fall {
    const char* name;
    std::vector<int> cp;
    int angefordert;
    int absatz;
    std::vector<int> stufen;
    std::vector<int> reihe;  // empty: not checked
  } faelle[] = {
      {"Latin text is left-to-right", Cp(U"ab c"), Auto, 0, {0, 0, 0, 0}, {0, 1, 2, 3}},
      {"Hebrew first: right-to-left", {Alef, ' ', 'a'}, Auto, 1, {1, 1, 2}, {2, 1, 0}},
      {"digits and punctuation before the first strong do not count", {'1', '.', ' ', Beh}, Auto, 1,
       {2, 1, 1, 1}, {3, 2, 1, 0}},
      {"text inside an isolate is skipped for the paragraph level", {RLI, Alef, PDI, 'a'}, Auto, 0,
       {0, 1, 0, 0}, {0, 1, 2, 3}},
      {"an FSI with Hebrew inside resolves as RLI", {'a', FSI, Alef, 'b', PDI}, 0, 0, {0, 0, 1, 2, 0}, {}},
      {"an unmatched FSI looks to the end", {'a', FSI, ' ', Alef, 'b'}, 0, 0, {0, 0, 1, 1, 2}, {}},
      {"trailing spaces of a right-to-left paragraph get level 1", {'a', ' ', ' '}, 1, 1, {2, 1, 1},
       {2, 1, 0}},
      {"a ( b ) c in a right-to-left paragraph: the brackets are L", Cp(U"a(b)c"), 1, 1, {2, 2, 2, 2, 2},
       {0, 1, 2, 3, 4}},
      // Paired, the closing bracket takes R from the context before the opening one;
      // unpaired it would take the paragraph's L.
      {"U+2329 pairs with U+3009", {Alef, 0x2329, Bet, 0x3009, 'a'}, 0, 0, {1, 1, 1, 1, 0}, {}},
      {"U+3008 pairs with U+232A", {Alef, 0x3008, Bet, 0x232A, 'a'}, 0, 0, {1, 1, 1, 1, 0}, {}},
      {"brackets pair only as the table says", {Alef, '(', Bet, ']', 'a'}, 0, 0, {1, 1, 1, 0, 0}, {}},
      {"a ZWJ keeps the level of the character before it", {'a', Alef, 0x200D, Bet, 'b'}, 0, 0,
       {0, 1, 1, 1, 0}, {0, 3, 2, 1, 4}},
      {"a soft hyphen too", {Alef, 0x00AD, 'a'}, 0, 0, {1, 1, 0}, {}},
      // Removed controls inside a cluster or a word change neither levels nor order.
      {"a mark after a removed control takes the letter before it", {Alef, 0x200D, 0x05B8, 'a'}, 0, 0,
       {1, 1, 1, 0}, {2, 1, 0, 3}},
      {"an unmatched PDF inside a Hebrew word", {Alef, PDF, Bet}, 0, 0, {1, 1, 1}, {2, 1, 0}},
      {"an embedding inside a Hebrew word", {Alef, RLE, Bet, PDF, 0x05D2}, 0, 0, {1, 1, 1, 1, 1},
       {4, 3, 2, 1, 0}},
      // A BN right after an isolate initiator must not end its level run: the sequence goes
      // on to the PDI, whose run is resolved with it (b goes up to 2; left unresolved it
      // would stay at 1).
      {"BN after an isolate initiator", {Alef, LRI, 0x00AD, 'a', PDI, 'b'}, 1, 1, {1, 1, 1, 2, 1, 2},
       {5, 4, 3, 2, 1, 0}},
      {"BN before a PDI", {Alef, RLI, Bet, 0x200B, PDI, 'a'}, 0, 0, {1, 0, 1, 1, 0, 0}, {}},
      {"a mark after a bracket takes its new type", {'a', '(', 'b', ')', 0x0301, Alef}, 1, 1, {2, 2, 2, 2, 2, 1},
       {}},
      {"numbers in Arabic text", {Beh, ' ', '1', '2'}, Auto, 1, {1, 1, 2, 2}, {2, 3, 1, 0}},
      {"a tab and a paragraph separator take the paragraph level", {Alef, '\t', Bet, 0x2029}, 0, 0,
       {1, 0, 1, 0}, {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto r = BidiAlgorithm::Resolve(f.cp, f.angefordert);
    EXPECT_EQ(r.ParagraphLevel, f.absatz);
    EXPECT_EQ(r.Levels, f.stufen);
    if (!f.reihe.empty()) {
      EXPECT_EQ(r.VisualOrder, f.reihe);
    }
  }
}

TEST(BidiAlgorithm, EmbeddingsStopAtLevel125AndOverflowAbsorbsTheirPdfs) {
  std::vector<int> cp;
  for (int i = 0; i < 70; ++i) cp.push_back(i % 2 ? LRE : RLE);  // levels 1, 2, 3, ...
  cp.push_back('a');
  const int mitte = int(cp.size()) - 1;
  // 140 in all; the overflowing ones are counted, so their PDFs are absorbed first.
  for (int i = 0; i < 70; ++i) cp.push_back(i % 2 ? LRE : RLE);
  cp.push_back('b');
  for (int i = 0; i < 70; ++i) cp.push_back(PDF);
  cp.push_back('c');
  for (int i = 0; i < 70; ++i) cp.push_back(PDF);
  cp.push_back('d');
  const auto r = BidiAlgorithm::Resolve(cp, 0);
  EXPECT_EQ(r.Levels[mitte], 70);  // level 70 is even: a stays there
  EXPECT_EQ(r.Levels[2 * 70 + 1], 126);  // L at the odd level 125 goes up by one
  EXPECT_EQ(r.Levels[3 * 70 + 2], 70);   // 70 PDFs: 15 overflow, 55 real pops from 125
  EXPECT_EQ(r.Levels.back(), 0);
  for (const int s : r.Levels) EXPECT_LE(s, BidiAlgorithm::MaxDepth + 1);
}

TEST(BidiAlgorithm, VisualOrderIsAPermutation) {
  const std::vector<int> cp = {'a', Alef, '1', '2', LRI, Beh, PDI, '(', Bet, ')', 0x0300, ' '};
  for (const int ebene : {0, 1, Auto}) {
    auto reihe = BidiAlgorithm::Resolve(cp, ebene).VisualOrder;
    std::sort(reihe.begin(), reihe.end());
    std::vector<int> alle(cp.size());
    std::iota(alle.begin(), alle.end(), 0);
    EXPECT_EQ(reihe, alle);
  }
}

TEST(BidiAlgorithm, FirstStrongLevelSkipsIsolates) {
  const std::vector<int> cp = {'1', LRI, Alef, PDI, Beh, 'a'};
  EXPECT_EQ(BidiAlgorithm::FirstStrongLevel(cp, 0, 6), 1);
  EXPECT_EQ(BidiAlgorithm::FirstStrongLevel(cp, 5, 6), 0);
  EXPECT_EQ(BidiAlgorithm::FirstStrongLevel(cp, 0, 4), 0);
  EXPECT_EQ(BidiAlgorithm::FirstStrongLevel(cp, 2, 3), 1);
  EXPECT_EQ(BidiAlgorithm::FirstStrongLevel(cp, -3, 99), 1);
}

TEST(BidiAlgorithm, ResultsPrint) {
  EXPECT_EQ(BidiAlgorithm::Resolve(std::vector<int>{'a', Alef}, 0).ToString(),
            "BidiResult { ParagraphLevel = 0, Levels = [0, 1], VisualOrder = [0, 1] }");
}

}  // namespace
}  // namespace ostrel::text
