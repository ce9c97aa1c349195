#pragma once
// What the message layer shares with the host's other files and its tests.

#include <atomic>
#include <cstddef>
#include <string_view>

#include "base/lader.h"
#include "ui/hosts/macos/objc.h"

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

// A name written in the source, as a template argument: each name gets its own kept
// lookup below.
template <std::size_t N>
struct Festname {
  char zeichen[N];
  consteval Festname(const char (&name)[N]) {
    for (std::size_t i = 0; i < N; ++i) zeichen[i] = name[i];
  }
};

// The selector (S) or class (K) of a name, looked up at its first use and kept: both
// live as long as the process, and the paths every event and frame takes would otherwise
// intern the name again on each call. A class not there yet (its framework not loaded, a
// run-time class not built) is asked again at the next call.
template <Festname N, Handle (*Suche)(std::string_view)>
Handle Behalten() {
  static std::atomic<Handle> behalten{0};
  Handle h = behalten.load(std::memory_order_acquire);
  if (!h) {
    h = Suche(N.zeichen);
    behalten.store(h, std::memory_order_release);
  }
  return h;
}
template <Festname N>
Handle S() {
  return Behalten<N, &ObjC::Sel>();
}
template <Festname N>
Handle K() {
  return Behalten<N, &ObjC::Klasse>();
}

}  // namespace ostrel::ui::macos::objc_intern
