#pragma once
// Flattened polygons in device space, single precision: what the flattener writes, the
// stroker reads and writes, and the fill scans. One growable point list with the runs of
// points that form contours; resetting keeps the capacity, so a rasteriser in steady
// state never allocates here.

#include <cstdint>
#include <utility>
#include <vector>

namespace ostrel::raster {

class Konturen {
 public:
  struct Kontur {
    std::int32_t Erster = 0;
    std::int32_t Anzahl = 0;
    // Only the stroker reads it: a fill always closes the polygon.
    bool Geschlossen = false;
  };

  static constexpr std::int32_t Anfangskapazitaet = 256;

  Konturen() : x_(Anfangskapazitaet), y_(Anfangskapazitaet) {}

  void Punkt(double x, double y) {
    if (anzahl_ == static_cast<std::int32_t>(x_.size())) {
      x_.resize(x_.size() * 2);
      y_.resize(y_.size() * 2);
    }
    x_[anzahl_] = static_cast<float>(x);
    y_[anzahl_] = static_cast<float>(y);
    ++anzahl_;
  }
  // Records nothing when no point followed the first index.
  void BeendeKontur(std::int32_t erster, bool geschlossen) {
    if (erster < anzahl_) konturen_.push_back({erster, anzahl_ - erster, geschlossen});
  }
  // Drops the points from index n on (a lone start point of an unfinished contour).
  void KuerzeAuf(std::int32_t n) noexcept {
    if (n < anzahl_) anzahl_ = n;
  }
  // Reverses the order of the points from index n on.
  void KehreUm(std::int32_t n) noexcept {
    for (std::int32_t a = n, b = anzahl_ - 1; a < b; ++a, --b) {
      std::swap(x_[a], x_[b]);
      std::swap(y_[a], y_[b]);
    }
  }
  void Leere() noexcept {
    anzahl_ = 0;
    konturen_.clear();
  }

  std::int32_t get_Punktzahl() const noexcept { return anzahl_; }
  const float* X() const noexcept { return x_.data(); }
  const float* Y() const noexcept { return y_.data(); }
  const std::vector<Kontur>& get_Konturen() const noexcept { return konturen_; }

 private:
  std::vector<float> x_, y_;
  std::int32_t anzahl_ = 0;
  std::vector<Kontur> konturen_;
};

}  // namespace ostrel::raster
