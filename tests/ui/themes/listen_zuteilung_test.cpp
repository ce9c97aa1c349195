// The pointer moving down a warm list of 50 rows and the keyboard focus walking a warm
// menu, one frame per step, counted by the replaced operator new of bench/zuteilungen.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/menue.h"
#include "ui/layout/stack_panel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_listen.h"

namespace ostrel::ui {
namespace {

constexpr int Zeilen = 50;
constexpr double Hoehe = 32;

// Rows in a plain stack panel: the list's own panel and scrolling stay out of the count.
struct Liste {
  std::shared_ptr<StackPanel> tafel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<ListBoxItem>> zeilen;
  Liste() {
    for (int i = 0; i < Zeilen; ++i) {
      auto z = std::make_shared<ListBoxItem>();
      z->SetValue(FrameworkElement::StyleProperty, FluentListen::Tabelle().ListBoxItemStil);
      z->SetValue(FrameworkElement::HeightProperty, Hoehe);
      z->SetValue(Selector::IsSelectedProperty, i == 3);
      tafel->get_Children().Add(z.get());
      zeilen.push_back(z);
    }
  }
};

long Abwaerts(test::Fensterbank& bank, std::int64_t& zeit) {
  const long vorher = zuteilungen.load();
  for (int i = 0; i < Zeilen; ++i) {
    bank.Bewege(40, i * Hoehe + Hoehe / 2);
    bank.Rahmen(zeit += 16);
  }
  bank.Bewege(400, 10);
  for (int i = 0; i < 10; ++i) bank.Rahmen(zeit += 16);
  return zuteilungen.load() - vorher;
}

TEST(FluentListenZuteilungen, WarmRowsAllocateNothingPerFrame) {
  Fluent::Installiere();
  Liste l;
  test::Fensterbank bank(l.tafel, 500, Zeilen * Hoehe);
  std::int64_t zeit = 1000;
  bank.Rahmen(zeit);
  // Two rounds warm the list: the first makes the rows' fades, the second takes them
  // back from the kept ones and brings the frame list to its largest size.
  for (int i = 0; i < 2; ++i) (void)Abwaerts(bank, zeit);
  // Frames of a settled list.
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 20; ++i) bank.Rahmen(zeit += 16);
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  // The pointer moving down the rows: each row fades in and out.
  EXPECT_EQ(Abwaerts(bank, zeit), 0);
}

TEST(FluentListenZuteilungen, FocusWalkingAWarmMenu) {
  Fluent::Installiere();
  auto tafel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<MenuItem>> punkte;
  for (int i = 0; i < 10; ++i) {
    auto m = std::make_shared<MenuItem>();
    m->SetValue(FrameworkElement::StyleProperty, FluentListen::Tabelle().MenuItemStil);
    m->SetValue(FrameworkElement::HeightProperty, 32.0);
    tafel->get_Children().Add(m.get());
    punkte.push_back(m);
  }
  test::Fensterbank bank(tafel, 300, 400);
  std::int64_t zeit = 1000;
  bank.Rahmen(zeit);
  const auto runde = [&] {
    const long vorher = zuteilungen.load();
    for (auto& m : punkte) {
      m->SetValue(UIElement::IsFocusedPropertyKey, true);
      bank.Rahmen(zeit += 16);
      m->SetValue(UIElement::IsFocusedPropertyKey, false);
    }
    for (int i = 0; i < 10; ++i) bank.Rahmen(zeit += 16);
    return zuteilungen.load() - vorher;
  };
  (void)runde();
  EXPECT_EQ(runde(), 0);
}

}  // namespace
}  // namespace ostrel::ui
