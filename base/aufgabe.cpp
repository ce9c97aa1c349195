#include "base/aufgabe.h"

#include <deque>

namespace ostrel {

namespace {
thread_local Synchronisationskontext* aktuellerKontext = nullptr;
}

Synchronisationskontext* Synchronisationskontext::Aktueller() noexcept { return aktuellerKontext; }

Synchronisationskontext* Synchronisationskontext::Setze(Synchronisationskontext* kontext) noexcept {
  return std::exchange(aktuellerKontext, kontext);
}

void Synchronisationskontext::Sende(std::function<void()> arbeit) {
  detail::Signal signal;
  std::exception_ptr fehler;
  Post([&] {
    try {
      arbeit();
    } catch (...) {
      fehler = std::current_exception();
    }
    signal.Setze();
  });
  signal.Warte();
  if (fehler) std::rethrow_exception(fehler);
}

namespace detail {

namespace {
struct Trampolin {
  bool aktiv = false;
  std::deque<std::coroutine_handle<>> schlange;
};
thread_local Trampolin trampolin;
}  // namespace

void Fahre(std::coroutine_handle<> griff) noexcept {
  auto& t = trampolin;
  t.schlange.push_back(griff);
  if (t.aktiv) return;
  t.aktiv = true;
  // A queue, not a single slot: a context that runs posted work inline may hand over a
  // second coroutine before the running one has suspended.
  while (!t.schlange.empty()) {
    auto naechste = t.schlange.front();
    t.schlange.pop_front();
    naechste.resume();
  }
  t.aktiv = false;
}

void FahreEigen(std::coroutine_handle<> griff) noexcept {
  Trampolin gerettet;
  std::swap(gerettet, trampolin);
  Fahre(griff);
  std::swap(gerettet, trampolin);
}

void Weiter(std::coroutine_handle<> fortsetzung, Synchronisationskontext* kontext) noexcept {
  if (!fortsetzung) return;
  if (kontext != nullptr && kontext != Synchronisationskontext::Aktueller()) {
    kontext->Post([fortsetzung] { Fahre(fortsetzung); });
    return;
  }
  Fahre(fortsetzung);
}

void WirfLeereAufgabe() { throw UngueltigeOperation("Die Aufgabe ist leer."); }

void Signal::Setze() noexcept {
  // Notify under the lock: the waiter may destroy this object as soon as it sees the flag.
  std::lock_guard lock(sperre_);
  gesetzt_ = true;
  cv_.notify_all();
}

void Signal::Warte() noexcept {
  std::unique_lock lock(sperre_);
  cv_.wait(lock, [this] { return gesetzt_; });
}

}  // namespace detail

namespace {

// Shared between the awaiting coroutine, its timer and its stop callback. Exactly one of
// timer and stop callback wins `erledigt`; the coroutine resumes once both the winner and
// the registering `await_suspend` are through (`ausstehend`), so `await_suspend` never
// touches a frame that another thread has resumed already.
struct Zeitzustand {
  std::atomic<bool> erledigt{false};
  std::atomic<int> ausstehend{2};
  std::atomic<std::uint64_t> id{0};
  bool abgebrochen = false;
  std::coroutine_handle<> griff;

  void Gewonnen(bool durchAbbruch, bool aufPoolThread) {
    abgebrochen = durchAbbruch;
    if (ausstehend.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (aufPoolThread) {
      detail::Fahre(griff);
    } else {
      // Never run the continuation inside request_stop() of a foreign thread.
      auto g = griff;
      Pool::Global().Stelle([g] { detail::Fahre(g); });
    }
  }
};

struct Stopper {
  std::shared_ptr<Zeitzustand> z;
  void operator()() const {
    if (z->erledigt.exchange(true, std::memory_order_acq_rel)) return;
    if (auto id = z->id.load(std::memory_order_acquire)) Pool::Global().Widerrufe(id);
    z->Gewonnen(true, false);
  }
};

struct Zeiterwarter {
  std::chrono::milliseconds dauer;
  std::stop_token abbruch;
  std::shared_ptr<Zeitzustand> z = std::make_shared<Zeitzustand>();
  std::optional<std::stop_callback<Stopper>> rueckruf;

  bool await_ready() const noexcept { return false; }

  bool await_suspend(std::coroutine_handle<> h) {
    z->griff = h;
    if (abbruch.stop_possible()) rueckruf.emplace(abbruch, Stopper{z});
    auto id = Pool::Global().NachZeit(dauer, [z = z] {
      if (!z->erledigt.exchange(true, std::memory_order_acq_rel)) z->Gewonnen(false, true);
    });
    z->id.store(id, std::memory_order_release);
    // The stop callback may have won before the timer had an id to revoke.
    if (z->erledigt.load(std::memory_order_acquire)) Pool::Global().Widerrufe(id);
    return z->ausstehend.fetch_sub(1, std::memory_order_acq_rel) != 1;
  }

  void await_resume() {
    rueckruf.reset();
    if (z->abgebrochen) throw Abgebrochen();
  }
};

}  // namespace

namespace {
detail::Losgeloest Frei(Aufgabe<void> aufgabe, std::function<void(std::exception_ptr)> beiFehler) {
  try {
    co_await std::move(aufgabe);
  } catch (...) {
    if (beiFehler) beiFehler(std::current_exception());
  }
}
}  // namespace

void StarteFrei(Aufgabe<void> aufgabe, std::function<void(std::exception_ptr)> beiFehler) {
  if (!aufgabe.Gueltig()) detail::WirfLeereAufgabe();
  Frei(std::move(aufgabe), std::move(beiFehler));
}

Aufgabe<void> Verzoegerung(std::chrono::milliseconds dauer, std::stop_token abbruch) {
  WirfWennAbgebrochen(abbruch);
  if (dauer.count() <= 0) co_return;
  // A named awaiter: GCC 12 mishandles the lifetime of non-trivial temporaries in co_await.
  Zeiterwarter warten{dauer, std::move(abbruch), std::make_shared<Zeitzustand>(), std::nullopt};
  co_await warten;
}

}  // namespace ostrel
