// The walk over a block's transform blocks and the syntax of each: geometry,
// neighbour availability, coefficients and transform type, then prediction from the
// edges, chroma from luma and the residual added back.
#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "imaging/av1/av1_groessen_intern.h"
#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_lanen_intern.h"
#include "imaging/av1/av1_pfad_intern.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "imaging/av1/av1_tabellen_intern.h"
#include "imaging/av1/av1_werkzeuge.h"

namespace ostrel::imaging {

namespace {
using av1_hilfen::Z;
using Info = av1_hilfen::Groessen;
}  // namespace

// Luma and both chroma planes go through one walk. The unit count that the walk also passes to its
// action is not needed here.
void Av1FrameReconstructor::Residual() {
  ForEachTransformBlock(0, 2, [this](int plane, int baseX, int baseY, Av1TransformSize t, int x, int y, int) {
    TransformBlock(plane, baseX, baseY, t, x, y);
  });
}

// Blocks are visited chunk by chunk of at most 64x64 luma samples, within a chunk plane by plane,
// and within a plane row by row. The order is binding: coefficients are read from the symbol
// decoder as the walk proceeds, prediction reads samples of earlier transform blocks, and chroma
// from luma needs the chunk's luma finished first.
void Av1FrameReconstructor::ForEachTransformBlock(int firstPlane, int lastPlane, const TransformAction& action) {
  const int bw = Av1Partition::Width(MiSize), bh = Av1Partition::Height(MiSize);
  const int widthChunks = bw == 128 ? 2 : 1, heightChunks = bh == 128 ? 2 : 1;
  const Av1BlockSize chunk = (widthChunks == 2 || heightChunks == 2) ? Av1BlockSize::Block64x64 : MiSize;
  // A block without chroma is walked for luma only, even when the caller asks for planes up to 2.
  const int letzte = std::min(lastPlane, HasChroma ? 2 : 0);
  for (int chunkY = 0; chunkY < heightChunks; ++chunkY)
    for (int chunkX = 0; chunkX < widthChunks; ++chunkX)
      for (int plane = std::max(0, firstPlane); plane <= letzte; ++plane) {
        // In a lossless frame every plane is walked in 4x4 steps, whatever TxSize says.
        const Av1TransformSize t = Header.CodedLossless ? Av1TransformSize::Tx4x4 : PlaneTxSize(plane);
        const auto planeSz = PlaneResidualSize(chunk, plane);
        if (!planeSz) continue;
        const int subX = SubX(plane), subY = SubY(plane);
        // The base is in samples of this plane. With horizontal subsampling an odd MiCol rounds
        // down: 5 >> 1 is 2, so chroma starts at sample 8, the same place as for MiCol 4.
        const int baseX = (MiCol >> subX) * 4, baseY = (MiRow >> subY) * 4;
        const int stepX = Info::Width(t) >> 2, stepY = Info::Height(t) >> 2;
        const int w4 = Av1Partition::Width4(*planeSz), h4 = Av1Partition::Height4(*planeSz);
        // Positions handed on count 4-sample units from the block's base, chunk offset included.
        // In the second chunk across a 128-wide block, x starts at 16 for luma and at 8 for chroma
        // subsampled horizontally.
        for (int y = 0; y < h4; y += stepY)
          for (int x = 0; x < w4; x += stepX)
            action(plane, baseX, baseY, t, x + ((chunkX * 16) >> subX), y + ((chunkY * 16) >> subY), w4);
      }
}

// Luma uses the block's own transform size. Chroma derives one from its residual block size
// through a table and cuts sides of 64 down to 32, so 16x64 becomes 16x32, 64x16 becomes 32x16 and
// 64x64 becomes 32x32.
Av1TransformSize Av1FrameReconstructor::PlaneTxSize(int plane) const {
  if (plane == 0) return TxSize;
  const auto s = PlaneResidualSize(MiSize, plane);
  // A block size with no counterpart in this plane gets the smallest transform, so callers need no
  // special case.
  if (!s) return Av1TransformSize::Tx4x4;
  const auto t = static_cast<Av1TransformSize>(Av1MaxTxSizeRect[static_cast<int>(*s)]);
  if (Info::Width(t) == 64 || Info::Height(t) == 64) {
    if (Info::Width(t) == 16) return Av1TransformSize::Tx16x32;
    if (Info::Height(t) == 16) return Av1TransformSize::Tx32x16;
    return Av1TransformSize::Tx32x32;
  }
  return t;
}

// Looks up the size a luma block has in the given plane. An empty result means that there is no
// such size under this subsampling; the walk then skips the plane.
std::optional<Av1BlockSize> Av1FrameReconstructor::PlaneResidualSize(Av1BlockSize size, int plane) const {
  const int i = static_cast<int>(size);
  // The range check has to come before the table access, since the value is used directly as an
  // index.
  if (i < 0 || i >= 22) return std::nullopt;
  const int s = Av1SubsampledSize[i][SubX(plane)][SubY(plane)];
  if (s >= 22) return std::nullopt;
  return static_cast<Av1BlockSize>(s);
}

// Turns a unit position into sample coordinates of the plane and into luma 4x4 units. A
// horizontally subsampled block at StartX 8 has Col (8 << 1) >> 2 = 4. Inside tests the start
// only, so a block that begins inside may still reach past the right or bottom limit, and later
// steps have to crop it.
Av1FrameReconstructor::TxGeometry Av1FrameReconstructor::Geometry(int plane, int baseX, int baseY, Av1TransformSize t,
                                                                  int x, int y) const {
  const int subX = SubX(plane), subY = SubY(plane);
  // The mask keeps the position within the superblock: with 32 units per side, row 37 becomes 5.
  const int sbMask = SuperblockSize4 == 32 ? 31 : 15;
  TxGeometry g;
  g.StartX = baseX + 4 * x;
  g.StartY = baseY + 4 * y;
  g.Row = (g.StartY << subY) >> 2;
  g.Col = (g.StartX << subX) >> 2;
  g.SubBlockMiRow = g.Row & sbMask;
  g.SubBlockMiCol = g.Col & sbMask;
  g.StepX = Info::Width(t) >> 2;
  g.StepY = Info::Height(t) >> 2;
  g.MaxX = (MiCols * 4) >> subX;
  g.MaxY = (MiRows * 4) >> subY;
  g.Inside = g.StartX < g.MaxX && g.StartY < g.MaxY;
  return g;
}

// Left and above exist if the block has that neighbour, or if this transform block is not in the
// block's first column or row. Above-right and below-left depend on decoding order, so they are
// looked up in the marks that TransformBlock sets after each transform block. At the superblock's
// top or left edge the looked-up row or column is -1.
Av1FrameReconstructor::Neighbourhood Av1FrameReconstructor::Neighbours(int plane, const TxGeometry& g, int x,
                                                                       int y) const {
  const int subX = SubX(plane), subY = SubY(plane);
  Neighbourhood n;
  n.HaveLeft = (plane == 0 ? AvailL : AvailLChroma) || x > 0;
  n.HaveAbove = (plane == 0 ? AvailU : AvailUChroma) || y > 0;
  n.HaveAboveRight = BlockDecoded(plane, (g.SubBlockMiRow >> subY) - 1, (g.SubBlockMiCol >> subX) + g.StepX);
  n.HaveBelowLeft = BlockDecoded(plane, (g.SubBlockMiRow >> subY) + g.StepY, (g.SubBlockMiCol >> subX) - 1);
  return n;
}

// Handles one transform block from start to finish: predict, read coefficients, add the residual,
// then mark the area as decoded. The next transform block may predict from these samples, so the
// steps cannot be gathered into separate passes over the block.
void Av1FrameReconstructor::TransformBlock(int plane, int baseX, int baseY, Av1TransformSize t, int x, int y) {
  const TxGeometry g = Geometry(plane, baseX, baseY, t, x, y);
  // A block starting beyond the frame's limits has no syntax: nothing is read, predicted or marked
  // for it.
  if (!g.Inside) return;
  const int subX = SubX(plane), subY = SubY(plane);
  // Chroma from luma starts as a plain DC prediction; PredictChromaFromLuma then adds the scaled
  // luma variation to the samples already in the plane.
  const Av1IntraMode mode = plane == 0 ? YMode : (IsCfl ? Av1IntraMode::DcPred : UVMode);
  const Neighbourhood n = Neighbours(plane, g, x, y);
  PredictIntra(plane, g.StartX, g.StartY, n.HaveLeft, n.HaveAbove, n.HaveAboveRight, n.HaveBelowLeft, mode, t,
               g.MaxX - 1, g.MaxY - 1);
  if (plane > 0 && IsCfl) PredictChromaFromLuma(plane, g.StartX, g.StartY, t);
  // Records how far luma has been reconstructed. PredictChromaFromLuma clamps its luma positions
  // to this extent, which can lie past the plane's edge when the last transform block overhangs
  // it.
  if (plane == 0) {
    MaxLumaW = g.StartX + 4 * g.StepX;
    MaxLumaH = g.StartY + 4 * g.StepY;
  }
  // With Skip set, no coefficients are read and the prediction is the final result of this step.
  if (!Skip) {
    Av1TransformType typ = Av1TransformType::DctDct;
    if (Coefficients(plane, g.StartX, g.StartY, t, koeffizienten_, typ) > 0) {
      Reconstruct(plane, g.StartX, g.StartY, t, koeffizienten_, typ);
      // Every position the scan's first eob entries reach lies in the corner.
      const int bw = std::min(Info::Width(t), 32);
      for (int i = 0; i < eckeZeilen_; ++i)
        std::fill_n(koeffizienten_.begin() + static_cast<std::ptrdiff_t>(i) * bw, eckeSpalten_, 0);
    }
  }
  // Runs for skipped blocks too: Neighbours needs the decoded marks, and the transform size is
  // recorded for the loop filter whether or not there was a residual.
  for (int i = 0; i < g.StepY; ++i) {
    SetBlockDecodedRow(plane, (g.SubBlockMiRow >> subY) + i, g.SubBlockMiCol >> subX, g.StepX);
    StoreRow((g.Row >> subY) + i, g.Col >> subX, g.StepX, LoopfilterTxSizes[Z(plane)], t);
  }
}

// Reads one block's coefficients into out and returns the end-of-block position, 0 for an empty
// block. As a side effect it leaves the size of the used corner in eckeZeilen_ and eckeSpalten_,
// which Reconstruct and the clearing in TransformBlock rely on until the next call.
int Av1FrameReconstructor::Coefficients(int plane, int x, int y, Av1TransformSize t, std::vector<std::int32_t>& out,
                                        Av1TransformType& type) {
  const int x4 = x >> 2, y4 = y >> 2;
  const auto planeSz = PlaneResidualSize(MiSize, plane);
  const int bw = planeSz ? Av1Partition::Width(*planeSz) : 0, bh = planeSz ? Av1Partition::Height(*planeSz) : 0;
  // Carries the arguments into the callback and the transform type back out. It lives on this
  // call's stack, so the callback must not be kept beyond the read.
  struct Auftrag {
    int Plane, X4, Y4;
    Av1TransformSize T;
    Av1TransformType Gelesen = Av1TransformType::DctDct;
  } auftrag{plane, x4, y4, t};
  // Two pointers: small enough for std::function to keep without allocating.
  const std::function<Av1TransformType()> typ = [this, a = &auftrag]() {
    // For luma the type must be read first, because ComputeTxType then fetches it from TxTypes.
    // Chroma reads no type; it is derived from the prediction mode.
    if (a->Plane == 0) ReadTransformType(a->X4, a->Y4, a->T);
    a->Gelesen = ComputeTxType(a->Plane, a->T, a->X4, a->Y4);
    return a->Gelesen;
  };
  // 1024 entries hold 32x32 coefficients; a transform side of 64 still uses a row width of 32.
  // Entries added by the resize are zero, which fits the rule below.
  if (out.size() < 1024) out.resize(1024);
  // The buffer is kept zero between blocks (TransformBlock clears the corner it used), so
  // an all-zero block, the most frequent one, costs no clearing.
  const Av1CoefficientBlock b =
      Av1CoefficientReader::ReadInto(SymbolDecoder, CoefficientCdfs.get(), CoefficientContext.get(), plane, x4, y4, t,
                                     Av1TransformType::DctDct, bw, bh, typ, out, &out == &koeffizienten_);
  // If the reader did not call the callback, this is still DctDct. It has to be set before the
  // scan lookup, which depends on the type.
  type = auftrag.Gelesen;
  // The corner the scan's first eob positions cover: only there can coefficients be
  // non-zero, so dequantisation and the transform's row pass stop at its edges.
  const int breite = std::min(Info::Width(t), 32), bwl = Info::Log2(breite);
  const std::span<const std::int32_t> scan =
      b.Eob > 0 ? Av1ScanOrder::Cached(t, type) : std::span<const std::int32_t>();
  // Each scan position is split into row and column. At width 16, position 35 is row 35 >> 4 = 2
  // and column 35 & 15 = 3, so the corner must span at least 3 rows and 4 columns. An empty block
  // gives a corner of 0 by 0.
  int zeilen = 0, spalten = 0;
  for (int c = 0; c < b.Eob && c < static_cast<int>(scan.size()); ++c) {
    const int pos = scan[Z(c)];
    zeilen = std::max(zeilen, (pos >> bwl) + 1);
    spalten = std::max(spalten, (pos & (breite - 1)) + 1);
  }
  eckeZeilen_ = zeilen;
  eckeSpalten_ = spalten;
  return b.Eob;
}

// Chooses the set of transform types open to an intra block: 0 leaves only DCT, 1 is the larger
// set, 2 the reduced one. The test on the longer side comes first, so 16x32 gets set 0 although
// its shorter side is 16.
int Av1FrameReconstructor::TxSet(Av1TransformSize t) const {
  if (Info::SquareUp(t) >= static_cast<int>(Av1TransformSize::Tx32x32)) return 0;
  if (Header.ReducedTxSet || Info::Square(t) == static_cast<int>(Av1TransformSize::Tx16x16)) return 2;
  return 1;
}

// A type is coded only if the size offers a choice and the base quantiser index is above zero;
// otherwise ReadTransformType consumes no symbol.
bool Av1FrameReconstructor::LumaTxTypeIsSignalled(Av1TransformSize t) const {
  return TxSet(t) > 0 && Header.BaseQIdx > 0;
}

// Reads the luma transform type, or assumes DctDct, and stores it for every 4x4 unit of the block.
// The store happens even without a symbol, so that ComputeTxType does not find the type of an
// earlier block there.
void Av1FrameReconstructor::ReadTransformType(int x4, int y4, Av1TransformSize t) {
  Av1TransformType typ = Av1TransformType::DctDct;
  if (LumaTxTypeIsSignalled(t)) {
    // Filter intra has no direction of its own, so its mode is mapped to the intra direction whose
    // statistics it shares.
    const int richtung =
        UseFilterIntra ? Av1FilterIntraModeToIntraDir[std::clamp(FilterIntraMode, 0, 4)] : static_cast<int>(YMode);
    // The distributions lie in one flat array, 13 directions per square size: size 1 with
    // direction 3 is entry 16.
    const auto i = Z(Info::Square(t) * 13 + richtung);
    if (TxSet(t) == 1)
      typ = static_cast<Av1TransformType>(Av1TxTypeIntraInvSet1[SymbolDecoder->ReadSymbol(Cdfs->IntraTxTypeSet1[i])]);
    else
      typ = static_cast<Av1TransformType>(Av1TxTypeIntraInvSet2[SymbolDecoder->ReadSymbol(Cdfs->IntraTxTypeSet2[i])]);
  }
  for (int j = 0; j < (Info::Height(t) >> 2); ++j) StoreRow(y4 + j, x4, Info::Width(t) >> 2, TxTypes, typ);
}

// Gives the type that will actually be used. Lossless frames and transforms with a side of 64 are
// fixed to DctDct, luma returns what ReadTransformType stored, and chroma follows its prediction
// mode.
Av1TransformType Av1FrameReconstructor::ComputeTxType(int plane, Av1TransformSize t, int x4, int y4) const {
  if (Header.CodedLossless || Info::SquareUp(t) == static_cast<int>(Av1TransformSize::Tx64x64))
    return Av1TransformType::DctDct;
  if (plane == 0) return Read(y4, x4, TxTypes, Av1TransformType::DctDct);
  const int modus = IsCfl ? static_cast<int>(Av1IntraMode::UvCflPred) : static_cast<int>(UVMode);
  const int typ = Av1ModeToTxfm[modus];
  // The type suggested by the mode may not belong to the set for this transform size; DctDct is
  // then used instead.
  if (!Av1TxTypeInSetIntra[TxSet(t)][typ]) return Av1TransformType::DctDct;
  return static_cast<Av1TransformType>(typ);
}

bool Av1FrameReconstructor::IsSmooth(int row, int col, int plane) const {
  const Av1IntraMode m = Read(row, col, plane == 0 ? YModes : UVModes, Av1IntraMode::DcPred);
  return m == Av1IntraMode::SmoothPred || m == Av1IntraMode::SmoothVPred || m == Av1IntraMode::SmoothHPred;
}

// Returns 1 if the block above or to the left was predicted with a smooth mode, else 0. The
// directional predictor receives this as a setting for its edge filter. An unavailable neighbour
// counts as not smooth.
int Av1FrameReconstructor::FilterType(int plane) const {
  bool oben = false, links = false;
  if (plane == 0 ? AvailU : AvailUChroma) {
    int r = MiRow - 1, c = MiCol;
    if (plane > 0) {
      // A subsampled chroma block covers a pair of luma units, so the lookup goes to the odd
      // column of the pair and to the row above the whole pair. At MiRow 5 the pair begins at row
      // 4, so r goes from 4 to 3.
      if (SubsamplingX && !(MiCol & 1)) ++c;
      if (SubsamplingY && (MiRow & 1)) --r;
    }
    oben = IsSmooth(r, c, plane);
  }
  if (plane == 0 ? AvailL : AvailLChroma) {
    int r = MiRow, c = MiCol - 1;
    if (plane > 0) {
      // The same adjustment turned sideways: at MiCol 5 the pair begins at column 4, so the left
      // neighbour is column 3, and an even row moves to the odd one of its pair.
      if (SubsamplingX && (MiCol & 1)) --c;
      if (SubsamplingY && !(MiRow & 1)) ++r;
    }
    links = IsSmooth(r, c, plane);
  }
  return oben || links ? 1 : 0;
}

namespace {

// A row of predicted samples into the plane. Every prediction lies within the depth's
// range (at most 12 bits, 8 in a byte plane), so SSE2's signed packing to 16 bits, and
// for bytes the unsigned one to 8, keeps each value.
template <class S>
inline void Verenge(const std::int32_t* von, S* nach, int n) {
  int k = 0;
#if defined(__SSE2__)
  for (; k + 8 <= n; k += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von + k + 4));
    const __m128i w = _mm_packs_epi32(a, b);
    if constexpr (sizeof(S) == 1)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(nach + k), _mm_packus_epi16(w, w));
    else
      _mm_storeu_si128(reinterpret_cast<__m128i*>(nach + k), w);
  }
  for (; k + 4 <= n; k += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von + k));
    const __m128i w = _mm_packs_epi32(a, a);
    if constexpr (sizeof(S) == 1) {
      // The four bytes go out through memcpy because the target need not be aligned for an int.
      const int vier = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
      std::memcpy(nach + k, &vier, 4);
    } else {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(nach + k), w);
    }
  }
