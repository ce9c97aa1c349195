#pragma once
// The process thread pool and its one-shot timers.
//
// Blocking work and the continuations of asynchronous operations that complete outside
// any synchronisation context run here. The pool has a fixed number of named threads
// ("Ostrel Pool N"), at least four, and one timer thread ("Ostrel Zeitgeber") that only
// hands due callbacks to the pool, so a slow callback never delays another timer.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ostrel {

class Pool {
 public:
  using Uhr = std::chrono::steady_clock;

  // The pool never has fewer threads than this, so a few blocking jobs cannot starve
  // the continuations on a small machine.
  static constexpr std::size_t MindestensThreads = 4;

  // `name` prefixes the thread names ("Ostrel Pool" gives "Ostrel Pool 1", …); Linux
  // keeps at most 15 bytes of a thread name.
  Pool(std::size_t threads, std::string name);
  // Runs what is queued, then joins. Timers not yet due are dropped.
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // The process pool, sized by the hardware threads. It is never destroyed: work may
  // still be running while static objects are torn down at exit.
  static Pool& Global();

  // Queues `arbeit`; any thread. An exception escaping `arbeit` ends the process, as an
  // unhandled exception on any thread does.
  void Stelle(std::function<void()> arbeit);

  // One-shot timer: after `dauer`, `arbeit` is queued on the pool. Returns an id for
  // `Widerrufe`.
  std::uint64_t NachZeit(std::chrono::nanoseconds dauer, std::function<void()> arbeit);
  // Removes a timer that has not fired; true when it was still waiting.
  bool Widerrufe(std::uint64_t id);

  std::size_t get_Threads() const noexcept { return threads_.size(); }
  // Whether the calling thread is one of this pool's worker threads.
  bool ImPool() const noexcept;

 private:
  void Arbeite(std::size_t nummer);
  void Zeitgeber();

  std::string name_;
  std::mutex sperre_;
  std::condition_variable wecker_;
  std::deque<std::function<void()>> schlange_;
  bool ende_ = false;
  std::vector<std::thread> threads_;

  struct Termin {
    Uhr::time_point wann;
    std::uint64_t id;
    bool operator<(const Termin& o) const { return wann != o.wann ? wann < o.wann : id < o.id; }
  };
  std::mutex zeitSperre_;
  std::condition_variable zeitWecker_;
  std::map<Termin, std::function<void()>> termine_;
  std::map<std::uint64_t, Uhr::time_point> terminZeiten_;
  std::uint64_t naechsteId_ = 1;
  bool zeitEnde_ = false;
  std::thread zeitgeber_;
};

// Gives the calling thread a name that debuggers and `ps -L` show (at most 15 bytes).
void BenenneThread(const std::string& name);

}  // namespace ostrel
