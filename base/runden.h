#pragma once
// Explicit rounding. Each use names the rule its model asks for: half away from zero
// (money-like amounts, sizes shown to people) or ties to even (the banker's rule, what
// the platform's default rounding does). Neither depends on the floating-point rounding
// mode of the thread.

#include <cmath>
#include <concepts>
#include <limits>
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel {

// Most decimal places the decimal forms accept; beyond this a double has no digits left.
constexpr int HoechstensStellen = 15;

namespace detail {

inline double ZehnHoch(int stellen) {
  if (stellen < 0 || stellen > HoechstensStellen)
    throw BereichsFehler("stellen", std::to_string(stellen),
                         "Die Zahl der Nachkommastellen muss zwischen 0 und 15 liegen.");
  static constexpr double potenzen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  return potenzen[stellen];
}

template <std::integral I>
I AlsGanzzahl(double gerundet) {
  // 2^digits is exact as a double, unlike the type's largest value.
  const double grenze = std::ldexp(1.0, std::numeric_limits<I>::digits);
  const double unten = std::numeric_limits<I>::is_signed ? -grenze : 0.0;
  if (!(gerundet >= unten && gerundet < grenze))  // also refuses NaN
    throw BereichsFehler("wert", ZahlText(gerundet), "Der Wert passt nicht in den Ganzzahltyp.");
  return static_cast<I>(gerundet);
}

}  // namespace detail

// Half away from zero: 2.5 → 3, -2.5 → -3.
inline double RundeHalbWeg(double wert) { return std::round(wert); }

// Ties to even: 2.5 → 2, 3.5 → 4, -2.5 → -2.
inline double RundeHalbGerade(double wert) {
  double ganz = std::trunc(wert);
  double rest = wert - ganz;  // exact for doubles
  if (std::fabs(rest) != 0.5) return std::round(wert);
  return std::fmod(ganz, 2.0) == 0.0 ? ganz : ganz + (wert < 0 ? -1.0 : 1.0);
}

// To `stellen` decimal places (0 to 15): the value is scaled by the power of ten, rounded
// by the rule and scaled back, so a value whose decimal form looks like a tie but is stored
// slightly below it (2.675) rounds down.
inline double RundeHalbWeg(double wert, int stellen) {
  double p = detail::ZehnHoch(stellen);
  if (!std::isfinite(wert)) return wert;
  double skaliert = wert * p;
  if (!std::isfinite(skaliert) || std::fabs(skaliert) >= 0x1p52) return wert;  // no fraction left
  return RundeHalbWeg(skaliert) / p;
}
inline double RundeHalbGerade(double wert, int stellen) {
  double p = detail::ZehnHoch(stellen);
  if (!std::isfinite(wert)) return wert;
  double skaliert = wert * p;
  if (!std::isfinite(skaliert) || std::fabs(skaliert) >= 0x1p52) return wert;
  return RundeHalbGerade(skaliert) / p;
}

// Integer forms, e.g. `RundeHalbWeg<std::int64_t>(x)`: a result outside the type's range
// (and NaN) is refused with BereichsFehler.
template <std::integral I>
I RundeHalbWeg(double wert) {
  return detail::AlsGanzzahl<I>(RundeHalbWeg(wert));
}
template <std::integral I>
I RundeHalbGerade(double wert) {
  return detail::AlsGanzzahl<I>(RundeHalbGerade(wert));
}

}  // namespace ostrel
