/*
 * Drives the segmented date field through its static handlers for characters, keys and the wheel,
 * using hand-made event arguments. The fixture fixes the clock and time zone and collects what
 * reaches the application's handler for unhandled exceptions, so reports can be compared as text.
 * Most tests build a field, make one part active, send input and then look at the value, the
 * active part or the shown text. Those three can differ for a while, since typed digits may be
 * shown before they change the value.
 */
#include "ui/controls/dates/segmentfeld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/anwendung.h"

namespace ostrel::ui {
namespace {

// Today is 2025-06-15 (UTC) in every case.
std::int64_t Heute() { return DateTime(2025, 6, 15, 12, 0, 0).get_Ticks(); }

// The clock, the TZ variable and the exception handler reach beyond a single field. The clock that
// SetUp replaces is remembered in vorher_ and put back by TearDown, so later tests do not inherit
// the fixed day.
class Segmentfeldtest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    // Has to follow setenv, as tzset is what makes the C library take up the new TZ.
    tzset();
    vorher_ = DateTime::SetzeZeitquelle(&Heute);
    // Exceptions are kept as message texts and marked as handled, so a test can go on and check
    // both the report and the field's state afterwards.
    abo_ = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& e) {
      gemeldet.push_back(MeldungVon(e.Exception));
      e.Handled = true;
    });
  }
  void TearDown() override { DateTime::SetzeZeitquelle(vorher_); }

  // Format, pattern and value are in place before the template is applied. The format is German,
  // so tests that need other names replace it afterwards.
  std::shared_ptr<Segmentfeld> Feld(std::u16string muster, DateTime wert) {
    auto f = std::make_shared<Segmentfeld>();
    f->set_Kalenderformat(Kalenderformat::StandardFuer(u"de"));
    f->set_Muster(std::move(muster));
    f->set_Wert(wert);
    f->ApplyTemplate();
    return f;
  }
  // Sends one event per UTF-16 unit, which is enough for the letters and digits used here.
  static void Tippe(Segmentfeld& f, std::u16string_view zeichen) {
    for (char16_t c : zeichen) {
      TextInputEventArgs e(UIElement::TextInputEvent);
      e.Zeichen = c;
      Segmentfeld::Zeichen(f, e);
    }
  }
  // Returns whether the field took the key, so tests can tell a key it used from one it leaves to
  // others, such as Tab.
  static bool Druecke(Segmentfeld& f, Key k, ModifierKeys m = ModifierKeys::None) {
    KeyEventArgs e(UIElement::KeyDownEvent);
    e.Key = k;
    e.Modifikatoren = m;
    Segmentfeld::Taste(f, e);
    return e.get_Handled();
  }
  // The bar after each part makes the borders visible: "05|.|03|.|2024|".
  static std::u16string Texte(const Segmentfeld& f) {
    std::u16string s;
    for (int i = 0; i < f.get_TeilAnzahl(); ++i) s += f.TextVon(i) + u"|";
    return s;
  }

  std::vector<std::string> gemeldet;

 private:
  Zeitquelle vorher_ = nullptr;
  Abo abo_;
};

TEST_F(Segmentfeldtest, TeileZellenUndPositionen) {
  auto f = Feld(u"dd.MM.yyyy", DateTime(2024, 3, 5));
  ASSERT_EQ(f->get_TeilAnzahl(), 5);
  EXPECT_EQ(f->Teil(4).Art, Segmentart::Jahr);
  EXPECT_EQ(f->get_Aktiv(), 0);
  // Positions count editable parts only, starting at 1. The month has index 2 but is number 2 of
  // 3, and a literal gets 0 of 3.
  EXPECT_EQ(f->Position(0), std::make_pair(1, 3));
  EXPECT_EQ(f->Position(2), std::make_pair(2, 3));
  EXPECT_EQ(f->Position(4), std::make_pair(3, 3));
  EXPECT_EQ(f->Position(1), std::make_pair(0, 3));
  EXPECT_EQ(Texte(*f), u"05|.|03|.|2024|");
  ASSERT_EQ(f->get_ZellenAnzahl(), 5);
  EXPECT_EQ(f->Zelle(4)->get_Text()->get_Text(), u"2024");
  EXPECT_EQ(f->Zelle(1)->get_Feld(), f.get());
  EXPECT_EQ(f->Zahl(2), 3);
  EXPECT_EQ(f->Bereich(0), std::make_pair(1, 31));
  // An index past the end gives 0, an empty range or an empty text instead of an exception.
  EXPECT_EQ(f->Zahl(9), 0);
  EXPECT_EQ(f->Bereich(9), std::make_pair(0, 0));
  EXPECT_EQ(f->TextVon(9), u"");
  // A pattern change rebuilds the cells; the old ones are let go.
  auto alt = f->Zelle(0);
  // The copy in alt keeps the old cell alive through the rebuild, which is what allows a look at
  // its cleared pointer to the field.
  f->set_Muster(u"HH:mm");
  EXPECT_EQ(alt->get_Feld(), nullptr);
  EXPECT_EQ(f->get_ZellenAnzahl(), 3);
  EXPECT_EQ(Texte(*f), u"00|:|00|");
  // Without an own pattern: the format's short date.
  f->set_Muster(std::nullopt);
  EXPECT_EQ(f->get_WirksamesMuster(), u"dd.MM.yyyy");
}

