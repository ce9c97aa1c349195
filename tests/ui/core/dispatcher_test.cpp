/*
 * Checks the dispatcher's queue and the timers that run on it. Work enters through Post,
 * PostKontext or Invoke and runs when the owning thread calls Abarbeiten, which takes it by
 * priority and within a budget fixed at the start of the pass. Tests with a second thread wait on
 * the wake signal and run passes until that thread reports it is done, since a cross-thread Invoke
 * blocks until then. Most timer tests put a hand-moved clock under the dispatcher: they set the
 * time, run a pass and look at the ticks. Each dispatcher is disposed on its own thread before
 * that thread ends.
 */
#include "ui/core/dispatcher.h"

#include <gtest/gtest.h>

#include "tests/ui/core/hilfen.h"

#include <atomic>
#include <thread>
#include <vector>

#include "base/aufgabe.h"
#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher_timer.h"
#include "ui/core/faden.h"
#include "ui/core/uhr.h"

namespace ostrel::ui {
namespace {

using P = DispatcherPrioritaet;

// Every test runs on a fresh thread so that the thread's dispatcher and context start
// out empty whatever an earlier test left behind.
using test::AufEigenemThread;

// Turns the outcome of a call into text. A call that unexpectedly succeeds yields a fixed text of
// its own, so the comparison fails and shows it. Exceptions other than Fehler pass through.
template <class F>
std::string MeldungVonAufruf(F f) {
  try {
    f();
  } catch (const Fehler& e) {
    return e.Meldung();
  }
  return "(kein Fehler)";
}

TEST(Dispatcher, PassRunsAtMostTheItemsQueuedAtItsStartHighestPriorityFirst) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    std::vector<std::string> lauf;
    d->Post(P::Hintergrund, [&] { lauf.push_back("H"); });
    d->Post(P::Normal, [&] {
      lauf.push_back("N1");
      d->Post(P::Eingabe, [&] { lauf.push_back("E"); });  // overtakes the waiting H
      d->Post(P::Normal, [&] { lauf.push_back("N3"); });
    });
    d->Post(P::Normal, [&] { lauf.push_back("N2"); });
    // Three items wait at the start, so three may run. N1 queues E and N3. E outranks everything
    // waiting and takes the second place, N2 the third, and N3 and H are left for the next pass.
    EXPECT_EQ(d->Abarbeiten(), 3);
    EXPECT_EQ(lauf, (std::vector<std::string>{"N1", "E", "N2"}));
    EXPECT_EQ(d->get_Anzahl(), 2);
    EXPECT_EQ(d->Abarbeiten(), 2);
    EXPECT_EQ(lauf, (std::vector<std::string>{"N1", "E", "N2", "N3", "H"}));
    d->Dispose();
  });
}

TEST(Dispatcher, LowerPrioritiesStayQueuedButCountTowardTheBudget) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    int n = 0;
    for (P p : {P::Hintergrund, P::Rendern, P::Layout}) d->Post(p, [&] { ++n; });
    d->Post(P::Normal, [&] {
      ++n;
      d->Post(P::Normal, [&] { ++n; });
      d->Post(P::Normal, [&] { ++n; });
    });
    // Budget 4 from the four queued items; the Normal items queued meanwhile run within it.
    EXPECT_EQ(d->Abarbeiten(P::Normal), 3);
    EXPECT_EQ(n, 3);
    // Left over are the three items below Normal. The pass ran the first Normal item and the two
    // it queued, one short of its budget of 4.
    EXPECT_EQ(d->get_Anzahl(), 3);
    d->Dispose();
  });
}

TEST(Dispatcher, QueueLimitRefusesPostsAndReportsDroppedContinuationsOnce) {
  AufEigenemThread([] {
    // The first number limits the queued items, the second the running timers.
    auto d = Dispatcher::Neu(3, 10);
    for (int i = 0; i < 3; ++i) d->Post(P::Normal, [] {});
    EXPECT_EQ(MeldungVonAufruf([&] { d->Post(P::Normal, [] {}); }), "Mehr als 3 Arbeiten eingereiht.");

    std::vector<std::string> berichte;
    Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) {
      try {
        std::rethrow_exception(a.Exception);
      } catch (const Fehler& f) {
        berichte.push_back(f.Meldung());
      }
    });
    // Unlike Post, a refused continuation does not throw: the caller gets false, and the loss goes
    // to the unhandled-exception event. The second refusal in a row adds no report.
    EXPECT_FALSE(d->PostKontext([] {}));
    EXPECT_FALSE(d->PostKontext([] {}));
    ASSERT_EQ(berichte.size(), 1u);
    EXPECT_EQ(berichte[0], "Mehr als 3 Arbeiten eingereiht; weitere Lieferungen werden verworfen.");
    d->Abarbeiten(P::Eingabe);  // takes nothing: the flag stays
    EXPECT_EQ(d->Abarbeiten(), 3);
    // Fills the queue again, because only a refusal can show whether the report is made anew.
    for (int i = 0; i < 3; ++i) d->Post(P::Normal, [] {});
    EXPECT_FALSE(d->PostKontext([] {}));
    EXPECT_EQ(berichte.size(), 2u);  // an item was taken since, so it is reported again
    d->Dispose();
  });
}