#endif
  // Takes what is left of a row cropped at the plane's edge, and the whole row where SSE2 is not
  // available.
  for (; k < n; ++k) nach[k] = static_cast<S>(von[k]);
}

}  // namespace

// Copies the neighbouring samples into two edge buffers, substitutes those that do not exist,
// predicts from the buffers and writes the part inside the plane. Only the buffers and the corner
// feed the predictor, so it does not matter that source and target are the same plane.
void Av1FrameReconstructor::PredictIntra(int plane, int x, int y, bool haveLeft, bool haveAbove, bool haveAboveRight,
                                         bool haveBelowLeft, Av1IntraMode mode, Av1TransformSize t, int maxX,
                                         int maxY) {
  const Av1FramePlane& ebene = *Planes[Z(plane)];
  const int w = Info::Width(t), h = Info::Height(t), n = w + h, base = 1 << (BitDepth - 1);
  const bool filterIntra = plane == 0 && UseFilterIntra;
  // DC, smooth and Paeth read the first w samples above and h left; only the directional
  // modes and filter intra reach past them.
  const int m = static_cast<int>(mode);
  // An 8x16 DC block reads 8 samples above and 16 to the left, whereas a directional one needs 24
  // on both sides.
  const bool weit = filterIntra || (m >= 1 && m <= 8);
  const int nOben = weit ? n : w, nLinks = weit ? n : h;
  // Grown only: a resize up and down from block to block would zero-fill every time.
  if (kanteOben_.size() < Z(n)) kanteOben_.resize(Z(n));
  if (kanteLinks_.size() < Z(n)) kanteLinks_.resize(Z(n));
  // The spans are made after the buffers have grown, since a resize may move the data. Their
  // lengths limit them to this block, as the buffers may be longer and hold older values at the
  // end.
  const std::span<std::int32_t> oben(kanteOben_.data(), Z(nOben)), links(kanteLinks_.data(), Z(nLinks));
  // Without a row above, the topmost left sample stands in for all of it. With neither edge, the
  // row above becomes one less than mid-grey and the left column one more: 127 and 129 at 8 bits.
  if (!haveAbove && haveLeft) {
    std::fill(oben.begin(), oben.end(), ebene.At(x - 1, y));
  } else if (haveAbove) {
    // The last column that may be read; positions after it repeat its sample. For x 64 and w 8 it
    // is 79 with above-right available and 71 without, in both cases no further than maxX.
    const int grenze = std::min(maxX, x + (haveAboveRight ? 2 * w : w) - 1);
    if (y >= 1 && y - 1 < ebene.Height() && x >= 0 && grenze < ebene.Width() && grenze >= x) {
      // The row above lies inside the plane: read through its pointer.
      Av1MitProben(ebene, [&]<class S>(S) {
        const S* zeile = ebene.Proben<S>().data() + static_cast<std::ptrdiff_t>(y - 1) * ebene.Width();
        for (int i = 0; i < nOben; ++i) kanteOben_[Z(i)] = zeile[std::min(x + i, grenze)];
      });
    } else {
      for (int i = 0; i < nOben; ++i) kanteOben_[Z(i)] = ebene.At(std::min(x + i, grenze), y - 1);
    }
  } else {
    std::fill(oben.begin(), oben.end(), base - 1);
  }
  if (!haveLeft && haveAbove) {
    std::fill(links.begin(), links.end(), ebene.At(x, y - 1));
  } else if (haveLeft) {
    // Same rule for the column: 2 * h samples if below-left is decoded, otherwise h, with the last
    // one repeated down to the end of the buffer.
    const int grenze = std::min(maxY, y + (haveBelowLeft ? 2 * h : h) - 1);
    if (x >= 1 && x - 1 < ebene.Width() && y >= 0 && grenze < ebene.Height() && grenze >= y) {
      Av1MitProben(ebene, [&]<class S>(S) {
        const S* spalte = ebene.Proben<S>().data() + (x - 1);
        const int breite = ebene.Width();
        for (int i = 0; i < nLinks; ++i)
          kanteLinks_[Z(i)] = spalte[static_cast<std::ptrdiff_t>(std::min(y + i, grenze)) * breite];
      });
    } else {
      for (int i = 0; i < nLinks; ++i) kanteLinks_[Z(i)] = ebene.At(x - 1, std::min(y + i, grenze));
    }
  } else {
    std::fill(links.begin(), links.end(), base + 1);
  }
  // With one edge missing, the corner takes the nearest sample of the other edge; with both
  // missing, it is mid-grey, 128 at 8 bits.
  const std::int32_t ecke = haveAbove && haveLeft ? ebene.At(x - 1, y - 1)
                            : haveAbove           ? ebene.At(x, y - 1)
                            : haveLeft            ? ebene.At(x - 1, y)
                                                  : base;
  Av1FramePlane& ziel = *Planes[Z(plane)];
  const int breite = ziel.Width(), x1 = std::min(x + w, breite), y1 = std::min(y + h, ziel.Height());
  // The shortcut requires the block to lie fully inside the plane, because an overhanging luma
  // block also needs its values in pred for the overhang store below. Filter intra is excluded
  // since it has to win over the mode.
  if (mode == Av1IntraMode::DcPred && !filterIntra && x + w <= breite && y + h <= ziel.Height() &&
      Av1PfadJetzt() == Av1Pfad::Schnell) {
    // One value for the whole block, the most frequent case: straight into the rows.
    const std::int32_t wert =
        Av1IntraPrediction::DcValue(w, h, kanteOben_.data(), kanteLinks_.data(), haveAbove, haveLeft, BitDepth);
    Av1MitProben(ziel, [&]<class S>(S) {
      S* zeile = ziel.Proben<S>().data() + static_cast<std::ptrdiff_t>(y) * breite + x;
      for (int i = 0; i < h; ++i, zeile += breite) std::fill_n(zeile, w, static_cast<S>(wert));
    });
    return;
  }
  // The prediction is packed with a row stride of w, independent of the plane's width, and may be
  // larger than the part that is written.
  if (vorhersage_.size() < Z(w * h)) vorhersage_.resize(Z(w * h));
  std::vector<std::int32_t>& pred = vorhersage_;
  if (filterIntra)
    Av1IntraPrediction::PredictFilterIntraInto(FilterIntraMode, w, h, oben, links, ecke, BitDepth, pred);
  else
    Av1IntraPrediction::PredictInto({.Mode = mode,
                                     .Width = w,
                                     .Height = h,
                                     .Above = oben,
                                     .Left = links,
                                     .TopLeft = ecke,
                                     .HaveAbove = haveAbove,
                                     .HaveLeft = haveLeft,
                                     .BitDepth = BitDepth,
                                     .AngleDelta = plane == 0 ? AngleDeltaY : AngleDeltaUV,
                                     .EdgeFilter = Sequence.EnableIntraEdgeFilter,
                                     .FilterType = FilterType(plane),
                                     .AboveLimit = maxX - x + 1,
                                     .LeftLimit = maxY - y + 1},
                                    pred, kantenSpeicher_);
  // The check on x skips blocks that start right of the plane, where the row length x1 - x would
  // not be positive.
  Av1MitProben(ziel, [&]<class S>(S) {
    for (int py = y; py < y1 && x < x1; ++py)
      Verenge(pred.data() + static_cast<std::ptrdiff_t>(py - y) * w,
              ziel.Proben<S>().data() + static_cast<std::ptrdiff_t>(py) * breite + x, x1 - x);
  });
  // Luma past the plane's edge is kept aside, as chroma from luma may still average over it.
  // Reconstruct adds the residual to the same entries.
  if (plane == 0 && (x + w > breite || y + h > ziel.Height()))
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px)
        if (std::int32_t* u = LumaOverhang(px, py)) *u = pred[Z((py - y) * w + px - x)];
}