// Editing starts at the day, index 2, because the weekday and the literal before it are skipped.
// Left and Right jump over literals in the same way, and activating the weekday directly changes
// nothing.
TEST_F(Segmentfeldtest, WochentagWirdNieAktiv) {
  auto f = Feld(u"dddd, d. MMMM yyyy", DateTime(2024, 3, 5));
  EXPECT_EQ(Texte(*f), u"Dienstag|, |5|. |März| |2024|");
  EXPECT_EQ(f->get_Aktiv(), 2);
  EXPECT_TRUE(Druecke(*f, Key::Right));
  EXPECT_EQ(f->get_Aktiv(), 4);
  EXPECT_TRUE(Druecke(*f, Key::Left));
  EXPECT_TRUE(Druecke(*f, Key::Left));  // no editable part before the day
  EXPECT_EQ(f->get_Aktiv(), 2);
  f->Aktiviere(0);
  EXPECT_EQ(f->get_Aktiv(), 2);
  EXPECT_FALSE(Druecke(*f, Key::Right, ModifierKeys::Control));
  EXPECT_FALSE(Druecke(*f, Key::Tab));
}

// A digit stays open while another one could still give a day in range; otherwise the field moves
// on to the next editable part, index 2. In May a 3 waits, since 30 is possible, but in February
// 2024 it moves on at once. A usable day is set immediately, even while the field waits for more.
TEST_F(Segmentfeldtest, ZiffernImTag) {
  struct Fall {
    DateTime von;
    std::u16string_view ziffern;
    std::int32_t tag, aktiv;
  };
  const Fall faelle[] = {
      {DateTime(2024, 5, 20), u"3", 3, 0},   // 30 could follow
      {DateTime(2024, 5, 20), u"5", 5, 2},   // nothing could follow
      {DateTime(2024, 2, 20), u"3", 3, 2},   // 30 exceeds 29
      {DateTime(2024, 5, 20), u"35", 5, 2},  // 35 exceeds 31: starts over with 5
      {DateTime(2024, 5, 20), u"00", 20, 0}, // below the range: nothing set
      {DateTime(2024, 5, 20), u"12", 12, 2},
      {DateTime(2024, 5, 20), u"0", 20, 0},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(Utf16ZuUtf8(fall.ziffern));
    auto f = Feld(u"dd.MM.yyyy", fall.von);
    Tippe(*f, fall.ziffern);
    EXPECT_EQ(f->get_Wert().get_Day(), fall.tag);
    EXPECT_EQ(f->get_Aktiv(), fall.aktiv);
  }
}

TEST_F(Segmentfeldtest, ZiffernImJahr) {
  auto kurz = Feld(u"dd.MM.yy", DateTime(2010, 5, 20));
  // In a two-digit year the first digit shows as "02" and waits; the second completes 24, which is
  // read as 2024.
  kurz->Aktiviere(4);
  Tippe(*kurz, u"2");
  EXPECT_EQ(kurz->TextVon(4), u"02");
  Tippe(*kurz, u"4");
  EXPECT_EQ(kurz->get_Wert(), DateTime(2024, 5, 20));

  auto lang = Feld(u"dd.MM.yyyy", DateTime(2010, 5, 20));
  lang->Aktiviere(4);
  // Unlike a day, an unfinished year shows in the cell but leaves the value at 2010 until it is
  // completed or closed.
  Tippe(*lang, u"7");
  EXPECT_EQ(lang->TextVon(4), u"0007");
  EXPECT_EQ(lang->get_Wert().get_Year(), 2010);
  EXPECT_TRUE(Druecke(*lang, Key::Right));  // the last part: the digits stay pending
  EXPECT_EQ(lang->get_Wert().get_Year(), 2010);
  // Enter closes the digits and yet reports itself as not handled, so it remains available to
  // others.
  EXPECT_FALSE(Druecke(*lang, Key::Enter));
  EXPECT_EQ(lang->get_Wert().get_Year(), 2007);
  Tippe(*lang, u"202");
  // The three digits are taken literally as the year 202; no century is added to a four-digit
  // part.
  EXPECT_FALSE(Druecke(*lang, Key::Enter));
  EXPECT_EQ(lang->get_Wert(), DateTime(202, 5, 20));
  // Raising the minimum moves a value that is now too low up to it at once.
  lang->set_Minimum(DateTime(1900, 1, 1));
  EXPECT_EQ(lang->get_Wert(), DateTime(1900, 1, 1));
  // On the way come 1, 19 and 199, all below the minimum. As they are only pending, nothing is
  // clamped, and the fourth digit sets 1999 without Enter.
  Tippe(*lang, u"1999");
  EXPECT_EQ(lang->get_Wert(), DateTime(1999, 1, 1));
}

