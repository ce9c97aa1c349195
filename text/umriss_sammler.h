#pragma once
// The text engine's outline collector: the glyph-outline readers hand it a glyph's
// contours and it builds the glyph's geometry. A MoveTo closes the figure before it and
// Baue closes the last one, so a reader need not call Close; segments outside a figure
// are ignored.

#include "fonts/glyph_outline_sink.h"
#include "graphics/pfad.h"
#include "graphics/pfadbauer.h"

namespace ostrel::text {

class UmrissSammler final : public fonts::IQuadraticGlyphOutlineSink {
 public:
  UmrissSammler() = default;

  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void QuadraticTo(double cx, double cy, double x, double y) override;
  void CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
  // The readers never call it; a caller that does ends the open figure.
  void Close() override;

  // Closes a figure that is still open and builds with the Nonzero rule; the collector
  // keeps its content, so another Baue returns everything collected so far.
  graphics::EigeneGeometriePtr Baue();

  bool get_Offen() const noexcept { return offen_; }
  bool get_HatInhalt() const noexcept { return hatInhalt_; }

 private:
  void SchliesseOffene();

  graphics::PathBuilder bauer_;
  bool offen_ = false;
  bool hatInhalt_ = false;
};

}  // namespace ostrel::text
