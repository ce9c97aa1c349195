// uncompressed_header of a reduced-still-picture frame: show_existing_frame 0, a shown
// key frame without size override, reference frames, frame ids or decoder model. Other
// frames need the reference management this decoder does not have.
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {

namespace {

constexpr std::int32_t Waehlen = 2;
// Both tile limits are in luma samples. ReadTileInfo shifts them into superblocks: with 64x64
// superblocks they become 64 columns and 2304 superblocks, with 128x128 ones 32 and 576.
constexpr std::int64_t MaxTileWidth = 4096;
constexpr std::int64_t MaxTileArea = 4096 * 2304;
constexpr std::int32_t MaxTileCols = 64;
constexpr std::int32_t MaxTileRows = 64;
constexpr std::int32_t RestorationTileSizeMax = 256;
// These deltas hold unless the header codes replacements. Index 0 belongs to the intra reference,
// which is the one an intra frame uses.
constexpr std::array<std::int32_t, 8> StandardRefDeltas = {1, 0, 0, 0, -1, 0, -1, -1};

// The widest field read through this helper has 16 bits, so the cast cannot turn a value negative.
std::int32_t Bits(Av1BitReader& r, std::int32_t n) { return static_cast<std::int32_t>(r.Read(n)); }

}  // namespace

// Returns the smallest k for which blkSize << k reaches `target`: TileLog2(1, 5) is 3 and
// TileLog2(64, 30) is 0. The bound of 32 ends the loop even if the shifted value never gets there.
std::int32_t Av1FrameHeader::TileLog2(std::int64_t blkSize, std::int64_t target) {
  std::int32_t k = 0;
  while (k < 32 && (blkSize << k) < target) ++k;
  return k;
}

Av1TileInfo Av1FrameHeader::ReadTileInfo(Av1BitReader& r, std::int32_t miCols, std::int32_t miRows, bool use128) {
  Av1TileInfo t;
  // Mi units are 4 samples wide, so a superblock spans 16 or 32 of them and a partial one at the
  // edge counts in full. A width of 1920 samples has 480 units, which is 30 superblocks of 64 or
  // 15 of 128.
  const std::int64_t sbCols = use128 ? (miCols + 31) >> 5 : (miCols + 15) >> 4;
  const std::int64_t sbRows = use128 ? (miRows + 31) >> 5 : (miRows + 15) >> 4;
  const std::int32_t sbShift = use128 ? 5 : 4;
  // `sbShift` is the superblock size in mi units as a power of two; adding 2 converts it to
  // samples, 6 or 7.
  const std::int32_t sbSize = sbShift + 2;
  const std::int64_t maxTileWidthSb = MaxTileWidth >> sbSize;
  std::int64_t maxTileAreaSb = MaxTileArea >> (2 * sbSize);
  const std::int32_t minLog2TileCols = TileLog2(maxTileWidthSb, sbCols);
  const std::int32_t maxLog2TileCols = TileLog2(1, std::min<std::int64_t>(sbCols, MaxTileCols));
  const std::int32_t maxLog2TileRows = TileLog2(1, std::min<std::int64_t>(sbRows, MaxTileRows));
  // The tile count must satisfy both the width and the area limit. A frame of 8192x4608 has 128 by
  // 72 superblocks of 64, 9216 in all: the width asks for one doubling, the area of 2304 for two,
  // so the result is 2.
  const std::int32_t minLog2Tiles = std::max(minLog2TileCols, TileLog2(maxTileAreaSb, sbRows * sbCols));
  if (r.Read(1)) {  // uniform_tile_spacing_flag
    // Counting starts at the smallest permitted split and each 1 bit doubles it. A 0 bit ends the
    // count, but at the maximum no bit is read at all, so testing the limit after the read would
    // consume a bit of the next field.
    t.TileColsLog2 = minLog2TileCols;
    while (t.TileColsLog2 < maxLog2TileCols && r.Read(1)) ++t.TileColsLog2;
    // The width is rounded up, so there can be fewer tiles than 1 << TileColsLog2. Five
    // superblocks at log2 2 give a width of 2 and starts at 0, 2 and 4: three tiles, while
    // TileColsLog2 stays 2.
    const std::int64_t tileWidthSb = (sbCols + (std::int64_t{1} << t.TileColsLog2) - 1) >> t.TileColsLog2;
    for (std::int64_t start = 0; start < sbCols; start += tileWidthSb) {
      t.MiColStarts.push_back(static_cast<std::int32_t>(start << sbShift));
    }
    t.TileCols = static_cast<std::int32_t>(t.MiColStarts.size());
    // The closing entry is the frame edge, so tile i spans entries i to i + 1, and the last tile
    // may end inside a superblock. TileCols has to be taken before this push.
    t.MiColStarts.push_back(miCols);
    // The rows must supply the splits that the columns left open: with minLog2Tiles 2 and one
    // column doubling, at least one row doubling is required.
    const std::int32_t minLog2TileRows = std::max(minLog2Tiles - t.TileColsLog2, 0);
    t.TileRowsLog2 = minLog2TileRows;
    while (t.TileRowsLog2 < maxLog2TileRows && r.Read(1)) ++t.TileRowsLog2;
    const std::int64_t tileHeightSb = (sbRows + (std::int64_t{1} << t.TileRowsLog2) - 1) >> t.TileRowsLog2;
    for (std::int64_t start = 0; start < sbRows; start += tileHeightSb) {
      t.MiRowStarts.push_back(static_cast<std::int32_t>(start << sbShift));
    }
    t.TileRows = static_cast<std::int32_t>(t.MiRowStarts.size());
    t.MiRowStarts.push_back(miRows);
  } else {
    std::int64_t widest = 0;
    for (std::int64_t start = 0; start < sbCols;) {
      t.MiColStarts.push_back(static_cast<std::int32_t>(start << sbShift));
      const std::int64_t maxWidth = std::min(sbCols - start, maxTileWidthSb);
      // The coded value is below `maxWidth`, so the size lies between 1 and `maxWidth`. Each pass
      // therefore advances and none goes past the last superblock.
      const std::int64_t size = std::int64_t{r.ReadNonSymmetric(static_cast<std::uint32_t>(maxWidth))} + 1;
      widest = std::max(widest, size);
      start += size;
    }
    t.TileCols = static_cast<std::int32_t>(t.MiColStarts.size());
    t.MiColStarts.push_back(miCols);
    t.TileColsLog2 = TileLog2(1, t.TileCols);
    // With explicit sizes the area limit is derived again from the frame. For 9216 superblocks and
    // minLog2Tiles 2 it is 9216 >> 3 = 1152, so a widest tile of 64 allows rows 18 superblocks
    // high. The lower bound of 1 keeps the row loop moving when the division gives 0.
    maxTileAreaSb = minLog2Tiles > 0 ? (sbRows * sbCols) >> (minLog2Tiles + 1) : sbRows * sbCols;
    const std::int64_t maxTileHeightSb = std::max<std::int64_t>(maxTileAreaSb / widest, 1);
    for (std::int64_t start = 0; start < sbRows;) {
      t.MiRowStarts.push_back(static_cast<std::int32_t>(start << sbShift));
      const std::int64_t maxHeight = std::min(sbRows - start, maxTileHeightSb);
      start += std::int64_t{r.ReadNonSymmetric(static_cast<std::uint32_t>(maxHeight))} + 1;
    }
    t.TileRows = static_cast<std::int32_t>(t.MiRowStarts.size());
    t.MiRowStarts.push_back(miRows);
    t.TileRowsLog2 = TileLog2(1, t.TileRows);
  }
  // A single tile has neither field in the stream, so the context tile id and TileSizeBytes both
  // stay 0. Otherwise the size field takes 1 to 4 bytes.
  if (t.TileColsLog2 > 0 || t.TileRowsLog2 > 0) {
    t.ContextUpdateTileId = Bits(r, t.TileRowsLog2 + t.TileColsLog2);
    t.TileSizeBytes = Bits(r, 2) + 1;
  }
  return t;
}

// One bit says whether a delta follows; the seven-bit signed value covers -64 to 63.
std::int32_t Av1FrameHeader::ReadDeltaQ(Av1BitReader& r) { return r.Read(1) ? r.ReadSigned(7) : 0; }

Av1QuantizationParams Av1FrameHeader::ReadQuantizationParams(Av1BitReader& r, bool monochrome, bool separateUvDeltaQ) {
  Av1QuantizationParams q;
  q.BaseQIdx = Bits(r, 8);
  q.DeltaQYDc = ReadDeltaQ(r);
  if (!monochrome) {
    // The short circuit matters: the bit exists only when the sequence allows separate chroma
    // deltas. Without it V takes over the values of U.
    const bool diffUv = separateUvDeltaQ && r.Read(1);
    q.DeltaQUDc = ReadDeltaQ(r);
    q.DeltaQUAc = ReadDeltaQ(r);
    if (diffUv) {
      q.DeltaQVDc = ReadDeltaQ(r);
      q.DeltaQVAc = ReadDeltaQ(r);
    } else {
      q.DeltaQVDc = q.DeltaQUDc;
      q.DeltaQVAc = q.DeltaQUAc;
    }
  }
  q.UsingQmatrix = r.Read(1);
  if (q.UsingQmatrix) {
    q.QmY = Bits(r, 4);
    // Unlike the chroma deltas, the U level is coded for monochrome as well. Skipping it there
    // would shift every later field.
    q.QmU = Bits(r, 4);
    q.QmV = separateUvDeltaQ ? Bits(r, 4) : q.QmU;
  }
  return q;
}

Av1Segmentation Av1FrameHeader::ReadSegmentationParams(Av1BitReader& r) {
  Av1Segmentation s;
  s.Enabled = r.Read(1);
  // A disabled segmentation leaves all features off and all data zero, which IsCodedLossless and
  // other readers can use without a special case.
  if (!s.Enabled) return s;
  // Without a reference frame the map and the data are always updated.
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      s.FeatureEnabled[i][j] = r.Read(1);
      if (!s.FeatureEnabled[i][j]) continue;
      const std::int32_t bits = Av1SegmentationFeatureBits[j];
      const std::int32_t limit = Av1SegmentationFeatureMax[j];
      if (Av1SegmentationFeatureSigned[j]) {
        // A signed feature carries one more bit for its sign. Values beyond the feature's range
        // are clamped instead of rejected.
        s.FeatureData[i][j] = std::clamp(r.ReadSigned(1 + bits), -limit, limit);
      } else {
        s.FeatureData[i][j] = std::clamp(Bits(r, bits), 0, limit);
      }
    }
  }
  return s;
}

