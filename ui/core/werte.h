#pragma once
// The four-number value records of the layout vocabulary: Thickness (margins, spacing,
// border widths, insets) and CornerRadius (corner radii of borders and control
// chrome), with the geometry that fits radii to a rectangle and derives the inner
// outline of a border. Equality counts two NaNs as equal, like the graphics records.

#include <array>
#include <cstddef>
#include <string>

#include "graphics/geometrie.h"
#include "graphics/pfad.h"

namespace ostrel::ui {

struct Thickness {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;

  constexpr Thickness() = default;
  constexpr explicit Thickness(double alle) : Left(alle), Top(alle), Right(alle), Bottom(alle) {}
  constexpr Thickness(double l, double t, double r, double b) : Left(l), Top(t), Right(r), Bottom(b) {}

  double get_Waagrecht() const noexcept { return Left + Right; }
  double get_Senkrecht() const noexcept { return Top + Bottom; }
  bool get_IstEndlich() const noexcept;

  friend bool operator==(const Thickness& a, const Thickness& b) noexcept {
    using graphics::ZahlGleich;
    return ZahlGleich(a.Left, b.Left) && ZahlGleich(a.Top, b.Top) && ZahlGleich(a.Right, b.Right) &&
           ZahlGleich(a.Bottom, b.Bottom);
  }
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

// Radii clockwise from the top left.
struct CornerRadius {
  double TopLeft = 0;
  double TopRight = 0;
  double BottomRight = 0;
  double BottomLeft = 0;

  // Eight doubles: x and y radius of top-left, top-right, bottom-right, bottom-left.
  using Ellipsen = std::array<double, 8>;
  // Twelve doubles: left, top, right, bottom, then the eight ellipse radii.
  using Umriss = std::array<double, 12>;

  constexpr CornerRadius() = default;
  constexpr explicit CornerRadius(double alle) : TopLeft(alle), TopRight(alle), BottomRight(alle), BottomLeft(alle) {}
  constexpr CornerRadius(double tl, double tr, double br, double bl)
      : TopLeft(tl), TopRight(tr), BottomRight(br), BottomLeft(bl) {}

  // All four finite and at least 0: the validity test of properties of this type.
  bool get_IstGueltig() const noexcept;
  // All four exactly 0: the outline is a plain rectangle.
  bool get_IstEckig() const noexcept { return TopLeft == 0 && TopRight == 0 && BottomRight == 0 && BottomLeft == 0; }

  // The rectangle shrunk by a thickness; only widths at or below 0 become 0 (NaN stays).
  static graphics::Rect Eingerueckt(const graphics::Rect& rechteck, const Thickness& dicke) noexcept;
  // These radii scaled by one factor so that adjacent radii fit the size.
  CornerRadius Aussen(double breite, double hoehe) const noexcept;
  static Ellipsen ZuEllipsen(double tl, double tr, double br, double bl) noexcept;
  // The corner ellipses of the inner edge of a border.
  Ellipsen Innen(const graphics::Rect& rechteck, const Thickness& dicke) const noexcept;
  static Umriss Berechne(const Ellipsen& ellipsen, const graphics::Rect& rechteck) noexcept;
  // Writes an outline as figure `index` of an own geometry: a rounded figure when the
  // geometry was made curved, else the rectangle of its edges.
  static void Setze(graphics::PathGeometry& ziel, std::int32_t index, const Umriss& umriss, bool rund);
  // The ring between the outer outline of (x, y, w, h) with these radii and the outline
  // inset by the widths, as the two figures of an own even-odd geometry, finished.
  // Negative or non-finite widths count as 0.
  void FuelleRing(graphics::PathGeometry& ziel, bool rund, double x, double y, double w, double h, double left,
                  double top, double right, double bottom) const;

  friend bool operator==(const CornerRadius& a, const CornerRadius& b) noexcept {
    using graphics::ZahlGleich;
    return ZahlGleich(a.TopLeft, b.TopLeft) && ZahlGleich(a.TopRight, b.TopRight) &&
           ZahlGleich(a.BottomRight, b.BottomRight) && ZahlGleich(a.BottomLeft, b.BottomLeft);
  }
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

// Replaces a value by 0 unless it is finite and at least 0.
double Saeubere(double wert) noexcept;

}  // namespace ostrel::ui

template <>
struct std::hash<ostrel::ui::Thickness> {
  std::size_t operator()(const ostrel::ui::Thickness& t) const noexcept { return t.Hash(); }
};
template <>
struct std::hash<ostrel::ui::CornerRadius> {
  std::size_t operator()(const ostrel::ui::CornerRadius& c) const noexcept { return c.Hash(); }
};
