// sequence_header_obu: the values the still decoder and the HEIF reader use are kept,
// everything else (timing, decoder model, operating points, inter tools) is read past
// bit-exactly so that the fields after it are found.
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {

namespace {

// Turns a sequence header payload into an Av1SequenceHeader by pulling fields off a single
// Av1BitReader strictly in stream order. Parse drives the walk and lends the reader to
// ReadTimingInfo and ReadColorConfig, which leave it on the next unread field. Nothing
// resynchronises: a field read with the wrong width, or under the wrong condition, shifts every
// later value. ChromaFormatName and ToString only look at the finished object.
constexpr std::int32_t Waehlen = 2;  // SELECT_SCREEN_CONTENT_TOOLS, SELECT_INTEGER_MV

// Returns the decoder model's buffer_delay_length_minus_1 + 1, or 0 without a model.
std::int32_t ReadTimingInfo(Av1BitReader& r) {
  r.Skip(32);  // num_units_in_display_tick
  r.Skip(32);  // time_scale
  // The tick count has a variable length, so it must be decoded to be passed; a fixed skip would
  // lose the position.
  if (r.Read(1)) r.ReadUvlc();  // equal_picture_interval, num_ticks_per_picture_minus_1
  if (!r.Read(1)) return 0;     // decoder_model_info_present_flag
  // Five bits plus one give 1 to 32, which leaves 0 free to mean "no model" for the caller.
  const std::int32_t n = static_cast<std::int32_t>(r.Read(5)) + 1;
  r.Skip(32 + 5 + 5);
  return n;
}

}  // namespace

// The profile decides which bits exist at all, so it must be the value read from the same header.
// Fields the stream leaves out are either derived here or keep the defaults of Av1ColorConfig.
Av1ColorConfig Av1FrameHeader::ReadColorConfig(Av1BitReader& r, std::int32_t profile) {
  Av1ColorConfig c;
  const bool hoch = r.Read(1);
  // The second depth bit exists only for profile 2 with the first bit set: bits 1,1 give 12 and
  // 1,0 give 10. Otherwise a single bit picks 8 or 10.
  if (profile == 2 && hoch) {
    c.BitDepth = r.Read(1) ? 12 : 10;
  } else {
    c.BitDepth = hoch ? 10 : 8;
  }
  // Profile 1 carries no monochrome bit; reading one would swallow the colour description flag.
  c.Monochrome = profile == 1 ? false : r.Read(1) != 0;
  if (r.Read(1)) {
    c.ColorPrimaries = static_cast<std::int32_t>(r.Read(8));
    c.TransferCharacteristics = static_cast<std::int32_t>(r.Read(8));
    c.MatrixCoefficients = static_cast<std::int32_t>(r.Read(8));
  }
  // Without chroma planes the stream has no sample position and no SeparateUvDeltaQ bit, hence the
  // early return.
  if (c.Monochrome) {
    c.FullRangeColor = r.Read(1) != 0;
    c.SubsamplingX = c.SubsamplingY = 1;
    return c;
  }
  // This triple implies full range and 4:4:4, so the stream sends neither a range bit nor
  // subsampling bits.
  if (c.ColorPrimaries == 1 && c.TransferCharacteristics == 13 && c.MatrixCoefficients == 0) {
    c.FullRangeColor = true;
    c.SubsamplingX = c.SubsamplingY = 0;
  } else {
    c.FullRangeColor = r.Read(1) != 0;
    if (profile == 0) {
      c.SubsamplingX = c.SubsamplingY = 1;
    } else if (profile == 1) {
      c.SubsamplingX = c.SubsamplingY = 0;
    } else if (c.BitDepth == 12) {
      // Only here is subsampling explicit, and the second bit follows only a first bit of 1: 0
      // means 4:4:4, 1,0 means 4:2:2 and 1,1 means 4:2:0.
      c.SubsamplingX = static_cast<std::int32_t>(r.Read(1));
      c.SubsamplingY = c.SubsamplingX ? static_cast<std::int32_t>(r.Read(1)) : 0;
    } else {
      c.SubsamplingX = 1;
      c.SubsamplingY = 0;
    }
    if (c.SubsamplingX && c.SubsamplingY) c.ChromaSamplePosition = static_cast<std::int32_t>(r.Read(2));
  }
  c.SeparateUvDeltaQ = r.Read(1) != 0;
  return c;
}

Av1SequenceHeader Av1SequenceHeader::Parse(Av1Bytes payload) {
  Av1BitReader r(payload);
  Av1SequenceHeader s;
  s.Profile = static_cast<std::int32_t>(r.Read(3));
  // Three bits can hold up to 7, but the branches in ReadColorConfig cover 0 to 2 only.
  if (s.Profile > 2) throw BeschaedigteDaten("AV1: Profil " + std::to_string(s.Profile) + " ist nicht vorgesehen.");
  s.StillPicture = r.Read(1);
  s.ReducedStillPictureHeader = r.Read(1);
  if (s.ReducedStillPictureHeader) {
    r.Skip(5);  // seq_level_idx[0]
  } else {
    const std::int32_t modell = r.Read(1) ? ReadTimingInfo(r) : 0;
    const bool anzeigeVerzug = r.Read(1);
    const std::int32_t punkte = static_cast<std::int32_t>(r.Read(5)) + 1;
    for (std::int32_t i = 0; i < punkte; ++i) {
      r.Skip(12);  // operating_point_idc
      if (r.Read(5) > 7) r.Skip(1);  // seq_level_idx, seq_tier
      // The flag is present only with a decoder model, so the test of modell must come first. Two
      // delays of modell bits and one flag follow: a width of 10 skips 21 bits.
      if (modell > 0 && r.Read(1)) r.Skip(modell + modell + 1);
      if (anzeigeVerzug && r.Read(1)) r.Skip(4);
    }
  }
  s.FrameWidthBits = static_cast<std::int32_t>(r.Read(4)) + 1;
  s.FrameHeightBits = static_cast<std::int32_t>(r.Read(4)) + 1;
  // The width just read sizes this field: 11 in the four bits gives 12 bits, and 4095 in those
  // gives a width of 4096.
  s.MaxFrameWidth = static_cast<std::int32_t>(r.Read(s.FrameWidthBits)) + 1;
  s.MaxFrameHeight = static_cast<std::int32_t>(r.Read(s.FrameHeightBits)) + 1;
  if (!s.ReducedStillPictureHeader && r.Read(1)) r.Skip(4 + 3);  // frame id numbers
  s.Use128x128Superblock = r.Read(1);
  s.EnableFilterIntra = r.Read(1);
  s.EnableIntraEdgeFilter = r.Read(1);
  if (s.ReducedStillPictureHeader) {
    s.ForceScreenContentTools = Waehlen;
    s.ForceIntegerMv = Waehlen;
    s.OrderHintBits = 0;
  } else {
    r.Skip(4);  // interintra, masked compound, warped motion, dual filter
    s.EnableOrderHint = r.Read(1);
    if (s.EnableOrderHint) r.Skip(2);  // jnt_comp, ref_frame_mvs
    // A first bit of 1 leaves the choice to each frame; otherwise a second bit fixes it to 0 or 1.
    s.ForceScreenContentTools = r.Read(1) ? Waehlen : static_cast<std::int32_t>(r.Read(1));
    if (s.ForceScreenContentTools > 0) {
      s.ForceIntegerMv = r.Read(1) ? Waehlen : static_cast<std::int32_t>(r.Read(1));
    } else {
      s.ForceIntegerMv = Waehlen;
    }
    // The flag came before the screen content fields, its bit count comes after them; the range is
    // 1 to 8.
    if (s.EnableOrderHint) s.OrderHintBits = static_cast<std::int32_t>(r.Read(3)) + 1;
  }
  s.EnableSuperres = r.Read(1);
  s.EnableCdef = r.Read(1);
  s.EnableRestoration = r.Read(1);
  const Av1ColorConfig c = Av1FrameHeader::ReadColorConfig(r, s.Profile);
  s.BitDepth = c.BitDepth;
  s.Monochrome = c.Monochrome;
  s.SubsamplingX = c.SubsamplingX;
  s.SubsamplingY = c.SubsamplingY;
  s.ColorPrimaries = c.ColorPrimaries;
  s.TransferCharacteristics = c.TransferCharacteristics;
  s.MatrixCoefficients = c.MatrixCoefficients;
  s.FullRangeColor = c.FullRangeColor;
  s.ChromaSamplePosition = c.ChromaSamplePosition;
  s.SeparateUvDeltaQ = c.SeparateUvDeltaQ;
  s.FilmGrainParamsPresent = r.Read(1);
  return s;
}

// The last return is out of reach for a parsed header, since ReadColorConfig sets SubsamplingY to
// 0 whenever SubsamplingX is 0.
std::string Av1SequenceHeader::ChromaFormatName() const {
  if (Monochrome) return "monochrom";
  if (SubsamplingX == 0 && SubsamplingY == 0) return "4:4:4";
  if (SubsamplingX == 1 && SubsamplingY == 0) return "4:2:2";
  if (SubsamplingX == 1 && SubsamplingY == 1) return "4:2:0";
  return "unbekannt";
}

std::string Av1SequenceHeader::ToString() const {
  return Druckform("Av1SequenceHeader")
      .Feld("Profile", Profile)
      .Feld("StillPicture", StillPicture)
      .Feld("ReducedStillPictureHeader", ReducedStillPictureHeader)
      .Feld("MaxFrameWidth", MaxFrameWidth)
      .Feld("MaxFrameHeight", MaxFrameHeight)
      .Feld("FrameWidthBits", FrameWidthBits)
      .Feld("FrameHeightBits", FrameHeightBits)
      .Feld("Use128x128Superblock", Use128x128Superblock)
      .Feld("EnableFilterIntra", EnableFilterIntra)
      .Feld("EnableIntraEdgeFilter", EnableIntraEdgeFilter)
      .Feld("EnableSuperres", EnableSuperres)
      .Feld("EnableCdef", EnableCdef)
      .Feld("EnableRestoration", EnableRestoration)
      .Feld("EnableOrderHint", EnableOrderHint)
      .Feld("OrderHintBits", OrderHintBits)
      .Feld("ForceScreenContentTools", ForceScreenContentTools)
      .Feld("ForceIntegerMv", ForceIntegerMv)
      .Feld("FilmGrainParamsPresent", FilmGrainParamsPresent)
      .Feld("BitDepth", BitDepth)
      .Feld("Monochrome", Monochrome)
      .Feld("SubsamplingX", SubsamplingX)
      .Feld("SubsamplingY", SubsamplingY)
      .Feld("ColorPrimaries", ColorPrimaries)
      .Feld("TransferCharacteristics", TransferCharacteristics)
      .Feld("MatrixCoefficients", MatrixCoefficients)
      .Feld("FullRangeColor", FullRangeColor)
      .Feld("ChromaSamplePosition", ChromaSamplePosition)
      .Feld("SeparateUvDeltaQ", SeparateUvDeltaQ)
      .Feld("ChromaFormatName", ChromaFormatName())
      .Fertig();
}

}  // namespace ostrel::imaging
