#pragma once
// A rectangle that several threads may fill and read without a lock: the lazy caches of
// immutable geometries and closed lists, where every thread computes the same value.
// Its four fields (x, y, width, height) are relaxed atomics that the owner's header
// holds; the owner publishes them with a release store of its validity mark after
// SchreibeAtomar and reads them after an acquire load of that mark.

#include <atomic>

#include "graphics/geometrie.h"

namespace ostrel::graphics {

using AtomaresRechteck = std::atomic<double>[4];

inline Rect LiesAtomar(const AtomaresRechteck& r) noexcept {
  return {r[0].load(std::memory_order_relaxed), r[1].load(std::memory_order_relaxed),
          r[2].load(std::memory_order_relaxed), r[3].load(std::memory_order_relaxed)};
}

inline void SchreibeAtomar(AtomaresRechteck& ziel, const Rect& r) noexcept {
  ziel[0].store(r.X, std::memory_order_relaxed);
  ziel[1].store(r.Y, std::memory_order_relaxed);
  ziel[2].store(r.Width, std::memory_order_relaxed);
  ziel[3].store(r.Height, std::memory_order_relaxed);
}

}  // namespace ostrel::graphics
