/*
 * Runs ArabicJoiner::Join over a table of short code point sequences and compares the joining
 * forms it returns.
 */
#include "text/arabic_joiner.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel::text {
namespace {

TEST(ArabicJoiner, Forms) {
  using F = JoiningForm;
  struct Fall {
    const char* name;
    std::vector<int> cp;
    // One form per code point, in the order of cp. Marks, tatweel and ZWJ expect None, but ZWNJ
    // and Latin letters Isolated. In beh alef beh, alef joins the beh before it (Initial, Final)
    // but not the one after, which stays Isolated.
    std::vector<F> formen;
  } faelle[] = {
      {"empty", {}, {}},
      {"a lone beh", {0x0628}, {F::Isolated}},
      {"beh beh", {0x0628, 0x0628}, {F::Initial, F::Final}},
      {"beh beh beh", {0x0628, 0x0628, 0x0628}, {F::Initial, F::Medial, F::Final}},
      {"a transparent mark does not break the join", {0x0628, 0x064B, 0x0628}, {F::Initial, F::None, F::Final}},
      {"tatweel joins both neighbours", {0x0628, 0x0640, 0x0628}, {F::Initial, F::None, F::Final}},
      {"alef joins only to the right", {0x0628, 0x0627, 0x0628}, {F::Initial, F::Final, F::Isolated}},
      {"ZWJ causes joining", {0x200D, 0x0628, 0x200D}, {F::None, F::Medial, F::None}},
      {"ZWNJ breaks it", {0x0628, 0x200C, 0x0628}, {F::Isolated, F::Isolated, F::Isolated}},
      {"a Latin letter is isolated", {U'a'}, {F::Isolated}},
      {"a Latin letter between breaks the join", {0x0628, U'a', 0x0628}, {F::Isolated, F::Isolated, F::Isolated}},
      {"marks at the ends", {0x064B, 0x0628, 0x064B}, {F::None, F::Isolated, F::None}},
  };
  // A mismatch does not end the loop, so the name tells which rows failed.
  for (const auto& f : faelle) EXPECT_EQ(ArabicJoiner::Join(f.cp), f.formen) << f.name;
}

}  // namespace
}  // namespace ostrel::text