// The frame is lossless only if all eight segments reach qindex 0 and no delta is set. BaseQIdx 10
// qualifies when every segment has feature 0 enabled with -10; one segment without it keeps 10 and
// makes the result false. With segmentation off, each pass tests BaseQIdx itself.
bool Av1FrameHeader::IsCodedLossless(const Av1QuantizationParams& q, const Av1Segmentation& s) {
  for (int seg = 0; seg < 8; ++seg) {
    std::int32_t qindex = q.BaseQIdx;
    if (s.Enabled && s.FeatureEnabled[seg][0]) qindex = std::clamp(q.BaseQIdx + s.FeatureData[seg][0], 0, 255);
    if (qindex != 0 || q.DeltaQYDc != 0 || q.DeltaQUAc != 0 || q.DeltaQUDc != 0 || q.DeltaQVAc != 0 ||
        q.DeltaQVDc != 0) {
      return false;
    }
  }
  return true;
}

Av1LoopFilterParams Av1FrameHeader::ReadLoopFilterParams(Av1BitReader& r, bool codedLossless, bool allowIntrabc,
                                                         bool monochrome) {
  Av1LoopFilterParams l;
  l.RefDeltas = StandardRefDeltas;
  // The stream holds no loop filter fields in these cases, so nothing may be read. The levels stay
  // 0 and the standard deltas are returned.
  if (codedLossless || allowIntrabc) return l;
  l.Level[0] = Bits(r, 6);
  l.Level[1] = Bits(r, 6);
  // Chroma levels are coded only if at least one luma level is nonzero; otherwise they remain 0.
  if (!monochrome && (l.Level[0] || l.Level[1])) {
    l.Level[2] = Bits(r, 6);
    l.Level[3] = Bits(r, 6);
  }
  l.Sharpness = Bits(r, 3);
  l.DeltaEnabled = r.Read(1);
  // The second bit announces updates. Without it the standard deltas stay in force, and with it
  // each delta has its own bit, so those not marked keep their standard value.
  if (l.DeltaEnabled && r.Read(1)) {
    for (int i = 0; i < 8; ++i) {
      if (r.Read(1)) l.RefDeltas[i] = r.ReadSigned(7);
    }
    for (int i = 0; i < 2; ++i) {
      // The values are dropped but must be read, or the fields after them would start at the wrong
      // bit.
      if (r.Read(1)) r.ReadSigned(7);  // mode deltas: no inter modes here
    }
  }
  return l;
}

