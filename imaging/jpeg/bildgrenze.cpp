#include "imaging/jpeg/bildgrenze.h"

#include <atomic>

namespace ostrel::imaging {

namespace {
// One value for the process, in this library only: every decoder library reaches it
// through the two functions, so a shared build has no second copy.
std::atomic<std::int64_t> grenze{HoechstensBildpunkte};
}  // namespace

std::int64_t Bildpunktgrenze() noexcept { return grenze.load(std::memory_order_relaxed); }

void SetzeBildpunktgrenze(std::int64_t bildpunkte) noexcept {
  if (bildpunkte < 1) bildpunkte = 1;
  if (bildpunkte > HoechstensBildpunkte) bildpunkte = HoechstensBildpunkte;
  grenze.store(bildpunkte, std::memory_order_relaxed);
}

}  // namespace ostrel::imaging
