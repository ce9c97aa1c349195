/*
 * Keeps the timers heap-ordered in an array, the parent of place i at (i - 1) / 2, and writes
 * every move back to heapStelle, which Entferne relies on to find a timer without searching.
 */
#include "ui/core/timer_heap_intern.h"

#include "ui/core/dispatcher_intern.h"

namespace ostrel::ui::detail {

void TimerHeap::Fuege(const std::shared_ptr<TimerKern>& t) {
  heap_.push_back(t);
  Auf(heap_.size() - 1);
}

void TimerHeap::Auf(std::size_t i) {
  auto t = heap_[i];
  while (i > 0) {
    const std::size_t eltern = (i - 1) / 2;
    if (!t->FrueherAls(*heap_[eltern])) break;
    heap_[i] = heap_[eltern];
    heap_[i]->heapStelle = static_cast<std::ptrdiff_t>(i);
    i = eltern;
  }
  heap_[i] = t;
  t->heapStelle = static_cast<std::ptrdiff_t>(i);
}

void TimerHeap::Ab(std::size_t i) {
  auto t = heap_[i];
  const std::size_t n = heap_.size();
  while (2 * i + 1 < n) {
    std::size_t kind = 2 * i + 1;
    if (kind + 1 < n && heap_[kind + 1]->FrueherAls(*heap_[kind])) ++kind;
    if (!heap_[kind]->FrueherAls(*t)) break;
    heap_[i] = heap_[kind];
    heap_[i]->heapStelle = static_cast<std::ptrdiff_t>(i);
    i = kind;
  }
  heap_[i] = t;
  t->heapStelle = static_cast<std::ptrdiff_t>(i);
}

void TimerHeap::Entferne(TimerKern& t) {
  const auto stelle = static_cast<std::size_t>(t.heapStelle);
  t.heapStelle = -1;
  auto letzter = std::move(heap_.back());
  heap_.pop_back();
  // The removed timer was the last one; `letzter` still holds it until the return.
  if (stelle == heap_.size()) return;
  heap_[stelle] = letzter;
  letzter->heapStelle = static_cast<std::ptrdiff_t>(stelle);
  // The moved timer comes from another branch and may belong higher or lower. Whichever way it
  // goes, the other call leaves it in place.
  Auf(stelle);
  Ab(static_cast<std::size_t>(letzter->heapStelle));
}

}  // namespace ostrel::ui::detail
