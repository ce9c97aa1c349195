/*
 * Supplies the hashes, text forms and matrix arithmetic of the geometry records. Each hash defined
 * here runs its doubles through ZahlHash and folds them with MischeHash in field order, so records
 * that compare equal also hash equal. The text forms list the stored fields, and for rectangles
 * and matrices derived values too.
 */
#include "graphics/geometrie.h"

#include <algorithm>
#include <bit>

#include "base/druckform.h"

namespace ostrel::graphics {

std::size_t ZahlHash(double wert) noexcept {
  if (wert != wert) return 0x7ff8000000000000ull;  // every NaN alike
  if (wert == 0) wert = 0;                         // -0 hashes as +0
  // Hashing the bit pattern is sound only because the two lines above fold the values that compare
  // equal but differ in bits.
  return std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(wert));
}

std::size_t MischeHash(std::size_t saat, std::size_t wert) noexcept {
  // The fold depends on order, so swapping X and Y normally changes a point's hash.
  return saat ^ (wert + 0x9e3779b97f4a7c15ull + (saat << 6) + (saat >> 2));
}

std::size_t Point::Hash() const noexcept { return MischeHash(ZahlHash(X), ZahlHash(Y)); }
std::string Point::ToString() const { return Druckform("Point").Feld("X", X).Feld("Y", Y).Fertig(); }

std::size_t Size::Hash() const noexcept { return MischeHash(ZahlHash(Width), ZahlHash(Height)); }
std::string Size::ToString() const {
  return Druckform("Size").Feld("Width", Width).Feld("Height", Height).Fertig();
}

std::size_t Rect::Hash() const noexcept {
  return MischeHash(MischeHash(MischeHash(ZahlHash(X), ZahlHash(Y)), ZahlHash(Width)), ZahlHash(Height));
}
std::string Rect::ToString() const {
  return Druckform("Rect")
      .Feld("X", X)
      .Feld("Y", Y)
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("Left", Left())
      .Feld("Top", Top())
      .Feld("Right", Right())
      .Feld("Bottom", Bottom())
      .Feld("IsEmpty", IsEmpty())
      .Fertig();
}

bool Matrix::get_IsIdentity() const noexcept { return *this == Identity; }

bool Matrix::TryInvert(Matrix& inverse) const noexcept {
  const double d = get_Determinant();
  // A NaN determinant is not finite and ends here too.
  if (d == 0 || !std::isfinite(d)) {
    inverse = Identity;
    return false;
  }
  const double r = 1 / d;
  // The braces build a complete temporary before assigning, so inverse may be the matrix itself.
  // Scale (2, 4) with offset (10, 20) has d = 8 and gives scale (0.5, 0.25) with offset (-5, -5).
  inverse = {M22 * r,
             -M12 * r,
             -M21 * r,
             M11 * r,
             (M21 * OffsetY - M22 * OffsetX) * r,
             (M12 * OffsetX - M11 * OffsetY) * r};
  return true;
}

Matrix operator*(const Matrix& a, const Matrix& b) noexcept {
  return {a.M11 * b.M11 + a.M12 * b.M21,
          a.M11 * b.M12 + a.M12 * b.M22,
          a.M21 * b.M11 + a.M22 * b.M21,
          a.M21 * b.M12 + a.M22 * b.M22,
          a.OffsetX * b.M11 + a.OffsetY * b.M21 + b.OffsetX,
          a.OffsetX * b.M12 + a.OffsetY * b.M22 + b.OffsetY};
}

std::size_t Matrix::Hash() const noexcept {
  std::size_t h = ZahlHash(M11);
  for (double w : {M12, M21, M22, OffsetX, OffsetY}) h = MischeHash(h, ZahlHash(w));
  return h;
}

std::string Matrix::ToString() const {
  return Druckform("Matrix")
      .Feld("M11", M11)
      .Feld("M12", M12)
      .Feld("M21", M21)
      .Feld("M22", M22)
      .Feld("OffsetX", OffsetX)
      .Feld("OffsetY", OffsetY)
      .Feld("IsIdentity", get_IsIdentity())
      .Feld("Determinant", get_Determinant())
      .Fertig();
}

std::string Color::ToString() const {
  return Druckform("Color").Feld("A", A).Feld("R", R).Feld("G", G).Feld("B", B).Fertig();
}

}  // namespace ostrel::graphics
