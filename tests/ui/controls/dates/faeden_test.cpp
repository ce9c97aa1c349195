#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "ui/controls/dates/kalenderformat.h"
#include "ui/controls/dates/tageswechsel.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {
namespace {

TEST(Faeden, AktuellGeaendertAusVierFaedenWaehrendDerSprachwechsel) {
  std::atomic<int> gerufen{0};
  std::atomic<bool> fertig{false};
  std::thread wechsel([&] {
    while (!fertig.load()) Kalenderformat::SpracheHatGewechselt();
  });
  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t) {
    faeden.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        auto ziel = std::make_shared<int>(i);
        Kalenderformat::add_AktuellGeaendert(ziel, [&gerufen] { gerufen.fetch_add(1); });
        if (i % 50 == 0) (void)Kalenderformat::Aktuell()->get_Name();
      }
    });
  }
  for (auto& f : faeden) f.join();
  fertig = true;
  wechsel.join();
  // Every target is gone; the next look drops them all.
  EXPECT_EQ(Kalenderformat::ZieleAngemeldet(), 0u);
}

struct Kalender : ITageswechselZiel {
  void PruefeHeute() override {}
};

TEST(Faeden, TageswechselAufZweiDispatcherFaeden) {
  // Each thread registers and drops calendars on its own dispatcher; each registration
  // tidies the other's dead entries while that thread works on them.
  auto lauf = [] {
    auto d = Dispatcher::Erzeuge();
    for (int i = 0; i < 300; ++i) {
      auto k = std::make_shared<Kalender>();
      Tageswechsel::Melde(k);
      if (i % 3 == 0) d->Abarbeiten();
    }
    d->Dispose();
  };
  std::thread a(lauf), b(lauf);
  a.join();
  b.join();
  EXPECT_EQ(Tageswechsel::Eintraege(), 0u);
}

}  // namespace
}  // namespace ostrel::ui
