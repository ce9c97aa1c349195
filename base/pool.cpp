#include "base/pool.h"

#include <pthread.h>

#include <algorithm>
#include <utility>

namespace ostrel {

namespace {
thread_local const Pool* eigenerPool = nullptr;
}

void BenenneThread(const std::string& name) {
  // The kernel refuses names of 16 bytes or more; cut instead of losing the name.
  std::string kurz = name.substr(0, 15);
  pthread_setname_np(pthread_self(), kurz.c_str());
}

Pool::Pool(std::size_t threads, std::string name) : name_(std::move(name)) {
  threads = std::max<std::size_t>(threads, 1);
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Arbeite(i + 1); });
  zeitgeber_ = std::thread([this] { Zeitgeber(); });
}

Pool::~Pool() {
  {
    std::lock_guard lock(zeitSperre_);
    zeitEnde_ = true;
  }
  zeitWecker_.notify_all();
  zeitgeber_.join();
  {
    std::lock_guard lock(sperre_);
    ende_ = true;
  }
  wecker_.notify_all();
  for (auto& t : threads_) t.join();
}

Pool& Pool::Global() {
  static Pool* pool = new Pool(std::max<std::size_t>(std::thread::hardware_concurrency(), MindestensThreads),
                               "Ostrel Pool");
  return *pool;
}

void Pool::Stelle(std::function<void()> arbeit) {
  {
    std::lock_guard lock(sperre_);
    schlange_.push_back(std::move(arbeit));
  }
  wecker_.notify_one();
}

bool Pool::ImPool() const noexcept { return eigenerPool == this; }

void Pool::Arbeite(std::size_t nummer) {
  BenenneThread(name_ + " " + std::to_string(nummer));
  eigenerPool = this;
  for (;;) {
    std::function<void()> arbeit;
    {
      std::unique_lock lock(sperre_);
      wecker_.wait(lock, [this] { return ende_ || !schlange_.empty(); });
      // Queued work still runs at the end, so nothing that was handed over is lost.
      if (schlange_.empty()) return;
      arbeit = std::move(schlange_.front());
      schlange_.pop_front();
    }
    arbeit();
  }
}

std::uint64_t Pool::NachZeit(std::chrono::nanoseconds dauer, std::function<void()> arbeit) {
  std::uint64_t id;
  bool frueher;
  {
    std::lock_guard lock(zeitSperre_);
    id = naechsteId_++;
    Termin t{Uhr::now() + dauer, id};
    frueher = termine_.empty() || t < termine_.begin()->first;
    termine_.emplace(t, std::move(arbeit));
    terminZeiten_.emplace(id, t.wann);
  }
  // Only a new earliest deadline changes how long the timer thread has to sleep.
  if (frueher) zeitWecker_.notify_one();
  return id;
}

bool Pool::Widerrufe(std::uint64_t id) {
  std::function<void()> weg;  // destroyed outside the lock: it may hold the last reference to anything
  std::lock_guard lock(zeitSperre_);
  auto z = terminZeiten_.find(id);
  if (z == terminZeiten_.end()) return false;
  auto t = termine_.find(Termin{z->second, id});
  weg = std::move(t->second);
  termine_.erase(t);
  terminZeiten_.erase(z);
  return true;
}

void Pool::Zeitgeber() {
  BenenneThread("Ostrel Zeitgeber");
  std::unique_lock lock(zeitSperre_);
  while (!zeitEnde_) {
    if (termine_.empty()) {
      zeitWecker_.wait(lock);
      continue;
    }
    auto erster = termine_.begin();
    if (const Uhr::time_point wann = erster->first.wann; wann > Uhr::now()) {
      // wait_until keeps reading its time point while it waits; a reference into the
      // map would dangle as soon as Widerrufe erased that timer meanwhile.
      zeitWecker_.wait_until(lock, wann);
      continue;
    }
    auto arbeit = std::move(erster->second);
    terminZeiten_.erase(erster->first.id);
    termine_.erase(erster);
    lock.unlock();
    Stelle(std::move(arbeit));
    lock.lock();
  }
}

}  // namespace ostrel
