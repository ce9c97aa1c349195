#pragma once
// The first-error collector of multi-step operations (base/erster_fehler.h) bound to
// the UI's callback scope: a step of application code is reported once at once and
// dropped when a handler marks it handled; a held reported exception is handed to the
// scope before it is raised again, so that outer scopes pass it on.

#include <exception>
#include <utility>

#include "base/erster_fehler.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

class ErsterFehler : private ostrel::ErsterFehler {
  using Basis = ostrel::ErsterFehler;

 public:
  using Basis::get_Hat;
  using Basis::Merke;
  using Basis::Schritt;

  // Runs one step of application code: its exception is reported once at once, and
  // dropped when a handler marks it handled.
  template <class F>
  void GemeldeterSchritt(F&& schritt) {
    Basis::GemeldeterSchritt(std::forward<F>(schritt), &SignalArgs::MeldeEinmal);
  }

  // After the last step.
  void Wirf() { Basis::Wirf(&SignalArgs::MerkeUnbehandelt); }
};

}  // namespace ostrel::ui
