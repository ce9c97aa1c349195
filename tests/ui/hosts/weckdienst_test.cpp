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

// A callback may end the host: dispose the service, or destroy it outright. The wake
// thread must then touch nothing of the service again (ASan and ThreadSanitizer watch).
TEST(Weckdienst, ACallbackThatDisposesTheServiceEndsItsThread) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    std::atomic<Weckdienst*> dienst = nullptr;
    std::atomic<int> aufrufe = 0;
    Wartesignal fertig;
    auto w = std::make_unique<Weckdienst>(d, [&] {
      while (!dienst.load()) std::this_thread::yield();
      ++aufrufe;
      dienst.load()->Dispose();  // returns at once: no join of itself
      dienst.load()->Dispose();
      fertig.Setze();
    });
    dienst = w.get();
    std::thread([&] { d->Post(DispatcherPrioritaet::Normal, [] {}); }).join();
    ASSERT_TRUE(fertig.Warte(std::chrono::seconds(60)));
    d->Post(DispatcherPrioritaet::Normal, [] {});
    w.reset();  // joins the thread, which has ended or is ending
    EXPECT_EQ(aufrufe.load(), 1);
    d->Dispose();
  });
}

TEST(Weckdienst, ACallbackThatDestroysTheServiceLeavesItsThreadSound) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    std::unique_ptr<Weckdienst> w;
    std::atomic<bool> bereit = false;
    Wartesignal zerstoert;
    auto rest = std::make_shared<int>(7);  // owned by the callback, freed with the service
    w = std::make_unique<Weckdienst>(d, [&, rest] {
      while (!bereit.load()) std::this_thread::yield();
      w.reset();  // this callback lives on in the thread's state until the thread ends
      zerstoert.Setze();
    });
    bereit = true;
    std::thread([&] { d->Post(DispatcherPrioritaet::Normal, [] {}); }).join();
    ASSERT_TRUE(zerstoert.Warte(std::chrono::seconds(60)));
    EXPECT_EQ(w, nullptr);
    // The detached thread runs out on its own, holding its state and the dispatcher.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    d->Dispose();
  });
}

TEST(Weckdienst, ADestructorOnAnotherThreadRacingASelfDispose) {
  for (int runde = 0; runde < 20; ++runde) {
    AufEigenemThread([runde] {
      auto d = Dispatcher::Erzeuge();
      std::atomic<Weckdienst*> dienst = nullptr;
      Wartesignal imRueckruf;
      auto w = std::make_unique<Weckdienst>(d, [&] {
        while (!dienst.load()) std::this_thread::yield();
        imRueckruf.Setze();
        for (int i = 0; i < runde * 50; ++i) std::this_thread::yield();
        dienst.load()->Dispose();
      });
      dienst = w.get();
      std::thread([&] { d->Post(DispatcherPrioritaet::Normal, [] {}); }).join();
      ASSERT_TRUE(imRueckruf.Warte(std::chrono::seconds(60)));
      std::thread([&] { w.reset(); }).join();
      d->Dispose();
    });
  }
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
