// Threads: a worker changes a live list while the UI thread replaces the control's
// ItemsSource and pumps its dispatcher; every foreign change is reported, none is
// applied there, and the UI thread's re-reads leave the containers in step.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/ui/controls/items/meldungen.h"
#include "ui/controls/items/selector.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {
namespace {

TEST(ItemsFaeden, ArbeiterAendertUiTauschtQuelle) {
  test::Meldungen m;  // the reports of foreign changes land on the worker
  auto d = Dispatcher::Erzeuge();
  auto s = std::make_shared<Selector>();
  auto a = std::make_shared<BeobachtbareListe>();
  auto b = std::make_shared<BeobachtbareListe>();
  for (int i = 0; i < 20; ++i) {
    a->Add(Wert(std::int64_t{i}));
    b->Add(Wert(std::int64_t{100 + i}));
  }
  s->set_ItemsSource(a);
  s->Measure(100, 400);
  std::atomic<bool> fertig{false};
  std::thread arbeiter([&] {
    for (int k = 0; k < 2000; ++k) {
      auto& l = (k & 1) ? *a : *b;
      if (l.get_Count() > 30)
        l.RemoveAt(0);
      else
        l.Add(Wert(std::int64_t{1000 + k}));
    }
    fertig = true;
  });
  for (int runde = 0; !fertig || runde < 50; ++runde) {
    s->set_ItemsSource((runde & 1) ? std::static_pointer_cast<IElementFolge>(a) : b);
    d->Abarbeiten();
    s->Measure(100, 400);
    if (runde > 100'000) break;
  }
  arbeiter.join();
  d->Abarbeiten();
  s->get_Items().Neuaufbau();
  EXPECT_EQ(s->get_ItemsHost()->get_Kinderzahl(), s->get_Items().get_Count());
  EXPECT_FALSE(m.texte.empty());
  d->Dispose();
}

}  // namespace
}  // namespace ostrel::ui
