/*
 * Checks the date arithmetic behind a calendar (month, year and decade grids, week numbers, the
 * coercion of its limits) and the timer that tells calendars a new day has begun. The grid tests
 * are pure calculation on fixed dates. The day-change tests depend on process-wide state, so Zone
 * swaps in a time zone and a fixed current time and puts the old ones back. DispatcherFall adds a
 * dispatcher with a hand-moved clock to that; calendars register while it lives, and Tick lets the
 * timer fall due without waiting.
 */
#include "ui/controls/dates/kalenderraster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "ui/controls/dates/kalenderformat.h"
#include "ui/controls/dates/tageswechsel.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"
#include "ui/core/uhr.h"

namespace ostrel::ui {
namespace {

// Looks a template up by its exact name and throws when there is none, so a missing template fails
// the test instead of comparing against another culture's week rule.
const Kalenderformat& Format(std::u16string_view name) {
  for (const auto& f : Kalenderformat::Vorlagen()) {
    if (f->get_Name() == name) return *f;
  }
  throw std::runtime_error("keine Vorlage");
}

TEST(Monatsraster, MaerzUndApril2024) {
  const auto maerz = Monatsraster::Fuer(DateTime(2024, 3, 17, 15, 0, 0, DateTimeKind::Local), DayOfWeek::Monday);
  // 1 March 2024 is a Friday, so with weeks from Monday four February days precede it. Cell n is
  // the first of the month plus n - 4 days: cell 0 is 26 February and cell 41, the last of six
  // rows, is 7 April.
  EXPECT_EQ(maerz.Versatz, 4);
  EXPECT_EQ(maerz.Monatstage, 31);
  EXPECT_EQ(maerz.Art, DateTimeKind::Local);
  EXPECT_EQ(*maerz.Tag(0), DateTime(2024, 2, 26));
  EXPECT_EQ(maerz.Tag(0)->get_Kind(), DateTimeKind::Local);
  EXPECT_EQ(*maerz.Tag(4), DateTime(2024, 3, 1));
  EXPECT_EQ(*maerz.Tag(41), DateTime(2024, 4, 7));
  EXPECT_FALSE(maerz.Tag(42));
  EXPECT_FALSE(maerz.Tag(-1));
  // The time of day plays no part in finding the cell; only a date outside the 42 shown gives -1.
  EXPECT_EQ(maerz.Zelle(DateTime(2024, 3, 1, 23, 59, 59)), 4);
  EXPECT_EQ(maerz.Zelle(DateTime(2024, 4, 8)), -1);
  EXPECT_EQ(maerz.Zelle(DateTime(2024, 2, 25)), -1);

  const auto april = Monatsraster::Fuer(DateTime(2024, 4, 1), DayOfWeek::Monday);
  // 1 April 2024 is itself a Monday, yet the offset is 7 and not 0: the grid then opens with a
  // whole row of the previous month.
  EXPECT_EQ(april.Versatz, 7);
  EXPECT_EQ(*april.Tag(0), DateTime(2024, 3, 25));
  EXPECT_EQ(april.Zelle(DateTime(2024, 4, 1)), 7);
  // Any first day folds into 0..6.
  EXPECT_EQ(Monatsraster::Fuer(DateTime(2024, 4, 1), static_cast<DayOfWeek>(-6)), april);
  // Both -6 and 8 reduce to 1, which is Monday, so the grids must equal the one above.
  EXPECT_EQ(Monatsraster::Fuer(DateTime(2024, 4, 1), static_cast<DayOfWeek>(8)), april);
  EXPECT_EQ(Monatsraster::Fuer(DateTime(2024, 3, 1), DayOfWeek::Sunday).Versatz, 5);
}

TEST(Monatsraster, AnDenEndenDesBereichs) {
  const auto anfang = Monatsraster::Fuer(DateTime(1, 1, 1), DayOfWeek::Sunday);
  EXPECT_EQ(anfang.Versatz, 1);  // 0001-01-01 is a Monday
  // Cell 0 would be the day before the earliest date. The start may go below zero, and the cells
  // before the range come back empty instead of failing.
  EXPECT_LT(anfang.Beginn, 0);
  EXPECT_FALSE(anfang.Tag(0));
  EXPECT_EQ(*anfang.Tag(1), DateTime(1, 1, 1));
  const auto montags = Monatsraster::Fuer(DateTime(1, 1, 1), DayOfWeek::Monday);
  EXPECT_EQ(montags.Versatz, 7);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(montags.Tag(i)) << i;
  EXPECT_EQ(montags.Zelle(DateTime(1, 1, 1)), 7);

  const auto ende = Monatsraster::Fuer(DateTime(9999, 12, 31), DayOfWeek::Monday);
  // 1 December 9999 is a Wednesday, so the offset is 2 and the 31st lands in cell 32; cells 33 to
  // 41 would be in the year 10000 and stay empty.
  const int letzte = ende.Zelle(DateTime(9999, 12, 31));
  ASSERT_GE(letzte, 0);
  EXPECT_EQ(ende.Tag(letzte)->get_Day(), 31);
  for (int i = letzte + 1; i < 42; ++i) EXPECT_FALSE(ende.Tag(i)) << i;
}

TEST(Monatsraster, Wochennummern) {
  // ISO with Sunday first: each row's Thursday decides.
  const auto jan = Monatsraster::Fuer(DateTime(2021, 1, 1), DayOfWeek::Sunday);
  const auto& de = Format(u"de-CH");
  EXPECT_EQ(jan.Wochennummer(0, de), 53);  // 2020-12-27 … 2021-01-02, Thursday 12-31
  EXPECT_EQ(jan.Wochennummer(1, de), 1);
  // Row 5 starts on 31 January; its Thursday is 4 February, in ISO week 5. Rows run from 0 to 5,
  // and 0 is the answer for any other row.
  EXPECT_EQ(jan.Wochennummer(5, de), 5);
  EXPECT_EQ(jan.Wochennummer(6, de), 0);
  EXPECT_EQ(jan.Wochennummer(-1, de), 0);
  const auto& us = Format(u"en-US");
  EXPECT_EQ(jan.Wochennummer(0, us), 1);  // the last day of the row, 2021-01-02
  EXPECT_EQ(jan.Wochennummer(1, us), 2);
  // A row whose Thursday is empty uses the nearest day with a date.
  const auto anfang = Monatsraster::Fuer(DateTime(1, 1, 1), DayOfWeek::Monday);
  EXPECT_EQ(anfang.Wochennummer(0, de), 0);  // no day at all
  EXPECT_EQ(anfang.Wochennummer(1, de), 1);
  const auto ende = Monatsraster::Fuer(DateTime(9999, 12, 1), DayOfWeek::Sunday);
  // 9999-12-31 is a Friday: its row runs Sunday 26 … Friday 31, then empty.
  EXPECT_EQ(ende.Wochennummer(5, de), 0);
  // The offset is 3, so row 4 starts on 26 December and its Thursday, the 30th, still exists. Row
  // 5 would start on 2 January 10000 and has no date to number.
  EXPECT_EQ(ende.Wochennummer(4, de), 52);
}

TEST(Jahresraster, MonateUndJahrzehnte) {
  const auto jahr = Jahresraster::Fuer(DateTime(2024, 7, 9, 10, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(jahr.Jahreszahl, 2024);
  EXPECT_EQ(*jahr.Monat(0), DateTime(2024, 1, 1));
  EXPECT_EQ(jahr.Monat(11)->get_Kind(), DateTimeKind::Utc);
  EXPECT_EQ(*jahr.Monat(11), DateTime(2024, 12, 1));
  EXPECT_FALSE(jahr.Monat(12));
  EXPECT_FALSE(jahr.Monat(-1));

  EXPECT_EQ(Jahrzehntraster::Fuer(DateTime(2024, 1, 1)).Anfangsjahr, 2020);
  // Cell i holds the year Anfangsjahr - 1 + i, so a decade starting at 0 has -1 and 0 in its first
  // two cells, both outside the range, and year 1 in the third.
  const Jahrzehntraster null{0};
  EXPECT_FALSE(null.Jahr(0));
  EXPECT_FALSE(null.Jahr(1));
  EXPECT_EQ(null.Jahr(2), 1);
  const Jahrzehntraster ende{9990};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(ende.Jahr(i), 9989 + i);
  EXPECT_FALSE(ende.Jahr(11));
  EXPECT_FALSE(ende.Jahr(12));
  EXPECT_EQ(Jahrzehntraster{2020}.ToString(), "Jahrzehntraster { Anfangsjahr = 2020 }");
}

TEST(Kalenderregeln, Koerzierungen) {
  using O = std::optional<DateTime>;
  const DateTime a(2024, 1, 10, 8, 0, 0), b(2024, 1, 20, 9, 0, 0), c(2024, 1, 15, 10, 0, 0);
  // The third date wins over the second when the first lies before both: 10, 20 and 15 give 15,
  // and 20 comes out only without a third. A first date past both stays, an empty one stays empty,
  // and results lose their time of day.
  EXPECT_EQ(Kalenderregeln::KoerziereEnde(a, b, c), O(DateTime(2024, 1, 15)));
  EXPECT_EQ(Kalenderregeln::KoerziereEnde(a, b, std::nullopt), O(DateTime(2024, 1, 20)));
  EXPECT_EQ(Kalenderregeln::KoerziereEnde(b, a, c), O(DateTime(2024, 1, 20)));
  EXPECT_EQ(Kalenderregeln::KoerziereEnde(std::nullopt, a, c), O());
  EXPECT_EQ(Kalenderregeln::KoerziereStart(b, c), O(DateTime(2024, 1, 15)));
  EXPECT_EQ(Kalenderregeln::KoerziereStart(a, c), O(DateTime(2024, 1, 10)));
  EXPECT_EQ(Kalenderregeln::KoerziereStart(std::nullopt, c), O());
  EXPECT_EQ(Kalenderregeln::KoerziereAnzeige(c, b, std::nullopt), DateTime(2024, 1, 20));
  EXPECT_EQ(Kalenderregeln::KoerziereAnzeige(b, std::nullopt, c), DateTime(2024, 1, 15));
  EXPECT_EQ(Kalenderregeln::KoerziereAnzeige(c, a, b), DateTime(2024, 1, 15));

  std::vector<std::string> gemeldet;
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& e) {
    gemeldet.push_back(std::string(ArtVon(e.Exception)) + ": " + MeldungVon(e.Exception));
    e.Handled = true;
  });
  // The overflow is not thrown at the caller; it arrives at the application's handler as an
  // UngueltigeOperation carrying the given text.
  Kalenderregeln::MeldeUeberlauf("zu weit");
  EXPECT_EQ(gemeldet, std::vector<std::string>{"UngueltigeOperation: zu weit"});
}

// Fixed "now" and zone for the day-change arithmetic.
std::int64_t gJetzt = 0;
std::int64_t FesteZeit() { return gJetzt; }

// Holds a time zone and a fixed UTC time for one scope. The old TZ is copied into a string because
// setenv may invalidate what getenv returned, and tzset must follow each change for the C library
// to notice it. Use one at a time: gJetzt is shared and is not put back.
struct Zone {
  std::optional<std::string> vorher;
  Zeitquelle quelleVorher;
  explicit Zone(const char* tz, DateTime jetztUtc) {
    if (const char* v = std::getenv("TZ")) vorher = v;
    setenv("TZ", tz, 1);
    tzset();
    gJetzt = jetztUtc.get_Ticks();
    quelleVorher = DateTime::SetzeZeitquelle(&FesteZeit);
  }
  ~Zone() {
    DateTime::SetzeZeitquelle(quelleVorher);
    if (vorher) {
      setenv("TZ", vorher->c_str(), 1);
    } else {
      // A TZ that was unset before must be removed again; an empty value would not mean the same.
      unsetenv("TZ");
    }
    tzset();
  }
};

TEST(Tageswechsel, BisZurNaechstenMitternacht) {
  struct Fall {
    const char* tz;
    DateTime jetztUtc;
    Zeitspanne erwartet;
  };
  // Each expected span runs to one second past the start of the next local day. Zurich: 10:00 UTC
  // is 11:00 local, hence 13 hours and a second. São Paulo: 15:00 UTC is 12:00 local, and the next
  // day starts at 01:00 -02:00, which is 03:00 UTC, hence 12 hours and a second.
  const Fall faelle[] = {
      {"UTC", DateTime(2024, 3, 5, 10, 0, 0), Zeitspanne::AusStunden(14) + Zeitspanne::AusSekunden(1)},
      {"UTC", DateTime(2024, 3, 5, 23, 59, 59), Zeitspanne::AusSekunden(2)},
      {"Europe/Zurich", DateTime(2024, 3, 5, 10, 0, 0), Zeitspanne::AusStunden(13) + Zeitspanne::AusSekunden(1)},
      // 2018-11-04 00:00 does not exist in São Paulo (the clock jumps to 01:00, -02:00).
      {"America/Sao_Paulo", DateTime(2018, 11, 3, 15, 0, 0), Zeitspanne::AusStunden(12) + Zeitspanne::AusSekunden(1)},
      // The day after has a midnight again, 23 hours later.
      {"America/Sao_Paulo", DateTime(2018, 11, 4, 3, 0, 0), Zeitspanne::AusStunden(23) + Zeitspanne::AusSekunden(1)},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.tz) + " " + f.jetztUtc.ToString());
    Zone z(f.tz, f.jetztUtc);
    EXPECT_EQ(Tageswechsel::BisNaechsteMitternacht(), f.erwartet);
  }
  {
    Zone z("America/Sao_Paulo", DateTime(2018, 11, 3, 15, 0, 0));
    EXPECT_TRUE(DateTime::IstUngueltigeOrtszeit(DateTime(2018, 11, 4, 0, 30, 0)));
    EXPECT_FALSE(DateTime::IstUngueltigeOrtszeit(DateTime(2018, 11, 4, 1, 0, 0)));
    EXPECT_EQ(Kalenderdienst::get_Heute(), DateTime(2018, 11, 3));
    EXPECT_EQ(Kalenderdienst::get_Heute().get_Kind(), DateTimeKind::Local);
  }
  {
    // Clamped to 25 hours at the end of the range, never below one second.
    Zone z("UTC", DateTime(9999, 12, 31, 12, 0, 0));
    const auto i = Tageswechsel::BisNaechsteMitternacht();
    EXPECT_GE(i, Tageswechsel::KuerzestesIntervall);
    EXPECT_LE(i, Tageswechsel::LaengstesIntervall);
  }
}

