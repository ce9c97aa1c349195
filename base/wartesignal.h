#pragma once
// Wait events: a thread blocks until another one sets the signal. An auto-reset signal
// lets exactly one wait return per setting and clears itself; a manual-reset signal
// stays set until cleared. A setting made while nobody waits is kept, so a wake-up is
// never lost between a check and the wait.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ostrel {

class Wartesignal {
 public:
  enum class Art { AutomatischZurueck, VonHandZurueck };

  explicit Wartesignal(Art art = Art::AutomatischZurueck, bool gesetzt = false) : art_(art), gesetzt_(gesetzt) {}
  Wartesignal(const Wartesignal&) = delete;
  Wartesignal& operator=(const Wartesignal&) = delete;

  // Notifies under the lock: a waiter may destroy the signal as soon as its wait returns.
  void Setze() {
    std::lock_guard g(sperre_);
    gesetzt_ = true;
    if (art_ == Art::AutomatischZurueck)
      bedingung_.notify_one();
    else
      bedingung_.notify_all();
  }

  void Loesche() {
    std::lock_guard g(sperre_);
    gesetzt_ = false;
  }

  bool IstGesetzt() const {
    std::lock_guard g(sperre_);
    return gesetzt_;
  }

  void Warte() {
    std::unique_lock g(sperre_);
    bedingung_.wait(g, [&] { return gesetzt_; });
    if (art_ == Art::AutomatischZurueck) gesetzt_ = false;
  }

  // False when the time ran out before the signal was set.
  bool Warte(std::chrono::milliseconds hoechstens) {
    std::unique_lock g(sperre_);
    if (!bedingung_.wait_for(g, hoechstens, [&] { return gesetzt_; })) return false;
    if (art_ == Art::AutomatischZurueck) gesetzt_ = false;
    return true;
  }

 private:
  const Art art_;
  mutable std::mutex sperre_;
  std::condition_variable bedingung_;
  bool gesetzt_;
};

}  // namespace ostrel
