/*
 * Works out which day, month or year a calendar cell stands for, and keeps a shown range
 * consistent. Monatsraster::Fuer fixes a month grid as a start in ticks; Tag, Zelle and
 * Wochennummer derive the rest from it by day arithmetic. Cells beyond the supported years yield
 * no value, so callers must test the result. The range rules work on whole days and return the
 * adjusted date.
 */
#include "ui/controls/dates/kalenderraster.h"

#include <exception>

#include "base/druckform.h"
#include "base/fehler.h"
#include "ui/controls/dates/kalenderformat.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

Monatsraster Monatsraster::Fuer(const DateTime& datum, DayOfWeek ersterTag) noexcept {
  int jahr, monat, tag;
  datum.Datum(jahr, monat, tag);
  const std::int64_t erster = DateTime::Tagesnummer(jahr, monat, 1);
  // Adding 7 before the second modulo folds negative values too: -1 gives 6.
  const int w = (static_cast<std::int32_t>(ersterTag) % 7 + 7) % 7;
  const int wochentagErster = static_cast<int>((erster + 1) % 7);
  const int c = (wochentagErster - w + 7) % 7;
  Monatsraster r;
  // A month that begins on the first weekday moves down a full row. January 0001 begins on a
  // Monday, so with Monday first c is 0, Versatz 7 and Beginn seven days below zero. Even 7 + 31 =
  // 38 cells fit into 42.
  r.Versatz = c == 0 ? 7 : c;
  r.Beginn = (erster - r.Versatz) * TicksProTag;
  r.Monatstage = DateTime::TageImMonat(jahr, monat);
  r.Art = datum.get_Kind();
  r.Wochenbeginn = static_cast<DayOfWeek>(w);
  return r;
}

std::optional<DateTime> Monatsraster::Tag(std::int32_t zelle) const noexcept {
  if (zelle < 0 || zelle >= Zellen) return std::nullopt;
  return DateTime::AusTicks(Beginn + static_cast<std::int64_t>(zelle) * TicksProTag, Art);
}

std::int32_t Monatsraster::Zelle(const DateTime& datum) const noexcept {
  // Beginn is a whole day (also below zero), so the division is exact.
  const std::int64_t i = datum.get_Ticks() / TicksProTag - Beginn / TicksProTag;
  return i >= 0 && i < Zellen ? static_cast<std::int32_t>(i) : -1;
}

std::int32_t Monatsraster::Wochennummer(std::int32_t zeile, const Kalenderformat& format) const noexcept {
  if (zeile < 0 || zeile >= Zeilen) return 0;
  std::int32_t s = Kalenderformat::ZeugenSpalte(format.get_Wochenzaehlung(), Wochenbeginn);
  std::int32_t erste = -1, letzte = -1;
  for (std::int32_t sp = 0; sp < 7; ++sp) {
    if (Tag(zeile * 7 + sp)) {
      if (erste < 0) erste = sp;
      letzte = sp;
    }
  }
  if (erste < 0) return 0;
  // Moves the deciding column onto a day that exists. With Monday first, 31 December 9999 is a
  // Friday in row 4, so letzte is 4 and a later column is pulled back to it.
  s = s < erste ? erste : s > letzte ? letzte : s;
  return format.Woche(*Tag(zeile * 7 + s), Wochenbeginn);
}

std::string Monatsraster::ToString() const {
  return Druckform("Monatsraster")
      .Feld("Beginn", Beginn)
      .Feld("Versatz", Versatz)
      .Feld("Monatstage", Monatstage)
      .Feld("Art", Art)
      .Feld("Wochenbeginn", Wochenbeginn)
      .Fertig();
}

std::optional<DateTime> Jahresraster::Monat(std::int32_t zelle) const noexcept {
  if (zelle < 0 || zelle > 11) return std::nullopt;
  return DateTime::Versuche(Jahreszahl, zelle + 1, 1, 0, 0, 0, Art);
}

std::string Jahresraster::ToString() const {
  return Druckform("Jahresraster").Feld("Jahreszahl", Jahreszahl).Feld("Art", Art).Fertig();
}

std::optional<std::int32_t> Jahrzehntraster::Jahr(std::int32_t zelle) const noexcept {
  if (zelle < 0 || zelle >= 12) return std::nullopt;
  // Added in 64 bits so that no start year overflows. From 9990, cell 10 gives 9999 and cell 11
  // gives 10000, which is refused.
  const std::int64_t j = static_cast<std::int64_t>(Anfangsjahr) + zelle - 1;
  if (j < 1 || j > 9999) return std::nullopt;
  return static_cast<std::int32_t>(j);
}

std::string Jahrzehntraster::ToString() const {
  return Druckform("Jahrzehntraster").Feld("Anfangsjahr", Anfangsjahr).Fertig();
}

std::optional<DateTime> Kalenderregeln::KoerziereStart(std::optional<DateTime> start,
                                                       std::optional<DateTime> grenze) noexcept {
  if (!start) return std::nullopt;
  DateTime s = start->get_Date();
  // Only moves the start earlier; without a start there is nothing to move.
  if (grenze && *grenze < s) s = grenze->get_Date();
  return s;
}

std::optional<DateTime> Kalenderregeln::KoerziereEnde(std::optional<DateTime> ende, std::optional<DateTime> start,
                                                      std::optional<DateTime> letzter) noexcept {
  if (!ende) return std::nullopt;
  DateTime e = ende->get_Date();
  if (start && *start > *ende) e = start->get_Date();
  if (letzter && *letzter > *ende) e = letzter->get_Date();
  return e;
}

DateTime Kalenderregeln::KoerziereAnzeige(const DateTime& datum, std::optional<DateTime> start,
                                          std::optional<DateTime> ende) noexcept {
  const DateTime d = datum.get_Date();
  // The start is tested first, so it wins for a date before it even if the end lies earlier still.
  if (start && d < *start) return start->get_Date();
  if (ende && d > *ende) return ende->get_Date();
  return d;
}

void Kalenderregeln::MeldeUeberlauf(std::string_view meldung) {
  SignalArgs::MeldeAusnahme(std::make_exception_ptr(UngueltigeOperation(std::string(meldung))));
}

DateTime Kalenderdienst::get_Heute() {
  try {
    return DateTime::get_Today();
  } catch (...) {
    SignalArgs::MeldeAusnahme(std::current_exception());
    // Stands in when the local clock fails, so callers still get a day of kind Local; near
    // midnight it can differ from the local day.
    return DateTime::get_UtcNow().get_Date().MitArt(DateTimeKind::Local);
  }
}

}  // namespace ostrel::ui
