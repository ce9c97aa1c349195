// One plane of samples: clamped reads, dropped writes outside.
#include <algorithm>

#include "imaging/av1/av1_rekonstruktion.h"

namespace ostrel::imaging {

Av1FramePlane::Av1FramePlane(std::int32_t width, std::int32_t height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      samples_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

std::int32_t Av1FramePlane::At(std::int32_t x, std::int32_t y) const noexcept {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return samples_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Av1FramePlane::Set(std::int32_t x, std::int32_t y, std::int32_t wert) noexcept {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  samples_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = wert;
}

}  // namespace ostrel::imaging
