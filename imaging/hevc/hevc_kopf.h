#pragma once
// What the HEVC picture decoder and the HEIF reader read of an HEVC stream's headers:
// the hvcC configuration record, the sequence and picture parameter sets and the slice
// segment header, with the removal of emulation-prevention bytes and the Exp-Golomb bit
// reader they share. Each reader keeps what the decoder uses and reads past the rest
// bit-exactly; nothing after the last needed element is read. Damage is
// `BeschaedigteDaten` with the messages below.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imaging/jpeg/bitleser.h"

namespace ostrel::imaging {

using HevcBytes = std::span<const std::uint8_t>;
using HevcNalUnit = std::vector<std::uint8_t>;

struct HevcConfiguration {
  std::vector<HevcNalUnit> VideoParameterSets;     // NAL type 32, as stored (header and
  std::vector<HevcNalUnit> SequenceParameterSets;  // emulation prevention kept)
  std::vector<HevcNalUnit> PictureParameterSets;
  std::int32_t NalLengthSize = 4;  // length prefix of the item's NAL units

  static HevcConfiguration Parse(HevcBytes hvcC);

  bool operator==(const HevcConfiguration&) const = default;
  std::string ToString() const;
};

class HevcNal {
 public:
  HevcNal() = delete;
  struct Rbsp {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::int32_t> RemovedPositions;  // positions in the input of the dropped 0x03 bytes
  };
  static Rbsp RemoveEmulationPrevention(HevcBytes daten);
};

// Reads emulation-free bytes most significant bit first.
class HevcBitReader {
 public:
  // A null array is an argument error on "rbsp".
  explicit HevcBitReader(const std::vector<std::uint8_t>* rbsp);

  std::uint32_t ReadBit();
  std::uint32_t ReadBits(std::int32_t n);
  std::uint32_t ReadUe();
  std::int32_t ReadSe();
  std::int64_t Position() const noexcept { return bits_.Position(); }

 private:
  bitleser::Bitleser<Bitfolge::MsbZuerst> bits_;
};

struct HevcSequenceParameterSet {
  std::int32_t VideoParameterSetId = 0;
  std::int32_t MaxSubLayersMinus1 = 0;
  std::int32_t SeqParameterSetId = 0;
  std::int32_t ChromaFormatIdc = 0;
  std::int32_t PicWidthInLumaSamples = 0;
  std::int32_t PicHeightInLumaSamples = 0;
  std::int32_t BitDepthLuma = 8;
  std::int32_t BitDepthChroma = 8;
  std::int32_t Log2MaxPocLsb = 4;
  std::int32_t Log2MinCbSize = 3;
  std::int32_t Log2CtbSize = 3;
  std::int32_t Log2MinTbSize = 2;
  std::int32_t Log2MaxTbSize = 2;
  std::int32_t MaxTransformHierarchyDepthIntra = 0;
  std::int32_t MaxTransformHierarchyDepthInter = 0;
  bool ScalingListEnabled = false;
  bool AmpEnabled = false;
  bool SampleAdaptiveOffsetEnabled = false;
  bool PcmEnabled = false;
  std::int32_t NumShortTermRefPicSets = 0;
  bool TemporalMvpEnabled = false;
  bool StrongIntraSmoothingEnabled = false;
  bool SeparateColourPlane = false;
  // Kept so that a slice header can read a predicted reference set and its long-term
  // pictures: the delta-picture count of each set, and the long-term syntax switches.
  std::vector<std::int32_t> ShortTermRefPicSetCounts;
  bool LongTermRefPicsPresent = false;
  std::int32_t NumLongTermRefPicsSps = 0;

  // One complete NAL unit, header included.
  static HevcSequenceParameterSet Parse(HevcBytes nal);

  bool operator==(const HevcSequenceParameterSet&) const = default;
  std::string ToString() const;
};

struct HevcPictureParameterSet {
  std::int32_t PicParameterSetId = 0;
  std::int32_t SeqParameterSetId = 0;
  bool DependentSliceSegmentsEnabled = false;
  bool OutputFlagPresent = false;
  std::int32_t NumExtraSliceHeaderBits = 0;
  bool SignDataHidingEnabled = false;
  bool CabacInitPresent = false;
  std::int32_t InitQp = 26;
  bool ConstrainedIntraPred = false;
  bool TransformSkipEnabled = false;
  bool CuQpDeltaEnabled = false;
  std::int32_t DiffCuQpDeltaDepth = 0;
  std::int32_t CbQpOffset = 0;
  std::int32_t CrQpOffset = 0;
  bool SliceChromaQpOffsetsPresent = false;
  bool TransquantBypassEnabled = false;
  bool TilesEnabled = false;
  bool EntropyCodingSyncEnabled = false;
  bool LoopFilterAcrossSlices = false;
  bool DeblockingOverrideEnabled = false;
  bool DeblockingDisabled = false;
  std::int32_t BetaOffsetDiv2 = 0;
  std::int32_t TcOffsetDiv2 = 0;
  std::int32_t Log2ParallelMergeLevel = 2;
  bool SliceSegmentHeaderExtensionPresent = false;

  static HevcPictureParameterSet Parse(HevcBytes nal);

  bool operator==(const HevcPictureParameterSet&) const = default;
  std::string ToString() const;
};

struct HevcSliceHeader {
  std::int32_t SliceType = 2;  // 2 = I
  bool FirstSliceSegmentInPic = false;
  bool SaoLuma = false;
  bool SaoChroma = false;
  std::int32_t SliceQpY = 26;
  std::int32_t CabacDataByteOffset = 0;  // in the emulation-free payload after the NAL header
  std::vector<std::int32_t> EntryPointOffsets;
  std::int32_t SliceCbQpOffset = 0;
  std::int32_t SliceCrQpOffset = 0;
  // The deblocking controls in force: the slice's when it overrides them, else the PPS's.
  bool DeblockingDisabled = false;
  std::int32_t BetaOffsetDiv2 = 0;
  std::int32_t TcOffsetDiv2 = 0;

  bool IsIntra() const noexcept { return SliceType == 2; }

  // Null `sps` or `pps` is an argument error naming it.
  static HevcSliceHeader Parse(HevcBytes nal, const HevcSequenceParameterSet* sps, const HevcPictureParameterSet* pps);
  static std::int32_t CeilLog2(std::int64_t n);

  // Equality leaves out the derived IsIntra.
  bool operator==(const HevcSliceHeader&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::imaging
