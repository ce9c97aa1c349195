#include "ui/core/schmutzbereiche.h"

#include <string>

#include "base/fehler.h"

namespace ostrel::ui {

using graphics::Rect;

Schmutzbereiche::Schmutzbereiche(std::int32_t hoechstzahl) {
  if (hoechstzahl < 1)
    throw BereichsFehler("hoechstzahl", std::to_string(hoechstzahl), "Es muss mindestens einen Bereich geben.");
  feld_.resize(static_cast<std::size_t>(hoechstzahl));
}

bool Schmutzbereiche::Lohnt(const Rect& a, const Rect& b) noexcept {
  return Flaeche(a) + Flaeche(b) >= Flaeche(a.Union(b));
}

void Schmutzbereiche::Leere() noexcept {
  for (std::int32_t i = 0; i < anzahl_; ++i) feld_[static_cast<std::size_t>(i)] = {};
  anzahl_ = 0;
}

void Schmutzbereiche::Melde(const Rect& neu) {
  if (neu.IsEmpty()) return;
  std::int32_t i = -1;
  for (std::int32_t k = 0; k < anzahl_ && i < 0; ++k)
    if (Lohnt(feld_[static_cast<std::size_t>(k)], neu)) i = k;
  if (i < 0) {
    if (anzahl_ < get_Hoechstzahl()) {
      feld_[static_cast<std::size_t>(anzahl_++)] = neu;
      return;
    }
    double kleinstes = 0;
    for (std::int32_t k = 0; k < anzahl_; ++k) {
      const Rect& r = feld_[static_cast<std::size_t>(k)];
      const double wachstum = Flaeche(r.Union(neu)) - Flaeche(r);
      if (i < 0 || wachstum < kleinstes) {
        i = k;
        kleinstes = wachstum;
      }
    }
  }
  auto at = [&](std::int32_t k) -> Rect& { return feld_[static_cast<std::size_t>(k)]; };
  const Rect vereint = at(i).Union(neu);
  // Already covered: no region changed, and no two regions were worth merging before.
  if (vereint == at(i)) return;
  at(i) = vereint;
  for (;;) {
    std::int32_t k = -1;
    for (std::int32_t j = 0; j < anzahl_ && k < 0; ++j)
      if (j != i && Lohnt(at(j), at(i))) k = j;
    if (k < 0) return;
    at(i) = at(i).Union(at(k));
    const std::int32_t letzter = anzahl_ - 1;
    at(k) = at(letzter);
    at(letzter) = {};
    --anzahl_;
    if (i == letzter) i = k;
  }
}

}  // namespace ostrel::ui
