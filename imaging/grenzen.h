#pragma once
// Limits every decoder of the library shares. Each decoder checks them before it
// allocates what a header claims, with its own format's message beside the check; the
// numbers live here once so that no format drifts from the others.

#include <cstdint>

#include "imaging/jpeg/bildgrenze.h"

namespace ostrel::imaging {

// Total pixels of all frames of one animation that the image file front end passes
// to the animated decoders (APNG, GIF, WebP, animated cursors).
constexpr std::int64_t StandardBildfolgenBudget = 32'000'000;

// The frame budget of the animated decoders: the first frame is always produced; a
// later one only while all frames so far plus it fit into the budget. Frames that do
// not fit are dropped without an error.
constexpr bool PasstInsBudget(std::int64_t budget, std::int64_t breite, std::int64_t hoehe,
                              std::int64_t erzeugt) noexcept {
  return erzeugt == 0 || budget >= breite * hoehe * (erzeugt + 1);
}

}  // namespace ostrel::imaging
