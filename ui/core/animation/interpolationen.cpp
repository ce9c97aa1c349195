#include "ui/core/animation/interpolationen.h"

#include <cmath>
#include <cstdint>

namespace ostrel::ui::Interpolationen {

namespace {

// Nearest integer, ties to even, whatever rounding mode the caller left behind:
// std::nearbyint follows the current mode, so the tie is decided here.
double RundeGerade(double x) noexcept {
  const double unten = std::floor(x);
  const double rest = x - unten;
  if (rest < 0.5) return unten;
  if (rest > 0.5) return unten + 1;
  return std::fmod(unten, 2.0) == 0 ? unten : unten + 1;
}

std::uint8_t Kanal(int x, int y, int alphaA, int alphaB, double t, double alpha) noexcept {
  const int von = x * alphaA;
  const int bis = y * alphaB;
  const double wert = RundeGerade((von + (bis - von) * t) / alpha);
  if (!(wert > 0)) return 0;
  if (wert > 255) return 255;
  return static_cast<std::uint8_t>(wert);
}

}  // namespace

graphics::Color Mische(graphics::Color a, graphics::Color b, double t) noexcept {
  if (!(t >= 0)) t = 0;
  else if (t > 1) t = 1;
  const int alphaA = a.A;
  const int alphaB = b.A;
  const double alpha = alphaA + (alphaB - alphaA) * t;
  if (alpha <= 0) return {};
  return {static_cast<std::uint8_t>(RundeGerade(alpha)), Kanal(a.R, b.R, alphaA, alphaB, t, alpha),
          Kanal(a.G, b.G, alphaA, alphaB, t, alpha), Kanal(a.B, b.B, alphaA, alphaB, t, alpha)};
}

}  // namespace ostrel::ui::Interpolationen
