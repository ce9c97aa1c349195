#pragma once
// AppKit's geometry against X's, in one place. AppKit measures in points from the primary
// screen's bottom-left corner with y growing upwards, a window's content from its own
// bottom-left corner; X measures in pixels from the screen's (and the window's) top-left
// corner with y growing downwards. A point is `skala` pixels (the backing scale factor).
// A window's frame is its content rectangle: the frame a window manager may draw lies
// outside the X window we own.

namespace ostrel::plattform::appkit::koordinaten {

struct Rechteck {
  double x = 0, y = 0, b = 0, h = 0;
  bool operator==(const Rechteck&) const = default;
};
struct Punkt {
  double x = 0, y = 0;
  bool operator==(const Punkt&) const = default;
};
struct XRechteck {
  int x = 0, y = 0;
  unsigned b = 0, h = 0;
  bool operator==(const XRechteck&) const = default;
};

// Sides in pixels of a side in points: at least one pixel, at most X's 32767.
inline unsigned XSeite(double punkte, double skala) {
  double p = punkte * skala + 0.5;
  if (!(p >= 1)) return 1;
  if (p > 32767) return 32767;
  return static_cast<unsigned>(p);
}
inline int XLage(double punkte, double skala) {
  double p = punkte * skala;
  p = p < 0 ? p - 0.5 : p + 0.5;
  if (p < -32768) return -32768;
  if (p > 32767) return 32767;
  return static_cast<int>(p);
}

// Frame in AppKit screen coordinates -> X window geometry on a screen `hoehe` pixels high.
inline XRechteck XAusRahmen(const Rechteck& r, double hoehe, double skala) {
  XRechteck x;
  x.b = XSeite(r.b, skala);
  x.h = XSeite(r.h, skala);
  x.x = XLage(r.x, skala);
  x.y = static_cast<int>(hoehe) - XLage(r.y, skala) - static_cast<int>(x.h);
  return x;
}
// X window geometry -> frame in AppKit screen coordinates.
inline Rechteck RahmenAusX(const XRechteck& x, double hoehe, double skala) {
  return {x.x / skala, (hoehe - x.y - static_cast<double>(x.h)) / skala, x.b / skala, x.h / skala};
}
// A pointer position in the X window (pixels from its top left) -> AppKit's position in the
// window (points from its bottom left), for a content `inhaltHoehe` points high.
inline Punkt ImFenster(double xx, double xy, double inhaltHoehe, double skala) {
  return {xx / skala, inhaltHoehe - xy / skala};
}
// setFrameTopLeftPoint: a top-left corner in AppKit screen coordinates -> X's top left.
inline Punkt XObenLinks(const Punkt& p, double hoehe, double skala) { return {p.x * skala, hoehe - p.y * skala}; }

}  // namespace ostrel::plattform::appkit::koordinaten