TEST(Dispatcher, RefusesUnknownPriorityAndMissingWork) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    try {
      // A cast can bring in a number that is no known priority. It is refused before anything is
      // queued, and the exception carries the number as text.
      d->Post(static_cast<P>(5), [] {});
      FAIL();
    } catch (const BereichsFehler& e) {
      EXPECT_EQ(e.Parameter(), "prioritaet");
      EXPECT_EQ(e.Meldung(), "Unbekannter Vorrang.");
      EXPECT_EQ(e.Istwert(), "5");
    }
    try {
      d->Post(P::Normal, nullptr);
      FAIL();
    } catch (const NullArgumentFehler& e) {
      EXPECT_EQ(e.Parameter(), "arbeit");
    }
    EXPECT_THROW(d->Invoke(nullptr), NullArgumentFehler);
    // A thread can have one dispatcher at a time, so a second is refused as long as the first has
    // not been disposed.
    EXPECT_EQ(MeldungVonAufruf([] { Dispatcher::Erzeuge(); }), "Dieser Thread hat schon einen Dispatcher.");
    d->Dispose();
  });
}

TEST(Dispatcher, WakeSignalOnlyForAnEmptyQueueOrAForeignThread) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    auto& s = d->get_Wecksignal();
    d->Post(P::Normal, [] {});
    EXPECT_TRUE(s.IstGesetzt());
    // Cleared by hand so that the next check sees only what the second Post does. The queue is
    // then no longer empty and the caller is the owner, so no signal is given.
    s.Loesche();
    d->Post(P::Normal, [] {});
    EXPECT_FALSE(s.IstGesetzt());
    // Joined at once, so the post is complete before the signal is read.
    std::thread([&] { d->Post(P::Normal, [] {}); }).join();
    EXPECT_TRUE(s.IstGesetzt());
    d->Dispose();
  });
}

TEST(Dispatcher, InvokeOnTheOwnerRunsAtOnceAndAcrossThreadsWaitsForThePass) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    std::vector<int> lauf;
    d->Post(P::Normal, [&] { lauf.push_back(1); });
    d->Invoke([&] { lauf.push_back(2); });
    // The item posted earlier is still waiting: on the owning thread Invoke goes past the queue
    // and runs its work directly.
    EXPECT_EQ(lauf, (std::vector<int>{2}));

    std::atomic<bool> fertig = false;
    // Needs no atomic: the work writes it during a pass on this thread, and this thread reads it.
    std::int32_t lief = 0;
    std::thread arbeiter([&] {
      d->Invoke([&] { lief = ThreadKennung(); });
      fertig = true;
    });
    // The worker stays blocked in Invoke until a pass runs here, so joining it first would hang
    // both threads. The wait is limited to 50 ms because setting fertig gives no signal, and the
    // loop has to look at it again.
    while (!fertig) {
      d->get_Wecksignal().Warte(std::chrono::milliseconds(50));
      d->Abarbeiten();
    }
    arbeiter.join();
    EXPECT_EQ(lief, ThreadKennung());
    d->Dispose();
  });
}

TEST(Dispatcher, CrossThreadInvokeRethrowsTheWorksOwnException) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    int berichte = 0;
    Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs&) { ++berichte; });
    std::string meldung;
    std::atomic<bool> fertig = false;
    std::thread arbeiter([&] {
      try {
        // Thrown on the dispatcher's thread but caught on the worker with its type intact, so the
        // exception travels back to the waiting caller instead of ending the pass.
        d->Invoke([] { throw UngueltigeDaten("kaputt"); });
      } catch (const UngueltigeDaten& e) {
        meldung = e.Meldung();
      }
      fertig = true;
    });
    while (!fertig) {
      d->get_Wecksignal().Warte(std::chrono::milliseconds(50));
      d->Abarbeiten();
    }
    arbeiter.join();
    EXPECT_EQ(meldung, "kaputt");
    EXPECT_EQ(berichte, 0);  // never reaches the pass or the unhandled-exception event
    d->Dispose();
  });
}

