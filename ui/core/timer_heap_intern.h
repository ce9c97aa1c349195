#pragma once
// The dispatcher's waiting timers: a min-heap by (due time, start sequence), so equal
// due times tick in start order. Each timer knows its place, so stopping or re-timing
// one removes it in logarithmic time. Guarded by the dispatcher's lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ostrel::ui::detail {

struct TimerKern;

class TimerHeap {
 public:
  TimerHeap() { heap_.reserve(16); }

  bool Leer() const noexcept { return heap_.empty(); }
  const std::shared_ptr<TimerKern>& Erster() const noexcept { return heap_.front(); }
  // The timer's `faellig` and `folge` are set.
  void Fuege(const std::shared_ptr<TimerKern>& t);
  void Entferne(TimerKern& t);
  // Visits every waiting timer, then empties the heap.
  template <class F>
  void Leere(F&& f) {
    for (auto& t : heap_) f(*t);
    heap_.clear();
  }

 private:
  void Auf(std::size_t i);
  void Ab(std::size_t i);

  std::vector<std::shared_ptr<TimerKern>> heap_;
};

}  // namespace ostrel::ui::detail
