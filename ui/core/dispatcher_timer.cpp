/*
 * Runs a timer as a shared core that the dispatcher's heap and queued ticks can hold after the
 * timer object itself is gone. Start and interval changes hand the core to the dispatcher's
 * planning, and a queued tick comes back through Feuere, which plans the next one and raises the
 * event. The core's state is changed under the dispatcher's lock, while deferred wake calls and
 * tick handlers run after that lock is released.
 */
#include "ui/core/dispatcher_timer.h"

#include "base/fehler.h"
#include "ui/core/dispatcher_intern.h"

namespace ostrel::ui {

namespace {
Dispatcher::Innen& Von(const std::shared_ptr<Dispatcher>& d) { return Dispatcher::Innen::Von(*d); }
}  // namespace

void detail::TimerKern::Feuere(const std::shared_ptr<TimerKern>& selbst) {
  auto& d = Von(dispatcher);
  bool ja;
  DispatcherTimer* sender;
  {
    std::lock_guard g(d.sperre_);
    // A stopped or re-timed timer's queued tick does nothing.
    ja = !d.beendet_ && zustand == TimerZustand::TickEingereiht;
    // Planning comes before the handlers run, so a handler that stops or re-times the timer
    // changes the new plan and is not overwritten by it.
    if (ja) d.Plane(selbst);
    // Read under the lock because the destructor clears it there; null means there is no sender to
    // pass, so no tick is raised.
    sender = besitzer;
  }
  d.LeereHaken();
  if (ja && sender) tick.Ausloesen(*sender);
}

DispatcherTimer::DispatcherTimer(std::shared_ptr<Dispatcher> dispatcher, DispatcherPrioritaet prioritaet) {
  if (!dispatcher) throw NullArgumentFehler("dispatcher");
  PruefePrioritaet(prioritaet);
  kern_ = std::make_shared<detail::TimerKern>();
  kern_->dispatcher = std::move(dispatcher);
  kern_->prioritaet = prioritaet;
  kern_->besitzer = this;
}

DispatcherTimer::~DispatcherTimer() {
  // Stop can throw, and an exception leaving a destructor would end the program.
  try {
    Stop();
  } catch (...) {
  }
  std::lock_guard g(Von(kern_->dispatcher).sperre_);
  kern_->besitzer = nullptr;
}

Zeitspanne DispatcherTimer::get_Interval() const {
  std::lock_guard g(Von(kern_->dispatcher).sperre_);
  return kern_->intervall;
}

void DispatcherTimer::set_Interval(Zeitspanne wert) {
  constexpr std::uint64_t HoechsteTicks = static_cast<std::uint64_t>(HoechstesIntervallMs) * 10'000;
  if (wert.get_Ticks() < 0 || static_cast<std::uint64_t>(wert.get_Ticks()) > HoechsteTicks)
    throw BereichsFehler("value", wert.ToString(), "Das Intervall muss zwischen 0 und 2147483647 Millisekunden liegen.");
  auto& d = Von(kern_->dispatcher);
  {
    std::lock_guard g(d.sperre_);
    kern_->intervall = wert;
    // Rounds up to whole milliseconds: 1 tick gives 1, 10,001 ticks give 2, and 0 stays 0.
    kern_->intervallMs = (wert.get_Ticks() + 9'999) / 10'000;
    if (kern_->laeuft && !d.beendet_) {
      if (kern_->zustand == detail::TimerZustand::Wartet) d.heap_.Entferne(*kern_);
      d.Plane(kern_);  // a queued tick is voided: the state is waiting again
    }
  }
  d.LeereHaken();
}

Abo DispatcherTimer::add_Tick(std::function<void(DispatcherTimer&)> rueckruf) {
  if (!rueckruf) throw NullArgumentFehler("value");
  return kern_->tick.Abonniere(std::move(rueckruf));
}

void DispatcherTimer::Start() {
  auto& d = Von(kern_->dispatcher);
  // Declared before the lock guard, so it is destroyed after it: LeereHaken runs unlocked, on the
  // early return and the throw as well.
  struct Danach {
    Dispatcher::Innen& d;
    ~Danach() { d.LeereHaken(); }
  } danach{d};
  std::lock_guard g(d.sperre_);
  // Starting a running timer keeps its present due time.
  if (kern_->laeuft || d.beendet_) return;
  if (d.laufendeTimer_ >= d.timerGrenze_)
    throw UngueltigeOperation("Mehr als " + std::to_string(d.timerGrenze_) +
                              " Timer laufen gleichzeitig; ein weiterer startet nicht.");
  kern_->laeuft = true;
  ++d.laufendeTimer_;
  d.Plane(kern_);
}

void DispatcherTimer::Stop() {
  auto& d = Von(kern_->dispatcher);
  {
    std::lock_guard g(d.sperre_);
    if (kern_->laeuft) {
      kern_->laeuft = false;
      --d.laufendeTimer_;
      if (kern_->zustand == detail::TimerZustand::Wartet) {
        d.heap_.Entferne(*kern_);
        // The removed timer may have been the earliest one, so the wake-up is set again for what
        // remains.
        d.ArmeNeu();
      }
      kern_->zustand = detail::TimerZustand::Ruht;
    }
  }
  d.LeereHaken();
}

bool DispatcherTimer::IsEnabled() const {
  std::lock_guard g(Von(kern_->dispatcher).sperre_);
  return kern_->laeuft;
}

DispatcherPrioritaet DispatcherTimer::get_Prioritaet() const noexcept { return kern_->prioritaet; }
const std::shared_ptr<Dispatcher>& DispatcherTimer::get_Dispatcher() const noexcept { return kern_->dispatcher; }

}  // namespace ostrel::ui
