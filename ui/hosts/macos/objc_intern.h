#pragma once
// What the message layer shares with the host's other files and its tests.

#include <atomic>
#include <string_view>

#include "base/lader.h"

namespace ostrel::ui::macos::objc_intern {
// How often LadeAppKit loaded the frameworks (once per process).
extern std::atomic<int> appKitLadungen;

// One native entry point: bound to a library path and a name, resolved through the loader
// at its first call. A missing library or export fails that call with the loader's error
// and is tried again at the next one.
template <class F>
class Einsprung {
 public:
  constexpr Einsprung(const char* bibliothek, const char* name) : bibliothek_(bibliothek), name_(name) {}
  F operator()() const {
    F f = adresse_.load(std::memory_order_acquire);
    if (!f) {
      f = reinterpret_cast<F>(Lader::Symbol(bibliothek_, name_));
      adresse_.store(f, std::memory_order_release);
    }
    return f;
  }

 private:
  const char* bibliothek_;
  const char* name_;
  mutable std::atomic<F> adresse_{nullptr};
};
}  // namespace ostrel::ui::macos::objc_intern
