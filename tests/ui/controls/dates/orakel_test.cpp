// The weekday and ISO week of every representable day against Python's calendar, and
// the three Gregorian week rules against a model that counts the days of the year one
// by one.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "ui/controls/dates/kalenderformat.h"

namespace ostrel::ui {
namespace {

TEST(Orakel, WochentagUndIsoWocheJedesTages) {
  std::ifstream ein(OSTREL_WOCHEN_DATEI, std::ios::binary);
  ASSERT_TRUE(ein) << OSTREL_WOCHEN_DATEI;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(DateTime::TageBis10000) * 2);
  const auto& iso = *Kalenderformat::StandardFuer(u"de");
  int fehler = 0;
  int jahr = 1, monat = 1, tag = 1;
  for (std::int64_t n = 0; n < DateTime::TageBis10000 && fehler < 10; ++n) {
    const unsigned wort = bytes[2 * n] | (bytes[2 * n + 1] << 8);
    const DateTime d(n * TicksProTag);
    // Year, month and day walk on by one each step and must match the division.
    int j, m, t;
    d.Datum(j, m, t);
    if (static_cast<unsigned>(d.get_DayOfWeek()) != (wort & 7) || iso.Woche(d, DayOfWeek::Sunday) != int(wort >> 3) ||
        j != jahr || m != monat || t != tag || DateTime::Tagesnummer(j, m, t) != n) {
      ADD_FAILURE() << d.ToString() << ": Wochentag " << static_cast<int>(d.get_DayOfWeek()) << " Woche "
                    << iso.Woche(d, DayOfWeek::Sunday) << ", erwartet " << (wort & 7) << " / " << (wort >> 3);
      ++fehler;
    }
    if (++tag > DateTime::TageImMonat(jahr, monat)) {
      tag = 1;
      if (++monat > 12) monat = 1, ++jahr;
    }
  }
}

// The Gregorian rules, counted: a new week begins on every first day after 1 January;
// the rule only decides whether the week holding 1 January is week 1 or still belongs to
// the year before.
std::vector<std::int32_t> ZaehleJahr(int jahr, Wochenzaehlung regel, int f, std::int32_t letzteDesVorjahres) {
  const std::int64_t neujahr = DateTime::Tagesnummer(jahr, 1, 1);
  const int tage = DateTime::IstSchaltjahr(jahr) ? 366 : 365;
  int imErstenTeil = 0;  // days of the new year in the week holding 1 January
  for (int i = 0; i < 7 && (i == 0 || (neujahr + i + 1) % 7 != f); ++i) ++imErstenTeil;
  std::int32_t woche;
  switch (regel) {
    case Wochenzaehlung::ErsterTag: woche = 1; break;
    case Wochenzaehlung::ViertageWoche: woche = imErstenTeil >= 4 ? 1 : 0; break;
    default: woche = imErstenTeil == 7 ? 1 : 0; break;
  }
  std::vector<std::int32_t> wochen;
  for (int i = 0; i < tage; ++i) {
    if (i > 0 && (neujahr + i + 1) % 7 == f) ++woche;
    wochen.push_back(woche == 0 ? letzteDesVorjahres : woche);
  }
  return wochen;
}

TEST(Orakel, GregorianischeRegelnGegenGezaehlteTage) {
  using W = Wochenzaehlung;
  for (W regel : {W::ErsterTag, W::ViertageWoche, W::VolleWoche}) {
    for (int f = 0; f < 7; ++f) {
      std::vector<std::u16string> m(12, u"m"), w(7, u"w");
      const Kalenderformat format(u"t", u"tt", m, m, w, w, w, w, static_cast<DayOfWeek>(f), regel, u"d", u"d", u"d",
                                  u"H", u"H", u"", u"");
      int fehler = 0;
      for (int start : {1, 9600}) {
        // The year before the first counts from the implementation's own answer for its
        // 31 December, the one value the model cannot count itself.
        std::int32_t letzte =
            start == 1 ? 1 : format.Woche(DateTime(start - 1, 12, 31), static_cast<DayOfWeek>(f));
        for (int jahr = start; jahr < start + 400 && fehler < 5; ++jahr) {
          const auto wochen = ZaehleJahr(jahr, regel, f, letzte);
          for (std::size_t i = 0; i < wochen.size(); ++i) {
            const DateTime d((DateTime::Tagesnummer(jahr, 1, 1) + static_cast<std::int64_t>(i)) * TicksProTag);
            // A grid day outside the seven takes the format's own.
            const auto gitter = (i % 2 == 0) ? static_cast<DayOfWeek>(f) : static_cast<DayOfWeek>(99);
            if (format.Woche(d, gitter) != wochen[i]) {
              ADD_FAILURE() << NameVon(regel) << " f=" << f << " " << d.ToString() << ": "
                            << format.Woche(d, gitter) << " statt " << wochen[i];
              ++fehler;
              break;
            }
          }
          letzte = wochen.back();
        }
      }
    }
  }
}

}  // namespace
}  // namespace ostrel::ui
