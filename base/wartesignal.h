#pragma once
// Wait events: a thread blocks until another one sets the signal. An auto-reset signal
// lets exactly one wait return per setting and clears itself; a manual-reset signal
// stays set until cleared. A setting made while nobody waits is kept, so a wake-up is
// never lost between a check and the wait.

#include <atomic>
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
  // Setting a signal that is set already changes nothing, so that case skips the lock:
  // a busy producer then pays one atomic load per setting.
  void Setze() {
    if (gesetzt_.load(std::memory_order_acquire)) return;
    std::lock_guard g(sperre_);
    gesetzt_.store(true, std::memory_order_release);
    if (art_ == Art::AutomatischZurueck)
      bedingung_.notify_one();
    else
      bedingung_.notify_all();
  }

  void Loesche() {
    std::lock_guard g(sperre_);
    gesetzt_.store(false, std::memory_order_release);
  }

  bool IstGesetzt() const { return gesetzt_.load(std::memory_order_acquire); }

  void Warte() {
    std::unique_lock g(sperre_);
    bedingung_.wait(g, [&] { return gesetzt_.load(std::memory_order_relaxed); });
    if (art_ == Art::AutomatischZurueck) gesetzt_.store(false, std::memory_order_release);
  }

  // False when the time ran out before the signal was set.
  bool Warte(std::chrono::milliseconds hoechstens) {
    std::unique_lock g(sperre_);
    if (!bedingung_.wait_for(g, hoechstens, [&] { return gesetzt_.load(std::memory_order_relaxed); })) return false;
    if (art_ == Art::AutomatischZurueck) gesetzt_.store(false, std::memory_order_release);
    return true;
  }

 private:
  const Art art_;
  mutable std::mutex sperre_;
  std::condition_variable bedingung_;
  // Written only under the lock; atomic so that Setze and IstGesetzt may look without it.
  std::atomic<bool> gesetzt_;
};

}  // namespace ostrel
