// Access keys registered, changed and searched from two UI threads at once, each with a
// window of its own: the one registry is shared, the trees are not.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/controls/fenster/window.h"
#include "ui/controls/fenster/zugriffstaste.h"
#include "ui/core/dispatcher.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

void Faden(int nummer, std::atomic<int>& fehler) {
  auto dispatcher = Dispatcher::Erzeuge();
  auto fenster = std::make_shared<Window>();
  auto stapel = std::make_shared<StackPanel>();
  fenster->set_Content(Wert(stapel));
  std::vector<std::shared_ptr<Button>> knoepfe;
  for (int i = 0; i < 20; ++i) {
    knoepfe.push_back(std::make_shared<Button>());
    stapel->get_Children().Add(knoepfe.back().get());
  }
  fenster->Measure(400, 300);
  for (int runde = 0; runde < 300; ++runde) {
    auto& k = knoepfe[runde % knoepfe.size()];
    Zugriffstaste::SetTaste(*k, runde % 3 == 0 ? u"Alt+" + std::u16string(1, u'A' + (runde % 5)) : u"Alt+S");
    const auto treffer = Zugriffstaste::Suche(*fenster, Key::S, ModifierKeys::Alt);
    // Only this thread's buttons can be found in this thread's window.
    if (treffer && std::find_if(knoepfe.begin(), knoepfe.end(), [&](const auto& b) { return b == treffer; }) ==
                       knoepfe.end())
      ++fehler;
    if (runde % 50 == 0) {
      auto fluechtig = std::make_shared<Button>();
      Zugriffstaste::SetTaste(*fluechtig, u"Alt+S");
    }
  }
  (void)nummer;
  dispatcher->Dispose();
}

TEST(ZugriffFaeden, TwoUiThreadsShareTheRegistry) {
  std::atomic<int> fehler{0};
  std::thread a(Faden, 0, std::ref(fehler)), b(Faden, 1, std::ref(fehler));
  a.join();
  b.join();
  EXPECT_EQ(fehler.load(), 0);
}

}  // namespace
}  // namespace ostrel::ui
