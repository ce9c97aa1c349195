// The host may subscribe to frame requests from any thread while the owner raises
// them (ThreadSanitizer runs this).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "ui/core/framework_element.h"
#include "ui/input/takt_liste.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

class Wurzel : public FrameworkElement {
  OSTREL_KLASSE(Wurzel, FrameworkElement)
};
// Answers its first tick with false, so it asks for no further frame and the list can be empty
// again when the test ends.
struct Einmal : ITaktTeilnehmer {
  bool Takt(std::int64_t) override { return false; }
};

TEST(TaktFaeden, AbonnierenWaehrendDerBesitzerAnfordert) {
  auto wurzel = std::make_shared<Wurzel>();
  Taktliste liste(*wurzel);
  std::atomic<bool> fertig{false};
  std::atomic<long> gerufen{0};
  std::vector<std::thread> faeden;
  for (int i = 0; i < 4; ++i) {
    faeden.emplace_back([&] {
      while (!fertig.load()) {
        // The handle is local to one pass, so each thread keeps subscribing and letting go while
        // the owner raises requests. The count is relaxed because nothing is ordered by it.
        Abo abo = liste.add_TaktAngefordert([&] { gerufen.fetch_add(1, std::memory_order_relaxed); });
        std::this_thread::yield();
      }
    });
  }
  auto t = std::make_shared<Einmal>();
  for (int i = 0; i < 2000; ++i) {
    liste.MeldeAnimation(t);
    EXPECT_FALSE(liste.Takt(i));
  }
  fertig = true;
  // The threads use locals by reference, and join returns only once fertig has been set.
  for (auto& f : faeden) f.join();
  EXPECT_EQ(liste.get_Anzahl(), 0u);
}

}  // namespace
