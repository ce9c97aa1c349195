/*
 * Pins down how a date pattern is cut into parts and how one part of a date is read, bounded, set
 * and stepped. The first test checks the cutting. The other two call the date functions with a
 * part kind and a whole DateTime and compare the whole result, so a change that leaks into a
 * neighbouring field fails. Nothing is kept between calls: the splitter writes to a buffer the
 * caller owns, and the date functions return a new value.
 */
#include "ui/controls/dates/segmente.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/text.h"

namespace ostrel::ui {
namespace {

using A = Segmentart;

// Copies just the first Anzahl entries of the fixed buffer, so comparing vectors also checks the
// count. The overflow flag is written only if the caller asks for it.
std::vector<Segmentteil> Teile(std::u16string_view muster, bool* ueberlauf = nullptr) {
  std::array<Segmentteil, Segmente::HoechsteTeile> puffer{};
  const auto z = Segmente::Zerlege(muster, puffer);
  if (ueberlauf) *ueberlauf = z.Ueberlauf;
  return {puffer.begin(), puffer.begin() + z.Anzahl};
}

// Parts lie end to end as half-open ranges: in "dd.MM.yyyy" the day is 0 to 2, the dot 2 to 3 and
// the month 3 to 5. The last number is the run length, which is 0 for a literal.
TEST(Segmente, ZerlegeFasstTextZusammen) {
  EXPECT_EQ(Teile(u"dd.MM.yyyy"), (std::vector<Segmentteil>{{A::Tag, 0, 2, 2},
                                                             {A::Literal, 2, 3, 0},
                                                             {A::Monat, 3, 5, 2},
                                                             {A::Literal, 5, 6, 0},
                                                             {A::Jahr, 6, 10, 4}}));
  // The run length picks the kind: "dddd" is the weekday and "d" the day, "MMMM" the month's name.
  // Neighbouring literal characters join, so ", " is one part from 4 to 6.
  EXPECT_EQ(Teile(u"dddd, d. MMMM yyyy"), (std::vector<Segmentteil>{{A::Wochentag, 0, 4, 4},
                                                                     {A::Literal, 4, 6, 0},
                                                                     {A::Tag, 6, 7, 1},
                                                                     {A::Literal, 7, 9, 0},
                                                                     {A::Monatsname, 9, 13, 4},
                                                                     {A::Literal, 13, 14, 0},
                                                                     {A::Jahr, 14, 18, 4}}));
  // Case matters here: "h" is the 12-hour clock where "HH" below is the 24-hour one, and "mm"
  // means minutes where "MM" means the month.
  EXPECT_EQ(Teile(u"h:mm:ss tt"), (std::vector<Segmentteil>{{A::Stunde12, 0, 1, 1},
                                                             {A::Literal, 1, 2, 0},
                                                             {A::Minute, 2, 4, 2},
                                                             {A::Literal, 4, 5, 0},
                                                             {A::Sekunde, 5, 7, 2},
                                                             {A::Literal, 7, 8, 0},
                                                             {A::Tageszeit, 8, 10, 2}}));
  // Quotes stay inside the literal's range; whole-year mode takes any run of "y".
  EXPECT_EQ(Teile(u"'KW' \\d yyyyyyy M/yy HH"),
            (std::vector<Segmentteil>{{A::Literal, 0, 8, 0},
                                      {A::Jahr, 8, 15, 7},
                                      {A::Literal, 15, 16, 0},
                                      {A::Monat, 16, 17, 1},
                                      {A::Literal, 17, 18, 0},
                                      {A::JahrKurz, 18, 20, 2},
                                      {A::Literal, 20, 21, 0},
                                      {A::Stunde, 21, 23, 2}}));
  // Starts as true, so the check below passes only if the call really reports false.
  bool ueberlauf = true;
  EXPECT_EQ(Teile(u"MMM", &ueberlauf).size(), 1u);
  EXPECT_FALSE(ueberlauf);
  // Overflow is not an error: of the 40 parts the first 32 are kept and the flag says that the
  // rest was dropped.
  std::u16string viele;
  for (int i = 0; i < 20; ++i) viele += u"d.";  // 40 parts
  EXPECT_EQ(Teile(viele, &ueberlauf).size(), 32u);
  EXPECT_TRUE(ueberlauf);
  // Ten "d" in a row: a run of this letter is cut after four, giving 4 + 4 + 2, and the dot is the
  // fourth part.
  viele = std::u16string(16, u'd').substr(0, 8) + u"dd.";  // "dddd","dddd","dd","." : 4
  EXPECT_EQ(Teile(viele, &ueberlauf).size(), 4u);
}

// For one fixed moment each row gives the number read, the allowed range, a number to set and the
// date that must come out. Numbers outside the range are clamped, not refused: day 40 becomes 31,
// month 0 becomes 1 and year 12000 becomes 9999.
TEST(Segmente, LesenBereichSetzen) {
  const DateTime d(2024, 1, 31, 13, 45, 30, DateTimeKind::Local);
  struct Fall {
    A art;
    std::int32_t gelesen, lo, hi, zahl;
    DateTime gesetzt;
  };
  // Setting a part may have to pull the day back: month 2 on 31 January 2024 gives 29 February.
  // The 12-hour part keeps its half of the day, so at 13:45 an 11 means 23:45 and a 12 means
  // 12:45. Tageszeit 0 or 1 moves the hour between the halves, 13 to 1. Literal and Wochentag read
  // 0 and leave the date as it is.
  const Fall faelle[] = {
      {A::Tag, 31, 1, 31, 5, DateTime(2024, 1, 5, 13, 45, 30)},
      {A::Tag, 31, 1, 31, 40, DateTime(2024, 1, 31, 13, 45, 30)},
      {A::Monat, 1, 1, 12, 2, DateTime(2024, 2, 29, 13, 45, 30)},
      {A::Monatsname, 1, 1, 12, 0, DateTime(2024, 1, 31, 13, 45, 30)},
      {A::Jahr, 2024, 1, 9999, 2023, DateTime(2023, 1, 31, 13, 45, 30)},
      {A::JahrKurz, 2024, 1, 9999, 12000, DateTime(9999, 1, 31, 13, 45, 30)},
      {A::Stunde, 13, 0, 23, 2, DateTime(2024, 1, 31, 2, 45, 30)},
      {A::Stunde12, 1, 1, 12, 12, DateTime(2024, 1, 31, 12, 45, 30)},
      {A::Stunde12, 1, 1, 12, 11, DateTime(2024, 1, 31, 23, 45, 30)},
      {A::Minute, 45, 0, 59, 0, DateTime(2024, 1, 31, 13, 0, 30)},
      {A::Sekunde, 30, 0, 59, 59, DateTime(2024, 1, 31, 13, 45, 59)},
      {A::Tageszeit, 1, 0, 1, 0, DateTime(2024, 1, 31, 1, 45, 30)},
      {A::Tageszeit, 1, 0, 1, 1, DateTime(2024, 1, 31, 13, 45, 30)},
      {A::Literal, 0, 0, 0, 7, d},
      {A::Wochentag, 0, 0, 0, 3, d},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(NameVon(f.art)) + " " + std::to_string(f.zahl));
    EXPECT_EQ(Segmente::Lies(f.art, d), f.gelesen);
    EXPECT_EQ(Segmente::Bereich(f.art, d), std::make_pair(f.lo, f.hi));
    const DateTime neu = Segmente::Setze(f.art, d, f.zahl);
    EXPECT_EQ(neu, f.gesetzt);
    // The expected dates name no kind and still compare equal, so the comparison above would not
    // notice a lost kind.
    EXPECT_EQ(neu.get_Kind(), DateTimeKind::Local);
  }
  // Hour 0 reads as 12 on the 12-hour clock; setting 12 in the morning half therefore leads back
  // to hour 0, as checked below.
  EXPECT_EQ(Segmente::Lies(A::Stunde12, DateTime(2024, 1, 1, 0, 0, 0)), 12);
  EXPECT_EQ(Segmente::Bereich(A::Tag, DateTime(2023, 2, 1)).second, 28);
  EXPECT_EQ(Segmente::Setze(A::Tageszeit, DateTime(2024, 1, 1, 9, 0, 0), 1), DateTime(2024, 1, 1, 21, 0, 0));
  EXPECT_EQ(Segmente::Setze(A::Stunde12, DateTime(2024, 1, 1, 9, 0, 0), 12), DateTime(2024, 1, 1, 0, 0, 0));
  EXPECT_TRUE(Segmente::IstBearbeitbar(A::Tageszeit));
  EXPECT_FALSE(Segmente::IstBearbeitbar(A::Wochentag));
  // A month name can be edited but does not count as a number, although Lies and Setze handle it
  // as 1 to 12.
  EXPECT_FALSE(Segmente::IstZahl(A::Monatsname));
  EXPECT_TRUE(Segmente::IstZahl(A::Stunde12));
}

// Stepping turns one part in a circle and never carries into the next: December plus one is
// January of the same year.
TEST(Segmente, Drehen) {
  struct Fall {
    A art;
    DateTime von;
    std::int32_t schritt;
    DateTime nach;
  };
  // Years are the exception and stop at 1 and 9999. The day's circle has the length of the month,
  // so 29 February 2024 goes on to the 1st, and a month or year step clamps the day, as in 31
  // January to 29 February. Stunde12 circles within its half of the day: 11 goes to 0, and 12 goes
  // to 13. For Tageszeit, steps of -1 and 5 both simply switch the half.
  const Fall faelle[] = {
      {A::Monat, DateTime(2024, 12, 10), 1, DateTime(2024, 1, 10)},
      {A::Monat, DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
      {A::Monatsname, DateTime(2024, 1, 10), -1, DateTime(2024, 12, 10)},
      {A::Jahr, DateTime(9999, 3, 1), 1, DateTime(9999, 3, 1)},
      {A::JahrKurz, DateTime(1, 3, 1), -1, DateTime(1, 3, 1)},
      {A::Jahr, DateTime(2024, 2, 29), 1, DateTime(2025, 2, 28)},
      {A::Tag, DateTime(2024, 2, 29), 1, DateTime(2024, 2, 1)},
      {A::Tag, DateTime(2024, 2, 1), -1, DateTime(2024, 2, 29)},
      {A::Stunde, DateTime(2024, 2, 1, 23, 0, 0), 1, DateTime(2024, 2, 1, 0, 0, 0)},
      {A::Stunde12, DateTime(2024, 2, 1, 12, 0, 0), 1, DateTime(2024, 2, 1, 13, 0, 0)},
      {A::Stunde12, DateTime(2024, 2, 1, 11, 0, 0), 1, DateTime(2024, 2, 1, 0, 0, 0)},
      {A::Minute, DateTime(2024, 2, 1, 1, 0, 0), -1, DateTime(2024, 2, 1, 1, 59, 0)},
      {A::Tageszeit, DateTime(2024, 2, 1, 1, 0, 0), -1, DateTime(2024, 2, 1, 13, 0, 0)},
      {A::Tageszeit, DateTime(2024, 2, 1, 13, 0, 0), 5, DateTime(2024, 2, 1, 1, 0, 0)},
      {A::Wochentag, DateTime(2024, 2, 1), 1, DateTime(2024, 2, 1)},
      // The last day of the range: the hour wraps within the day, never beyond it.
      {A::Stunde, DateTime::MaxValue(), 1, DateTime::MaxValue() - Zeitspanne::AusStunden(23)},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(NameVon(f.art)) + " " + f.von.ToString());
    EXPECT_EQ(Segmente::Dreh(f.art, f.von, f.schritt), f.nach);
  }
  // The day is clamped to the month's length, 31 to 28 for February 2023, while the time of day
  // comes from the last argument.
  EXPECT_EQ(Segmente::Datum(2023, 2, 31, DateTime(2000, 1, 1, 7, 8, 9, DateTimeKind::Utc)),
            DateTime(2023, 2, 28, 7, 8, 9));
  EXPECT_EQ(Segmentteil{}.ToString(), "Segmentteil { Art = Literal, Anfang = 0, Ende = 0, Lauf = 0 }");
}

}  // namespace
}  // namespace ostrel::ui
