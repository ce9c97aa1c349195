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
  auto at = [&](std::int32_t k) -> Rect& { return feld_[static_cast<std::size_t>(k)]; };
  std::int32_t i = -1;
  for (std::int32_t k = 0; k < anzahl_ && i < 0; ++k)
    if (Lohnt(at(k), neu)) i = k;
  if (i < 0) {
    if (anzahl_ < get_Hoechstzahl()) {
      at(anzahl_++) = neu;
      return;
    }
    // Full: the two nearest of the regions and the new one merge, nearest meaning the
    // least area added to the total. Growing whichever region the new one grows least
    // could join it to a large region far away while two small neighbours stayed
    // apart, and the cascade then swallowed the rest: one frame redrew nearly all.
    // A tie keeps the earlier pair, the new rectangle counting as the last.
    const std::int32_t n = anzahl_ + 1;
    auto kandidat = [&](std::int32_t k) -> const Rect& { return k == anzahl_ ? neu : at(k); };
    std::int32_t a = -1, b = -1;
    double kleinstes = 0;
    for (std::int32_t x = 0; x < n; ++x)
      for (std::int32_t y = x + 1; y < n; ++y) {
        const Rect& rx = kandidat(x);
        const Rect& ry = kandidat(y);
        const double wachstum = Flaeche(rx.Union(ry)) - Flaeche(rx) - Flaeche(ry);
        if (a < 0 || wachstum < kleinstes) {
          a = x;
          b = y;
          kleinstes = wachstum;
        }
      }
    if (b == anzahl_) {
      i = a;  // the new one joins region a, below
    } else {
      // Two old regions merge into a; the new one takes b's place.
      at(a) = at(a).Union(at(b));
      at(b) = neu;
      Verschmelze(a);
      return;
    }
  }
  const Rect vereint = at(i).Union(neu);
  // Already covered: no region changed, and no two regions were worth merging before.
  if (vereint == at(i)) return;
  at(i) = vereint;
  Verschmelze(i);
}

void Schmutzbereiche::Verschmelze(std::int32_t i) {
  // Region i grew: it swallows every region for which one rectangle costs no more area
  // than two, which never adds to the total.
  auto at = [&](std::int32_t k) -> Rect& { return feld_[static_cast<std::size_t>(k)]; };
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