// Gives the storage for a luma sample just outside the plane, or null for one inside it, at a
// negative position or beyond the margin. The buffer holds first the strip below the plane, with
// rows of w + kUeberhang that include the corner, then the strip to the right, with rows of
// kUeberhang. It is created on first use and its layout fits only the plane size it was made for.
std::int32_t* Av1FrameReconstructor::LumaOverhang(int x, int y) {
  const int w = Planes[0]->Width(), h = Planes[0]->Height();
  if (x < 0 || y < 0 || x >= w + kUeberhang || y >= h + kUeberhang || (x < w && y < h)) return nullptr;
  if (ueberhang_.empty()) ueberhang_.assign(Z((w + kUeberhang) * kUeberhang + kUeberhang * h), 0);
  if (y >= h) return ueberhang_.data() + static_cast<std::ptrdiff_t>(y - h) * (w + kUeberhang) + x;
  return ueberhang_.data() + static_cast<std::ptrdiff_t>(w + kUeberhang) * kUeberhang +
         static_cast<std::ptrdiff_t>(y) * kUeberhang + (x - w);
}

// Reading counterpart of LumaOverhang, with the same layout; the two index formulas must change
// together. While nothing has been stored outside the plane, every position goes to the plane's
// own accessor.
std::int32_t Av1FrameReconstructor::LumaAt(int x, int y) const {
  const Av1FramePlane& luma = *Planes[0];
  const int w = luma.Width(), h = luma.Height();
  if (ueberhang_.empty() || x < 0 || y < 0 || x >= w + kUeberhang || y >= h + kUeberhang || (x < w && y < h))
    return luma.At(x, y);
  if (y >= h) return ueberhang_[Z((y - h) * (w + kUeberhang) + x)];
  return ueberhang_[Z((w + kUeberhang) * kUeberhang + y * kUeberhang + (x - w))];
}

