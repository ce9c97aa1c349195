// slice_segment_header up to byte_alignment, for the intra slices a still picture has.
// Non-IDR slices read their reference set (predicted sets through the SPS's per-set
// counts) and their long-term pictures, so the fields after them are found.
#include <algorithm>
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/hevc/hevc_intern.h"
#include "imaging/hevc/hevc_kopf.h"

namespace ostrel::imaging {

using namespace hevc_intern;

// Reads a HEVC slice header bit by bit, keeps some fields and skips the others, and ends at the
// byte where the CABAC data starts. Fields have no fixed position: whether and how wide they are
// depends on the SPS, the PPS and earlier bits, so Parse must consume even the values it drops.
// CeilLog2 gives the width of a field that selects one of n things: 3 bits for n = 5, none for n
// below 2. A header that names other parameter sets or continues another segment ends in an
// exception.
std::int32_t HevcSliceHeader::CeilLog2(std::int64_t n) {
  if (n < 2) return 0;
  std::int32_t bits = 0;
  for (std::uint64_t x = static_cast<std::uint64_t>(n - 1); x != 0; x >>= 1) ++bits;
  return bits;
}

HevcSliceHeader HevcSliceHeader::Parse(HevcBytes nal, const HevcSequenceParameterSet* sps,
                                       const HevcPictureParameterSet* pps) {
  if (sps == nullptr) throw NullArgumentFehler("sps");
  if (pps == nullptr) throw NullArgumentFehler("pps");
  const std::vector<std::uint8_t> rbsp = NutzdatenOhneKopf(nal, "Slice: zu kurz.");
  // The type is the six bits below the top bit of the first byte: 0x26 gives 19, an IDR picture.
  const int nalTyp = (nal[0] >> 1) & 0x3F;
  HevcBitReader r(&rbsp);
  HevcSliceHeader h;
  h.FirstSliceSegmentInPic = r.ReadBit();
  if (nalTyp >= 16 && nalTyp <= 23) r.ReadBit();  // no_output_of_prior_pics_flag
  // A slice naming another picture parameter set, or a set naming another sequence
  // set, has lost the sets it was coded with; so has a dependent segment given without
  // the segment whose header it continues.
  const std::uint32_t ppsId = r.ReadUe();
  if (ppsId != static_cast<std::uint32_t>(pps->PicParameterSetId)) {
    throw BeschaedigteDaten("Slice: der Slice nennt den PPS " + std::to_string(ppsId) + ", vorhanden ist " +
                            std::to_string(pps->PicParameterSetId) + ".");
  }
  if (pps->SeqParameterSetId != sps->SeqParameterSetId) {
    throw BeschaedigteDaten("PPS: der PPS nennt den SPS " + std::to_string(pps->SeqParameterSetId) + ", vorhanden ist " +
                            std::to_string(sps->SeqParameterSetId) + ".");
  }
  bool abhaengig = false;
  if (!h.FirstSliceSegmentInPic) {
    if (pps->DependentSliceSegmentsEnabled) abhaengig = r.ReadBit();
    if (abhaengig) throw BeschaedigteDaten("Slice: abhaengiges Segment ohne sein erstes Segment.");
    // The address width follows from the CTB count, rounded up in both directions: 1920 x 1080
    // with 64 x 64 CTBs is 30 x 17 = 510, so 9 bits. The clamp keeps the shift defined for any
    // Log2CtbSize.
    const std::int64_t ctb = std::int64_t{1} << std::clamp(sps->Log2CtbSize, 0, 30);
    const std::int64_t ctbs = ((std::int64_t{sps->PicWidthInLumaSamples} + ctb - 1) / ctb) *
                              ((std::int64_t{sps->PicHeightInLumaSamples} + ctb - 1) / ctb);
    r.ReadBits(CeilLog2(ctbs));  // slice_segment_address: decoding starts at the first CTB
  }
  h.SliceQpY = pps->InitQp;
  if (!abhaengig) {
    r.ReadBits(pps->NumExtraSliceHeaderBits);
    h.SliceType = static_cast<std::int32_t>(r.ReadUe());
    if (pps->OutputFlagPresent) r.ReadBit();
    // Types 19 and 20 are IDR pictures, whose headers carry neither a picture order count nor
    // reference sets.
    if (nalTyp != 19 && nalTyp != 20) {
      r.ReadBits(sps->Log2MaxPocLsb);
      const std::int32_t n = sps->NumShortTermRefPicSets;
      // A zero bit means the set is written out here, parsed as index n, one past the SPS's own
      // sets. Otherwise an index follows, which takes no bits when there is just one set.
      if (!r.ReadBit()) {
        ParseShortTermRefPicSet(r, n, n, sps->ShortTermRefPicSetCounts);
      } else if (n > 1) {
        r.ReadBits(CeilLog2(n));
      }
      if (sps->LongTermRefPicsPresent) {
        // This count is coded only when the SPS lists long-term pictures. It must be read before
        // the slice's own count, and the loop takes the SPS entries first, as the stream does.
        const std::int64_t ausSps = sps->NumLongTermRefPicsSps > 0 ? std::int64_t{r.ReadUe()} : 0;
        const std::int64_t eigene = r.ReadUe();
        for (std::int64_t i = 0; i < ausSps + eigene; ++i) {
          if (i < ausSps) {
            if (sps->NumLongTermRefPicsSps > 1) r.ReadBits(CeilLog2(sps->NumLongTermRefPicsSps));
          } else {
            r.ReadBits(sps->Log2MaxPocLsb);
            r.ReadBit();
          }
          if (r.ReadBit()) r.ReadUe();  // delta_poc_msb_present_flag, delta_poc_msb_cycle_lt
        }
      }
      if (sps->TemporalMvpEnabled) r.ReadBit();
    }
    if (sps->SampleAdaptiveOffsetEnabled) {
      h.SaoLuma = r.ReadBit();
      if (sps->ChromaFormatIdc != 0) h.SaoChroma = r.ReadBit();
    }
    h.SliceQpY = Summe(pps->InitQp, r.ReadSe());
    if (pps->SliceChromaQpOffsetsPresent) {
      h.SliceCbQpOffset = r.ReadSe();
      h.SliceCrQpOffset = r.ReadSe();
    }
    bool deblockingAus = pps->DeblockingDisabled;
    h.BetaOffsetDiv2 = pps->BetaOffsetDiv2;
    h.TcOffsetDiv2 = pps->TcOffsetDiv2;
    // The && leaves the override bit unread when the PPS does not provide for it. Without an
    // override the PPS values set above stand; new offsets follow only if deblocking stays on.
    if (pps->DeblockingOverrideEnabled && r.ReadBit()) {
      deblockingAus = r.ReadBit();
      if (!deblockingAus) {
        h.BetaOffsetDiv2 = r.ReadSe();
        h.TcOffsetDiv2 = r.ReadSe();
      }
    }
    h.DeblockingDisabled = deblockingAus;
    // Coded only when SAO or deblocking is on for this slice. The value is dropped, but leaving
    // the bit unread would misplace the fields after it.
    if (pps->LoopFilterAcrossSlices && (h.SaoLuma || h.SaoChroma || !deblockingAus)) r.ReadBit();
  } else {
    h.SliceType = 2;
  }
  if (pps->TilesEnabled || pps->EntropyCodingSyncEnabled) {
    const std::uint32_t anzahl = r.ReadUe();
    if (anzahl > 0) {
      // Length and offsets are both stored minus one: a length of 15 means 16-bit fields, and a
      // field of 999 is an offset of 1000.
      const std::uint32_t laenge = r.ReadUe();
      if (laenge > 31) throw BeschaedigteDaten("HEVC-Bitleser: ungueltige Bitzahl.");
      for (std::uint32_t i = 0; i < anzahl; ++i) {
        h.EntryPointOffsets.push_back(static_cast<std::int32_t>(r.ReadBits(static_cast<std::int32_t>(laenge) + 1) + 1));
      }
    }
  }
  if (pps->SliceSegmentHeaderExtensionPresent) {
    const std::uint32_t erweiterung = r.ReadUe();
    for (std::uint32_t i = 0; i < erweiterung; ++i) r.ReadBits(8);
  }
  // A header that ends on a byte boundary still uses up a whole byte: from bit 48 the position
  // goes to 49, then 56, and the offset is 7. The offset counts bytes in rbsp, not in nal.
  r.ReadBit();  // byte_alignment: the one bit, then zeros up to the byte boundary
  while (r.Position() % 8 != 0) r.ReadBit();
  h.CabacDataByteOffset = static_cast<std::int32_t>(r.Position() / 8);
  return h;
}

std::string HevcSliceHeader::ToString() const {
  return Druckform("HevcSliceHeader")
      .Feld("SliceType", SliceType)
      .Feld("FirstSliceSegmentInPic", FirstSliceSegmentInPic)
      .Feld("SaoLuma", SaoLuma)
      .Feld("SaoChroma", SaoChroma)
      .Feld("SliceQpY", SliceQpY)
      .Feld("CabacDataByteOffset", CabacDataByteOffset)
      .Feld("EntryPointOffsets", EntryPointOffsets)
      .Feld("SliceCbQpOffset", SliceCbQpOffset)
      .Feld("SliceCrQpOffset", SliceCrQpOffset)
      .Feld("DeblockingDisabled", DeblockingDisabled)
      .Feld("BetaOffsetDiv2", BetaOffsetDiv2)
      .Feld("TcOffsetDiv2", TcOffsetDiv2)
      .Feld("IsIntra", IsIntra())
      .Fertig();
}

}  // namespace ostrel::imaging
