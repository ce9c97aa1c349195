#pragma once
// The per-thread work queue of the toolkit.
//
// Every toolkit object belongs to the thread that created it; other threads, async
// continuations and the toolkit itself hand work to that thread by queueing it here at
// one of five priorities. The host runs the queue in passes. A pass runs at most as many
// items as were queued when it began, always the highest priority first, so a flood of
// work cannot starve the host loop and input overtakes background work.
//
// Timers: ui/core/dispatcher_timer.h; their clock: ui/core/uhr.h. The queue's machinery
// (its lock, rings, items and timer heap) is in ui/core/dispatcher_intern.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/ereignis.h"
#include "base/wartesignal.h"

namespace ostrel::ui {

enum class DispatcherPrioritaet : std::uint8_t {
  Hintergrund = 0,
  Rendern = 1,
  Layout = 2,
  Normal = 3,
  Eingabe = 4,
};
std::string_view NameVon(DispatcherPrioritaet p);

class Uhr;

class Dispatcher : public std::enable_shared_from_this<Dispatcher> {
 public:
  static constexpr std::int32_t StandardWarteschlange = 1'048'576;
  static constexpr std::int32_t StandardTimer = 100'000;
  // The armed time when nothing is armed.
  static constexpr std::int64_t KeinTermin = INT64_MAX;

  // Creates the calling thread's dispatcher (queue limit 1,048,576, timer limit 100,000)
  // and makes it the thread's current one.
  static std::shared_ptr<Dispatcher> Erzeuge();
  // The same on a clock of the caller's (tests move it by hand).
  static std::shared_ptr<Dispatcher> Erzeuge(std::shared_ptr<Uhr> uhr);
  // The calling thread's dispatcher, or null.
  static Dispatcher* get_Aktuell() noexcept;

  // A dispatcher owned by the calling thread; installs its continuation context but is
  // not registered as the thread's current dispatcher (only Erzeuge does that). Without
  // a clock it uses the system's (Systemuhr).
  static std::shared_ptr<Dispatcher> Neu(std::int32_t warteschlangenGrenze, std::int32_t timerGrenze,
                                         std::shared_ptr<Uhr> uhr = nullptr);
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Any thread.
  void Post(DispatcherPrioritaet prioritaet, std::function<void()> arbeit);
  // Continuations of asynchronous code, at Normal. Never throws for a full or ended queue.
  bool PostKontext(std::function<void()> rueckruf);
  // Runs `arbeit` on the owner thread and returns when it has run; rethrows its exception.
  void Invoke(std::function<void()> arbeit, DispatcherPrioritaet prioritaet = DispatcherPrioritaet::Normal);

  // Owner thread only: one pass over the queued items at or above `niedrigste`.
  std::int32_t Abarbeiten(DispatcherPrioritaet niedrigste = DispatcherPrioritaet::Hintergrund);

  std::int32_t get_Anzahl() const;
  // The clock of the timers, which the UI's time-driven work reads too (animated images).
  Uhr& get_Uhr() const noexcept;
  // A shared reference to this dispatcher (timers are made with one); null while it is
  // being destroyed.
  std::shared_ptr<Dispatcher> get_Geteilt() const noexcept;
  Wartesignal& get_Wecksignal() noexcept;
  std::int32_t get_Besitzer() const noexcept;
  bool get_Beendet() const;

  // Optional; the system attaches none (hosts wait on the wake signal).
  void set_Aufwecker(std::function<void()> aufwecker);

  // Owner thread only; idempotent.
  void Dispose();

  // Raised once when a dispatcher has ended, on the thread that disposed it.
  [[nodiscard]] static Abo add_DispatcherBeendet(std::function<void(Dispatcher&)> rueckruf);

  struct Innen;  // ui/core/dispatcher_intern.h

 private:
  Dispatcher(std::int32_t warteschlangenGrenze, std::int32_t timerGrenze, std::shared_ptr<Uhr> uhr);

  std::unique_ptr<Innen> innen_;
};

}  // namespace ostrel::ui