TEST(Dispatcher, DisposeFailsWaitingInvokesDropsItemsAndRestoresTheContext) {
  AufEigenemThread([] {
    // Remembered before the dispatcher installs its own context on this thread, to check that
    // Dispose puts this one back.
    Synchronisationskontext* vorher = Synchronisationskontext::Aktueller();
    auto d = Dispatcher::Erzeuge();
    EXPECT_NE(Synchronisationskontext::Aktueller(), vorher);
    int beendet = 0;
    Abo abo = Dispatcher::add_DispatcherBeendet([&](Dispatcher& x) {
      EXPECT_EQ(&x, d.get());
      ++beendet;
    });
    bool lief = false;
    d->Post(P::Normal, [&] { lief = true; });
    std::string meldung;
    std::thread arbeiter([&] {
      try {
        d->Invoke([] {});
      } catch (const ObjektEntsorgt& e) {
        meldung = e.Meldung();
      }
    });
    while (d->get_Anzahl() < 2) std::this_thread::yield();
    // The worker is waiting for work that will now never run. Dispose has to wake it with an
    // exception, or the join below would not return.
    d->Dispose();
    arbeiter.join();
    // A second Dispose does nothing: the end is announced once, as the count of 1 shows.
    d->Dispose();
    EXPECT_EQ(meldung, "Der Dispatcher wurde beendet, bevor die Arbeit lief.");
    EXPECT_FALSE(lief);
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(Synchronisationskontext::Aktueller(), vorher);
    EXPECT_EQ(Dispatcher::get_Aktuell(), nullptr);
    EXPECT_EQ(MeldungVonAufruf([&] { d->Post(P::Normal, [] {}); }), "Der Dispatcher ist beendet.");
    EXPECT_FALSE(d->PostKontext([] {}));
    // The event is shared by all dispatchers and the handler expects d. Without ending the
    // subscription, disposing neu below would reach it and fail its check.
    abo.Dispose();
    auto neu = Dispatcher::Erzeuge();
    EXPECT_EQ(Dispatcher::get_Aktuell(), neu.get());
    neu->Dispose();
  });
}

TEST(Dispatcher, ForeignThreadMayNotRunOrDisposeIt) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    const auto besitzer = ThreadKennung();
    std::string abarbeiten, entsorgen;
    std::int32_t fremd = 0;
    std::thread([&] {
      fremd = ThreadKennung();
      abarbeiten = MeldungVonAufruf([&] { d->Abarbeiten(); });
      entsorgen = MeldungVonAufruf([&] { d->Dispose(); });
    }).join();
    const std::string erwartet = "Der Dispatcher gehört Thread " + std::to_string(besitzer) + "; Thread " +
                                 std::to_string(fremd) + " darf ihn nicht abarbeiten.";
    EXPECT_EQ(abarbeiten, erwartet);
    EXPECT_EQ(entsorgen, erwartet);
    // The refused attempt has changed nothing, so the owner can still dispose it normally.
    d->Dispose();
  });
}

TEST(Dispatcher, ItemExceptionsAreReportedOnceAndEitherSwallowedOrEndThePass) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    bool behandeln = true;
    int berichte = 0;
    Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) {
      ++berichte;
      a.Handled = behandeln;
    });
    int danach = 0;
    d->Post(P::Normal, [] { throw UngueltigeOperation("eins"); });
    d->Post(P::Normal, [&] { ++danach; });
    // The item that threw counts as run like the other one, hence 2.
    EXPECT_EQ(d->Abarbeiten(), 2);
    EXPECT_EQ(berichte, 1);
    EXPECT_EQ(danach, 1);

    behandeln = false;
    d->Post(P::Normal, [] { throw UngueltigeOperation("zwei"); });
    d->Post(P::Normal, [&] { ++danach; });
    EXPECT_THROW(d->Abarbeiten(), UngueltigeOperation);
    EXPECT_EQ(berichte, 2);
    EXPECT_EQ(danach, 1);
    // The throwing item was already taken out before it ran, so only its successor remains, and
    // the next pass does not throw again.
    EXPECT_EQ(d->get_Anzahl(), 1);  // the rest stays queued
    d->Abarbeiten();
    EXPECT_EQ(danach, 2);
    d->Dispose();
  });
}

