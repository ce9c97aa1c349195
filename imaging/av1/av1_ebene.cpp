// One plane of samples: clamped reads, dropped writes outside.
#include <algorithm>

#include "imaging/av1/av1_rekonstruktion.h"

namespace ostrel::imaging {

// Holds a plane row by row in one of two buffers, 8-bit or wider, chosen for good at construction.
// Back sets how many rows have storage, and reads and writes must cope with rows that have none
// yet. Both dimensions are at least 1, which keeps the clamping in At valid.
Av1FramePlane::Av1FramePlane(std::int32_t width, std::int32_t height, Art art)
    : width_(std::max(1, width)), height_(std::max(1, height)), acht_(art == Art::Bits8) {
  Back(height_);
}

Av1FramePlane::Av1FramePlane(std::int32_t width, std::int32_t height, std::int32_t backedRows, Art art)
    : width_(std::max(1, width)), height_(std::max(1, height)), acht_(art == Art::Bits8) {
  Back(backedRows);
}

void Av1FramePlane::Back(std::int32_t rows) {
  rows = std::clamp(rows, 0, height_);
  // Widened before multiplying, so large planes do not overflow 32 bits.
  const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(rows);
  // Exactly the rows asked for: the caller grows in few large steps.
  if (acht_)
    samples8_.Wachse(n);
  else
    samples_.Wachse(n);
}

std::vector<Av1Sample> Av1FramePlane::Werte() const {
  if (!acht_) return {samples_.begin(), samples_.end()};
  return {samples8_.begin(), samples8_.end()};
}

std::int32_t Av1FramePlane::At(std::int32_t x, std::int32_t y) const noexcept {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  // A row not yet backed reads as 0 instead of running past the buffer.
  if (acht_) return i < samples8_.size() ? samples8_[i] : 0;
  return i < samples_.size() ? samples_[i] : 0;
}

void Av1FramePlane::Set(std::int32_t x, std::int32_t y, std::int32_t wert) noexcept {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  if (acht_) {
    // The cast keeps only the low 8 bits, so 256 would be stored as 0; callers must pass values
    // already in range.
    if (i < samples8_.size()) samples8_[i] = static_cast<std::uint8_t>(wert);
  } else if (i < samples_.size()) {
    samples_[i] = static_cast<Av1Sample>(wert);
  }
}

}  // namespace ostrel::imaging
