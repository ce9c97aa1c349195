#pragma once
// Multi-dimensional lookup tables of a profile: lut8 ("mft1"), lut16 ("mft2") and
// lutAtoB ("mAB "), evaluated in double precision with n-linear interpolation.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/color/icc_tone_curve.h"

namespace ostrel::imaging {

class IccMultiLut {
 public:
  // An A2B or B2A tag's bytes; damaged bytes raise BeschaedigteDaten. The one
  // exception is a lut16 input or output table of length 0, the ArgumentFehler of
  // IccToneCurve::FromTable. A lutAtoB matrix needs three outputs and is refused as
  // damaged data in a table with fewer.
  static IccMultiLut Parse(std::span<const std::uint8_t> data);

  // A new array of OutputChannels values; an input count other than InputChannels is an
  // ArgumentFehler on "input".
  std::vector<double> Evaluate(std::span<const double> values) const;
  // The same arithmetic into the caller's buffer (at least OutputChannels long): no
  // allocation, for converting whole planes.
  void EvaluateInto(std::span<const double> values, std::span<double> out) const;

  // The n-linear interpolation of the grid at x (InputChannels values, clamped to 0..1)
  // into out (OutputChannels values).
  void InterpolateClut(std::span<const double> x, std::span<double> out) const noexcept;

  std::int32_t get_InputChannels() const noexcept { return inputs_; }
  std::int32_t get_OutputChannels() const noexcept { return outputs_; }
  const std::vector<std::int32_t>& get_GridPoints() const noexcept { return gridPoints_; }
  const std::vector<double>& get_Clut() const noexcept { return clut_; }
  const std::vector<IccToneCurve>& get_CurvesA() const noexcept { return curvesA_; }
  const std::vector<IccToneCurve>& get_CurvesM() const noexcept { return curvesM_; }
  const std::optional<std::array<double, 12>>& get_Matrix() const noexcept { return matrix_; }
  const std::vector<IccToneCurve>& get_CurvesB() const noexcept { return curvesB_; }
  const std::optional<std::array<double, 9>>& get_InputMatrix() const noexcept { return inputMatrix_; }

 private:
  IccMultiLut() = default;
  struct Leser;

  std::int32_t inputs_ = 0;
  std::int32_t outputs_ = 0;
  std::vector<std::int32_t> gridPoints_;
  std::vector<double> clut_;
  std::vector<IccToneCurve> curvesA_;
  std::vector<IccToneCurve> curvesM_;
  std::optional<std::array<double, 12>> matrix_;
  std::vector<IccToneCurve> curvesB_;
  std::optional<std::array<double, 9>> inputMatrix_;
};

}  // namespace ostrel::imaging
