#pragma once
// The lossy stages' vector paths (AVX2 intrinsics, chosen at run time) and the switch
// that turns them off, so tests can decode the same file both ways in one process. Each
// vector path computes every sample with the plain path's operations in the plain
// path's order, only several samples at once, so both give the same bits.

#include <cstddef>
#include <cstdint>

namespace ostrel::imaging {

struct JpegXlSimd {
  // True turns every vector path off until false again: the plain forms run instead.
  static void NurSkalar(bool ja) noexcept;
  // The switch leaves the faster forms on (those that need no particular processor, too).
  static bool An() noexcept;
  // The processor has AVX2 and the switch leaves the vector paths on.
  static bool Avx2() noexcept;

  // The separable inverse DCT of JpegXlDct::Idct2D for `spalten` a multiple of 8 (up to
  // 256). Call only where Avx2() is true.
  static void Idct2D(const float* koeff, std::int32_t zeilen, std::int32_t spalten, bool transponiert,
                     const float* mcT, const float* mr, float* aus, std::size_t schritt);
  // JpegXlFarbe::XybNachLinear on the first n - n % 8 samples; returns how many it did.
  static std::size_t XybNachLinear(float* x, float* y, float* b, std::size_t n, const float* bias,
                                   const float* wurzel, const float* matrix, float skala);
  // One row of a varblock's dequantisation in Reconstruct, n a multiple of 8: the
  // bias-adjusted value (0, bias * q for q = +-1, else q - numerator / q) times the
  // matrix entry times the channel multiplier, then, with `korrelation`, y * faktor
  // added in front.
  static void Dequantisiere(const std::int32_t* q, std::size_t n, const float* w, float mult, float bias,
                            float zaehler, const float* y, float faktor, bool korrelation, float* aus);
  // One row of JpegXlRestoration::Gaborish for the columns 1 up to the returned one
  // (exclusive), all with both neighbours inside the row: rows above, at and below (the
  // unfiltered ones), the row to write, the weights n, w1 * n and w2 * n.
  static std::int32_t GaborishZeile(const float* oben, const float* mitte, const float* unten, float* ziel,
                                    std::int32_t breite, float n, float a, float b);
  // One step of JpegXlRestoration::Epf on the columns von..bis of one row (both
  // multiples of 8, every neighbour read inside the row): the input rows y - 3 .. y + 3
  // of each channel (reflected), the output rows, the row of inverse sigmas for this
  // row of blocks, whether the row is a block's first or last, the channel scales, the
  // border multiplier, the step's factor and the step.
  static void EpfZeile(const float* const (*zeilen)[7], float* const* aus, const float* sigma, bool randZeile,
                       const float* skala, float randMul, float f, std::int32_t stufe, std::int32_t von,
                       std::int32_t bis);
  // JpegXlFarbe::Stufentabelle::Wert on groups of eight values from the start, up to the
  // first group with a value outside the table (bits >> verschiebung at or above eimer)
  // or the last whole group; returns how many it did.
  static std::size_t Stufen(const float* x, std::size_t n, const std::int32_t* start, int verschiebung,
                            std::int32_t eimer, const float* schwelle, std::int32_t hoechst, std::int32_t* aus);
};

}  // namespace ostrel::imaging
