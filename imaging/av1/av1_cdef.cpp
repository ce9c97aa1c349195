// CDEF: the direction search of each 8x8 luma block and the directional filter of
// every plane's part of it, reading the deblocked planes and writing copies.
#include <algorithm>
#include <cstdlib>

#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_rekon_tabellen_intern.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "imaging/av1/av1_werkzeuge.h"

namespace ostrel::imaging {

namespace {
using av1_hilfen::Z;
}  // namespace

// Smooths the deblocked frame along edges. ApplyCdef copies the planes and walks the frame in 8x8
// luma blocks; CdefBlock finds a block's direction and variance in luma, derives the strengths,
// and hands each plane's part to CdefPlane, which runs the filter. The filter reads the untouched
// planes and writes only to the copies, which replace the planes after the last block, so no block
// sees a neighbour's filtered samples. Both algorithms are templates over the sample type, and the
// public overloads merely forward to them.
int Av1Cdef::GanzzahligerLogarithmus(int v) noexcept {
  int r = 0;
  // Rounds down, so 5 gives 2; zero and negative input give 0.
  while (v > 1) {
    v >>= 1;
    ++r;
  }
  return r;
}

int Av1Cdef::ChromaRichtung(int ssx, int ssy, int d) noexcept {
  return Av1CdefUvDir[std::clamp(ssx, 0, 1)][std::clamp(ssy, 0, 1)][d & 7];
}

int Av1Cdef::PrimaerstaerkeNachVarianz(int priStr, int variance) noexcept {
  if (variance <= 0) return 0;
  // The strength grows with the block's variance, from a quarter to the full value at the cap of
  // 12. With priStr 8 and variance 1000, 1000 >> 6 is 15, varStr is 3, and (8 * 7 + 8) >> 4 gives
  // 4.
  const int varStr = (variance >> 6) ? std::min(GanzzahligerLogarithmus(variance >> 6), 12) : 0;
  return (priStr * (4 + varStr) + 8) >> 4;
}

int Av1Cdef::Beschraenke(int diff, int threshold, int damping) noexcept {
  if (threshold == 0) return 0;
  const int adj = std::max(0, damping - GanzzahligerLogarithmus(threshold));
  // Small differences pass, larger ones fade to nothing, so real edges survive. With threshold 4
  // and damping 5, adj is 3: a difference of 10 yields 4 - 1 = 3, one of 40 yields 0.
  const int val = std::min(std::abs(diff), std::max(0, threshold - (std::abs(diff) >> adj)));
  return diff < 0 ? -val : val;
}

namespace {

template <class S>
Av1Cdef::Richtung Richtungssuche(std::span<const S> s, int width, int height, int x0, int y0, int bitDepth) {
  // A block not wholly inside the plane is not searched; CdefBlock goes on with the default
  // result.
  if (x0 < 0 || y0 < 0 || x0 + 8 > width || y0 + 8 > height) return {};
  // Deeper samples are reduced to 8 bits, so costs and variance have the same scale at every
  // depth.
  const int shift = std::clamp(bitDepth, 8, 12) - 8;
  std::int64_t partial[8][15] = {};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      const std::int64_t x = (s[Z((y0 + i) * width + x0 + j)] >> shift) - 128;
      partial[0][i + j] += x;
      partial[1][i + (j >> 1)] += x;
      partial[2][i] += x;
      partial[3][3 + i - (j >> 1)] += x;
      partial[4][7 + i - j] += x;
      partial[5][3 - (i >> 1) + j] += x;
      partial[6][j] += x;
      partial[7][(i >> 1) + j] += x;
    }
  std::int64_t cost[8] = {};
  for (int d = 0; d < 8; ++d)
    for (int k = 0; k < 15; ++k) {
      const std::int64_t p = partial[d][Av1CdefCostTerms[d][k][0]];
      cost[d] += Av1CdefCostTerms[d][k][1] * p * p;
    }
  std::int64_t best = 0;
  int dir = 0;
  // The strict comparison lets the lowest direction win a tie, and direction 0 stands if no cost
  // exceeds zero.
  for (int d = 0; d < 8; ++d)
    if (cost[d] > best) {
      best = cost[d];
      dir = d;
    }
  // Compares the best direction with the one four steps away, at right angles to it: 6 (columns)
  // against 2 (rows).
  return {dir, static_cast<int>((best - cost[(dir + 4) & 7]) >> 10)};
}

template <class S>
bool FiltereBlock(std::span<const S> src, std::span<S> dst, int width, int height, int x0, int y0, int bw, int bh, int priStr, int secStr, int damping, int dir, int bitDepth,
                           int colStart, int rowStart, int colEnd, int rowEnd) {
  const int coeffShift = std::max(0, bitDepth - 8);
  // Undoes the bit-depth scaling before taking the low bit that picks the tap set: at 10 bits,
  // priStr 12 becomes 3 and picks set 1.
  const int taps = (priStr >> coeffShift) & 1;
  colEnd = std::min(colEnd, width);
  rowEnd = std::min(rowEnd, height);
  bool etwas = false;
  for (int i = 0; i < bh; ++i)
    for (int j = 0; j < bw; ++j) {
      const int y = y0 + i, xx = x0 + j;
      if (y < 0 || xx < 0 || y >= height || xx >= width) continue;
      const int x = src[Z(y * width + xx)];
      int sum = 0, hoch = x, tief = x;
      auto tap = [&](int dy, int dx, int& wert) {
        const int ty = y + dy, tx = xx + dx;
        // A tap outside the limits adds nothing to the sum and does not widen the clamp range.
        // This check also keeps the unchecked index inside the plane.
        if (ty < rowStart || ty >= rowEnd || tx < colStart || tx >= colEnd) return false;
        wert = src[Z(ty * width + tx)];
        return true;
      };
      for (int k = 0; k < 2; ++k)
        for (int sign = -1; sign <= 1; sign += 2) {
          int p;
          if (tap(sign * Av1CdefDirections[dir][k][0], sign * Av1CdefDirections[dir][k][1], p)) {
            sum += Av1CdefPriTaps[taps][k] * Av1Cdef::Beschraenke(p - x, priStr, damping);
            hoch = std::max(p, hoch);
            tief = std::min(p, tief);
          }
          for (int off = -2; off <= 2; off += 4) {
            // Secondary taps lie two directions to either side of the main one; the mask wraps, so
            // direction 1 uses 7 and 3.
            const int d2 = (dir + off) & 7;
            int q;
            if (tap(sign * Av1CdefDirections[d2][k][0], sign * Av1CdefDirections[d2][k][1], q)) {
              sum += Av1CdefSecTaps[taps][k] * Av1Cdef::Beschraenke(q - x, secStr, damping);
              hoch = std::max(q, hoch);
              tief = std::min(q, tief);
            }
          }
        }
      // Subtracting one for negative sums makes rounding symmetric: 8 gives 1, -8 gives -1, and 7
      // and -7 give 0. The clamp keeps the result between the smallest and largest sample read, so
      // it also fits S.
      dst[Z(y * width + xx)] = static_cast<S>(std::clamp(x + ((8 + sum - (sum < 0 ? 1 : 0)) >> 4), tief, hoch));
      etwas = true;
    }
  return etwas;
}

}  // namespace