namespace {

// Chroma from luma in lanes: four outputs at a time, each the sum of its 2x2, 2x1 or 1x1
// luma samples (pairs added by a multiply-add with ones, as 12-bit samples allow) shifted
// to three fractional bits; the sum of the row comes back for the average.
#if OSTREL_AV1_AVX2_MOEGLICH
using av1_lanen::LadeAcht;
using av1_lanen::LadeVier;
using av1_lanen::SpeichereVier;
#endif

// Expects n to be a multiple of four and readable luma for all n outputs, since it does not clamp.
// The caller ensures both and handles the remaining columns itself.
template <class S>
OSTREL_AV1_AVX2
std::int64_t CflZeileAvx2(const S* oben, const S* unten, int subX, int subY, int n, std::int32_t* aus) {
#if OSTREL_AV1_AVX2_MOEGLICH
  const __m128i eins = _mm_set1_epi16(1);
  // The shift evens out how many samples were summed. Luma of 100 gives 800 in each layout: 4 *
  // 100 << 1 with both directions subsampled, 100 << 3 with none.
  const __m128i schieben = _mm_cvtsi32_si128(3 - subX - subY);
  __m128i summe = _mm_setzero_si128();
  for (int j = 0; j < n; j += 4) {
    __m128i l;
    if (subX) {
      l = _mm_madd_epi16(LadeAcht(oben + 2 * j), eins);
      if (subY) l = _mm_add_epi32(l, _mm_madd_epi16(LadeAcht(unten + 2 * j), eins));
    } else {
      l = LadeVier(oben + j);
      if (subY) l = _mm_add_epi32(l, LadeVier(unten + j));
    }
    l = _mm_sll_epi32(l, schieben);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aus + j), l);
    summe = _mm_add_epi32(summe, l);
  }
  // At most eight values of 15 bits per lane and row: the lanes cannot overflow.
  alignas(16) std::int32_t teile[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(teile), summe);
  return std::int64_t{teile[0]} + teile[1] + teile[2] + teile[3];
