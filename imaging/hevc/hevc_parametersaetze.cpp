// SPS and PPS: the values the decoder uses are kept, the rest read past in syntax
// order; reading stops after the last element needed (no VUI, no extensions).
#include <algorithm>
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/hevc/hevc_kopf.h"
#include "imaging/hevc/hevc_intern.h"

namespace ostrel::imaging {

namespace hevc_intern {

// Drops the two-byte NAL header and then the emulation-prevention bytes. A unit under three bytes
// has no payload and is rejected with the caller's text, which is how the message names the SPS or
// the PPS.
std::vector<std::uint8_t> NutzdatenOhneKopf(HevcBytes nal, const char* zuKurz) {
  if (nal.size() < 3) throw BeschaedigteDaten(zuKurz);
  return HevcNal::RemoveEmulationPrevention(nal.subspan(2)).Bytes;
}

// Consumes the scaling lists without storing them. They have no length field, so each element has
// to be decoded to find where the next syntax element begins.
void SkipScalingListData(HevcBitReader& r) {
  for (int sizeId = 0; sizeId < 4; ++sizeId) {
    // The largest size has lists for matrixId 0 and 3 alone, hence the step of 3.
    for (int matrixId = 0; matrixId < 6; matrixId += sizeId == 3 ? 3 : 1) {
      // A zero flag means that the list is predicted from another one, so a single delta stands in
      // place of the coefficients.
      if (!r.ReadBit()) {
        r.ReadUe();  // scaling_list_pred_matrix_id_delta
        continue;
      }
      if (sizeId > 1) r.ReadSe();  // scaling_list_dc_coef_minus8
      // 16 coefficients for sizeId 0 and 64 for the others: sizeId 2 would give 1 << 8 = 256, but
      // larger matrices are coded as 64 values and scaled up.
      const int n = std::min(64, 1 << (4 + 2 * sizeId));
      for (int i = 0; i < n; ++i) r.ReadSe();
    }
  }
}

// Reads one set and returns how many delta pictures it has. That count is needed later, since a
// set predicted from this one has a length that depends on it. An index equal to anzahlSaetze
// stands for a set coded in a slice header, after those of the SPS; zaehler holds the counts of
// the sets parsed so far, in order.
std::int32_t ParseShortTermRefPicSet(HevcBitReader& r, std::int32_t index, std::int32_t anzahlSaetze,
                                     const std::vector<std::int32_t>& zaehler) {
  // Set 0 has nothing to be predicted from, so the flag is not in the stream and the short circuit
  // must not read a bit for it.
  if (index != 0 && r.ReadBit()) {  // inter_ref_pic_set_prediction_flag
    std::int64_t deltaIdx = 1;
    // The distance is coded in the slice header case alone; inside the SPS the reference is the
    // set just before.
    if (index == anzahlSaetze) deltaIdx = std::int64_t{r.ReadUe()} + 1;
    r.ReadBit();  // delta_rps_sign
    r.ReadUe();   // abs_delta_rps_minus1
    // Computed in 64 bits because the coded distance can reach 2^32 - 2. A reference outside
    // zaehler counts as a set with no pictures, so the loop below still reads one entry.
    const std::int64_t bezug = index - deltaIdx;
    const std::int32_t vorige =
        bezug >= 0 && bezug < static_cast<std::int64_t>(zaehler.size()) ? zaehler[static_cast<std::size_t>(bezug)] : 0;
    std::int32_t ergebnis = 0;
    // The loop runs once more than the reference has pictures, because the reference picture
    // itself is a candidate too: a set of 2 gives three entries.
    for (std::int32_t j = 0; j <= vorige; ++j) {
      const bool benutzt = r.ReadBit();
      // The second flag is present when the first is 0. Entries coded 1, 01 and 00 therefore take
      // five bits and count as two pictures.
      const bool delta = benutzt ? false : r.ReadBit() != 0;
      if (benutzt || delta) ++ergebnis;
    }
    return ergebnis;
  }
  const std::uint32_t negativ = r.ReadUe();
  const std::uint32_t positiv = r.ReadUe();
  // Each picture is a distance and a used flag. Damaged counts need no limit, since each pass
  // takes bits and the reader throws at the end of the data.
  for (std::uint32_t i = 0; i < negativ; ++i) {
    r.ReadUe();
    r.ReadBit();
  }
  for (std::uint32_t i = 0; i < positiv; ++i) {
    r.ReadUe();
    r.ReadBit();
  }
  // The sum is formed in 64 bits, as two 32-bit counts could overflow, and capped at the largest
  // int32.
  return static_cast<std::int32_t>(std::min<std::uint64_t>(std::uint64_t{negativ} + positiv, 0x7FFFFFFF));
}

}  // namespace hevc_intern

using namespace hevc_intern;

namespace {

[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten(text); }

std::int32_t Ue(HevcBitReader& r) { return static_cast<std::int32_t>(r.ReadUe()); }
std::int32_t Bits(HevcBitReader& r, int n) { return static_cast<std::int32_t>(r.ReadBits(n)); }

// Reads past the general part, 88 bits of profile data and 8 of level, and then the sub-layer
// parts. The profile bits are split because ReadBits takes at most 32 at a time.
void SkipProfileTierLevel(HevcBitReader& r, std::int32_t maxSubLayersMinus1) {
  r.ReadBits(2 + 1 + 5);
  r.ReadBits(32);
  r.ReadBits(4);
  r.ReadBits(32);
  r.ReadBits(12);  // the 44 reserved and constraint bits
  r.ReadBits(8);   // general_level_idc
  // The presence flags of all sub-layers come before any of their data, so they have to be
  // remembered for the second loop.
  std::vector<std::pair<bool, bool>> schichten;
  for (std::int32_t i = 0; i < maxSubLayersMinus1; ++i) {
    const bool profil = r.ReadBit();
    const bool stufe = r.ReadBit();
    schichten.emplace_back(profil, stufe);
  }
  if (maxSubLayersMinus1 > 0) {
    // Pads the flags to eight pairs: with two sub-layers, 4 flag bits and 6 * 2 padding bits make
    // 16. Without sub-layers there is no padding.
    for (std::int32_t i = maxSubLayersMinus1; i < 8; ++i) r.ReadBits(2);
  }
  for (const auto& [profil, stufe] : schichten) {
    // A sub-layer profile has the same 88 bits as the general one.
    if (profil) {
      r.ReadBits(32);
      r.ReadBits(32);
      r.ReadBits(24);
    }
    if (stufe) r.ReadBits(8);
  }
}

}  // namespace

HevcSequenceParameterSet HevcSequenceParameterSet::Parse(HevcBytes nal) {
  const std::vector<std::uint8_t> rbsp = NutzdatenOhneKopf(nal, "SPS: zu kurz.");
  HevcBitReader r(&rbsp);
  HevcSequenceParameterSet s;
  s.VideoParameterSetId = Bits(r, 4);
  s.MaxSubLayersMinus1 = Bits(r, 3);
  r.ReadBit();  // sps_temporal_id_nesting_flag
  // Needs MaxSubLayersMinus1 from just above; a wrong value here would shift every later element.
  SkipProfileTierLevel(r, s.MaxSubLayersMinus1);
  // Ids and chroma formats past the standard's ranges are damage: reading on would
  // decode a set no encoder wrote.
  s.SeqParameterSetId = Ue(r);
  if (s.SeqParameterSetId > 15) Kaputt("SPS: ungueltige sps_seq_parameter_set_id " + std::to_string(s.SeqParameterSetId) + ".");
  s.ChromaFormatIdc = Ue(r);
  if (s.ChromaFormatIdc > 3) Kaputt("SPS: ungueltiges chroma_format_idc " + std::to_string(s.ChromaFormatIdc) + ".");
  if (s.ChromaFormatIdc == 3) s.SeparateColourPlane = r.ReadBit();
  s.PicWidthInLumaSamples = Ue(r);
  s.PicHeightInLumaSamples = Ue(r);
  if (r.ReadBit()) {
    for (int i = 0; i < 4; ++i) r.ReadUe();  // conformance window
  }
  // Bit depths are coded minus 8, so a coded 2 means 10 bits.
  s.BitDepthLuma = Summe(r.ReadUe(), 8);
  s.BitDepthChroma = Summe(r.ReadUe(), 8);
  s.Log2MaxPocLsb = Summe(r.ReadUe(), 4);
  const bool ordnungFuerAlle = r.ReadBit();
  // Without the flag a single triple is coded, for the highest sub-layer. With MaxSubLayersMinus1
  // = 2 that is one triple instead of three.
  for (std::int32_t i = ordnungFuerAlle ? 0 : s.MaxSubLayersMinus1; i <= s.MaxSubLayersMinus1; ++i) {
    r.ReadUe();
    r.ReadUe();
    r.ReadUe();
  }
  // Block sizes are coded as a minimum and a difference, so each minimum must be set before its
  // maximum. Coded values 0 and 3 give Log2MinCbSize 3 and Log2CtbSize 6, a 64 x 64 tree block.
  s.Log2MinCbSize = Summe(r.ReadUe(), 3);
  s.Log2CtbSize = Summe(s.Log2MinCbSize, r.ReadUe());
  s.Log2MinTbSize = Summe(r.ReadUe(), 2);
  s.Log2MaxTbSize = Summe(s.Log2MinTbSize, r.ReadUe());
  // The inter depth comes first in the stream, the reverse of the order in the struct.
  s.MaxTransformHierarchyDepthInter = Ue(r);
  s.MaxTransformHierarchyDepthIntra = Ue(r);
  s.ScalingListEnabled = r.ReadBit();
  // The second flag is in the stream only when scaling lists are enabled. If it is 0 there is no
  // list data to read past.
  if (s.ScalingListEnabled && r.ReadBit()) SkipScalingListData(r);
  s.AmpEnabled = r.ReadBit();
  s.SampleAdaptiveOffsetEnabled = r.ReadBit();
  s.PcmEnabled = r.ReadBit();
  if (s.PcmEnabled) {
    // The PCM sample depths, block size range and loop filter flag, none of which is kept.
    r.ReadBits(4);
    r.ReadBits(4);
    r.ReadUe();
    r.ReadUe();
    r.ReadBit();
  }
  // No range test: every set takes bits, so a damaged count ends at the data's end.
  s.NumShortTermRefPicSets = Ue(r);
  for (std::int32_t i = 0; i < s.NumShortTermRefPicSets; ++i) {
    // The vector is passed while it grows: at set i it holds the counts of sets 0 to i - 1, which
    // is what a predicted set looks up.
    s.ShortTermRefPicSetCounts.push_back(ParseShortTermRefPicSet(r, i, s.NumShortTermRefPicSets, s.ShortTermRefPicSetCounts));
  }
  s.LongTermRefPicsPresent = r.ReadBit();
  if (s.LongTermRefPicsPresent) {
    s.NumLongTermRefPicsSps = Ue(r);
    for (std::int32_t i = 0; i < s.NumLongTermRefPicsSps; ++i) {
      // The field is as wide as Log2MaxPocLsb, so that value must already be read. A width outside
      // 0 to 32 from a damaged stream ends in the error of ReadBits.
      r.ReadBits(s.Log2MaxPocLsb);
      r.ReadBit();
    }
  }
  s.TemporalMvpEnabled = r.ReadBit();
  s.StrongIntraSmoothingEnabled = r.ReadBit();
  return s;
}

// Fields follow the order of the struct. A new member has to be added here by hand, while the
// defaulted operator== picks it up by itself.
std::string HevcSequenceParameterSet::ToString() const {
  return Druckform("HevcSequenceParameterSet")
      .Feld("VideoParameterSetId", VideoParameterSetId)
      .Feld("MaxSubLayersMinus1", MaxSubLayersMinus1)
      .Feld("SeqParameterSetId", SeqParameterSetId)
      .Feld("ChromaFormatIdc", ChromaFormatIdc)
      .Feld("PicWidthInLumaSamples", PicWidthInLumaSamples)
      .Feld("PicHeightInLumaSamples", PicHeightInLumaSamples)
      .Feld("BitDepthLuma", BitDepthLuma)
      .Feld("BitDepthChroma", BitDepthChroma)
      .Feld("Log2MaxPocLsb", Log2MaxPocLsb)
      .Feld("Log2MinCbSize", Log2MinCbSize)
      .Feld("Log2CtbSize", Log2CtbSize)
      .Feld("Log2MinTbSize", Log2MinTbSize)
      .Feld("Log2MaxTbSize", Log2MaxTbSize)
      .Feld("MaxTransformHierarchyDepthIntra", MaxTransformHierarchyDepthIntra)
      .Feld("MaxTransformHierarchyDepthInter", MaxTransformHierarchyDepthInter)
      .Feld("ScalingListEnabled", ScalingListEnabled)
      .Feld("AmpEnabled", AmpEnabled)
      .Feld("SampleAdaptiveOffsetEnabled", SampleAdaptiveOffsetEnabled)
      .Feld("PcmEnabled", PcmEnabled)
      .Feld("NumShortTermRefPicSets", NumShortTermRefPicSets)
      .Feld("TemporalMvpEnabled", TemporalMvpEnabled)
      .Feld("StrongIntraSmoothingEnabled", StrongIntraSmoothingEnabled)
      .Feld("SeparateColourPlane", SeparateColourPlane)
      .Feld("ShortTermRefPicSetCounts", ShortTermRefPicSetCounts)
      .Feld("LongTermRefPicsPresent", LongTermRefPicsPresent)
      .Feld("NumLongTermRefPicsSps", NumLongTermRefPicsSps)
      .Fertig();
}

// Needs no SPS: SeqParameterSetId is only recorded, and finding the matching set is left to the
// caller.
HevcPictureParameterSet HevcPictureParameterSet::Parse(HevcBytes nal) {
  const std::vector<std::uint8_t> rbsp = NutzdatenOhneKopf(nal, "PPS: zu kurz.");
  HevcBitReader r(&rbsp);
  HevcPictureParameterSet p;
  p.PicParameterSetId = Ue(r);
  if (p.PicParameterSetId > 63) Kaputt("PPS: ungueltige pps_pic_parameter_set_id " + std::to_string(p.PicParameterSetId) + ".");
  p.SeqParameterSetId = Ue(r);
  if (p.SeqParameterSetId > 15) Kaputt("PPS: ungueltige pps_seq_parameter_set_id " + std::to_string(p.SeqParameterSetId) + ".");
  p.DependentSliceSegmentsEnabled = r.ReadBit();
  p.OutputFlagPresent = r.ReadBit();
  p.NumExtraSliceHeaderBits = Bits(r, 3);
  p.SignDataHidingEnabled = r.ReadBit();
  p.CabacInitPresent = r.ReadBit();
  // The default reference index counts of the two lists.
  r.ReadUe();
  r.ReadUe();
  // Coded as a difference from 26: -4 gives an initial QP of 22.
  p.InitQp = Summe(26, r.ReadSe());
  p.ConstrainedIntraPred = r.ReadBit();
  p.TransformSkipEnabled = r.ReadBit();
  p.CuQpDeltaEnabled = r.ReadBit();
  if (p.CuQpDeltaEnabled) p.DiffCuQpDeltaDepth = Ue(r);
  p.CbQpOffset = r.ReadSe();
  p.CrQpOffset = r.ReadSe();
  p.SliceChromaQpOffsetsPresent = r.ReadBit();
  r.ReadBit();  // weighted_pred_flag
  r.ReadBit();  // weighted_bipred_flag
  p.TransquantBypassEnabled = r.ReadBit();
  p.TilesEnabled = r.ReadBit();
  p.EntropyCodingSyncEnabled = r.ReadBit();
  if (p.TilesEnabled) {
    // Both counts are coded minus one, which is also how many explicit sizes follow: three columns
    // are coded as 2 with two widths, the last column taking what remains.
    const std::uint32_t spalten = r.ReadUe();
    const std::uint32_t zeilen = r.ReadUe();
    if (!r.ReadBit()) {  // not uniform_spacing_flag
      for (std::uint32_t i = 0; i < spalten; ++i) r.ReadUe();
      for (std::uint32_t i = 0; i < zeilen; ++i) r.ReadUe();
    }
    r.ReadBit();  // loop_filter_across_tiles_enabled_flag
  }
  p.LoopFilterAcrossSlices = r.ReadBit();
  // Without this block the defaults stay: deblocking on, no override, both offsets 0. The offsets
  // are likewise absent when deblocking is disabled.
  if (r.ReadBit()) {  // deblocking_filter_control_present_flag
    p.DeblockingOverrideEnabled = r.ReadBit();
    p.DeblockingDisabled = r.ReadBit();
    if (!p.DeblockingDisabled) {
      p.BetaOffsetDiv2 = r.ReadSe();
      p.TcOffsetDiv2 = r.ReadSe();
    }
  }
  // The lists are read past because Log2ParallelMergeLevel and the extension flag come after them.
  if (r.ReadBit()) SkipScalingListData(r);
  r.ReadBit();  // lists_modification_present_flag
  p.Log2ParallelMergeLevel = Summe(r.ReadUe(), 2);
  p.SliceSegmentHeaderExtensionPresent = r.ReadBit();
  return p;
}

std::string HevcPictureParameterSet::ToString() const {
  return Druckform("HevcPictureParameterSet")
      .Feld("PicParameterSetId", PicParameterSetId)
      .Feld("SeqParameterSetId", SeqParameterSetId)
      .Feld("DependentSliceSegmentsEnabled", DependentSliceSegmentsEnabled)
      .Feld("OutputFlagPresent", OutputFlagPresent)
      .Feld("NumExtraSliceHeaderBits", NumExtraSliceHeaderBits)
      .Feld("SignDataHidingEnabled", SignDataHidingEnabled)
      .Feld("CabacInitPresent", CabacInitPresent)
      .Feld("InitQp", InitQp)
      .Feld("ConstrainedIntraPred", ConstrainedIntraPred)
      .Feld("TransformSkipEnabled", TransformSkipEnabled)
      .Feld("CuQpDeltaEnabled", CuQpDeltaEnabled)
      .Feld("DiffCuQpDeltaDepth", DiffCuQpDeltaDepth)
      .Feld("CbQpOffset", CbQpOffset)
      .Feld("CrQpOffset", CrQpOffset)
      .Feld("SliceChromaQpOffsetsPresent", SliceChromaQpOffsetsPresent)
      .Feld("TransquantBypassEnabled", TransquantBypassEnabled)
      .Feld("TilesEnabled", TilesEnabled)
      .Feld("EntropyCodingSyncEnabled", EntropyCodingSyncEnabled)
      .Feld("LoopFilterAcrossSlices", LoopFilterAcrossSlices)
      .Feld("DeblockingOverrideEnabled", DeblockingOverrideEnabled)
      .Feld("DeblockingDisabled", DeblockingDisabled)
      .Feld("BetaOffsetDiv2", BetaOffsetDiv2)
      .Feld("TcOffsetDiv2", TcOffsetDiv2)
      .Feld("Log2ParallelMergeLevel", Log2ParallelMergeLevel)
      .Feld("SliceSegmentHeaderExtensionPresent", SliceSegmentHeaderExtensionPresent)
      .Fertig();
}

}  // namespace ostrel::imaging
