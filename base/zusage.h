#pragma once
// A task completed from outside: whoever holds the `Zusage` supplies the result, a
// failure or a cancellation later, from any thread, and the task's awaiter goes on.
// Hosts hand out such tasks for work the system finishes (a system drag ends), and test
// drivers complete them. Only the first completion counts.

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "base/aufgabe.h"
#include "base/fehler.h"

namespace ostrel {

template <class T>
class Zusage {
 public:
  Zusage() : zustand_(std::make_shared<Zustand>()) {}

  // The task that completes with this promise. Each call gives a new awaiter of the one
  // outcome; usually there is one.
  Aufgabe<T> get_Aufgabe() const { return Warte(zustand_); }

  // False when the promise was completed already.
  bool Erfuelle(T wert) { return Setze(Ergebnis{std::in_place_index<0>, std::move(wert)}); }
  bool Scheitere(std::exception_ptr fehler) { return Setze(Ergebnis{std::in_place_index<1>, std::move(fehler)}); }
  bool BrichAb() { return Scheitere(std::make_exception_ptr(Abgebrochen())); }

  bool get_Erledigt() const {
    std::lock_guard g(zustand_->sperre);
    return zustand_->ergebnis.has_value();
  }

 private:
  using Ergebnis = std::variant<T, std::exception_ptr>;
  struct Zustand {
    std::mutex sperre;
    std::optional<Ergebnis> ergebnis;
    std::vector<std::coroutine_handle<>> wartende;
  };

  struct Erwarter {
    std::shared_ptr<Zustand> z;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) {
      std::lock_guard g(z->sperre);
      if (z->ergebnis) return false;
      z->wartende.push_back(h);
      return true;
    }
    T await_resume() {
      std::lock_guard g(z->sperre);
      if (z->ergebnis->index() == 1) std::rethrow_exception(std::get<1>(*z->ergebnis));
      return std::get<0>(*z->ergebnis);
    }
  };

  static Aufgabe<T> Warte(std::shared_ptr<Zustand> z) {
    Erwarter e{std::move(z)};
    co_return co_await e;
  }

  bool Setze(Ergebnis e) {
    std::vector<std::coroutine_handle<>> wartende;
    {
      std::lock_guard g(zustand_->sperre);
      if (zustand_->ergebnis) return false;
      zustand_->ergebnis.emplace(std::move(e));
      wartende.swap(zustand_->wartende);
    }
    // The awaiters go on here, on the completing thread; each task posts its own
    // continuation to the context its awaiter captured.
    for (auto h : wartende) detail::Fahre(h);
    return true;
  }

  std::shared_ptr<Zustand> zustand_;
};

}  // namespace ostrel
