#include "imaging/bild.h"

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/grenzen.h"

namespace ostrel::imaging {
namespace {

// The checks both constructors share, in their order: extents, then (for the 16-bit
// type) the pixel cap, then the array length, so an oversized image is refused as such
// before its array is looked at.
void PruefeMasse(std::int32_t width, std::int32_t height) {
  if (width <= 0)
    throw BereichsFehler("width", std::to_string(width), "Die Breite muss groesser als 0 sein.");
  if (height <= 0)
    throw BereichsFehler("height", std::to_string(height), "Die Hoehe muss groesser als 0 sein.");
}

std::int64_t Erwartet(std::int32_t width, std::int32_t height) {
  return std::int64_t{width} * height * 4;
}

}  // namespace

RgbaImage::RgbaImage(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height) {
  PruefeMasse(width, height);
  const std::int64_t erwartet = Erwartet(width, height);
  if (static_cast<std::int64_t>(rgba.size()) != erwartet)
    throw ArgumentFehler("Erwartet " + std::to_string(erwartet) + " RGBA-Bytes, erhalten " +
                             std::to_string(rgba.size()) + ".",
                         "rgba");
  rgba_ = std::move(rgba);
}

Rgba64Image::Rgba64Image(std::int32_t width, std::int32_t height, std::vector<std::uint16_t> rgba)
    : width_(width), height_(height) {
  PruefeMasse(width, height);
  if (UeberBildpunktgrenze(width, height))
    throw BereichsFehler("width", std::to_string(width) + "x" + std::to_string(height), "Zu viele Bildpunkte.");
  const std::int64_t erwartet = Erwartet(width, height);
  if (static_cast<std::int64_t>(rgba.size()) != erwartet)
    throw ArgumentFehler("Erwartet " + std::to_string(erwartet) + " Werte, erhalten " +
                             std::to_string(rgba.size()) + ".",
                         "rgba");
  rgba_ = std::move(rgba);
}

std::string AnimationFrame::ToString() const {
  // The image has no printable form of its own; it shows as its type name.
  return Druckform("AnimationFrame")
      .Feld("Image", Image ? "RgbaImage" : "")
      .Feld("DelayMilliseconds", DelayMilliseconds)
      .Fertig();
}

}  // namespace ostrel::imaging