Av1CdefParams Av1FrameHeader::ReadCdefParams(Av1BitReader& r, bool codedLossless, bool allowIntrabc, bool enableCdef,
                                             bool monochrome) {
  Av1CdefParams c;
  if (codedLossless || allowIntrabc || !enableCdef) {
    // One zero strength in each list matches Bits = 0, which stands for 1 << 0 entries, so index 0
    // is valid even when nothing was coded.
    c.YPri = c.YSec = c.UvPri = c.UvSec = {0};
    return c;
  }
  // Damping lies between 3 and 6, and the two bits after it select 1, 2, 4 or 8 strength sets.
  c.Damping = Bits(r, 2) + 3;
  c.Bits = Bits(r, 2);
  const std::int32_t n = 1 << c.Bits;
  c.YPri.assign(n, 0);
  c.YSec.assign(n, 0);
  c.UvPri.assign(n, 0);
  c.UvSec.assign(n, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    c.YPri[i] = Bits(r, 4);
    c.YSec[i] = Bits(r, 2);
    // The two-bit secondary strength means 0, 1, 2 or 4, so code 3 is replaced before anyone uses
    // it.
    if (c.YSec[i] == 3) c.YSec[i] = 4;
    if (!monochrome) {
      c.UvPri[i] = Bits(r, 4);
      c.UvSec[i] = Bits(r, 2);
      if (c.UvSec[i] == 3) c.UvSec[i] = 4;
    }
  }
  return c;
}