class HandUhr : public Uhr {
 public:
  std::int64_t jetzt = 1000;
  std::int64_t Jetzt() override { return jetzt; }
  // No wake-up is ever scheduled; timers run only when a test moves jetzt and calls Abarbeiten
  // itself.
  void WeckeUm(std::int64_t, Dispatcher&) override {}
  void Loese(Dispatcher&) override {}
};

struct Kalender : ITageswechselZiel {
  int geprueft = 0;
  bool wirft = false;
  void PruefeHeute() override {
    ++geprueft;
    if (wirft) throw UngueltigeOperation("Prüfung fehlgeschlagen");
  }
};

// zone is declared first and so destroyed last: the dispatcher is created and disposed of while
// the fixed time still applies.
struct DispatcherFall {
  Zone zone{"UTC", DateTime(2024, 3, 5, 23, 59, 0)};  // 61 s to the tick
  std::shared_ptr<HandUhr> uhr = std::make_shared<HandUhr>();
  std::shared_ptr<Dispatcher> d = Dispatcher::Erzeuge(uhr);
  ~DispatcherFall() { d->Dispose(); }
  void Tick() {
    // Only the dispatcher's clock moves, in milliseconds. The calendar time stays at 23:59:00.
    uhr->jetzt += 61'000;
    d->Abarbeiten();
  }
};

