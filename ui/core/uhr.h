#pragma once
// The clock of the dispatcher timers: milliseconds of a monotonic clock, and one runtime
// one-shot timer per dispatcher that asks it for a check at the earliest due time.
// Tests give a dispatcher their own clock and move it by hand.

#include <cstdint>
#include <memory>

namespace ostrel::ui {

class Dispatcher;

class Uhr {
 public:
  virtual ~Uhr() = default;
  virtual std::int64_t Jetzt() = 0;
  // Called with the dispatcher's lock held. `faellig` == Dispatcher::KeinTermin disarms.
  virtual void WeckeUm(std::int64_t faellig, Dispatcher& dispatcher) = 0;
  // Releases the dispatcher's runtime timer; called with the lock held.
  virtual void Loese(Dispatcher& dispatcher) = 0;
};

// The system's uptime clock and the pool's one-shot timers.
class Systemuhr final : public Uhr {
 public:
  // The longest delay one arming can wait; a later due time is reached by re-arming.
  static constexpr std::int64_t HoechsteVerzoegerung = 4'294'967'294;

  static const std::shared_ptr<Systemuhr>& Geteilt();
  std::int64_t Jetzt() override;
  void WeckeUm(std::int64_t faellig, Dispatcher& dispatcher) override;
  void Loese(Dispatcher& dispatcher) override;
};

}  // namespace ostrel::ui
