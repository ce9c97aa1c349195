// Formatting into the caller's buffer allocates nothing, once the formats exist.

#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "ui/controls/dates/kalenderformat.h"
#include "ui/controls/dates/kalenderraster.h"

namespace ostrel::ui {
namespace {

TEST(Zuteilung, FormatierenInDenPufferUndRaster) {
  const auto& f = *Kalenderformat::StandardFuer(u"de");
  char16_t puffer[192];
  DateTime d(2024, 3, 5, 13, 7, 9);
  // Read after the format has been fetched, so that creating it is not counted. The 1000 days pass
  // through all months and weekdays, and i % 6 asks for rows 0 to 5. Adding up the results gives
  // the loop an outcome to check.
  const long vorher = zuteilungen.load();
  std::int32_t summe = 0;
  for (int i = 0; i < 1000; ++i) {
    summe += f.Formatiere(d, u"dddd, d. MMMM yyyy HH:mm:ss tt", puffer);
    summe += f.Formatiere(d, f.get_MonatJahr(), puffer);
    const auto r = Monatsraster::Fuer(d, f.get_ErsterWochentag());
    summe += r.Wochennummer(i % 6, f);
    d = d.AddDays(1);
  }
  EXPECT_EQ(zuteilungen.load(), vorher);
  EXPECT_GT(summe, 0);
}

}  // namespace
}  // namespace ostrel::ui
