#pragma once
// What an animation is asked to do: how long it runs, how a value between two ends is
// computed, and how progress is eased. Interpolations are shared objects compared by
// identity: the animator gives a run scratch brushes only when its interpolation is
// the standard brush interpolation itself.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/fehler.h"
#include "base/zeit.h"

namespace ostrel::ui {

template <class T>
using Interpolation = std::shared_ptr<const std::function<T(const T& von, const T& bis, double anteil)>>;

// Progress 0 … 1 → eased progress.
using Beschleunigung = std::shared_ptr<const std::function<double(double t)>>;

namespace Beschleunigungen {
// f(t) = t.
const Beschleunigung& Linear();
// f(t) = 1 − (1 − t)³: fast start, slow end.
const Beschleunigung& Auslaufend();
}  // namespace Beschleunigungen

namespace detail {
// Refuses a duration below zero or above a minute; the ticks read as unsigned, so a
// negative one is above the limit too.
void PruefeDauer(Zeitspanne dauer);
}  // namespace detail

template <class T>
class Uebergang {
 public:
  static constexpr std::int64_t HoechsteDauerTicks = 600'000'000;  // 60 s

  // No delay: a run starts at the next frame tick. A zero duration sets the value at once.
  Uebergang(Zeitspanne dauer, Interpolation<T> interpolation, Beschleunigung beschleunigung = nullptr)
      : dauer_(dauer),
        interpolation_(std::move(interpolation)),
        beschleunigung_(beschleunigung ? std::move(beschleunigung) : Beschleunigungen::Linear()) {
    if (!interpolation_) throw NullArgumentFehler("interpolation");
    detail::PruefeDauer(dauer_);
  }

  Zeitspanne get_Dauer() const noexcept { return dauer_; }
  const Interpolation<T>& get_Interpolation() const noexcept { return interpolation_; }
  const Beschleunigung& get_Beschleunigung() const noexcept { return beschleunigung_; }

 private:
  Zeitspanne dauer_;
  Interpolation<T> interpolation_;
  Beschleunigung beschleunigung_;
};

template <class T>
using UebergangPtr = std::shared_ptr<const Uebergang<T>>;

}  // namespace ostrel::ui
