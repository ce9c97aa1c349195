#pragma once
// The pixel limit every image decoder keeps, the JPEG ones included. It lives in the
// lowest imaging library so that every decoder reaches it downwards; the front end's
// frame budget stays in imaging/grenzen.h above.

#include <cstdint>

namespace ostrel::imaging {

// Most pixels a decoded image may have (8000 x 8000). Nearly every decoder refuses
// more before allocating; the 16-bit image type refuses more with "Zu viele Bildpunkte.".
constexpr std::int64_t HoechstensBildpunkte = 64'000'000;

// The limit in force: HoechstensBildpunkte unless this process lowered it. A process that
// cannot afford a legal 8000 x 8000 decode lowers it once for every decoder (the fuzz
// targets: such a decode takes minutes in their instrumented build), so a large claim
// still reaches each decoder's own refusal instead of being skipped in front of it.
std::int64_t Bildpunktgrenze() noexcept;

// Sets the limit for the rest of the process; a value above HoechstensBildpunkte or
// below one pixel is clamped, so no caller can raise what the decoders were built for.
void SetzeBildpunktgrenze(std::int64_t bildpunkte) noexcept;

// Width x height in 64 bits above the limit in force. Negative extents are the caller's
// own check; they never pass as "small" here.
inline bool UeberBildpunktgrenze(std::int64_t breite, std::int64_t hoehe) noexcept {
  return breite < 0 || hoehe < 0 || breite * hoehe > Bildpunktgrenze();
}

}  // namespace ostrel::imaging
