// Loop restoration: the Wiener and the self-guided filter per 4x4 unit of the visible
// frame, reading the CDEF output inside the unit's 64-row stripe and the deblocked
// planes for the two rows beyond it.
#include <algorithm>

#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_rekon_tabellen_intern.h"
#include "imaging/av1/av1_rekonstruktor.h"

namespace ostrel::imaging {

namespace {

using av1_hilfen::Z;
using av1_hilfen::bits64::Round2;
// The 32-bit Round2 where the filters compute in int.
constexpr int (&Rund2)(int, int) = av1_hilfen::bits32::Round2;

// Filters the frame in steps of 4x4 luma samples, writing into copies of the planes so that
// neighbouring blocks still read unrestored input. ApplyLoopRestoration walks the blocks, and
// RestoreBlock finds the stripe and the restoration unit of each, then runs the filter stored for
// that unit. Both filters fetch their neighbourhood through Quelle, which chooses between CDEF
// output and deblocked samples. The copies replace the planes only after the last block.
template <class S>
struct Quelle {
  const Av1Probenvektor<S>& Entblockt;
  const Av1Probenvektor<S>& Cdef;
  // The end coordinates are inclusive, and StreifenAnfang is negative in the topmost stripe.
  int Breite, EndeX, EndeY, StreifenAnfang, StreifenEnde;
  std::int32_t operator()(int x, int y) const {
    x = std::clamp(x, 0, EndeX);
    y = std::clamp(y, 0, EndeY);
    // Rows further out repeat the second row beyond the stripe: for a stripe of 56..119, row 53
    // reads row 54 and row 122 reads row 121.
    if (y < StreifenAnfang) return Entblockt[Z(std::max(StreifenAnfang - 2, y) * Breite + x)];
    if (y > StreifenEnde) return Entblockt[Z(std::min(StreifenEnde + 2, y) * Breite + x)];
    return Cdef[Z(y * Breite + x)];
  }
};

}  // namespace

template <class S>
void Av1FrameReconstructor::ApplyLoopRestoration(const std::vector<Av1Probenvektor<S>>& entblockt) {
  std::vector<Av1Probenvektor<S>> lr;
  // Starting from a full copy means that blocks of type None keep their CDEF output without being
  // written.
  for (int p = 0; p < NumPlanes; ++p) lr.push_back(Planes[Z(p)]->Proben<S>());
  for (int y = 0; y < Header.FrameHeight; y += 4)
    for (int x = 0; x < Header.UpscaledWidth; x += 4)
      for (int p = 0; p < NumPlanes; ++p) {
        if (Header.FrameRestorationType[Z(p)] == Av1RestorationType::None) continue;
        // Each luma 4x4 unit maps to its share of a subsampled plane (2x2 at 4:2:0).
        RestoreBlock(entblockt[Z(p)], lr[Z(p)], p, y >> 2, x >> 2);
      }
  for (int p = 0; p < NumPlanes; ++p) Planes[Z(p)]->Proben<S>() = std::move(lr[Z(p)]);
}

template <class S>
void Av1FrameReconstructor::RestoreBlock(const Av1Probenvektor<S>& entblockt, Av1Probenvektor<S>& ziel, int plane,
                                         int row, int col) {
  const int ssx = SubX(plane), ssy = SubY(plane);
  const int lumaY = row * 4;
  // Stripes sit 8 luma rows higher than multiples of 64: row 52 gives 60 / 64 = 0, row 56 gives 1
  // and a stripe of 56..119, or 28..59 in a plane of half height.
  const int streifen = (lumaY + 8) / 64;
  const int anfang = (-8 + streifen * 64) >> ssy;
  const int ende = anfang + (64 >> ssy) - 1;
  const int unitSize = Header.LoopRestorationSize[Z(plane)];
  const int unitRows = LrUnitRows[Z(plane)], unitCols = LrUnitCols[Z(plane)];
  // Unit rows carry the same 8-row shift as the stripes, columns do not. The minimum sends the
  // remainder past the last whole unit to that last unit.
  const int unitRow = std::min(unitRows - 1, ((row * 4 + 8) >> ssy) / unitSize);
  const int unitCol = std::min(unitCols - 1, ((col * 4) >> ssx) / unitSize);
  const int endeX = Rund2(Header.UpscaledWidth, ssx) - 1, endeY = Rund2(Header.FrameHeight, ssy) - 1;
  const int x = (col * 4) >> ssx, y = (row * 4) >> ssy;
  const int w = std::min(4 >> ssx, endeX - x + 1), h = std::min(4 >> ssy, endeY - y + 1);
  if (w <= 0 || h <= 0) return;
  const Av1FramePlane& e = *Planes[Z(plane)];
  const Av1Probenvektor<S>& cdef = e.Proben<S>();
  const Quelle<S> q{entblockt, cdef, e.Width(), endeX, endeY, anfang, ende};
  const std::size_t u = Z(unitRow * unitCols + unitCol);
  const Av1RestorationType typ = LrType[Z(plane)][u];
  const int hoechst = (1 << BitDepth) - 1;
  if (typ == Av1RestorationType::Wiener) {
    // The two shifts add up to 14 at either setting, which cancels the gain of 128 * 128 from both
    // passes.
    const int r0 = BitDepth == 12 ? 5 : 3, r1 = BitDepth == 12 ? 9 : 11;
    int vf[7], hf[7];
    const auto& k = LrWiener[Z(plane)][u];
    for (int pass = 0; pass < 2; ++pass) {
      int* f = pass == 0 ? vf : hf;
      // The centre tap takes what the symmetric outer taps leave of 128, so flat areas keep their
      // level: 3, -7, 15 give 128 - 22 = 106.
      f[3] = 128;
      for (int i = 0; i < 3; ++i) {
        const int c = k[Z(pass * 3 + i)];
        f[i] = c;
        f[6 - i] = c;
        f[3] -= 2 * c;
      }
    }
    // Bounds for the intermediate values: at 8 bits the offset is 2048 and the limit 8191, so they
    // stay within -2048..6143.
    const int offset = 1 << (BitDepth + 7 - r0 - 1);
    const int limit = (1 << (BitDepth + 1 + 7 - r0)) - 1;
    int zwischen[10][4];
    // The horizontal pass covers three extra rows above and below, because the vertical filter has
    // seven taps; hence up to 10 rows.
    for (int r = 0; r < h + 6; ++r)
      for (int c = 0; c < w; ++c) {
        std::int64_t s = 0;
        for (int t = 0; t < 7; ++t) s += hf[t] * q(x + c + t - 3, y + r - 3);
        zwischen[r][c] = static_cast<int>(std::clamp<std::int64_t>(Round2(s, r0), -offset, limit - offset));
      }
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        std::int64_t s = 0;
        for (int t = 0; t < 7; ++t) s += vf[t] * zwischen[r + t][c];
        ziel[Z((y + r) * e.Width() + x + c)] = static_cast<S>(std::clamp<std::int64_t>(Round2(s, r1), 0, hoechst));
      }
  } else if (typ == Av1RestorationType::SgrProj) {
    const int satz = LrSgrSet[Z(plane)][u];
    std::int64_t flt[2][4][4] = {};
    for (int pass = 0; pass < 2; ++pass) {
      const int r = Av1SgrParams[satz][pass * 2];
      if (r == 0) continue;
      const std::int64_t eps = Av1SgrParams[satz][pass * 2 + 1];
      const std::int64_t n = (2 * r + 1) * (2 * r + 1), n2e = n * n * eps;
      const std::int64_t s = ((std::int64_t{1} << 20) + n2e / 2) / n2e;
      // The reciprocal of the window area in 12-bit fixed point: 455 for the 3x3 window, 164 for
      // 5x5.
      const std::int64_t oneOverN = ((1 << 12) + n / 2) / n;
      std::int64_t A[6][6], B[6][6];
      // The statistics reach one sample beyond the block on each side, since the weighting below
      // takes a 3x3 neighbourhood; A and B are therefore indexed with + 1.
      for (int i = -1; i <= h; ++i)
        for (int j = -1; j <= w; ++j) {
          std::int64_t a = 0, b = 0;
          for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
              const std::int64_t c = q(x + j + dx, y + i + dy);
              a += c * c;
              b += c;
            }
          a = Round2(a, 2 * (BitDepth - 8));
          const std::int64_t d = Round2(b, BitDepth - 8);
          // The square sum and the sum are rounded separately above 8 bits, so the difference
          // could turn slightly negative without the lower bound.
          const std::int64_t p = std::max<std::int64_t>(0, a * n - d * d);
          const std::int64_t z = Round2(p * s, 20);
          // The share of the original sample out of 256: z = 0 gives 1, so nearly the local mean,
          // z = 3 gives 769 / 4 = 192, and from 255 on the sample is kept whole.
          const std::int64_t a2 = z >= 255 ? 256 : z == 0 ? 1 : ((z << 8) + z / 2) / (z + 1);
          const std::int64_t b2 = ((1 << 8) - a2) * b * oneOverN;
          A[i + 1][j + 1] = a2;
          B[i + 1][j + 1] = Round2(b2, 12);
        }
      for (int i = 0; i < h; ++i) {
        // In the first pass only odd rows of A and B carry weight. Even rows of the block take two
        // of them, 2 * (5 + 6 + 5) = 32, odd rows just their own, 16, so the shift is one less.
        const int shift = (pass == 0 && (i & 1)) ? 4 : 5;
        for (int j = 0; j < w; ++j) {
          std::int64_t a = 0, b = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              int gewicht;
              if (pass == 0)
                gewicht = ((i + dy) & 1) ? (dx == 0 ? 6 : 5) : 0;
              else
                gewicht = (dx == 0 || dy == 0) ? 4 : 3;
              a += gewicht * A[i + dy + 1][j + dx + 1];
              b += gewicht * B[i + dy + 1][j + dx + 1];
            }
          const std::int64_t v = a * cdef[Z((y + i) * e.Width() + x + j)] + b;
          // The result keeps 4 fractional bits, matching the shift by 4 of the unfiltered sample
          // below.
          flt[pass][i][j] = Round2(v, 8 + shift - 4);
        }
      }
    }
    const auto& xqd = LrSgrXqd[Z(plane)][u];
    // The three weights sum to 128, and with the 4 fractional bits this explains the final shift
    // by 11. A pass with radius 0 lends its weight to the unfiltered sample, so the sum holds.
    const std::int64_t w0 = xqd[0], w1 = xqd[1], w2 = (1 << 7) - w0 - w1;
    const bool r0 = Av1SgrParams[satz][0] != 0, r1 = Av1SgrParams[satz][2] != 0;
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        const std::int64_t uu = std::int64_t{cdef[Z((y + i) * e.Width() + x + j)]} << 4;
        std::int64_t v = w1 * uu;
        v += r0 ? w0 * flt[0][i][j] : w0 * uu;
        v += r1 ? w2 * flt[1][i][j] : w2 * uu;
        ziel[Z((y + i) * e.Width() + x + j)] = static_cast<S>(std::clamp<std::int64_t>(Round2(v, 11), 0, hoechst));
      }
  }
}

// The template bodies live here, so both sample types are instantiated for callers in other source
// files.
template void Av1FrameReconstructor::ApplyLoopRestoration(const std::vector<Av1Probenvektor<std::uint8_t>>&);
template void Av1FrameReconstructor::ApplyLoopRestoration(const std::vector<Av1Probenvektor<Av1Sample>>&);

}  // namespace ostrel::imaging
