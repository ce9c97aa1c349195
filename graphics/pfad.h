#pragma once
// The one geometry of the drawing model: a flat list of verbs with their points and a
// fill rule. Plain geometries never change; "own" geometries (Veraenderlich) have their
// points rewritten in place so that elements redrawing every frame allocate nothing.
// The verb arrays of the shapes are shared statics, which is how IstForm recognises a
// shape: by the identity of its verb array.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/geometrie.h"

namespace ostrel::graphics {

class Pen;

enum class PathVerb : std::uint8_t { MoveTo = 0, LineTo = 1, QuadraticTo = 2, CubicTo = 3, Close = 4 };
enum class FillRule : std::int32_t { EvenOdd = 0, Nonzero = 1 };
// Shapes of own geometries; any other value counts as Linie.
enum class Form : std::uint8_t { Rechteck = 0, RundesRechteck = 1, Ellipse = 2, Linie = 3 };

std::string_view NameVon(PathVerb verb) noexcept;
std::string_view NameVon(FillRule regel) noexcept;
std::string_view NameVon(Form form) noexcept;

// How many points a verb takes from the point array.
constexpr int PunkteJeVerb(PathVerb verb) noexcept {
  switch (verb) {
    case PathVerb::MoveTo:
    case PathVerb::LineTo: return 1;
    case PathVerb::QuadraticTo: return 2;
    case PathVerb::CubicTo: return 3;
    case PathVerb::Close: return 0;
  }
  return 0;
}

// The cubic approximation of a quarter circle.
inline constexpr double Kreiskonstante = 0.5522847498307936;

using Verbliste = std::shared_ptr<const std::vector<PathVerb>>;

class PathGeometry;
using GeometryPtr = std::shared_ptr<const PathGeometry>;
using EigeneGeometriePtr = std::shared_ptr<PathGeometry>;

class PathGeometry {
 public:
  // Keeps both arrays. Verbs and points are not checked against each other; the walks
  // refuse a verb that needs more points than remain (BereichsFehler for "index").
  PathGeometry(Verbliste verbs, std::vector<Point> points, FillRule fillRule);
  PathGeometry(const PathGeometry&) = delete;
  PathGeometry& operator=(const PathGeometry&) = delete;

  static EigeneGeometriePtr Rectangle(const Rect& rect);
  static EigeneGeometriePtr RoundedRectangle(const Rect& rect, double radiusX, double radiusY);
  static EigeneGeometriePtr Ellipse(double centerX, double centerY, double radiusX, double radiusY);
  static EigeneGeometriePtr Linie(double x0, double y0, double x1, double y1);
  // The radii clamped to 0 … half the extent; NaN stays NaN.
  static std::pair<double, double> Radien(const Rect& rect, double radiusX, double radiusY) noexcept;

  // A new own geometry of the shape, points zero until written.
  static EigeneGeometriePtr Eigene(Form form);
  // One or two figures of rectangles or rounded rectangles, points zero until written.
  static EigeneGeometriePtr EigenerPuffer(bool rounded, std::int32_t teilfiguren, FillRule fillRule);
  bool IstForm(Form form) const noexcept;

  // Rewrite an own geometry of the matching shape in place; bounds follow at once.
  PathGeometry& AlsRechteck(const Rect& rect);
  // Takes radii that already passed Radien and are both positive.
  PathGeometry& AlsRundesRechteck(const Rect& rect, double radiusX, double radiusY);
  PathGeometry& AlsEllipse(double centerX, double centerY, double radiusX, double radiusY);
  PathGeometry& AlsLinie(double x0, double y0, double x1, double y1);

  // Buffer writers: they take edges and leave the bounds to Fertig, which a caller calls
  // once after writing all figures.
  void SetzeRechteck(std::int32_t index, double left, double top, double right, double bottom);
  void SetzeRund(std::int32_t index, double left, double top, double right, double bottom, double topLeftX,
                 double topLeftY, double topRightX, double topRightY, double bottomRightX, double bottomRightY,
                 double bottomLeftX, double bottomLeftY);
  Rect Fertig() noexcept;

  // An immutable copy: shares the verb array, copies the points.
  EigeneGeometriePtr Kopie() const;

  // Point in fill by the geometry's fill rule; curves as 16 edges each.
  bool Contains(double x, double y) const;
  // The bounds of the curves themselves, computed once and cached.
  Rect EngeGrenzen() const;
  // Point on the stroke the pen would draw (solid: dashes are not looked at).
  bool StrokeContains(const Pen* pen, double x, double y) const;
  // Path data (SVG path syntax, optional "F0"/"F1" prefix); FormatFehler on bad text.
  static EigeneGeometriePtr Parse(std::u16string_view daten);

  std::span<const PathVerb> get_Verbs() const noexcept { return *verbs_; }
  const Verbliste& GeteilteVerben() const noexcept { return verbs_; }
  std::span<const Point> get_Points() const noexcept { return punkte_; }
  FillRule get_FillRule() const noexcept { return fillRule_; }
  bool get_Veraenderlich() const noexcept { return veraenderlich_; }
  // The control-point bounds; (0, 0, 0, 0) for no points, NaN when a coordinate is.
  const Rect& get_Bounds() const noexcept { return bounds_; }

 private:
  void Neuvermessen() noexcept;
  Point* Schreibbar(std::size_t erster, std::size_t anzahl);

  Verbliste verbs_;
  std::vector<Point> punkte_;
  FillRule fillRule_;
  bool veraenderlich_ = false;
  Rect bounds_;
  // Immutable geometries are measured from several threads; each would compute the
  // same value, published by the flag.
  mutable std::atomic<bool> engeGueltig_{false};
  mutable std::atomic<double> enge_[4]{};  // x, y, width, height (atomares_rechteck_intern.h)
};

}  // namespace ostrel::graphics
