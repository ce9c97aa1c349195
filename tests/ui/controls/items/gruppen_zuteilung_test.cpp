// Warm paths of chips and bars allocate nothing (counted by the replaced operator new
// of bench/zuteilungen.cpp): the arrow keys walking a chip group and a frame each, and
// the tool bar measured again at the same width with items in its overflow.
#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/button.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/leisten.h"

namespace ostrel::ui {
namespace {

using namespace test;

TEST(GruppenZuteilungen, PfeilgangDurchChips) {
  auto wurzel = NeuesFeld("w");
  auto gruppe = std::make_shared<ChipGroup>();
  gruppe->SetValue(ChipGroup::SelectionModeProperty, SelectionMode::Multiple);
  wurzel->lagen = {Rect{0, 0, 600, 80}};
  wurzel->AddVisualChild(gruppe.get());
  std::vector<std::shared_ptr<Chip>> chips;
  for (int i = 0; i < 12; ++i) {
    chips.push_back(std::make_shared<Chip>());
    chips.back()->set_Content(Wert(u"Chip"));
    gruppe->get_Items().Add(Wert(chips.back()));
  }
  Fensterbank w(wurzel, 800, 200);
  ASSERT_TRUE(chips[0]->Focus());
  for (int i = 0; i < 30; ++i) {
    w.Taste(Key::Right);
    w.Layout();
  }
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 48; ++i) {
    w.Taste(i % 2 ? Key::Left : Key::Right);
    w.Layout();
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
}

TEST(GruppenZuteilungen, LeisteNeuGemessen) {
  auto wurzel = NeuesFeld("w");
  auto leiste = std::make_shared<ToolBar>();
  wurzel->lagen = {Rect{0, 0, 200, 30}};
  leiste->SetValue(FrameworkElement::WidthProperty, 200.0);
  wurzel->AddVisualChild(leiste.get());
  std::vector<std::shared_ptr<Button>> k;
  for (int i = 0; i < 8; ++i) {
    k.push_back(std::make_shared<Button>());
    k.back()->SetValue(FrameworkElement::WidthProperty, 40.0);
    k.back()->SetValue(FrameworkElement::HeightProperty, 20.0);
    leiste->get_Items().Add(Wert(k.back()));
  }
  Fensterbank w(wurzel, 400, 100);
  w.Layout();
  ASSERT_TRUE(leiste->get_HasOverflowItems());
  for (int i = 0; i < 3; ++i) {
    leiste->get_ItemsHost()->InvalidateMeasure();
    w.Layout();
  }
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 50; ++i) {
    leiste->get_ItemsHost()->InvalidateMeasure();
    w.Layout();
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_TRUE(leiste->get_HasOverflowItems());
}

}  // namespace
}  // namespace ostrel::ui
