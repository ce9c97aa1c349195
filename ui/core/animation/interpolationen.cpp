#include "ui/core/animation/interpolationen.h"

#include <cmath>
#include <cstdint>

#include "ui/core/animation/pinsel_puffer.h"

namespace ostrel::ui::Interpolationen {

namespace {

// Nearest integer, ties to even, whatever rounding mode the caller left behind:
// std::nearbyint follows the current mode, so the tie is decided here. Only for
// 0 < x < 256 (alpha, and a channel once clamped), where truncation is the floor and
// x minus it is exact.
// Without branches: which way a channel rounds is not predictable.
std::uint8_t RundeGerade(double x) noexcept {
  const int unten = static_cast<int>(x);
  const double rest = x - unten;
  return static_cast<std::uint8_t>(unten + static_cast<int>(rest > 0.5) + (static_cast<int>(rest == 0.5) & unten & 1));
}

// A quotient at or below 0.5 rounds to 0 and one at or above 255.5 to 256 or more, so
// clamping before rounding gives what clamping after it would (NaN counts as 0).
std::uint8_t Kanal(int x, int y, int alphaA, int alphaB, double t, double alpha) noexcept {
  const int von = x * alphaA;
  const int bis = y * alphaB;
  const double wert = (von + (bis - von) * t) / alpha;
  if (!(wert > 0.5)) return 0;
  if (wert >= 255.5) return 255;
  return RundeGerade(wert);
}

}  // namespace

graphics::Color Mische(graphics::Color a, graphics::Color b, double t) noexcept {
  if (!(t >= 0)) t = 0;
  else if (t > 1) t = 1;
  const int alphaA = a.A;
  const int alphaB = b.A;
  const double alpha = alphaA + (alphaB - alphaA) * t;
  if (alpha <= 0) return {};
  return {RundeGerade(alpha), Kanal(a.R, b.R, alphaA, alphaB, t, alpha),
          Kanal(a.G, b.G, alphaA, alphaB, t, alpha), Kanal(a.B, b.B, alphaA, alphaB, t, alpha)};
}

}  // namespace ostrel::ui::Interpolationen

namespace ostrel::ui::Interpolationen {

using graphics::BrushPtr;
using graphics::Color;
using graphics::SolidColorBrush;

namespace {
double ZahlZwischen(double von, double bis, double anteil) noexcept { return (bis - von) * anteil + von; }
}  // namespace

const Interpolation<double>& Zahl() {
  static const Interpolation<double> f =
      std::make_shared<const std::function<double(const double&, const double&, double)>>(
          [](const double& von, const double& bis, double anteil) { return ZahlZwischen(von, bis, anteil); });
  return f;
}

const Interpolation<Thickness>& Dicke() {
  static const Interpolation<Thickness> f =
      std::make_shared<const std::function<Thickness(const Thickness&, const Thickness&, double)>>(
          [](const Thickness& von, const Thickness& bis, double a) {
            return Thickness(ZahlZwischen(von.Left, bis.Left, a), ZahlZwischen(von.Top, bis.Top, a),
                             ZahlZwischen(von.Right, bis.Right, a), ZahlZwischen(von.Bottom, bis.Bottom, a));
          });
  return f;
}

const Interpolation<BrushPtr>& Pinsel() {
  static const Interpolation<BrushPtr> f =
      std::make_shared<const std::function<BrushPtr(const BrushPtr&, const BrushPtr&, double)>>(
          [](const BrushPtr& von, const BrushPtr& bis, double a) { return MischePinsel(von, bis, nullptr, a); });
  return f;
}

Color Durchsichtig(std::optional<Color> farbe) noexcept {
  if (!farbe) return {};
  Color c = *farbe;
  c.A = 0;
  return c;
}

bool MischFarben(const BrushPtr& von, const BrushPtr& bis, Color& farbeA, Color& farbeB) noexcept {
  if (!von && !bis) return false;
  const auto* a = detail::AlsVollton(von.get());
  const auto* b = detail::AlsVollton(bis.get());
  if ((von && !a) || (bis && !b)) return false;
  farbeA = a ? a->get_Color() : Durchsichtig(b->get_Color());
  farbeB = b ? b->get_Color() : Durchsichtig(farbeA);
  return true;
}

BrushPtr MischePinsel(const BrushPtr& von, const BrushPtr& bis, PinselPuffer* puffer, double t) {
  if (!von && !bis) return nullptr;
  if (t >= 1) return bis;
  if (t <= 0) return von;
  Color farbeA, farbeB;
  if (!MischFarben(von, bis, farbeA, farbeB)) return t < 0.5 ? von : bis;
  const Color c = Mische(farbeA, farbeB, t);
  if (puffer) return puffer->Zwischen(c);
  return std::make_shared<const SolidColorBrush>(c);
}

}  // namespace ostrel::ui::Interpolationen
