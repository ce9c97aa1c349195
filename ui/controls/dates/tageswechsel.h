#pragma once
// Wakes the registered calendars once at each local midnight so that their "today"
// marking moves on: one Normal-priority timer per dispatcher, re-armed after each tick,
// and calendars held only weakly, so dropping a calendar ends its registration.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/zeit.h"

namespace ostrel::ui {

// What the day change wakes; the calendar is one.
class ITageswechselZiel {
 public:
  virtual ~ITageswechselZiel() = default;
  virtual void PruefeHeute() = 0;
};

class Tageswechsel {
 public:
  static constexpr std::size_t HoechsteKalender = 4096;
  static constexpr Zeitspanne KuerzestesIntervall = Zeitspanne::AusSekunden(1);
  static constexpr Zeitspanne LaengstesIntervall = Zeitspanne::AusStunden(25);
  static constexpr Zeitspanne Ersatzintervall = Zeitspanne::AusStunden(1);

  // Registers the calendar on the calling thread's dispatcher (nothing without one).
  // NullArgumentFehler "kalender" for null. A calendar already registered keeps its one
  // reference; beyond 4096 on one dispatcher the excess is not registered.
  static void Melde(const std::shared_ptr<ITageswechselZiel>& kalender);

  // Until one second after the next local midnight (an hour later when the clock skips
  // that midnight), within 1 s … 25 h; 1 h when the computation fails.
  static Zeitspanne BisNaechsteMitternacht() noexcept;

  // For tests: entries (dispatchers with a timer) and the live calendars registered on
  // the calling thread's dispatcher.
  static std::size_t Eintraege();
  static std::size_t AngemeldetHier();
  // Whether the calling thread's dispatcher has an entry whose timer runs.
  static bool TimerLaeuftHier();
};

}  // namespace ostrel::ui
