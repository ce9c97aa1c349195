// Warm paths allocate nothing (counted by the replaced operator new of
// bench/zuteilungen.cpp): frame ticks of a waiting and of a shown tooltip, pointer moves
// over and between tooltip owners, and a keyboard walk down an open context menu.
#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/tool_tip.h"

namespace ostrel::ui {
namespace {

using namespace test;

TEST(MenueZuteilungen, WarmeTooltipTakteUndBewegungen) {
  auto wurzel = NeuesFeld("w");
  auto a = NeuesFeld("a", 40, 20), b = NeuesFeld("b", 40, 20);
  wurzel->lagen = {Rect{100, 50, 40, 20}, Rect{200, 50, 40, 20}};
  wurzel->AddVisualChild(a.get());
  wurzel->AddVisualChild(b.get());
  ToolTipService::SetToolTip(a.get(), u"Erster");
  ToolTipService::SetToolTip(b.get(), u"Zweiter");
  a->SetValue(ToolTipService::InitialShowDelayProperty, 60000);
  Fensterbank w(wurzel, 400, 300);
  w.zeit = 1000;
  for (int i = 0; i < 3; ++i) {
    w.Bewege(110, 55);
    w.Bewege(210, 55);
    w.Rahmen(w.zeit);
  }
  w.Bewege(110, 55);
  w.Rahmen(w.zeit);
  // Waiting on a (60 s delay): ticks and moves within and between the owners.
  long vorher = zuteilungen.load();
  for (int i = 0; i < 100; ++i) {
    w.Bewege(110 + i % 20, 55);
    w.Rahmen(w.zeit + 16);
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  vorher = zuteilungen.load();
  for (int i = 0; i < 50; ++i) {
    w.Bewege(210, 55);
    w.Bewege(300, 200);
    w.Bewege(110, 55);
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  // Shown on b: the ticks until the show duration ends.
  w.Bewege(210, 55);
  w.Rahmen(w.zeit + 400);
  ASSERT_NE(ToolTipService::Von(w.wurzel.get())->get_Gezeigt(), nullptr);
  for (int i = 0; i < 3; ++i) w.Rahmen(w.zeit += 16);
  vorher = zuteilungen.load();
  for (int i = 0; i < 100; ++i) {
    w.zeit += 16;
    w.eingabe.Takt(w.zeit);
    w.Bewege(212 + i % 10, 57);
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  ASSERT_NE(ToolTipService::Von(w.wurzel.get())->get_Gezeigt(), nullptr);
}

TEST(MenueZuteilungen, TastaturgangDurchsMenue) {
  auto wurzel = NeuesFeld("w");
  auto ziel = NeuesFeld("z", 100, 40);
  wurzel->lagen = {Rect{50, 50, 100, 40}};
  wurzel->AddVisualChild(ziel.get());
  auto menue = std::make_shared<ContextMenu>();
  for (int i = 0; i < 50; ++i) {
    auto m = std::make_shared<MenuItem>();
    m->set_Header(u"Eintrag " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
    if (i % 5 == 0) m->SetValue(MenuItem::InputGestureTextProperty, std::u16string(u"Strg+K"));
    menue->get_Items().Add(Wert(m));
  }
  ContextMenuService::SetContextMenu(ziel.get(), menue);
  Fensterbank w(wurzel, 800, 1200);
  ContextMenuService::Oeffne(*menue, ziel, PlacementMode::Absolute, 10, 10);
  w.Layout();
  for (int i = 0; i < 60; ++i) {
    w.Taste(Key::Down);
    w.Layout();
  }
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 100; ++i) {
    w.Taste(Key::Down);
    w.Layout();
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  menue->set_IsOpen(false);
}

}  // namespace
}  // namespace ostrel::ui
