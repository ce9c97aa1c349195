// The input manager's three notifications subscribed and dropped from other threads
// while the owner raises them.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/ui/input/fensterbank.h"

namespace ostrel::ui::test {
namespace {

TEST(EingabeFaeden, BenachrichtigungenVonAnderenThreadsAbonniert) {
  auto p = NeuesFeld("p");
  auto a = NeuesFeld("a"), b = NeuesFeld("b");
  p->AddVisualChild(a.get());
  p->AddVisualChild(b.get());
  // a covers x 0 to 50 and b 50 to 100, so the moves to 25 and 75 below switch between the arrow
  // and the hand.
  p->lagen = {{0, 0, 50, 50}, {50, 0, 50, 50}};
  a->SetValue(UIElement::FocusableProperty, true);
  b->SetValue(UIElement::CursorProperty, Cursors::Hand());
  Fensterbank w(p);
  ASSERT_TRUE(w.eingabe.Fokussiere(a.get()));
  struct Leer : ITaktTeilnehmer {
    bool Takt(std::int64_t) override { return false; }
  };
  // Takt answers false, so the participant drops out after one tick, and reporting it again in the
  // next round asks for a tick anew.
  auto leer = std::make_shared<Leer>();

  std::atomic<bool> fertig{false};
  std::atomic<long> gehoert{0};
  std::vector<std::thread> faeden;
  for (int t = 0; t < 3; ++t)
    faeden.emplace_back([&] {
      // Each round subscribes to all three notifications and drops them again when x, y and z go
      // out of scope, while the main thread raises them.
      while (!fertig.load()) {
        Abo x = w.eingabe.add_CursorGeaendert([&](const CursorPtr&) { gehoert.fetch_add(1); });
        Abo y = w.eingabe.add_TexteingabeGeaendert([&](const TexteingabeZustand&) { gehoert.fetch_add(1); });
        Abo z = w.eingabe.add_TaktAngefordert([&] { gehoert.fetch_add(1); });
        std::this_thread::yield();
      }
    });
  for (int r = 0; r < 2000; ++r) {
    w.Bewege(r % 2 ? 75 : 25, 10);
    w.eingabe.MeldeTexteingabe(a.get(), r % 2, 0, 0, 1, 10, Tastaturart::Text, Eingabeaktion::Standard, false, false);
    w.eingabe.MeldeAnimation(leer);
    w.eingabe.Takt(r);
  }
  // Must come before the joins, as the threads loop until they see it.
  fertig.store(true);
  for (auto& f : faeden) f.join();
  // Of the 2000 moves, only the one in round 0 leaves the cursor unchanged.
  EXPECT_EQ(w.cursor.size(), 1999u);  // the first move stays on the arrow
  EXPECT_GE(w.taktAnforderungen, 2000);
}

}  // namespace
}  // namespace ostrel::ui::test
