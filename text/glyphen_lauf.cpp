#include "text/glyphen_lauf.h"

#include <cmath>

#include "text/schrift.h"

namespace ostrel::text {

namespace {
bool GleicheZahl(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

graphics::GlyphRunPtr GlyphenLauf::AlsGlyphRun(double x, double y) const {
  std::lock_guard sperre(speicher_->lock);
  for (const auto& r : speicher_->laeufe)
    if (r && GleicheZahl(r->get_OriginX(), x) && GleicheZahl(r->get_OriginY(), y)) return r;
  std::vector<std::uint32_t> ids(Glyphen.begin(), Glyphen.end());
  auto lauf = std::make_shared<const graphics::GlyphRun>(Schrift, ids, Positionen, Groesse, x, y);
  speicher_->laeufe[speicher_->naechster] = lauf;
  speicher_->naechster = (speicher_->naechster + 1) % Ursprungsplaetze;
  return lauf;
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
  speicher_->laeufe.fill(nullptr);
  speicher_->naechster = 0;
}

}  // namespace ostrel::text
