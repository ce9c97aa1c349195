// Warm paths of the range controls allocate nothing (counted by the replaced operator
// new of bench/zuteilungen.cpp): a thumb drag step of a scroll bar whose viewer
// follows it, a slider thumb drag step, and an indeterminate progress bar's tick.
#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/range_base.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/slider.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {
namespace {

using namespace test;

TEST(Bereichszuteilungen, ZiehschrittImBlick) {
  ScrollBar::Anmelden();
  auto sicht = std::make_shared<ScrollViewer>();
  auto inhalt = NeuesFeld("inhalt", 184, 5000);
  sicht->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Visible);
  sicht->set_Content(inhalt.get());
  Fensterbank bank(sicht, 200, 300);
  auto& leiste = dynamic_cast<ScrollBar&>(*sicht->Leiste(0));
  const Rect g = leiste.get_Bahn()->get_Thumb()->get_Lage();
  const double x = 192, y = 16 + g.Y + g.Height / 2;
  bank.Druecke(x, y);
  ASSERT_TRUE(leiste.get_Bahn()->get_Thumb()->get_IsDragging());
  // Warm up: the first steps make the reused arguments and the stores.
  for (int i = 1; i <= 4; ++i) {
    bank.Bewege(x, y + i, 1, ZeigerArt::Maus, ZeigerTasten::Links);
    bank.Layout();
  }
  const long vorher = zuteilungen.load();
  for (int i = 5; i < 105; ++i) {
    bank.Bewege(x, y + (i % 50), 1, ZeigerArt::Maus, ZeigerTasten::Links);
    bank.Layout();
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_GT(sicht->get_Offset().Y, 0);
  bank.Lasse(x, y);
}

TEST(Bereichszuteilungen, ReglerZiehschritt) {
  auto tafel = NeuesFeld("tafel");
  auto s = std::make_shared<Slider>();
  tafel->AddVisualChild(s.get());
  tafel->lagen.push_back({0, 0, 212, 20});
  Fensterbank bank(tafel, 300, 40);
  tafel->InvalidateMeasure();
  bank.Layout();
  bank.Druecke(6, 10);
  ASSERT_TRUE(s->get_Bahn()->get_Thumb()->get_IsDragging());
  for (int i = 1; i <= 4; ++i) {
    bank.Bewege(6 + i, 10, 1, ZeigerArt::Maus, ZeigerTasten::Links);
    bank.Layout();
  }
  const long vorher = zuteilungen.load();
  for (int i = 5; i < 105; ++i) {
    bank.Bewege(6 + (i % 100), 10, 1, ZeigerArt::Maus, ZeigerTasten::Links);
    bank.Layout();
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  bank.Lasse(6, 10);
}

TEST(Bereichszuteilungen, UnbestimmterTakt) {
  auto bar = std::make_shared<ProgressBar>();
  bar->SetValue(ProgressBar::IsIndeterminateProperty, true);
  Fensterbank bank(bar, 200, 8);
  for (std::int64_t t = 0; t < 100; t += 16) bank.Rahmen(t);
  const long vorher = zuteilungen.load();
  for (std::int64_t t = 100; t < 3000; t += 16) bank.Rahmen(t);
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_EQ(bank.eingabe.get_TaktTeilnehmerZahl(), 1u);
}

}  // namespace
}  // namespace ostrel::ui
