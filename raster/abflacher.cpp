/*
 * Flattens a path into polygons: points are transformed first, then curves are split into chords,
 * and the results go through Fuege into the Konturen. Because the split follows the transform, the
 * tolerance holds in device pixels at any scale. A contour starts at MoveTo and ends at the next
 * MoveTo, at Close or with the path. NaN is not checked on the way; a last scan over the stored
 * points finds it.
 */
#include "raster/abflacher_intern.h"

#include <algorithm>
#include <cmath>

#include "graphics/pfadgang.h"

namespace ostrel::raster {

using graphics::Point;
using graphics::PathVerb;

void Abflacher::Fuege(Konturen& ziel, double x, double y) {
  // Written as comparisons so that NaN passes through unchanged and is found at the end.
  auto begrenze = [](double v) { return v < -Groesstwert ? -Groesstwert : v > Groesstwert ? Groesstwert : v; };
  // An infinity becomes plus or minus Groesstwert here, so NaN is the only non-finite value left
  // for the scan in Flache.
  ziel.Punkt(begrenze(x), begrenze(y));
}

std::int32_t Abflacher::Teile(double d) noexcept {
  if (!std::isfinite(d)) return HoechstensTeile;
  // d is the square of the wanted piece count: 6.25 gives 2.5, rounded up to 3. A straight, evenly
  // spaced curve gives 0 and still needs one piece to reach its end.
  const double n = std::ceil(std::sqrt(d));
  if (!(n >= 1)) return 1;
  if (n > HoechstensTeile) return HoechstensTeile;
  return static_cast<std::int32_t>(n);
}

void Abflacher::Quadratisch(Konturen& ziel, double x0, double y0, double x1, double y1, double x2, double y2) {
  const double dx = x0 - 2 * x1 + x2, dy = y0 - 2 * y1 + y2;
  // n chords miss the curve by at most |(dx, dy)| / (4 n²), solved here for n: (0,0), (5,5),
  // (10,0) has length 10, then 25, so 5 pieces.
  const std::int32_t n = Teile(std::hypot(dx, dy) / (4 * Toleranz));
  for (std::int32_t i = 1; i <= n; ++i) {
    const Point p = graphics::QuadratischerPunkt({x0, y0}, {x1, y1}, {x2, y2}, static_cast<double>(i) / n);
    Fuege(ziel, p.X, p.Y);
  }
}

void Abflacher::Kubisch(Konturen& ziel, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                        double y3) {
  const double a = std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2);
  const double b = std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3);
  // std::max would drop a NaN of the second measure; the pieces must see it.
  const double d = (a != a || b != b) ? a + b : std::max(a, b);
  // The cubic's bound is 0.75 d / n²: d = 12 gives 90, whose root 9.49 makes 10 pieces.
  const std::int32_t n = Teile(d * 0.75 / Toleranz);
  for (std::int32_t i = 1; i <= n; ++i) {
    const Point p =
        graphics::KubischerPunkt({x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}, static_cast<double>(i) / n);
    Fuege(ziel, p.X, p.Y);
  }
}

bool Abflacher::Flache(const graphics::PathGeometry& geometrie, const graphics::Matrix& m, Konturen& ziel) {
  ziel.Leere();
  bool offen = false, mitStrecke = false;
  std::int32_t erster = 0;
  Point aktuell;
  auto beende = [&](bool geschlossen) {
    if (!offen) return;
    // A MoveTo with no segment after it has stored only its own point, which is cut off again.
    if (mitStrecke)
      ziel.BeendeKontur(erster, geschlossen);
    else
      ziel.KuerzeAuf(erster);
    offen = false;
  };
  bool zuViele = false;
  graphics::GeheDurch(geometrie.get_Verbs(), geometrie.get_Points(), [&](PathVerb verb, const Point* p) {
    switch (verb) {
      case PathVerb::MoveTo:
        beende(false);
        aktuell = m.Transform(p[0].X, p[0].Y);
        erster = ziel.get_Punktzahl();
        Fuege(ziel, aktuell.X, aktuell.Y);
        offen = true;
        mitStrecke = false;
        break;
      case PathVerb::LineTo:
        aktuell = m.Transform(p[0].X, p[0].Y);
        Fuege(ziel, aktuell.X, aktuell.Y);
        mitStrecke = true;
        break;
      case PathVerb::QuadraticTo: {
        const Point c = m.Transform(p[0].X, p[0].Y), e = m.Transform(p[1].X, p[1].Y);
        Quadratisch(ziel, aktuell.X, aktuell.Y, c.X, c.Y, e.X, e.Y);
        aktuell = e;
        mitStrecke = true;
        break;
      }
      case PathVerb::CubicTo: {
        const Point c1 = m.Transform(p[0].X, p[0].Y), c2 = m.Transform(p[1].X, p[1].Y),
                    e = m.Transform(p[2].X, p[2].Y);
        Kubisch(ziel, aktuell.X, aktuell.Y, c1.X, c1.Y, c2.X, c2.Y, e.X, e.Y);
        aktuell = e;
        mitStrecke = true;
        break;
      }
      case PathVerb::Close: beende(true); break;
      default: break;
    }
    // Tested after each verb, not each point: one curve adds at most HoechstensTeile points, which
    // bounds the overshoot.
    if (ziel.get_Punktzahl() > HoechstensPunkte) {
      zuViele = true;
      return false;
    }
    return true;
  });
  if (zuViele) {
    ziel.Leere();
    return false;
  }
  beende(false);
  const std::int32_t n = ziel.get_Punktzahl();
  if (n == 0) return false;
  const float* x = ziel.X();
  const float* y = ziel.Y();
  for (std::int32_t i = 0; i < n; ++i)
    if (x[i] != x[i] || y[i] != y[i]) {
      ziel.Leere();
      return false;
    }
  return true;
}

}  // namespace ostrel::raster
