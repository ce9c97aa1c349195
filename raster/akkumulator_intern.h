#pragma once
// Exact area coverage of polygon edges over one band of pixel rows. Each cell holds the
// change of signed coverage from the pixel before it, so a row's prefix sum is the
// signed area of each pixel that lies right of the edges; the split of every row piece
// by columns makes the coverage exact up to float rounding.

#include <cstdint>
#include <vector>

namespace ostrel::raster {

class Akkumulator {
 public:
  // Edge x values are clamped to this before they are split at the band's borders.
  static constexpr double GroessteBreite = 1'000'000'000;

  explicit Akkumulator(std::size_t zellen = 1024) : zellen_(zellen) {}

  void Beginne(std::int32_t breite, std::int32_t hoehe);
  // One edge in band coordinates, double precision; non-finite, horizontal and edges
  // outside the band are ignored.
  void Kante(double x0, double y0, double x1, double y1);
  // The first W coverages of the row, 0..1; regel 1 is nonzero, any other even-odd.
  void Deckung(std::int32_t zeile, std::int32_t regel, float* werte, std::int32_t laenge) const;

  std::int32_t get_Breite() const noexcept { return breite_; }
  std::int32_t get_Hoehe() const noexcept { return hoehe_; }

 private:
  void Waagerecht(double x0, double y0, double x1, double y1);
  void Linie(float x0, float y0, float x1, float y1);

  std::vector<float> zellen_;
  std::int32_t breite_ = 0;
  std::int32_t hoehe_ = 0;
};

}  // namespace ostrel::raster