// Returns the thread on which the coroutine goes on after the pool work, which is not necessarily
// the one that did the work.
Aufgabe<std::int32_t> ThreadNachPoolArbeit() {
  co_await Lauf([] { return 1; });
  co_return ThreadKennung();
}

TEST(Dispatcher, AsyncContinuationsResumeOnTheDispatcherThread) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    std::optional<std::int32_t> ergebnis;
    // The coroutine reaches ergebnis through the lambda object, so the lambda is kept in a
    // variable that outlives the loop. Called as a temporary, it would be gone by the time the
    // coroutine resumes.
    auto huelle = [&]() -> Aufgabe<void> { ergebnis = co_await ThreadNachPoolArbeit(); };
    // The pool work's continuation must come back through this thread's queue.
    StarteFrei(huelle(), [](std::exception_ptr e) { std::rethrow_exception(e); });
    while (!ergebnis) {
      d->get_Wecksignal().Warte(std::chrono::milliseconds(50));
      d->Abarbeiten();
    }
    EXPECT_EQ(*ergebnis, ThreadKennung());
    d->Dispose();
  });
}

// ---------------------------------------------------------------------------------------
// Timers, on a clock the test moves by hand.

class HandUhr : public Uhr {
 public:
  // Counted in milliseconds: an interval of 10 started now is due at 1010.
  std::int64_t jetzt = 1000;
  std::vector<std::int64_t> gewecktFuer;
  int geloest = 0;
  std::int64_t Jetzt() override { return jetzt; }
  // Only notes the time asked for and wakes nobody, so no tick happens unless the test itself runs
  // a pass.
  void WeckeUm(std::int64_t faellig, Dispatcher&) override { gewecktFuer.push_back(faellig); }
  void Loese(Dispatcher&) override { ++geloest; }
};

// The clock is declared before the dispatcher because the dispatcher's initializer uses it. Timers
// declared after this object in a test are destroyed before its destructor ends the dispatcher.
struct TimerFall {
  std::shared_ptr<HandUhr> uhr = std::make_shared<HandUhr>();
  std::shared_ptr<Dispatcher> d = Dispatcher::Neu(1000, 3, uhr);
  ~TimerFall() { d->Dispose(); }
};

TEST(DispatcherTimer, EqualDueTimesTickInStartOrderAndIntervalZeroTicksEveryPass) {
  AufEigenemThread([] {
    TimerFall f;
    std::vector<std::string> lauf;
    DispatcherTimer a(f.d), b(f.d), null(f.d);
    a.set_Interval(Zeitspanne::AusMillisekunden(10));
    b.set_Interval(Zeitspanne::AusMillisekunden(10));
    Abo x = b.add_Tick([&](DispatcherTimer&) { lauf.push_back("b"); });
    Abo y = a.add_Tick([&](DispatcherTimer&) { lauf.push_back("a"); });
    Abo z = null.add_Tick([&](DispatcherTimer&) { lauf.push_back("0"); });
    // Started before a though constructed after it: with the same due time of 1010, the start
    // decides the order.
    b.Start();
    a.Start();
    EXPECT_EQ(f.uhr->gewecktFuer.back(), 1010);
    f.uhr->jetzt = 1010;
    f.d->Abarbeiten();
    EXPECT_EQ(lauf, (std::vector<std::string>{"b", "a"}));

    null.Start();  // due now; re-armed for now after each tick
    f.d->Abarbeiten();
    f.d->Abarbeiten();
    // Two passes give exactly two ticks, so a timer re-armed for the current time waits for the
    // next pass instead of filling this one.
    EXPECT_EQ(lauf, (std::vector<std::string>{"b", "a", "0", "0"}));
    EXPECT_EQ(f.uhr->gewecktFuer.back(), 1010);
  });
}

