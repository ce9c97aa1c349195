#include "imaging/ueber_intern.h"

#include <algorithm>

#include "base/runden.h"

namespace ostrel::imaging {

void LegeUeber(std::uint8_t* ziel, const std::uint8_t* quelle) noexcept {
  const std::uint8_t sa = quelle[3];
  const std::uint8_t da = ziel[3];
  // The formula gives exactly these results at the ends; skipping it there is only speed.
  if (sa == 0) {
    if (da == 0) ziel[0] = ziel[1] = ziel[2] = 0;  // A = 0 makes the whole pixel 0
    return;
  }
  if (sa == 255 || da == 0) {
    for (int k = 0; k < 4; ++k) ziel[k] = quelle[k];
    return;
  }
  const double as = sa / 255.0;
  const double ab = da / 255.0;
  const double rest = ab * (1.0 - as);
  // An opaque canvas stays exactly opaque, so the colours are the plain mix.
  const double a = da == 255 ? 1.0 : as + rest;
  for (int k = 0; k < 3; ++k) {
    const double c = (quelle[k] * as + ziel[k] * rest) / a;
    ziel[k] = static_cast<std::uint8_t>(std::clamp(RundeHalbGerade(c), 0.0, 255.0));
  }
  ziel[3] = static_cast<std::uint8_t>(std::clamp(RundeHalbGerade(a * 255.0), 0.0, 255.0));
}

}  // namespace ostrel::imaging