TEST_F(Segmentfeldtest, TastenUndRad) {
  auto f = Feld(u"dd.MM.yyyy", DateTime(2024, 12, 10));
  f->Aktiviere(2);
  EXPECT_TRUE(Druecke(*f, Key::Up));
  EXPECT_EQ(f->get_Wert(), DateTime(2024, 1, 10));
  f->set_Wert(DateTime(2024, 1, 31));
  EXPECT_TRUE(Druecke(*f, Key::Up));
  EXPECT_EQ(f->get_Wert(), DateTime(2024, 2, 29));
  f->Aktiviere(4);
  f->set_Wert(DateTime(9999, 3, 1));
  EXPECT_TRUE(Druecke(*f, Key::Up));
  EXPECT_EQ(f->get_Wert(), DateTime(9999, 3, 1));
  // Home sets the active part to the low end of its range, here year 1, and leaves day and month
  // alone.
  EXPECT_TRUE(Druecke(*f, Key::Home));
  EXPECT_EQ(f->get_Wert(), DateTime(1, 3, 1));
  f->set_Maximum(DateTime(2030, 1, 1));
  EXPECT_TRUE(Druecke(*f, Key::End));  // 9999, then clamped to the maximum
  EXPECT_EQ(f->get_Wert(), DateTime(2030, 1, 1));
  // The field narrows the year's range by its maximum, whereas Segmente::Bereich alone would give
  // 1 to 9999.
  EXPECT_EQ(f->Bereich(4), std::make_pair(1, 2030));

  PointerWheelEventArgs rad(UIElement::PointerWheelChangedEvent);
  // A negative turn steps the active part down, from 2030 to 2029.
  rad.RadY = -120;
  Segmentfeld::RadGedreht(*f, rad);
  EXPECT_TRUE(rad.get_Handled());
  EXPECT_EQ(f->get_Wert(), DateTime(2029, 1, 1));

  // A locked field neither takes the key nor accepts the digit. The bounds can still be set from
  // code, and crossing them still throws.
  f->set_Gesperrt(true);
  EXPECT_FALSE(Druecke(*f, Key::Up));
  Tippe(*f, u"1");
  EXPECT_EQ(f->get_Wert(), DateTime(2029, 1, 1));
  EXPECT_THROW(f->set_Minimum(DateTime(2031, 1, 1)), ArgumentFehler);
  f->set_Minimum(DateTime(2000, 1, 1));
  EXPECT_THROW(f->set_Maximum(DateTime(1999, 12, 31)), ArgumentFehler);
}

TEST_F(Segmentfeldtest, BuchstabenInMonatUndTageszeit) {
  auto f = Feld(u"d. MMMM yyyy HH:mm tt", DateTime(2024, 1, 10, 15, 0, 0));
  f->Aktiviere(2);
  // Letters add up to a prefix: "m" finds März, the first match, and "ma" finds Mai. An "a" taken
  // alone would have led to April. The "x" fits no month and changes nothing.
  Tippe(*f, u"m");
  EXPECT_EQ(f->get_Wert().get_Month(), 3);
  Tippe(*f, u"a");
  EXPECT_EQ(f->get_Wert().get_Month(), 5);
  Tippe(*f, u"x");
  EXPECT_EQ(f->get_Wert().get_Month(), 5);
  f->Aktiviere(f->get_TeilAnzahl() - 1);
  EXPECT_EQ(f->Teil(f->get_Aktiv()).Art, Segmentart::Tageszeit);
  Tippe(*f, u"a");  // German: empty texts, so "A" means before noon
  EXPECT_EQ(f->get_Wert().get_Hour(), 3);
  Tippe(*f, u"x");
  EXPECT_EQ(f->get_Wert().get_Hour(), 3);
  // Capital letters work as well, and 3 o'clock returns to 15.
  Tippe(*f, u"P");
  EXPECT_EQ(f->get_Wert().get_Hour(), 15);
}

