/*
 * Checks date text in both directions: Formatiere turns a DateTime into text by a pattern, and
 * Datumsleser turns typed text back into a date. Musterzerleger, which cuts a pattern into field
 * and text tokens, is tested through the positions it reports. Most tests are a table of cases
 * walked by one loop, with a trace naming the row that failed. Where a result depends on today,
 * the test passes the date in as an argument, so the outcome does not change with the clock.
 */
#include "ui/controls/dates/muster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "ui/controls/dates/kalenderformat.h"

namespace ostrel::ui {
namespace {

// Searches the built-in formats by exact name. An unknown name throws, so a mistyped case ends the
// test with an error instead of running against some other format.
const Kalenderformat& Format(std::u16string_view name) {
  for (const auto& f : Kalenderformat::Vorlagen()) {
    if (f->get_Name() == name) return *f;
  }
  throw std::runtime_error("keine Vorlage");
}

TEST(Muster, FormatiereJedeZeile) {
  struct Fall {
    std::u16string_view format;
    DateTime datum;
    std::u16string_view muster;
    std::u16string_view erwartet;
    bool ganzesJahr = false;
  };
  // A Tuesday whose day and month both have one digit, so that padded and unpadded fields give
  // different text.
  const DateTime d(2024, 3, 5);
  // A run longer than its field allows is split: "HHH" at nine o'clock is "HH" and then "H",
  // giving "09" and "9", hence "099"; "ddddd" gives "Dienstag" and then "5". Hour 0 shows as 12
  // and hour 23 as 11 on the 12-hour clock. The Swiss format has no day-half texts, so "t" and
  // "tt" add nothing. With ganzesJahr set, even "y" writes the full year.
  const Fall faelle[] = {
      {u"de-CH", d, u"dd.MM.yyyy", u"05.03.2024"},
      {u"de-CH", d, u"d.M.yy", u"5.3.24"},
      {u"de-CH", d, u"y", u"24"},
      {u"de-CH", d, u"dddd, d. MMMM yyyy", u"Dienstag, 5. März 2024"},
      {u"de-CH", d, u"ddd MMM", u"Di. Mär"},
      {u"de-AT", DateTime(2024, 1, 5), u"MMMM MMM", u"Jänner Jän"},
      {u"en-US", DateTime(2024, 3, 5, 0, 7, 0), u"h:mm tt", u"12:07 AM"},
      {u"en-US", DateTime(2024, 3, 5, 12, 7, 9), u"hh:mm:ss tt", u"12:07:09 PM"},
      {u"en-US", DateTime(2024, 3, 5, 23, 0, 0), u"h t", u"11 P"},
      {u"en-US", DateTime(2024, 3, 5, 0, 7, 0), u"t", u"A"},
      {u"de-CH", DateTime(2024, 3, 5, 0, 7, 0), u"tt", u""},
      {u"de-CH", DateTime(2024, 3, 5, 0, 7, 0), u"t", u""},
      {u"de-CH", DateTime(2024, 3, 5, 9, 0, 0), u"HHH", u"099"},
      {u"de-CH", d, u"'Woche' d", u"Woche 5"},
      {u"de-CH", d, u"\"Tag's\" d", u"Tag's 5"},
      {u"de-CH", d, u"'unclosed d", u"unclosed d"},
      {u"de-CH", d, u"\\d", u"d"},
      {u"de-CH", d, u"d\\", u"5\\"},
      {u"de-CH", d, u"%d", u"5"},
      {u"de-CH", d, u"%x", u"x"},
      {u"de-CH", d, u"%", u""},
      {u"de-CH", d, u"yyyyy", u"02024"},
      {u"de-CH", d, u"yyy", u"2024"},
      {u"de-CH", DateTime(5, 1, 1), u"yyy yy", u"005 05"},
      {u"de-CH", d, u"yy", u"2024", true},
      {u"de-CH", d, u"y", u"2024", true},
      {u"de-CH", d, u"yyyyyyy", u"02024", true},
      {u"de-CH", d, u"ddddd", u"Dienstag5"},
      {u"de-CH", d, u"MMMMM", u"März3"},
      {u"fr-FR", d, u"dddd d MMMM yyyy", u"mardi 5 mars 2024"},
      {u"it-IT", DateTime(2024, 3, 4), u"dddd d MMMM", u"lunedì 4 marzo"},
      {u"en-GB", DateTime(2024, 3, 5, 7, 8, 9), u"H:m:s", u"7:8:9"},
      {u"de-CH", d, u"ab.c", u"ab.c"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(Utf16ZuUtf8(f.muster));
    EXPECT_EQ(Format(f.format).Formatiere(f.datum, f.muster, f.ganzesJahr), f.erwartet);
    // The longest expected text, "Dienstag, 5. März 2024", has 22 characters, so every row fits
    // and both overloads must agree.
    char16_t puffer[64];
    const auto n = Format(f.format).Formatiere(f.datum, f.muster, puffer, f.ganzesJahr);
    // Has to stop the test: a negative count cast to size_t would make the view below reach far
    // past the buffer.
    ASSERT_GE(n, 0);
    EXPECT_EQ(std::u16string_view(puffer, static_cast<std::size_t>(n)), f.erwartet);
  }
}

TEST(Muster, ZerlegerMarktGanzeTokens) {
  struct T {
    bool feld;
    char16_t b;
    std::int32_t lauf, anfang, ende, textAnfang, textEnde;
  };
  // The positions count from 0: "dd" is 0 to 2, 'x' is 2 to 5 with its text at 3 to 4, and "%d" is
  // 5 to 7. A "%" before the non-field letter q becomes a text token of its own with nothing in it
  // (9 to 10), and q follows as plain text. The open quote at 11 runs to the end of the pattern.
  const std::u16string_view muster = u"dd'x'%d\\y%q\"ab";
  std::vector<T> gesehen;
  std::int32_t pos = 0;
  Musterzerleger::Token t;
  // pos carries the walk from call to call, and t is reused. The 0, 0 expected for "%d", right
  // after the text range 3 to 4, therefore also shows that old text positions do not linger.
  while (Musterzerleger::Naechster(muster, pos, false, t)) {
    gesehen.push_back({t.IstFeld, t.Buchstabe, t.Lauf, t.Anfang, t.Ende, t.TextAnfang, t.TextEnde});
  }
  const std::vector<T> erwartet = {{true, u'd', 2, 0, 2, 0, 0},  {false, 0, 0, 2, 5, 3, 4},
                                   {true, u'd', 1, 5, 7, 0, 0},  {false, 0, 0, 7, 9, 8, 9},
                                   {false, 0, 0, 9, 10, 10, 10}, {false, 0, 0, 10, 11, 10, 11},
                                   {false, 0, 0, 11, 14, 12, 14}};
  // The loop below indexes both vectors by the expected size, so a shorter result must end the
  // test here.
  ASSERT_EQ(gesehen.size(), erwartet.size());
  for (std::size_t i = 0; i < erwartet.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gesehen[i].feld, erwartet[i].feld);
    EXPECT_EQ(gesehen[i].b, erwartet[i].b);
    EXPECT_EQ(gesehen[i].lauf, erwartet[i].lauf);
    EXPECT_EQ(gesehen[i].anfang, erwartet[i].anfang);
    EXPECT_EQ(gesehen[i].ende, erwartet[i].ende);
    EXPECT_EQ(gesehen[i].textAnfang, erwartet[i].textAnfang);
    EXPECT_EQ(gesehen[i].textEnde, erwartet[i].textEnde);
  }
  // Whole-year mode takes any run of "y" as one field.
  pos = 0;
  ASSERT_TRUE(Musterzerleger::Naechster(u"yyyyyyyy", pos, true, t));
  EXPECT_EQ(t.Lauf, 8);
  // The first call moved pos to 8, the end of the pattern, so no token is left.
  EXPECT_FALSE(Musterzerleger::Naechster(u"yyyyyyyy", pos, true, t));
  EXPECT_EQ(Musterzerleger::MaxLauf(u'M'), 4);
  EXPECT_EQ(Musterzerleger::MaxLauf(u'y'), 5);
  EXPECT_EQ(Musterzerleger::MaxLauf(u't'), 2);
  // Field letters are case-sensitive: 'd' is a field, 'D' is plain text.
  EXPECT_FALSE(Musterzerleger::IstFeld(u'D'));
}

TEST(Muster, UeberlaufSchreibtNieEinenHalbenTeil) {
  const auto& f = Format(u"de-CH");
  const DateTime d(2024, 3, 5);
  char16_t puffer[8];
  EXPECT_EQ(f.Formatiere(d, u"dd.MM.yyyy", puffer), -1);
  // "05.03.24" fills the eight places exactly: the count includes no terminator and none needs
  // room. The four-digit year above needs ten places and gives -1.
  EXPECT_EQ(f.Formatiere(d, u"dd.MM.yy", puffer), 8);
  EXPECT_EQ(f.Formatiere(d, u"dd.MM.yy", std::span<char16_t>(puffer, 0)), -1);
  // An overflow in the middle does not stop the walk, and the result stays -1.
  EXPECT_EQ(f.Formatiere(d, u"MMMMMMMM.d", std::span<char16_t>(puffer, 6)), -1);
  // Only the first 128 characters count.
  const std::u16string lang = std::u16string(128, u'x') + u"dddd";
  EXPECT_EQ(f.Formatiere(d, lang), std::u16string(128, u'x'));
  // The string form: 1024 fits on the stack, up to 4096 on the retry, beyond that "".
  const std::u16string monate = [] {
    std::u16string m;
    for (int i = 0; i < 32; ++i) m += u"MMMM";
    return m;
  }();  // 32 × "März" = 128 characters
  // The pattern itself is also 128 characters long, so it just reaches the limit without losing a
  // field.
  EXPECT_EQ(f.Formatiere(d, monate).size(), 128u);
  const std::u16string namen = [] {
    std::u16string m;
    for (int i = 0; i < 32; ++i) m += u"dddd";
    return m;
  }();
  EXPECT_EQ(f.Formatiere(d, namen).size(), 32u * 8);  // "Dienstag"
  EXPECT_EQ(f.Formatiere(d, u""), u"");
}

TEST(Muster, LangeTexteNachDemWiederholversuch) {
  std::vector<std::u16string> monate(12, std::u16string(32, u'm'));
  std::vector<std::u16string> tage(7, std::u16string(32, u't'));
  const std::u16string mittag(32, u'p');
  // All names have 32 characters and both day-half texts are the same, so the output length
  // depends only on the number of fields, not on the date or hour.
  const Kalenderformat f(u"zz-ZZ", u"zz", monate, monate, tage, tage, tage, tage, DayOfWeek::Monday,
                         Wochenzaehlung::Iso, u"d", u"d", u"d", u"H", u"H", mittag, mittag);
  const DateTime d(2024, 3, 5);
  std::u16string muster;
  for (int i = 0; i < 32; ++i) muster += u"MMMM";  // 32 × 32 = 1024: fits the first buffer
  EXPECT_EQ(f.Formatiere(d, muster).size(), 1024u);
  muster.clear();
  for (int i = 0; i < 64; ++i) muster += u"tt";  // 64 × 32 = 2048: only on the retry
  EXPECT_EQ(f.Formatiere(d, muster), std::u16string(2048, u'p'));
  char16_t puffer[1024];
  // A caller's buffer gets no second, larger attempt: 2048 characters do not fit into 1024.
  EXPECT_EQ(f.Formatiere(d, muster, puffer), -1);
}

TEST(Muster, ZweistelligeJahre) {
  const DateTime heute(2025, 6, 15);
  struct Fall {
    std::int32_t jahr, tag, monat, erwartet;
  };
  // The window of a hundred years begins 80 years before today, here on 1945-06-15, and that day
  // belongs to it. So 15.6.45 is 1945, while 14.6.45 lies one day before the start and moves on to
  // 2045.
  const Fall faelle[] = {{24, 1, 1, 2024}, {45, 1, 1, 2045}, {45, 20, 6, 1945}, {45, 15, 6, 1945},
                         {45, 14, 6, 2045}, {99, 1, 1, 1999}, {0, 1, 1, 2000},   {44, 31, 12, 2044}};
  for (const auto& f : faelle) {
    EXPECT_EQ(Datumsleser::ZweistelligesJahr(f.jahr, f.tag, f.monat, heute), f.erwartet)
        << f.jahr << " am " << f.tag << "." << f.monat;
  }
  // Up to the year 80 the pivot is 0001-01-01.
  EXPECT_EQ(Datumsleser::ZweistelligesJahr(0, 1, 1, DateTime(50, 1, 1)), 100);
  EXPECT_EQ(Datumsleser::ZweistelligesJahr(5, 1, 1, DateTime(50, 1, 1)), 5);
  // A leap day of today: the pivot's 29 February becomes the 28th.
  EXPECT_EQ(Datumsleser::ZweistelligesJahr(44, 28, 2, DateTime(2024, 2, 29)), 2044);
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

TEST(Datumsleser, LiestNachDerFeldfolgeDesMusters) {
  const DateTime heute(2025, 6, 15);
  struct Fall {
    std::u16string_view format, muster, text;
    std::optional<DateTime> erwartet;
  };
  const auto& de = u"de";
  // Separators need not match the pattern, and digits without separators are cut by its fields:
  // "050324" is 05, 03, 24. A missing year comes from today, so "5.3" is in 2025. A day alone, a
  // second month name, a fourth number, a five-digit year and a day the month lacks are refused.
  const Fall faelle[] = {
      {de, u"dd.MM.yyyy", u"05.03.2024", DateTime(2024, 3, 5)},
      {de, u"dd.MM.yyyy", u" 5.3.24 ", DateTime(2024, 3, 5)},
      {de, u"dd.MM.yyyy", u"5.3.45", DateTime(2045, 3, 5)},
      {de, u"dd.MM.yyyy", u"20.6.45", DateTime(1945, 6, 20)},
      {de, u"dd.MM.yyyy", u"5.3", DateTime(2025, 3, 5)},
      {de, u"dd.MM.yyyy", u"05032024", DateTime(2024, 3, 5)},
      {de, u"dd.MM.yyyy", u"050324", DateTime(2024, 3, 5)},
      {de, u"dd.MM.yyyy", u"5. März 2024", DateTime(2024, 3, 5)},
      {de, u"dd.MM.yyyy", u"Dienstag, 5. mär 2024", DateTime(2024, 3, 5)},
      {de, u"dd.MM.yyyy", u"31.02.2024", std::nullopt},
      {de, u"dd.MM.yyyy", u"5.3.2024.7", std::nullopt},
      {de, u"dd.MM.yyyy", u"5.3.20245", std::nullopt},
      {de, u"dd.MM.yyyy", u"heute", std::nullopt},
      {de, u"dd.MM.yyyy", u"5", std::nullopt},
      {de, u"dd.MM.yyyy", u"März März 5", std::nullopt},
      {de, u"dd.MM.yyyy", u"99999999999.1.2024", std::nullopt},
      {u"en", u"M/d/yyyy", u"3/5/2024", DateTime(2024, 3, 5)},
      {u"en", u"M/d/yyyy", u"March 5, 2024", DateTime(2024, 3, 5)},
      {u"en", u"yyyy-MM-dd", u"2024-03-05", DateTime(2024, 3, 5)},
      {u"fr", u"dd/MM/yyyy", u"5 févr 2024", DateTime(2024, 2, 5)},
      {u"fr", u"dd/MM/yyyy", u"5 févr. 2024", DateTime(2024, 2, 5)},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(Utf16ZuUtf8(f.text));
    // The format supplies the language's names, the pattern the field order: "en" is read here
    // both as M/d/yyyy and as yyyy-MM-dd.
    const auto& format = *Kalenderformat::StandardFuer(f.format);
    EXPECT_EQ(Datumsleser::Lies(f.text, format, f.muster, heute), f.erwartet);
  }
}

TEST(Datumsleser, PruefungMitMeldungen) {
  const DateTime heute(2025, 6, 15);
  const auto& de = *Kalenderformat::StandardFuer(u"de");
  // 14 June 2025 is a Saturday. The two out-of-range days in the table are weekdays, so this lock
  // cannot be what refuses them.
  const auto wochenende = [](const DateTime& d) {
    return d.get_DayOfWeek() == DayOfWeek::Saturday || d.get_DayOfWeek() == DayOfWeek::Sunday;
  };
  struct Fall {
    std::u16string_view text;
    Datumsleser::Fehler fehler;
    std::u16string_view meldung;
  };
  const Fall faelle[] = {
      {u"", Datumsleser::Fehler::Keiner, u""},
      {u"   ", Datumsleser::Fehler::Keiner, u""},
      {u"10.6.2025", Datumsleser::Fehler::Keiner, u""},
      {u"1.13.2025", Datumsleser::Fehler::Unlesbar, u"Das Datum ist nicht lesbar."},
      {u"1.1.2031", Datumsleser::Fehler::Ausserhalb, u"Das Datum liegt ausserhalb des erlaubten Bereichs."},
      {u"31.12.2019", Datumsleser::Fehler::Ausserhalb, u"Das Datum liegt ausserhalb des erlaubten Bereichs."},
      {u"14.6.2025", Datumsleser::Fehler::Gesperrt, u"Dieses Datum ist nicht wählbar."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(Utf16ZuUtf8(f.text));
    const auto e = Datumsleser::Pruefe(f.text, de, de.get_KurzesDatum(), heute, DateTime(2020, 1, 1, 12, 0, 0),
                                       DateTime(2030, 12, 31), wochenende);
    EXPECT_EQ(e.Fehler, f.fehler);
    EXPECT_EQ(e.Meldung(), f.meldung);
    // Empty and blank input is no error but yields no date either, so a caller must test Datum as
    // well as Fehler.
    EXPECT_EQ(e.Datum.has_value(), f.fehler == Datumsleser::Fehler::Keiner && !TrimmeAnsicht(f.text).empty());
  }
}

}  // namespace
}  // namespace ostrel::ui
