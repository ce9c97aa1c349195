// Radio groups on several UI threads at once: each thread walks its own groups on its
// own stack (4 threads, each checking through a group of its own window; the first
// radio button's class initialisation races). Runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "ui/controls/toggle_button.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

TEST(KnopfFaeden, GruppenJeFaden) {
  constexpr int n = 4;
  std::barrier start(n);
  std::vector<int> angekreuzt(n, -1);
  std::vector<std::thread> faeden;
  for (int f = 0; f < n; ++f)
    faeden.emplace_back([&, f] {
      start.arrive_and_wait();
      auto panel = std::make_shared<StackPanel>();
      std::vector<std::shared_ptr<RadioButton>> r;
      for (int i = 0; i < 6; ++i) {
        r.push_back(std::make_shared<RadioButton>());
        r.back()->SetValue(RadioButton::GroupNameProperty, std::u16string(u"gemeinsamer Name"));
        panel->get_Children().Add(r.back().get());
      }
      for (int runde = 0; runde < 200; ++runde) r[static_cast<std::size_t>(runde % 6)]->OnClick();
      panel->get_Children().Remove(r[1].get());
      int zahl = 0, welcher = -1;
      for (int i = 0; i < 6; ++i)
        if (r[static_cast<std::size_t>(i)]->get_IsChecked() == true) {
          ++zahl;
          welcher = i;
        }
      angekreuzt[static_cast<std::size_t>(f)] = zahl == 1 ? welcher : -2;
    });
  for (auto& t : faeden) t.join();
  for (int f = 0; f < n; ++f) EXPECT_EQ(angekreuzt[static_cast<std::size_t>(f)], 199 % 6) << f;
}

}  // namespace
}  // namespace ostrel::ui
