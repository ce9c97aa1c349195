// Paging a warm month view allocates nothing: texts come from the shared number table
// and the title buffer, flags and the event argument are rewritten in place.

#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "tests/ui/controls/dates/kalender_hilfe.h"

namespace ostrel::ui {
namespace {

TEST(KalenderZuteilung, BlaetternEinerWarmenMonatsansicht) {
  test::Kalenderprobe p(DateTime(2024, 1, 1));
  p.k->SetValue(Calendar::ShowWeekNumbersProperty, true);
  p.k->AddHandler(Calendar::DisplayDateChangedEvent, [](UIElement&, CalendarDateChangedEventArgs&) {});
  // A year forward and back: every title length and row count has been written once.
  for (int i = 0; i < 12; ++i) p.k->Blaettere(1);
  for (int i = 0; i < 12; ++i) p.k->Blaettere(-1);
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 12; ++i) p.k->Blaettere(1);
  const long nachher = zuteilungen.load();
  EXPECT_EQ(nachher, vorher);
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2025, 1, 1));
}

}  // namespace
}  // namespace ostrel::ui
