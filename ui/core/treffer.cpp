// Hit testing: the topmost visual under a point, children from the last (topmost) to
// the first, a visual itself only after none of its children was hit.

#include <cmath>

#include "ui/core/signal_args.h"
#include "ui/core/visual.h"
#include "ui/core/visual_intern.h"

namespace ostrel::ui {

bool Visual::TrifftSelbst(Visual& v, double x, double y) {
  try {
    return v.HitTestCore(x, y);
  } catch (...) {
    if (SignalArgs::MeldeEinmal(std::current_exception())) return false;
    throw;
  }
}

std::shared_ptr<Visual> Visual::HitTest(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
  SignalArgs::Bereich bereich;
  auto& z = Faden();
  const std::int32_t boden = z.treffer.Hoehe();
  try {
    Visual* treffer = TreffeAb(*this, x, y);
    // Taken while the frames still keep the visual alive.
    std::shared_ptr<Visual> ergebnis;
    if (treffer) {
      ergebnis = treffer->weak_from_this().lock();
      if (!ergebnis) ergebnis = std::shared_ptr<Visual>(std::shared_ptr<Visual>(), treffer);
    }
    while (z.treffer.Hoehe() > boden) z.treffer.Weg();
    return ergebnis;
  } catch (...) {
    while (z.treffer.Hoehe() > boden) z.treffer.Weg();
    throw;
  }
}

Visual* Visual::TreffeAb(Visual& start, double x, double y) {
  auto& z = Faden();
  const std::int32_t boden = z.treffer.Hoehe();
  // Enters v with a point in its parent's space; the hit when it is a leaf.
  auto betrete = [&](Visual& v, double px, double py, std::int32_t tiefe) -> Visual* {
    if (tiefe >= HoechsteBaumtiefe) return nullptr;
    const std::uint8_t merkmale = v.get_Merkmale();
    if (merkmale & (MerkmalSichtbarkeit | MerkmalNichtTreffbar)) return nullptr;
    const Matrix m = v.get_LokalZuEltern();
    graphics::Point p;
    if (m.M11 == 1 && m.M12 == 0 && m.M21 == 0 && m.M22 == 1 && std::isfinite(m.OffsetX) && std::isfinite(m.OffsetY)) {
      p = {px - m.OffsetX, py - m.OffsetY};  // a pure move inverts without division
    } else {
      Matrix umgekehrt;
      if (!m.TryInvert(umgekehrt)) return nullptr;
      p = umgekehrt.Transform(px, py);
    }
    if (merkmale & MerkmalClip)
      if (const GeometryPtr clip = v.GetValue(ClipProperty); clip && !clip->Contains(p.X, p.Y)) return nullptr;
    if ((merkmale & MerkmalRandClip) && v.GetValue(ClipToBoundsProperty) &&
        !Rect{0, 0, v.lage_.Width, v.lage_.Height}.Contains(p.X, p.Y))
      return nullptr;
    if (v.kinderzahl_ == 0) return TrifftSelbst(v, p.X, p.Y) ? &v : nullptr;
    const std::int32_t i = z.treffer.Neu();
    TrefferRahmen& r = z.treffer[i];
    r.visual = &v;
    r.kinder = v.NimmKinderStand();
    r.x = p.X;
    r.y = p.Y;
    r.index = r.kinder.get_Count() - 1;
    r.tiefe = tiefe;
    return nullptr;
  };
  if (Visual* treffer = betrete(start, x, y, 0)) return treffer;
  while (z.treffer.Hoehe() > boden) {
    TrefferRahmen& r = z.treffer[z.treffer.Hoehe() - 1];
    if (r.index < 0) {
      Visual* v = r.visual;
      const double px = r.x, py = r.y;
      // v stays alive through the snapshot of its parent frame below (or the caller).
      const KinderStand halten = std::move(r.kinder);
      z.treffer.Weg();
      if (TrifftSelbst(*v, px, py)) return v;
      continue;
    }
    auto* kind = static_cast<Visual*>(r.kinder.get_Item(r.index--));
    if (!kind) continue;
    const double px = r.x, py = r.y;
    const std::int32_t tiefe = r.tiefe + 1;
    if (Visual* treffer = betrete(*kind, px, py, tiefe)) return treffer;
  }
  return nullptr;
}

}  // namespace ostrel::ui
