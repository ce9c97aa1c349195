#pragma once
// CIE L*a*b* conversions and the 3x3 matrix operations of the colour engine.

#include <array>

#include "imaging/color/icc_profile.h"

namespace ostrel::imaging {

struct IccColor {
  // The D50 white every Lab conversion uses.
  static constexpr IccXyz D50{0.9642, 1.0, 0.8249};

  static IccLab XyzToLab(double x, double y, double z, const IccXyz& white);
  static IccXyz LabToXyz(double l, double a, double b, const IccXyz& white);
  static double LabForward(double t);
  static double LabInverse(double t);
  // The row-major matrix times the column (a, b, c).
  static IccXyz MultiplyVector(const std::array<double, 9>& matrix, double a, double b, double c);
  // The inverse by cofactors; a determinant of magnitude below 1e-12 is UngueltigeDaten.
  static std::array<double, 9> Invert(const std::array<double, 9>& matrix);
};

}  // namespace ostrel::imaging
