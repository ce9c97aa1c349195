// Loop restoration units: their storage, the reference values each tile restarts
// from, and the reading of each unit's filter choice and coefficients. The filters
// themselves run with the post filters.
#include <algorithm>

#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "imaging/av1/av1_tabellen_intern.h"

namespace ostrel::imaging {

namespace {
using av1_hilfen::Z;
using av1_hilfen::bits32::Round2;
// Sizes each plane's grid of restoration units and fills it while tiles are parsed.
// ReadLoopRestoration finds the units that start inside a block, and ReadLrUnit decodes their
// filter type and coefficients through DecodeSubexp and ReadNonSymmetric. Coefficients are coded
// relative to the plane's previous ones in RefLrWiener and RefSgrXqd, so units must be read in
// bitstream order, after the references are reset. RestoreBlock later reads the stored results.
int Einheiten(int unitSize, int groesse) { return std::max((groesse + (unitSize >> 1)) / unitSize, 1); }
// Unfolds a code around the reference r, nearest values first: with r = 3 the codes 0, 1, 2, 3
// give 3, 2, 4, 1. Above 2 * r the lower side is used up and v stands for itself.
int InverseRecenter(int r, int v) {
  if (v > 2 * r) return v;
  if (v & 1) return r - ((v + 1) >> 1);
  return r + (v >> 1);
}
}  // namespace

void Av1FrameReconstructor::AllocateRestoration() {
  for (int p = 0; p < 3; ++p) {
    const int unitSize = p < NumPlanes ? Header.LoopRestorationSize[Z(p)] : 0;
    // The count rounds to nearest: 100 rows in units of 64 give 2, while 90 give 1 and that unit
    // covers them all.
    LrUnitRows[Z(p)] = unitSize > 0 ? Einheiten(unitSize, Round2(Header.FrameHeight, SubY(p))) : 1;
    LrUnitCols[Z(p)] = unitSize > 0 ? Einheiten(unitSize, Round2(Header.UpscaledWidth, SubX(p))) : 1;
    const auto n = Z(LrUnitRows[Z(p)]) * Z(LrUnitCols[Z(p)]);
    LrType[Z(p)].assign(n, Av1RestorationType::None);
    LrWiener[Z(p)].assign(n, {});
    LrSgrSet[Z(p)].assign(n, 0);
    LrSgrXqd[Z(p)].assign(n, {});
  }
}

void Av1FrameReconstructor::ResetRestorationReferences() {
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < 2; ++i) RefSgrXqd[Z(p)][Z(i)] = Av1SgrprojXqdMid[i];
    for (int pass = 0; pass < 2; ++pass)
      for (int j = 0; j < 3; ++j) RefLrWiener[Z(p)][Z(pass)][Z(j)] = Av1WienerTapsMid[j];
  }
}

void Av1FrameReconstructor::ReadLoopRestoration(int row, int col, Av1BlockSize size) {
  if (Header.AllowIntrabc) return;
  const int w4 = Av1Partition::Width4(size), h4 = Av1Partition::Height4(size);
  for (int p = 0; p < NumPlanes; ++p) {
    const int unitSize = Header.LoopRestorationSize[Z(p)];
    if (Header.FrameRestorationType[Z(p)] == Av1RestorationType::None || unitSize <= 0) continue;
    const int m = 4 >> SubY(p), n = 4 >> SubX(p);
    // Rounding both ends up gives a unit to the block that holds its first row. With 128-row luma
    // units, a 64-row block at row 16 gets 191 / 128 = 1 and 255 / 128 = 1, so it reads none.
    const int rowStart = (row * m + unitSize - 1) / unitSize;
    const int rowEnd = std::min(LrUnitRows[Z(p)], ((row + h4) * m + unitSize - 1) / unitSize);
    const int colStart = (col * n + unitSize - 1) / unitSize;
    const int colEnd = std::min(LrUnitCols[Z(p)], ((col + w4) * n + unitSize - 1) / unitSize);
    for (int ur = rowStart; ur < rowEnd; ++ur)
      for (int uc = colStart; uc < colEnd; ++uc) ReadLrUnit(p, ur, uc);
  }
}

