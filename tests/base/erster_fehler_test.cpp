// The first-error collector of multi-step operations: every step runs, the first
// exception comes out unchanged after the last, and one reported at once is handed on
// as reported.
#include "base/erster_fehler.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "base/fehler.h"

namespace ostrel {
namespace {

// The reporter and hand-over of the test: what they saw, and whether the reporter's
// handler takes the exception.
struct Protokoll {
  static inline std::vector<std::string> gemeldet, uebergeben;
  static inline bool nimmt = false;
  static bool Melde(const std::exception_ptr& e) {
    gemeldet.push_back(MeldungVon(e));
    return nimmt;
  }
  static void Uebergib(const std::exception_ptr& e) noexcept { uebergeben.push_back(MeldungVon(e)); }
  static void Leere() {
    gemeldet.clear();
    uebergeben.clear();
    nimmt = false;
  }
};

TEST(ErsterFehler, RunsEveryStepAndRaisesTheFirstExceptionUnchanged) {
  Protokoll::Leere();
  ErsterFehler f;
  std::vector<int> gelaufen;
  f.Schritt([&] { gelaufen.push_back(1); });
  f.Schritt([&] {
    gelaufen.push_back(2);
    throw UngueltigeOperation("Erster.");
  });
  f.Schritt([&] {
    gelaufen.push_back(3);
    throw ArgumentFehler("Zweiter.", "x");
  });
  f.Schritt([&] { gelaufen.push_back(4); });
  EXPECT_TRUE(f.get_Hat());
  EXPECT_EQ(gelaufen, (std::vector<int>{1, 2, 3, 4}));
  try {
    f.Wirf(&Protokoll::Uebergib);
    FAIL();
  } catch (const UngueltigeOperation& e) {
    EXPECT_EQ(e.Meldung(), "Erster.");
  }
  EXPECT_TRUE(Protokoll::uebergeben.empty());  // not reported by a step: nothing handed on
  EXPECT_FALSE(f.get_Hat());
  EXPECT_NO_THROW(f.Wirf(&Protokoll::Uebergib));
}

TEST(ErsterFehler, AReportedStepIsDroppedWhenTakenAndHandedOnOtherwise) {
  struct Fall {
    const char* name;
    bool nimmt;
    bool erwartetWurf;
  };
  for (const Fall& fall : {Fall{"a handler takes it", true, false}, Fall{"nobody takes it", false, true}}) {
    SCOPED_TRACE(fall.name);
    Protokoll::Leere();
    Protokoll::nimmt = fall.nimmt;
    ErsterFehler f;
    f.GemeldeterSchritt([] { throw UngueltigeOperation("Gemeldet."); }, &Protokoll::Melde);
    f.GemeldeterSchritt([] {}, &Protokoll::Melde);
    EXPECT_EQ(Protokoll::gemeldet, std::vector<std::string>{"Gemeldet."});
    EXPECT_EQ(f.get_Hat(), fall.erwartetWurf);
    bool geworfen = false;
    try {
      f.Wirf(&Protokoll::Uebergib);
    } catch (const UngueltigeOperation& e) {
      geworfen = true;
      EXPECT_EQ(e.Meldung(), "Gemeldet.");
    }
    EXPECT_EQ(geworfen, fall.erwartetWurf);
    EXPECT_EQ(Protokoll::uebergeben,
              fall.erwartetWurf ? std::vector<std::string>{"Gemeldet."} : std::vector<std::string>{});
  }
  // A first exception that was not reported keeps its place before a reported later one.
  Protokoll::Leere();
  ErsterFehler f;
  f.Merke(std::make_exception_ptr(EAFehler("Zuerst.")));
  f.GemeldeterSchritt([] { throw UngueltigeOperation("Danach."); }, &Protokoll::Melde);
  EXPECT_THROW(f.Wirf(&Protokoll::Uebergib), EAFehler);
  EXPECT_TRUE(Protokoll::uebergeben.empty());
}

}  // namespace
}  // namespace ostrel
