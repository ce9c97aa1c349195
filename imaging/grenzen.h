#pragma once
// Limits every decoder of the library shares. Each decoder checks them before it
// allocates what a header claims, with its own format's message beside the check; the
// numbers live here once so that no format drifts from the others.

#include <cstdint>

namespace ostrel::imaging {

// Most pixels a decoded image may have (8000 x 8000). Nearly every decoder refuses
// more before allocating; the 16-bit image type refuses more with "Zu viele Bildpunkte.".
constexpr std::int64_t HoechstensBildpunkte = 64'000'000;

// Total pixels of all frames of one animation that the image file front end passes
// to the animated decoders (APNG, GIF, WebP, animated cursors).
constexpr std::int64_t StandardBildfolgenBudget = 32'000'000;

// Width x height in 64 bits above HoechstensBildpunkte. Negative extents are the
// caller's own check; they never pass as "small" here.
constexpr bool UeberBildpunktgrenze(std::int64_t breite, std::int64_t hoehe) noexcept {
  return breite < 0 || hoehe < 0 || breite * hoehe > HoechstensBildpunkte;
}

// The frame budget of the animated decoders: the first frame is always produced; a
// later one only while all frames so far plus it fit into the budget. Frames that do
// not fit are dropped without an error.
constexpr bool PasstInsBudget(std::int64_t budget, std::int64_t breite, std::int64_t hoehe,
                              std::int64_t erzeugt) noexcept {
  return erzeugt == 0 || budget >= breite * hoehe * (erzeugt + 1);
}

}  // namespace ostrel::imaging
