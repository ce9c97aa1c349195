/*
 * Exercises the coroutine tasks together with the thread pool, its timers, cancellable delays,
 * parallel waiting, synchronisation contexts and progress reports. Most tests build a coroutine
 * and hand it to WarteAuf, which blocks the test thread until the task ends and then returns its
 * result or rethrows its exception. Tests about where a continuation runs use ThreadKontext, whose
 * single thread works through a queue of posts; work started there with StarteFrei signals its end
 * through a separate object. Tasks start only when awaited or started, so building a list of them
 * runs nothing yet.
 */
#include "base/aufgabe.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <latch>
#include <mutex>
#include <thread>

namespace ostrel {
namespace {

using namespace std::chrono_literals;

// A context whose posts run one after the other on its own thread, like a UI thread.
class ThreadKontext : public Synchronisationskontext {
 public:
  ThreadKontext() : thread_([this] { Schleife(); }) {}
  // Must run on another thread, since a thread cannot join itself. The flag is set under the lock
  // so that the loop cannot miss it between testing its condition and going to sleep.
  ~ThreadKontext() override {
    {
      std::lock_guard lock(sperre_);
      ende_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

  void Post(std::function<void()> arbeit) override {
    // Notify under the lock: once the posted work has run, the test may end this object.
    std::lock_guard lock(sperre_);
    schlange_.push_back(std::move(arbeit));
    ++gepostet_;
    cv_.notify_all();
  }

  // Runs `arbeit` on the context thread and waits for it.
  void Auf(std::function<void()> arbeit) { Sende(std::move(arbeit)); }

  std::thread::id Id() const { return thread_.get_id(); }
  int Gepostet() {
    std::lock_guard lock(sperre_);
    return gepostet_;
  }

 private:
  void Schleife() {
    // Makes this object the current context of its thread, so that awaits inside posted work come
    // back here.
    Setze(this);
    std::unique_lock lock(sperre_);
    for (;;) {
      cv_.wait(lock, [this] { return ende_ || !schlange_.empty(); });
      // An empty queue after the wait means that ende_ is set. Work posted before the end is
      // therefore still run, and the destructor's join waits for it.
      if (schlange_.empty()) return;
      auto arbeit = std::move(schlange_.front());
      schlange_.pop_front();
      // The work runs without the lock because it may itself call Post or Gepostet, which take the
      // same non-recursive mutex.
      lock.unlock();
      arbeit();
      lock.lock();
    }
  }

  std::mutex sperre_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> schlange_;
  // Counts posts made so far, not those still waiting; the loop never lowers it.
  int gepostet_ = 0;
  bool ende_ = false;
  // Declared last so that the mutex, condition variable, queue and flag exist before the thread
  // starts to use them.
  std::thread thread_;
};

std::string ThreadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

Aufgabe<int> Wert(int w) { co_return w; }
Aufgabe<int> Doppelt(int w) { co_return 2 * co_await Wert(w); }
// The unreachable co_return is what makes this a coroutine. Without it the exception would leave
// at the call instead of at the await.
Aufgabe<int> WirftDaten() {
  throw UngueltigeDaten("kaputt");
  co_return 0;
}
Aufgabe<int> WirftNachPool() {
  co_await AufPool();
  throw Abgebrochen();
  co_return 0;
}
Aufgabe<int> Durchreichen(Aufgabe<int> innen) { co_return 1 + co_await std::move(innen); }
Aufgabe<void> Nichts() { co_return; }

TEST(Aufgabe, ResultsAndExceptionsReachTheAwaiterThroughAChain) {
  EXPECT_EQ(WarteAuf(Doppelt(21)), 42);
  // Doppelt(5) gives 10 and each Durchreichen adds 1, hence 12.
  EXPECT_EQ(WarteAuf(Durchreichen(Durchreichen(Doppelt(5)))), 12);
  EXPECT_THROW(WarteAuf(Durchreichen(Durchreichen(WirftDaten()))), UngueltigeDaten);
  EXPECT_THROW(WarteAuf(Durchreichen(WirftNachPool())), Abgebrochen);
  WarteAuf(Nichts());
}

TEST(Aufgabe, KeepsTheSameExceptionObjectOnTheWayUp) {
  const Fehler* gesehen = nullptr;
  auto innen = [&]() -> Aufgabe<void> {
    try {
      throw UngueltigeDaten("einmal");
    } catch (const Fehler& f) {
      f.MarkiereGemeldet();
      gesehen = &f;
      // A bare throw passes on the same object. Throwing f would copy it as a plain Fehler, and
      // the address comparison below would fail.
      throw;
    }
    co_return;
  };
  auto aussen = [&]() -> Aufgabe<void> { co_await innen(); };
  try {
    WarteAuf(aussen());
    FAIL();
  } catch (const Fehler& f) {
    EXPECT_EQ(&f, gesehen);
    EXPECT_TRUE(f.IstGemeldet());
  }
}

// Adds 1 per level, so Tief(3) is 1 + 1 + 1 + 0 = 3. Every level is suspended until the next one
// ends; if each resumption were a nested call, the way back up would need one stack frame per
// level.
Aufgabe<int> Tief(int n) {
  if (n == 0) co_return 0;
  co_return 1 + co_await Tief(n - 1);
}

TEST(Aufgabe, AHundredThousandDeepChainDoesNotGrowTheStack) {
  EXPECT_EQ(WarteAuf(Tief(100'000)), 100'000);
}

TEST(Aufgabe, AHundredThousandSynchronousAwaitsInALoopDoNotGrowTheStack) {
  auto schleife = []() -> Aufgabe<long> {
    long summe = 0;
    // Wert ends without ever leaving the thread, so resuming the loop from inside each await would
    // pile up frames here too.
    for (int i = 0; i < 100'000; ++i) summe += co_await Wert(1);
    co_return summe;
  };
  EXPECT_EQ(WarteAuf(schleife()), 100'000);
}

TEST(Aufgabe, DestroyingAnUnstartedTaskFreesItsArgumentsWithoutRunningIt) {
  auto zeuge = std::make_shared<int>(0);
  bool lief = false;
  {
    auto koerper = [](std::shared_ptr<int> z, bool& l) -> Aufgabe<int> {
      l = true;
      co_return *z;
    };
    Aufgabe<int> a = koerper(zeuge, lief);
    // One reference is zeuge, the other the parameter copy that the coroutine frame holds from the
    // call on. The move below hands the frame over without adding a third.
    EXPECT_EQ(zeuge.use_count(), 2);
    Aufgabe<int> b = std::move(a);
    EXPECT_FALSE(a.Gueltig());
    b = Wert(1);  // the replaced, unstarted task is destroyed here
    EXPECT_EQ(zeuge.use_count(), 1);
  }
  EXPECT_FALSE(lief);
  static_assert(!std::is_copy_constructible_v<Aufgabe<int>>);
  static_assert(std::is_nothrow_move_constructible_v<Aufgabe<int>>);
}

TEST(Aufgabe, AwaitingAnEmptyTaskIsRefused) {
  EXPECT_THROW(WarteAuf(Aufgabe<int>{}), UngueltigeOperation);
  auto leer = []() -> Aufgabe<int> {
    Aufgabe<int> nichts;
    // A default-constructed task holds no coroutine, so the await itself has to throw; the
    // exception then leaves leer like any other.
    co_return co_await nichts;
  };
  EXPECT_THROW(WarteAuf(leer()), UngueltigeOperation);
}

TEST(Aufgabe, AwaitingByReferenceLeavesTheResultInTheTask) {
  auto koerper = []() -> Aufgabe<std::string> {
    // The closure is gone at the end of this statement while the coroutine has yet to run. That is
    // allowed only because it captures nothing.
    auto a = []() -> Aufgabe<std::string> { co_return "text"; }();
    std::string& r = co_await a;
    EXPECT_TRUE(a.Fertig());
    // The second await finds the task finished and yields the same string again. It would be empty
    // if the first await had moved the result out.
    co_return r + "+" + co_await a;
  };
  EXPECT_EQ(WarteAuf(koerper()), "text+text");
}

TEST(Pool, HasAtLeastFourNamedThreadsAndLaufRunsThere) {
  EXPECT_GE(Pool::Global().get_Threads(), Pool::MindestensThreads);
  auto [imPool, name] = WarteAuf(Lauf([] { return std::pair{Pool::Global().ImPool(), ThreadName()}; }));
  EXPECT_TRUE(imPool);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // Linux keeps 15 characters of a thread name, and the prefix takes 12 of them.
  EXPECT_EQ(name.rfind("Ostrel Pool ", 0), 0u) << name;
  EXPECT_FALSE(Pool::Global().ImPool());
}

TEST(Pool, LaufPassesResultsAndExceptionsOfTheCallable) {
  EXPECT_EQ(WarteAuf(Lauf([] { return 7; })), 7);
  EXPECT_THROW(WarteAuf(Lauf([]() -> int { throw EAFehler("weg"); })), EAFehler);
  int gesetzt = 0;
  WarteAuf(Lauf([&] { gesetzt = 3; }));
  EXPECT_EQ(gesetzt, 3);
}

TEST(Pool, LaufDoesNotStartWorkThatWasCancelledBefore) {
  std::stop_source quelle;
  quelle.request_stop();
  bool lief = false;
  EXPECT_THROW(WarteAuf(Lauf([&] { lief = true; }, quelle.get_token())), Abgebrochen);
  EXPECT_FALSE(lief);
}

TEST(Pool, AnOwnPoolRunsQueuedWorkBeforeItEnds) {
  std::atomic<int> gelaufen{0};
  {
    // Leaving the scope destroys the pool, which must finish the queue first. The counter is
    // declared outside because the work writes to it until then.
    Pool pool(2, "Probe");
    for (int i = 0; i < 100; ++i) pool.Stelle([&] { ++gelaufen; });
  }
  EXPECT_EQ(gelaufen.load(), 100);
}

TEST(Pool, TimersFireInDeadlineOrderAndRevokedOnesNever) {
  Pool pool(1, "Zeit");
  std::mutex m;
  std::vector<int> reihe;
  // Two counts, for the 10 ms and 60 ms timers; the revoked one must not arrive.
  std::latch fertig(2);
  auto merke = [&](int n) {
    return [&, n] {
      {
        std::lock_guard lock(m);
        reihe.push_back(n);
      }
      // Counted down only after the entry is stored and the lock released, so that the test can
      // read the list without the lock once its wait returns.
      fertig.count_down();
    };
  };
  // Registered as 60, 30 and 10 ms, so firing in order of registration would give 2 before 1.
  pool.NachZeit(60ms, merke(2));
  auto weg = pool.NachZeit(30ms, merke(99));
  pool.NachZeit(10ms, merke(1));
  EXPECT_TRUE(pool.Widerrufe(weg));
  // The timer is already gone, so a second revocation reports false instead of failing.
  EXPECT_FALSE(pool.Widerrufe(weg));
  fertig.wait();
  EXPECT_EQ(reihe, (std::vector<int>{1, 2}));
}

TEST(Pool, RevokingTheTimerTheTimerThreadWaitsForIsSafe) {
  // The timer thread waits for the earliest deadline; revoking exactly that timer and
  // adding another wakes the wait, which must not look at the revoked timer again.
  Pool pool(1, "Zeit");
  std::latch fertig(1);
  auto spaet = pool.NachZeit(std::chrono::hours(1), [] {});
  std::this_thread::sleep_for(20ms);  // give the timer thread time to start waiting
  EXPECT_TRUE(pool.Widerrufe(spaet));
  // The new deadline is far earlier than the one being waited for; if the wait were not cut short,
  // the latch would hold the test for up to an hour.
  pool.NachZeit(1ms, [&] { fertig.count_down(); });
  fertig.wait();
}

TEST(Verzoegerung, CompletesNoSoonerThanAsked) {
  auto anfang = std::chrono::steady_clock::now();
  WarteAuf(Verzoegerung(30ms));
  EXPECT_GE(std::chrono::steady_clock::now() - anfang, 30ms);
  // Zero and negative delays must complete normally, neither hanging nor throwing.
  WarteAuf(Verzoegerung(0ms));
  WarteAuf(Verzoegerung(-5ms));
}

TEST(Verzoegerung, CancellationWakesItWithAbgebrochen) {
  std::stop_source quelle;
  std::thread abbrecher([&] {
    // The pause normally lets the wait begin first. If the cancellation came earlier, the result
    // would be the same, as the next test shows.
    std::this_thread::sleep_for(20ms);
    quelle.request_stop();
  });
  // An hour: only the cancellation can end this wait.
  EXPECT_THROW(WarteAuf(Verzoegerung(std::chrono::hours(1), quelle.get_token())), Abgebrochen);
  abbrecher.join();
}

TEST(Verzoegerung, AnAlreadyCancelledTokenThrowsAtOnce) {
  std::stop_source quelle;
  quelle.request_stop();
  EXPECT_THROW(WarteAuf(Verzoegerung(std::chrono::hours(1), quelle.get_token())), Abgebrochen);
  // Cancellation takes precedence even over a delay that would be over at once.
  EXPECT_THROW(WarteAuf(Verzoegerung(0ms, quelle.get_token())), Abgebrochen);
}

TEST(Verzoegerung, ManyRacingCancellationsEachEndOnce) {
  // Timer and cancellation race; each wait must end exactly once, whichever wins.
  std::vector<Aufgabe<int>> aufgaben;
  std::vector<std::stop_source> quellen(200);
  for (int i = 0; i < 200; ++i) {
    // Delay and token are parameters, not captures: they are copied into the coroutine frame,
    // whereas the closure is destroyed before the task runs.
    aufgaben.push_back([](std::chrono::milliseconds d, std::stop_token t) -> Aufgabe<int> {
      try {
        co_await Verzoegerung(d, t);
        co_return 1;
      } catch (const Abgebrochen&) {
        co_return 0;
      }
    }(std::chrono::milliseconds(i % 3), quellen[i].get_token()));
  }
  // The tasks are started only by WennAlle below, while this thread cancels. A token may therefore
  // be stopped before, during or after its wait, and delays of 0, 1 and 2 ms vary the timing
  // further.
  std::thread abbrecher([&] {
    for (auto& q : quellen) q.request_stop();
  });
  auto ergebnisse = WarteAuf(WennAlle(std::move(aufgaben)));
  abbrecher.join();
  // Only the number is fixed; whether an entry is 1 or 0 depends on who won.
  EXPECT_EQ(ergebnisse.size(), 200u);
}

TEST(WennAlle, ReturnsTheResultsInTheOrderOfTheTasks) {
  std::vector<Aufgabe<int>> aufgaben;
  for (int i = 0; i < 50; ++i) aufgaben.push_back(Lauf([i] { return i * i; }));
  auto ergebnisse = WarteAuf(WennAlle(std::move(aufgaben)));
  ASSERT_EQ(ergebnisse.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ergebnisse[i], i * i);
  // With no tasks there is nothing that could signal the end, so the empty list has to complete by
  // itself.
  EXPECT_TRUE(WarteAuf(WennAlle(std::vector<Aufgabe<int>>{})).empty());
  WarteAuf(WennAlle(std::vector<Aufgabe<void>>{}));
}

TEST(WennAlle, RunsTheTasksSideBySide) {
  // Each task waits until all four have started: this only ends if they run at once.
  std::latch alle(4);
  std::vector<Aufgabe<void>> aufgaben;
  for (int i = 0; i < 4; ++i)
    aufgaben.push_back([](std::latch& l) -> Aufgabe<void> {
      // Blocks the whole thread instead of suspending, so four threads must be available at once.
      l.arrive_and_wait();
      co_return;
    }(alle));
  WarteAuf(WennAlle(std::move(aufgaben)));
}

TEST(WennAlle, RunsAtMostTheGivenNumberAtOnce) {
  std::atomic<int> laufend{0}, hoechstens{0};
  std::vector<Aufgabe<void>> aufgaben;
  for (int i = 0; i < 20; ++i)
    aufgaben.push_back([](std::atomic<int>& l, std::atomic<int>& h) -> Aufgabe<void> {
      int jetzt = ++l;
      int alt = h.load();
      // Raises the maximum without a lock. A failed exchange reloads alt: with jetzt 3 and alt 1,
      // another task storing 2 makes this try again against 2, while a stored 4 ends the loop.
      while (jetzt > alt && !h.compare_exchange_weak(alt, jetzt)) {
      }
      // Keeps the task counted as running for a while; otherwise the tasks could finish one by one
      // and never come near the limit.
      co_await Verzoegerung(2ms);
      --l;
    }(laufend, hoechstens));
  WarteAuf(WennAlle(std::move(aufgaben), 3));
  EXPECT_LE(hoechstens.load(), 3);
  EXPECT_GE(hoechstens.load(), 1);
}

TEST(WennAlle, WaitsForAllThenRethrowsTheFirstFailedTaskInOrder) {
  std::atomic<int> fertig{0};
  auto gut = [&]() -> Aufgabe<void> {
    co_await Verzoegerung(5ms);
    ++fertig;
  };
  auto schlecht = [&](bool daten) -> Aufgabe<void> {
    // Counted before the throw, so the final 5 shows that the failing tasks ran as well as those
    // queued behind them.
    ++fertig;
    if (daten) throw UngueltigeDaten("erste");
    throw EAFehler("zweite");
    co_return;
  };
  std::vector<Aufgabe<void>> aufgaben;
  aufgaben.push_back(gut());
  aufgaben.push_back(schlecht(true));
  aufgaben.push_back(gut());
  aufgaben.push_back(schlecht(false));
  aufgaben.push_back(gut());
  try {
    WarteAuf(WennAlle(std::move(aufgaben), 2));
    FAIL();
  } catch (const UngueltigeDaten& f) {
    // The tasks at index 1 and 3 fail with different types; the one earlier in the list wins,
    // whatever the order in which they end.
    EXPECT_EQ(f.Meldung(), "erste");
  }
  EXPECT_EQ(fertig.load(), 5);
}

TEST(Synchronisationskontext, SetzeReturnsThePreviousOneAndBereichRestoresIt) {
  struct Leer : Synchronisationskontext {
    void Post(std::function<void()> f) override { f(); }
  } a, b;
  EXPECT_EQ(Synchronisationskontext::Aktueller(), nullptr);
  EXPECT_EQ(Synchronisationskontext::Setze(&a), nullptr);
  {
    Synchronisationskontext::Bereich bereich(&b);
    EXPECT_EQ(Synchronisationskontext::Aktueller(), &b);
  }
  // Getting &a back shows that Bereich restored it. Setting null also leaves the test thread
  // without a context for the tests that follow.
  EXPECT_EQ(Synchronisationskontext::Setze(nullptr), &a);
  std::thread([] { EXPECT_EQ(Synchronisationskontext::Aktueller(), nullptr); }).join();
}

TEST(Synchronisationskontext, ContinuationReturnsToTheAwaitingThreadsContext) {
  ThreadKontext kontext;
  std::thread::id vorher, waehrend, nachher;
  std::exception_ptr fehler;
  detail::Signal fertig;
  // Named: a coroutine lambda's captures live in the closure, which must outlive the task.
  auto koerper = [&]() -> Aufgabe<void> {
    vorher = std::this_thread::get_id();
    waehrend = co_await Lauf([] { return std::this_thread::get_id(); });
    nachher = std::this_thread::get_id();
    co_await Verzoegerung(1ms);
    EXPECT_EQ(std::this_thread::get_id(), kontext.Id());
    fertig.Setze();
  };
  kontext.Auf([&] {
    // If the coroutine throws, it never reaches its own Setze, so the handler has to signal too,
    // or the wait below would hang.
    StarteFrei(koerper(), [&](std::exception_ptr f) {
      fehler = f;
      fertig.Setze();
    });
  });
  fertig.Warte();
  EXPECT_FALSE(fehler);
  EXPECT_EQ(vorher, kontext.Id());
  EXPECT_NE(waehrend, kontext.Id());
  EXPECT_EQ(nachher, kontext.Id());
  EXPECT_GE(kontext.Gepostet(), 3);  // the start, and one post per continuation
}

TEST(Synchronisationskontext, ATaskThatEndsInTheSameContextContinuesWithoutAPost) {
  ThreadKontext kontext;
  auto koerper = []() -> Aufgabe<void> { EXPECT_EQ(co_await Doppelt(2), 4); };
  kontext.Auf([&] {
    // Read on the context thread within one piece of work. Doppelt never leaves that thread, so
    // the coroutine has ended by the time StarteFrei returns and the two counts can be compared.
    int posts = kontext.Gepostet();
    StarteFrei(koerper(), {});
    EXPECT_EQ(kontext.Gepostet(), posts);
  });
}

TEST(Synchronisationskontext, WithoutAContextTheContinuationRunsWhereTheTaskEnded) {
  auto koerper = []() -> Aufgabe<bool> {
    co_await Lauf([] {});
    co_return Pool::Global().ImPool();
  };
  EXPECT_TRUE(WarteAuf(koerper()));
}

TEST(Synchronisationskontext, WarteAufStartsTheTaskWithoutTheBlockedThreadsContext) {
  ThreadKontext kontext;
  kontext.Auf([&] {
    // Posting a continuation to this (blocked) thread would never run.
    auto koerper = []() -> Aufgabe<Synchronisationskontext*> {
      co_await Verzoegerung(1ms);
      co_return Synchronisationskontext::Aktueller();
    };
    EXPECT_EQ(WarteAuf(koerper()), nullptr);
    // WarteAuf has to put the context back, or later awaits in the same work would no longer
    // return to this thread.
    EXPECT_EQ(Synchronisationskontext::Aktueller(), &kontext);
  });
}

TEST(Synchronisationskontext, SendeRunsInTheContextAndRethrows) {
  ThreadKontext kontext;
  std::thread::id id;
  kontext.Sende([&] { id = std::this_thread::get_id(); });
  EXPECT_EQ(id, kontext.Id());
  EXPECT_THROW(kontext.Sende([] { throw ZugriffVerweigert("nein"); }), ZugriffVerweigert);
}

TEST(StarteFrei, HandsAnEscapingExceptionToTheHandler) {
  detail::Signal fertig;
  std::string art;
  auto koerper = []() -> Aufgabe<void> { co_await WirftNachPool(); };
  StarteFrei(koerper(), [&](std::exception_ptr f) {
    art = ArtVon(f);
    fertig.Setze();
  });
  fertig.Warte();
  EXPECT_EQ(art, "Abgebrochen");
}

TEST(Fortschritt, KontextFortschrittPostsEachReportInOrderToItsCreatorsContext) {
  ThreadKontext kontext;
  std::vector<int> werte;
  std::vector<std::thread::id> threads;
  std::unique_ptr<KontextFortschritt<int>> fortschritt;
  // Created on the context thread because the object reports to the context that is current at its
  // construction, not to that of the thread calling Melde.
  kontext.Auf([&] {
    fortschritt = std::make_unique<KontextFortschritt<int>>([&](const int& w) {
      // Both lists are filled on the context thread alone and read after the last Auf has
      // returned, so they need no lock.
      werte.push_back(w);
      threads.push_back(std::this_thread::get_id());
    });
  });
  WarteAuf(Lauf([&] {
    for (int i = 0; i < 10; ++i) fortschritt->Melde(i);
  }));
  kontext.Auf([] {});  // the reports were queued before this
  EXPECT_EQ(werte, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (auto id : threads) EXPECT_EQ(id, kontext.Id());
}

TEST(Fortschritt, WithoutAContextReportsRunInlineOnTheReportingThread) {
  std::thread::id id;
  KontextFortschritt<std::string> fortschritt([&](const std::string&) { id = std::this_thread::get_id(); });
  WarteAuf(Lauf([&] { fortschritt.Melde("x"); }));
  EXPECT_NE(id, std::this_thread::get_id());
  // A default id would mean that the callback never ran, which the comparison above would not
  // notice.
  EXPECT_NE(id, std::thread::id{});

  int summe = 0;
  RueckrufFortschritt<int> rueckruf([&](const int& w) { summe += w; });
  IFortschritt<int>& schnittstelle = rueckruf;
  schnittstelle.Melde(2);
  schnittstelle.Melde(3);
  EXPECT_EQ(summe, 5);
}

}  // namespace
}  // namespace ostrel
