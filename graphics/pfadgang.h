#pragma once
// The walk over a geometry's verbs that every reader of geometries shares: it hands each
// verb with its points to the visitor and refuses a verb that needs more points than
// remain, so no reader ever looks past the point array.

#include <cstddef>
#include <string>

#include "base/fehler.h"
#include "graphics/pfad.h"

namespace ostrel::graphics {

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
