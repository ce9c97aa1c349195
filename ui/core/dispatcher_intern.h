#pragma once
// The dispatcher's machinery, shared by its queue (dispatcher.cpp), its timers
// (dispatcher_timer.cpp) and the system clock (systemuhr.cpp); nothing outside them
// includes it.
//
// One lock guards the rings, the counters and the timer state. It is held only while
// the queue is changed, never while an item or a user callback runs; the optional wake
// callback is made only outside it (a call that would be made under the lock is
// deferred and made by the next public operation that runs without it).

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "base/aufgabe.h"
#include "base/ereignis.h"
#include "base/wartesignal.h"
#include "base/zeit.h"
#include "ui/core/dispatcher.h"
#include "ui/core/dispatcher_timer.h"
#include "ui/core/timer_heap_intern.h"
#include "ui/core/uhr.h"

namespace ostrel::ui {

namespace detail {

// A re-entrant lock whose holder can be asked.
class Sperre {
 public:
  void lock() {
    m_.lock();
    if (tiefe_++ == 0) halter_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  void unlock() {
    if (--tiefe_ == 0) halter_.store(std::thread::id(), std::memory_order_relaxed);
    m_.unlock();
  }
  bool GehaltenVonMir() const noexcept { return halter_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

 private:
  std::recursive_mutex m_;
  std::atomic<std::thread::id> halter_{};
  int tiefe_ = 0;
};

enum class TimerZustand : std::uint8_t {
  Ruht,            // stopped, or never started
  Wartet,          // in the heap
  TickEingereiht,  // its tick is queued; a re-timing or stop voids it
};

// The part of a timer that the dispatcher's heap and queued ticks share.
struct TimerKern {
  std::shared_ptr<Dispatcher> dispatcher;
  DispatcherPrioritaet prioritaet;
  DispatcherTimer* besitzer = nullptr;  // null once the timer object is gone
  Ereignis<DispatcherTimer&> tick;
  Zeitspanne intervall;
  std::int64_t intervallMs = 0;
  std::int64_t faellig = 0;
  std::uint64_t folge = 0;
  std::ptrdiff_t heapStelle = -1;
  bool laeuft = false;
  TimerZustand zustand = TimerZustand::Ruht;

  bool FrueherAls(const TimerKern& b) const noexcept {
    return faellig < b.faellig || (faellig == b.faellig && folge < b.folge);
  }
  void Feuere(const std::shared_ptr<TimerKern>& selbst);
};

struct Auftrag;

// One queued item: the work to run (plain work, or a continuation of async code) and
// what the dispatcher itself must know about it: the cross-thread call it completes,
// the timer it ticks, or the clock error it rethrows. Kept small because a stalled UI
// thread may hold a million of them.
struct Eintrag {
  enum class Art : std::uint8_t { Arbeit, Rueckruf, Auftrag, Tick, Pruefung, Uhrfehler };
  Art art = Art::Arbeit;
  std::function<void()> arbeit;  // Arbeit and Rueckruf
  std::variant<std::monostate, std::shared_ptr<detail::Auftrag>, std::shared_ptr<TimerKern>, std::exception_ptr>
      zustand;

  std::string ToString() const;
};

class Ring;
class Kontext;

}  // namespace detail

struct Dispatcher::Innen {
  Innen(Dispatcher& selbst, std::int32_t warteschlangenGrenze, std::int32_t timerGrenze, std::shared_ptr<Uhr> uhr);
  ~Innen();

  static Innen& Von(Dispatcher& d) noexcept { return *d.innen_; }

  enum class Ergebnis { Eingereiht, Voll, Beendet };
  Ergebnis Stelle(DispatcherPrioritaet p, detail::Eintrag eintrag, bool darfWecken);
  Ergebnis StelleInnen(DispatcherPrioritaet p, detail::Eintrag&& eintrag, bool& signalisieren);
  std::optional<detail::Eintrag> Nimm(DispatcherPrioritaet niedrigste);
  void PruefeZugriff() const;
  void RufeAufwecker();
  void LeereHaken();
  bool HaeltSperre() const noexcept { return sperre_.GehaltenVonMir(); }

  // Timer state, under the lock.
  void Plane(const std::shared_ptr<detail::TimerKern>& t);
  void ArmeNeu();
  std::int64_t LiesJetzt();
  void MeldeUhrFehler(std::exception_ptr fehler);
  bool PruefeInnen(bool alsPruefung);  // true when ticks were queued
  void BeendeZeitgeber(std::vector<detail::Eintrag>& genommen);
  void WeckePruefung();
  void PruefungErledigt();

  Dispatcher& selbst_;
  mutable detail::Sperre sperre_;
  std::unique_ptr<detail::Ring> ringe_[5];
  Wartesignal wecksignal_;
  Synchronisationskontext* vorherKontext_;
  detail::Kontext* kontext_;  // lives as long as the process, see Kontext
  std::shared_ptr<std::function<void()>> aufwecker_;  // read with acquire, outside the lock
  std::shared_ptr<Uhr> uhr_;
  std::weak_ptr<Dispatcher> geteilt_;
  std::int32_t anzahl_ = 0;
  std::atomic<bool> weckenAufgeschoben_{false};
  const std::int32_t grenze_;
  const std::int32_t timerGrenze_;
  const std::int32_t besitzer_;
  bool beendet_ = false;
  bool ueberlaufGemeldet_ = false;

  // Timers
  detail::TimerHeap heap_;
  std::uint64_t folge_ = 0;
  std::int64_t gewecktFuer_ = KeinTermin;
  std::int64_t letzteZeit_ = 0;
  std::int32_t laufendeTimer_ = 0;
  bool pruefungOffen_ = false;
  std::optional<std::uint64_t> laufzeitTimer_;  // the pool timer armed for this dispatcher
};

// Refuses a priority outside the five.
void PruefePrioritaet(DispatcherPrioritaet p);

}  // namespace ostrel::ui
