/*
 * Replays a drawing list into a pixel buffer that starts out opaque white and can be saved as a
 * PNG. Male walks the commands with a stack of transform and opacity pairs and hands each
 * solid-brush geometry to Fuelle, which clips and blends it. Rahmen skips the list and draws a
 * one-pixel outline straight through Fuelle.
 */
#pragma once
// A test-only painter for recorded drawings: fills the bounds of each geometry under
// the current transform and opacity with its solid brush, which is all the tree tests
// draw (axis-aligned rectangles). Enough to look at what the drawing pass emitted.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/pinsel.h"
#include "graphics/zeichenliste.h"
#include "tests/graphics/png_schreiben.h"
#include "ui/core/visual.h"

namespace ostrel::ui::test {

struct Leinwand {
  std::int32_t breite, hoehe;
  std::vector<std::uint32_t> pixel;

  Leinwand(std::int32_t b, std::int32_t h) : breite(b), hoehe(h), pixel(static_cast<std::size_t>(b * h), 0xFFFFFFFF) {}

  // Each edge is rounded on its own and the right and bottom ones are exclusive, so rectangles
  // sharing an edge neither overlap nor leave a gap. X = 0.5 with width 1 gives x0 = 1 and x1 = 2,
  // one column. Parts outside the canvas are cut off.
  void Fuelle(const graphics::Rect& r, graphics::Color c, double deckung) {
    const auto x0 = std::max(0, static_cast<int>(std::lround(r.X))), y0 = std::max(0, static_cast<int>(std::lround(r.Y)));
    const auto x1 = std::min(breite, static_cast<int>(std::lround(r.Right())));
    const auto y1 = std::min(hoehe, static_cast<int>(std::lround(r.Bottom())));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto& p = pixel[static_cast<std::size_t>(y * breite + x)];
        auto mische = [&](int schieb, std::uint8_t neu) {
          const double alt = (p >> schieb) & 0xFF;
          // Black at coverage 0.5 over white gives 127.5, stored as 128.
          return static_cast<std::uint32_t>(std::lround(alt + (neu - alt) * deckung)) << schieb;
        };
        p = 0xFF000000u | mische(16, c.R) | mische(8, c.G) | mische(0, c.B);
      }
  }
  void Rahmen(const graphics::Rect& r, graphics::Color c) {
    Fuelle({r.X, r.Y, r.Width, 1}, c, 1);
    Fuelle({r.X, r.Bottom() - 1, r.Width, 1}, c, 1);
    Fuelle({r.X, r.Y, 1, r.Height}, c, 1);
    Fuelle({r.Right() - 1, r.Y, 1, r.Height}, c, 1);
  }

  void Male(const graphics::DrawingList& liste) {
    std::vector<std::pair<graphics::Matrix, double>> stapel{{graphics::Matrix::Identity, 1.0}};
    for (const auto& b : liste.get_Commands()) {
      switch (b.Kind) {
        case graphics::DrawingCommandKind::PushTransform:
          stapel.push_back({b.Transform * stapel.back().first, stapel.back().second});
          break;
        case graphics::DrawingCommandKind::PushOpacity:
          // Nested opacities multiply: 0.5 inside 0.5 paints at 0.25.
          stapel.push_back({stapel.back().first, stapel.back().second * b.Opacity});
          break;
        case graphics::DrawingCommandKind::PushClip:
        case graphics::DrawingCommandKind::PushBlendMode:
        case graphics::DrawingCommandKind::PushOpacityMask:
          // Pop does not say what it ends, so these ignored pushes need an entry too; without one,
          // their Pop would drop the enclosing transform or opacity.
          stapel.push_back(stapel.back());
          break;
        case graphics::DrawingCommandKind::Pop:
          stapel.pop_back();
          break;
        case graphics::DrawingCommandKind::DrawGeometry:
          // A missing brush or one of another kind yields null here and draws nothing.
          if (auto* pinsel = dynamic_cast<const graphics::SolidColorBrush*>(b.Brush.get()); pinsel && b.Geometry)
            Fuelle(Visual::Transformiere(stapel.back().first, b.Geometry->get_Bounds()), pinsel->get_Color(),
                   stapel.back().second);
          break;
        default:
          break;
      }
    }
  }

  bool Schreibe(const std::string& name) const {
    return graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/" + name, breite, hoehe, pixel);
  }
};

}  // namespace ostrel::ui::test
