#pragma once
// The pixel limit every image decoder keeps, the JPEG ones included. It lives in the
// lowest imaging library so that every decoder reaches it downwards; the front end's
// frame budget stays in imaging/grenzen.h above.

#include <cstdint>

namespace ostrel::imaging {

// Most pixels a decoded image may have (8000 x 8000). Nearly every decoder refuses
// more before allocating; the 16-bit image type refuses more with "Zu viele Bildpunkte.".
constexpr std::int64_t HoechstensBildpunkte = 64'000'000;

// Width x height in 64 bits above HoechstensBildpunkte. Negative extents are the
// caller's own check; they never pass as "small" here.
constexpr bool UeberBildpunktgrenze(std::int64_t breite, std::int64_t hoehe) noexcept {
  return breite < 0 || hoehe < 0 || breite * hoehe > HoechstensBildpunkte;
}

}  // namespace ostrel::imaging
