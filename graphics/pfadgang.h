#pragma once
// The walk over a geometry's verbs that every reader of geometries shares: it hands each
// verb with its points to the visitor and refuses a verb that needs more points than
// remain, so no reader ever looks past the point array.

#include <cstddef>
#include <string>

#include "base/fehler.h"
#include "graphics/pfad.h"

namespace ostrel::graphics {

// Curve points in the Bernstein form, the way every flattening of the drawing model
// computes them.
inline Point QuadratischerPunkt(Point s, Point c, Point e, double t) noexcept {
  const double u = 1 - t;
  return {u * u * s.X + 2 * u * t * c.X + t * t * e.X, u * u * s.Y + 2 * u * t * c.Y + t * t * e.Y};
}

inline Point KubischerPunkt(Point s, Point c1, Point c2, Point e, double t) noexcept {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * s.X + b * c1.X + c * c2.X + d * e.X, a * s.Y + b * c1.Y + c * c2.Y + d * e.Y};
}

[[noreturn]] inline void WirfZuWenigePunkte(std::size_t index) {
  throw BereichsFehler("index", std::to_string(index), "Der Index liegt außerhalb der Punkte des Pfads.");
}

// besuche(verb, const Point* punkte) returns false to stop the walk early.
template <class Besucher>
void GeheDurch(std::span<const PathVerb> verben, std::span<const Point> punkte, Besucher&& besuche) {
  std::size_t naechster = 0;
  for (PathVerb verb : verben) {
    const std::size_t n = static_cast<std::size_t>(PunkteJeVerb(verb));
    if (n > punkte.size() - naechster) WirfZuWenigePunkte(punkte.size());
    if (!besuche(verb, punkte.data() + naechster)) return;
    naechster += n;
  }
}

}  // namespace ostrel::graphics