Av1Cdef::Richtung Av1Cdef::Richtungssuche(std::span<const Av1Sample> s, int width, int height, int x, int y,
                                          int bitDepth) {
  // The qualified name reaches the template above; unqualified, the call would find this member
  // again and recurse.
  return ostrel::imaging::Richtungssuche(s, width, height, x, y, bitDepth);
}

Av1Cdef::Richtung Av1Cdef::Richtungssuche(std::span<const std::uint8_t> s, int width, int height, int x, int y,
                                          int bitDepth) {
  return ostrel::imaging::Richtungssuche(s, width, height, x, y, bitDepth);
}

bool Av1Cdef::FiltereBlock(std::span<const Av1Sample> src, std::span<Av1Sample> dst, int width, int height, int x0,
                           int y0, int bw, int bh, int priStr, int secStr, int damping, int dir, int bitDepth,
                           int colStart, int rowStart, int colEnd, int rowEnd) {
  return ostrel::imaging::FiltereBlock(src, dst, width, height, x0, y0, bw, bh, priStr, secStr, damping, dir,
                                       bitDepth, colStart, rowStart, colEnd, rowEnd);
}

bool Av1Cdef::FiltereBlock(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst, int width, int height,
                           int x0, int y0, int bw, int bh, int priStr, int secStr, int damping, int dir, int bitDepth,
                           int colStart, int rowStart, int colEnd, int rowEnd) {
  return ostrel::imaging::FiltereBlock(src, dst, width, height, x0, y0, bw, bh, priStr, secStr, damping, dir,
                                       bitDepth, colStart, rowStart, colEnd, rowEnd);
}

