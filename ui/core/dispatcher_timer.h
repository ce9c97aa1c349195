#pragma once
// A timer that raises Tick on its dispatcher's thread each time its interval has passed.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/ereignis.h"
#include "base/zeit.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {

namespace detail {
struct TimerKern;
}

class DispatcherTimer {
 public:
  static constexpr std::int64_t HoechstesIntervallMs = 2'147'483'647;

  DispatcherTimer(std::shared_ptr<Dispatcher> dispatcher,
                  DispatcherPrioritaet prioritaet = DispatcherPrioritaet::Normal);
  // A destroyed timer is stopped; a tick already queued for it does nothing.
  ~DispatcherTimer();
  DispatcherTimer(const DispatcherTimer&) = delete;
  DispatcherTimer& operator=(const DispatcherTimer&) = delete;

  Zeitspanne get_Interval() const;
  void set_Interval(Zeitspanne wert);
  [[nodiscard]] Abo add_Tick(std::function<void(DispatcherTimer&)> rueckruf);
  void Start();
  void Stop();
  bool IsEnabled() const;
  DispatcherPrioritaet get_Prioritaet() const noexcept;
  const std::shared_ptr<Dispatcher>& get_Dispatcher() const noexcept;

 private:
  // Shared with the dispatcher's heap and queued ticks, so the timer object can go away
  // while its tick is queued.
  std::shared_ptr<detail::TimerKern> kern_;
};

}  // namespace ostrel::ui
