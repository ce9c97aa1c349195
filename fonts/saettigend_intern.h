#pragma once
// Truncation of operands read from font bytes (DICT integers, subroutine indices, blend
// counts): toward zero, saturating at ±2^62 instead of overflowing, so that adding a bias
// or an offset to the result cannot overflow either.

#include <cstdint>

namespace ostrel::fonts {

inline std::int64_t SaettigendGanz(double v) {
  if (!(v == v)) return 0;
  constexpr std::int64_t Grenze = std::int64_t{1} << 62;
  if (v >= static_cast<double>(Grenze)) return Grenze;
  if (v <= -static_cast<double>(Grenze)) return -Grenze;
  return static_cast<std::int64_t>(v);
}

}  // namespace ostrel::fonts