Av1RestorationParams Av1FrameHeader::ReadRestorationParams(Av1BitReader& r, bool allLossless, bool allowIntrabc,
                                                           const Av1SequenceHeader& seq) {
  Av1RestorationParams p;
  // The test is on `allLossless`, not on coded lossless: a lossless frame with super-resolution
  // still carries these fields. On return the types are None and the sizes 0.
  if (allLossless || allowIntrabc || !seq.EnableRestoration) return p;
  bool benutzt = false, chroma = false;
  const int ebenen = seq.Monochrome ? 1 : 3;
  for (int i = 0; i < ebenen; ++i) {
    // The coded two-bit numbers are ordered differently from the enum, so the table has to
    // translate them before the cast.
    p.Types[i] = static_cast<Av1RestorationType>(Av1RemapLrType[r.Read(2)]);
    if (p.Types[i] != Av1RestorationType::None) {
      benutzt = true;
      if (i > 0) chroma = true;
    }
  }
  if (!benutzt) return p;
  // `shift` ends as 0, 1 or 2 for units of 64, 128 or 256. With 128x128 superblocks one bit
  // chooses between 128 and 256. Otherwise 0 means 64, and a second bit follows only after a 1: 10
  // gives 128 and 11 gives 256.
  std::int32_t shift = Bits(r, 1);
  if (seq.Use128x128Superblock) {
    ++shift;
  } else if (shift) {
    shift += Bits(r, 1);
  }
  p.Sizes[0] = RestorationTileSizeMax >> (2 - shift);
  // The bit for halved chroma units exists only with 4:2:0 and a restored chroma plane. A luma
  // size of 256 with this bit set gives 128 for both chroma planes.
  const std::int32_t uvShift = (seq.SubsamplingX && seq.SubsamplingY && chroma) ? Bits(r, 1) : 0;
  p.Sizes[1] = p.Sizes[0] >> uvShift;
  p.Sizes[2] = p.Sizes[0] >> uvShift;
  return p;
}