#else
  (void)oben, (void)unten, (void)subX, (void)subY, (void)n, (void)aus;
  return 0;
#endif
}

// alpha * (ac - mittel) rounded to 6 fractional bits away from zero, added to the DC
// prediction and clipped, four samples at a time. |ac - mittel| < 2^15 and |alpha| <= 16,
// so the product stays in 32 bits.
template <class S>
OSTREL_AV1_AVX2
void CflAddiereAvx2(S* zeile, const std::int32_t* ac, int n, int alpha, int mittel, int hoechst) {
#if OSTREL_AV1_AVX2_MOEGLICH
  const __m128i a = _mm_set1_epi32(alpha), m = _mm_set1_epi32(mittel), h = _mm_set1_epi32(hoechst);
  const __m128i rund = _mm_set1_epi32(32), null = _mm_setzero_si128();
  for (int k = 0; k < n; k += 4) {
    const __m128i v = _mm_mullo_epi32(a, _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ac + k)), m));
    // Rounding the magnitude and then restoring the sign keeps it symmetric: v = -32 gives (32 +
    // 32) >> 6 = 1 and so -1, where adding 32 and shifting directly would give 0.
    const __m128i r = _mm_sign_epi32(_mm_srai_epi32(_mm_add_epi32(_mm_abs_epi32(v), rund), 6), v);
    const __m128i neu = _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(LadeVier(zeile + k), r), null), h);
    SpeichereVier(zeile + k, neu);
  }
