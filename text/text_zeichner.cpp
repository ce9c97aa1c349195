/*
 * Walks a layout line by line and sends each glyph run to the drawing context at an absolute
 * position: the drawing origin plus the line's and the run's own offsets. Both overloads check
 * their arguments, then share one template and differ only in the brush they pick per run. In a
 * mirrored context each line gets its own transform, pushed before its runs and popped after them.
 */
#include "text/text_zeichner.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"

namespace ostrel::text {

namespace {
template <class Pinselwahl>
void Zeichne(graphics::DrawingContext& dc, const TextLayout& layout, double x, double y, Pinselwahl pinsel) {
  for (const TextZeile& z : layout.Zeilen) {
    const bool geschoben = TextZeichner::Zurueck(dc, x + z.X, z.Breite);
    for (const GlyphenLauf& lauf : z.Laeufe)
      dc.DrawGlyphRun(pinsel(lauf), lauf.AlsGlyphRun(x + z.X + lauf.X, y + z.Grundlinie));
    if (geschoben) dc.Pop();
  }
}
}  // namespace

bool TextZeichner::Zurueck(graphics::DrawingContext& dc, double x, double breite) {
  if (!dc.get_IstGespiegelt() || !std::isfinite(x) || !std::isfinite(breite)) return false;
  // Maps x to 2 * x + breite - x, which swaps the line's two edges: with x = 10 and breite = 100
  // the offset is 120, so 10 goes to 110 and 110 to 10.
  dc.PushTransform(graphics::Matrix{-1, 0, 0, 1, 2 * x + breite, 0});
  return true;
}

void TextZeichner::DrawTextLayout(graphics::DrawingContext* dc, const graphics::BrushPtr& brush,
                                  const TextLayout* layout, double x, double y) {
  if (dc == nullptr) throw NullArgumentFehler("dc");
  if (!brush) throw NullArgumentFehler("brush");
  if (layout == nullptr) throw NullArgumentFehler("layout");
  Zeichne(*dc, *layout, x, y, [&](const GlyphenLauf&) { return brush; });
}

void TextZeichner::DrawTextLayout(graphics::DrawingContext* dc, std::span<const graphics::BrushPtr> brushes,
                                  const TextLayout* layout, double x, double y) {
  if (dc == nullptr) throw NullArgumentFehler("dc");
  if (layout == nullptr) throw NullArgumentFehler("layout");
  if (brushes.empty()) return;
  const int letzter = static_cast<int>(brushes.size()) - 1;
  Zeichne(*dc, *layout, x, y, [&](const GlyphenLauf& l) { return brushes[std::clamp(l.Kennung, 0, letzter)]; });
}

}  // namespace ostrel::text
