/*
 * Turns tick counts into calendar fields and text and back, and supplies the current time and the
 * local zone's offset. Dates pass through day numbers counted from 1970-01-01, and kTageBisEpoche
 * shifts these to the tick origin in year 1. Gueltig holds the range rule: the public constructor
 * throws when it fails, while AusIso answers with an empty result. The private three-argument
 * constructor stores its values unchecked, so its callers must bring values already in range.
 */
#include "base/ascii.h"
#include "base/zeit.h"

#include <chrono>
#include <ctime>

#include "base/fehler.h"

namespace ostrel {

namespace {

// Days from 1970-01-01 to 0001-01-01 of the proleptic Gregorian calendar.
constexpr std::int64_t kTageBisEpoche = 719'162;

// Calendar arithmetic after H. Hinnant's days_from_civil / civil_from_days: exact for
// every year of the range, without tables.
std::int64_t TageAusDatum(std::int64_t j, int m, int t) {
  // The year is counted from March, so January and February belong to the year before. The leap
  // day then comes last and does not shift any month.
  j -= m <= 2;
  // Integer division truncates toward zero; the subtraction makes it round down for negative
  // years, so yoe stays within 0 to 399.
  const std::int64_t era = (j >= 0 ? j : j - 399) / 400;
  const std::int64_t yoe = j - era * 400;
  // Day of the March-based year, from 0: 1 March gives 2 / 5 + 0 = 0, 1 January gives (153 * 10 +
  // 2) / 5 + 0 = 306.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + t - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, j is 1969, era 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;  // days since 1970-01-01
}

struct Datum {
  std::int64_t jahr;
  int monat, tag;
};

// The inverse of TageAusDatum, by the same March-based years and 400-year eras of 146097 days.
Datum DatumAusTagen(std::int64_t z) {  // z: days since 1970-01-01
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take the leap days out before dividing by 365. Day 1460 is the 29 February
  // that ends year 3: (1460 - 1) / 365 = 3, where a plain division would already give 4.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0. Day 306 gives 1532 / 153 = 10, which becomes month 1, day 1.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int tag = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int monat = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the following calendar year, undoing the shift in
  // TageAusDatum.
  return {yoe + era * 400 + (monat <= 2), monat, tag};
}

// The month indexes the table, so callers must have checked it for 1 to 12 first; both do so
// earlier in the same condition. 2000 is a leap year, 1900 is not.
int TageImMonat(std::int64_t jahr, int monat) {
  static constexpr int kTage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool schalt = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
  return monat == 2 && schalt ? 29 : kTage[monat - 1];
}

// Offset of the local time zone, in minutes, at a UTC instant given in Unix seconds.
int OrtsOffsetBeiUtc(std::int64_t unixSekunden) {
  std::time_t t = static_cast<std::time_t>(unixSekunden);
  std::tm tm{};
  // When the instant cannot be converted the offset falls back to 0, that is UTC.
  if (localtime_r(&t, &tm) == nullptr) return 0;
  return static_cast<int>(tm.tm_gmtoff / 60);
}

// Offset of the local time zone for a local clock time: the offset at the instant that
// local time names when read with the zone's rules (mktime resolves it).
int OrtsOffsetBeiOrtszeit(std::int64_t ortsTicks) {
  const std::int64_t sekunden = ortsTicks / TicksProSekunde - kTageBisEpoche * 86400;
  // Rounds down for times before 1970: second -1 lies in day -1, and imTag becomes 86399 rather
  // than negative.
  const Datum d = DatumAusTagen(sekunden >= 0 ? sekunden / 86400 : (sekunden - 86399) / 86400);
  const std::int64_t imTag = sekunden - TageAusDatum(d.jahr, d.monat, d.tag) * 86400;
  std::tm tm{};
  tm.tm_year = static_cast<int>(d.jahr - 1900);
  tm.tm_mon = d.monat - 1;
  tm.tm_mday = d.tag;
  tm.tm_hour = static_cast<int>(imTag / 3600);
  tm.tm_min = static_cast<int>(imTag / 60 % 60);
  tm.tm_sec = static_cast<int>(imTag % 60);
  // A negative value has mktime decide itself whether summer time applies; it then fills in
  // tm_gmtoff, which is read below.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return 0;
  return static_cast<int>(tm.tm_gmtoff / 60);
}

// Writes only the last two digits and needs a value that is not negative; longer numbers must be
// split by the caller, as ZuIso does with the year.
void ZweiStellen(std::string& aus, std::int64_t wert) {
  aus += static_cast<char>('0' + wert / 10 % 10);
  aus += static_cast<char>('0' + wert % 10);
}

}  // namespace

std::string Zeitspanne::ToString() const {
  std::string aus;
  // The magnitude as unsigned, so the smallest tick count has one too.
  std::uint64_t t = ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
  if (ticks_ < 0) aus += '-';
  const std::uint64_t tage = t / TicksProTag;
  if (tage > 0) aus += std::to_string(tage) + ".";
  const std::uint64_t rest = t % TicksProTag;
  ZweiStellen(aus, static_cast<std::int64_t>(rest / TicksProStunde));
  aus += ':';
  ZweiStellen(aus, static_cast<std::int64_t>(rest / TicksProMinute % 60));
  aus += ':';
  ZweiStellen(aus, static_cast<std::int64_t>(rest / TicksProSekunde % 60));
  if (std::uint64_t bruch = rest % TicksProSekunde; bruch != 0) {
    std::string ziffern = std::to_string(bruch);
    aus += '.';
    // The fraction is below 10,000,000, so it has at most seven digits and the subtraction cannot
    // wrap. One millisecond, 10,000 ticks, becomes ".0010000"; trailing zeros stay, unlike in
    // ZuIso.
    aus.append(7 - ziffern.size(), '0');
    aus += ziffern;
  }
  return aus;
}

// Both the local and the UTC time must be in range: tick 0 with offset +60 is refused because its
// UTC time would lie before year 1. Checking the offset and ticks first keeps the subtraction from
// overflowing.
bool Zeitpunkt::Gueltig(std::int64_t ticks, std::int64_t offsetMinuten) {
  if (offsetMinuten < -HoechsterOffsetMinuten || offsetMinuten > HoechsterOffsetMinuten) return false;
  if (ticks < 0 || ticks > HoechsteTicks) return false;
  const std::int64_t utc = ticks - offsetMinuten * TicksProMinute;
  return utc >= 0 && utc <= HoechsteTicks;
}

Zeitpunkt::Zeitpunkt(std::int64_t ticks, Zeitspanne offset) {
  const std::int64_t o = offset.get_Ticks();
  // The remainder is tested before dividing, as 90 seconds would otherwise pass as one minute.
  if (o % TicksProMinute != 0 || !Gueltig(ticks, o / TicksProMinute)) {
    throw BereichsFehler("offset", offset.ToString(),
                         "Zeit und Offset ergeben keinen gültigen Zeitpunkt (Offset in ganzen Minuten bis ±14 "
                         "Stunden, Zeit zwischen den Jahren 1 und 9999).");
  }
  ticks_ = ticks;
  offsetMinuten_ = static_cast<int>(o / TicksProMinute);
}

Zeitpunkt Zeitpunkt::Aus(int jahr, int monat, int tag, int stunde, int minute, int sekunde, Zeitspanne offset,
                         std::int64_t bruchTicks) {
  if (jahr < 1 || jahr > 9999 || monat < 1 || monat > 12 || tag < 1 || tag > TageImMonat(jahr, monat) ||
      stunde < 0 || stunde > 23 || minute < 0 || minute > 59 || sekunde < 0 || sekunde > 59 || bruchTicks < 0 ||
      bruchTicks >= TicksProSekunde) {
    throw BereichsFehler("jahr", std::to_string(jahr) + "-" + std::to_string(monat) + "-" + std::to_string(tag),
                         "Die Datums- und Zeitangaben bilden keine gültige Zeit.");
  }
  const std::int64_t tage = TageAusDatum(jahr, monat, tag) + kTageBisEpoche;
  // The fields are valid here; the constructor still checks the offset and the resulting UTC time.
  return Zeitpunkt(tage * TicksProTag + stunde * TicksProStunde + minute * TicksProMinute +
                       sekunde * TicksProSekunde + bruchTicks,
                   offset);
}

Zeitpunkt Zeitpunkt::JetztUtc() {
  using namespace std::chrono;
  const std::int64_t seitEpoche =
      duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch())
          .count();
  return Zeitpunkt(seitEpoche + kTageBisEpoche * TicksProTag, 0, 0);
}

