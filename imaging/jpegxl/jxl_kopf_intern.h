/*
 * Holds the result types of header parsing and declares the static readers that fill them.
 * ReadHeaders returns the image info paired with a bit reader, so decoding continues from that
 * reader's position. The smaller readers share one JpegXlBitReader by reference, which makes their
 * call order part of the format: each starts at the bit where the one before it stopped. Some
 * return a value, while the readers of colour encoding and transform data write into the info they
 * are handed. ICC bytes have their own class, which separates reading from the bitstream and
 * undoing the prediction on a plain byte span.
 */
#pragma once
// What a JPEG XL codestream says before its first frame: size, bit depth, extra
// channels, colour encoding, the opsin and upsampling constants and the ICC profile.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/jpegxl/jxl_bitstrom_intern.h"

namespace ostrel::imaging {

enum class JpegXlColourSpace : std::int32_t { Rgb = 0, Grey = 1, Xyb = 2, Unknown = 3 };

enum class JpegXlExtraChannelType : std::int32_t {
  Alpha = 0, Depth = 1, SpotColour = 2, SelectionMask = 3, Black = 4, ColourFilterArray = 5,
  Thermal = 6, Unknown = 15, Optional = 16
};

struct JpegXlExtraChannel {
  JpegXlExtraChannelType Type = JpegXlExtraChannelType::Alpha;
  std::int32_t BitsPerSample = 8;
  std::int32_t DimensionShift = 0;
  std::string Name;
  bool AlphaAssociated = false;
  bool operator==(const JpegXlExtraChannel&) const = default;
  std::string ToString() const;
};

class JpegXlFarbkodierung {
 public:
  std::array<std::pair<float, float>, 3> Primaerfarben = {
      {{0.639998686f, 0.330010138f}, {0.300003784f, 0.600003357f}, {0.150002046f, 0.059997204f}}};
  float Gamma = 0;
  std::int32_t Uebertragung = 13;
  float WeissX = 0.3127f, WeissY = 0.329f;
  // Floats are compared exactly here, so encodings that differ only by rounding count as
  // different.
  bool operator==(const JpegXlFarbkodierung&) const = default;
};

struct JpegXlImageInfo {
  std::int32_t Width = 0, Height = 0;
  std::int32_t ColourChannels = 3;
  std::int32_t BitsPerSample = 8;
  std::int32_t ExponentBitsPerSample = 0;
  JpegXlColourSpace ColourSpace = JpegXlColourSpace::Rgb;
  std::int32_t Orientation = 1;
  bool XybEncoded = true;
  bool WantsIccProfile = false;
  bool HasPreview = false, HasAnimation = false;
  std::vector<JpegXlExtraChannel> ExtraChannelList;
  bool HasTimecodes = false;

  float IntensityTarget = 255;
  std::array<float, 9> OpsinInverseMatrix = {11.031566f, -9.866944f, -0.16462299f, -3.2541473f, 4.4187703f,
                                            -0.16462299f, -3.6588514f, 2.712923f, 1.9459282f};
  std::array<float, 3> OpsinBias = {-0.0037930733f, -0.0037930733f, -0.0037930733f};
  std::array<float, 4> QuantBias = {0.9453499f, 0.9299455f, 0.9500649f, 0.145f};
  JpegXlFarbkodierung ColourEncoding;
  // Shared and const, so a copied info refers to the same bytes; null as long as no profile has
  // been attached.
  std::shared_ptr<const std::vector<std::uint8_t>> IccProfileBytes;
  std::shared_ptr<const std::array<std::vector<float>, 3>> UpsamplingWeights;

  // Derived from the list, so the count cannot drift from the entries.
  std::int32_t ExtraChannels() const noexcept { return static_cast<std::int32_t>(ExtraChannelList.size()); }
  bool HasAlpha() const noexcept;
  // An RGB picture with one alpha channel gives 3 + 1 = 4.
  std::int32_t TotalChannels() const noexcept { return ColourChannels + ExtraChannels(); }
  // Not defaulted as in the structs above: a defaulted comparison would compare the two shared
  // pointers by address, and equal bytes held in separate buffers would then make two infos
  // differ.
  bool operator==(const JpegXlImageInfo& o) const;
  std::string ToString() const;
};

class JpegXlImageHeader {
 public:
  JpegXlImageHeader() = delete;
  // The info and a reader over the codestream, byte-aligned at the first frame header.
  static std::pair<JpegXlImageInfo, JpegXlBitReader> ReadHeaders(std::span<const std::uint8_t> codestream);

  static std::pair<std::int32_t, std::int32_t> LiesGroesse(JpegXlBitReader& r);
  static std::uint32_t LiesGroessenwert(JpegXlBitReader& r);
  static JpegXlImageInfo LiesBildangaben(JpegXlBitReader& r, std::int32_t breite, std::int32_t hoehe);
  static std::pair<std::int32_t, std::int32_t> LiesBittiefe(JpegXlBitReader& r);
  static JpegXlExtraChannel LiesZusatzkanal(JpegXlBitReader& r);
  static std::string LiesName(JpegXlBitReader& r);
  static void LiesFarbkodierung(JpegXlBitReader& r, JpegXlImageInfo& info);
  static std::pair<float, float> LiesCustomXy(JpegXlBitReader& r);
  static float LiesHelligkeitsabstimmung(JpegXlBitReader& r);
  static void UeberspringeVorschaugroesse(JpegXlBitReader& r);
  static std::uint32_t LiesVorschauwert(JpegXlBitReader& r, bool div8);
  static bool UeberspringeAnimation(JpegXlBitReader& r);
  static void LiesTransformationsdaten(JpegXlBitReader& r, JpegXlImageInfo& info);
  static void UeberspringeErweiterungen(JpegXlBitReader& r);
};

class JpegXlIcc {
 public:
  JpegXlIcc() = delete;
  static std::vector<std::uint8_t> Read(JpegXlBitReader& r);
  static std::vector<std::uint8_t> Unpredict(std::span<const std::uint8_t> kodiert);
};

}  // namespace ostrel::imaging
