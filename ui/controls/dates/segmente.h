#pragma once
// The date arithmetic of the segment field's parts: a pattern cut into parts (one per
// field, literal text merged), and reading, setting and stepping one part of a date.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/datetime.h"

namespace ostrel::ui {

enum class Segmentart : std::uint8_t {
  Literal = 0,
  Tag = 1,
  Monat = 2,
  Monatsname = 3,
  JahrKurz = 4,
  Jahr = 5,
  Stunde = 6,
  Stunde12 = 7,
  Minute = 8,
  Sekunde = 9,
  Tageszeit = 10,
  Wochentag = 11,
};
std::string_view NameVon(Segmentart a);

struct Segmentteil {
  Segmentart Art = Segmentart::Literal;
  // The part's range in the pattern, quotes and escapes included, so that it formats
  // again by itself.
  std::int32_t Anfang = 0;
  std::int32_t Ende = 0;
  std::int32_t Lauf = 0;  // run length of the field letter, 0 for literal text

  bool operator==(const Segmentteil&) const = default;
  std::string ToString() const;
};

class Segmente {
 public:
  static constexpr std::int32_t HoechsteTeile = 32;

  struct Zerlegung {
    std::int32_t Anzahl = 0;
    bool Ueberlauf = false;  // the pattern had more parts than the buffer holds
  };

  static constexpr bool IstBearbeitbar(Segmentart a) { return a != Segmentart::Literal && a != Segmentart::Wochentag; }
  static constexpr bool IstZahl(Segmentart a) {
    return a == Segmentart::Tag || a == Segmentart::Monat || a == Segmentart::JahrKurz || a == Segmentart::Jahr ||
           a == Segmentart::Stunde || a == Segmentart::Stunde12 || a == Segmentart::Minute ||
           a == Segmentart::Sekunde;
  }

  // Cuts the pattern (in whole-year mode) into at most teile.size() parts.
  static Zerlegung Zerlege(std::u16string_view muster, std::span<Segmentteil> teile) noexcept;
  // The part's number: day, month, year, hour (1..12 for Stunde12), minute, second, 1
  // after noon for Tageszeit; 0 for literal and weekday parts.
  static std::int32_t Lies(Segmentart art, const DateTime& datum) noexcept;
  static std::pair<std::int32_t, std::int32_t> Bereich(Segmentart art, const DateTime& datum) noexcept;
  // The date with the part set to the number, clamped into the part's range first.
  static DateTime Setze(Segmentart art, const DateTime& datum, std::int32_t zahl) noexcept;
  // The date with the part stepped; wraps within the range except for years, which stay
  // at 1 and 9999. Tageszeit toggles whatever the step.
  static DateTime Dreh(Segmentart art, const DateTime& datum, std::int32_t schritt) noexcept;
  // (jahr, monat, min(tag, days of that month)) with the kind and time of day of `datum`.
  static DateTime Datum(std::int32_t jahr, std::int32_t monat, std::int32_t tag, const DateTime& datum) noexcept;
};

}  // namespace ostrel::ui