#else
  (void)zeile, (void)ac, (void)n, (void)alpha, (void)mittel, (void)hoechst;
#endif
}

}  // namespace

// Averages luma down to the chroma grid, subtracts the block's mean and adds the rest, scaled by
// alpha, to the DC prediction. It must therefore run after PredictIntra for the same block and
// after the luma it covers has been reconstructed.
void Av1FrameReconstructor::PredictChromaFromLuma(int plane, int x, int y, Av1TransformSize t) {
  const int w = Info::Width(t), h = Info::Height(t);
  const int subX = SubsamplingX, subY = SubsamplingY;
  const Av1FramePlane& luma = *Planes[0];
  if (cflAc_.size() < Z(w * h)) cflAc_.resize(Z(w * h));
  std::int64_t summe = 0;
  // Inside the plane (the usual case) the luma rows are read through their pointers.
  const bool innen = MaxLumaW <= luma.Width() && MaxLumaH <= luma.Height() && MaxLumaW >= (1 << subX) &&
                     MaxLumaH >= (1 << subY);
  Av1MitProben(luma, [&]<class S>(S) {
    const S* proben = luma.Proben<S>().data();
    const int lumaBreite = luma.Width();
    // The columns whose luma is not clamped to MaxLumaW take lanes where there are.
    const int frei = innen && Av1Avx2Lanes() ? std::clamp(((MaxLumaW - (1 << subX)) >> subX) - x + 1, 0, w) : 0;
    for (int i = 0; i < h; ++i) {
      // Rows past the reconstructed luma repeat the last complete one. With MaxLumaH 40 and
      // vertical subsampling the highest start row is 38, so the pair 38 and 39 is the last one
      // read.
      const int lumaY = std::min((y + i) << subY, MaxLumaH - (1 << subY));
      const S* oben = innen ? proben + static_cast<std::ptrdiff_t>(lumaY) * lumaBreite : nullptr;
      const S* unten = innen && subY ? oben + lumaBreite : oben;
      int j0 = 0;
      if (frei >= 4) {
        // Only whole groups of four unclamped columns take lanes. With MaxLumaW 32, horizontal
        // subsampling, x 0 and w 32, columns 0 to 15 are free; the loop below fills 16 to 31 from
        // luma column 30.
        j0 = frei & ~3;
        summe += CflZeileAvx2(oben + (static_cast<std::ptrdiff_t>(x) << subX), unten + (static_cast<std::ptrdiff_t>(x) << subX),
                              subX, subY, j0, cflAc_.data() + static_cast<std::ptrdiff_t>(i) * w);
      }
      for (int j = j0; j < w; ++j) {
        const int lumaX = std::min((x + j) << subX, MaxLumaW - (1 << subX));
        int l = 0;
        if (innen) {
          l = oben[lumaX] + (subX ? oben[lumaX + 1] : 0);
          if (subY) l += unten[lumaX] + (subX ? unten[lumaX + 1] : 0);
        } else {
          // Near the plane's edge the samples may lie in the overhang store, so each one goes
          // through LumaAt.
          for (int dy = 0; dy <= subY; ++dy)
            for (int dx = 0; dx <= subX; ++dx) l += LumaAt(lumaX + dx, lumaY + dy);
        }
        l <<= 3 - subX - subY;
        cflAc_[Z(i * w + j)] = l;
        summe += l;
      }
    }
    // The mean covers all w * h entries, repeated ones included, so it can be formed only after
    // the last row. For 8x4, lg is 5: 16 is added for rounding before the shift by 5.
    const int lg = Info::Log2(w) + Info::Log2(h);
    const std::int64_t mittel = (summe + (std::int64_t{1} << (lg - 1))) >> lg;
    const int alpha = plane == 1 ? CflAlphaU : CflAlphaV;
    const int hoechst = (1 << BitDepth) - 1;
    Av1FramePlane& ziel = *Planes[Z(plane)];
    const int breite = ziel.Width(), x1 = std::min(x + w, breite), y1 = std::min(y + h, ziel.Height());
    for (int py = y; py < y1; ++py) {
      S* zeile = ziel.Proben<S>().data() + static_cast<std::ptrdiff_t>(py) * breite;
      int px = x;
      // The lanes take whole groups of four and the loop below the rest of a cropped row.
      if (Av1Avx2Lanes() && x1 - x >= 4) {
        const int n = (x1 - x) & ~3;
        CflAddiereAvx2(zeile + x, cflAc_.data() + static_cast<std::ptrdiff_t>(py - y) * w, n, alpha,
                       static_cast<int>(mittel), static_cast<int>(hoechst));
        px = x + n;
      }
      for (; px < x1; ++px) {
        const std::int64_t v = alpha * (cflAc_[Z((py - y) * w + px - x)] - mittel);
        // Must round exactly as the lanes do, or the result would depend on the processor: v = -32
        // gives -1 here too.
        const std::int64_t r = v >= 0 ? (v + 32) >> 6 : -((32 - v) >> 6);
        zeile[px] = static_cast<S>(std::clamp<std::int64_t>(zeile[px] + r, 0, hoechst));
      }
    }
  });
}

