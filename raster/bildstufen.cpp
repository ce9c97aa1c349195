/*
 * Reduces a bitmap to a chain of averaged half-size levels. The constructor only counts the levels
 * and points level 0 at the bitmap's pixels; Hole fills in missing ones through Halbiere, each
 * from the level before it, so a request for level n leaves all lower levels built too.
 */
#include "raster/bildstufen_intern.h"

#include <algorithm>

namespace ostrel::raster {

const Bildstufen& Bildstufen::Fuer(const graphics::BitmapSource& bild) {
  return bild.get_Anhang().Hole<Bildstufen>([&] { return std::make_unique<const Bildstufen>(bild); });
}

Bildstufen::Bildstufen(const graphics::BitmapSource& bild) : feld_(bild.GeteiltePixel()) {
  null_.Pixel = bild.get_Pixels().data();
  null_.Breite = bild.get_PixelWidth();
  null_.Hoehe = bild.get_PixelHeight();
  std::int64_t w = null_.Breite, h = null_.Hoehe;
  // Sides round up as in Halbiere: 5 × 3 gives 3 × 2, 2 × 1, 1 × 1, so four levels.
  while ((w > 1 || h > 1) && anzahl_ < HoechstensStufen) {
    w = (w + 1) / 2;
    h = (h + 1) / 2;
    ++anzahl_;
  }
  stufen_[0].store(&null_, std::memory_order_relaxed);
}

Bildstufen::~Bildstufen() {
  // Entry 0 points at the member null_ and must not be deleted; levels never built are null.
  for (int i = 1; i < HoechstensStufen; ++i) delete stufen_[i].load(std::memory_order_relaxed);
}

void Bildstufen::Halbiere(const Bildstufe& quelle, Bildstufe& ziel) {
  const std::int32_t w = quelle.Breite, h = quelle.Hoehe;
  ziel.Breite = (w + 1) / 2;
  ziel.Hoehe = (h + 1) / 2;
  ziel.Eigene.resize(static_cast<std::size_t>(ziel.Breite) * ziel.Hoehe);
  auto mittel = [](std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s, int k) {
    // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 4 >> 2 = 1.
    return (((p >> k & 0xFF) + (q >> k & 0xFF) + (r >> k & 0xFF) + (s >> k & 0xFF) + 2) >> 2) << k;
  };
  for (std::int32_t y = 0; y < ziel.Hoehe; ++y) {
    const std::uint32_t* z0 = quelle.Pixel + static_cast<std::size_t>(2 * y) * w;
    // An odd last row is paired with itself: for h = 3, y = 1 reads row 2 twice.
    const std::uint32_t* z1 = quelle.Pixel + static_cast<std::size_t>(std::min(2 * y + 1, h - 1)) * w;
    for (std::int32_t x = 0; x < ziel.Breite; ++x) {
      const std::int32_t a = 2 * x, b = std::min(2 * x + 1, w - 1);
      const std::uint32_t p = z0[a], q = z0[b], r = z1[a], s = z1[b];
      ziel.Eigene[static_cast<std::size_t>(y) * ziel.Breite + x] =
          mittel(p, q, r, s, 24) | mittel(p, q, r, s, 16) | mittel(p, q, r, s, 8) | mittel(p, q, r, s, 0);
    }
  }
  ziel.Pixel = ziel.Eigene.data();
}

const Bildstufe& Bildstufen::Hole(int n) const {
  n = std::clamp(n, 0, anzahl_ - 1);
  if (const Bildstufe* da = stufen_[n].load(std::memory_order_acquire)) return *da;
  std::lock_guard<std::mutex> halte(sperre_);
  for (int i = 1; i <= n; ++i) {
    // Another thread may have built this level before the lock was taken.
    if (stufen_[i].load(std::memory_order_relaxed)) continue;
    auto neu = std::make_unique<Bildstufe>();
    Halbiere(*stufen_[i - 1].load(std::memory_order_relaxed), *neu);
    stufen_[i].store(neu.release(), std::memory_order_release);
  }
  return *stufen_[n].load(std::memory_order_relaxed);
}

}  // namespace ostrel::raster
