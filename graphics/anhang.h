#pragma once
// A slot in which a consumer of a paint or bitmap keeps data it derives from that object
// (the rasteriser's gradient table, halved bitmap levels, mesh index). The data lives
// exactly as long as the object that carries the slot, so it can never be looked up
// again for a different object at the same address. Filled on first use from any
// thread: the first value published wins, later builders throw theirs away.

#include <atomic>
#include <memory>

namespace ostrel::graphics {

// The derived data's base: the slot deletes it through this.
class Anhangsinhalt {
 public:
  virtual ~Anhangsinhalt() = default;
};

class Anhang {
 public:
  Anhang() = default;
  Anhang(const Anhang&) = delete;
  Anhang& operator=(const Anhang&) = delete;
  ~Anhang() { delete inhalt_.load(std::memory_order_acquire); }

  // The published value, or the one bau() makes and publishes now. T derives from
  // Anhangsinhalt; one slot holds one type.
  template <class T, class Bau>
  const T& Hole(Bau&& bau) const {
    if (const Anhangsinhalt* da = inhalt_.load(std::memory_order_acquire)) return static_cast<const T&>(*da);
    std::unique_ptr<const T> neu = bau();
    const Anhangsinhalt* erwartet = nullptr;
    if (inhalt_.compare_exchange_strong(erwartet, neu.get(), std::memory_order_acq_rel, std::memory_order_acquire))
      return *neu.release();
    return static_cast<const T&>(*erwartet);
  }

 private:
  mutable std::atomic<const Anhangsinhalt*> inhalt_{nullptr};
};

}  // namespace ostrel::graphics
