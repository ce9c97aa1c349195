#pragma once
// CSS-style choice of one face of a family: width first, then italic, then weight, each
// narrowing the candidates before the next is considered.

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "text/schrift_eintrag.h"

namespace ostrel::text {

class Schriftabgleich {
 public:
  using Kandidaten = std::vector<SchriftEintragPtr>;

  // Changes the list; callers pass a copy. Null when the list is empty.
  static SchriftEintragPtr Waehle(Kandidaten& kandidaten, std::int32_t gewicht, std::int32_t breite, bool kursiv);
  static std::int32_t BesteBreite(const Kandidaten& kandidaten, std::int32_t breite);
  static std::int32_t BestesGewicht(const Kandidaten& kandidaten, std::int32_t gewicht);
  // INT_MIN when no selected value meets the condition.
  static std::int32_t Groesste(const Kandidaten& kandidaten, const std::function<std::int32_t(const SchriftEintrag&)>& wahl,
                               const std::function<bool(std::int32_t)>& bedingung);
  // INT_MAX when no selected value meets the condition.
  static std::int32_t Kleinste(const Kandidaten& kandidaten, const std::function<std::int32_t(const SchriftEintrag&)>& wahl,
                               const std::function<bool(std::int32_t)>& bedingung);
};

}  // namespace ostrel::text
