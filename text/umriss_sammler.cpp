#include "text/umriss_sammler.h"

namespace ostrel::text {

void UmrissSammler::SchliesseOffene() {
  if (!offen_) return;
  bauer_.Close();
  offen_ = false;
}

void UmrissSammler::MoveTo(double x, double y) {
  SchliesseOffene();
  bauer_.MoveTo(x, y);
  offen_ = true;
  hatInhalt_ = true;
}

// Segments before the first MoveTo (or after a Close) belong to no figure and are dropped.
void UmrissSammler::LineTo(double x, double y) {
  if (offen_) bauer_.LineTo(x, y);
}

void UmrissSammler::Close() { SchliesseOffene(); }

void UmrissSammler::QuadraticTo(double cx, double cy, double x, double y) {
  if (offen_) bauer_.QuadraticTo(cx, cy, x, y);
}

void UmrissSammler::CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  if (offen_) bauer_.CubicTo(c1x, c1y, c2x, c2y, x, y);
}

graphics::EigeneGeometriePtr UmrissSammler::Baue() {
  SchliesseOffene();
  return bauer_.Build(graphics::FillRule::Nonzero);
}

}  // namespace ostrel::text
