#pragma once
// Exact area coverage of polygon edges over one band of pixel rows. Each cell holds the
// change of signed coverage from the pixel before it, so a row's prefix sum is the
// signed area of each pixel that lies right of the edges; the split of every row piece
// by columns makes the coverage exact up to float rounding.
//
// Cells are grouped in blocks of 8; a block no edge touched holds zeros, so the prefix
// sum passes it unchanged and its pixels share one coverage. Only touched blocks are
// summed, and only they are cleared again for the next band: the interior of a shape and
// the empty inside of a stroke cost one run each instead of one step per pixel.

#include <cstdint>
#include <vector>

namespace ostrel::raster {

class Akkumulator {
 public:
  // Edge x values are clamped to this before they are split at the band's borders.
  static constexpr double GroessteBreite = 1'000'000'000;

  explicit Akkumulator(std::size_t zellen = 1024) : zellen_(zellen) {}

  static constexpr std::int32_t Block = 8;

  // Pixels [Anfang, Ende) of a row that share the coverage Wert.
  struct Lauf {
    std::int32_t Anfang = 0, Ende = 0;
    float Wert = 0;
  };

  void Beginne(std::int32_t breite, std::int32_t hoehe);
  // One edge in band coordinates, double precision; non-finite, horizontal and edges
  // outside the band are ignored.
  void Kante(double x0, double y0, double x1, double y1);
  // The first W coverages of the row, 0..1; regel 1 is nonzero, any other even-odd.
  void Deckung(std::int32_t zeile, std::int32_t regel, float* werte, std::int32_t laenge) const;
  // The same row, and in laeufe the runs of pixels under untouched blocks, in order. A
  // run whose coverage is below unbeschrieben leaves its part of werte as it was, for a
  // caller that passes such runs over without reading them (the outside of a shape, the
  // empty inside of a stroke). With von, werte and laeufe start at the row's pixel von:
  // the pixels left of it are summed but not written, so a part of a row comes out as
  // the whole row would have it there.
  void Deckung(std::int32_t zeile, std::int32_t regel, float* werte, std::int32_t laenge,
               std::vector<Lauf>& laeufe, float unbeschrieben = 0.0f, std::int32_t von = 0) const;

  std::int32_t get_Breite() const noexcept { return breite_; }
  std::int32_t get_Hoehe() const noexcept { return hoehe_; }

 private:
  void Waagerecht(double x0, double y0, double x1, double y1);
  void Linie(float x0, float y0, float x1, float y1);
  void Merke(std::int32_t zeile, std::int32_t von, std::int32_t bis) noexcept;
  bool Beruehrt(const std::uint64_t* bits, std::int32_t block) const noexcept {
    return (bits[block >> 6] >> (block & 63) & 1) != 0;
  }

  std::vector<float> zellen_;
  // One bit per block and row, woerter_ words per row.
  std::vector<std::uint64_t> belegt_;
  std::int32_t woerter_ = 0;
  std::int32_t breite_ = 0;
  std::int32_t hoehe_ = 0;
};

}  // namespace ostrel::raster
