#pragma once
// Calendar dates with a time of day, as the date controls use them: 100-ns ticks counted
// from 0001-01-01 00:00 up to 9999-12-31 23:59:59.9999999, with a kind (unspecified,
// UTC or local) that rides along. Equality and order compare the ticks alone, so a UTC
// and a local value with the same clock reading are equal; unlike Zeitpunkt, a DateTime
// is a clock reading, not an instant.
//
// Local time comes from the platform's zone rules (localtime_r, mktime, TZ). "Now" comes
// from a replaceable time source, so tests fix today's date.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/zeit.h"

namespace ostrel {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
std::string_view NameVon(DateTimeKind k);

enum class DayOfWeek : std::int32_t {
  Sunday = 0,
  Monday = 1,
  Tuesday = 2,
  Wednesday = 3,
  Thursday = 4,
  Friday = 5,
  Saturday = 6,
};
std::string_view NameVon(DayOfWeek d);
// Whether the value is one of the seven days (a DayOfWeek may carry any 32-bit number).
constexpr bool IstWochentag(DayOfWeek d) {
  return static_cast<std::int32_t>(d) >= 0 && static_cast<std::int32_t>(d) <= 6;
}

// The clock the date values read "now" from: UTC ticks since 0001-01-01. Null stands for
// the system clock.
using Zeitquelle = std::int64_t (*)();

class DateTime {
 public:
  static constexpr std::int64_t HoechsteTicks = Zeitpunkt::HoechsteTicks;
  static constexpr std::int64_t TageBis10000 = 3'652'059;  // days from 0001-01-01 to 10000-01-01

  constexpr DateTime() = default;
  // BereichsFehler "Die Ticks liegen ausserhalb des gültigen Bereichs." outside 0 … HoechsteTicks.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // BereichsFehler for fields that name no date or time of the range.
  DateTime(int jahr, int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  // The same without throwing: empty for invalid fields.
  static std::optional<DateTime> Versuche(int jahr, int monat, int tag, int stunde = 0, int minute = 0,
                                          int sekunde = 0, DateTimeKind kind = DateTimeKind::Unspecified) noexcept;
  // Empty outside the range.
  static std::optional<DateTime> AusTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified) noexcept;
  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(HoechsteTicks); }

  static constexpr bool IstSchaltjahr(int jahr) { return jahr % 4 == 0 && (jahr % 100 != 0 || jahr % 400 == 0); }
  // 0 for a month outside 1..12.
  static int TageImMonat(int jahr, int monat) noexcept;
  // Day number (days since 0001-01-01) of a proleptic Gregorian date; any year.
  static std::int64_t Tagesnummer(std::int64_t jahr, int monat, int tag) noexcept;

  constexpr std::int64_t get_Ticks() const { return ticks_; }
  constexpr DateTimeKind get_Kind() const { return kind_; }
  int get_Year() const noexcept;
  int get_Month() const noexcept;
  int get_Day() const noexcept;
  int get_Hour() const noexcept { return static_cast<int>(ticks_ / TicksProStunde % 24); }
  int get_Minute() const noexcept { return static_cast<int>(ticks_ / TicksProMinute % 60); }
  int get_Second() const noexcept { return static_cast<int>(ticks_ / TicksProSekunde % 60); }
  int get_Millisecond() const noexcept { return static_cast<int>(ticks_ / TicksProMillisekunde % 1000); }
  DayOfWeek get_DayOfWeek() const noexcept { return static_cast<DayOfWeek>((ticks_ / TicksProTag + 1) % 7); }
  int get_DayOfYear() const noexcept;
  // Year, month and day at once (one division chain instead of three).
  void Datum(int& jahr, int& monat, int& tag) const noexcept;
  // 00:00 of the same day, same kind.
  DateTime get_Date() const noexcept { return DateTime(ticks_ - ticks_ % TicksProTag, kind_, 0); }
  Zeitspanne get_TimeOfDay() const noexcept { return Zeitspanne(ticks_ % TicksProTag); }
  DateTime MitArt(DateTimeKind kind) const noexcept { return DateTime(ticks_, kind, 0); }

  // BereichsFehler "Das Ergebnis liegt ausserhalb des gültigen Bereichs." when the result
  // leaves the range. AddMonths keeps the day, lowered to the month's last day.
  DateTime AddTicks(std::int64_t ticks) const;
  DateTime AddDays(std::int64_t tage) const;
  DateTime AddMonths(int monate) const;
  DateTime AddYears(int jahre) const;
  DateTime operator+(Zeitspanne d) const { return AddTicks(d.get_Ticks()); }
  DateTime operator-(Zeitspanne d) const { return AddTicks(-d.get_Ticks()); }
  Zeitspanne operator-(const DateTime& o) const { return Zeitspanne(ticks_ - o.ticks_); }

  friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.ticks_ <=> b.ticks_;
  }

  // The time source: now in UTC, and now and today on the local clock (kind Local).
  static DateTime get_UtcNow();
  static DateTime get_Now();
  static DateTime get_Today();
  // Replaces the source of "now" (null: the system clock); returns the one before.
  static Zeitquelle SetzeZeitquelle(Zeitquelle quelle) noexcept;

  // A local value to UTC and back by the platform's zone rules; an unspecified value
  // counts as local for ToUniversalTime and as UTC for ToLocalTime, a value already of
  // the target kind is returned as it is. Results beyond the range are clamped to it.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  // Whether the local clock skips this reading (the hour lost at a clock change).
  static bool IstUngueltigeOrtszeit(const DateTime& ortszeit);

  // "2024-03-05T09:07:00", a fraction of seven digits only when not zero.
  std::string ToString() const;

 private:
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind, int) : ticks_(ticks), kind_(kind) {}

  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace ostrel
