#pragma once
// The per-thread work queue of the toolkit.
//
// Every toolkit object belongs to the thread that created it; other threads, async
// continuations and the toolkit itself hand work to that thread by queueing it here at
// one of five priorities. The host runs the queue in passes. A pass runs at most as many
// items as were queued when it began, always the highest priority first, so a flood of
// work cannot starve the host loop and input overtakes background work.
//
// One lock guards the rings, the counters and the timer state. It is held only while
// the queue is changed, never while an item or a user callback runs; the optional wake
// callback is made only outside it (a call that would be made under the lock is
// deferred and made by the next public operation that runs without it).

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "base/aufgabe.h"
#include "base/ereignis.h"
#include "base/wartesignal.h"
#include "base/zeit.h"

namespace ostrel::ui {

enum class DispatcherPrioritaet : std::uint8_t {
  Hintergrund = 0,
  Rendern = 1,
  Layout = 2,
  Normal = 3,
  Eingabe = 4,
};
std::string_view NameVon(DispatcherPrioritaet p);

class Dispatcher;
class DispatcherTimer;
namespace detail {
struct TimerKern;
}

// The clock of the dispatcher timers: milliseconds of a monotonic clock, and one runtime
// one-shot timer per dispatcher that asks for a check at the earliest due time.
class Uhr {
 public:
  virtual ~Uhr() = default;
  virtual std::int64_t Jetzt() = 0;
  // Called with the dispatcher's lock held. `faellig` == KeinTermin disarms.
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

class Dispatcher : public std::enable_shared_from_this<Dispatcher> {
 public:
  static constexpr std::int32_t StandardWarteschlange = 1'048'576;
  static constexpr std::int32_t StandardTimer = 100'000;
  // The armed time when nothing is armed.
  static constexpr std::int64_t KeinTermin = INT64_MAX;

  // One queued item: the work to run (plain work, or a continuation of async code) and
  // what the dispatcher itself must know about it: the cross-thread call it completes,
  // the timer it ticks, or the clock error it rethrows. Kept small because a stalled UI
  // thread may hold a million of them.
  struct Auftrag;
  struct Eintrag {
    enum class Art : std::uint8_t { Arbeit, Rueckruf, Auftrag, Tick, Pruefung, Uhrfehler };
    Art art = Art::Arbeit;
    std::function<void()> arbeit;  // Arbeit and Rueckruf
    std::variant<std::monostate, std::shared_ptr<Dispatcher::Auftrag>, std::shared_ptr<detail::TimerKern>,
                 std::exception_ptr>
        zustand;

    std::string ToString() const;
  };

  // Creates the calling thread's dispatcher (queue limit 1,048,576, timer limit 100,000)
  // and makes it the thread's current one.
  static std::shared_ptr<Dispatcher> Erzeuge();
  // The calling thread's dispatcher, or null.
  static Dispatcher* get_Aktuell() noexcept;

  // A dispatcher owned by the calling thread; installs its continuation context but is
  // not registered as the thread's current dispatcher (only Erzeuge does that).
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
  Wartesignal& get_Wecksignal() noexcept { return wecksignal_; }
  std::int32_t get_Besitzer() const noexcept { return besitzer_; }
  bool get_Beendet() const;

  // Optional; the system attaches none (hosts wait on the wake signal).
  void set_Aufwecker(std::function<void()> aufwecker);

  // Owner thread only; idempotent.
  void Dispose();

  // Raised once when a dispatcher has ended, on the thread that disposed it.
  [[nodiscard]] static Abo add_DispatcherBeendet(std::function<void(Dispatcher&)> rueckruf);

 private:
  friend class DispatcherTimer;
  friend class Systemuhr;
  friend struct detail::TimerKern;
  class Kontext;
  class Ring;

  Dispatcher(std::int32_t warteschlangenGrenze, std::int32_t timerGrenze, std::shared_ptr<Uhr> uhr);

  enum class Ergebnis { Eingereiht, Voll, Beendet };
  Ergebnis Stelle(DispatcherPrioritaet p, Eintrag eintrag, bool darfWecken);
  Ergebnis StelleInnen(DispatcherPrioritaet p, Eintrag&& eintrag, bool& signalisieren);
  std::optional<Eintrag> Nimm(DispatcherPrioritaet niedrigste);
  void PruefeZugriff() const;
  void RufeAufwecker();
  void LeereHaken();
  bool HaeltSperre() const noexcept;

  // Timer state, under the lock.
  void Plane(const std::shared_ptr<detail::TimerKern>& t);
  void ArmeNeu();
  std::int64_t LiesJetzt();
  void MeldeUhrFehler(std::exception_ptr fehler);
  bool PruefeInnen(bool alsPruefung);  // true when ticks were queued
  void HeapAuf(std::size_t i);
  void HeapAb(std::size_t i);
  void HeapEntferne(detail::TimerKern& t);
  void BeendeZeitgeber(std::vector<Eintrag>& genommen);
  void WeckePruefung();
  void PruefungErledigt();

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

  mutable Sperre sperre_;
  std::unique_ptr<Ring> ringe_[5];
  Wartesignal wecksignal_;
  Synchronisationskontext* vorherKontext_;
  Kontext* kontext_;  // lives as long as the process, see Kontext
  std::shared_ptr<std::function<void()>> aufwecker_;  // read with acquire, outside the lock
  std::shared_ptr<Uhr> uhr_;
  std::int32_t anzahl_ = 0;
  std::atomic<bool> weckenAufgeschoben_{false};
  const std::int32_t grenze_;
  const std::int32_t timerGrenze_;
  const std::int32_t besitzer_;
  bool beendet_ = false;
  bool ueberlaufGemeldet_ = false;

  // Timers
  std::vector<std::shared_ptr<detail::TimerKern>> heap_;
  std::uint64_t folge_ = 0;
  std::int64_t gewecktFuer_ = KeinTermin;
  std::int64_t letzteZeit_ = 0;
  std::int32_t laufendeTimer_ = 0;
  bool pruefungOffen_ = false;
  std::optional<std::uint64_t> laufzeitTimer_;  // the pool timer armed for this dispatcher
};

// A timer that raises Tick on its dispatcher's thread each time its interval has passed.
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
  std::shared_ptr<detail::TimerKern> kern_;
};

namespace detail {
// The part of a timer that the dispatcher's heap and queued ticks share, so a timer
// object can go away while its tick is queued.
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
  int zustand = 0;  // 0 idle, 1 waiting in the heap, 2 tick queued

  bool FrueherAls(const TimerKern& b) const noexcept {
    return faellig < b.faellig || (faellig == b.faellig && folge < b.folge);
  }
  void Feuere(const std::shared_ptr<TimerKern>& selbst);
};
}  // namespace detail

}  // namespace ostrel::ui
