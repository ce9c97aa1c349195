#pragma once
// The small value records that every element, drawing command, the rasteriser and the
// text engine exchange: positions, extents, transforms and colours. All coordinates are
// doubles in device-independent units; nothing here snaps to a pixel grid.
//
// Equality is field by field with two NaNs counting as equal and +0 equal to -0, so a
// property of one of these types does not report a change when a NaN is written over a
// NaN. Hashes agree with that equality.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ostrel::graphics {

// The number equality of the records: == plus NaN equal to NaN.
constexpr bool ZahlGleich(double a, double b) noexcept { return a == b || (a != a && b != b); }

// A hash that agrees with ZahlGleich: all NaNs and both zeros hash alike.
std::size_t ZahlHash(double wert) noexcept;
std::size_t MischeHash(std::size_t saat, std::size_t wert) noexcept;

struct Point {
  double X = 0;
  double Y = 0;

  friend bool operator==(const Point& a, const Point& b) noexcept {
    return ZahlGleich(a.X, b.X) && ZahlGleich(a.Y, b.Y);
  }
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct Size {
  double Width = 0;
  double Height = 0;

  friend bool operator==(const Size& a, const Size& b) noexcept {
    return ZahlGleich(a.Width, b.Width) && ZahlGleich(a.Height, b.Height);
  }
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct Rect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;

  double Left() const noexcept { return X; }
  double Top() const noexcept { return Y; }
  double Right() const noexcept { return X + Width; }
  double Bottom() const noexcept { return Y + Height; }
  // A NaN extent is empty too: the comparison fails for it.
  bool IsEmpty() const noexcept { return !(Width > 0 && Height > 0); }

  // The right and bottom edges lie outside; any NaN gives false.
  bool Contains(double x, double y) const noexcept {
    return X <= x && x < X + Width && Y <= y && y < Y + Height;
  }
  // Always inline: a layout pass unions two dirty rectangles for every child it moves,
  // and a call would pass both and the result through memory.
  [[gnu::always_inline]] Rect Union(const Rect& andere) const noexcept {
    if (IsEmpty()) return andere;
    if (!(andere.Width > 0) || !(andere.Height > 0)) return *this;
    const double r1 = Right(), r2 = andere.Right(), b1 = Bottom(), b2 = andere.Bottom();
    // One test for all eight edges: their sum is NaN when any of them is (or when
    // infinities of both signs meet, which takes the careful way too).
    const double probe = ((X + andere.X) + (Y + andere.Y)) + ((r1 + r2) + (b1 + b2));
    if (probe != probe) [[unlikely]] {
      // Minimum and maximum propagate NaN, unlike std::min/std::max.
      const auto kleiner = [](double a, double b) { return (a != a || b != b) ? NAN : (a < b ? a : b); };
      const auto groesser = [](double a, double b) { return (a != a || b != b) ? NAN : (a > b ? a : b); };
      const double l = kleiner(X, andere.X), t = kleiner(Y, andere.Y);
      const double r = groesser(r1, r2), b = groesser(b1, b2);
      return {l, t, r - l, b - t};
    }
    const double l = X < andere.X ? X : andere.X, t = Y < andere.Y ? Y : andere.Y;
    const double r = r1 > r2 ? r1 : r2, b = b1 > b2 ? b1 : b2;
    return {l, t, r - l, b - t};
  }

  friend bool operator==(const Rect& a, const Rect& b) noexcept {
    return ZahlGleich(a.X, b.X) && ZahlGleich(a.Y, b.Y) && ZahlGleich(a.Width, b.Width) &&
           ZahlGleich(a.Height, b.Height);
  }
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

// Affine transform in row-vector form: (x, y) maps to
// (x·M11 + y·M21 + OffsetX, x·M12 + y·M22 + OffsetY).
struct Matrix {
  double M11 = 1;
  double M12 = 0;
  double M21 = 0;
  double M22 = 1;
  double OffsetX = 0;
  double OffsetY = 0;

  static const Matrix Identity;

  static constexpr Matrix CreateTranslation(double dx, double dy) noexcept { return {1, 0, 0, 1, dx, dy}; }
  static constexpr Matrix CreateScale(double sx, double sy) noexcept { return {sx, 0, 0, sy, 0, 0}; }

  bool get_IsIdentity() const noexcept;
  double get_Determinant() const noexcept { return M11 * M22 - M12 * M21; }
  Point Transform(double x, double y) const noexcept {
    return {x * M11 + y * M21 + OffsetX, x * M12 + y * M22 + OffsetY};
  }
  // False, with the identity as inverse, when the determinant is 0, NaN or infinite.
  bool TryInvert(Matrix& inverse) const noexcept;

  // a * b applies a first, then b; nested transforms compose as inner * outer.
  friend Matrix operator*(const Matrix& a, const Matrix& b) noexcept;

  bool Equals(const Matrix& andere) const noexcept { return *this == andere; }
  friend bool operator==(const Matrix& a, const Matrix& b) noexcept {
    return ZahlGleich(a.M11, b.M11) && ZahlGleich(a.M12, b.M12) && ZahlGleich(a.M21, b.M21) &&
           ZahlGleich(a.M22, b.M22) && ZahlGleich(a.OffsetX, b.OffsetX) && ZahlGleich(a.OffsetY, b.OffsetY);
  }
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

inline constexpr Matrix Matrix::Identity{1, 0, 0, 1, 0, 0};

// Straight (not premultiplied) alpha; 255 is opaque.
struct Color {
  std::uint8_t A = 0;
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;

  // As one 32-bit word the paint sampling reads the fields in memory order as a
  // little-endian word: A in the lowest byte, B in the highest.
  constexpr std::uint32_t ZuWort() const noexcept {
    return std::uint32_t(A) | std::uint32_t(R) << 8 | std::uint32_t(G) << 16 | std::uint32_t(B) << 24;
  }
  static constexpr Color AusWort(std::uint32_t w) noexcept {
    return {std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(w >> 16), std::uint8_t(w >> 24)};
  }

  friend constexpr bool operator==(const Color&, const Color&) noexcept = default;
  std::size_t Hash() const noexcept { return ZuWort(); }
  std::string ToString() const;
};

}  // namespace ostrel::graphics

template <>
struct std::hash<ostrel::graphics::Point> {
  std::size_t operator()(const ostrel::graphics::Point& p) const noexcept { return p.Hash(); }
};
template <>
struct std::hash<ostrel::graphics::Size> {
  std::size_t operator()(const ostrel::graphics::Size& s) const noexcept { return s.Hash(); }
};
template <>
struct std::hash<ostrel::graphics::Rect> {
  std::size_t operator()(const ostrel::graphics::Rect& r) const noexcept { return r.Hash(); }
};
template <>
struct std::hash<ostrel::graphics::Matrix> {
  std::size_t operator()(const ostrel::graphics::Matrix& m) const noexcept { return m.Hash(); }
};
template <>
struct std::hash<ostrel::graphics::Color> {
  std::size_t operator()(const ostrel::graphics::Color& c) const noexcept { return c.Hash(); }
};
