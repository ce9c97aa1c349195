#pragma once
// Multi-step operations (attaching and detaching elements, raising along a route,
// closing overlays, …) run every step even when one of them throws; the first
// exception is held and raised again after the last step, unchanged, so that the
// callback scope that finally catches it reports it once.

#include <exception>
#include <utility>

#include "ui/core/signal_args.h"

namespace ostrel::ui {

class ErsterFehler {
 public:
  // Runs one step; its exception is kept when it is the first.
  template <class F>
  void Schritt(F&& schritt) noexcept {
    try {
      schritt();
    } catch (...) {
      Merke(std::current_exception());
    }
  }

  // Runs one step of application code: its exception is reported once at once, and
  // dropped when a handler marks it handled.
  template <class F>
  void GemeldeterSchritt(F&& schritt) {
    try {
      schritt();
    } catch (...) {
      std::exception_ptr e = std::current_exception();
      if (!SignalArgs::MeldeEinmal(e)) Merke(std::move(e));
    }
  }

  void Merke(std::exception_ptr e) noexcept {
    if (!erster_) erster_ = std::move(e);
  }
  bool get_Hat() const noexcept { return static_cast<bool>(erster_); }

  // After the last step.
  void Wirf() {
    if (erster_) std::rethrow_exception(std::exchange(erster_, nullptr));
  }

 private:
  std::exception_ptr erster_;
};

}  // namespace ostrel::ui
