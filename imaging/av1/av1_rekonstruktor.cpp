// The state of one intra frame: planes, per-4x4 maps, the block-decoded flags of the
// current superblock, and the block size rules the syntax shares.
#include <algorithm>
#include <sstream>

#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "imaging/av1/av1_tabellen_intern.h"

namespace ostrel::imaging {

using av1_hilfen::Z;

// Sets up and grows the storage of one frame's reconstruction, tracks which 4x4 units around and
// in the current superblock are decoded, and works out block sizes under partitioning. With
// backOnDemand the planes start without rows, and BackRows has to run before samples in a new row
// can be kept. The decoded flags are a grid per plane that ClearBlockDecodedFlags rebuilds for a
// superblock; after that the setters mark units and BlockDecoded answers, with rows and columns
// counted from the superblock's corner and starting at -1.
int Av1Partition::Width4(Av1BlockSize b) noexcept {
  const auto i = static_cast<int>(b);
  return i < 22 ? Av1Num4x4BlocksWide[i] : 0;
}
int Av1Partition::Height4(Av1BlockSize b) noexcept {
  const auto i = static_cast<int>(b);
  return i < 22 ? Av1Num4x4BlocksHigh[i] : 0;
}
int Av1Partition::Width(Av1BlockSize b) noexcept { return 4 * Width4(b); }
int Av1Partition::Height(Av1BlockSize b) noexcept { return 4 * Height4(b); }

std::optional<Av1BlockSize> Av1Partition::Find(int width, int height) noexcept {
  for (int i = 0; i < 22; ++i)
    if (Av1Num4x4BlocksWide[i] * 4 == width && Av1Num4x4BlocksHigh[i] * 4 == height)
      return static_cast<Av1BlockSize>(i);
  return std::nullopt;
}

// Only square blocks are partitioned; the A and B types need a block of at least
// 16x16 (the 8x8 entries of the table are never reached: an 8x8 CDF has four symbols).
Av1BlockSize Av1Partition::Subsize(Av1PartitionType partition, Av1BlockSize size) noexcept {
  const int w = Width(size), h = Height(size);
  if (w == 0 || w != h) return Av1BlockSize::BlockInvalid;
  int sw = w, sh = h;
  bool ab = false;
  switch (partition) {
    case Av1PartitionType::None: break;
    case Av1PartitionType::HorzA:
    case Av1PartitionType::HorzB: ab = true; [[fallthrough]];
    case Av1PartitionType::Horz: sh = h / 2; break;
    case Av1PartitionType::VertA:
    case Av1PartitionType::VertB: ab = true; [[fallthrough]];
    case Av1PartitionType::Vert: sw = w / 2; break;
    case Av1PartitionType::Split: sw = w / 2; sh = h / 2; break;
    case Av1PartitionType::Horz4: sh = h / 4; break;
    case Av1PartitionType::Vert4: sw = w / 4; break;
  }
  if (sw < 4 || sh < 4) return Av1BlockSize::BlockInvalid;
  // An A or B partition mixes a half with two quarter squares. Only the half is returned, so the
  // quarter's size is checked here.
  if (ab && (w < 16 || !Find(w / 2, h / 2))) return Av1BlockSize::BlockInvalid;
  // The halved or quartered size can still be missing from the table: Horz4 of 128x128 asks for
  // 128x32, which is no AV1 block size, and yields BlockInvalid.
  const auto b = Find(sw, sh);
  return b ? *b : Av1BlockSize::BlockInvalid;
}

std::string Av1FrameReconstructor::TxGeometry::ToString() const {
  std::ostringstream s;
  s << "TxGeometry { Inside = " << (Inside ? "true" : "false") << ", StartX = " << StartX << ", StartY = " << StartY
    << ", Row = " << Row << ", Col = " << Col << ", SubBlockMiRow = " << SubBlockMiRow
    << ", SubBlockMiCol = " << SubBlockMiCol << ", StepX = " << StepX << ", StepY = " << StepY << ", MaxX = " << MaxX
    << ", MaxY = " << MaxY << " }";
  return s.str();
}

Av1FrameReconstructor::Av1FrameReconstructor(const Av1SequenceHeader& sequence, const Av1FrameHeader& header,
                                             bool backOnDemand)
    : Sequence(sequence), Header(header) {
  NumPlanes = sequence.Monochrome ? 1 : 3;
  SubsamplingX = sequence.Monochrome ? 1 : sequence.SubsamplingX;
  SubsamplingY = sequence.Monochrome ? 1 : sequence.SubsamplingY;
  BitDepth = sequence.BitDepth;
  // At least one unit each way, so that no plane gets width 0, by which BackedRows divides; a
  // single unit halved for chroma still leaves 4 >> 1 = 2 samples.
  MiCols = std::max(1, header.MiCols);
  MiRows = std::max(1, header.MiRows);
  SuperblockSize = sequence.Use128x128Superblock ? Av1BlockSize::Block128x128 : Av1BlockSize::Block64x64;
  SuperblockSize4 = sequence.Use128x128Superblock ? 32 : 16;
  for (int p = 0; p < NumPlanes; ++p) {
    const int breite = (MiCols * 4) >> SubX(p), hoehe = (MiRows * 4) >> SubY(p);
    // Every sample of an 8-bit frame is clipped to 8 bits before it is stored: a byte holds it.
    const auto art = BitDepth <= 8 ? Av1FramePlane::Art::Bits8 : Av1FramePlane::Art::Bits16;
    Planes.push_back(backOnDemand ? std::make_shared<Av1FramePlane>(breite, hoehe, 0, art)
                                  : std::make_shared<Av1FramePlane>(breite, hoehe, art));
  }
  AllocateRestoration();
  // The per-transform-block buffers at their largest, so that no block allocates.
  kanteOben_.reserve(128);
  kanteLinks_.reserve(128);
  cflAc_.reserve(32 * 32);
  koeffizienten_.resize(32 * 32);
  vorhersage_.resize(64 * 64);
  kantenSpeicher_.resize(3 * (2 * 128 + 10 + 2 * 64));
  dequantisiert_.resize(32 * 32);
  rest_.reserve(64 * 64);
}

void Av1FrameReconstructor::BackRows(int miRowEnd) {
  miRowEnd = std::clamp(miRowEnd, 0, MiRows);
  // With MiRows = 270 and calls at 16, 32, 48 and so on, the maps grow to 16 rows, then to max(32,
  // 8 * 16) = 128, then at 144 to all 270; the calls between leave them alone.
  if (miRowEnd > kartenZeilen_) {
    // The maps in the planes' steps: rows within eight times those reached.
    kartenZeilen_ = std::min(MiRows, std::max(miRowEnd, 8 * kartenZeilen_));
    const std::size_t n = static_cast<std::size_t>(kartenZeilen_) * static_cast<std::size_t>(MiCols);
    // Store may already have grown a map past n, and an unchecked resize would cut those rows off.
    // New entries take the map's Anfang, which is what Read gives for rows not yet held.
    auto wachse = [n](auto& karte) {
      if (karte.Werte.size() < n) karte.Werte.resize(n, karte.Anfang);
    };
    wachse(YModes), wachse(UVModes), wachse(MiSizes), wachse(Skips), wachse(TxSizes), wachse(TxTypes);
    for (int p = 0; p < NumPlanes; ++p) wachse(LoopfilterTxSizes[Z(p)]);
    wachse(CdefIdx);
  }
  for (int p = 0; p < NumPlanes; ++p) {
    Av1FramePlane& e = *Planes[Z(p)];
    const int noetig = std::min(e.Height(), (miRowEnd * 4) >> SubY(p));
    const int belegt = e.BackedRows();
    if (noetig <= belegt) continue;
    // Few steps (a legal frame reallocates each plane at most three times) whose size
    // stays within eight times what the tiles have reached.
    e.Back(std::min(e.Height(), std::max(noetig, 8 * belegt)));
  }
}

int Av1FrameReconstructor::Log2(int n) noexcept { return Av1TransformSizeInfo::Log2(n); }

void Av1FrameReconstructor::ClearBlockDecodedFlags(int row, int col) {
  for (int p = 0; p < NumPlanes; ++p) {
    const int subX = SubX(p), subY = SubY(p);
    // Two more than the superblock each way, for index -1 and the one just past the end: a 64x64
    // superblock halved for chroma has 16 >> 1 = 8 units and so 10 x 10 flags.
    const int zeilen = (SuperblockSize4 >> subY) + 2, spalten = (SuperblockSize4 >> subX) + 2;
    auto& f = blockDecoded_[Z(p)];
    f.assign(Z(zeilen * spalten), 0);
    blockDecodedCols_[Z(p)] = spalten;
    // Units left to the tile's edges, so the tile bounds must be set before this runs. With 10
    // luma units left in a 16-unit superblock, the row above starts as decoded for x = -1 to 9
    // only.
    const int breite4 = (MiColEnd - col) >> subX, hoehe4 = (MiRowEnd - row) >> subY;
    for (int y = -1; y <= (SuperblockSize4 >> subY); ++y)
      for (int x = -1; x <= (SuperblockSize4 >> subX); ++x) {
        const bool an = (y < 0 && x < breite4) || (x < 0 && y < hoehe4);
        f[Z((y + 1) * spalten + x + 1)] = an ? 1 : 0;
      }
    // The unit below and to the left belongs to a superblock that comes later in raster order, so
    // it is cleared even where the tile goes on below.
    f[Z(((SuperblockSize4 >> subY) + 1) * spalten)] = 0;
  }
}

bool Av1FrameReconstructor::BlockDecoded(int plane, int row, int col) const {
  if (plane < 0 || plane >= NumPlanes) return false;
  const auto& f = blockDecoded_[Z(plane)];
  const int spalten = blockDecodedCols_[Z(plane)];
  // The column is tested here because one too large would land in the next row's flags; a row too
  // far down shows up as an index past the end. Before the first ClearBlockDecodedFlags spalten is
  // 0.
  if (spalten == 0 || row < -1 || col < -1 || col + 1 >= spalten) return false;
  const auto i = Z((row + 1) * spalten + col + 1);
  return i < f.size() && f[i] != 0;
}

void Av1FrameReconstructor::SetBlockDecodedRow(int plane, int row, int col, int count) {
  if (plane < 0 || plane >= NumPlanes) return;
  auto& f = blockDecoded_[Z(plane)];
  const int spalten = blockDecodedCols_[Z(plane)];
  // The end is exclusive and the last valid column is spalten - 2: with 18 columns, col = 14 and
  // count = 8 it becomes 17, so 14 to 16 are marked and nothing spills into the next row.
  const int von = std::max(col, -1), bis = std::min(col + count, spalten - 1);
  if (spalten == 0 || row < -1 || von >= bis) return;
  const auto i = Z((row + 1) * spalten + von + 1);
  if (i >= f.size()) return;
  std::fill_n(f.begin() + static_cast<std::ptrdiff_t>(i),
              std::min<std::size_t>(Z(bis - von), f.size() - i), std::uint8_t{1});
}

void Av1FrameReconstructor::SetBlockDecoded(int plane, int row, int col) {
  if (plane < 0 || plane >= NumPlanes) return;
  auto& f = blockDecoded_[Z(plane)];
  const int spalten = blockDecodedCols_[Z(plane)];
  if (spalten == 0 || row < -1 || col < -1 || col + 1 >= spalten) return;
  const auto i = Z((row + 1) * spalten + col + 1);
  if (i < f.size()) f[i] = 1;
}

}  // namespace ostrel::imaging
