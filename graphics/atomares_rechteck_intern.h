#pragma once
// A rectangle that several threads may fill and read without a lock: the lazy caches of
// immutable geometries and closed lists, where every thread computes the same value.
// Its fields are relaxed atomics; the owner publishes them with a release store of its
// validity mark after Schreibe and reads them after an acquire load of that mark.

#include <atomic>

#include "graphics/geometrie.h"

namespace ostrel::graphics {

class AtomaresRechteck {
 public:
  Rect Lies() const noexcept {
    return {x_.load(std::memory_order_relaxed), y_.load(std::memory_order_relaxed),
            b_.load(std::memory_order_relaxed), h_.load(std::memory_order_relaxed)};
  }
  void Schreibe(const Rect& r) noexcept {
    x_.store(r.X, std::memory_order_relaxed);
    y_.store(r.Y, std::memory_order_relaxed);
    b_.store(r.Width, std::memory_order_relaxed);
    h_.store(r.Height, std::memory_order_relaxed);
  }

 private:
  std::atomic<double> x_{0}, y_{0}, b_{0}, h_{0};
};

}  // namespace ostrel::graphics
