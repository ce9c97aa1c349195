#pragma once
// The transforms of the colour engine: device values into the connection space (XYZ
// relative to D50) and back, and the converter that pairs a source's forward transform
// with a destination's backward one. Absolute colorimetric is taken as relative: there
// is no media-white scaling, chromatic adaptation or black-point compensation.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "imaging/color/icc_multi_lut.h"
#include "imaging/color/icc_profile.h"
#include "imaging/color/icc_tone_curve.h"

namespace ostrel::imaging {

class IccColorTransform {
 public:
  // The table transform of the intent's A2B tag, else matrix/TRC; none when the profile
  // has neither in usable form. A table with fewer than three outputs cannot give a
  // connection-space triple and is passed over like a damaged one.
  static std::optional<IccColorTransform> Create(const IccProfile& profile, IccRenderingIntent intent);
  static std::optional<IccColorTransform> FromMatrixTrc(const IccProfile& profile);

  // `values` must hold Channels values (else an ArgumentFehler on "device").
  IccXyz ToConnectionSpace(std::span<const double> values) const;

  std::int32_t get_Channels() const noexcept { return channels_; }
  const std::vector<IccToneCurve>& get_Curves() const noexcept { return curves_; }
  const std::array<double, 9>& get_Matrix() const noexcept { return matrix_; }
  const IccMultiLut* get_Lut() const noexcept { return lut_.get(); }
  IccColorSpace get_ConnectionSpace() const noexcept { return connectionSpace_; }
  bool get_LegacyLab() const noexcept { return legacyLab_; }

 private:
  IccColorTransform() = default;

  std::int32_t channels_ = 3;
  std::vector<IccToneCurve> curves_;
  std::array<double, 9> matrix_{};
  std::shared_ptr<const IccMultiLut> lut_;
  IccColorSpace connectionSpace_ = IccColorSpace::Xyz;
  bool legacyLab_ = false;
};

class IccBackwardTransform {
 public:
  // The intent's B2A table (lut8, lut16 or lutAtoB); none without a usable one.
  static std::optional<IccBackwardTransform> Create(const IccProfile& profile, IccRenderingIntent intent);

  // A new array of the table's OutputChannels device values.
  std::vector<double> FromConnectionSpace(double x, double y, double z) const;
  // The same arithmetic into the caller's buffer (at least OutputChannels long).
  void FromConnectionSpace(double x, double y, double z, std::span<double> out) const;

  const IccMultiLut& get_Lut() const noexcept { return *lut_; }
  IccColorSpace get_ConnectionSpace() const noexcept { return connectionSpace_; }
  bool get_LegacyLab() const noexcept { return legacyLab_; }

 private:
  IccBackwardTransform() = default;

  std::shared_ptr<const IccMultiLut> lut_;
  IccColorSpace connectionSpace_ = IccColorSpace::Xyz;
  bool legacyLab_ = false;
};

class IccColorConverter {
 public:
  // None when either side has no transform.
  static std::optional<IccColorConverter> Create(const IccProfile& source, const IccProfile& destination,
                                                 IccRenderingIntent intent);

  const IccColorTransform& get_Forward() const noexcept { return forward_; }
  const IccBackwardTransform& get_Backward() const noexcept { return backward_; }

 private:
  IccColorConverter(IccColorTransform forward, IccBackwardTransform backward)
      : forward_(std::move(forward)), backward_(std::move(backward)) {}

  IccColorTransform forward_;
  IccBackwardTransform backward_;
};

}  // namespace ostrel::imaging
