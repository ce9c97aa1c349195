/*
 * Turns drawing calls into a flat sequence of commands, which Close hands over as a drawing list.
 * Without Open, shapes are new geometries and Close copies the commands; after Open, shapes come
 * from the reusable list's pool and Close moves the commands into that list. Pushes and pops keep
 * a depth that must be back at 0 before Close. A second stack holds the depths of mirroring
 * transforms, from which DrawImage learns whether to turn a picture back.
 */
#include "graphics/zeichenkontext.h"

#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel::graphics {

using enum DrawingCommandKind;

// The reference lasts only until the next command is appended, since the vector may then move its
// elements.
DrawingCommand& DrawingContext::Neu(DrawingCommandKind art) {
  DrawingCommand& c = befehle_.emplace_back();
  c.Kind = art;
  return c;
}

void DrawingContext::Open(const DrawingListPtr& reusable) {
  if (!reusable) throw NullArgumentFehler("reusable");
  if (!reusable->get_Wiederverwendbar())
    throw ArgumentFehler("Nur eine Liste aus DrawingList.CreateReusable ist wiederverwendbar.", "reusable");
  if (!IstUntaetig()) throw UngueltigeOperation("Die laufende Aufnahme ist noch nicht mit Close abgeschlossen.");
  // Hands out the pool from its first slot again, so this recording rewrites the shapes of the
  // previous one in place.
  reusable->poolIndex_ = 0;
  offen_ = reusable;
}

DrawingListPtr DrawingContext::Close() {
  // Comes first, so a refused Close leaves commands, depth and open list as they were.
  if (tiefe_ != 0) throw UngueltigeOperation(std::to_string(tiefe_) + " Push ohne passendes Pop.");
  DrawingListPtr ergebnis;
  if (offen_) {
    // Nothing is copied: pooled geometries and scratch brushes stay shared, which is why
    // a reusable list is not drawn while it is re-recorded.
    offen_->Uebernimm(befehle_);
    ergebnis = std::move(offen_);
    offen_.reset();
  } else {
    // Later rewrites of own geometries or scratch brushes must not reach this list.
    std::vector<DrawingCommand> kopie(befehle_.begin(), befehle_.end());
    for (DrawingCommand& c : kopie) {
      if (c.Geometry && c.Geometry->get_Veraenderlich()) c.Geometry = c.Geometry->Kopie();
      if (const auto* b = dynamic_cast<const SolidColorBrush*>(c.Brush.get()); b && b->get_Veraenderlich())
        c.Brush = std::make_shared<const SolidColorBrush>(b->get_Color());
    }
    ergebnis = std::make_shared<DrawingList>(std::move(kopie));
  }
  // spiegel_ needs no reset: at depth 0 its entries have been popped. The frame chooser and the
  // reference mode stay set for the next recording.
  befehle_.clear();
  gespiegelt_ = false;
  return ergebnis;
}

// Returns the pointer by value, because the reference into the pool may dangle once the pool
// grows.
GeometryPtr DrawingContext::Rechteck(const Rect& rect) {
  if (!offen_) return PathGeometry::Rectangle(rect);
  const EigeneGeometriePtr& g = offen_->EigeneGeometrie(Form::Rechteck);
  g->AlsRechteck(rect);
  return g;
}

void DrawingContext::DrawGeometry(const BrushPtr& brush, const PenPtr& pen, const GeometryPtr& geometry) {
  if (!geometry) throw NullArgumentFehler("geometry");
  if (!brush && !pen) return;
  DrawingCommand& c = Neu(DrawingCommandKind::DrawGeometry);
  c.Geometry = geometry;
  c.Brush = brush;
  c.Pen = pen;
}

void DrawingContext::DrawRectangle(const BrushPtr& brush, const PenPtr& pen, const Rect& rect) {
  // Leaves before a pool slot is spent on a shape that nothing paints.
  if (!brush && !pen) return;
  DrawGeometry(brush, pen, Rechteck(rect));
}

void DrawingContext::DrawRoundedRectangle(const BrushPtr& brush, const PenPtr& pen, const Rect& rect,
                                          double radiusX, double radiusY) {
  if (!brush && !pen) return;
  if (!offen_) return DrawGeometry(brush, pen, PathGeometry::RoundedRectangle(rect, radiusX, radiusY));
  const auto [rx, ry] = PathGeometry::Radien(rect, radiusX, radiusY);
  // Without two positive radii the corners are square; the negated test also catches NaN.
  if (!(rx > 0 && ry > 0)) return DrawGeometry(brush, pen, Rechteck(rect));
  const EigeneGeometriePtr& g = offen_->EigeneGeometrie(Form::RundesRechteck);
  g->AlsRundesRechteck(rect, rx, ry);
  DrawGeometry(brush, pen, g);
}

void DrawingContext::DrawLine(const PenPtr& pen, Point p0, Point p1) {
  if (!pen) return;
  if (!offen_) return DrawGeometry(nullptr, pen, PathGeometry::Linie(p0.X, p0.Y, p1.X, p1.Y));
  const EigeneGeometriePtr& g = offen_->EigeneGeometrie(Form::Linie);
  g->AlsLinie(p0.X, p0.Y, p1.X, p1.Y);
  DrawGeometry(nullptr, pen, g);
}