TEST(DispatcherTimer, StopVoidsAQueuedTickAndIntervalRestartsFromNow) {
  AufEigenemThread([] {
    TimerFall f;
    int ticks = 0;
    DispatcherTimer t(f.d);
    Abo abo = t.add_Tick([&](DispatcherTimer&) { ++ticks; });
    t.set_Interval(Zeitspanne::AusMillisekunden(100));
    t.Start();
    f.uhr->jetzt = 1050;
    // Had this restarted the timer, it would be due at 1150, and the pass at 1100 would have no
    // tick to void.
    t.Start();  // running: keeps its due time
    f.uhr->jetzt = 1100;
    // A check moves the tick into the queue; stopping before it runs voids it.
    f.d->Post(P::Eingabe, [&] { t.Stop(); });
    f.d->Abarbeiten();
    f.d->Abarbeiten();
    EXPECT_EQ(ticks, 0);

    t.Start();  // due at 1200
    f.uhr->jetzt = 1150;
    t.set_Interval(Zeitspanne::AusMillisekunden(100));  // restarts: due at 1250
    f.uhr->jetzt = 1200;
    // The old due time passes without a tick, because changing the interval has replaced it.
    f.d->Abarbeiten();
    EXPECT_EQ(ticks, 0);
    f.uhr->jetzt = 1250;
    f.d->Abarbeiten();
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(t.IsEnabled());
  });
}

TEST(DispatcherTimer, IntervalBounds) {
  AufEigenemThread([] {
    TimerFall f;
    DispatcherTimer t(f.d);
    t.set_Interval(Zeitspanne::AusMillisekunden(2'147'483'647));
    EXPECT_EQ(t.get_Interval().get_GesamtMillisekunden(), 2'147'483'647);
    // One millisecond above the upper bound, which itself is accepted, and the smallest step below
    // zero.
    for (auto falsch : {Zeitspanne::AusMillisekunden(2'147'483'648), Zeitspanne(-1)}) {
      try {
        t.set_Interval(falsch);
        FAIL();
      } catch (const BereichsFehler& e) {
        EXPECT_EQ(e.Parameter(), "value");
        EXPECT_EQ(e.Meldung(), "Das Intervall muss zwischen 0 und 2147483647 Millisekunden liegen.");
      }
    }
    t.set_Interval(Zeitspanne(5'000));  // 0.5 ms counts as 1 ms
    t.Start();
    // Half a millisecond is rounded up. Cut down to 0 it would be due at 1000 and tick in every
    // pass.
    EXPECT_EQ(f.uhr->gewecktFuer.back(), 1001);
  });
}

TEST(DispatcherTimer, TimerLimitAndTheEnd) {
  AufEigenemThread([] {
    TimerFall f;  // limit 3
    std::vector<std::unique_ptr<DispatcherTimer>> timer;
    // Four may exist, since only running timers count toward the limit of 3.
    for (int i = 0; i < 4; ++i) timer.push_back(std::make_unique<DispatcherTimer>(f.d));
    for (int i = 0; i < 3; ++i) timer[i]->Start();
    EXPECT_EQ(MeldungVonAufruf([&] { timer[3]->Start(); }),
              "Mehr als 3 Timer laufen gleichzeitig; ein weiterer startet nicht.");
    EXPECT_FALSE(timer[3]->IsEnabled());
    timer[0]->Stop();
    // The stopped timer has freed a place, so the start refused before now succeeds.
    timer[3]->Start();
    EXPECT_TRUE(timer[3]->IsEnabled());

    f.d->Dispose();
    // The clock is released once when the dispatcher ends. TimerFall disposes it again at the end
    // of the test, which has no further effect.
    EXPECT_EQ(f.uhr->geloest, 1);
    for (auto& t : timer) {
      EXPECT_FALSE(t->IsEnabled());
      // After the end a start is ignored without an exception, and the timer stays off.
      t->Start();
      EXPECT_FALSE(t->IsEnabled());
    }
  });
}

TEST(DispatcherTimer, SystemClockWakesTheHostThroughACheckItem) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    int ticks = 0;
    DispatcherTimer t(d);
    Abo abo = t.add_Tick([&](DispatcherTimer& s) {
      ++ticks;
      // Stopping in its own tick keeps the timer from being armed again after 1 ms, so the count
      // ends at exactly 1.
      s.Stop();
    });
    t.set_Interval(Zeitspanne::AusMillisekunden(1));
    // Cleared before the start: the pool timer may fire before the next line runs.
    d->get_Wecksignal().Loesche();
    t.Start();
    // No pass runs until the pool timer's check item signals the host; the check then
    // signals again for the tick it moved. The bound only keeps a broken build from
    // hanging the test run.
    while (ticks == 0) {
      ASSERT_TRUE(d->get_Wecksignal().Warte(std::chrono::seconds(60)));
      d->Abarbeiten();
    }
    EXPECT_EQ(ticks, 1);
    d->Dispose();
  });
}

}  // namespace
}  // namespace ostrel::ui
