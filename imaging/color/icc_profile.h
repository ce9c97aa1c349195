#pragma once
// An ICC colour profile (versions 2 and 4): the header, the tag table and typed access
// to the tag data. Every profile arrives as untrusted bytes inside an image file, so the
// reader checks the header and the whole tag table before it keeps anything.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::imaging {

enum class IccDeviceClass : std::int32_t {
  Input = 0,
  Display = 1,
  Output = 2,
  DeviceLink = 3,
  ColorSpace = 4,
  Abstract = 5,
  NamedColor = 6,
};

enum class IccColorSpace : std::int32_t {
  Xyz = 0, Lab, Luv, YCbCr, Yxy, Rgb, Gray, Hsv, Hls, Cmyk, Cmy,
  Color2, Color3, Color4, Color5, Color6, Color7, Color8, Color9,
  Color10, Color11, Color12, Color13, Color14, Color15,
};

enum class IccRenderingIntent : std::int32_t {
  Perceptual = 0,
  RelativeColorimetric = 1,
  Saturation = 2,
  AbsoluteColorimetric = 3,
};

std::string_view NameVon(IccDeviceClass klasse) noexcept;
std::string_view NameVon(IccColorSpace raum) noexcept;
std::string_view NameVon(IccRenderingIntent intent) noexcept;

struct IccColorSpaceExtensions {
  // Channels of a colour space; any other value is a BereichsFehler on "space".
  static std::int32_t ChannelCount(IccColorSpace space);
};

// One entry of the tag table.
struct IccTag {
  std::string Signature;
  std::int32_t Offset = 0;
  std::int32_t Length = 0;
  // The first four bytes of the tag's data, empty when Length is below 4.
  std::string TypeSignature;

  bool operator==(const IccTag&) const = default;
  std::string ToString() const;
};

struct IccXyz {
  double X = 0;
  double Y = 0;
  double Z = 0;

  bool operator==(const IccXyz&) const = default;
  std::string ToString() const;
};

struct IccLab {
  double L = 0;
  double A = 0;
  double B = 0;

  bool operator==(const IccLab&) const = default;
  std::string ToString() const;
};

class IccProfile {
 public:
  // Damaged or foreign bytes raise BeschaedigteDaten with the reader's message.
  static IccProfile Parse(std::span<const std::uint8_t> data);
  // False (and no profile) where Parse would report damaged data; other errors pass.
  static bool TryParse(std::span<const std::uint8_t> data, std::optional<IccProfile>& profile);

  // The bytes of the first tag of that signature, a view into the profile's own copy;
  // empty when there is none.
  std::span<const std::uint8_t> TagData(std::string_view signature) const;
  bool get_HasMatrixTrc() const;
  // The text of a "desc", "mluc" or "text" tag; none for other types or damaged text.
  std::optional<std::string> TextOf(std::string_view signature) const;
  std::string ToString() const;

  std::span<const std::uint8_t> get_Data() const noexcept { return data_; }
  std::int32_t get_Size() const noexcept { return size_; }
  const std::string& get_PreferredCmm() const noexcept { return preferredCmm_; }
  std::int32_t get_MajorVersion() const noexcept { return majorVersion_; }
  std::int32_t get_MinorVersion() const noexcept { return minorVersion_; }
  IccDeviceClass get_DeviceClass() const noexcept { return deviceClass_; }
  IccColorSpace get_ColorSpace() const noexcept { return colorSpace_; }
  IccColorSpace get_ConnectionSpace() const noexcept { return connectionSpace_; }
  IccRenderingIntent get_RenderingIntent() const noexcept { return renderingIntent_; }
  const IccXyz& get_Illuminant() const noexcept { return illuminant_; }
  const std::vector<IccTag>& get_Tags() const noexcept { return tags_; }

 private:
  IccProfile() = default;
  const IccTag* Finde(std::string_view signature) const;

  std::vector<std::uint8_t> data_;
  std::int32_t size_ = 0;
  std::string preferredCmm_;
  std::int32_t majorVersion_ = 0;
  std::int32_t minorVersion_ = 0;
  IccDeviceClass deviceClass_ = IccDeviceClass::Input;
  IccColorSpace colorSpace_ = IccColorSpace::Xyz;
  IccColorSpace connectionSpace_ = IccColorSpace::Xyz;
  IccRenderingIntent renderingIntent_ = IccRenderingIntent::Perceptual;
  IccXyz illuminant_;
  std::vector<IccTag> tags_;
  // Index into tags_ of the first entry of each signature (ordinal comparison).
  std::map<std::string, std::size_t, std::less<>> erste_;
};

}  // namespace ostrel::imaging
