#pragma once
// Multi-step operations (attaching and detaching elements, raising along a route,
// closing overlays, delivering input, …) run every step even when one of them throws;
// the first exception is held and raised again after the last step, unchanged, so that
// the scope that finally catches it reports it once.
//
// A step can be reported at once (application code inside a callback scope): the
// reporter says whether a handler took the exception, which then is dropped; otherwise
// it is held as reported, and before it is raised again the hand-over tells the outer
// scopes so that they pass it on instead of reporting it a second time. The reporter
// and the hand-over are the caller's (ui/core binds them to its callback scope), so
// this piece knows no scope of its own.

#include <exception>
#include <utility>

namespace ostrel {

class ErsterFehler {
 public:
  // True when a handler took the exception.
  using Melder = bool (*)(const std::exception_ptr&);
  // Told of a held reported exception just before it is raised again.
  using Uebergabe = void (*)(const std::exception_ptr&) noexcept;

  // Runs one step; its exception is kept when it is the first.
  template <class F>
  void Schritt(F&& schritt) noexcept {
    try {
      std::forward<F>(schritt)();
    } catch (...) {
      Merke(std::current_exception());
    }
  }

  // Runs one step whose exception is reported at once through `melde`.
  template <class F>
  void GemeldeterSchritt(F&& schritt, Melder melde) {
    try {
      std::forward<F>(schritt)();
    } catch (...) {
      std::exception_ptr e = std::current_exception();
      if (!melde(e)) Merke(std::move(e), true);
    }
  }

  // Keeps e when it is the first; `gemeldet` when it was reported already.
  void Merke(std::exception_ptr e, bool gemeldet = false) noexcept {
    if (erster_) return;
    erster_ = std::move(e);
    gemeldet_ = gemeldet;
  }
  bool get_Hat() const noexcept { return static_cast<bool>(erster_); }

  // After the last step: raises the held exception again, if any; a reported one is
  // first handed to `uebergabe`.
  void Wirf(Uebergabe uebergabe = nullptr) {
    if (!erster_) return;
    std::exception_ptr e = std::exchange(erster_, nullptr);
    if (gemeldet_ && uebergabe) uebergabe(e);
    gemeldet_ = false;
    std::rethrow_exception(std::move(e));
  }

 private:
  std::exception_ptr erster_;
  bool gemeldet_ = false;
};

}  // namespace ostrel