void DrawingContext::DrawGlyphRun(const BrushPtr& brush, const GlyphRunPtr& glyphRun) {
  if (!brush) throw NullArgumentFehler("brush");
  if (!glyphRun) throw NullArgumentFehler("glyphRun");
  DrawingCommand& c = Neu(DrawingCommandKind::DrawGlyphRun);
  c.Brush = brush;
  c.GlyphRun = glyphRun;
}

ImagePtr DrawingContext::Jetzt(const ImagePtr& image) const {
  if (!bildfolgenwahl_) return image;
  const auto* bitmap = dynamic_cast<const BitmapSource*>(image.get());
  if (!bitmap || bitmap->get_Frames().size() <= 1) return image;
  return bildfolgenwahl_->Waehle(std::static_pointer_cast<const BitmapSource>(image));
}

void DrawingContext::DrawImage(const ImagePtr& imageSource, const Rect& rect, BitmapScalingMode scalingMode) {
  if (!imageSource) throw NullArgumentFehler("imageSource");
  if (static_cast<std::uint8_t>(scalingMode) > 3)
    throw BereichsFehler("scalingMode", std::to_string(static_cast<unsigned>(scalingMode)),
                         "Unbekannte Skalierungsart.");
  ImagePtr bild = Jetzt(imageSource);
  const double x = rect.X, y = rect.Y, w = rect.Width, h = rect.Height;
  if (!(w > 0) || !(h > 0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
    return;
  GeometryPtr ziel = Rechteck(rect);
  // The transform pushed below takes a horizontal position p to 2 * x + w - p: with x = 10 and w =
  // 20, the edges 10 and 30 swap and the picture keeps its place.
  const bool spiegeln = get_IstGespiegelt();
  // Shows the picture unmirrored inside its rectangle.
  if (spiegeln) PushTransform({-1, 0, 0, 1, 2 * x + w, 0});
  DrawingCommand& c = Neu(DrawingCommandKind::DrawImage);
  c.Geometry = std::move(ziel);
  c.Image = std::move(bild);
  c.Scaling = scalingMode;
  // Maps the unit square onto the rectangle: (0, 0) to (x, y) and (1, 1) to (x + w, y + h).
  c.Transform = {w, 0, 0, h, x, y};
  if (spiegeln) Pop();
}

void DrawingContext::PruefeListe(const std::shared_ptr<const DrawingList>& drawing) const {
  if (!drawing) throw NullArgumentFehler("drawing");
  if (drawing == offen_) throw ArgumentFehler("Eine Liste kann nicht in sich selbst gezeichnet werden.", "drawing");
}

void DrawingContext::DrawDrawing(const std::shared_ptr<const DrawingList>& drawing) {
  PruefeListe(drawing);
  // tiefe_ and spiegel_ do not follow the copied commands; they count only this context's own
  // pushes.
  const auto befehle = drawing->get_Commands();
  befehle_.insert(befehle_.end(), befehle.begin(), befehle.end());
}

void DrawingContext::DrawVerweis(const std::shared_ptr<const DrawingList>& drawing) {
  PruefeListe(drawing);
  if (!verweismodus_ || drawing->get_Commands().empty()) return DrawDrawing(drawing);
  Neu(VerweisAnfang).Verweis = drawing;
  DrawDrawing(drawing);
  Neu(VerweisEnde);
}

void DrawingContext::PushTransform(const Matrix& transform) {
  Neu(DrawingCommandKind::PushTransform).Transform = transform;
  Geschoben();
  // Stores the depth after the push, so that Pop can tell a mirroring transform from other pushes.
  // Two open mirrors cancel out in get_IstGespiegelt.
  if (transform.get_Determinant() < 0) spiegel_.push_back(tiefe_);
}

void DrawingContext::PushClip(const GeometryPtr& clip) {
  if (!clip) throw NullArgumentFehler("clip");
  Neu(DrawingCommandKind::PushClip).Geometry = clip;
  Geschoben();
}

void DrawingContext::PushClip(const Rect& rect) {
  GeometryPtr g = Rechteck(rect);
  Neu(DrawingCommandKind::PushClip).Geometry = std::move(g);
  Geschoben();
}

void DrawingContext::PushOpacity(double opacity) {
  // Negated so that NaN, for which >= is false, also becomes 0.
  if (!(opacity >= 0)) opacity = 0;
  if (opacity > 1) opacity = 1;
  Neu(DrawingCommandKind::PushOpacity).Opacity = opacity;
  Geschoben();
}

void DrawingContext::Pop() {
  if (tiefe_ == 0) throw UngueltigeOperation("Pop ohne vorheriges Push.");
  Neu(DrawingCommandKind::Pop);
  // Must run before the decrement, because the entry holds the depth that this Pop closes.
  if (!spiegel_.empty() && spiegel_.back() == tiefe_) spiegel_.pop_back();
  --tiefe_;
}

}  // namespace ostrel::graphics
