#pragma once
// The bitstream front end of the AV1 still decoder: the bit reader every header uses,
// the OBU walk, the av1C record, the sequence header, the frame header of a reduced
// still picture and the tile group split. The HEIF reader uses the configuration, the
// OBU search and the sequence header on their own; the reconstruction reads the rest.
// Damage is `BeschaedigteDaten` with an "AV1: " message; a valid stream outside the
// decoded subset is `NichtUnterstuetzt`.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/av1/av1_aufzaehlungen.h"
#include "imaging/jpeg/bitleser.h"

namespace ostrel::imaging {

using Av1Bytes = std::span<const std::uint8_t>;

// obu_type values; other 4-bit values pass through unnamed.
enum class Av1ObuType : std::uint8_t {
  Reserved0 = 0,
  SequenceHeader = 1,
  TemporalDelimiter = 2,
  FrameHeader = 3,
  TileGroup = 4,
  Metadata = 5,
  Frame = 6,
  RedundantFrameHeader = 7,
  TileList = 8,
  Padding = 15,
};
std::string_view NameVon(Av1ObuType typ);

// The restoration types in the standard's numbering (lr_type goes through Av1RemapLrType).
enum class Av1RestorationType : std::uint8_t { None = 0, Wiener = 1, SgrProj = 2, Switchable = 3 };
std::string_view NameVon(Av1RestorationType typ);

// f(n), su(n), uvlc() and ns(n) over a byte span, most significant bit first. A value on
// the caller's stack, passed by reference to the readers.
class Av1BitReader {
 public:
  explicit Av1BitReader(Av1Bytes daten) noexcept : bits_(daten) {}

  std::uint32_t Read(std::int32_t n);
  std::int32_t ReadSigned(std::int32_t n);
  std::uint32_t ReadUvlc();
  std::uint32_t ReadNonSymmetric(std::uint32_t n);
  void Skip(std::int64_t n);

  std::int64_t Position() const noexcept { return bits_.Position(); }
  std::int64_t Bits() const noexcept { return bits_.Bits(); }

 private:
  bitleser::Bitleser<Bitfolge::MsbZuerst> bits_;
};

struct Av1ObuInfo {
  Av1ObuType Type = Av1ObuType::Reserved0;
  std::int32_t TemporalId = 0;
  std::int32_t SpatialId = 0;
  std::int32_t PayloadOffset = 0;  // in the walked span
  std::int32_t PayloadLength = 0;

  bool operator==(const Av1ObuInfo&) const = default;
  std::string ToString() const;
};

class Av1Obu {
 public:
  Av1Obu() = delete;
  // The walk never lists more than this many OBUs.
  static constexpr std::size_t HoechstensObus = 4096;

  // Never raises: stops at the first OBU it cannot delimit.
  static std::vector<Av1ObuInfo> Enumerate(Av1Bytes daten);
  // The first OBU of the type, or nothing.
  static std::optional<Av1ObuInfo> TryFind(Av1Bytes daten, Av1ObuType typ);
  // At most 8 bytes, least significant group first; advances `pos` only on success.
  static bool TryReadLeb128(Av1Bytes daten, std::int64_t& pos, std::uint64_t& wert);
};

// The av1C box content. ConfigObus compare by identity.
struct Av1Configuration {
  std::int32_t Profile = 0;
  std::int32_t LevelIndex = 0;
  std::int32_t Tier = 0;
  std::int32_t BitDepth = 8;
  bool Monochrome = false;
  std::int32_t SubsamplingX = 0;
  std::int32_t SubsamplingY = 0;
  std::int32_t ChromaSamplePosition = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> ConfigObus;

  static Av1Configuration Parse(Av1Bytes box);

  bool operator==(const Av1Configuration&) const = default;
  std::string ToString() const;
};

struct Av1SequenceHeader {
  std::int32_t Profile = 0;
  bool StillPicture = false;
  bool ReducedStillPictureHeader = false;
  std::int32_t MaxFrameWidth = 0;
  std::int32_t MaxFrameHeight = 0;
  std::int32_t FrameWidthBits = 0;
  std::int32_t FrameHeightBits = 0;
  bool Use128x128Superblock = false;
  bool EnableFilterIntra = false;
  bool EnableIntraEdgeFilter = false;
  bool EnableSuperres = false;
  bool EnableCdef = false;
  bool EnableRestoration = false;
  bool EnableOrderHint = false;
  std::int32_t OrderHintBits = 0;
  std::int32_t ForceScreenContentTools = 2;  // 2: the frame header selects
  std::int32_t ForceIntegerMv = 2;
  bool FilmGrainParamsPresent = false;
  std::int32_t BitDepth = 8;
  bool Monochrome = false;
  std::int32_t SubsamplingX = 1;
  std::int32_t SubsamplingY = 1;
  std::int32_t ColorPrimaries = 2;
  std::int32_t TransferCharacteristics = 2;
  std::int32_t MatrixCoefficients = 2;
  bool FullRangeColor = false;
  std::int32_t ChromaSamplePosition = 0;
  bool SeparateUvDeltaQ = false;

