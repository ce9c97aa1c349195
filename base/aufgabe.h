#pragma once
// The one asynchronous model of the system.
//
// `Aufgabe<T>` is a lazy coroutine task: it starts when it is awaited (or handed to
// `WarteAuf`), and its result or exception reaches the awaiter. Awaiting captures the
// awaiting thread's `Synchronisationskontext`; when the task completes on a thread with
// another context (or none), the continuation is posted to the captured context, so UI
// code resumes on the UI thread. Without a captured context the continuation runs inline
// on the thread where the task completed. Resumption uses symmetric transfer, so a long
// chain of tasks that complete synchronously does not grow the stack.
//
// Threads: an `Aufgabe` object is used by one thread at a time (it is a handle, not a
// shared future); the task body may move between threads at each `co_await`.

#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/fehler.h"
#include "base/pool.h"

namespace ostrel {

// ---------------------------------------------------------------------------------------
// Synchronisation context

// Where the continuations of a thread's asynchronous code run. The UI thread's
// `Dispatcher` installs one; pool threads have none.
class Synchronisationskontext {
 public:
  virtual ~Synchronisationskontext() = default;

  // Queues `arbeit` to run in this context later. Continuations are handed over here from
  // code that cannot report a failure, so an implementation that must refuse (a full or
  // ended queue) drops the work instead of throwing.
  virtual void Post(std::function<void()> arbeit) = 0;

  // Runs `arbeit` in this context and returns when it has run, rethrowing its exception.
  // The default posts it and blocks the caller; a context that can tell that the caller
  // already runs in it (the Dispatcher on its own thread) runs it at once instead.
  virtual void Sende(std::function<void()> arbeit);

  // The calling thread's current context, or null.
  static Synchronisationskontext* Aktueller() noexcept;
  // Installs `kontext` (may be null) for the calling thread; returns the previous one.
  static Synchronisationskontext* Setze(Synchronisationskontext* kontext) noexcept;

  // Installs a context for the life of a scope and restores the previous one after it.
  class Bereich {
   public:
    explicit Bereich(Synchronisationskontext* kontext) noexcept : vorher_(Setze(kontext)) {}
    ~Bereich() { Setze(vorher_); }
    Bereich(const Bereich&) = delete;
    Bereich& operator=(const Bereich&) = delete;

   private:
    Synchronisationskontext* vorher_;
  };
};

// ---------------------------------------------------------------------------------------
// Cancellation

// Throws `Abgebrochen` when cancellation of `abbruch` was requested.
inline void WirfWennAbgebrochen(const std::stop_token& abbruch) {
  if (abbruch.stop_requested()) throw Abgebrochen();
}

// ---------------------------------------------------------------------------------------
// The task type

template <class T = void>
class Aufgabe;

namespace detail {

// Resumes `griff` on the calling thread without growing the stack across hand-overs.
// A coroutine that hands control to another one (awaiting a task, completing a task)
// queues it here and suspends; the outermost call on the thread resumes queued coroutines
// one after the other. This is symmetric transfer done by a per-thread loop: GCC turns the
// compiler's own transfer into a tail call only when optimising without sanitizers, and a
// 100,000-deep chain must not overflow the stack in the Debug and sanitizer builds either.
void Fahre(std::coroutine_handle<> griff) noexcept;
// As `Fahre`, but always runs its own loop to the end before returning, even when the
// thread is inside a loop already (a blocking wait inside a coroutine).
void FahreEigen(std::coroutine_handle<> griff) noexcept;

// Hands the continuation on: posted to the captured context when the task ends under any
// other context (or none), otherwise resumed on this thread.
void Weiter(std::coroutine_handle<> fortsetzung, Synchronisationskontext* kontext) noexcept;

struct VersprechenBasis {
  std::coroutine_handle<> fortsetzung_;
  Synchronisationskontext* kontext_ = nullptr;

  std::suspend_always initial_suspend() noexcept { return {}; }

  struct Schluss {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      // Nothing of this frame may be touched after the hand-over: the awaiter may destroy it.
      auto& p = h.promise();
      Weiter(p.fortsetzung_, p.kontext_);
    }
    void await_resume() noexcept {}
  };
  Schluss final_suspend() noexcept { return {}; }
};

[[noreturn]] void WirfLeereAufgabe();

template <class T>
struct Versprechen : VersprechenBasis {
  std::variant<std::monostate, T, std::exception_ptr> ergebnis_;

