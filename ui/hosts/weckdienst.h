#pragma once
// The wake service and the exception trap: two small mechanisms of a host with a
// native event loop.
//
// `Weckdienst` is one background thread per running host that waits for the UI
// dispatcher's wake signal and calls the host's wake callback, so posted work runs even
// while the platform spins its own nested loops. `Ausnahmefalle` parks exceptions raised
// inside native callbacks, where they must not unwind through native frames, and
// rethrows them on the host loop.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "base/wartesignal.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {

class Weckdienst {
 public:
  // Starts the thread ("Ostrel.UI Weckdienst") at once.
  Weckdienst(std::shared_ptr<Dispatcher> dispatcher, std::function<void()> wecke);
  // Disposes and waits for the thread; on the wake thread itself (a callback that
  // destroys the service) it lets the thread run out instead.
  ~Weckdienst();
  Weckdienst(const Weckdienst&) = delete;
  Weckdienst& operator=(const Weckdienst&) = delete;

  // Idempotent; from the wake thread itself it does not wait for the thread.
  void Dispose();

  // The thread's state. The thread holds it through its own reference and never
  // touches the service, so a callback may dispose or destroy the service while the
  // thread still runs.
  struct Zustand;

 private:
  void WarteAufThread();

  std::shared_ptr<Zustand> zustand_;
  std::thread thread_;
};

class Ausnahmefalle {
 public:
  // Parks an exception of a native callback; a second one before the first was rethrown
  // is reported at once (SignalArgs::MeldeAusnahme) and the first is kept.
  static void Merke(std::exception_ptr ausnahme);
  // Rethrows and clears the calling thread's parked exception, if any.
  static void WirfAusstehende();

  // Calls every handler in order; each exception is reported, the first one not marked
  // handled is rethrown after the last handler ran.
  template <class T>
  static void Rufe(const std::vector<std::function<void(T)>>& handler, T args) {
    std::exception_ptr erste;
    for (const auto& h : handler) {
      if (!h) continue;
      try {
        h(args);
      } catch (...) {
        auto e = std::current_exception();
        if (!MeldeUndBehandelt(e) && !erste) erste = e;
      }
    }
    if (erste) std::rethrow_exception(erste);
  }

 private:
  static bool MeldeUndBehandelt(const std::exception_ptr& e);
};

}  // namespace ostrel::ui