Zeitpunkt Zeitpunkt::Jetzt() {
  const Zeitpunkt utc = JetztUtc();
  const std::int64_t unix = utc.ticks_ / TicksProSekunde - kTageBisEpoche * 86400;
  // The offset is looked up by the UTC instant, which stays unambiguous when clocks are set back
  // and a local hour repeats.
  return utc.MitOffset(Zeitspanne::AusMinuten(OrtsOffsetBeiUtc(unix)));
}

Zeitpunkt Zeitpunkt::MitOffset(Zeitspanne offset) const {
  // UTC plus the new offset is the new local clock: 12:00+00:00 with +02:00 becomes 14:00+02:00.
  return Zeitpunkt(get_UtcTicks() + offset.get_Ticks(), offset);
}

Zeitpunkt Zeitpunkt::operator+(Zeitspanne d) const {
  // Both bounds are far from the int64 limits, so the sum cannot overflow for any
  // span that could still land in range; wider spans are refused first.
  if (d.get_Ticks() > HoechsteTicks || d.get_Ticks() < -HoechsteTicks) {
    throw BereichsFehler("d", d.ToString(), "Die Zeitspanne führt aus dem Bereich der Zeitpunkte.");
  }
  // The offset is kept as it is, even when the sum crosses a summer time change.
  return Zeitpunkt(ticks_ + d.get_Ticks(), get_Offset());
}

