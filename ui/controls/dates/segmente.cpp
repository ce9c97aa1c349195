/*
 * Cuts a date pattern into typed parts and reads, sets and steps one part of a date, keeping no
 * state of its own. Zerlege turns the pattern's tokens into parts in the caller's buffer. Dreh
 * works out a target number from Lies and Bereich and hands it to Setze, which clamps it and
 * builds a new date, by adding ticks or, for month and year, through Datum.
 */
#include "ui/controls/dates/segmente.h"

#include <algorithm>

#include "base/druckform.h"
#include "ui/controls/dates/muster.h"

namespace ostrel::ui {

// The names stand in the order of the enum values, which index the table; a value past its end
// gives an empty view.
std::string_view NameVon(Segmentart a) {
  static constexpr std::string_view kNamen[] = {"Literal",  "Tag",      "Monat",  "Monatsname", "JahrKurz",
                                                "Jahr",     "Stunde",   "Stunde12", "Minute",   "Sekunde",
                                                "Tageszeit", "Wochentag"};
  const auto i = static_cast<std::size_t>(a);
  return i < std::size(kNamen) ? kNamen[i] : std::string_view();
}

std::string Segmentteil::ToString() const {
  return Druckform("Segmentteil").Feld("Art", Art).Feld("Anfang", Anfang).Feld("Ende", Ende).Feld("Lauf", Lauf).Fertig();
}

namespace {

// The run length decides between number and name: "dd" is the day but "ddd" the weekday, "MM" the
// month number but "MMM" its name. A letter without a case here becomes literal text and so cannot
// be edited.
Segmentart ArtVon(char16_t buchstabe, std::int32_t lauf) {
  switch (buchstabe) {
    case u'd': return lauf <= 2 ? Segmentart::Tag : Segmentart::Wochentag;
    case u'M': return lauf <= 2 ? Segmentart::Monat : Segmentart::Monatsname;
    case u'y': return lauf <= 2 ? Segmentart::JahrKurz : Segmentart::Jahr;
    case u'H': return Segmentart::Stunde;
    case u'h': return Segmentart::Stunde12;
    case u'm': return Segmentart::Minute;
    case u's': return Segmentart::Sekunde;
    case u't': return Segmentart::Tageszeit;
    default: return Segmentart::Literal;
  }
}

}  // namespace

Segmente::Zerlegung Segmente::Zerlege(std::u16string_view muster, std::span<Segmentteil> teile) noexcept {
  Zerlegung z;
  std::int32_t pos = 0;
  Musterzerleger::Token t;
  while (Musterzerleger::Naechster(muster, pos, true, t)) {
    // Merging comes before the check for room, so literal text can still extend the last part of a
    // full buffer. "dd.MM.yyyy" gives five parts with the ranges 0-2, 2-3, 3-5, 5-6 and 6-10.
    if (!t.IstFeld && z.Anzahl > 0 && teile[static_cast<std::size_t>(z.Anzahl - 1)].Art == Segmentart::Literal) {
      teile[static_cast<std::size_t>(z.Anzahl - 1)].Ende = t.Ende;
      continue;
    }
    if (static_cast<std::size_t>(z.Anzahl) >= teile.size()) {
      z.Ueberlauf = true;
      break;
    }
    Segmentteil& neu = teile[static_cast<std::size_t>(z.Anzahl++)];
    neu.Art = t.IstFeld ? ArtVon(t.Buchstabe, t.Lauf) : Segmentart::Literal;
    neu.Anfang = t.Anfang;
    neu.Ende = t.Ende;
    neu.Lauf = t.IstFeld ? t.Lauf : 0;
  }
  return z;
}

std::int32_t Segmente::Lies(Segmentart art, const DateTime& datum) noexcept {
  switch (art) {
    case Segmentart::Tag: return datum.get_Day();
    case Segmentart::Monat:
    case Segmentart::Monatsname: return datum.get_Month();
    case Segmentart::JahrKurz:
    case Segmentart::Jahr: return datum.get_Year();
    case Segmentart::Stunde: return datum.get_Hour();
    case Segmentart::Stunde12: {
      // Hours 0 and 12 both read as 12, and 15 reads as 3.
      const int h = datum.get_Hour() % 12;
      return h == 0 ? 12 : h;
    }
    case Segmentart::Minute: return datum.get_Minute();
    case Segmentart::Sekunde: return datum.get_Second();
    case Segmentart::Tageszeit: return datum.get_Hour() >= 12 ? 1 : 0;
    default: return 0;
  }
}

std::pair<std::int32_t, std::int32_t> Segmente::Bereich(Segmentart art, const DateTime& datum) noexcept {
  switch (art) {
    case Segmentart::Tag: {
      int j, m, t;
      datum.Datum(j, m, t);
      return {1, DateTime::TageImMonat(j, m)};
    }
    case Segmentart::Monat:
    case Segmentart::Monatsname: return {1, 12};
    case Segmentart::JahrKurz:
    case Segmentart::Jahr: return {1, 9999};
    case Segmentart::Stunde: return {0, 23};
    case Segmentart::Stunde12: return {1, 12};
    case Segmentart::Minute:
    case Segmentart::Sekunde: return {0, 59};
    case Segmentart::Tageszeit: return {0, 1};
    default: return {0, 0};
  }
}

DateTime Segmente::Datum(std::int32_t jahr, std::int32_t monat, std::int32_t tag, const DateTime& datum) noexcept {
  jahr = std::clamp(jahr, 1, 9999);
  monat = std::clamp(monat, 1, 12);
  // The day is clamped last because its limit needs a valid year and month: 31 January moved to
  // February 2023 becomes the 28th. After the three clamps the ticks lie in range, so the result
  // of AusTicks can be dereferenced.
  tag = std::clamp(tag, 1, DateTime::TageImMonat(jahr, monat));
  return *DateTime::AusTicks(DateTime::Tagesnummer(jahr, monat, tag) * TicksProTag + datum.get_TimeOfDay().get_Ticks(),
                             datum.get_Kind());
}

DateTime Segmente::Setze(Segmentart art, const DateTime& datum, std::int32_t zahl) noexcept {
  const auto [lo, hi] = Bereich(art, datum);
  const std::int32_t n = std::clamp(zahl, lo, hi);
  // Moves within the day or month never leave the range.
  auto Schiebe = [&](std::int64_t einheit) {
    // Adds just the difference, so the finer parts survive: minute 5 set at 10:45:30 moves by -40
    // minutes to 10:05:30.
    return *DateTime::AusTicks(datum.get_Ticks() + (n - Lies(art, datum)) * einheit, datum.get_Kind());
  };
  int j, m, t;
  datum.Datum(j, m, t);
  switch (art) {
    case Segmentart::Tag: return Schiebe(TicksProTag);
    case Segmentart::Stunde: return Schiebe(TicksProStunde);
    case Segmentart::Minute: return Schiebe(TicksProMinute);
    case Segmentart::Sekunde: return Schiebe(TicksProSekunde);
    case Segmentart::Monat:
    case Segmentart::Monatsname: return Datum(j, n, t, datum);
    case Segmentart::JahrKurz:
    case Segmentart::Jahr: return Datum(n, m, t, datum);
    case Segmentart::Stunde12: {
      const int stunde = datum.get_Hour();
      // 12 counts as 0 within its half of the day, and the half is kept: at 15:00, 12 gives 12:00
      // and 4 gives 16:00.
      const int neu = n % 12 + (stunde >= 12 ? 12 : 0);
      return *DateTime::AusTicks(datum.get_Ticks() + (neu - stunde) * TicksProStunde, datum.get_Kind());
    }
    case Segmentart::Tageszeit: {
      const int stunde = datum.get_Hour();
      if (n == 1 && stunde < 12) return *DateTime::AusTicks(datum.get_Ticks() + 12 * TicksProStunde, datum.get_Kind());
      if (n == 0 && stunde >= 12) return *DateTime::AusTicks(datum.get_Ticks() - 12 * TicksProStunde, datum.get_Kind());
      return datum;
    }
    default: return datum;
  }
}

DateTime Segmente::Dreh(Segmentart art, const DateTime& datum, std::int32_t schritt) noexcept {
  if (!IstBearbeitbar(art)) return datum;
  if (art == Segmentart::Tageszeit) return Setze(art, datum, 1 - Lies(art, datum));
  // 64 bits, so that a large step cannot overflow before the range check.
  const std::int64_t n = static_cast<std::int64_t>(Lies(art, datum)) + schritt;
  const auto [lo, hi] = Bereich(art, datum);
  if (art == Segmentart::JahrKurz || art == Segmentart::Jahr) {
    if (n < 1 || n > 9999) return datum;
    return Setze(art, datum, static_cast<std::int32_t>(n));
  }
  // A step past one end lands on the other end, not on a remainder: minute 58 stepped by 5 gives
  // 0, and the hour does not move.
  const std::int32_t ziel = n > hi ? lo : n < lo ? hi : static_cast<std::int32_t>(n);
  return Setze(art, datum, ziel);
}

}  // namespace ostrel::ui
