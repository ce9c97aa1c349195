// Whether a point lies on the stroke a pen would draw along a geometry, worked out on
// the outline instead of rasterising: straight segments are rectangles of the pen's
// width, joins and caps the triangles, squares and discs the stroker adds, and curves
// are flattened first. Dashes are not looked at: every stroke counts as solid.

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "graphics/pfad.h"
#include "graphics/pfadgang.h"
#include "graphics/stift.h"

namespace ostrel::graphics {

namespace {

// Curves are flattened into at most this many pieces.
constexpr int HoechstensSchritte = 1024;

double Punkt(Point a, Point b) noexcept { return a.X * b.X + a.Y * b.Y; }
double Kreuz(Point a, Point b) noexcept { return a.X * b.Y - a.Y * b.X; }
Point Minus(Point a, Point b) noexcept { return {a.X - b.X, a.Y - b.Y}; }
double Laenge(Point v) noexcept { return std::hypot(v.X, v.Y); }

struct Konturtest {
  Point p;
  double h, h2, gehrung;
  PenLineCap kappe;
  PenLineJoin ecke;
  Point s{}, c{};
  Point erste{}, letzte{};
  bool ersteGesetzt = false;
  bool offen = false;
  bool segment = false;
  bool treffer = false;
  int anzahl = 0;

  static int Schritte(double d) noexcept {
    const double n = std::ceil(std::sqrt(d));
    if (!(n >= 1)) return 1;  // also NaN
    return n > HoechstensSchritte ? HoechstensSchritte : static_cast<int>(n);
  }

  bool ImKreis(Point m) const noexcept {
    const Point d = Minus(p, m);
    return Punkt(d, d) <= h2;
  }

  // Points on an edge count as inside; a triangle of zero area holds nothing.
  bool Dreieck(Point p0, Point p1, Point p2) const noexcept {
    if (Kreuz(Minus(p1, p0), Minus(p2, p0)) == 0) return false;
    const double e0 = Kreuz(Minus(p1, p0), Minus(p, p0));
    const double e1 = Kreuz(Minus(p2, p1), Minus(p, p1));
    const double e2 = Kreuz(Minus(p0, p2), Minus(p, p2));
    const bool negativ = e0 < 0 || e1 < 0 || e2 < 0, positiv = e0 > 0 || e1 > 0 || e2 > 0;
    return !(negativ && positiv);
  }

  void Beginne(Point q) noexcept {
    s = c = q;
    offen = true;
    segment = false;
    anzahl = 0;
    ersteGesetzt = false;
  }

  // A segment after a Close reopens a figure at its start.
  void WiederOeffnen() noexcept {
    if (!offen) Beginne(s);
  }

  void Ecke(Point v, Point d1, Point d2, bool rund) {
    if (rund || ecke == PenLineJoin::Round) {
      treffer = ImKreis(v);
      return;
    }
    const double dot = Punkt(d1, d2), kreuz = Kreuz(d1, d2);
    if (dot > 0 && std::fabs(kreuz) < 1e-12) return;  // straight on
    const double sv = kreuz > 0 ? -1 : 1;
    const Point a{v.X + sv * h * -d1.Y, v.Y + sv * h * d1.X};
    const Point b{v.X + sv * h * -d2.Y, v.Y + sv * h * d2.X};
    if (Dreieck(v, a, b)) {
      treffer = true;
      return;
    }
    if (ecke != PenLineJoin::Miter) return;
    const double q = dot + 1;
    if (q < 1e-9 || std::sqrt(2 / q) > gehrung) return;
    const Point m{v.X + sv * h * (-d1.Y - d2.Y) / q, v.Y + sv * h * (d1.X + d2.X) / q};
    treffer = Dreieck(v, a, m) || Dreieck(v, m, b);
  }

  void Strecke(Point a, Point b, bool rund) {
    if (treffer) return;
    segment = true;
    c = b;
    const Point v = Minus(b, a);
    const double w = std::max(std::fabs(v.X), std::fabs(v.Y));
    if (!(w > 0) || !std::isfinite(w)) return;  // a zero-length segment only moves C
    // Normalising through the larger component keeps tiny and huge vectors exact enough.
    const Point u{v.X / w, v.Y / w};
    const double betrag = Laenge(u);
    const double laenge = w * betrag;
    const Point d{u.X / betrag, u.Y / betrag};
    if (anzahl > 0) Ecke(a, letzte, d, rund);
    if (treffer) return;
    ++anzahl;
    if (!ersteGesetzt) {
      erste = d;
      ersteGesetzt = true;
    }
    letzte = d;
    const Point r = Minus(p, a);
    const double t = Punkt(r, d);
    treffer = t >= 0 && t <= laenge && std::fabs(r.X * d.Y - r.Y * d.X) <= h;
  }