Av1FilmGrain Av1FrameHeader::ReadFilmGrainParams(Av1BitReader& r, const Av1SequenceHeader& seq) {
  // A shown key frame: apply_grain was read by the caller, update_grain is implied and
  // there is no reference index.
  Av1FilmGrain g;
  g.GrainSeed = Bits(r, 16);
  const std::int32_t numY = Bits(r, 4);
  for (std::int32_t i = 0; i < numY; ++i) {
    g.PointYValue.push_back(Bits(r, 8));
    g.PointYScaling.push_back(Bits(r, 8));
  }
  g.ChromaScalingFromLuma = seq.Monochrome ? false : r.Read(1) != 0;
  std::int32_t numCb = 0, numCr = 0;
  // Chroma points are absent for monochrome, when chroma follows the luma scaling, and for 4:2:0
  // without luma points. The counts then stay 0 and steer the conditional blocks below.
  if (!(seq.Monochrome || g.ChromaScalingFromLuma || (seq.SubsamplingX == 1 && seq.SubsamplingY == 1 && numY == 0))) {
    numCb = Bits(r, 4);
    for (std::int32_t i = 0; i < numCb; ++i) {
      g.PointCbValue.push_back(Bits(r, 8));
      g.PointCbScaling.push_back(Bits(r, 8));
    }
    numCr = Bits(r, 4);
    for (std::int32_t i = 0; i < numCr; ++i) {
      g.PointCrValue.push_back(Bits(r, 8));
      g.PointCrScaling.push_back(Bits(r, 8));
    }
  }
  g.GrainScalingMinus8 = Bits(r, 2);
  g.ArCoeffLag = Bits(r, 2);
  // The lag fixes the number of coefficients: lag 3 gives 2 * 3 * 4 = 24 for luma. Chroma has one
  // more when luma points exist, hence 25, for the contribution of the luma grain.
  const std::int32_t numPosLuma = 2 * g.ArCoeffLag * (g.ArCoeffLag + 1);
  std::int32_t numPosChroma = numPosLuma;
  if (numY) {
    numPosChroma = numPosLuma + 1;
    for (std::int32_t i = 0; i < numPosLuma; ++i) g.ArCoeffsYPlus128.push_back(Bits(r, 8));
  }
  // Chroma scaled from luma has no points of its own but still has coefficients, so testing
  // `numCb` alone would miss them.
  if (g.ChromaScalingFromLuma || numCb) {
    for (std::int32_t i = 0; i < numPosChroma; ++i) g.ArCoeffsCbPlus128.push_back(Bits(r, 8));
  }
  if (g.ChromaScalingFromLuma || numCr) {
    for (std::int32_t i = 0; i < numPosChroma; ++i) g.ArCoeffsCrPlus128.push_back(Bits(r, 8));
  }
  g.ArCoeffShiftMinus6 = Bits(r, 2);
  g.GrainScaleShift = Bits(r, 2);
  // The multipliers and the offset belong to coded points only; chroma scaled from luma does not
  // have them.
  if (numCb) {
    g.CbMult = Bits(r, 8);
    g.CbLumaMult = Bits(r, 8);
    g.CbOffset = Bits(r, 9);
  }
  if (numCr) {
    g.CrMult = Bits(r, 8);
    g.CrLumaMult = Bits(r, 8);
    g.CrOffset = Bits(r, 9);
  }
  g.OverlapFlag = r.Read(1);
  g.ClipToRestrictedRange = r.Read(1);
  return g;
}

