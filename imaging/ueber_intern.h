#pragma once
// Straight-alpha "over": one source pixel composed onto one canvas pixel, for the
// animated decoders that blend frames (APNG, WebP animation).
//
//   A = As + Ab (1 - As);  C = (Cs As + Cb Ab (1 - As)) / A;  all 0 when A = 0,
//
// in doubles, channels rounded to bytes with ties to even. Weighting the canvas colour
// by its own alpha is what keeps a half-transparent frame over an empty canvas its own
// colour instead of darkening it; over an opaque canvas this is the plain
// Cs a + Cb (1 - a) of the formats' blend rules.

#include <cstdint>

namespace ostrel::imaging {

// `ziel` and `quelle` point at four bytes R, G, B, A.
void LegeUeber(std::uint8_t* ziel, const std::uint8_t* quelle) noexcept;

}  // namespace ostrel::imaging
