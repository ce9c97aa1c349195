// Opened and Closed of a popup and a context menu, subscribed and removed from four
// threads while the UI thread opens and closes both.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/popup.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Passes when nothing crashes or hangs and both end up closed. The number of handler calls is not
// checked, since timing decides which handlers are subscribed at each raise.
TEST(MenueFaeden, AbonnierenWaehrendAusgeloest) {
  auto wurzel = NeuesFeld("w");
  auto ziel = NeuesFeld("z", 100, 40);
  wurzel->lagen = {Rect{50, 50, 100, 40}};
  wurzel->AddVisualChild(ziel.get());
  auto popup = std::make_shared<Popup>();
  ziel->AddVisualChild(popup.get());
  popup->Haenge(NeuesFeld("k", 20, 20));
  auto menue = std::make_shared<ContextMenu>();
  Fensterbank w(wurzel, 400, 300);
  std::atomic<bool> fertig{false};
  std::atomic<long> gehoert{0};
  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&] {
      while (!fertig.load()) {
        Abo a = popup->add_Opened([&](Popup&) { ++gehoert; });
        Abo b = popup->add_Closed([&](Popup&) { ++gehoert; });
        Abo c = menue->add_Opened([&](ContextMenu&) { ++gehoert; });
        Abo d = menue->add_Closed([&](ContextMenu&) { ++gehoert; });
        // One subscription ends through the static remove function and one through its own handle,
        // so both paths race with the raising thread; c and d simply go out of scope.
        Popup::remove_Closed(b);
        a.Dispose();
      }
    });
  for (int i = 0; i < 2000; ++i) {
    popup->set_IsOpen(true);
    ContextMenuService::Oeffne(*menue, ziel, PlacementMode::Bottom, 0, 0);
    menue->set_IsOpen(false);
    popup->set_IsOpen(false);
  }
  // Must come before the joins, as the threads loop until they see it. The joins in turn must
  // finish before the locals captured by reference go away.
  fertig = true;
  for (auto& f : faeden) f.join();
  EXPECT_FALSE(popup->get_IsOpen());
  EXPECT_FALSE(menue->get_IsOpen());
}

}  // namespace
}  // namespace ostrel::ui
