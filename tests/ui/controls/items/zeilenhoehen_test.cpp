// The row-height store: estimates, tops, the row at a position, the ranges and both caps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/controls/items/zeilenhoehen.h"

namespace ostrel::ui {
namespace {

TEST(Zeilenhoehen, NeuerSpeicher) {
  Zeilenhoehen z;
  // An empty store has no row to return, so the index is -1, and every top is 0. With a count set,
  // positions before the first or after the last row are clamped to 0 and 9.
  EXPECT_EQ(z.IndexBei(0), -1);
  EXPECT_EQ(z.Oben(5), 0);
  z.set_Anzahl(10);
  for (int k = 0; k <= 10; ++k) EXPECT_EQ(z.Oben(k), k);
  EXPECT_EQ(z.Hoehe(4), 1);
  EXPECT_EQ(z.IndexBei(3.5), 3);
  EXPECT_EQ(z.IndexBei(-5), 0);
  EXPECT_EQ(z.IndexBei(100), 9);
  z.set_Anzahl(-3);
  EXPECT_EQ(z.get_Anzahl(), 0);
  // NaN and negative base heights are ignored, and the previous value of 1 stays.
  z.set_Grundhoehe(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(z.get_Grundhoehe(), 1);
  z.set_Grundhoehe(-2);
  EXPECT_EQ(z.get_Grundhoehe(), 1);
}

TEST(Zeilenhoehen, SchaetzungAusAbweichungen) {
  Zeilenhoehen z;
  z.set_Grundhoehe(20);
  z.set_Anzahl(100);
  // The estimate is the base plus the mean deviation of the measured rows: 20 + 10/1 = 30. After
  // row 6 is measured at 20 it becomes 20 + 10/2 = 25.
  z.Setze(5, 30);
  EXPECT_EQ(z.get_Schaetzung(), 30);
  EXPECT_EQ(z.Hoehe(5), 30);
  EXPECT_EQ(z.Hoehe(6), 30);
  EXPECT_EQ(z.Oben(10), 300);
  EXPECT_EQ(z.Oben(100), 3000);
  z.Setze(6, 20);
  EXPECT_EQ(z.get_Schaetzung(), 25);
  EXPECT_EQ(z.Hoehe(6), 20);
  EXPECT_EQ(z.Hoehe(7), 25);
  z.Setze(5, 20);
  EXPECT_TRUE(z.get_Abweichungszeilen().empty());
  EXPECT_EQ(z.get_Abweichungssumme(), 0.0);
  // -0.0 compares equal to 0.0, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(z.get_Abweichungssumme()));
  EXPECT_EQ(z.get_Schaetzung(), 20);
}

TEST(Zeilenhoehen, GleicherWertBehaeltMessungen) {
  Zeilenhoehen z;
  z.set_Grundhoehe(20);
  z.set_Anzahl(100);
  z.Setze(5, 30);
  z.set_Grundhoehe(20);
  z.set_Anzahl(100);
  EXPECT_EQ(z.Hoehe(5), 30);
  // Only a real change of count or base height discards the measurements; setting the same value
  // again keeps them.
  z.set_Anzahl(101);
  EXPECT_EQ(z.Hoehe(5), 20);
  EXPECT_EQ(z.get_GemesseneZeilen(), 0);
  z.Setze(5, 30);
  z.set_Grundhoehe(21);
  EXPECT_EQ(z.Hoehe(5), 21);
}

TEST(Zeilenhoehen, UngueltigeHoeheZaehltNull) {
  for (double h : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0, -4.0}) {
    Zeilenhoehen z;
    z.set_Grundhoehe(10);
    z.set_Anzahl(5);
    // All other rows are measured, so no estimate enters the sums: Oben(3) is 10 + 10 + 0 = 20.
    for (std::int32_t r : {0, 1, 3, 4}) z.Setze(r, 10);
    z.Setze(2, h);
    EXPECT_EQ(z.Hoehe(2), 0) << h;
    EXPECT_EQ(z.Oben(3), 20) << h;
    EXPECT_EQ(z.Oben(5), 40) << h;
  }
  Zeilenhoehen z;
  z.set_Anzahl(5);
  // Rows 5 and -1 lie outside the five rows and leave nothing behind.
  z.Setze(5, 3);
  z.Setze(-1, 3);
  EXPECT_EQ(z.get_GemesseneZeilen(), 0);
}

TEST(Zeilenhoehen, BereicheVerschmelzen) {
  Zeilenhoehen z;
  z.set_Anzahl(10);
  z.Setze(3, 1);
  z.Setze(5, 1);
  // Row 4 closes the gap between 3 and 5. Ranges exclude their end, hence {3, 6}.
  z.Setze(4, 1);
  ASSERT_EQ(z.get_GemesseneBereiche().size(), 1u);
  EXPECT_EQ(z.get_GemesseneBereiche()[0], (std::pair<std::int32_t, std::int32_t>{3, 6}));
  EXPECT_EQ(z.get_GemesseneZeilen(), 3);
  z.Setze(4, 2);
  EXPECT_EQ(z.get_GemesseneZeilen(), 3);
}

TEST(Zeilenhoehen, ObenIstGedeckelt) {
  Zeilenhoehen z;
  z.set_Grundhoehe(1e9);
  z.set_Anzahl(2'000'000'000);
  // The plain product would be 2e18, so the cap of 1e15 applies.
  EXPECT_EQ(z.Oben(z.get_Anzahl()), 1e15);
  z.Setze(7, 1e300);
  EXPECT_EQ(z.Oben(z.get_Anzahl()), 1e15);
  EXPECT_LE(z.Oben(8), 1e15);
}

TEST(Zeilenhoehen, BeideDeckelFangenNeuAn) {
  Zeilenhoehen z;
  z.set_Anzahl(10'000'000);
  // 4096 separate ranges, then one more: the store starts over with that row.
  for (std::int32_t i = 0; i < Zeilenhoehen::HoechsteBereiche; ++i) z.Setze(2 * i, 3);
  EXPECT_EQ(z.get_GemesseneBereiche().size(), 4096u);
  // Only even rows were measured, so no two ranges touched. Row 8202 is range 4097; its height
  // equals the base, so it leaves no deviation.
  z.Setze(2 * 4096 + 10, 1);
  EXPECT_EQ(z.get_GemesseneBereiche().size(), 1u);
  EXPECT_EQ(z.get_GemesseneZeilen(), 1);
  EXPECT_TRUE(z.get_Abweichungszeilen().empty());
  // 1,000,000 deviations in touching rows (one range), then one more.
  z.Leere();
  for (std::int32_t i = 0; i < Zeilenhoehen::HoechsteAbweichungen; ++i) z.Setze(i, 2);
  EXPECT_EQ(z.get_Abweichungszeilen().size(), 1'000'000u);
  EXPECT_EQ(z.Oben(1'000'000), 2'000'000);
  // The earlier million rows are forgotten, and only this row remains measured.
  z.Setze(2'000'000, 5);
  EXPECT_EQ(z.get_Abweichungszeilen().size(), 1u);
  EXPECT_EQ(z.get_GemesseneZeilen(), 1);
  EXPECT_EQ(z.Hoehe(2'000'000), 5);
}

}  // namespace
}  // namespace ostrel::ui
