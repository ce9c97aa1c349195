// The tile loop and the block syntax of an intra frame: partitions, mode info, CDEF
// index and transform size. Every neighbour read is bounded by the tile.
#include <algorithm>

#include "base/fehler.h"
#include "imaging/av1/av1_groessen_intern.h"
#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "imaging/av1/av1_tabellen_intern.h"

namespace ostrel::imaging {

namespace {
using av1_hilfen::Z;
int B(Av1BlockSize b) { return static_cast<int>(b); }
// Modes 1 to 8 are the ones that carry an angle delta; ReadAngleDelta relies on this range when it
// indexes its table with mode - 1.
bool Directional(Av1IntraMode m) {
  const int i = static_cast<int>(m);
  return i >= 1 && i <= 8;
}
}  // namespace

// Builds the probability tables and coefficient contexts afresh, so nothing learned in one tile
// reaches the next. The tile limits must be set before the loop, because the superblocks and the
// neighbour checks below depend on them. The decoder is kept by pointer and must live as long as
// blocks are read through it.
void Av1FrameReconstructor::DecodeTile(IAv1SymbolCoder& decoder, const Av1TileData& tile) {
  SymbolDecoder = &decoder;
  Cdfs = std::make_unique<Av1CdfContext>();
  CoefficientCdfs = std::make_unique<Av1CoefficientCdfs>(Av1CoefficientCdfs::QuantizerSet(Header.BaseQIdx));
  CoefficientContext = std::make_unique<Av1CoefficientContext>(NumPlanes, MiCols, MiRows, SubsamplingX, SubsamplingY);
  CoefficientContext->Reset();
  // A missing start falls back to the given value, so the last tile ends at the frame edge even
  // when the header lists no start after it.
  auto grenze = [](const std::vector<std::int32_t>& starts, int i, int fallback) {
    return i >= 0 && Z(i) < starts.size() ? starts[Z(i)] : fallback;
  };
  MiRowStart = grenze(Header.MiRowStarts, tile.Row, 0);
  MiRowEnd = std::min(MiRows, grenze(Header.MiRowStarts, tile.Row + 1, MiRows));
  MiColStart = grenze(Header.MiColStarts, tile.Column, 0);
  MiColEnd = std::min(MiCols, grenze(Header.MiColStarts, tile.Column + 1, MiCols));
  ResetRestorationReferences();
  for (int r = MiRowStart; r < MiRowEnd; r += SuperblockSize4)
    for (int c = MiColStart; c < MiColEnd; c += SuperblockSize4) {
      BackRows(r + SuperblockSize4);
      ClearBlockDecodedFlags(r, c);
      ReadLoopRestoration(r, c, SuperblockSize);
      DecodePartition(r, c, SuperblockSize);
      // Checked per superblock, so a few bytes claiming a large frame stop at once.
      if (decoder.Erschoepft()) throw BeschaedigteDaten("AV1: die Kacheldaten enden vor der Kachel.");
    }
}

// Reads how a square is divided and decodes its parts in bitstream order; only Split recurses.
// Positions outside the frame return without reading a symbol, so Split may visit all four
// quarters unconditionally.
void Av1FrameReconstructor::DecodePartition(int r, int c, Av1BlockSize size) {
  if (r >= MiRows || c >= MiCols) return;
  const bool availU = IsInside(r - 1, c), availL = IsInside(r, c - 1);
  const int half = Av1Partition::Width4(size) / 2;
  const int quarter = half / 2;
  // These tell whether the lower and the right half begin inside the frame. If one does not, the
  // full choice is not coded: a single split flag remains, and if both are outside, Split is
  // implied and nothing is read. For a 64x64 block, half is 8, so at r = 40 with MiRows = 46 the
  // lower half is outside.
  const bool hasRows = r + half < MiRows, hasCols = c + half < MiCols;
  Av1PartitionType p;
  if (B(size) < B(Av1BlockSize::Block8x8)) {
    p = Av1PartitionType::None;
  } else if (hasRows && hasCols) {
    p = static_cast<Av1PartitionType>(SymbolDecoder->ReadSymbol(PartitionCdf(r, c, size, availU, availL)));
  } else if (hasCols) {
    p = ReadSplitOr(r, c, size, availU, availL, true) ? Av1PartitionType::Split : Av1PartitionType::Horz;
  } else if (hasRows) {
    p = ReadSplitOr(r, c, size, availU, availL, false) ? Av1PartitionType::Split : Av1PartitionType::Vert;
  } else {
    p = Av1PartitionType::Split;
  }
  const Av1BlockSize sub = Av1Partition::Subsize(p, size);
  // The A and B shapes mix two sizes: split is the quarter square, and sub is the half-block
  // rectangle beside the two squares.
  Av1BlockSize split = Av1Partition::Subsize(Av1PartitionType::Split, size);
  if (split == Av1BlockSize::BlockInvalid) split = sub;
  if (sub == Av1BlockSize::BlockInvalid) {
    DecodeBlock(r, c, size);
    return;
  }
  switch (p) {
    case Av1PartitionType::None: DecodeBlock(r, c, sub); break;
    case Av1PartitionType::Horz:
      DecodeBlock(r, c, sub);
      if (hasRows) DecodeBlock(r + half, c, sub);
      break;
    case Av1PartitionType::Vert:
      DecodeBlock(r, c, sub);
      if (hasCols) DecodeBlock(r, c + half, sub);
      break;
    case Av1PartitionType::Split:
      DecodePartition(r, c, sub);
      DecodePartition(r, c + half, sub);
      DecodePartition(r + half, c, sub);
      DecodePartition(r + half, c + half, sub);
      break;
    case Av1PartitionType::HorzA:
      DecodeBlock(r, c, split);
      DecodeBlock(r, c + half, split);
      DecodeBlock(r + half, c, sub);
      break;
    case Av1PartitionType::HorzB:
      DecodeBlock(r, c, sub);
      DecodeBlock(r + half, c, split);
      DecodeBlock(r + half, c + half, split);
      break;
    case Av1PartitionType::VertA:
      DecodeBlock(r, c, split);
      DecodeBlock(r + half, c, split);
      DecodeBlock(r, c + half, sub);
      break;
    case Av1PartitionType::VertB:
      DecodeBlock(r, c, sub);
      DecodeBlock(r, c + half, split);
      DecodeBlock(r + half, c + half, split);
      break;
    case Av1PartitionType::Horz4:
      for (int k = 0; k < 4; ++k)
        if (k < 3 || r + quarter * 3 < MiRows) DecodeBlock(r + quarter * k, c, sub);
      break;
    case Av1PartitionType::Vert4:
      for (int k = 0; k < 4; ++k)
        if (k < 3 || c + quarter * 3 < MiCols) DecodeBlock(r, c + quarter * k, sub);
      break;
  }
}

// The context says whether the neighbours are divided more finely than this block: 1 for a
// narrower block above, 2 for a lower one to the left, 3 for both. A neighbour that is not
// available adds nothing. The result refers to the tile's own table, not to a copy.
std::span<std::uint16_t> Av1FrameReconstructor::PartitionCdf(int r, int c, Av1BlockSize size, bool availU,
                                                             bool availL) {
  const int bsl = Log2(Av1Partition::Width4(size));
  const bool above = availU && Log2(Av1Partition::Width4(Read(r - 1, c, MiSizes, Av1BlockSize::Block4x4))) < bsl;
  const bool left = availL && Log2(Av1Partition::Height4(Read(r, c - 1, MiSizes, Av1BlockSize::Block4x4))) < bsl;
  const auto ctx = Z(2 * left + above);
  switch (bsl) {
    case 1: return Cdfs->PartitionW8[ctx];
    case 2: return Cdfs->PartitionW16[ctx];
    case 3: return Cdfs->PartitionW32[ctx];
    case 4: return Cdfs->PartitionW64[ctx];
    default: return Cdfs->PartitionW128[ctx];
  }
}

// Derives the split flag from the partition table by adding the probabilities of the types that
// count as a split at this frame edge. With psum = 8192 the first entry is 32768 - 8192 = 24576,
// so symbol 1, the split, has a quarter of the range.
bool Av1FrameReconstructor::ReadSplitOr(int r, int c, Av1BlockSize size, bool availU, bool availL, bool horizontal) {
  const std::span<std::uint16_t> p = PartitionCdf(r, c, size, availU, availL);
  // The last element is the adaptation counter and not a type. Small blocks have fewer types, and
  // prob gives 0 for those their table lacks.
  const int typen = static_cast<int>(p.size()) - 1;
  auto prob = [&](Av1PartitionType t) -> int {
    const int i = static_cast<int>(t);
    if (i >= typen) return 0;
    // The entries are cumulative, so one type's share is the difference to the entry before it.
    return p[Z(i)] - (i > 0 ? p[Z(i - 1)] : 0);
  };
  using P = Av1PartitionType;
  int psum;
  if (horizontal) {
    psum = prob(P::Vert) + prob(P::Split) + prob(P::HorzA) + prob(P::VertA) + prob(P::VertB);
    // Blocks of 128x128 have no four-strip shapes, so their table has no share to add.
    if (size != Av1BlockSize::Block128x128) psum += prob(P::Vert4);
  } else {
    psum = prob(P::Horz) + prob(P::Split) + prob(P::HorzA) + prob(P::HorzB) + prob(P::VertA);
    if (size != Av1BlockSize::Block128x128) psum += prob(P::Horz4);
  }
  std::uint16_t cdf[3] = {static_cast<std::uint16_t>(std::clamp(32768 - psum, 0, 32768)), 32768, 0};
  // A copy: the partition CDF itself is not adapted by this read.
  return SymbolDecoder->ReadSymbol(cdf) == 1;
}

void Av1FrameReconstructor::SetBlockState(int r, int c, Av1BlockSize size) {
  MiRow = r;
  MiCol = c;
  MiSize = size;
  const int bw4 = Av1Partition::Width4(size), bh4 = Av1Partition::Height4(size);
  // With subsampled chroma, several blocks one unit high or wide share a chroma block, and the one
  // at the odd position carries it. In 4:2:0 a 4x4 block at row 6 has no chroma, while one at row
  // 7, column 7 has.
  if (bh4 == 1 && SubsamplingY == 1 && (MiRow & 1) == 0)
    HasChroma = false;
  else if (bw4 == 1 && SubsamplingX == 1 && (MiCol & 1) == 0)
    HasChroma = false;
  else
    HasChroma = NumPlanes > 1;
  AvailU = IsInside(r - 1, c);
  AvailL = IsInside(r, c - 1);
  AvailUChroma = AvailU;
  AvailLChroma = AvailL;
  if (HasChroma) {
    // The shared chroma block begins one unit earlier than this luma block, so its neighbour lies
    // two units away.
    if (SubsamplingY == 1 && bh4 == 1) AvailUChroma = IsInside(r - 2, c);
    if (SubsamplingX == 1 && bw4 == 1) AvailLChroma = IsInside(r, c - 2);
  } else {
    AvailUChroma = AvailLChroma = false;
  }
}

// Mode info, transform size and residual must be read in this order, as each takes its symbols
// from the same stream. The values stored over the block's area become contexts for later blocks:
// YModes in IntraFrameYModeCdf, Skips in ReadSkip and MiSizes in PartitionCdf.
void Av1FrameReconstructor::DecodeBlock(int r, int c, Av1BlockSize size) {
  if (r >= MiRows || c >= MiCols) return;
  SetBlockState(r, c, size);
  IntraFrameModeInfo();
  ReadBlockTxSize();
  const int bw4 = Av1Partition::Width4(size), bh4 = Av1Partition::Height4(size);
  // A skipped block has no coefficients, so its contexts are cleared; otherwise later blocks would
  // see the values of earlier ones.
  if (Skip) ResetBlockContext(bw4, bh4);
  for (int y = 0; y < bh4; ++y) {
    StoreRow(r + y, c, bw4, YModes, YMode);
    if (HasChroma) StoreRow(r + y, c, bw4, UVModes, UVMode);
  }
  Residual();
  for (int y = 0; y < bh4; ++y) {
    StoreRow(r + y, c, bw4, Skips, static_cast<std::uint8_t>(Skip));
    StoreRow(r + y, c, bw4, MiSizes, MiSize);
  }
}

void Av1FrameReconstructor::IntraFrameModeInfo() {
  Skip = ReadSkip();
  ReadCdef();
  const Av1IntraMode dc = Av1IntraMode::DcPred;
  YMode = static_cast<Av1IntraMode>(SymbolDecoder->ReadSymbol(IntraFrameYModeCdf()));
  AngleDeltaY = ReadAngleDelta(YMode);
  UVMode = dc;
  // Chroma from luma keeps UVMode at DC and is marked by IsCfl alone, so the angle read below
  // returns 0 without consuming a symbol.
  IsCfl = false;
  AngleDeltaUV = 0;
  CflAlphaU = CflAlphaV = 0;
  if (HasChroma) {
    const auto y = Z(static_cast<int>(YMode));
    const int s = CflAllowed() ? SymbolDecoder->ReadSymbol(Cdfs->UvModeCflAllowed[y])
                               : SymbolDecoder->ReadSymbol(Cdfs->UvModeCflNotAllowed[y]);
    if (s == static_cast<int>(Av1IntraMode::UvCflPred)) {
      IsCfl = true;
      ReadCflAlphas();
    } else {
      UVMode = static_cast<Av1IntraMode>(s);
    }
    AngleDeltaUV = ReadAngleDelta(UVMode);
  }
  FilterIntraModeInfo();
}

bool Av1FrameReconstructor::ReadSkip() {
  const int ctx = (AvailU && Read(MiRow - 1, MiCol, Skips, std::uint8_t{0}) != 0) +
                  (AvailL && Read(MiRow, MiCol - 1, Skips, std::uint8_t{0}) != 0);
  return SymbolDecoder->ReadSymbol(Cdfs->Skip[Z(ctx)]) == 1;
}

// The index is stored once per 64x64 area, 16 units a side, and is read with the first block there
// that is not skipped; -1 marks an area still without one. It depends on Skip, so ReadSkip must
// run first.
void Av1FrameReconstructor::ReadCdef() {
  if (Skip || Header.CodedLossless || !Sequence.EnableCdef || Header.AllowIntrabc) return;
  // Rounds down to the start of the area: row 21 becomes 16.
  const int r0 = MiRow & ~15, c0 = MiCol & ~15;
  if (Read(r0, c0, CdefIdx, std::int8_t{0}) != -1) return;
  const auto wert = static_cast<std::int8_t>(SymbolDecoder->ReadLiteral(std::clamp(Header.CdefBits, 0, 3)));
  const int w4 = Av1Partition::Width4(MiSize), h4 = Av1Partition::Height4(MiSize);
  // A block larger than 64x64 covers several areas and fills them all: at 128x128, w4 is 32 and
  // the loops store four cells.
  for (int y = r0; y < r0 + h4; y += 16)
    for (int x = c0; x < c0 + w4; x += 16) Store(y, x, CdefIdx, wert);
}

int Av1FrameReconstructor::CdefAt(int row, int col) const { return Read(row, col, CdefIdx, std::int8_t{0}); }

std::span<std::uint16_t> Av1FrameReconstructor::IntraFrameYModeCdf() {
  const Av1IntraMode above = AvailU ? Read(MiRow - 1, MiCol, YModes, Av1IntraMode::DcPred) : Av1IntraMode::DcPred;
  const Av1IntraMode left = AvailL ? Read(MiRow, MiCol - 1, YModes, Av1IntraMode::DcPred) : Av1IntraMode::DcPred;
  // Both neighbour modes are reduced to context classes, which select the table as a * 5 + l. A
  // neighbour that is not available counts as DC.
  const int a = Av1IntraModeContext[static_cast<int>(above)], l = Av1IntraModeContext[static_cast<int>(left)];
  return Cdfs->IntraFrameYMode[Z(a * 5 + l)];
}

int Av1FrameReconstructor::ReadAngleDelta(Av1IntraMode mode) {
  if (B(MiSize) < B(Av1BlockSize::Block8x8) || !Directional(mode)) return 0;
  // The symbol is shifted to be centred on zero: 0 means -3 and 3 means no change.
  return SymbolDecoder->ReadSymbol(Cdfs->AngleDelta[Z(static_cast<int>(mode) - 1)]) - 3;
}

// In a lossless frame the chroma block must be exactly 4x4; otherwise neither luma side may exceed
// 32.
bool Av1FrameReconstructor::CflAllowed() const {
  if (Header.CodedLossless) {
    const auto s = PlaneResidualSize(MiSize, 1);
    return s && *s == Av1BlockSize::Block4x4;
  }
  return std::max(Av1Partition::Width(MiSize), Av1Partition::Height(MiSize)) <= 32;
}

// One symbol codes both signs as base-3 digits, with 0 for zero, 1 for negative and 2 for
// positive. Adding 1 leaves out the pair where both are zero. Symbol 4 gives s = 5, so U is
// negative and V positive; their magnitudes then use tables 2 and 4.
void Av1FrameReconstructor::ReadCflAlphas() {
  const int s = SymbolDecoder->ReadSymbol(Cdfs->CflSign.operator[](0)) + 1;
  const int signU = s / 3, signV = s % 3;
  CflAlphaU = CflAlphaV = 0;
  if (signU != 0) {
    const int a = 1 + SymbolDecoder->ReadSymbol(Cdfs->CflAlpha[Z((signU - 1) * 3 + signV)]);
    CflAlphaU = signU == 1 ? -a : a;
  }
  if (signV != 0) {
    const int a = 1 + SymbolDecoder->ReadSymbol(Cdfs->CflAlpha[Z((signV - 1) * 3 + signU)]);
    CflAlphaV = signV == 1 ? -a : a;
  }
}

// Both fields are reset first, so a block that does not qualify keeps nothing from the block
// before.
void Av1FrameReconstructor::FilterIntraModeInfo() {
  UseFilterIntra = false;
  FilterIntraMode = 0;
  if (Sequence.EnableFilterIntra && YMode == Av1IntraMode::DcPred &&
      std::max(Av1Partition::Width(MiSize), Av1Partition::Height(MiSize)) <= 32) {
    UseFilterIntra = SymbolDecoder->ReadSymbol(Cdfs->FilterIntra[Z(B(MiSize))]) == 1;
    if (UseFilterIntra) FilterIntraMode = SymbolDecoder->ReadSymbol(Cdfs->FilterIntraMode[0]);
  }
}

void Av1FrameReconstructor::ReadBlockTxSize() {
  ReadTxSize();
  const int bw4 = Av1Partition::Width4(MiSize), bh4 = Av1Partition::Height4(MiSize);
  // Stored over the whole block, because TxDepthContext of later blocks reads the sizes above and
  // to the left.
  for (int y = 0; y < bh4; ++y) StoreRow(MiRow + y, MiCol, bw4, TxSizes, TxSize);
}

void Av1FrameReconstructor::ReadTxSize() {
  if (Header.CodedLossless) {
    TxSize = Av1TransformSize::Tx4x4;
    return;
  }
  // Starts from the largest transform that fits the block, and each step of the coded depth
  // replaces it by the next smaller one in the split table. Without a coded depth the largest size
  // stays.
  const auto maxRect = static_cast<Av1TransformSize>(Av1MaxTxSizeRect[B(MiSize)]);
  TxSize = maxRect;
  if (B(MiSize) > B(Av1BlockSize::Block4x4) && Header.TxMode == 2) {
    const int klasse = std::min(Av1MaxTxDepth[B(MiSize)], 4) - 1;
    if (klasse < 0) return;
    const int ctx = TxDepthContext(maxRect);
    const int tiefe = SymbolDecoder->ReadSymbol(Cdfs->TxDepth[klasse][Z(ctx)]);
    for (int i = 0; i < tiefe; ++i) TxSize = static_cast<Av1TransformSize>(Av1SplitTxSize[static_cast<int>(TxSize)]);
  }
}

// Counts the neighbours whose transform is at least as large as this block's maximum, giving 0 to
// 2. An unavailable neighbour has size 0 and never counts.
int Av1FrameReconstructor::TxDepthContext(Av1TransformSize maxSize) const {
  const int aboveW =
      AvailU ? av1_hilfen::Groessen::Width(Read(MiRow - 1, MiCol, TxSizes, Av1TransformSize::Tx4x4)) : 0;
  const int leftH = AvailL ? av1_hilfen::Groessen::Height(Read(MiRow, MiCol - 1, TxSizes, Av1TransformSize::Tx4x4)) : 0;
  return (aboveW >= av1_hilfen::Groessen::Width(maxSize)) + (leftH >= av1_hilfen::Groessen::Height(maxSize));
}

void Av1FrameReconstructor::ResetBlockContext(int width4, int height4) {
  for (int p = 0; p < (HasChroma ? 3 : 1); ++p) {
    const int subX = SubX(p), subY = SubY(p);
    // The end is shifted as a sum, not the width alone: with MiCol = 3, width 1 and subsampling 1
    // the range runs from 1 to 2, whereas a shifted width would be 0 and leave it empty.
    CoefficientContext->Clear(p, MiCol >> subX, (MiCol + width4) >> subX, MiRow >> subY, (MiRow + height4) >> subY);
  }
}

}  // namespace ostrel::imaging
