// Subscriptions to the language switch made from 4 threads at once are all kept. Runs
// under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "ui/input/standardtexte.h"
#include "ui/input/standardtexte_intern.h"

namespace ostrel::ui {
namespace {

TEST(Faeden, SprachwechselAbosAusVierFaeden) {
  constexpr int n = 4;
  std::barrier start(n);
  std::atomic<int> gerufen{0};
  std::vector<std::vector<Abo>> abos(n);
  std::vector<std::thread> faeden;
  for (int i = 0; i < n; ++i)
    faeden.emplace_back([&, i] {
      start.arrive_and_wait();
      for (int k = 0; k < 50; ++k)
        abos[static_cast<std::size_t>(i)].push_back(Standardtexte::add_SpracheGeaendert([&] { ++gerufen; }));
    });
  for (auto& f : faeden) f.join();
  detail::SpracheGeaendertEreignis().Ausloesen();
  EXPECT_EQ(gerufen.load(), n * 50);  // no subscription lost
}

}  // namespace
}  // namespace ostrel::ui
