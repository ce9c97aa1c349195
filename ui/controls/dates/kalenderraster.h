#pragma once
// The grids the calendar shows (a month as six weeks of days, a year as twelve months,
// a decade as twelve years), the range rules its date properties are coerced by, and
// the source of today's date.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"

namespace ostrel::ui {

class Kalenderformat;

struct Monatsraster {
  static constexpr std::int32_t Zellen = 42;
  static constexpr std::int32_t Zeilen = 6;

  std::int64_t Beginn = 0;  // ticks of cell 0; may lie before 0001-01-01
  std::int32_t Versatz = 0;  // cell of the 1st, 1..7: at least one day of the month before
  std::int32_t Monatstage = 0;
  DateTimeKind Art = DateTimeKind::Unspecified;
  DayOfWeek Wochenbeginn = DayOfWeek::Sunday;

  // The grid of the date's month; any first day is folded into 0..6.
  static Monatsraster Fuer(const DateTime& datum, DayOfWeek ersterTag) noexcept;
  // The cell's date (kind Art), or none for a cell of 42 or more or a day outside the range.
  std::optional<DateTime> Tag(std::int32_t zelle) const noexcept;
  // The cell 0..41 of the date's day, -1 when it is not in the grid.
  std::int32_t Zelle(const DateTime& datum) const noexcept;
  // The week number in front of a row 0..5, 0 for none.
  std::int32_t Wochennummer(std::int32_t zeile, const Kalenderformat& format) const noexcept;

  bool operator==(const Monatsraster&) const = default;
  std::string ToString() const;
};

struct Jahresraster {
  std::int32_t Jahreszahl = 1;
  DateTimeKind Art = DateTimeKind::Unspecified;

  static Jahresraster Fuer(const DateTime& datum) noexcept { return {datum.get_Year(), datum.get_Kind()}; }
  // The 1st of month cell + 1 at 00:00, or none for a cell outside 0..11.
  std::optional<DateTime> Monat(std::int32_t zelle) const noexcept;

  bool operator==(const Jahresraster&) const = default;
  std::string ToString() const;
};

struct Jahrzehntraster {
  std::int32_t Anfangsjahr = 0;  // the year minus the year modulo 10

  static Jahrzehntraster Fuer(const DateTime& datum) noexcept {
    const int j = datum.get_Year();
    return {j - j % 10};
  }
  // Anfangsjahr + cell - 1 (cell 0 ends the decade before, cell 11 begins the next), or
  // none for a cell outside 0..11 or a year outside 1..9999.
  std::optional<std::int32_t> Jahr(std::int32_t zelle) const noexcept;

  bool operator==(const Jahrzehntraster&) const = default;
  std::string ToString() const;
};

// The coercions of a displayed range. `grenze` and `letzter` are dates that must stay
// inside it (the earliest and latest selected day, a picker's chosen date).
class Kalenderregeln {
 public:
  static std::optional<DateTime> KoerziereStart(std::optional<DateTime> start, std::optional<DateTime> grenze) noexcept;
  // Both raises compare with the end passed in, so when both apply `letzter` wins.
  static std::optional<DateTime> KoerziereEnde(std::optional<DateTime> ende, std::optional<DateTime> start,
                                               std::optional<DateTime> letzter) noexcept;
  static DateTime KoerziereAnzeige(const DateTime& datum, std::optional<DateTime> start,
                                   std::optional<DateTime> ende) noexcept;
  // Reports an UngueltigeOperation with the message without throwing it.
  static void MeldeUeberlauf(std::string_view meldung);
};

class Kalenderdienst {
 public:
  // Today on the local clock at 00:00 (kind Local), from the date values' time source.
  static DateTime get_Heute();
};

}  // namespace ostrel::ui
