#include "setup/starteraufruf.h"

#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>

#include "base/fehler.h"
#include "base/pool.h"
#include "base/prozess.h"

namespace ostrel::setup {

namespace {

// The exit code of a starter run, or the cancellation of the wait for it. The child
// runs on untouched by a cancellation (the starter may be half-way through setting up
// shortcuts), so its exit is awaited by a task of its own that outlives the call.
class Ausgang {
 public:
  void Setze(std::int32_t code) {
    std::coroutine_handle<> h;
    {
      std::lock_guard l(m_);
      code_ = code;
      h = std::exchange(warter_, nullptr);
    }
    if (h) Pool::Global().Stelle([h] { h.resume(); });
  }
  void Abbrechen() {
    std::coroutine_handle<> h;
    {
      std::lock_guard l(m_);
      abgebrochen_ = true;
      h = std::exchange(warter_, nullptr);
    }
    if (h) Pool::Global().Stelle([h] { h.resume(); });
  }
  // True when the awaiter must wait; false when the outcome is known already.
  bool Warte(std::coroutine_handle<> h) {
    std::lock_guard l(m_);
    if (code_ || abgebrochen_) return false;
    warter_ = h;
    return true;
  }
  std::int32_t Ergebnis() {
    std::lock_guard l(m_);
    if (code_) return *code_;
    throw Abgebrochen();
  }

 private:
  std::mutex m_;
  std::optional<std::int32_t> code_;
  bool abgebrochen_ = false;
  std::coroutine_handle<> warter_;
};

struct Erwarte {
  std::shared_ptr<Ausgang> ausgang;
  std::stop_token abbruch;
  std::optional<std::stop_callback<std::function<void()>>> rueckruf;

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) {
    // Registered before the handle is stored: once it is stored, the starter's exit
    // may resume the coroutine on the pool and destroy this awaiter, so nothing here
    // may touch it afterwards. A request that came earlier runs the callback right
    // here; the outcome is then known and the coroutine does not suspend.
    rueckruf.emplace(abbruch, std::function<void()>([a = ausgang] { a->Abbrechen(); }));
    return ausgang->Warte(h);
  }
  std::int32_t await_resume() { return ausgang->Ergebnis(); }
};

detail::Losgeloest Begleite(std::shared_ptr<Ausgang> ausgang, std::string pfad, std::vector<std::string> argumente) {
  std::int32_t code = -1;
  try {
    code = co_await StarteProzessAsync(std::move(pfad), std::move(argumente), {}, {});
  } catch (...) {
    // Whatever kept the process from starting or being awaited: no exit code.
    code = -1;
  }
  ausgang->Setze(code);
}

}  // namespace

Aufgabe<std::int32_t> StarterAufruf::RufeAsync(std::vector<std::string> argumente, std::stop_token abbruch) {
  WirfWennAbgebrochen(abbruch);
  auto ausgang = std::make_shared<Ausgang>();
  Begleite(ausgang, pfad_, std::move(argumente));
  // A named awaiter: GCC 12 mishandles the lifetime of awaiter temporaries that own
  // resources (here the stop callback).
  Erwarte warte{ausgang, abbruch, std::nullopt};
  const std::int32_t code = co_await warte;
  co_return code;
}

}  // namespace ostrel::setup
