/*
 * Picks one entry from a list of faces by filtering it in place. Waehle settles the width, drops
 * the other entries, does the same for the slant, and only then looks for a weight among what is
 * left. BesteBreite and BestesGewicht take an exact hit first and otherwise compare the nearest
 * values below and above the request, which Groesste and Kleinste find.
 */
#include "text/schriftabgleich_intern.h"

#include <algorithm>

namespace ostrel::text {

namespace {

std::int32_t Breite(const SchriftEintrag& e) { return e.get_Breite(); }
std::int32_t Gewicht(const SchriftEintrag& e) { return e.get_Gewicht(); }

bool Hat(const Schriftabgleich::Kandidaten& k, std::int32_t (*wahl)(const SchriftEintrag&), std::int32_t wert) {
  return std::any_of(k.begin(), k.end(), [&](const SchriftEintragPtr& e) { return wahl(*e) == wert; });
}

}  // namespace

std::int32_t Schriftabgleich::Groesste(const Kandidaten& kandidaten,
                                       const std::function<std::int32_t(const SchriftEintrag&)>& wahl,
                                       const std::function<bool(std::int32_t)>& bedingung) {
  std::int32_t beste = INT_MIN;
  for (const auto& e : kandidaten)
    if (const auto w = wahl(*e); bedingung(w) && w > beste) beste = w;
  return beste;
}

std::int32_t Schriftabgleich::Kleinste(const Kandidaten& kandidaten,
                                       const std::function<std::int32_t(const SchriftEintrag&)>& wahl,
                                       const std::function<bool(std::int32_t)>& bedingung) {
  std::int32_t beste = INT_MAX;
  for (const auto& e : kandidaten)
    if (const auto w = wahl(*e); bedingung(w) && w < beste) beste = w;
  return beste;
}

std::int32_t Schriftabgleich::BesteBreite(const Kandidaten& kandidaten, std::int32_t c) {
  if (Hat(kandidaten, Breite, c)) return c;
  const auto unten = Groesste(kandidaten, Breite, [c](std::int32_t w) { return w < c; });
  const auto oben = Kleinste(kandidaten, Breite, [c](std::int32_t w) { return w > c; });
  // Requests above 5 look wider first, the others narrower first: with widths 3 and 7 on offer, 6
  // gives 7 and 5 gives 3.
  if (c > 5) return oben != INT_MAX ? oben : unten;
  return unten != INT_MIN ? unten : oben;
}

std::int32_t Schriftabgleich::BestesGewicht(const Kandidaten& kandidaten, std::int32_t g) {
  if (Hat(kandidaten, Gewicht, g)) return g;
  const auto unten = Groesste(kandidaten, Gewicht, [g](std::int32_t w) { return w < g; });
  const auto oben = Kleinste(kandidaten, Gewicht, [g](std::int32_t w) { return w > g; });
  if (g > 500) return oben != INT_MAX ? oben : unten;
  if (g >= 400) {
    // From 400 to 500 the heavier weights up to 500 come before the lighter ones: with 300, 500
    // and 700, a request for 400 gives 500; without the 500 it gives 300.
    const auto bis500 = Kleinste(kandidaten, Gewicht, [g](std::int32_t w) { return w > g && w <= 500; });
    if (bis500 != INT_MAX) return bis500;
    return unten != INT_MIN ? unten : oben;
  }
  return unten != INT_MIN ? unten : oben;
}

SchriftEintragPtr Schriftabgleich::Waehle(Kandidaten& k, std::int32_t gewicht, std::int32_t breite, bool kursiv) {
  const auto w = BesteBreite(k, breite);
  std::erase_if(k, [w](const SchriftEintragPtr& e) { return e->get_Breite() != w; });
  // Turning to the other slant when no entry has the wanted one keeps the next filter from
  // emptying a filled list.
  const bool stil = std::any_of(k.begin(), k.end(), [kursiv](const SchriftEintragPtr& e) {
    return e->get_Kursiv() == kursiv;
  }) ? kursiv : !kursiv;
  std::erase_if(k, [stil](const SchriftEintragPtr& e) { return e->get_Kursiv() != stil; });
  const auto g = BestesGewicht(k, gewicht);
  for (const auto& e : k)
    if (e->get_Gewicht() == g) return e;
  return nullptr;
}

}  // namespace ostrel::text