TEST(Tageswechsel, EineReferenzFuerZweiAnmeldungen) {
  DispatcherFall f;
  auto k = std::make_shared<Kalender>();
  Tageswechsel::Melde(k);
  // Registering the same object again adds nothing, so one tick checks it once.
  Tageswechsel::Melde(k);
  EXPECT_EQ(Tageswechsel::AngemeldetHier(), 1u);
  EXPECT_TRUE(Tageswechsel::TimerLaeuftHier());
  f.Tick();
  EXPECT_EQ(k->geprueft, 1);
  EXPECT_TRUE(Tageswechsel::TimerLaeuftHier());  // re-armed for the next midnight
  EXPECT_THROW(Tageswechsel::Melde(nullptr), NullArgumentFehler);
}

TEST(Tageswechsel, EinFehlerHaeltDieAnderenNichtAuf) {
  DispatcherFall f;
  std::vector<std::string> gemeldet;
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& e) {
    gemeldet.push_back(MeldungVon(e.Exception));
    e.Handled = true;
  });
  auto a = std::make_shared<Kalender>();
  auto b = std::make_shared<Kalender>();
  // The calendar that throws is registered first; b must still be checked, the error reported, and
  // the timer armed again.
  a->wirft = true;
  Tageswechsel::Melde(a);
  Tageswechsel::Melde(b);
  f.Tick();
  EXPECT_EQ(a->geprueft, 1);
  EXPECT_EQ(b->geprueft, 1);
  EXPECT_EQ(gemeldet, std::vector<std::string>{"Prüfung fehlgeschlagen"});
  EXPECT_TRUE(Tageswechsel::TimerLaeuftHier());
}

