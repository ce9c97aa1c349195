// Verschiebeebene: dirty rectangles cut to the visible window, and releasing the bitmap.

#include "ui/layout/verschiebeebene.h"

#include <algorithm>

namespace ostrel::ui {

// Keeps a layer's recorded content, its bitmap state and the list of areas to repaint. Reported
// areas are cut to the visible window before they are stored, and releasing the bitmap also resets
// that window.
Verschiebeebene::Verschiebeebene()
    : inhalt_(graphics::DrawingList::CreateReusable()),
      aufnahme_(std::make_unique<graphics::DrawingContext>()),
      bereiche_(Bereichszahl) {}

graphics::Rect Verschiebeebene::Schnitt(const graphics::Rect& a, const graphics::Rect& b) noexcept {
  const double l = std::max(a.X, b.X), r = std::min(a.Right(), b.Right());
  const double t = std::max(a.Y, b.Y), u = std::min(a.Bottom(), b.Bottom());
  // Rectangles that merely touch count as empty, so no negative size results.
  if (!(r > l) || !(u > t)) return {0, 0, 0, 0};
  return {l, t, r - l, u - t};
}

void Verschiebeebene::Melde(double x, double y, double width, double height) {
  graphics::Rect r{x, y, width, height};
  // Without a window, as after GibFrei, the area is passed on uncut.
  if (fenster_.Width > 0 && fenster_.Height > 0) r = Schnitt(r, fenster_);
  bereiche_.Melde(r);
}

void Verschiebeebene::GibFrei() noexcept {
  bild_.reset();
  flaeche_.reset();
  gueltig_ = false;
  fenster_ = {0, 0, 0, 0};
  bildgroesse_ = {0, 0};
  zeilenring_ = 0;
}

}  // namespace ostrel::ui
