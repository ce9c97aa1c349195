/*
 * Converts between XYZ and L*a*b* relative to a white the caller passes, and applies and inverts
 * row-major 3x3 matrices; it holds no state, and LabToXyz undoes XyzToLab when given the same
 * white.
 */
#include "imaging/color/icc_color.h"

#include <cmath>

#include "base/fehler.h"

namespace ostrel::imaging {

double IccColor::LabForward(double t) {
  // The straight line takes over near black and meets the cube root at the threshold, where both
  // give about 0.2069; LabInverse switches at that value.
  return t > 0.008856451679035631 ? std::cbrt(t) : t / 0.12841854934601665 + 0.13793103448275862;
}

double IccColor::LabInverse(double t) {
  return t > 0.20689655172413793 ? t * t * t : (t - 0.13793103448275862) * 0.12841854934601665;
}

// The white's components are divisors and must not be zero; the white itself gives L = 100, a = b
// = 0.
IccLab IccColor::XyzToLab(double x, double y, double z, const IccXyz& white) {
  const double fx = LabForward(x / white.X);
  const double fy = LabForward(y / white.Y);
  const double fz = LabForward(z / white.Z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

IccXyz IccColor::LabToXyz(double l, double a, double b, const IccXyz& white) {
  const double fy = (l + 16) / 116;
  return {white.X * LabInverse(fy + a / 500), white.Y * LabInverse(fy), white.Z * LabInverse(fy - b / 200)};
}

IccXyz IccColor::MultiplyVector(const std::array<double, 9>& m, double a, double b, double c) {
  return {m[0] * a + m[1] * b + m[2] * c, m[3] * a + m[4] * b + m[5] * c, m[6] * a + m[7] * b + m[8] * c};
}

std::array<double, 9> IccColor::Invert(const std::array<double, 9>& m) {
  const double c00 = m[4] * m[8] - m[5] * m[7];
  const double c01 = m[5] * m[6] - m[3] * m[8];
  const double c02 = m[3] * m[7] - m[4] * m[6];
  const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  // The negated comparison also refuses a NaN determinant, which a plain "less than" would let
  // through.
  if (!(std::fabs(det) >= 1e-12)) throw UngueltigeDaten("Die Matrix ist nicht invertierbar (Determinante nahe null).");
  const double k = 1 / det;
  return {c00 * k, (m[2] * m[7] - m[1] * m[8]) * k, (m[1] * m[5] - m[2] * m[4]) * k,
          c01 * k, (m[0] * m[8] - m[2] * m[6]) * k, (m[2] * m[3] - m[0] * m[5]) * k,
          c02 * k, (m[1] * m[6] - m[0] * m[7]) * k, (m[0] * m[4] - m[1] * m[3]) * k};
}

}  // namespace ostrel::imaging