std::string Zeitpunkt::ZuIso() const {
  const Datum d = DatumAusTagen(ticks_ / TicksProTag - kTageBisEpoche);
  const std::int64_t imTag = ticks_ % TicksProTag;
  std::string aus;
  aus.reserve(33);
  ZweiStellen(aus, d.jahr / 100);
  ZweiStellen(aus, d.jahr % 100);
  aus += '-';
  ZweiStellen(aus, d.monat);
  aus += '-';
  ZweiStellen(aus, d.tag);
  aus += 'T';
  ZweiStellen(aus, imTag / TicksProStunde);
  aus += ':';
  ZweiStellen(aus, imTag / TicksProMinute % 60);
  aus += ':';
  ZweiStellen(aus, imTag / TicksProSekunde % 60);
  if (std::int64_t bruch = imTag % TicksProSekunde; bruch != 0) {
    char ziffern[7];
    for (int i = 6; i >= 0; --i, bruch /= 10) ziffern[i] = static_cast<char>('0' + bruch % 10);
    // Drops trailing zeros: 5,000,000 fills the buffer with "5000000" and leaves ".5". The
    // fraction is not zero, so the loop meets a digit that stops it.
    int n = 7;
    while (ziffern[n - 1] == '0') --n;
    aus += '.';
    aus.append(ziffern, static_cast<std::size_t>(n));
  }
  // The sign is written apart from the magnitude, since ZweiStellen cannot take negatives: -90
  // becomes "-01:30".
  const int o = offsetMinuten_ < 0 ? -offsetMinuten_ : offsetMinuten_;
  aus += offsetMinuten_ < 0 ? '-' : '+';
  ZweiStellen(aus, o / 60);
  aus += ':';
  ZweiStellen(aus, o % 60);
  return aus;
}

std::optional<Zeitpunkt> Zeitpunkt::AusIso(std::string_view text) {
  // A bound on the text keeps the fraction loop short; no valid time is longer.
  constexpr std::size_t kHoechstlaenge = 42;
  if (text.size() > kHoechstlaenge) return std::nullopt;
  std::size_t i = 0;
  // Reads exactly n digits at the shared position i, and moves i only on success.
  auto ziffern = [&](std::size_t n, int& wert) {
    if (text.size() - i < n) return false;
    wert = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const char c = text[i + k];
      if (c < '0' || c > '9') return false;
      wert = wert * 10 + (c - '0');
    }
    i += n;
    return true;
  };
  auto zeichen = [&](char c) {
    if (i < text.size() && text[i] == c) {
      ++i;
      return true;
    }
    return false;
  };

  int jahr, monat, tag, stunde = 0, minute = 0, sekunde = 0;
  std::int64_t bruch = 0;
  if (!ziffern(4, jahr) || !zeichen('-') || !ziffern(2, monat) || !zeichen('-') || !ziffern(2, tag)) {
    return std::nullopt;
  }
  if (jahr < 1 || monat < 1 || monat > 12 || tag < 1 || tag > TageImMonat(jahr, monat)) return std::nullopt;
  std::optional<int> offset;
  if (i < text.size()) {
    if (!zeichen('T') || !ziffern(2, stunde) || !zeichen(':') || !ziffern(2, minute)) return std::nullopt;
    if (zeichen(':')) {
      if (!ziffern(2, sekunde)) return std::nullopt;
      if (zeichen('.')) {
        std::size_t anzahl = 0;
        while (i < text.size() && IstAsciiZiffer(text[i])) {
          // Digits after the seventh are read but cut off, not rounded.
          if (anzahl < 7) bruch = bruch * 10 + (text[i] - '0');
          ++anzahl;
          ++i;
        }
        if (anzahl == 0) return std::nullopt;
        // Pads short fractions to ticks: ".5" gives 5, then six multiplications make 5,000,000.
        for (std::size_t k = anzahl; k < 7; ++k) bruch *= 10;
      }
    }
    if (stunde > 23 || minute > 59 || sekunde > 59) return std::nullopt;
    if (zeichen('Z')) {
      offset = 0;
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      const bool minus = text[i++] == '-';
      int oh = 0, om = 0;
      if (!ziffern(2, oh)) return std::nullopt;
      if (zeichen(':') && !ziffern(2, om)) return std::nullopt;
      if (om > 59) return std::nullopt;
      // The sign covers hours and minutes together, so "-01:30" is -90. Hours such as 99 are left
      // for Gueltig to refuse.
      offset = (minus ? -1 : 1) * (oh * 60 + om);
    }
    // Refuses leftover text, among it an offset without a colon such as "+0130".
    if (i != text.size()) return std::nullopt;
  }
  const std::int64_t ticks = (TageAusDatum(jahr, monat, tag) + kTageBisEpoche) * TicksProTag +
                             stunde * TicksProStunde + minute * TicksProMinute + sekunde * TicksProSekunde + bruch;
  // Without an offset, a bare date included, the result depends on the time zone of the machine.
  const int o = offset ? *offset : OrtsOffsetBeiOrtszeit(ticks);
  if (!Gueltig(ticks, o)) return std::nullopt;
  return Zeitpunkt(ticks, o, 0);
}

}  // namespace ostrel