// Returns the DC index first, then the AC index. Luma AC is the base index itself, and the other
// indices add their own delta. The sums are not clamped here.
std::pair<int, int> Av1FrameReconstructor::QuantIndices(int plane) const {
  const int b = Header.BaseQIdx;
  if (plane == 0) return {b + Header.DeltaQYDc, b};
  if (plane == 1) return {b + Header.DeltaQUDc, b + Header.DeltaQUAc};
  return {b + Header.DeltaQVDc, b + Header.DeltaQVAc};
}

namespace {

// One row of residual added to the prediction and clipped; one loop per direction,
// without a choice per sample.
template <class S>
void AddiereRest(S* zeile, const std::int32_t* rest, int n, int w, bool lr, int hoechst) {
  // Mirroring counts from the full transform width w, not from the cropped length n. With w 8 and
  // n 4, the four visible samples take residuals 7, 6, 5 and 4.
  if (lr)
    for (int k = 0; k < n; ++k) zeile[k] = static_cast<S>(std::clamp(zeile[k] + rest[w - 1 - k], 0, hoechst));
  else
    for (int k = 0; k < n; ++k) zeile[k] = static_cast<S>(std::clamp(zeile[k] + rest[k], 0, hoechst));
}

// Four samples at a time: the residual (within 20 bits) added to the samples widened to
// 32 bits and clipped. Mirrored rows (which intra transform sets never choose) and the
// last samples of a row take the loop above.
template <class S>
OSTREL_AV1_AVX2
void AddiereRestAvx2(S* zeile, const std::int32_t* rest, int n, int w, bool lr, int hoechst) {
#if OSTREL_AV1_AVX2_MOEGLICH
  if (!lr) {
    const __m128i null = _mm_setzero_si128(), grenze = _mm_set1_epi32(hoechst);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
      const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest + k));
      __m128i v = _mm_add_epi32(LadeVier(zeile + k), r);
      v = _mm_min_epi32(_mm_max_epi32(v, null), grenze);
      // Within 0..hoechst (at most 4095, 255 in a byte plane), so packing keeps every value.
      SpeichereVier(zeile + k, v);
    }
    // Shifting both pointers is valid only because the row is not mirrored; a mirrored index
    // counts from the start of the row.
    if (k < n) AddiereRest(zeile + k, rest + k, n - k, w, false, hoechst);
    return;
  }
