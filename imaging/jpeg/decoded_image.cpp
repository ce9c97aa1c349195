/*
 * Checks a decoded picture as it is constructed: once the constructor returns, both dimensions are
 * positive and the buffer holds exactly width * height * components bytes. Anything else ends in
 * an exception, so no half-valid picture reaches the getters.
 */
#include "imaging/jpeg/decoded_image.h"

#include "base/fehler.h"

namespace ostrel::imaging {

std::int32_t DecodedImage::ComponentsOf(JpegColorSpace colorSpace) {
  switch (colorSpace) {
    case JpegColorSpace::Grey: return 1;
    case JpegColorSpace::Rgb: return 3;
    case JpegColorSpace::Cmyk: return 4;
  }
  const auto wert = std::to_string(static_cast<std::int32_t>(colorSpace));
  throw BereichsFehler("colorSpace", wert, "Unbekannter Farbraum " + wert + ". (Parameter „colorSpace“)");
}

DecodedImage::DecodedImage(std::int32_t width, std::int32_t height, JpegColorSpace colorSpace,
                           std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), farbraum_(colorSpace), komponenten_(0), pixel_(std::move(pixels)) {
  if (width <= 0)
    throw BereichsFehler("width", std::to_string(width), "Die Breite muss groesser als 0 sein. (Parameter „width“)");
  if (height <= 0)
    throw BereichsFehler("height", std::to_string(height), "Die Hoehe muss groesser als 0 sein. (Parameter „height“)");
  // Runs here and not in the initialiser list, so that a bad width or height is reported before an
  // unknown colour space.
  komponenten_ = ComponentsOf(colorSpace);
  // Widening the first factor keeps the product 64-bit: 40000 x 20000 x 4 is 3200000000, too large
  // for int32.
  const std::int64_t erwartet = std::int64_t{width} * height * komponenten_;
  if (static_cast<std::int64_t>(pixel_.size()) != erwartet)
    throw ArgumentFehler("Erwartet " + std::to_string(erwartet) + " Sample-Bytes, erhalten " +
                             std::to_string(pixel_.size()) + ".",
                         "pixels");
}

}  // namespace ostrel::imaging
