/*
 * Each builder default-constructs a command, sets its kind and the fields that kind reads, and
 * returns it by value; the caller strings the commands together and Liste moves them into the
 * shared list that Zeichne walks. Nothing here pairs a push with its Pop, so the order and balance
 * of the commands are the test's own, and a test may leave a push open or pop too often on
 * purpose. Words given to a surface are stored as they stand, as premultiplied ARGB.
 */
#pragma once
// Small builders for the rasteriser tests: commands of every kind (also those a
// recording never makes), surfaces filled with one word, and PNG output of what a test drew.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/pfadbauer.h"
#include "graphics/zeichenliste.h"
#include "raster/pixel_flaeche.h"
#include "tests/graphics/png_schreiben.h"

namespace ostrel::raster::test {

using namespace ostrel::graphics;

inline BrushPtr Farbe(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const SolidColorBrush>(Color{a, r, g, b});
}

// The outline is always closed, so the last point joins the first without being repeated in the
// list.
inline GeometryPtr Polygon(std::initializer_list<Point> punkte, FillRule regel = FillRule::Nonzero) {
  PathBuilder b;
  bool erster = true;
  for (Point p : punkte) {
    if (erster)
      b.MoveTo(p.X, p.Y);
    else
      b.LineTo(p.X, p.Y);
    erster = false;
  }
  b.Close();
  return b.Build(regel);
}

inline GeometryPtr Kasten(double l, double o, double r, double u, FillRule regel = FillRule::Nonzero) {
  return Polygon({{l, o}, {r, o}, {r, u}, {l, u}}, regel);
}

inline DrawingCommand Fuellung(BrushPtr pinsel, GeometryPtr g, PenPtr stift = nullptr) {
  DrawingCommand c;
  c.Kind = DrawingCommandKind::DrawGeometry;
  c.Brush = std::move(pinsel);
  c.Geometry = std::move(g);
  c.Pen = std::move(stift);
  return c;
}

// One builder serves opacity, mask and blend pushes: it sets all three values whatever the kind,
// and the defaults are the neutral ones.
inline DrawingCommand Schiebe(DrawingCommandKind art, double deckkraft = 1, BlendMode modus = BlendMode::Normal,
                              MaskPtr maske = nullptr) {
  DrawingCommand c;
  c.Kind = art;
  c.Opacity = deckkraft;
  c.Blend = modus;
  c.Mask = std::move(maske);
  return c;
}

inline DrawingCommand Clip(GeometryPtr g) {
  DrawingCommand c;
  c.Kind = DrawingCommandKind::PushClip;
  c.Geometry = std::move(g);
  return c;
}

inline DrawingCommand Verschiebe(const Matrix& m) {
  DrawingCommand c;
  c.Kind = DrawingCommandKind::PushTransform;
  c.Transform = m;
  return c;
}

inline DrawingCommand Pop() {
  DrawingCommand c;
  c.Kind = DrawingCommandKind::Pop;
  return c;
}

// The transform maps the unit square onto the target: for {2, 2, 20, 13} the corner (1, 1) lands
// on (22, 15). Geometry and transform come from the same rectangle and must stay in step.
inline DrawingCommand Bild(BitmapPtr bild, const Rect& ziel, BitmapScalingMode modus) {
  DrawingCommand c;
  c.Kind = DrawingCommandKind::DrawImage;
  c.Image = std::move(bild);
  c.Geometry = PathGeometry::Rectangle(ziel);
  c.Transform = Matrix{ziel.Width, 0, 0, ziel.Height, ziel.X, ziel.Y};
  c.Scaling = modus;
  return c;
}

inline std::shared_ptr<const DrawingList> Liste(std::vector<DrawingCommand> befehle) {
  return std::make_shared<const DrawingList>(std::move(befehle));
}

inline void Fuelle(PixelFlaeche& f, std::uint32_t wort) {
  for (auto& p : f.get_Pixel()) p = wort;
}

inline void Png(const std::string& name, const PixelFlaeche& f) {
  graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/" + name + ".png", f.get_Breite(), f.get_Hoehe(),
                              f.get_Pixel());
}

}  // namespace ostrel::raster::test
