/*
 * Builds, refills, measures and hit-tests outlines stored as a verb list plus a flat point list.
 * The factories combine a shared verb array with points written in a fixed layout, and the
 * reusable buffers have only their points rewritten. Neuvermessen must follow a change of points:
 * it renews the coarse bounds, which include control points, and drops the cached tight ones. The
 * factories and the Als methods do this themselves, whereas SetzeRechteck and SetzeRund leave it
 * to a closing Fertig. Contains uses the coarse bounds as a quick rejection before it counts edge
 * crossings, and EngeGrenzen computes the tight bounds on first demand.
 */
#include "graphics/pfad.h"

#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "graphics/atomares_rechteck_intern.h"
#include "graphics/pfadgang.h"

namespace ostrel::graphics {

namespace {

// Fraction of the radius by which a control point lies beyond the end of its quarter arc, along
// the tangent.
constexpr double k = Kreiskonstante;

// Minimum and maximum that propagate NaN, unlike std::min and std::max.
double Kleiner(double a, double b) noexcept { return (a != a || b != b) ? NAN : (b < a ? b : a); }
double Groesser(double a, double b) noexcept { return (a != a || b != b) ? NAN : (b > a ? b : a); }

using enum PathVerb;

// Repeats the pattern mal times, once per figure; 0 gives an empty list. The list is const because
// many geometries share it.
Verbliste MacheVerben(std::initializer_list<PathVerb> verben, int mal) {
  std::vector<PathVerb> v;
  for (int i = 0; i < mal; ++i) v.insert(v.end(), verben);
  return std::make_shared<const std::vector<PathVerb>>(std::move(v));
}

constexpr std::initializer_list<PathVerb> RechteckVerben = {MoveTo, LineTo, LineTo, LineTo, Close};
constexpr std::initializer_list<PathVerb> RundVerben = {MoveTo, LineTo,  CubicTo, LineTo, CubicTo,
                                                        LineTo, CubicTo, LineTo,  CubicTo, Close};
// These counts must match the verbs: MoveTo and LineTo take one point, CubicTo three, Close none.
// The rounded rectangle thus needs 1 + 4 + 4 * 3 = 17, the ellipse 1 + 4 * 3 = 13.
constexpr std::size_t RechteckPunkte = 4, RundPunkte = 17, EllipsePunkte = 13, LiniePunkte = 2;

// The shared verb arrays: one per shape and one per two-figure buffer.
const Verbliste& Verben(Form form) {
  // Each array is created once and lives on, so its address identifies the form; IstForm relies on
  // that.
  static const Verbliste rechteck = MacheVerben(RechteckVerben, 1);
  static const Verbliste rund = MacheVerben(RundVerben, 1);
  static const Verbliste ellipse = MacheVerben({MoveTo, CubicTo, CubicTo, CubicTo, CubicTo, Close}, 1);
  static const Verbliste linie = MacheVerben({MoveTo, LineTo}, 1);
  switch (form) {
    case Form::Rechteck: return rechteck;
    case Form::RundesRechteck: return rund;
    case Form::Ellipse: return ellipse;
    default: return linie;
  }
}
const Verbliste& ZweiFiguren(bool rund) {
  // These are separate arrays, so a two-figure buffer does not pass IstForm for the single shape.
  static const Verbliste rechtecke = MacheVerben(RechteckVerben, 2);
  static const Verbliste runde = MacheVerben(RundVerben, 2);
  return rund ? runde : rechtecke;
}

std::size_t PunkteVon(Form form) noexcept {
  switch (form) {
    case Form::Rechteck: return RechteckPunkte;
    case Form::RundesRechteck: return RundPunkte;
    case Form::Ellipse: return EllipsePunkte;
    default: return LiniePunkte;
  }
}

void SchreibeRechteck(Point* p, double l, double t, double r, double b) noexcept {
  p[0] = {l, t};
  p[1] = {r, t};
  p[2] = {r, b};
  p[3] = {l, b};
}

// One rounded-rectangle figure with a radius pair per corner. A corner whose radii are
// not both positive is sharp: its points sit on the rectangle's corner, so an edge that
// ends short of it (one radius 0, as inner corners of a border ring are when a width
// equals its radius) runs on into the corner instead of cutting across to the next.
void SchreibeRund(Point* p, double l, double t, double r, double b, double tlx, double tly, double trx,
                  double tr_y, double brx, double bry, double blx, double bly) noexcept {
  // Starts on the top edge after the top-left corner and goes by way of the right, bottom and left
  // edges. With l = 0, t = 0, r = 100 and top-right radii of 10, the top edge ends at (90, 0) and
  // the arc at (100, 10).
  p[0] = {l + tlx, t};
  p[1] = {r - trx, t};
  if (trx > 0 && tr_y > 0) {
    p[2] = {r - trx + k * trx, t};
    p[3] = {r, t + tr_y - k * tr_y};
    p[4] = {r, t + tr_y};
  } else {
    // Three equal points keep the 17-point layout; the cubic then runs straight from the edge's
    // end into the corner.
    p[2] = p[3] = p[4] = {r, t};
  }
  p[5] = {r, b - bry};
  if (brx > 0 && bry > 0) {
    p[6] = {r, b - bry + k * bry};
    p[7] = {r - brx + k * brx, b};
    p[8] = {r - brx, b};
  } else {
    p[6] = p[7] = p[8] = {r, b};
  }
  p[9] = {l + blx, b};
  if (blx > 0 && bly > 0) {
    p[10] = {l + blx - k * blx, b};
    p[11] = {l, b - bly + k * bly};
    p[12] = {l, b - bly};
  } else {
    p[10] = p[11] = p[12] = {l, b};
  }
  p[13] = {l, t + tly};
  if (tlx > 0 && tly > 0) {
    p[14] = {l, t + tly - k * tly};
    p[15] = {l + tlx - k * tlx, t};
    p[16] = {l + tlx, t};
  } else {
    // The figure ends in the corner itself, and Close draws the remaining piece to p[0] when tlx
    // is above 0.
    p[14] = p[15] = p[16] = {l, t};
  }
}

// From the rightmost point through the bottom (positive y) first.
void SchreibeEllipse(Point* p, double cx, double cy, double rx, double ry) noexcept {
  p[0] = {cx + rx, cy};
  p[1] = {cx + rx, cy + k * ry};
  p[2] = {cx + k * rx, cy + ry};
  p[3] = {cx, cy + ry};
  p[4] = {cx - k * rx, cy + ry};
  p[5] = {cx - rx, cy + k * ry};
  p[6] = {cx - rx, cy};
  p[7] = {cx - rx, cy - k * ry};
  p[8] = {cx - k * rx, cy - ry};
  p[9] = {cx, cy - ry};
  p[10] = {cx + k * rx, cy - ry};
  p[11] = {cx + rx, cy - k * ry};
  p[12] = {cx + rx, cy};
}

// The points are still all zero here, and the constructor measures them so. Callers therefore have
// to measure again after writing the real ones.
EigeneGeometriePtr Neu(Form form, FillRule regel = FillRule::EvenOdd) {
  return std::make_shared<PathGeometry>(Verben(form), std::vector<Point>(PunkteVon(form)), regel);
}

// The empty-or-box accumulator of the tight bounds; points with a non-finite
// coordinate are left out.
struct Huelle {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  // Tells an empty box from one at the origin, so the initial zeros never count as a point.
  bool leer = true;
  void Nimm(Point p) noexcept {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return;
    if (leer) {
      minX = maxX = p.X;
      minY = maxY = p.Y;
      leer = false;
      return;
    }
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  Rect Ergebnis() const noexcept { return leer ? Rect{} : Rect{minX, minY, maxX - minX, maxY - minY}; }
};

bool Endlich(Point p) noexcept { return std::isfinite(p.X) && std::isfinite(p.Y); }

double Achse(Point p, int achse) noexcept { return achse == 0 ? p.X : p.Y; }

// The crossing value of the edge a → b for the point-in-fill test.
int Kreuzung(Point a, Point b, double x, double y) noexcept {
  // The sign tells on which side of the edge the point lies. For the edge (10, 0) to (10, 10), the
  // point (0, 5) gives 100 and counts 1, while (20, 5) gives -100 and counts 0: only edges to the
  // right of the point matter.
  const double c = (b.X - a.X) * (y - a.Y) - (x - a.X) * (b.Y - a.Y);
  // The range includes the upper end and excludes the lower, so a vertex shared by two edges
  // running the same way counts once and a horizontal edge not at all. NaN fails the comparisons
  // and counts 0.
  if (a.Y <= y && y < b.Y && c > 0) return 1;
  if (b.Y <= y && y < a.Y && c < 0) return -1;
  return 0;
}

}  // namespace

std::string_view NameVon(PathVerb verb) noexcept {
  switch (verb) {
    case MoveTo: return "MoveTo";
    case LineTo: return "LineTo";
    case QuadraticTo: return "QuadraticTo";
    case CubicTo: return "CubicTo";
    case Close: return "Close";
  }
  return "?";
}
std::string_view NameVon(FillRule regel) noexcept {
  return regel == FillRule::EvenOdd ? "EvenOdd" : regel == FillRule::Nonzero ? "Nonzero" : "?";
}
std::string_view NameVon(Form form) noexcept {
  switch (form) {
    case Form::Rechteck: return "Rechteck";
    case Form::RundesRechteck: return "RundesRechteck";
    case Form::Ellipse: return "Ellipse";
    default: return "Linie";
  }
}

PathGeometry::PathGeometry(Verbliste verbs, std::vector<Point> points, FillRule fillRule)
    : verbs_(std::move(verbs)), punkte_(std::move(points)), fillRule_(fillRule) {
  // A null list becomes an empty one, so the other methods can dereference verbs_ without asking.
  if (!verbs_) verbs_ = MacheVerben({}, 0);
  Neuvermessen();
}

void PathGeometry::Neuvermessen() noexcept {
  // The points may have changed, so the tight bounds must be computed afresh at the next request.
  engeGueltig_.store(false, std::memory_order_relaxed);
  if (punkte_.empty()) {
    bounds_ = {};
    return;
  }
  double minX = punkte_[0].X, maxX = minX, minY = punkte_[0].Y, maxY = minY;
  for (const Point& p : punkte_) {
    // Control points count as well, so the box can be larger than the curve but does not cut it. A
    // NaN coordinate makes the bounds of its axis NaN.
    minX = Kleiner(minX, p.X);
    maxX = Groesser(maxX, p.X);
    minY = Kleiner(minY, p.Y);
    maxY = Groesser(maxY, p.Y);
  }
  bounds_ = {minX, minY, maxX - minX, maxY - minY};
}

Point* PathGeometry::Schreibbar(std::size_t erster, std::size_t anzahl) {
  // Testing anzahl first keeps the subtraction from wrapping. With 8 points, a rectangle at 4
  // fits, while one at 8 is refused and reported with index 11, the last one it needs.
  if (anzahl > punkte_.size() || erster > punkte_.size() - anzahl) WirfZuWenigePunkte(erster + anzahl - 1);
  return punkte_.data() + erster;
}

EigeneGeometriePtr PathGeometry::Rectangle(const Rect& r) {
  auto g = Neu(Form::Rechteck);
  SchreibeRechteck(g->punkte_.data(), r.X, r.Y, r.X + r.Width, r.Y + r.Height);
  g->Neuvermessen();
  return g;
}

std::pair<double, double> PathGeometry::Radien(const Rect& r, double rx, double ry) noexcept {
  // NaN stays NaN: the comparisons below leave it alone.
  auto klemme = [](double radius, double haelfte) {
    if (radius < 0) radius = 0;
    // In a 100 by 20 rectangle, radii of 30 and 30 become 30 and 10. A negative extent yields a
    // negative radius here, which RoundedRectangle treats as no rounding.
    return radius > haelfte ? haelfte : radius;
  };
  return {klemme(rx, r.Width / 2), klemme(ry, r.Height / 2)};
}

EigeneGeometriePtr PathGeometry::RoundedRectangle(const Rect& r, double radiusX, double radiusY) {
  const auto [rx, ry] = Radien(r, radiusX, radiusY);
  // The negated tests also catch NaN radii, so these give a sharp rectangle with the rectangle's
  // own verbs.
  if (!(rx > 0) || !(ry > 0)) return Rectangle(r);
  auto g = Neu(Form::RundesRechteck);
  SchreibeRund(g->punkte_.data(), r.X, r.Y, r.X + r.Width, r.Y + r.Height, rx, ry, rx, ry, rx, ry, rx, ry);
  g->Neuvermessen();
  return g;
}

EigeneGeometriePtr PathGeometry::Ellipse(double cx, double cy, double rx, double ry) {
  auto g = Neu(Form::Ellipse);
  SchreibeEllipse(g->punkte_.data(), cx, cy, rx, ry);
  g->Neuvermessen();
  return g;
}

EigeneGeometriePtr PathGeometry::Linie(double x0, double y0, double x1, double y1) {
  auto g = Neu(Form::Linie);
  g->punkte_[0] = {x0, y0};
  g->punkte_[1] = {x1, y1};
  g->Neuvermessen();
  return g;
}

// The points stay zero until an Als method of the same form fills them; the verbs are the shared
// ones and are never rewritten.
EigeneGeometriePtr PathGeometry::Eigene(Form form) {
  auto g = Neu(form);
  g->veraenderlich_ = true;
  return g;
}

EigeneGeometriePtr PathGeometry::EigenerPuffer(bool rounded, std::int32_t teilfiguren, FillRule fillRule) {
  if (teilfiguren != 1 && teilfiguren != 2)
    throw BereichsFehler("teilfiguren", std::to_string(teilfiguren), "Ein Puffer hat eine oder zwei Teilfiguren.");
  // Two rounded figures need 34 points, stored one figure after the other.
  const std::size_t punkte = (rounded ? RundPunkte : RechteckPunkte) * static_cast<std::size_t>(teilfiguren);
  const Verbliste& verben =
      teilfiguren == 1 ? Verben(rounded ? Form::RundesRechteck : Form::Rechteck) : ZweiFiguren(rounded);
  auto g = std::make_shared<PathGeometry>(verben, std::vector<Point>(punkte), fillRule);
  g->veraenderlich_ = true;
  return g;
}

// Compares the addresses of the lists, not their verbs. A copy from Kopie still passes, since it
// shares the list; an equal list built elsewhere does not.
bool PathGeometry::IstForm(Form form) const noexcept { return verbs_ == Verben(form); }

PathGeometry& PathGeometry::AlsRechteck(const Rect& r) {
  // Only points are replaced, so the geometry must already carry a rectangle's verbs.
  SchreibeRechteck(Schreibbar(0, RechteckPunkte), r.X, r.Y, r.X + r.Width, r.Y + r.Height);
  Neuvermessen();
  return *this;
}

PathGeometry& PathGeometry::AlsRundesRechteck(const Rect& r, double rx, double ry) {
  // The radii are taken as given; unlike RoundedRectangle, nothing here limits them to half the
  // extent, which Radien can do beforehand.
  SchreibeRund(Schreibbar(0, RundPunkte), r.X, r.Y, r.X + r.Width, r.Y + r.Height, rx, ry, rx, ry, rx, ry, rx, ry);
  Neuvermessen();
  return *this;
}

PathGeometry& PathGeometry::AlsEllipse(double cx, double cy, double rx, double ry) {
  SchreibeEllipse(Schreibbar(0, EllipsePunkte), cx, cy, rx, ry);
  Neuvermessen();
  return *this;
}

PathGeometry& PathGeometry::AlsLinie(double x0, double y0, double x1, double y1) {
  Point* p = Schreibbar(0, LiniePunkte);
  p[0] = {x0, y0};
  p[1] = {x1, y1};
  Neuvermessen();
  return *this;
}

void PathGeometry::SetzeRechteck(std::int32_t index, double left, double top, double right, double bottom) {
  // Has to be tested before the cast to size_t, which would wrap a negative index.
  if (index < 0) WirfZuWenigePunkte(0);
  // Index 1 fills points 4 to 7. The bounds stay those of the old points until Fertig runs.
  SchreibeRechteck(Schreibbar(RechteckPunkte * static_cast<std::size_t>(index), RechteckPunkte), left, top, right,
                   bottom);
}

void PathGeometry::SetzeRund(std::int32_t index, double left, double top, double right, double bottom, double tlx,
                             double tly, double trx, double tr_y, double brx, double bry, double blx, double bly) {
  if (index < 0) WirfZuWenigePunkte(0);
  // Each figure takes 17 points, so index 1 starts at point 17; here too the bounds wait for
  // Fertig.
  SchreibeRund(Schreibbar(RundPunkte * static_cast<std::size_t>(index), RundPunkte), left, top, right, bottom, tlx,
               tly, trx, tr_y, brx, bry, blx, bly);
}

Rect PathGeometry::Fertig() noexcept {
  // One measurement after the last figure is enough for the whole buffer.
  Neuvermessen();
  return bounds_;
}

// The copy shares the immutable verb list but owns its points, so refilling the source leaves it
// unchanged.
EigeneGeometriePtr PathGeometry::Kopie() const { return std::make_shared<PathGeometry>(verbs_, punkte_, fillRule_); }

bool PathGeometry::Contains(double x, double y) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  const Rect& b = bounds_;
  // Written as a negation so that NaN bounds reject the point as well.
  if (!(b.X <= x && x <= b.X + b.Width && b.Y <= y && y <= b.Y + b.Height)) return false;
  Point aktuell{}, start{};
  int summe = 0;
  GeheDurch(*verbs_, punkte_, [&](PathVerb verb, const Point* p) {
    switch (verb) {
      case MoveTo:
        // A figure left open is filled as if closed, so its missing edge is counted before the
        // next one starts. At the first MoveTo both points are equal and add nothing.
        summe += Kreuzung(aktuell, start, x, y);
        start = aktuell = p[0];
        break;
      case LineTo:
        summe += Kreuzung(aktuell, p[0], x, y);
        aktuell = p[0];
        break;
      case QuadraticTo:
      case CubicTo: {
        Point vorher = aktuell;
        // Sixteen chords stand in for the curve, so hits very near a strongly bent edge are
        // approximate. aktuell must remain the curve's start until the loop ends; i = 16 gives t =
        // 1 exactly, the end point.
        for (int i = 1; i <= 16; ++i) {
          const double t = i / 16.0;
          const Point q = verb == QuadraticTo ? QuadratischerPunkt(aktuell, p[0], p[1], t)
                                              : KubischerPunkt(aktuell, p[0], p[1], p[2], t);
          summe += Kreuzung(vorher, q, x, y);
          vorher = q;
        }
        aktuell = vorher;
        break;
      }
      case Close:
        summe += Kreuzung(aktuell, start, x, y);
        aktuell = start;
        break;
    }
    return true;
  });
  // Closes the last figure; after a Close both points coincide and this adds 0.
  summe += Kreuzung(aktuell, start, x, y);
  // Inside two nested figures of the same direction the sum is 2: filled under Nonzero, a hole
  // under EvenOdd. The bit test works for negative sums too.
  return fillRule_ == FillRule::Nonzero ? summe != 0 : (summe & 1) != 0;
}

Rect PathGeometry::EngeGrenzen() const {
  // Acquire pairs with the release store at the end, so whoever sees the flag also sees the
  // rectangle stored before it. Threads that find it unset each compute the same result from the
  // same points.
  if (engeGueltig_.load(std::memory_order_acquire))
    return LiesAtomar(enge_);
  Huelle h;
  Point aktuell{}, start{};
  GeheDurch(*verbs_, punkte_, [&](PathVerb verb, const Point* p) {
    switch (verb) {
      case MoveTo:
        h.Nimm(p[0]);
        aktuell = start = p[0];
        break;
      case LineTo:
        h.Nimm(p[0]);
        aktuell = p[0];
        break;
      case Close: aktuell = start; break;
      case QuadraticTo: {
        const Point s = aktuell, c = p[0], e = p[1];
        h.Nimm(e);
        // A curve with a non-finite point contributes its end point at most, since no extremum can
        // be computed for it.
        if (Endlich(s) && Endlich(c) && Endlich(e)) {
          h.Nimm(s);
          for (int achse = 0; achse < 2; ++achse) {
            // The derivative along an axis is zero at t = (s - c) / (s - 2c + e). For 0, 10, 0
            // that is -10 / -20 = 0.5 with value 5, although the control point reaches 10. A zero
            // divisor means the axis is linear in t and its ends suffice.
            const double hh = Achse(s, achse) - 2 * Achse(c, achse) + Achse(e, achse);
            if (hh == 0) continue;
            const double t = (Achse(s, achse) - Achse(c, achse)) / hh;
            if (t > 0 && t < 1) h.Nimm(QuadratischerPunkt(s, c, e, t));
          }
        }
        aktuell = e;
        break;
      }
      case CubicTo: {
        const Point s = aktuell, c1 = p[0], c2 = p[1], e = p[2];
        h.Nimm(e);
        if (Endlich(s) && Endlich(c1) && Endlich(c2) && Endlich(e)) {
          h.Nimm(s);
          auto nimm = [&](double t) {
            if (t > 0 && t < 1) h.Nimm(KubischerPunkt(s, c1, c2, e, t));
          };
          for (int achse = 0; achse < 2; ++achse) {
            // a, b and c are the coefficients of a third of the derivative, a t² + b t + c. For 0,
            // 10, 10, 0 they are 0, -20 and 10, so the extremum lies at t = 0.5 with value 7.5.
            const double a = Achse(e, achse) - 3 * Achse(c2, achse) + 3 * Achse(c1, achse) - Achse(s, achse);
            const double b = 2 * (Achse(c2, achse) - 2 * Achse(c1, achse) + Achse(s, achse));
            const double c = Achse(c1, achse) - Achse(s, achse);
            // When a is negligible beside b and c, the quadratic formula would divide by almost
            // nothing, so the equation is solved as a linear one. The tiny addend makes the test
            // hold even when all three are 0.
            if ((std::fabs(b) + std::fabs(c) + 1e-300) * 1e-12 > std::fabs(a)) {
              if (b != 0) nimm(-c / b);
              continue;
            }
            const double d = b * b - 4 * a * c;
            // Without a real root the axis only rises or falls and the end points suffice; NaN is
            // skipped as well.
            if (!(d >= 0)) continue;
            const double w = std::sqrt(d);
            nimm((w - b) / (2 * a));
            nimm((-b - w) / (2 * a));
          }
        }
        aktuell = e;
        break;
      }
    }
    return true;
  });
  const Rect r = h.Ergebnis();
  // The rectangle has to be stored before the flag, or another thread could read it unfinished.
  SchreibeAtomar(enge_, r);
  engeGueltig_.store(true, std::memory_order_release);
  return r;
}

}  // namespace ostrel::graphics
