// First use from many threads at once: 8 threads ask for the light and the dark theme
// together and all receive the same two complete, frozen objects; a build running on one
// thread never makes another thread's call fail. Runs under ThreadSanitizer; its own
// program, so the first test meets empty slots.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>
#include <vector>

#include "ui/themes/fluent.h"
#include "ui/themes/fluent_intern.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {
namespace {

// Complete: frozen, and the last entries of the build are there.
bool Vollstaendig(const Theme& t) {
  graphics::BrushPtr p;
  bool kreise = true;
  return t.get_IstEingefroren() && t.get_Woerterbuch().TryGet(ThemeFarben::Alle().Entfernt, p) && p &&
         t.get_Woerterbuch().TryGet(ThemeFarben::Alle().AssistentKreise, kreise) && !kreise;
}

TEST(FluentFaeden, AchtFaedenEinObjektJeVariante) {
  constexpr int n = 8;
  std::barrier start(n);
  std::vector<const Theme*> hell(n), dunkel(n);
  std::vector<int> ganz(n, 0);
  std::vector<std::thread> faeden;
  for (int i = 0; i < n; ++i)
    faeden.emplace_back([&, i] {
      const auto k = static_cast<std::size_t>(i);
      start.arrive_and_wait();
      // Half start with the dark theme, so both builds and the lock-free read overlap.
      if (i % 2) dunkel[k] = Fluent::Standardtheme(true).get();
      hell[k] = Fluent::get_Hell().get();
      if (!(i % 2)) dunkel[k] = Fluent::Standardtheme(true).get();
      ganz[k] = Vollstaendig(*hell[k]) && Vollstaendig(*dunkel[k]);
    });
  for (auto& f : faeden) f.join();
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(hell[k], hell[0]);
    EXPECT_EQ(dunkel[k], dunkel[0]);
    EXPECT_TRUE(ganz[k]) << i;
  }
  EXPECT_NE(hell[0], dunkel[0]);
  EXPECT_EQ(hell[0]->get_Name(), u"Fluent hell");
  EXPECT_EQ(dunkel[0]->get_Name(), u"Fluent dunkel");
}

std::atomic<bool> imBau{false};
std::atomic<bool> weiter{false};
thread_local bool bautHier = false;

TEST(FluentFaeden, BauAufEinemFadenStoertDenAnderenNicht) {
  // The build on thread A waits inside a step until thread B has made its calls.
  fluent::NachBefuellen = [](const Theme&) {
    if (!bautHier) return;  // only the waiting build on thread A
    imBau = true;
    while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  std::thread a([] {
    bautHier = true;
    (void)Fluent::Baue(false, graphics::Color{255, 10, 20, 30}, Fluent::Schriftfamilie);
  });
  while (!imBau) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  bool fehler = false;
  std::thread b([&] {
    try {
      Fluent::PruefeWiedereintritt();
      (void)Fluent::get_Hell();
      (void)Fluent::Standardtheme(true);
    } catch (...) {
      fehler = true;
    }
    weiter = true;
  });
  b.join();
  a.join();
  fluent::NachBefuellen = nullptr;
  EXPECT_FALSE(fehler);
}

}  // namespace
}  // namespace ostrel::ui
