/*
 * Fits corner radii to a rectangle and turns a border's rectangle, widths and radii into two
 * outlines of a path, alongside the hashing, printing and checks of both records. `FuelleRing`
 * drives the geometry: `Aussen` scales the radii to the outer size, `Innen` and `Eingerueckt`
 * derive the inner edge, `Berechne` combines ellipses and rectangle into twelve numbers, and
 * `Setze` writes them as a figure. The records may hold NaN, infinite or negative numbers, so the
 * fitting steps clean their inputs instead of rejecting them.
 */
#include "ui/core/werte.h"

#include <algorithm>
#include <cmath>

#include "base/druckform.h"

namespace ostrel::ui {

using graphics::MischeHash;
using graphics::ZahlHash;

double Saeubere(double wert) noexcept { return std::isfinite(wert) && wert >= 0 ? wert : 0; }

bool Thickness::get_IstEndlich() const noexcept {
  return std::isfinite(Left) && std::isfinite(Top) && std::isfinite(Right) && std::isfinite(Bottom);
}

std::size_t Thickness::Hash() const noexcept {
  return MischeHash(MischeHash(MischeHash(ZahlHash(Left), ZahlHash(Top)), ZahlHash(Right)), ZahlHash(Bottom));
}

std::string Thickness::ToString() const {
  return Druckform("Thickness")
      .Feld("Left", Left)
      .Feld("Top", Top)
      .Feld("Right", Right)
      .Feld("Bottom", Bottom)
      .Feld("Waagrecht", get_Waagrecht())
      .Feld("Senkrecht", get_Senkrecht())
      .Feld("IstEndlich", get_IstEndlich())
      .Fertig();
}

bool CornerRadius::get_IstGueltig() const noexcept {
  // The finiteness test is needed beside the sign test because NaN < 0 is false.
  for (double r : {TopLeft, TopRight, BottomRight, BottomLeft})
    if (!std::isfinite(r) || r < 0) return false;
  return true;
}

graphics::Rect CornerRadius::Eingerueckt(const graphics::Rect& r, const Thickness& d) noexcept {
  // max(NaN, 0) keeps NaN here: only values at or below 0 are replaced.
  auto nichtNegativ = [](double w) { return w <= 0 ? 0.0 : w; };
  // The origin moves by the full left and top widths even when the size collapses: width 10 with 6
  // on both sides gives X + 6 and width 0.
  return {r.X + d.Left, r.Y + d.Top, nichtNegativ(r.Width - (d.Left + d.Right)),
          nichtNegativ(r.Height - (d.Top + d.Bottom))};
}

namespace {
// The factor for one side: the side length over the sum of its two radii when the sum
// exceeds it, else 1.
double Faktor(double laenge, double summe) noexcept { return summe > laenge ? laenge / summe : 1.0; }
}  // namespace

CornerRadius CornerRadius::Aussen(double breite, double hoehe) const noexcept {
  const double tl = Saeubere(TopLeft), tr = Saeubere(TopRight), br = Saeubere(BottomRight), bl = Saeubere(BottomLeft);
  const double b = Saeubere(breite), h = Saeubere(hoehe);
  // The smallest factor applies to all four radii, which keeps their proportions. For 100 by 40
  // with radii of 30, the height sums of 60 give 40/60, so each radius becomes 20. Two zero radii
  // cause no division, since their sum cannot exceed a cleaned length.
  const double f = std::min({Faktor(b, tl + tr), Faktor(b, bl + br), Faktor(h, tl + bl), Faktor(h, tr + br)});
  return {tl * f, tr * f, br * f, bl * f};
}

CornerRadius::Ellipsen CornerRadius::ZuEllipsen(double tl, double tr, double br, double bl) noexcept {
  return {tl, tl, tr, tr, br, br, bl, bl};
}

CornerRadius::Ellipsen CornerRadius::Innen(const graphics::Rect& r, const Thickness& d) const noexcept {
  const CornerRadius a = Aussen(r.Width, r.Height);
  const double l = Saeubere(d.Left), t = Saeubere(d.Top), rr = Saeubere(d.Right), b = Saeubere(d.Bottom);
  auto mind0 = [](double w) { return std::max(w, 0.0); };
  // Each corner loses the widths of its two adjoining sides, so a circle can become an ellipse:
  // radius 10 with left 4 and top 7 gives 6 and 3.
  return {mind0(a.TopLeft - l),     mind0(a.TopLeft - t),     mind0(a.TopRight - rr),   mind0(a.TopRight - t),
          mind0(a.BottomRight - rr), mind0(a.BottomRight - b), mind0(a.BottomLeft - l), mind0(a.BottomLeft - b)};
}

CornerRadius::Umriss CornerRadius::Berechne(const Ellipsen& e, const graphics::Rect& r) noexcept {
  const double b = Saeubere(r.Width), h = Saeubere(r.Height);
  const double x = std::isfinite(r.X) ? r.X : 0, y = std::isfinite(r.Y) ? r.Y : 0;
  // Even indices are x radii, odd ones y radii. Inner radii can need fitting again: width 100, top
  // radii of 50 and a left width of 60 leave 0 + 50 on a side of 40, a factor of 0.8.
  const double f = std::min({Faktor(b, e[0] + e[2]), Faktor(b, e[6] + e[4]), Faktor(h, e[1] + e[7]),
                             Faktor(h, e[3] + e[5])});
  return {x, y, x + b, y + h, e[0] * f, e[1] * f, e[2] * f, e[3] * f, e[4] * f, e[5] * f, e[6] * f, e[7] * f};
}

void CornerRadius::Setze(graphics::PathGeometry& ziel, std::int32_t index, const Umriss& u, bool rund) {
  if (rund) {
    ziel.SetzeRund(index, u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11]);
  } else {
    ziel.SetzeRechteck(index, u[0], u[1], u[2], u[3]);
  }
}

void CornerRadius::FuelleRing(graphics::PathGeometry& ziel, bool rund, double x, double y, double w, double h,
                              double left, double top, double right, double bottom) const {
  const graphics::Rect aussen{x, y, w, h};
  // `Eingerueckt` does not clean widths itself; a negative one would push the inner edge outside
  // the outer.
  const Thickness dicke(Saeubere(left), Saeubere(top), Saeubere(right), Saeubere(bottom));
  const CornerRadius a = Aussen(w, h);
  Setze(ziel, 0, Berechne(ZuEllipsen(a.TopLeft, a.TopRight, a.BottomRight, a.BottomLeft), aussen), rund);
  Setze(ziel, 1, Berechne(Innen(aussen, dicke), Eingerueckt(aussen, dicke)), rund);
  ziel.Fertig();
}

std::size_t CornerRadius::Hash() const noexcept {
  return MischeHash(MischeHash(MischeHash(ZahlHash(TopLeft), ZahlHash(TopRight)), ZahlHash(BottomRight)),
                    ZahlHash(BottomLeft));
}

std::string CornerRadius::ToString() const {
  return Druckform("CornerRadius")
      .Feld("TopLeft", TopLeft)
      .Feld("TopRight", TopRight)
      .Feld("BottomRight", BottomRight)
      .Feld("BottomLeft", BottomLeft)
      .Feld("IstGueltig", get_IstGueltig())
      .Feld("IstEckig", get_IstEckig())
      .Fertig();
}

}  // namespace ostrel::ui