  Aufgabe<T> get_return_object() noexcept;
  void unhandled_exception() noexcept { ergebnis_.template emplace<2>(std::current_exception()); }
  template <class U>
    requires std::is_convertible_v<U&&, T>
  void return_value(U&& wert) noexcept(std::is_nothrow_constructible_v<T, U&&>) {
    ergebnis_.template emplace<1>(std::forward<U>(wert));
  }
  T& Ergebnis() & {
    if (ergebnis_.index() == 2) std::rethrow_exception(std::get<2>(ergebnis_));
    return std::get<1>(ergebnis_);
  }
};

template <>
struct Versprechen<void> : VersprechenBasis {
  std::exception_ptr fehler_;

  Aufgabe<void> get_return_object() noexcept;
  void unhandled_exception() noexcept { fehler_ = std::current_exception(); }
  void return_void() noexcept {}
  void Ergebnis() {
    if (fehler_) std::rethrow_exception(fehler_);
  }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Aufgabe {
 public:
  using promise_type = detail::Versprechen<T>;
  using Griff = std::coroutine_handle<promise_type>;

  Aufgabe() noexcept = default;
  explicit Aufgabe(Griff griff) noexcept : griff_(griff) {}
  Aufgabe(Aufgabe&& o) noexcept : griff_(std::exchange(o.griff_, {})) {}
  Aufgabe& operator=(Aufgabe&& o) noexcept {
    if (this != &o) {
      if (griff_) griff_.destroy();
      griff_ = std::exchange(o.griff_, {});
    }
    return *this;
  }
  Aufgabe(const Aufgabe&) = delete;
  Aufgabe& operator=(const Aufgabe&) = delete;
  // Destroying a task that never started frees its frame and its captured arguments; the
  // body never runs. Destroying a running task is a programming error.
  ~Aufgabe() {
    if (griff_) griff_.destroy();
  }

  // False for a default-constructed or moved-from task.
  bool Gueltig() const noexcept { return static_cast<bool>(griff_); }
  bool Fertig() const noexcept { return griff_ && griff_.done(); }

  struct Erwarter {
    Griff griff_;
    bool await_ready() const noexcept { return !griff_ || griff_.done(); }
    void await_suspend(std::coroutine_handle<> aufrufer) noexcept {
      griff_.promise().fortsetzung_ = aufrufer;
      griff_.promise().kontext_ = Synchronisationskontext::Aktueller();
      detail::Fahre(griff_);
    }
  };
  struct ErwarterRef : Erwarter {
    decltype(auto) await_resume() {
      if (!this->griff_) detail::WirfLeereAufgabe();
      return this->griff_.promise().Ergebnis();
    }
  };
  struct ErwarterWert : Erwarter {
    T await_resume() {
      if (!this->griff_) detail::WirfLeereAufgabe();
      if constexpr (std::is_void_v<T>) {
        this->griff_.promise().Ergebnis();
      } else {
        return std::move(this->griff_.promise().Ergebnis());
      }
    }
  };
  // `co_await aufgabe` gives a reference to the stored result; `co_await std::move(aufgabe)`
  // or awaiting a temporary gives the result by value.
  ErwarterRef operator co_await() & noexcept { return ErwarterRef{{griff_}}; }
  ErwarterWert operator co_await() && noexcept { return ErwarterWert{{griff_}}; }

  // For the helpers of this header: starts the task with a continuation and no context.
  // For the helpers of this header: starts the task with a continuation and no context,
  // and returns when the calling thread has nothing more to run.
  void StarteMit(std::coroutine_handle<> fortsetzung) {
    griff_.promise().fortsetzung_ = fortsetzung;
    griff_.promise().kontext_ = nullptr;
    detail::FahreEigen(griff_);
  }
  Griff Handle() const noexcept { return griff_; }

 private:
  Griff griff_;
};

namespace detail {
template <class T>
Aufgabe<T> Versprechen<T>::get_return_object() noexcept {
  return Aufgabe<T>{std::coroutine_handle<Versprechen<T>>::from_promise(*this)};
}
inline Aufgabe<void> Versprechen<void>::get_return_object() noexcept {
  return Aufgabe<void>{std::coroutine_handle<Versprechen<void>>::from_promise(*this)};
}
}  // namespace detail

// ---------------------------------------------------------------------------------------
// Blocking wait

namespace detail {

// A one-shot signal that the waiting thread may destroy as soon as `Warte` returns.
class Signal {
 public:
  void Setze() noexcept;
  void Warte() noexcept;

