/*
 * Prepares a brush or bitmap once per fill and then answers with its premultiplied colour at
 * device points. Erzeuge and ErzeugeBild invert the matrix and store what the kind needs in K0 to
 * K3 and the borrowed pointers, so these fields mean something different for each Art_. Farbe
 * branches on Art_: gradients first reduce the point to a position t and go through VerlaufFarbe,
 * while bitmaps go through BildFarbe and Taste. One of the two builders must have returned true
 * before Farbe is called.
 */
#include "raster/abtaster_intern.h"

#include <cmath>
#include <typeinfo>

namespace ostrel::raster {

using namespace graphics;

Farbwert Abtaster::Vormultipliziert(Color c) noexcept {
  const float a = static_cast<float>(c.A) * Eins255;
  return {static_cast<float>(c.R) * Eins255 * a, static_cast<float>(c.G) * Eins255 * a,
          static_cast<float>(c.B) * Eins255 * a, a};
}

namespace {

Color LetzteFarbe(const GradientBrush& g) noexcept {
  return g.get_Stops().empty() ? Color{} : g.get_Stops().back().Color;
}

// Tabelle stays null when the gradient has no table; VerlaufFarbe then asks Verlauf directly, so
// Verlauf must be set in both cases.
void UebernimmVerlauf(const GradientBrush& g, Abtaster& a) {
  a.Verlauf = &g;
  a.ErweitereAnfang = g.get_ExtendStart();
  a.ErweitereEnde = g.get_ExtendEnd();
  const Verlaufstabelle& t = Verlaufstabelle::Fuer(g);
  a.Tabelle = t.get_HatTabelle() ? &t : nullptr;
}

}  // namespace

bool Abtaster::Erzeuge(const Brush* pinsel, const Matrix& m, Abtaster& a) {
  // Clears pointers left from an earlier fill, since Zweite and Tabelle are tested for null later.
  a = Abtaster{};
  if (!pinsel) return false;
  // The class is final: its type alone answers, without the cast's walk of the
  // hierarchy that every fill of every colour paid.
  if (typeid(*pinsel) == typeid(SolidColorBrush)) {
    a.Farbe_ = Vormultipliziert(static_cast<const SolidColorBrush*>(pinsel)->get_Color());
    return true;
  }
  Matrix inv;
  if (const auto* l = dynamic_cast<const LinearGradientBrush*>(pinsel)) {
    const Point s = l->get_StartPoint(), e = l->get_EndPoint();
    const double dx = e.X - s.X, dy = e.Y - s.Y, q = dx * dx + dy * dy;
    // Coinciding end points (q = 0) or a singular matrix leave no direction to measure along, so
    // the whole fill takes the last stop's colour.
    if (q > 0 && m.TryInvert(inv)) {
      a.Art_ = Art::Linear;
      // Folds the inverse transform and the projection onto the gradient line into one linear
      // function of the device point. With the identity, start (10,0) and end (110,0), K0 = 0.01,
      // K1 = 0 and K2 = -0.1, so x = 60 gives t = 0.5.
      a.K0 = (inv.M11 * dx + inv.M12 * dy) / q;
      a.K1 = (inv.M21 * dx + inv.M22 * dy) / q;
      a.K2 = ((inv.OffsetX - s.X) * dx + (inv.OffsetY - s.Y) * dy) / q;
      UebernimmVerlauf(*l, a);
    } else {
      a.Farbe_ = Vormultipliziert(LetzteFarbe(*l));
    }
    return true;
  }
  if (const auto* r = dynamic_cast<const RadialGradientBrush*>(pinsel)) {
    if (r->get_RadiusX() > 0 && r->get_RadiusY() > 0 && m.TryInvert(inv)) {
      const Point c = r->get_Center(), f = r->get_GradientOrigin();
      a.Art_ = (!ZahlGleich(c.X, f.X) || !ZahlGleich(c.Y, f.Y) || r->get_OriginRadius() != 0) ? Art::Kegel
                                                                                              : Art::Radial;
      a.K0 = c.X, a.K1 = c.Y, a.K2 = r->get_RadiusX(), a.K3 = r->get_RadiusY();
      // Scales the end circle to the unit circle: centre 50, origin 60 and radius 40 give Fx =
      // 0.25. R0 is stored undivided, as a fraction of the end radius.
      a.Fx = (f.X - c.X) / a.K2;
      a.Fy = (f.Y - c.Y) / a.K3;
      a.R0 = r->get_OriginRadius();
      a.Umkehr = inv;
      UebernimmVerlauf(*r, a);
    } else {
      a.Farbe_ = Vormultipliziert(LetzteFarbe(*r));
    }
    return true;
  }
  if (const auto* g = dynamic_cast<const MeshGradientBrush*>(pinsel)) {
    // Without an inverse the sampler stays Einfarbig with the default Farbe_, yet the call still
    // succeeds.
    if (m.TryInvert(inv)) {
      a.Art_ = Art::Gitter;
      a.Gitter = &Gitterindex::Fuer(*g);
      a.Umkehr = inv;
    }
    return true;
  }
  return false;
}

bool Abtaster::ErzeugeBild(const BitmapSource& bild, const Matrix& m, BitmapScalingMode modus, Abtaster& a) {
  a = Abtaster{};
  Matrix inv;
  if (!m.TryInvert(inv)) return false;
  a.Art_ = Art::Bild;
  a.Umkehr = inv;
  a.K0 = bild.get_PixelWidth();
  a.K1 = bild.get_PixelHeight();
  const Bildstufen& stufen = Bildstufen::Fuer(bild);
  switch (modus) {
    case BitmapScalingMode::NearestNeighbor: a.Stufe = &stufen.Hole(0); return true;
    case BitmapScalingMode::Linear:
      a.Stufe = &stufen.Hole(0);
      a.Bilinear = true;
      return true;
    default: break;
  }
  // The longer of the source steps for one device pixel in x and in y picks the level. Shrinking
  // by 3 gives lambda 3 and lod 1.585: level 1 blended with 0.585 of level 2.
  const double lambda = std::max(std::sqrt(inv.M11 * inv.M11 + inv.M12 * inv.M12),
                                 std::sqrt(inv.M21 * inv.M21 + inv.M22 * inv.M22));
  const double lod = lambda > 1 ? std::log2(lambda) : 0.0;
  const int n = stufen.get_Anzahl();
  a.Bilinear = true;
  if (lod >= n - 1) {
    a.Stufe = &stufen.Hole(n - 1);
    return true;
  }
  const int l = static_cast<int>(std::floor(lod));
  const float w = static_cast<float>(lod - l);
  a.Stufe = &stufen.Hole(l);
  if (w > 0.0f) {
    a.Zweite = &stufen.Hole(l + 1);
    a.Gewicht = w;
  }
  return true;
}

// Solves |p - f(1 - t)| = r0 + dr t, written as a t² + 2 b t + c = 0. For f = (0.5, 0), r0 = 0 and
// p = (1, 0) the roots are 1 and -1/3; the second has a negative radius, so t = 1.
double Abtaster::KegelPosition(double fx, double fy, double r0, double px, double py, bool anfang,
                               bool ende) noexcept {
  const double dr = 1 - r0;
  const double qx = px - fx, qy = py - fy;
  const double a = fx * fx + fy * fy - dr * dr;
  const double b = qx * fx + qy * fy - r0 * dr;
  const double c = qx * qx + qy * qy - r0 * r0;
  auto gueltig = [&](double t) { return r0 + dr * t >= 0 && (t >= 0 || anfang) && (t <= 1 || ende); };
  const double nan = std::nan("");
  // The quadratic term vanishes when the centre distance equals |1 - r0|; dividing by a would then
  // blow up, so the linear rest is solved.
  if (std::fabs(a) < 1e-12) {
    if (b == 0) return nan;
    const double t = -c / (2 * b);
    return gueltig(t) ? t : nan;
  }
  const double disk = b * b - a * c;
  if (disk < 0) return nan;
  const double w = std::sqrt(disk);
  const double t1 = (w - b) / a, t2 = (-b - w) / a;
  const double gross = std::max(t1, t2), klein = std::min(t1, t2);
  // Where two circles pass through the point the larger t wins; the smaller one counts only if the
  // larger is ruled out.
  if (gueltig(gross)) return gross;
  if (gueltig(klein)) return klein;
  return nan;
}

Farbwert Abtaster::VerlaufFarbe(double t) const noexcept {
  // Platz in the header makes the same tests; the two must stay in step for table lookups to match
  // Farbe.
  if (t != t || (t < 0 && !ErweitereAnfang) || (t > 1 && !ErweitereEnde)) return {};
  return Vormultipliziert(Tabelle ? Tabelle->Farbe(t) : Verlauf->ColorAt(t));
}

Farbwert Abtaster::Farbe(double x, double y) const noexcept {
  switch (Art_) {
    case Art::Einfarbig: return Farbe_;
    case Art::Linear:
    case Art::Radial: return VerlaufFarbe(Position(x, y));
    case Art::Kegel: {
      const Point p = Umkehr.Transform(x, y);
      return VerlaufFarbe(
          KegelPosition(Fx, Fy, R0, (p.X - K0) / K2, (p.Y - K1) / K3, ErweitereAnfang, ErweitereEnde));
    }
    case Art::Gitter: {
      const Point p = Umkehr.Transform(x, y);
      Color c;
      if (!Gitter->Farbe(p.X, p.Y, c)) return {};
      return Vormultipliziert(c);
    }
    case Art::Bild: return BildFarbe(x, y);
  }
  return {};
}

Farbwert Abtaster::BildFarbe(double x, double y) const noexcept {
  const Point p = Umkehr.Transform(x, y);
  const Farbwert a = Taste(*Stufe, p.X, p.Y);
  if (!Zweite) return a;
  const Farbwert b = Taste(*Zweite, p.X, p.Y);
  const float v = 1.0f - Gewicht;
  return {a.R * v + b.R * Gewicht, a.G * v + b.G * Gewicht, a.B * v + b.B * Gewicht, a.A * v + b.A * Gewicht};
}

namespace {

std::int32_t Begrenze(std::int32_t m, double s) noexcept {
  // Catches NaN as well as negatives, and both limits are tested before the cast, which is
  // undefined for values out of range.
  if (!(s >= 0)) return 0;
  if (s >= m) return m;
  return static_cast<std::int32_t>(s);
}

}  // namespace

Farbwert Abtaster::Taste(const Bildstufe& stufe, double u, double v) const noexcept {
  const std::int32_t w = stufe.Breite, h = stufe.Hoehe;
  double su = u * w / K0, sv = v * h / K1;
  auto wort = [&](std::int32_t s, std::int32_t z) { return stufe.Pixel[static_cast<std::size_t>(z) * w + s]; };
  if (!Bilinear) {
    // Alpha sits in the top byte, then red, green and blue. No channel is multiplied by alpha
    // here, so the levels must hold premultiplied pixels.
    const std::uint32_t p = wort(Begrenze(w - 1, su), Begrenze(h - 1, sv));
    return {static_cast<float>(p >> 16 & 0xFF) * Eins255, static_cast<float>(p >> 8 & 0xFF) * Eins255,
            static_cast<float>(p & 0xFF) * Eins255, static_cast<float>(p >> 24) * Eins255};
  }
  // Pixel centres lie at half coordinates: su = 2.5 becomes 2 and takes pixel 2 alone, while 3.0
  // becomes 2.5 and mixes pixels 2 and 3 equally.
  su -= 0.5;
  sv -= 0.5;
  // An infinite coordinate would make the fraction below NaN and spoil the colour.
  if (!std::isfinite(su) || !std::isfinite(sv)) su = sv = 0;
  const double x0 = std::floor(su), y0 = std::floor(sv);
  const float fx = static_cast<float>(su - x0), fy = static_cast<float>(sv - y0);
  // Each neighbour is clamped on its own, so the border pixel repeats outside the image: x0 = -1
  // gives s0 = s1 = 0.
  const std::int32_t s0 = Begrenze(w - 1, x0), s1 = Begrenze(w - 1, x0 + 1);
  const std::int32_t z0 = Begrenze(h - 1, y0), z1 = Begrenze(h - 1, y0 + 1);
  const std::uint32_t p00 = wort(s0, z0), p10 = wort(s1, z0), p01 = wort(s0, z1), p11 = wort(s1, z1);
  const float g00 = (1.0f - fx) * (1.0f - fy), g10 = fx * (1.0f - fy), g01 = (1.0f - fx) * fy, g11 = fx * fy;
  auto kanal = [&](int k) {
    return (static_cast<float>(p00 >> k & 0xFF) * g00 + static_cast<float>(p10 >> k & 0xFF) * g10 +
            static_cast<float>(p01 >> k & 0xFF) * g01 + static_cast<float>(p11 >> k & 0xFF) * g11) *
           Eins255;
  };
  return {kanal(16), kanal(8), kanal(0), kanal(24)};
}

}  // namespace ostrel::raster
