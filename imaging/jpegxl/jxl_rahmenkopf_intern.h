/*
 * Holds one frame's parsed header as plain values and declares the functions that fill them from a
 * bit stream. The static functions take a JpegXlBitReader by reference, so the read position lives
 * there and they keep no state of their own. A JpegXlFrameHeader then goes into
 * JpegXlFrameDimensions::From together with a width and height, and the result gives the numbers
 * of groups and DC groups. The loop filter values carried in the header steer the restoration
 * filters.
 */
#pragma once
// The frame header of a JPEG XL frame, the sizes derived from it and its table of
// contents.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "imaging/jpegxl/jxl_bitstrom_intern.h"
#include "imaging/jpegxl/jxl_kopf_intern.h"

namespace ostrel::imaging {

struct JpegXlBlendInfo {
  std::int32_t Mode = 0;  // 0 replace, 1 add, 2 blend, 3 alpha-weighted add, 4 multiply
  std::int32_t AlphaChannel = 0;
  std::int32_t Source = 0;
  bool Clamp = false;
};

struct JpegXlLoopFilter {
  bool Gab = true;
  // Two weights per channel, side by side: entry 2 * c is for the four direct neighbours, entry 2
  // * c + 1 for the four diagonal ones, both relative to a centre of 1. The filter normalises them
  // itself.
  std::array<float, 6> GabWeights = {0.115169525f, 0.061248592f, 0.115169525f,
                                     0.061248592f, 0.115169525f, 0.061248592f};
  // 1 runs filter stage 1 alone, 2 runs stages 1 and 2, 3 puts stage 0 in front of them, and 0
  // turns the filter off.
  std::int32_t EpfIters = 2;
  // Indexed by a block's sharpness, 0 to 7; the leading 0 leaves blocks of sharpness 0 unfiltered.
  std::array<float, 8> EpfSharpLut = {0, 1.0f / 7, 2.0f / 7, 3.0f / 7, 4.0f / 7, 5.0f / 7, 6.0f / 7, 1};
  // Weights of the per-channel differences when two pixels are compared, so by default channel 0
  // counts most.
  std::array<float, 3> EpfChannelScale = {40, 5, 3.5f};
  float EpfPass1Zeroflush = 0.45f, EpfPass2Zeroflush = 0.6f, EpfQuantMul = 0.46f;
  float EpfPass0SigmaScale = 0.9f, EpfPass2SigmaScale = 6.5f, EpfBorderSadMul = 2.0f / 3;
  float EpfSigmaForModular = 1.0f;
};

class JpegXlFrameHeader {
 public:
  std::int32_t FrameType = 0;
  std::int32_t Encoding = 0;
  std::uint64_t Flags = 0;
  std::int32_t ColourTransform = 0;  // 0 XYB, 1 YCbCr, 2 none
  std::array<std::int32_t, 3> HShift{}, VShift{};
  std::int32_t Upsampling = 1;
  std::vector<std::int32_t> EcUpsampling;
  std::int32_t GroupSizeShift = 1;
  std::int32_t XQmScale = 3, BQmScale = 2;
  std::int32_t NumPasses = 1;
  std::vector<std::int32_t> PassShifts = {0};
  std::vector<std::int32_t> Downsample, LastPass;
  std::int32_t LfLevel = 0;
  bool HaveCrop = false;
  std::int32_t X0 = 0, Y0 = 0, CropWidth = 0, CropHeight = 0;
  bool Partial = false;
  JpegXlBlendInfo Blending;
  std::vector<JpegXlBlendInfo> EcBlending;
  std::int32_t Duration = 0;
  bool IsLast = true;
  std::int32_t SaveAsReference = 0;
  bool SaveBeforeColourTransform = false;
  JpegXlLoopFilter LoopFilter;

  // (largest shift, smallest shift) of the modular channels that pass `pass` carries.
  std::pair<std::int32_t, std::int32_t> DownsamplingBracket(std::int32_t pass) const;
};

struct JpegXlFrameDimensions {
  std::int32_t Width = 0, Height = 0, GroupDim = 256;
  std::int32_t GroupsX = 0, GroupsY = 0, DcGroupsX = 0, DcGroupsY = 0;
  std::int32_t BlocksX = 0, BlocksY = 0;
  std::int32_t NumGroups() const noexcept { return GroupsX * GroupsY; }
  std::int32_t NumDcGroups() const noexcept { return DcGroupsX * DcGroupsY; }
  bool operator==(const JpegXlFrameDimensions&) const = default;
  static JpegXlFrameDimensions From(std::int32_t fw, std::int32_t fh, const JpegXlFrameHeader& h);
};

struct JpegXlToc {
  std::vector<std::int64_t> Offsets;
  std::vector<std::int32_t> Sizes;
};

class JpegXlFrameReader {
 public:
  JpegXlFrameReader() = delete;
  static JpegXlFrameHeader Read(JpegXlBitReader& r, const JpegXlImageInfo& info);
  static JpegXlToc ReadToc(JpegXlBitReader& r, std::int32_t n);

  static void LiesUnterabtastung(JpegXlBitReader& r, JpegXlFrameHeader& h);
  static std::int32_t LiesHochrechnung(JpegXlBitReader& r);
  static void LiesDurchgaenge(JpegXlBitReader& r, JpegXlFrameHeader& h);
  static std::uint32_t LiesRahmenwert(JpegXlBitReader& r);
  static JpegXlBlendInfo LiesMischangaben(JpegXlBitReader& r, std::int32_t zusatzkanaele, bool partial);
  static void UeberspringeNamen(JpegXlBitReader& r);
  static JpegXlLoopFilter LiesSchleifenfilter(JpegXlBitReader& r, bool modular);
};

}  // namespace ostrel::imaging