 private:
  std::mutex sperre_;
  std::condition_variable cv_;
  bool gesetzt_ = false;
};

// A fire-and-forget coroutine: starts at once, frees itself at its end.
struct Losgeloest {
  struct promise_type {
    Losgeloest get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }
  };
};

// Resumes the awaiting coroutine at the end of the task that `StarteMit` was given.
struct Nachricht {
  struct promise_type {
    Signal* signal_ = nullptr;
    Nachricht get_return_object() noexcept {
      return Nachricht{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Schluss {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept { h.promise().signal_->Setze(); }
      void await_resume() noexcept {}
    };
    Schluss final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }
  };
  std::coroutine_handle<promise_type> griff_;
  Nachricht(Nachricht&& o) noexcept : griff_(std::exchange(o.griff_, {})) {}
  explicit Nachricht(std::coroutine_handle<promise_type> g) noexcept : griff_(g) {}
  ~Nachricht() {
    if (griff_) griff_.destroy();
  }
};

inline Nachricht MeldeEnde() { co_return; }

}  // namespace detail

// Starts `aufgabe`, blocks the calling thread until it has completed, and returns its
// result or rethrows its exception. The task starts with no synchronisation context on
// this thread, so nothing inside it can post a continuation to the blocked thread.
// Not for pool threads: each blocked pool thread is one fewer to run the task's own work.
template <class T>
T WarteAuf(Aufgabe<T> aufgabe) {
  if (!aufgabe.Gueltig()) detail::WirfLeereAufgabe();
  detail::Signal signal;
  detail::Nachricht nachricht = detail::MeldeEnde();
  nachricht.griff_.promise().signal_ = &signal;
  {
    Synchronisationskontext::Bereich ohne(nullptr);
    aufgabe.StarteMit(nachricht.griff_);
  }
  signal.Warte();
  if constexpr (std::is_void_v<T>) {
    aufgabe.Handle().promise().Ergebnis();
  } else {
    return std::move(aufgabe.Handle().promise().Ergebnis());
  }
}

// Starts `aufgabe` on the calling thread without waiting for it (the first load of a
// window posted to the UI thread, for example). Its continuations follow the calling
// thread's context like any await; an exception that leaves it goes to `beiFehler` (on
// the thread where the task ended), because nobody awaits it.
void StarteFrei(Aufgabe<void> aufgabe, std::function<void(std::exception_ptr)> beiFehler);

// ---------------------------------------------------------------------------------------
// The pool

// `co_await AufPool()` continues the coroutine on a thread of the process pool.
struct AufPool {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { Pool::Global().Stelle([h] { detail::Fahre(h); }); }
  void await_resume() const noexcept {}
};

// Runs the blocking callable `arbeit` on the pool; the task's result is its result.
template <class F, class R = std::invoke_result_t<F&>>
Aufgabe<R> Lauf(F arbeit) {
  co_await AufPool();
  co_return arbeit();
}

// As above, but does not start `arbeit` when cancellation was requested before it got a
// thread; `arbeit` itself decides whether to watch `abbruch` while it runs.
template <class F, class R = std::invoke_result_t<F&>>
Aufgabe<R> Lauf(F arbeit, std::stop_token abbruch) {
  co_await AufPool();
  WirfWennAbgebrochen(abbruch);
  co_return arbeit();
}

// ---------------------------------------------------------------------------------------
// Timers

// Completes after `dauer` (at once for zero or less), on a pool thread unless the awaiter
// has a context. Cancellation of `abbruch` wakes it early with `Abgebrochen`.
Aufgabe<void> Verzoegerung(std::chrono::milliseconds dauer, std::stop_token abbruch = {});

// ---------------------------------------------------------------------------------------
// Running tasks side by side

namespace detail {

struct Sammelstelle {
  std::atomic<std::size_t> offen;
  std::atomic<std::size_t> naechste{0};
  std::coroutine_handle<> fortsetzung;
  std::vector<std::exception_ptr> fehler;