// The steps follow the bit order of the stream and share one reader, so each begins where the
// previous one stopped. Later steps also depend on earlier results: intra block copy and
// losslessness decide whether the filter fields exist at all.
Av1FrameHeader Av1FrameHeader::Parse(Av1Bytes payload, std::int64_t length, const Av1SequenceHeader* sequence) {
  if (sequence == nullptr) throw NullArgumentFehler("sequence");
  const Av1SequenceHeader& seq = *sequence;
  if (!seq.ReducedStillPictureHeader) {
    throw NichtUnterstuetzt(
        "AV1: Nur der Einzelbild-Rahmenkopf (reduced_still_picture_header) ist umgesetzt; ein Bewegtbild braucht die "
        "Bezugsbild-Verwaltung, die hier fehlt.");
  }
  // A negative length gives an empty reader, and one beyond the span is cut to it, so `first` is
  // never asked for more than there is.
  length = std::clamp<std::int64_t>(length, 0, static_cast<std::int64_t>(payload.size()));
  Av1BitReader r(payload.first(static_cast<std::size_t>(length)));
  Av1FrameHeader h;
  // 1. Tools and order hint.
  h.DisableCdfUpdate = r.Read(1);
  h.AllowScreenContentTools = seq.ForceScreenContentTools == Waehlen ? r.Read(1) != 0 : seq.ForceScreenContentTools != 0;
  // The integer motion vector bit is present only under these two conditions. Its value is not
  // kept, but its place has to be passed.
  if (h.AllowScreenContentTools && seq.ForceIntegerMv == Waehlen) r.Skip(1);
  r.Skip(seq.OrderHintBits);
  // 2. Frame size with super-resolution.
  h.UpscaledWidth = seq.MaxFrameWidth;
  h.FrameHeight = seq.MaxFrameHeight;
  // A denominator of 8 means no scaling; the three coded bits give 9 to 16.
  std::int32_t nenner = 8;
  if (seq.EnableSuperres && r.Read(1)) nenner = Bits(r, 3) + 9;
  // The division rounds to nearest: a width of 1920 becomes 1707 with denominator 9 and 960 with
  // 16. The 64-bit product cannot overflow.
  h.FrameWidth = static_cast<std::int32_t>((std::int64_t{h.UpscaledWidth} * 8 + nenner / 2) / nenner);
  // This must come before ReadTileInfo, which needs at least one superblock each way: with none,
  // `widest` would stay 0 and be used as a divisor.
  if (h.FrameWidth <= 0 || h.FrameHeight <= 0) throw BeschaedigteDaten("AV1: Die Bildmasse des Rahmens sind unbrauchbar.");
  // The size is rounded up to 8 samples and counted in units of 4, so both counts are even. A
  // width of 1001 gives 126 blocks of 8 and MiCols 252.
  h.MiCols = 2 * ((h.FrameWidth + 7) >> 3);
  h.MiRows = 2 * ((h.FrameHeight + 7) >> 3);
  // 3. Render size.
  if (r.Read(1)) {
    h.RenderWidth = Bits(r, 16) + 1;
    h.RenderHeight = Bits(r, 16) + 1;
  } else {
    // The default render width is the width after upscaling, not the smaller coded width.
    h.RenderWidth = h.UpscaledWidth;
    h.RenderHeight = h.FrameHeight;
  }
  // 4. Intra block copy.
  if (h.AllowScreenContentTools && h.UpscaledWidth == h.FrameWidth) h.AllowIntrabc = r.Read(1);
  // 5. Tiles.
  Av1TileInfo t = ReadTileInfo(r, h.MiCols, h.MiRows, seq.Use128x128Superblock);
  h.MiColStarts = std::move(t.MiColStarts);
  h.MiRowStarts = std::move(t.MiRowStarts);
  h.TileCols = t.TileCols;
  h.TileRows = t.TileRows;
  h.TileColsLog2 = t.TileColsLog2;
  h.TileRowsLog2 = t.TileRowsLog2;
  h.ContextUpdateTileId = t.ContextUpdateTileId;
  h.TileSizeBytes = t.TileSizeBytes;
  // 6. Quantisation.
  const Av1QuantizationParams q = ReadQuantizationParams(r, seq.Monochrome, seq.SeparateUvDeltaQ);
  h.BaseQIdx = q.BaseQIdx;
  h.DeltaQYDc = q.DeltaQYDc;
  h.DeltaQUDc = q.DeltaQUDc;
  h.DeltaQUAc = q.DeltaQUAc;
  h.DeltaQVDc = q.DeltaQVDc;
  h.DeltaQVAc = q.DeltaQVAc;
  h.UsingQmatrix = q.UsingQmatrix;
  h.QmY = q.QmY;
  h.QmU = q.QmU;
  h.QmV = q.QmV;
  // 7. Segmentation.
  h.Segmentation = ReadSegmentationParams(r);
  // 8. Delta q and delta lf.
  if (h.BaseQIdx > 0) h.DeltaQPresent = r.Read(1);
  // With BaseQIdx 0 the presence bit is not read, so this block is skipped. Loop filter deltas
  // depend on the q deltas and are left out under intra block copy, where the loop filter fields
  // are absent too.
  if (h.DeltaQPresent) {
    h.DeltaQRes = Bits(r, 2);
    if (!h.AllowIntrabc) h.DeltaLfPresent = r.Read(1);
    if (h.DeltaLfPresent) {
      h.DeltaLfRes = Bits(r, 2);
      h.DeltaLfMulti = r.Read(1);
    }
  }
  // 9. Lossless.
  h.CodedLossless = IsCodedLossless(q, h.Segmentation);
  // Super-resolution resamples the decoded picture, so a lossless coded frame counts as lossless
  // overall only if its width is unchanged.
  h.AllLossless = h.CodedLossless && h.FrameWidth == h.UpscaledWidth;
  // 10. Loop filter.
  const Av1LoopFilterParams l = ReadLoopFilterParams(r, h.CodedLossless, h.AllowIntrabc, seq.Monochrome);
  h.LoopFilterLevel = l.Level;
  h.LoopFilterRefDeltas = l.RefDeltas;
  h.LoopFilterSharpness = l.Sharpness;
  h.LoopFilterDeltaEnabled = l.DeltaEnabled;
  // 11. CDEF.
  Av1CdefParams c = ReadCdefParams(r, h.CodedLossless, h.AllowIntrabc, seq.EnableCdef, seq.Monochrome);
  h.CdefDamping = c.Damping;
  h.CdefBits = c.Bits;
  h.CdefYPriStrength = std::move(c.YPri);
  h.CdefYSecStrength = std::move(c.YSec);
  h.CdefUvPriStrength = std::move(c.UvPri);
  h.CdefUvSecStrength = std::move(c.UvSec);
  // 12. Loop restoration.
  const Av1RestorationParams p = ReadRestorationParams(r, h.AllLossless, h.AllowIntrabc, seq);
  h.FrameRestorationType = p.Types;
  h.LoopRestorationSize = p.Sizes;
  // 13. Transform mode.
  h.TxMode = h.CodedLossless ? 0 : (r.Read(1) ? 2 : 1);
  // 14. Reduced transform set and film grain, read past to the header's end.
  h.ReducedTxSet = r.Read(1);
  // The sequence flag decides whether the apply bit exists, and that bit decides whether the
  // parameters follow. They have to be consumed here for HeaderBits to mark the true end.
  if (seq.FilmGrainParamsPresent) {
    h.ApplyGrain = r.Read(1);
    if (h.ApplyGrain) h.FilmGrain = ReadFilmGrainParams(r, seq);
  }
  // 15.
  h.HeaderBits = static_cast<std::int32_t>(r.Position());
  return h;
}

}  // namespace ostrel::imaging