void Av1FrameReconstructor::ApplyCdef() {
  if (!Sequence.EnableCdef) return;
  Av1MitProben(*Planes[0], [&]<class S>(S) {
    std::vector<Av1Probenvektor<S>> ausgabe;
    // Full copies, because skipped blocks are never written. The filter indexes samples unchecked,
    // so all rows must be backed by now.
    for (int p = 0; p < NumPlanes; ++p) ausgabe.push_back(Planes[Z(p)]->Proben<S>());
    // Two mode-info units are 8 luma samples. The strength index is looked up at the corner of the
    // surrounding 64x64 area: row 22 uses row 16.
    for (int row = 0; row < MiRows; row += 2)
      for (int col = 0; col < MiCols; col += 2) CdefBlock(ausgabe, row, col, CdefAt(row & ~15, col & ~15));
    for (int p = 0; p < NumPlanes; ++p) Planes[Z(p)]->Proben<S>() = std::move(ausgabe[Z(p)]);
  });
}

template <class S>
void Av1FrameReconstructor::CdefBlock(std::vector<Av1Probenvektor<S>>& aus, int row, int col, int idx) {
  // A negative index leaves the block unfiltered, as do four skipped mode-info units below.
  if (idx < 0) return;
  const bool alle = Read(row, col, Skips, std::uint8_t{1}) && Read(row + 1, col, Skips, std::uint8_t{1}) &&
                    Read(row, col + 1, Skips, std::uint8_t{1}) && Read(row + 1, col + 1, Skips, std::uint8_t{1});
  if (alle) return;
  const Av1FramePlane& luma = *Planes[0];
  const auto r = ostrel::imaging::Richtungssuche<S>(luma.Proben<S>(), luma.Width(), luma.Height(), col * 4, row * 4,
                                                    BitDepth);
  const int shift = BitDepth - 8;
  auto at = [](const std::vector<std::int32_t>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[Z(i)] : 0; };
  int pri = at(Header.CdefYPriStrength, idx) << shift, sec = at(Header.CdefYSecStrength, idx) << shift;
  // Only luma strength is adjusted by variance. The direction depends on the strength before that
  // adjustment, so secondary taps keep the searched direction even if the adjusted value falls to
  // 0.
  CdefPlane(aus, 0, row, col, Av1Cdef::PrimaerstaerkeNachVarianz(pri, r.Variance), sec, Header.CdefDamping + shift,
            pri == 0 ? 0 : r.Direction);
  if (NumPlanes == 1) return;
  pri = at(Header.CdefUvPriStrength, idx) << shift;
  sec = at(Header.CdefUvSecStrength, idx) << shift;
  const int dir = pri == 0 ? 0 : Av1Cdef::ChromaRichtung(SubsamplingX, SubsamplingY, r.Direction);
  // Chroma reuses the luma direction, mapped for its subsampling, with damping one lower.
  for (int p = 1; p < NumPlanes; ++p) CdefPlane(aus, p, row, col, pri, sec, Header.CdefDamping + shift - 1, dir);
}

template <class S>
void Av1FrameReconstructor::CdefPlane(std::vector<Av1Probenvektor<S>>& aus, int plane, int row, int col, int priStr,
                                      int secStr, int damping, int direction) {
  const int ssx = SubX(plane), ssy = SubY(plane);
  const Av1FramePlane& e = *Planes[Z(plane)];
  // The taps reach across tile borders: the frame's mode-info grid bounds them.
  ostrel::imaging::FiltereBlock<S>(e.Proben<S>(), aus[Z(plane)], e.Width(), e.Height(), (col * 4) >> ssx,
                                   (row * 4) >> ssy, 8 >> ssx, 8 >> ssy, priStr, secStr, damping, direction, BitDepth,
                                   0, 0, (MiCols * 4) >> ssx, (MiRows * 4) >> ssy);
}

}  // namespace ostrel::imaging
