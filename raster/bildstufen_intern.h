#pragma once
// The halved levels of a bitmap for minified drawing. Level 0 is the bitmap's own pixel
// array; higher levels are built on first use under the lock, published with release
// and read without the lock with acquire, and kept as long as the bitmap (they live in
// its graphics::Anhang). They hold the pixel array, not the bitmap, so no cycle forms.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/anhang.h"
#include "graphics/bild.h"

namespace ostrel::raster {

struct Bildstufe {
  const std::uint32_t* Pixel = nullptr;
  std::int32_t Breite = 0;
  std::int32_t Hoehe = 0;
  std::vector<std::uint32_t> Eigene;  // empty for level 0
};

class Bildstufen final : public graphics::Anhangsinhalt {
 public:
  // Sides are below 2^31, so 32 halvings reach 1 × 1.
  static constexpr int HoechstensStufen = 33;

  static const Bildstufen& Fuer(const graphics::BitmapSource& bild);
  explicit Bildstufen(const graphics::BitmapSource& bild);
  ~Bildstufen() override;

  int get_Anzahl() const noexcept { return anzahl_; }
  // n clamped to the levels that exist.
  const Bildstufe& Hole(int n) const;
  static void Halbiere(const Bildstufe& quelle, Bildstufe& ziel);

 private:
  graphics::Pixelfeld feld_;
  int anzahl_ = 1;
  Bildstufe null_;
  mutable std::mutex sperre_;
  mutable std::array<std::atomic<const Bildstufe*>, HoechstensStufen> stufen_{};
};

}  // namespace ostrel::raster