void Av1FrameReconstructor::ReadLrUnit(int plane, int unitRow, int unitCol) {
  if (plane < 0 || plane >= NumPlanes) return;
  const auto p = Z(plane);
  Av1RestorationType typ = Av1RestorationType::None;
  switch (Header.FrameRestorationType[p]) {
    case Av1RestorationType::Wiener:
      if (SymbolDecoder->ReadSymbol(Cdfs->UseWiener[0]) == 1) typ = Av1RestorationType::Wiener;
      break;
    case Av1RestorationType::SgrProj:
      if (SymbolDecoder->ReadSymbol(Cdfs->UseSgrproj[0]) == 1) typ = Av1RestorationType::SgrProj;
      break;
    case Av1RestorationType::Switchable:
      typ = static_cast<Av1RestorationType>(SymbolDecoder->ReadSymbol(Cdfs->RestorationType[0]));
      break;
    default: return;
  }
  // A unit outside the grid is still decoded, which keeps the symbol decoder and the references in
  // step; only the storing is skipped.
  const bool gespeichert = unitRow >= 0 && unitCol >= 0 && unitRow < LrUnitRows[p] && unitCol < LrUnitCols[p];
  const std::size_t u = gespeichert ? Z(unitRow) * Z(LrUnitCols[p]) + Z(unitCol) : 0;
  if (gespeichert) LrType[p][u] = typ;
  auto differenz = [&](int lo, int hi, int k, int ref) {
    // decode_signed_subexp_with_ref_bool over [lo, hi)
    const int mx = hi - lo, r = ref - lo;
    const int v = DecodeSubexp(mx, k);
    // A reference in the upper half is mirrored so that short codes stay near it: with mx = 10 and
    // r = 8, codes 0, 1, 2 give 8, 9, 7.
    const int x = (r << 1) <= mx ? InverseRecenter(r, v) : mx - 1 - InverseRecenter(mx - 1 - r, v);
    return x + lo;
  };
  if (typ == Av1RestorationType::Wiener) {
    std::array<std::int32_t, 6> koeff{};
    for (int pass = 0; pass < 2; ++pass) {
      // Chroma has no outermost tap in the bitstream; its coefficient stays 0.
      const int erster = plane > 0 ? 1 : 0;
      for (int j = erster; j < 3; ++j) {
        const int v = differenz(Av1WienerTapsMin[j], Av1WienerTapsMax[j] + 1, Av1WienerTapsK[j],
                                RefLrWiener[p][Z(pass)][Z(j)]);
        koeff[Z(pass * 3 + j)] = v;
        RefLrWiener[p][Z(pass)][Z(j)] = v;
      }
    }
    if (gespeichert) LrWiener[p][u] = koeff;
  } else if (typ == Av1RestorationType::SgrProj) {
    const int satz = static_cast<int>(SymbolDecoder->ReadLiteral(4));
    std::array<std::int32_t, 2> xqd{};
    for (int i = 0; i < 2; ++i) {
      const int radius = Av1SgrParams[satz][i * 2];
      int v;
      if (radius != 0) {
        v = differenz(Av1SgrprojXqdMin[i], Av1SgrprojXqdMax[i] + 1, 4, RefSgrXqd[p][Z(i)]);
      } else {
        // The reference at index 0 already holds this unit's first weight, so the order of i
        // matters. A first weight of 40 gives 88 here, leaving the second pass a weight of 0
        // unless the clamp changes it.
        v = i == 1 ? std::clamp(128 - RefSgrXqd[p][0], Av1SgrprojXqdMin[1], Av1SgrprojXqdMax[1]) : 0;
      }
      xqd[Z(i)] = v;
      RefSgrXqd[p][Z(i)] = v;
    }
    if (gespeichert) {
      LrSgrSet[p][u] = satz;
      LrSgrXqd[p][u] = xqd;
    }
  }
}

int Av1FrameReconstructor::DecodeSubexp(int numSyms, int k) {
  int mk = 0;
  for (int i = 0; i < 32; ++i) {
    const int b2 = i > 0 ? k + i - 1 : k;
    if (b2 > 30) return mk;
    const int a = 1 << b2;
    if (static_cast<std::int64_t>(numSyms) <= static_cast<std::int64_t>(mk) + 3 * static_cast<std::int64_t>(a))
      return ReadNonSymmetric(numSyms - mk) + mk;
    if (!SymbolDecoder->ReadBool()) return static_cast<int>(SymbolDecoder->ReadLiteral(b2)) + mk;
    mk += a;
  }
  return mk;
}

// Gives the first m values one bit less: for n = 5, m is 3, so two bits yield 0, 1 or 2, and a 3
// takes another bit to become 3 or 4.
int Av1FrameReconstructor::ReadNonSymmetric(int n) {
  if (n < 2) return 0;
  const int w = FloorLog2(n) + 1;
  const int m = (1 << w) - n;
  const int v = static_cast<int>(SymbolDecoder->ReadLiteral(w - 1));
  if (v < m) return v;
  return 2 * v - m + static_cast<int>(SymbolDecoder->ReadLiteral(1));
}

}  // namespace ostrel::imaging