TEST_F(Segmentfeldtest, SegmentText) {
  auto f = Feld(u"dd.MMM.yyyy h tt", DateTime(2024, 5, 20, 9, 0, 0));
  f->set_Kalenderformat(Kalenderformat::StandardFuer(u"en"));
  f->SetzeSegmentText(0, u"  99999999999999  ");  // beyond 32 bits: saturated, then clamped
  EXPECT_EQ(f->get_Wert().get_Day(), 31);
  // Month texts match regardless of case, and the day follows the new month: 31 becomes 29 in
  // February 2024.
  f->SetzeSegmentText(2, u"feb");
  EXPECT_EQ(f->get_Wert(), DateTime(2024, 2, 29, 9, 0, 0));
  // The full name is accepted although the pattern shows the short one.
  f->SetzeSegmentText(2, u"DECEMBER");
  EXPECT_EQ(f->get_Wert().get_Month(), 12);
  // For a month shown by name "-3" is ignored; clamping it would have given January.
  f->SetzeSegmentText(2, u"-3");
  EXPECT_EQ(f->get_Wert().get_Month(), 12);
  f->SetzeSegmentText(f->get_TeilAnzahl() - 1, u"pm");
  EXPECT_EQ(f->get_Wert().get_Hour(), 21);
  // Neither a literal part nor an index past the end changes the value, which the full date below
  // confirms.
  f->SetzeSegmentText(1, u"5");  // a literal part
  f->SetzeSegmentText(40, u"5");
  EXPECT_EQ(f->get_Wert(), DateTime(2024, 12, 29, 21, 0, 0));
}

// Fields show two dashes whatever their run length, while literals stay. The value behind them is
// kept, so Up steps from the 20th to the 21st and ends the empty state.
TEST_F(Segmentfeldtest, LeerZeigtPlatzhalter) {
  auto f = Feld(u"ddd dd.MM", DateTime(2024, 5, 20));
  f->set_Leer(true);
  EXPECT_EQ(Texte(*f), u"--| |--|.|--|");
  EXPECT_TRUE(Druecke(*f, Key::Up));
  EXPECT_FALSE(f->get_Leer());
  EXPECT_EQ(Texte(*f), u"Di.| |21|.|05|");
}

TEST_F(Segmentfeldtest, WertGeaendertHoechstensAchtfachVerschachtelt) {
  auto f = Feld(u"dd.MM.yyyy", DateTime(2024, 5, 1));
  int rufe = 0;
  // The callback sets the value again and so calls itself through the field. The 1st call sees the
  // 10th, the 8th sees the 17th and sets the 18th; that last value is stored, but its callback is
  // dropped and reported once.
  f->set_WertGeaendert([&](Segmentfeld& feld) {
    ++rufe;
    feld.set_Wert(feld.get_Wert().AddDays(1));
  });
  f->set_Wert(DateTime(2024, 5, 10));
  EXPECT_EQ(rufe, 8);
  EXPECT_EQ(f->get_Wert(), DateTime(2024, 5, 18));
  EXPECT_EQ(gemeldet,
            std::vector<std::string>{
                "WertGeaendert wurde 8-mal verschachtelt ausgelöst; die weiteren Meldungen entfallen."});
  gemeldet.clear();
  // An exception from the callback ends up with the application's handler and not with the caller
  // of set_Wert; the new value stays.
  f->set_WertGeaendert([](Segmentfeld&) { throw UngueltigeOperation("im Rückruf"); });
  f->set_Wert(DateTime(2024, 5, 2));
  EXPECT_EQ(gemeldet, std::vector<std::string>{"im Rückruf"});
  EXPECT_EQ(f->get_Wert(), DateTime(2024, 5, 2));
}

// The test's f is the only owner, and the callback gives it up while the handler is still running.
// The handler therefore needs a reference of its own until it returns.
TEST_F(Segmentfeldtest, RueckrufLaesstSeinFeldFallen) {
  auto f = Feld(u"dd.MM.yyyy", DateTime(2024, 5, 1));
  std::weak_ptr<Segmentfeld> schwach = f;
  Segmentfeld* roh = f.get();
  f->set_WertGeaendert([&](Segmentfeld&) { f.reset(); });
  // A 5 sets the day at once and so triggers the callback. Type just one digit here: a second
  // would go to a field that no longer exists.
  Tippe(*roh, u"5");  // only the typing itself still holds the field
  EXPECT_TRUE(schwach.expired());
}

TEST_F(Segmentfeldtest, UeberlangesMusterWirdGemeldet) {
  std::u16string muster;
  for (int i = 0; i < 20; ++i) muster += u"d.";
  auto f = Feld(muster, DateTime(2024, 5, 1));
  // The field shows the first 32 of the 40 parts and stays usable; the cut is passed to the
  // application's handler as a message.
  EXPECT_EQ(f->get_TeilAnzahl(), 32);
  EXPECT_FALSE(gemeldet.empty());
  EXPECT_EQ(gemeldet.back(), "Das Muster hat mehr als 32 Teile; gezeigt werden die ersten 32.");
}

}  // namespace
}  // namespace ostrel::ui