#endif
  AddiereRest(zeile, rest, n, w, lr, hoechst);
}

}  // namespace

// Dequantises, inverts the transform and adds the residual to the prediction already in the plane.
// It relies on the corner left by the Coefficients call for this very block, so no other read may
// come in between.
void Av1FrameReconstructor::Reconstruct(int plane, int x, int y, Av1TransformSize t,
                                        const std::vector<std::int32_t>& koeffizienten, Av1TransformType typ) {
  const int w = Info::Width(t), h = Info::Height(t);
  const auto [dc, ac] = QuantIndices(plane);
  if (Av1PfadJetzt() == Av1Pfad::Schnell) {
    // dequantisiert_ stays zero outside the corner a block writes, so only that corner
    // is dequantised, transformed from and cleared again.
    const int bw = std::min(w, 32);
    Av1Dequantization::DequantizeCorner(koeffizienten, w, h, dc, ac, BitDepth, dequantisiert_, eckeZeilen_,
                                        eckeSpalten_);
    Av1InverseTransform::Inverse2DCompact(dequantisiert_, t, typ, BitDepth, Header.CodedLossless, rest_, eckeZeilen_,
                                          eckeSpalten_);
    for (int i = 0; i < eckeZeilen_; ++i)
      std::fill_n(dequantisiert_.begin() + static_cast<std::ptrdiff_t>(i) * bw, eckeSpalten_, 0);
  } else {
    // This path works on the whole block and makes no use of the corner.
    Av1Dequantization::DequantizeInto(koeffizienten, w, h, dc, ac, BitDepth, dequantisiert_);
    Av1InverseTransform::Inverse2DCompact(dequantisiert_, t, typ, BitDepth, Header.CodedLossless, rest_);
  }
  // Flips are applied while adding, by reading the residual rows or columns in reverse, so rest_
  // itself stays in unflipped order.
  const bool ud = Av1InverseTransform::FlipUpDown(typ), lr = Av1InverseTransform::FlipLeftRight(typ);
  const int hoechst = (1 << BitDepth) - 1;
  Av1FramePlane& ziel = *Planes[Z(plane)];
  const int breite = ziel.Width();
  // The part of the block inside the plane; residual rows and columns mirrored as the type says.
  const int x1 = std::min(x + w, breite), y1 = std::min(y + h, ziel.Height());
  const bool lanes = Av1Avx2Lanes();
  Av1MitProben(ziel, [&]<class S>(S) {
    S* proben = ziel.Proben<S>().data();
    for (int py = y; py < y1; ++py) {
      // A vertical flip counts from the full height, so at h 8 the first row takes residual row 7
      // even if the lower part of the block is cropped.
      const int i = ud ? h - 1 - (py - y) : py - y;
      const std::int32_t* rest = rest_.data() + static_cast<std::ptrdiff_t>(i) * w;
      S* zeile = proben + static_cast<std::ptrdiff_t>(py) * breite + x;
      if (lanes)
        AddiereRestAvx2(zeile, rest, x1 - x, w, lr, hoechst);
      else
        AddiereRest(zeile, rest, x1 - x, w, lr, hoechst);
    }
  });
  // Completes the luma samples that PredictIntra put aside outside the plane. Without this step
  // chroma from luma would average prediction alone there.
  if (plane == 0 && (x + w > breite || y + h > ziel.Height()))
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px)
        if (std::int32_t* u = LumaOverhang(px, py)) {
          // The same mirroring as in the plane, done per sample because only the positions outside
          // it have an entry.
          const int i = ud ? h - 1 - (py - y) : py - y, j = lr ? w - 1 - (px - x) : px - x;
          *u = std::clamp(*u + rest_[Z(i * w + j)], 0, hoechst);
        }
}

}  // namespace ostrel::imaging