  // The payload of a sequence header OBU, without the OBU header.
  static Av1SequenceHeader Parse(Av1Bytes payload);
  std::string ChromaFormatName() const;

  bool operator==(const Av1SequenceHeader&) const = default;
  std::string ToString() const;
};

// What the header readers return; the frame header copies them field by field.
struct Av1ColorConfig {
  std::int32_t BitDepth = 8;
  bool Monochrome = false;
  std::int32_t SubsamplingX = 1;
  std::int32_t SubsamplingY = 1;
  std::int32_t ColorPrimaries = 2;
  std::int32_t TransferCharacteristics = 2;
  std::int32_t MatrixCoefficients = 2;
  bool FullRangeColor = false;
  std::int32_t ChromaSamplePosition = 0;
  bool SeparateUvDeltaQ = false;
  bool operator==(const Av1ColorConfig&) const = default;
};

struct Av1TileInfo {
  std::vector<std::int32_t> MiColStarts;
  std::vector<std::int32_t> MiRowStarts;
  std::int32_t TileCols = 0;
  std::int32_t TileRows = 0;
  std::int32_t TileColsLog2 = 0;
  std::int32_t TileRowsLog2 = 0;
  std::int32_t ContextUpdateTileId = 0;
  std::int32_t TileSizeBytes = 0;
  bool operator==(const Av1TileInfo&) const = default;
};

struct Av1QuantizationParams {
  std::int32_t BaseQIdx = 0;
  std::int32_t DeltaQYDc = 0, DeltaQUDc = 0, DeltaQUAc = 0, DeltaQVDc = 0, DeltaQVAc = 0;
  bool UsingQmatrix = false;
  std::int32_t QmY = 0, QmU = 0, QmV = 0;
  bool operator==(const Av1QuantizationParams&) const = default;
};

struct Av1LoopFilterParams {
  std::array<std::int32_t, 4> Level{};
  std::array<std::int32_t, 8> RefDeltas{};
  std::int32_t Sharpness = 0;
  bool DeltaEnabled = false;
  bool operator==(const Av1LoopFilterParams&) const = default;
};

struct Av1CdefParams {
  std::vector<std::int32_t> YPri, YSec, UvPri, UvSec;
  std::int32_t Damping = 3;
  std::int32_t Bits = 0;
  bool operator==(const Av1CdefParams&) const = default;
};

struct Av1RestorationParams {
  std::array<Av1RestorationType, 3> Types{};
  std::array<std::int32_t, 3> Sizes{};
  bool operator==(const Av1RestorationParams&) const = default;
};

struct Av1Segmentation {
  bool Enabled = false;
  std::array<std::array<bool, 8>, 8> FeatureEnabled{};      // [segment][feature]
  std::array<std::array<std::int32_t, 8>, 8> FeatureData{};
  bool operator==(const Av1Segmentation&) const = default;
};

// film_grain_params as read, only so that the header's end is found: grain is not
// synthesised. Field names follow the standard's syntax elements.
struct Av1FilmGrain {
  std::int32_t GrainSeed = 0;
  std::vector<std::int32_t> PointYValue, PointYScaling;
  bool ChromaScalingFromLuma = false;
  std::vector<std::int32_t> PointCbValue, PointCbScaling, PointCrValue, PointCrScaling;
  std::int32_t GrainScalingMinus8 = 0;
  std::int32_t ArCoeffLag = 0;
  std::vector<std::int32_t> ArCoeffsYPlus128, ArCoeffsCbPlus128, ArCoeffsCrPlus128;
  std::int32_t ArCoeffShiftMinus6 = 0;
  std::int32_t GrainScaleShift = 0;
  std::int32_t CbMult = 0, CbLumaMult = 0, CbOffset = 0;
  std::int32_t CrMult = 0, CrLumaMult = 0, CrOffset = 0;
  bool OverlapFlag = false;
  bool ClipToRestrictedRange = false;
  bool operator==(const Av1FilmGrain&) const = default;
};

// The uncompressed header of a reduced-still-picture key frame; built once, then read.
class Av1FrameHeader {
 public:
  bool FrameIsIntra = true;
  bool DisableCdfUpdate = false;
  bool AllowScreenContentTools = false;
  bool AllowIntrabc = false;
  std::int32_t FrameWidth = 0, FrameHeight = 0, UpscaledWidth = 0, RenderWidth = 0, RenderHeight = 0;
  std::int32_t MiCols = 0, MiRows = 0;
  std::vector<std::int32_t> MiColStarts, MiRowStarts;
  std::int32_t TileCols = 0, TileRows = 0, TileColsLog2 = 0, TileRowsLog2 = 0;
  std::int32_t ContextUpdateTileId = 0, TileSizeBytes = 0;
  std::int32_t BaseQIdx = 0;
  std::int32_t DeltaQYDc = 0, DeltaQUDc = 0, DeltaQUAc = 0, DeltaQVDc = 0, DeltaQVAc = 0;
  bool UsingQmatrix = false;
  std::int32_t QmY = 0, QmU = 0, QmV = 0;
  Av1Segmentation Segmentation;
  bool DeltaQPresent = false;
  std::int32_t DeltaQRes = 0;
  bool DeltaLfPresent = false;
  std::int32_t DeltaLfRes = 0;
  bool DeltaLfMulti = false;
  bool CodedLossless = false;
  bool AllLossless = false;
  std::array<std::int32_t, 4> LoopFilterLevel{};
  std::array<std::int32_t, 8> LoopFilterRefDeltas{};
  std::int32_t LoopFilterSharpness = 0;
  bool LoopFilterDeltaEnabled = false;
  std::int32_t CdefDamping = 3, CdefBits = 0;
  std::vector<std::int32_t> CdefYPriStrength, CdefYSecStrength, CdefUvPriStrength, CdefUvSecStrength;
  std::array<Av1RestorationType, 3> FrameRestorationType{};
  std::array<std::int32_t, 3> LoopRestorationSize{};
  std::int32_t TxMode = 0;  // 0 only 4x4, 1 largest, 2 select
  bool ReducedTxSet = false;
  bool ApplyGrain = false;
  Av1FilmGrain FilmGrain;   // read past, not applied
  std::int32_t HeaderBits = 0;  // from the first payload bit to the end of the header

