#pragma once
// Times as the engine stores them: an instant together with the UTC offset it was
// written with, in 100-ns ticks since 0001-01-01 00:00 of the local clock. Equality and
// order compare the instant, so 12:00+00:00 equals 14:00+02:00; the offset only
// changes how the time is written.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

inline constexpr std::int64_t TicksProMillisekunde = 10'000;
inline constexpr std::int64_t TicksProSekunde = 10'000'000;
inline constexpr std::int64_t TicksProMinute = 60 * TicksProSekunde;
inline constexpr std::int64_t TicksProStunde = 60 * TicksProMinute;
inline constexpr std::int64_t TicksProTag = 24 * TicksProStunde;

// A length of time in ticks; may be negative.
class Zeitspanne {
 public:
  constexpr Zeitspanne() = default;
  constexpr explicit Zeitspanne(std::int64_t ticks) : ticks_(ticks) {}
  static constexpr Zeitspanne AusMillisekunden(std::int64_t ms) { return Zeitspanne(ms * TicksProMillisekunde); }
  static constexpr Zeitspanne AusSekunden(std::int64_t s) { return Zeitspanne(s * TicksProSekunde); }
  static constexpr Zeitspanne AusMinuten(std::int64_t m) { return Zeitspanne(m * TicksProMinute); }
  static constexpr Zeitspanne AusStunden(std::int64_t h) { return Zeitspanne(h * TicksProStunde); }
  static constexpr Zeitspanne AusTagen(std::int64_t d) { return Zeitspanne(d * TicksProTag); }

  constexpr std::int64_t get_Ticks() const { return ticks_; }
  constexpr std::int64_t get_GesamtMillisekunden() const { return ticks_ / TicksProMillisekunde; }

  constexpr auto operator<=>(const Zeitspanne&) const = default;
  constexpr Zeitspanne operator+(Zeitspanne o) const { return Zeitspanne(ticks_ + o.ticks_); }
  constexpr Zeitspanne operator-(Zeitspanne o) const { return Zeitspanne(ticks_ - o.ticks_); }
  constexpr Zeitspanne operator-() const { return Zeitspanne(-ticks_); }

  // "[-][t.]hh:mm:ss[.fffffff]", the fraction only when not zero.
  std::string ToString() const;

 private:
  std::int64_t ticks_ = 0;
};

class Zeitpunkt {
 public:
  // 9999-12-31 23:59:59.9999999, the last representable tick.
  static constexpr std::int64_t HoechsteTicks = 3'155'378'975'999'999'999;
  // An offset has whole minutes and lies within ±14 hours.
  static constexpr int HoechsterOffsetMinuten = 14 * 60;

  // The zero time, 0001-01-01T00:00:00+00:00.
  constexpr Zeitpunkt() = default;
  // Local clock ticks and the offset. Raises BereichsFehler for an offset that is not
  // whole minutes or beyond ±14 hours, and when the local or the UTC time lies outside
  // 0001-01-01 to 9999-12-31.
  Zeitpunkt(std::int64_t ticks, Zeitspanne offset);
  // From calendar fields of the local clock; the same checks, plus valid fields.
  static Zeitpunkt Aus(int jahr, int monat, int tag, int stunde, int minute, int sekunde, Zeitspanne offset,
                       std::int64_t bruchTicks = 0);

  static Zeitpunkt JetztUtc();
  // Now, with the local time zone's current offset.
  static Zeitpunkt Jetzt();

  std::int64_t get_Ticks() const { return ticks_; }  // local clock
  std::int64_t get_UtcTicks() const { return ticks_ - offsetMinuten_ * TicksProMinute; }
  Zeitspanne get_Offset() const { return Zeitspanne::AusMinuten(offsetMinuten_); }
  // The same instant written with another offset.
  Zeitpunkt MitOffset(Zeitspanne offset) const;
  Zeitpunkt ZuUtc() const { return MitOffset(Zeitspanne()); }

  friend bool operator==(const Zeitpunkt& a, const Zeitpunkt& b) { return a.get_UtcTicks() == b.get_UtcTicks(); }
  friend std::strong_ordering operator<=>(const Zeitpunkt& a, const Zeitpunkt& b) {
    return a.get_UtcTicks() <=> b.get_UtcTicks();
  }
  // Raise BereichsFehler when the result leaves the range.
  Zeitpunkt operator+(Zeitspanne d) const;
  Zeitpunkt operator-(Zeitspanne d) const { return *this + (-d); }
  Zeitspanne operator-(const Zeitpunkt& o) const { return Zeitspanne(get_UtcTicks() - o.get_UtcTicks()); }

  // ISO 8601 extended form: "2025-03-01T12:00:00+00:00"; a fraction of at most seven
  // digits only when not zero, trailing zeros dropped ("…T12:00:00.5+01:00").
  std::string ZuIso() const;
  // Reads "YYYY-MM-DD", optionally followed by "Thh:mm", ":ss", a fraction of any
  // number of digits (the first seven count) and an offset "Z", "±hh" or "±hh:mm".
  // Without an offset the time is local clock time with the local zone's offset.
  // Empty when the text is not such a time or the time is out of range.
  static std::optional<Zeitpunkt> AusIso(std::string_view text);

  std::string ToString() const { return ZuIso(); }

 private:
  Zeitpunkt(std::int64_t ticks, int offsetMinuten, int) : ticks_(ticks), offsetMinuten_(offsetMinuten) {}
  static bool Gueltig(std::int64_t ticks, std::int64_t offsetMinuten);

  std::int64_t ticks_ = 0;
  int offsetMinuten_ = 0;
};

}  // namespace ostrel
