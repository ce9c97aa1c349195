/*
 * Checks calendar arithmetic and formatting with RapidCheck, which draws random inputs for each
 * property and shrinks a failing one. The month grid, the pattern formatter and the segment
 * stepper are each held to a law instead of fixed results: a mapping is undone by its inverse, or
 * a whole equals its parts. The properties share no state.
 */
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include "ui/controls/dates/kalenderformat.h"
#include "ui/controls/dates/kalenderraster.h"

namespace ostrel::ui {
namespace {

RC_GTEST_PROP(Monatsraster, ZelleUndTagSindUmkehrungen, ()) {
  const int jahr = *rc::gen::inRange(1, 10000);
  const int monat = *rc::gen::inRange(1, 13);
  // inRange leaves out its upper end. These values run from -20 to 19 and so leave the range 0 to
  // 6, which is why the weekday check below starts from r.Wochenbeginn and not from erster.
  const int erster = *rc::gen::inRange(-20, 20);
  const auto r = Monatsraster::Fuer(DateTime(jahr, monat, 1), static_cast<DayOfWeek>(erster));
  // Cell 0 never shows the 1st: a month that starts on the grid's first weekday gets offset 7, not
  // 0. March 2024 starts on a Friday, so a Monday grid gives 4.
  RC_ASSERT(r.Versatz >= 1 && r.Versatz <= 7);
  for (int i = 0; i < Monatsraster::Zellen; ++i) {
    if (const auto tag = r.Tag(i)) {
      RC_ASSERT(r.Zelle(*tag) == i);
      RC_ASSERT(static_cast<int>(tag->get_DayOfWeek()) == (static_cast<int>(r.Wochenbeginn) + i) % 7);
    }
  }
  RC_ASSERT(*r.Tag(r.Versatz) == DateTime(jahr, monat, 1));
}

RC_GTEST_PROP(Kalenderformat, EinzelfelderErgebenDasGanzeMuster, ()) {
  // A pattern made of fields and separators formats as its parts formatted one by one.
  static const char16_t* felder[] = {u"d", u"dd", u"ddd", u"dddd", u"M", u"MM", u"MMM", u"MMMM", u"y", u"yy",
                                     u"yyyy", u"yyyyy", u"H", u"HH", u"h", u"hh", u"m", u"mm", u"s", u"ss", u"t",
                                     u"tt"};
  const auto& f = *Kalenderformat::Vorlagen()[*rc::gen::inRange<std::size_t>(0, Kalenderformat::AnzahlVorlagen)];
  const DateTime d(*rc::gen::inRange<std::int64_t>(0, DateTime::HoechsteTicks + 1));
  const int n = *rc::gen::inRange(1, 8);
  std::u16string muster, erwartet;
  for (int i = 0; i < n; ++i) {
    const std::u16string feld = felder[*rc::gen::inRange<std::size_t>(0, std::size(felder))];
    muster += feld;
    // The separator keeps neighbouring fields apart; without it d followed by dd would read as
    // ddd.
    muster += u'/';
    erwartet += f.Formatiere(d, feld);
    erwartet += u'/';
  }
  RC_ASSERT(f.Formatiere(d, muster) == erwartet);
}

}  // namespace
}  // namespace ostrel::ui

#include "ui/controls/dates/segmente.h"

namespace ostrel::ui {
namespace {

RC_GTEST_PROP(Segmente, DrehHinUndZurueck, ()) {
  const auto art = static_cast<Segmentart>(*rc::gen::inRange(0, 12));
  const DateTime d(*rc::gen::inRange<std::int64_t>(0, DateTime::HoechsteTicks + 1), DateTimeKind::Local);
  const DateTime hin = Segmente::Dreh(art, d, 1);
  RC_ASSERT(hin.get_Kind() == DateTimeKind::Local);
  RC_ASSERT(hin.get_TimeOfDay() == d.get_TimeOfDay() || art == Segmentart::Stunde || art == Segmentart::Stunde12 ||
            art == Segmentart::Minute || art == Segmentart::Sekunde || art == Segmentart::Tageszeit);
  // Wherever a day was lowered (31 January to February) or a year stayed at its end,
  // the way back differs; everywhere else it returns the date.
  if (hin.get_Day() == d.get_Day() || art == Segmentart::Tag) {
    // Skipped only when an editable segment did not move: a year at its upper end stays put going
    // up, but would still go down.
    if (hin != d || !Segmente::IstBearbeitbar(art)) RC_ASSERT(Segmente::Dreh(art, hin, -1) == d);
  }
}

}  // namespace
}  // namespace ostrel::ui