  // `payload` starts at the frame header or frame OBU payload; `length` bytes of it count.
  static Av1FrameHeader Parse(Av1Bytes payload, std::int64_t length, const Av1SequenceHeader* sequence);

  static Av1ColorConfig ReadColorConfig(Av1BitReader& r, std::int32_t profile);
  static Av1TileInfo ReadTileInfo(Av1BitReader& r, std::int32_t miCols, std::int32_t miRows, bool use128);
  static std::int32_t TileLog2(std::int64_t blkSize, std::int64_t target);
  static Av1QuantizationParams ReadQuantizationParams(Av1BitReader& r, bool monochrome, bool separateUvDeltaQ);
  static std::int32_t ReadDeltaQ(Av1BitReader& r);
  static Av1Segmentation ReadSegmentationParams(Av1BitReader& r);
  static bool IsCodedLossless(const Av1QuantizationParams& q, const Av1Segmentation& s);
  static Av1LoopFilterParams ReadLoopFilterParams(Av1BitReader& r, bool codedLossless, bool allowIntrabc,
                                                  bool monochrome);
  static Av1CdefParams ReadCdefParams(Av1BitReader& r, bool codedLossless, bool allowIntrabc, bool enableCdef,
                                      bool monochrome);
  static Av1RestorationParams ReadRestorationParams(Av1BitReader& r, bool allLossless, bool allowIntrabc,
                                                    const Av1SequenceHeader& seq);
  static Av1FilmGrain ReadFilmGrainParams(Av1BitReader& r, const Av1SequenceHeader& seq);
};

struct Av1TileData {
  std::int32_t Index = 0;
  std::int32_t Row = 0;
  std::int32_t Column = 0;
  std::int32_t Offset = 0;  // from the first byte after the frame header
  std::int32_t Length = 0;

  bool operator==(const Av1TileData&) const = default;
  std::string ToString() const;
};

class Av1TileGroup {
 public:
  Av1TileGroup() = delete;
  // Never raises on damaged bytes: returns the tiles found before the split stopped.
  static std::vector<Av1TileData> Split(Av1Bytes daten, const Av1FrameHeader* header);
  static std::vector<Av1TileData> Split(Av1Bytes daten, std::int32_t tileCols, std::int32_t tileRows,
                                        std::int32_t tileBits, std::int32_t tileSizeBytes);
};

}  // namespace ostrel::imaging