TEST(Tageswechsel, EinFallengelassenerKalenderBeendetDenEintrag) {
  // Counts are compared with this starting value, not with zero, so entries from elsewhere do not
  // matter.
  const auto vorher = Tageswechsel::Eintraege();
  {
    DispatcherFall f;
    auto k = std::make_shared<Kalender>();
    Tageswechsel::Melde(k);
    EXPECT_EQ(Tageswechsel::Eintraege(), vorher + 1);
    // Registration does not keep a calendar alive. The next tick finds it gone, removes the entry
    // and leaves no timer running.
    k.reset();  // dropped while registered
    f.Tick();
    EXPECT_EQ(Tageswechsel::Eintraege(), vorher);
    EXPECT_FALSE(Tageswechsel::TimerLaeuftHier());
  }
  {
    DispatcherFall f;
    auto k = std::make_shared<Kalender>();
    Tageswechsel::Melde(k);
    EXPECT_EQ(Tageswechsel::Eintraege(), vorher + 1);
  }  // the dispatcher ends: its entry goes
  EXPECT_EQ(Tageswechsel::Eintraege(), vorher);
  // Without a dispatcher nothing happens.
  auto k = std::make_shared<Kalender>();
  Tageswechsel::Melde(k);
  EXPECT_EQ(Tageswechsel::Eintraege(), vorher);
}

}  // namespace
}  // namespace ostrel::ui
