#pragma once
// One-dimensional tone curves of a profile: "curv" (identity, gamma, sampled table) and
// "para" (the five parametric functions), evaluated in double precision.

#include <cstdint>
#include <span>
#include <vector>

namespace ostrel::imaging {

enum class IccToneCurveKind : std::int32_t { Identity = 0, Gamma = 1, Table = 2, Parametric = 3 };

class IccToneCurve {
 public:
  // A "curv" or "para" tag's bytes; damaged bytes raise BeschaedigteDaten.
  static IccToneCurve Parse(std::span<const std::uint8_t> data);
  // A curve over 16-bit samples: one sample is the identity gamma 1.0, two or more a
  // table; an empty table is an ArgumentFehler on "table".
  static IccToneCurve FromTable(std::vector<std::uint16_t> table);

  // x is clamped to 0..1 first (NaN counts as 0); the result is not clamped.
  double Evaluate(double x) const noexcept;

  IccToneCurveKind get_Kind() const noexcept { return kind_; }
  double get_Gamma() const noexcept { return gamma_; }
  const std::vector<std::uint16_t>& get_Table() const noexcept { return table_; }
  // g, a, b, c, d, e, f as far as the function type has them (1, 3, 4, 5 or 7).
  const std::vector<double>& get_Parameters() const noexcept { return parameters_; }

 private:
  IccToneCurve() = default;

  IccToneCurveKind kind_ = IccToneCurveKind::Identity;
  double gamma_ = 1.0;
  std::vector<std::uint16_t> table_;
  std::vector<double> parameters_;
};

}  // namespace ostrel::imaging