  Sammelstelle(std::size_t beteiligte, std::size_t aufgaben) : offen(beteiligte), fehler(aufgaben) {}
  // True for the caller that finished last.
  bool Ab() noexcept { return offen.fetch_sub(1, std::memory_order_acq_rel) == 1; }
};

// One worker of `WennAlle`: moves to the pool, then runs tasks one after the other,
// taking the next unclaimed index each time, until none is left.
template <class T, class Ablage>
Losgeloest Arbeiter(std::vector<Aufgabe<T>>& aufgaben, Ablage& ablage, Sammelstelle& stelle) {
  co_await AufPool();
  for (;;) {
    std::size_t i = stelle.naechste.fetch_add(1, std::memory_order_relaxed);
    if (i >= aufgaben.size()) break;
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(aufgaben[i]);
      } else {
        ablage[i].emplace(co_await std::move(aufgaben[i]));
      }
    } catch (...) {
      stelle.fehler[i] = std::current_exception();
    }
  }
  // The last worker resumes the collector; `stelle` lives in its frame.
  if (stelle.Ab()) Fahre(stelle.fortsetzung);
}

template <class T, class Ablage>
struct AlleErwarter {
  std::vector<Aufgabe<T>>& aufgaben;
  Ablage& ablage;
  Sammelstelle& stelle;
  std::size_t arbeiter;

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) {
    stelle.fortsetzung = h;
    for (std::size_t k = 0; k < arbeiter; ++k) Arbeiter<T>(aufgaben, ablage, stelle);
    // The collector holds one count of its own, so no worker can resume it before all started.
    return !stelle.Ab();
  }
  void await_resume() const noexcept {}
};

template <class T>
struct Leer {};

}  // namespace detail

// Runs the tasks side by side on the pool, at most `hoechstens` at once (0: no limit),
// waits for all of them and returns their results in the tasks' order. When any failed,
// the failure of the first failed task in that order is rethrown once all have ended.
template <class T>
Aufgabe<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> WennAlle(std::vector<Aufgabe<T>> aufgaben,
                                                                             std::size_t hoechstens = 0) {
  const std::size_t n = aufgaben.size();
  for (const auto& a : aufgaben)
    if (!a.Gueltig()) detail::WirfLeereAufgabe();
  std::size_t arbeiter = (hoechstens == 0 || hoechstens > n) ? n : hoechstens;
  using Ablage = std::conditional_t<std::is_void_v<T>, detail::Leer<T>, std::vector<std::optional<
                                                                           std::conditional_t<std::is_void_v<T>, int, T>>>>;
  Ablage ablage{};
  if constexpr (!std::is_void_v<T>) ablage.resize(n);
  if (n > 0) {
    detail::Sammelstelle stelle(arbeiter + 1, n);
    co_await detail::AlleErwarter<T, Ablage>{aufgaben, ablage, stelle, arbeiter};
    for (auto& f : stelle.fehler)
      if (f) std::rethrow_exception(f);
  }
  if constexpr (!std::is_void_v<T>) {
    std::vector<T> ergebnisse;
    ergebnisse.reserve(n);
    for (auto& e : ablage) ergebnisse.push_back(std::move(*e));
    co_return ergebnisse;
  }
}

// ---------------------------------------------------------------------------------------
// Progress

template <class T>
class IFortschritt {
 public:
  virtual ~IFortschritt() = default;
  virtual void Melde(const T& wert) = 0;
};

// Calls a callback on the reporting thread.
template <class T>
class RueckrufFortschritt : public IFortschritt<T> {
 public:
  explicit RueckrufFortschritt(std::function<void(const T&)> rueckruf) : rueckruf_(std::move(rueckruf)) {}
  void Melde(const T& wert) override {
    if (rueckruf_) rueckruf_(wert);
  }

 private:
  std::function<void(const T&)> rueckruf_;
};

// Posts each report to the context of the thread that created it (a copy of the value
// travels), or calls the callback inline when that thread had no context. Reports reach
// the callback in the order they were made as long as the context keeps its order.
template <class T>
class KontextFortschritt : public IFortschritt<T> {
 public:
  explicit KontextFortschritt(std::function<void(const T&)> rueckruf)
      : rueckruf_(std::make_shared<std::function<void(const T&)>>(std::move(rueckruf))),
        kontext_(Synchronisationskontext::Aktueller()) {}

  void Melde(const T& wert) override {
    if (!*rueckruf_) return;
    if (kontext_ == nullptr) {
      (*rueckruf_)(wert);
      return;
    }
    // The shared callback outlives this object if a report is still queued.
    kontext_->Post([r = rueckruf_, w = wert] { (*r)(w); });
  }

 private:
  std::shared_ptr<std::function<void(const T&)>> rueckruf_;
  Synchronisationskontext* kontext_;
};

}  // namespace ostrel
