// The silent runner's parts that need no process: the progress lines, the end of an
// operation, argument checks and the log line.

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "installer/befehlszeile.h"
#include "installer/protokoll.h"
#include "installer/still.h"
#include "tests/installer/hilfen.h"

namespace ostrel::installer {
namespace {

TEST(Fortschrittsmelder, ReportsTheFirstReportAndEachChangeOfTheTenth) {
  struct Schritt {
    std::int64_t bytes, gesamt;
    std::optional<std::string> zeile;
  };
  // One reporter sees the whole table, so each row depends on the one before: a line is due for
  // the first report and whenever bytes * 10 / gesamt, cut to a whole number, differs from the
  // last value. A tenth of 1'048'576 is 104'857.6, so 104'858 is the first count in tenth 1, and
  // 200'000 is still in it. Going back from 10 to 0 is a change too.
  const std::vector<Schritt> schritte = {
      {0, 1'048'576, "Laden … 0,0 MB von 1,0 MB"},
      {50'000, 1'048'576, std::nullopt},  // still tenth 0
      {104'858, 1'048'576, "Laden … 0,1 MB von 1,0 MB"},
      {200'000, 1'048'576, std::nullopt},
      {1'048'576, 1'048'576, "Laden … 1,0 MB von 1,0 MB"},
      {0, 0, "Laden … 0,0 MB von 0,0 MB"},  // no total: tenth 0, both sizes shown
      {5'000'000, 0, std::nullopt},
      {5'000'000, -1, std::nullopt},
      {3, 2, "Laden … 0,0 MB von 0,0 MB"},  // past the total: tenth 15
  };
  std::vector<std::string> gemeldet;
  Still::Fortschrittsmelder m([&](const std::string& t) { gemeldet.push_back(t); });
  std::vector<std::string> erwartet;
  for (const auto& s : schritte) {
    m.Melde(setup::Fortschritt{s.bytes, s.gesamt, "Laden …"});
    if (s.zeile) erwartet.push_back(*s.zeile);
  }
  EXPECT_EQ(gemeldet, erwartet);
}

TEST(Fortschrittsmelder, GivesAboutElevenLinesForALongDownload) {
  int zeilen = 0;
  Still::Fortschrittsmelder m([&](const std::string&) { ++zeilen; });
  // The last multiple of 65'536 in range is 99'942'400, so the loop gives tenths 0 to 9 and the
  // call after it brings tenth 10. A step is far smaller than a tenth, 10'000'000 bytes, so none
  // is skipped.
  for (std::int64_t b = 0; b <= 100'000'000; b += 65'536) m.Melde({b, 100'000'000, "x"});
  m.Melde({100'000'000, 100'000'000, "x"});
  EXPECT_EQ(zeilen, 11);
}

TEST(Still, EndReportsTheMessageAndPassesTheCodeThrough) {
  std::vector<std::string> gemeldet;
  Meldefunktion melde = [&](const std::string& t) { gemeldet.push_back(t); };
  EXPECT_EQ(Still::Ende(setup::Ergebnis::Erfolg("gut."), melde), 0);
  // A failed result keeps its own code, and its message goes out through the same callback as that
  // of a success.
  EXPECT_EQ(Still::Ende(setup::Ergebnis{false, "läuft.", 3}, melde), 3);
  EXPECT_EQ(Still::Ende(setup::Ergebnis{false, "anders.", 42}, melde), 42);
  EXPECT_EQ(gemeldet, (std::vector<std::string>{"gut.", "läuft.", "anders."}));
}

TEST(Still, RefusesAbsentArgumentsByName) {
  auto a = std::make_shared<const Auftrag>(Auftrag::Ungueltig());
  test::TempOrdner heim;
  ::setenv("HOME", heim.Pfad().c_str(), 1);
  auto u = std::make_shared<const Umgebung>(Umgebung::Eigene(*a));
  Meldefunktion melde = [](const std::string&) {};
  // Each call leaves out exactly one argument, so the name in the exception can only mean that
  // one.
  const std::pair<std::string, std::function<void()>> faelle[] = {
      {"a", [&] { (void)Still::LaufeAsync(nullptr, u, melde, {}); }},
      {"u", [&] { (void)Still::LaufeAsync(a, nullptr, melde, {}); }},
      {"melde", [&] { (void)Still::LaufeAsync(a, u, nullptr, {}); }},
  };
  for (const auto& [name, aufruf] : faelle) {
    try {
      // The task is dropped without waiting, so an error kept inside it would go unseen: the check
      // has to throw out of the call itself.
      aufruf();
      ADD_FAILURE() << name;
    } catch (const NullArgumentFehler& f) {
      EXPECT_EQ(f.Parameter(), name);
    }
  }
  // The invalid order gets the usage text and code 2 without touching anything.
  std::vector<std::string> gemeldet;
  EXPECT_EQ(WarteAuf(Still::LaufeAsync(a, u, [&](const std::string& t) { gemeldet.push_back(t); }, {})), 2);
  EXPECT_EQ(gemeldet, std::vector<std::string>{test::Gebrauch});
  EXPECT_EQ(Still::Gebrauch, test::Gebrauch);
}

TEST(Protokoll, WritesLocalTimeBlankTextAndLineFeed) {
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  // 2026-07-01 10:02:03 UTC is 12:02:03 in Berlin (summer time).
  EXPECT_EQ(Protokoll::Zeile("Hallo „Welt“.", 1'782'900'123), "2026-07-01 12:02:03 Hallo „Welt“.\n");
  EXPECT_EQ(Protokoll::Zeile("", 1'782'900'123), "2026-07-01 12:02:03 \n");
  ::unsetenv("TZ");
  ::tzset();
}

TEST(Protokoll, AppendsUtf8WithoutMarkAndKeepsTheLineBreaksOfAMessage) {
  test::TempOrdner t;
  const std::string datei = t / "installer.log";
  Protokoll::Protokolliere(datei, "erste");
  Protokoll::Protokolliere(datei, "Fehler: zwei\n  Zeilen");
  const std::vector<std::string> z = setup::test::Zeilen(datei);
  // Two calls give three lines because the second message has a break of its own; two lines would
  // mean that the second call had replaced the first.
  ASSERT_EQ(z.size(), 3u);
  // The stamp is the current time here, so only the end of the line can be compared.
  EXPECT_TRUE(z[0].ends_with(" erste"));
  EXPECT_TRUE(z[1].ends_with(" Fehler: zwei"));
  EXPECT_EQ(z[2], "  Zeilen");  // only the first line of a message has a time stamp
  EXPECT_NE(test::Lies(datei).substr(0, 3), "\xEF\xBB\xBF");
  // A folder that is missing loses the line, nothing more.
  EXPECT_NO_THROW(Protokoll::Protokolliere(t / "fehlt/installer.log", "weg"));
  EXPECT_FALSE(test::Da(t / "fehlt"));
}

}  // namespace
}  // namespace ostrel::installer
