/*
 * Checks a sensor plane and its 2x2 colour pattern, then turns the plane into interleaved doubles,
 * three per site. The per-site work lies in the header's Neighbourhood, which indexes without
 * checks and so depends on Pruefe having run first.
 */
#include "imaging/bayer_demosaic_intern.h"

#include "base/fehler.h"

namespace ostrel::imaging {

void BayerDemosaic::Pruefe(std::span<const double> plane, std::int32_t width, std::int32_t height,
                           std::span<const std::int32_t> pattern) {
  if (plane.data() == nullptr) throw NullArgumentFehler("plane");
  if (pattern.data() == nullptr) throw NullArgumentFehler("pattern");
  // Multiplied in 64 bits, so large extents cannot wrap; a plane longer than needed is accepted.
  if (width <= 0 || height <= 0 || plane.size() < static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height))
    throw ArgumentFehler("Die Masse passen nicht zur Sensorebene.", "plane");
  if (pattern.size() != 4) throw ArgumentFehler("Das Filtergitter muss vier Eintraege haben (2x2).", "pattern");
  // Neighbourhood uses these colours as indices into arrays of three.
  for (const std::int32_t c : pattern)
    if (c < 0 || c > 2) throw ArgumentFehler("Das Filtergitter kennt nur die Farben 0, 1 und 2.", "pattern");
}

std::vector<double> BayerDemosaic::Bilinear(std::span<const double> plane, std::int32_t width, std::int32_t height,
                                            std::span<const std::int32_t> pattern) {
  Pruefe(plane, width, height, pattern);
  const auto w = static_cast<std::size_t>(width);
  std::vector<double> rgb(w * static_cast<std::size_t>(height) * 3);
  // Neighbourhood clips its window at the borders, so x and y stay inside the plane.
  const auto wert = [&](std::int32_t x, std::int32_t y) { return plane[static_cast<std::size_t>(y) * w + x]; };
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      Neighbourhood(wert, width, height, pattern.data(), x, y, rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3);
  return rgb;
}

}  // namespace ostrel::imaging
