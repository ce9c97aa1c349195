#include "text/glyphen_lauf.h"

#include <atomic>
#include <cmath>
#include <span>

#include "text/schrift.h"

namespace ostrel::text {

namespace {
bool GleicheZahl(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

graphics::GlyphRunPtr GlyphenLauf::AlsGlyphRun(double x, double y) const {
  std::lock_guard sperre(speicher_->lock);
  Speicher& s = *speicher_;
  for (int i = 0; i < Ursprungsplaetze; ++i) {
    const auto& r = s.laeufe[static_cast<std::size_t>(i)];
    if (r && s.aktuell[static_cast<std::size_t>(i)] && GleicheZahl(r->get_OriginX(), x) &&
        GleicheZahl(r->get_OriginY(), y))
      return r;
  }
  // A slot left by Leere before the oldest one.
  int platz = s.naechster;
  for (int k = 0; k < Ursprungsplaetze; ++k) {
    const int i = (s.naechster + k) % Ursprungsplaetze;
    if (!s.aktuell[static_cast<std::size_t>(i)]) {
      platz = i;
      break;
    }
  }
  auto& r = s.laeufe[static_cast<std::size_t>(platz)];
  // Glyph numbers are never negative: the same bits as unsigned.
  const std::span<const std::uint32_t> ids(reinterpret_cast<const std::uint32_t*>(Glyphen.data()), Glyphen.size());
  // Held here alone, the run is read by nobody and can take the glyphs in place: every
  // other holder got it under this lock, and its release is seen before the refill.
  // ThreadSanitizer cannot see that fence, so its build always makes a new run.
#if defined(__SANITIZE_THREAD__)
  constexpr bool amPlatz = false;
#else
  constexpr bool amPlatz = true;
#endif
  if (amPlatz && r && r.use_count() == 1 && r->get_Intern()) {
#if !defined(__SANITIZE_THREAD__)
    std::atomic_thread_fence(std::memory_order_acquire);
#endif
    const_cast<graphics::GlyphRun&>(*r).Setze(Schrift, ids, Positionen, Groesse, x, y);
  } else {
    auto neu = std::make_shared<graphics::GlyphRun>(static_cast<std::int32_t>(Glyphen.size()));
    neu->Setze(Schrift, ids, Positionen, Groesse, x, y);
    r = std::move(neu);
  }
  s.aktuell[static_cast<std::size_t>(platz)] = true;
  s.naechster = (platz + 1) % Ursprungsplaetze;
  return r;
}

void GlyphenLauf::Leere() {
  Schrift.reset();
  Groesse = 0;
  Kennung = 0;
  X = 0;
  Glyphen.clear();
  Positionen.clear();
  Cluster.clear();
  Breite = 0;
  if (!speicher_) {
    speicher_ = std::make_unique<Speicher>();
    return;
  }
  std::lock_guard sperre(speicher_->lock);
  speicher_->aktuell.fill(false);
}

}  // namespace ostrel::text
