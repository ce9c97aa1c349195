/*
 * Supplies a monotonic millisecond clock and wakes a dispatcher through the global pool; the
 * pending timer is kept in the dispatcher, where WeckeUm and Loese find it again.
 */
#include <time.h>

#include <algorithm>
#include <chrono>

#include "base/pool.h"
#include "ui/core/dispatcher_intern.h"
#include "ui/core/uhr.h"

namespace ostrel::ui {

const std::shared_ptr<Systemuhr>& Systemuhr::Geteilt() {
  static const auto uhr = std::make_shared<Systemuhr>();
  return uhr;
}

std::int64_t Systemuhr::Jetzt() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec) / 1'000'000;
}

void Systemuhr::WeckeUm(std::int64_t faellig, Dispatcher& dispatcher) {
  auto& d = Dispatcher::Innen::Von(dispatcher);
  // One pool timer per dispatcher: re-arming replaces the pending one.
  if (d.laufzeitTimer_) {
    Pool::Global().Widerrufe(*d.laufzeitTimer_);
    d.laufzeitTimer_.reset();
  }
  // Tested after the withdrawal, so KeinTermin simply cancels the pending wake-up.
  if (faellig == Dispatcher::KeinTermin) return;
  // A time already past gives 0; one too far off is cut to the cap, so its timer fires before it
  // is due.
  const std::int64_t verzoegerung = std::clamp<std::int64_t>(faellig - Jetzt(), 0, HoechsteVerzoegerung);
  // Held weakly, so a pending timer does not keep the dispatcher alive.
  std::weak_ptr<Dispatcher> schwach = dispatcher.weak_from_this();
  d.laufzeitTimer_ = Pool::Global().NachZeit(std::chrono::milliseconds(verzoegerung), [schwach] {
    if (auto stark = schwach.lock()) Dispatcher::Innen::Von(*stark).WeckePruefung();
  });
}

void Systemuhr::Loese(Dispatcher& dispatcher) {
  auto& d = Dispatcher::Innen::Von(dispatcher);
  if (d.laufzeitTimer_) {
    Pool::Global().Widerrufe(*d.laufzeitTimer_);
    d.laufzeitTimer_.reset();
  }
}

}  // namespace ostrel::ui
