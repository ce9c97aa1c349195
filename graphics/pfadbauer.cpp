/*
 * Appends each verb to one list and its points to another, then wraps both in a PathGeometry.
 * MoveTo opens a figure and Close ends it; the other verbs check that state before they append, so
 * a refused call leaves both lists as they were. Build copies the lists, while Uebergib moves them
 * out and resets the builder.
 */
#include "graphics/pfadbauer.h"

#include "base/fehler.h"

namespace ostrel::graphics {

PathBuilder& PathBuilder::MoveTo(double x, double y) {
  verben_.push_back(PathVerb::MoveTo);
  punkte_.push_back({x, y});
  offen_ = true;
  return *this;
}

PathBuilder& PathBuilder::LineTo(double x, double y) {
  PruefeOffen();
  verben_.push_back(PathVerb::LineTo);
  punkte_.push_back({x, y});
  return *this;
}

PathBuilder& PathBuilder::QuadraticTo(double cx, double cy, double x, double y) {
  PruefeOffen();
  verben_.push_back(PathVerb::QuadraticTo);
  punkte_.insert(punkte_.end(), {{cx, cy}, {x, y}});
  return *this;
}

PathBuilder& PathBuilder::CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  PruefeOffen();
  verben_.push_back(PathVerb::CubicTo);
  punkte_.insert(punkte_.end(), {{c1x, c1y}, {c2x, c2y}, {x, y}});
  return *this;
}

PathBuilder& PathBuilder::Close() {
  PruefeOffen();
  verben_.push_back(PathVerb::Close);
  offen_ = false;
  return *this;
}

void PathBuilder::PruefeOffen() const {
  if (!offen_) throw UngueltigeOperation("Vor LineTo, QuadraticTo, CubicTo und Close muss MoveTo stehen.");
}

// Each call makes a fresh verb array, so IstForm, which goes by the array's identity, does not
// recognise even a rectangle drawn by hand.
EigeneGeometriePtr PathBuilder::Build(FillRule fillRule) const {
  return std::make_shared<PathGeometry>(std::make_shared<const std::vector<PathVerb>>(verben_), punkte_, fillRule);
}

EigeneGeometriePtr PathBuilder::Uebergib(FillRule fillRule) {
  auto g = std::make_shared<PathGeometry>(std::make_shared<const std::vector<PathVerb>>(std::move(verben_)),
                                          std::move(punkte_), fillRule);
  // A moved-from vector has no guaranteed content; clearing both makes the builder usable again,
  // beginning with MoveTo.
  verben_.clear();
  punkte_.clear();
  offen_ = false;
  return g;
}

void PathBuilder::Reserviere(std::size_t verben, std::size_t punkte) {
  verben_.reserve(verben);
  punkte_.reserve(punkte);
}

}  // namespace ostrel::graphics
