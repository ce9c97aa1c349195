#pragma once
// Builds a geometry in code (glyph outlines, icons, shapes). Only grows; Build copies,
// so the builder can go on and build again.

#include <vector>

#include "graphics/pfad.h"

namespace ostrel::graphics {

class PathBuilder {
 public:
  PathBuilder() = default;

  // Starts the next figure; one that is open stays open.
  PathBuilder& MoveTo(double x, double y);
  PathBuilder& LineTo(double x, double y);
  PathBuilder& QuadraticTo(double cx, double cy, double x, double y);
  PathBuilder& CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  // Afterwards no figure is open, so the next segment needs a MoveTo.
  PathBuilder& Close();

  // UngueltigeOperation when no figure is open; nothing is appended then.
  void PruefeOffen() const;
  bool get_Offen() const noexcept { return offen_; }

  EigeneGeometriePtr Build(FillRule fillRule) const;
  // Like Build, but hands the lists over instead of copying them; the builder is empty
  // afterwards. For builders that are thrown away after building (the path data reader).
  EigeneGeometriePtr Uebergib(FillRule fillRule);
  void Reserviere(std::size_t verben, std::size_t punkte);

 private:
  std::vector<PathVerb> verben_;
  std::vector<Point> punkte_;
  bool offen_ = false;
};

}  // namespace ostrel::graphics
