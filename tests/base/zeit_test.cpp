/*
 * Exercises Zeitpunkt, a clock time with an offset, and Zeitspanne, a signed duration, both
 * counted in ticks of 100 ns. Values are built from parts, written as ISO text, read back and
 * compared. Failure takes two forms: AusIso returns an empty result for text it refuses, while
 * construction and arithmetic out of range throw BereichsFehler. One test sets TZ for the whole
 * process, and the setting outlasts it.
 */
#include "base/zeit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/fehler.h"

namespace ostrel {
namespace {

TEST(Zeitpunkt, WritesIsoWithFractionOnlyWhenNotZero) {
  // The last argument of Aus is the fraction in ticks, 10'000'000 to the second: 5'000'000 gives
  // .5, and 1'234'500 gives .12345 with its trailing zeros dropped. In the last row, 14:00 at
  // +14:00 is midnight UTC, the earliest instant there is.
  struct {
    Zeitpunkt zeit;
    const char* iso;
  } faelle[] = {
      {Zeitpunkt(), "0001-01-01T00:00:00+00:00"},
      {Zeitpunkt::Aus(2025, 3, 1, 12, 0, 0, Zeitspanne()), "2025-03-01T12:00:00+00:00"},
      {Zeitpunkt::Aus(2025, 3, 1, 12, 0, 0, Zeitspanne(), 5'000'000), "2025-03-01T12:00:00.5+00:00"},
      {Zeitpunkt::Aus(2025, 3, 1, 12, 0, 0, Zeitspanne(), 1), "2025-03-01T12:00:00.0000001+00:00"},
      {Zeitpunkt::Aus(2025, 3, 1, 12, 0, 0, Zeitspanne(), 1'234'500), "2025-03-01T12:00:00.12345+00:00"},
      {Zeitpunkt::Aus(2024, 2, 29, 23, 59, 59, Zeitspanne::AusMinuten(-330)), "2024-02-29T23:59:59-05:30"},
      {Zeitpunkt::Aus(9999, 12, 31, 23, 59, 59, Zeitspanne(), 9'999'999), "9999-12-31T23:59:59.9999999+00:00"},
      {Zeitpunkt::Aus(1, 1, 1, 14, 0, 0, Zeitspanne::AusStunden(14)), "0001-01-01T14:00:00+14:00"},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(f.zeit.ZuIso(), f.iso);
    auto zurueck = Zeitpunkt::AusIso(f.iso);
    ASSERT_TRUE(zurueck) << f.iso;
    // Ticks and offset are checked one by one, because == on Zeitpunkt ignores a differing offset.
    EXPECT_EQ(zurueck->get_Ticks(), f.zeit.get_Ticks());
    EXPECT_EQ(zurueck->get_Offset(), f.zeit.get_Offset());
  }
}

TEST(Zeitpunkt, ComparesTheInstantNotTheClock) {
  auto a = Zeitpunkt::Aus(2025, 1, 1, 12, 0, 0, Zeitspanne());
  // 14:00 at +02:00 is 12:00 UTC, the same instant as a.
  auto b = Zeitpunkt::Aus(2025, 1, 1, 14, 0, 0, Zeitspanne::AusStunden(2));
  EXPECT_EQ(a, b);
  EXPECT_NE(a.ZuIso(), b.ZuIso());
  EXPECT_LT(a, a + Zeitspanne(1));
  EXPECT_EQ(b.ZuUtc().ZuIso(), "2025-01-01T12:00:00+00:00");
  EXPECT_EQ((b + Zeitspanne::AusMinuten(90)) - a, Zeitspanne::AusMinuten(90));
}

TEST(Zeitpunkt, ReadsIsoExtendedForms) {
  // Digits past the seventh are cut, not rounded: .123456789 becomes .1234567, where rounding
  // would give .1234568. Seconds may be left out and an offset may be hours alone, but hours
  // without minutes are refused.
  struct {
    const char* text;
    const char* iso;  // null: refused
  } faelle[] = {
      {"2025-03-01T12:00:00Z", "2025-03-01T12:00:00+00:00"},
      {"2025-03-01T12:00:00+00:00", "2025-03-01T12:00:00+00:00"},
      {"2025-03-01T12:00Z", "2025-03-01T12:00:00+00:00"},
      {"2025-03-01T12:00:00.123456789Z", "2025-03-01T12:00:00.1234567+00:00"},
      {"2025-03-01T12:00:00.10-02", "2025-03-01T12:00:00.1-02:00"},
      {"2025-03-01T12:00:00+14:00", "2025-03-01T12:00:00+14:00"},
      {"2025-03-01T12:00:00+14:01", nullptr},
      {"2025-03-01T12:00:00+01:60", nullptr},
      {"2025-02-29T00:00:00Z", nullptr},
      {"2025-13-01T00:00:00Z", nullptr},
      {"2025-03-01T24:00:00Z", nullptr},
      {"2025-03-01T12:00:60Z", nullptr},
      {"2025-03-01 12:00:00Z", nullptr},
      {"2025-03-01T12:00:00.Z", nullptr},
      {"2025-03-01T12Z", nullptr},
      {"2025-3-01T12:00:00Z", nullptr},
      {"0000-01-01T00:00:00Z", nullptr},
      {"0001-01-01T00:00:00+01:00", nullptr},  // before the first instant in UTC
      {"9999-12-31T23:00:00-01:00", nullptr},  // after the last one
      {"2025-03-01T12:00:00Zx", nullptr},
      {"", nullptr},
      {"gestern", nullptr},
  };
  for (const auto& f : faelle) {
    auto z = Zeitpunkt::AusIso(f.text);
    if (f.iso == nullptr) {
      EXPECT_FALSE(z) << f.text;
    } else {
      ASSERT_TRUE(z) << f.text;
      EXPECT_EQ(z->ZuIso(), f.iso) << f.text;
    }
  }
}

TEST(Zeitpunkt, TakesTheLocalOffsetWhenTheTextHasNone) {
  // Text without an offset takes the local one, so the zone is fixed to make the result the same
  // on each machine; tzset makes the C library read the new value.
  setenv("TZ", "UTC", 1);
  tzset();
  auto z = Zeitpunkt::AusIso("2025-03-01");
  ASSERT_TRUE(z);
  EXPECT_EQ(z->ZuIso(), "2025-03-01T00:00:00+00:00");
  auto t = Zeitpunkt::AusIso("2025-03-01T08:30:15");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ZuIso(), "2025-03-01T08:30:15+00:00");
  EXPECT_EQ(Zeitpunkt::Jetzt().get_Offset(), Zeitspanne());
}

TEST(Zeitpunkt, RefusesOffsetsAndTimesOutOfRange) {
  // Tick 0 at an offset of +1 minute would lie one minute before the first instant in UTC.
  EXPECT_THROW(Zeitpunkt(0, Zeitspanne::AusMinuten(1)), BereichsFehler);
  EXPECT_THROW(Zeitpunkt(0, Zeitspanne::AusSekunden(30)), BereichsFehler);
  EXPECT_THROW(Zeitpunkt(0, Zeitspanne::AusStunden(15)), BereichsFehler);
  EXPECT_THROW(Zeitpunkt(-1, Zeitspanne()), BereichsFehler);
  // 2025 is no leap year; AusIso refuses the same date without throwing.
  EXPECT_THROW(Zeitpunkt::Aus(2025, 2, 29, 0, 0, 0, Zeitspanne()), BereichsFehler);
  EXPECT_THROW(Zeitpunkt() - Zeitspanne(1), BereichsFehler);
}

TEST(Zeitpunkt, NowIsInUtcAndAfterTheYear2024) {
  auto jetzt = Zeitpunkt::JetztUtc();
  EXPECT_EQ(jetzt.get_Offset(), Zeitspanne());
  // Needs a machine clock set later than the start of 2024.
  EXPECT_GT(jetzt, Zeitpunkt::Aus(2024, 1, 1, 0, 0, 0, Zeitspanne()));
}

TEST(Zeitspanne, PrintsDaysHoursAndFraction) {
  EXPECT_EQ(Zeitspanne().ToString(), "00:00:00");
  EXPECT_EQ(Zeitspanne::AusMinuten(90).ToString(), "01:30:00");
  // Days come first with a dot, and only when there are any; 5 ticks print as seven digits,
  // .0000005.
  EXPECT_EQ((Zeitspanne::AusTagen(2) + Zeitspanne(5)).ToString(), "2.00:00:00.0000005");
  EXPECT_EQ((-Zeitspanne::AusSekunden(1)).ToString(), "-00:00:01");
}

}  // namespace
}  // namespace ostrel
