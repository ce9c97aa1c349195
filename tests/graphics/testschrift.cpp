/*
 * Answers glyph queries for the drawing tests with shapes built once in the constructors.
 * Testschrift picks by glyph id between a box outline, two colour layers and a small bitmap, while
 * FremdeSchrift returns its box for any id. The queries hand out the stored shapes and build
 * nothing themselves.
 */
#include "tests/graphics/testschrift.h"

#include "graphics/pfadbauer.h"

namespace ostrel::graphics::test {

namespace {

GeometryPtr Kastenform(double l, double t, double r, double b) {
  return PathBuilder().MoveTo(l, t).LineTo(r, t).LineTo(r, b).LineTo(l, b).Close().Build(FillRule::Nonzero);
}

}  // namespace

Testschrift::Testschrift(std::int32_t einheitenJeEm)
    : einheiten_(einheitenJeEm),
      kasten_(Kastenform(100, 0, 600, 700)),
      ebeneUnten_(Kastenform(0, 0, 800, 800)),
      ebeneOben_(Kastenform(200, 200, 400, 400)),
      rot_(std::make_shared<const SolidColorBrush>(Color{255, 255, 0, 0})) {
  const std::vector<std::uint32_t> pixel = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80808080u};
  bild_ = {BitmapSource::Create(2, 2, pixel, 96, 96), Rect{0, 0, 1000, 1000}};
}

bool Testschrift::TryGetGlyphOutline(std::uint32_t glyph, GeometryPtr& umriss) const {
  // The out value is overwritten on failure too, so an outline from an earlier query does not stay
  // behind.
  umriss = glyph == Kasten ? kasten_ : nullptr;
  return umriss != nullptr;
}

bool Testschrift::TryGetFarbbild(std::uint32_t glyph, double, Farbbild& bild) const {
  bild = glyph == Bildglyphe ? bild_ : Farbbild{};
  return glyph == Bildglyphe;
}

void Testschrift::SammleFarbebenen(std::uint32_t glyph, std::vector<Farbebene>& ebenen) const {
  if (glyph != Ebenen) return;
  // Layers are appended, never cleared first, and the lower one goes in before the upper one.
  ebenen.push_back({ebeneUnten_, rot_, Matrix::Identity});
  // Without brush: painted with the run's brush; shifted right by 1000 font units.
  ebenen.push_back({ebeneOben_, nullptr, Matrix::CreateTranslation(1000, 0)});
}

FremdeSchrift::FremdeSchrift() : kasten_(Kastenform(100, 0, 600, 700)) {}

bool FremdeSchrift::TryGetGlyphOutline(std::uint32_t, GeometryPtr& umriss) const {
  umriss = kasten_;
  return true;
}

}  // namespace ostrel::graphics::test