  void Quadrat(bool rueckwaerts, Point ende, Point d) {
    const Point r = Minus(p, ende);
    const double t = Punkt(r, d);
    if (rueckwaerts ? (t < -h || t > 0) : (t < 0 || t > h)) return;
    if (std::fabs(r.X * d.Y - r.Y * d.X) <= h) treffer = true;
  }

  void Ende(bool geschlossen) {
    if (!offen) return;
    offen = false;
    if (treffer) return;
    if (anzahl > 0) {
      if (geschlossen) {
        Ecke(s, letzte, erste, false);
      } else if (kappe == PenLineCap::Square) {
        Quadrat(true, s, erste);
        if (!treffer) Quadrat(false, c, letzte);
      } else if (kappe == PenLineCap::Round) {
        treffer = ImKreis(s) || ImKreis(c);
      }
      return;
    }
    // Only zero-length segments: a dot or a square where the pen has caps.
    if (geschlossen || !segment) return;
    if (kappe == PenLineCap::Round)
      treffer = ImKreis(s);
    else if (kappe == PenLineCap::Square)
      treffer = std::fabs(p.X - s.X) <= h && std::fabs(p.Y - s.Y) <= h;
  }

  void Schliesse() {
    if (!offen) return;
    if (anzahl > 0) {
      if (c != s) Strecke(c, s, false);
      Ende(true);
    }
    offen = false;
    c = s;
  }

  // The curve as n straight pieces; joins inside the curve are round.
  template <class Kurve>
  void Kurvenstuecke(int n, Point ende, Kurve&& punkt) {
    Point vorher = c;
    for (int i = 1; i <= n && !treffer; ++i) {
      const Point q = i == n ? ende : punkt(static_cast<double>(i) / n);
      Strecke(vorher, q, i > 1);
      vorher = q;
    }
  }
};

}  // namespace

bool PathGeometry::StrokeContains(const Pen* pen, double x, double y) const {
  if (!pen) throw NullArgumentFehler("pen");
  const double h = pen->get_Thickness() / 2;
  if (!(h > 0) || !std::isfinite(x) || !std::isfinite(y) || verbs_->empty()) return false;
  const Rect b = EngeGrenzen();
  const double m = h * (pen->get_LineJoin() == PenLineJoin::Miter ? std::max(pen->get_MiterLimit(), 1.5) : 1.5);
  if (x < b.X - m || x > b.X + b.Width + m || y < b.Y - m || y > b.Y + b.Height + m) return false;

  Konturtest k{.p = {x, y},
               .h = h,
               .h2 = h * h,
               .gehrung = pen->get_MiterLimit(),
               .kappe = pen->get_LineCap(),
               .ecke = pen->get_LineJoin()};
  GeheDurch(*verbs_, punkte_, [&k](PathVerb verb, const Point* q) {
    switch (verb) {
      case PathVerb::MoveTo:
        k.Ende(false);
        k.Beginne(q[0]);
        break;
      case PathVerb::LineTo:
        k.WiederOeffnen();
        k.Strecke(k.c, q[0], false);
        break;
      case PathVerb::QuadraticTo: {
        k.WiederOeffnen();
        const Point s = k.c, c = q[0], e = q[1];
        const int n = Konturtest::Schritte(Laenge({s.X - 2 * c.X + e.X, s.Y - 2 * c.Y + e.Y}));
        k.Kurvenstuecke(n, e, [&](double t) { return QuadratischerPunkt(s, c, e, t); });
        break;
      }
      case PathVerb::CubicTo: {
        k.WiederOeffnen();
        const Point s = k.c, c1 = q[0], c2 = q[1], e = q[2];
        const double d = 3 * std::max(Laenge({s.X - 2 * c1.X + c2.X, s.Y - 2 * c1.Y + c2.Y}),
                                      Laenge({c1.X - 2 * c2.X + e.X, c1.Y - 2 * c2.Y + e.Y}));
        k.Kurvenstuecke(Konturtest::Schritte(d), e, [&](double t) { return KubischerPunkt(s, c1, c2, e, t); });
        break;
      }
      case PathVerb::Close: k.Schliesse(); break;
    }
    return !k.treffer;
  });
  k.Ende(false);
  return k.treffer;
}

}  // namespace ostrel::graphics
