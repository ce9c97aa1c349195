#include "ui/hosts/weckdienst.h"

#include <gtest/gtest.h>

#include "tests/ui/core/hilfen.h"

#include <atomic>
#include <thread>

#include "base/fehler.h"
#include "ui/core/anwendung.h"

namespace ostrel::ui {
namespace {

// Every test runs on a fresh thread so that the thread's dispatcher and context start
// out empty whatever an earlier test left behind.
using test::AufEigenemThread;

TEST(Weckdienst, CallsTheWakeCallbackForWorkFromOtherThreadsAndStopsOnDispose) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    std::atomic<int> geweckt = 0;
    Wartesignal gesehen;
    Weckdienst w(d, [&] {
      ++geweckt;
      gesehen.Setze();
    });
    std::thread([&] { d->Post(DispatcherPrioritaet::Normal, [] {}); }).join();
    ASSERT_TRUE(gesehen.Warte(std::chrono::seconds(60)));
    EXPECT_GE(geweckt.load(), 1);
    w.Dispose();
    w.Dispose();
    const int danach = geweckt.load();
    d->Post(DispatcherPrioritaet::Normal, [] {});
    EXPECT_EQ(geweckt.load(), danach);
    d->Dispose();
  });
}

TEST(Weckdienst, AFailingCallbackPostsOneRethrowUntilACallSucceeds) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    std::atomic<int> aufrufe = 0;
    Wartesignal gerufen;
    Weckdienst w(d, [&] {
      ++aufrufe;
      gerufen.Setze();
      throw UngueltigeDaten("weck");
    });
    for (int i = 0; i < 3; ++i) {
      std::thread([&] { d->Post(DispatcherPrioritaet::Hintergrund, [] {}); }).join();
      ASSERT_TRUE(gerufen.Warte(std::chrono::seconds(60)));
    }
    w.Dispose();
    // Three signals, three failing calls, one rethrowing item at Eingabe.
    EXPECT_THROW(d->Abarbeiten(DispatcherPrioritaet::Eingabe), UngueltigeDaten);
    EXPECT_EQ(d->Abarbeiten(DispatcherPrioritaet::Eingabe), 0);
    d->Dispose();
  });
}

TEST(Ausnahmefalle, ASecondParkedExceptionIsReportedAtOnceAndTheFirstRethrown) {
  int berichte = 0;
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs&) { ++berichte; });
  Ausnahmefalle::Merke(std::make_exception_ptr(UngueltigeDaten("eins")));
  Ausnahmefalle::Merke(std::make_exception_ptr(UngueltigeDaten("zwei")));
  EXPECT_EQ(berichte, 1);
  try {
    Ausnahmefalle::WirfAusstehende();
    FAIL();
  } catch (const UngueltigeDaten& e) {
    EXPECT_EQ(e.Meldung(), "eins");
  }
  Ausnahmefalle::WirfAusstehende();  // nothing left
  EXPECT_THROW(Ausnahmefalle::Merke(nullptr), NullArgumentFehler);
}

TEST(Ausnahmefalle, RufeRunsEveryHandlerAndRethrowsTheFirstUnhandled) {
  bool behandeln = false;
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) { a.Handled = behandeln; });
  std::vector<int> lauf;
  std::vector<std::function<void(int)>> handler = {
      [&](int) {
        lauf.push_back(1);
        throw UngueltigeDaten("erste");
      },
      [&](int) { lauf.push_back(2); },
      [&](int) {
        lauf.push_back(3);
        throw UngueltigeOperation("dritte");
      },
  };
  try {
    Ausnahmefalle::Rufe(handler, 0);
    FAIL();
  } catch (const UngueltigeDaten& e) {
    EXPECT_EQ(e.Meldung(), "erste");
  }
  EXPECT_EQ(lauf, (std::vector{1, 2, 3}));
  behandeln = true;
  Ausnahmefalle::Rufe(handler, 0);  // all marked handled: nothing rethrown
}

}  // namespace
}  // namespace ostrel::ui
