#pragma once
// Records a formatted layout into a drawing context: the glyph runs only, no
// background, underline or selection (those belong to the text elements).

#include <span>

#include "graphics/pinsel.h"
#include "graphics/zeichenkontext.h"
#include "text/text_layout.h"

namespace ostrel::text {

class TextZeichner {
 public:
  // Every run with one brush. Null arguments: NullArgumentFehler "dc", "brush",
  // "layout", in that order.
  static void DrawTextLayout(graphics::DrawingContext* dc, const graphics::BrushPtr& brush, const TextLayout* layout,
                             double x, double y);
  // Each run with the brush at its Kennung, clamped to the list; an empty list draws
  // nothing.
  static void DrawTextLayout(graphics::DrawingContext* dc, std::span<const graphics::BrushPtr> brushes,
                             const TextLayout* layout, double x, double y);
  // In a mirrored context, pushes the transform that flips one line about its own
  // centre, so that its glyphs stay readable; true when it pushed.
  static bool Zurueck(graphics::DrawingContext& dc, double x, double breite);
};

}  // namespace ostrel::text
