// Four threads make the first use of the bracket table at once and resolve the same
// texts; each must see the finished table and get the same answers. Its own test binary,
// so that nothing has used the table before (run under ThreadSanitizer too).

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "text/bidi_algorithm.h"
#include "text/script_itemizer.h"

namespace ostrel::text {
namespace {

TEST(TextFaeden, ConcurrentFirstUseAndResolve) {
  const std::vector<int> cp = {0x05D0, '(', 'a', '[', 0x03B1, ']', ')', ' ', 0x2067, 0x0628, 0x2069, '1'};
  std::vector<BidiResult> bidi(4);
  std::vector<std::vector<ScriptRun>> laeufe(4);
  {
    std::vector<std::jthread> faeden;
    for (int f = 0; f < 4; ++f)
      faeden.emplace_back([&, f] {
        for (int runde = 0; runde < 200; ++runde) {
          bidi[f] = BidiAlgorithm::Resolve(cp, -1);
          laeufe[f] = ScriptItemizer::Itemize(cp);
        }
      });
  }
  for (int f = 1; f < 4; ++f) {
    EXPECT_EQ(bidi[f], bidi[0]);
    EXPECT_EQ(laeufe[f], laeufe[0]);
  }
  EXPECT_EQ(bidi[0].Levels, (std::vector<int>{1, 1, 2, 2, 2, 2, 1, 1, 1, 3, 1, 2}));
}

}  // namespace
}  // namespace ostrel::text
