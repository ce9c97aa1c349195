#pragma once
// The per-fill sampler: the premultiplied colour of a brush or bitmap at a device point.
// Made once per fill and copied by value; it borrows the brush, bitmap levels, gradient
// table and mesh index, which outlive the fill.

#include <cmath>
#include <cstdint>

#include "graphics/bild.h"
#include "graphics/geometrie.h"
#include "graphics/pinsel.h"
#include "raster/bildstufen_intern.h"
#include "raster/farbwert_intern.h"
#include "raster/gitterindex_intern.h"
#include "raster/verlaufstabelle_intern.h"

namespace ostrel::raster {

struct Abtaster {
  enum class Art : std::uint8_t { Einfarbig, Linear, Radial, Bild, Kegel, Gitter };

  Art Art_ = Art::Einfarbig;
  const graphics::GradientBrush* Verlauf = nullptr;
  const Verlaufstabelle* Tabelle = nullptr;
  const Bildstufe* Stufe = nullptr;
  const Bildstufe* Zweite = nullptr;
  float Gewicht = 0;
  bool Bilinear = false;
  const Gitterindex* Gitter = nullptr;
  // Linear: a, b, c of t = a·x + b·y + c; radial kinds: cx, cy, rx, ry; image: PW, PH.
  double K0 = 0, K1 = 0, K2 = 0, K3 = 0;
  // Two-circle kind: the start centre relative to the end circle, normalised, and r0.
  double Fx = 0, Fy = 0, R0 = 0;
  Farbwert Farbe_{};
  bool ErweitereAnfang = true, ErweitereEnde = true;
  graphics::Matrix Umkehr;

  static bool Erzeuge(const graphics::Brush* pinsel, const graphics::Matrix& m, Abtaster& abtaster);
  static bool ErzeugeBild(const graphics::BitmapSource& bild, const graphics::Matrix& m,
                          graphics::BitmapScalingMode modus, Abtaster& abtaster);
  static Farbwert Vormultipliziert(graphics::Color c) noexcept;
  // The position on the two-circle gradient; NaN when no circle passes through the point.
  static double KegelPosition(double fx, double fy, double r0, double px, double py, bool anfang, bool ende) noexcept;

  Farbwert Farbe(double x, double y) const noexcept;
  bool get_Einfarbig() const noexcept { return Art_ == Art::Einfarbig; }
  // A linear or radial gradient with a colour table: Farbe is then the table's value at
  // Platz, or nothing where Platz is -1 (outside an end that does not extend).
  bool get_Tabellarisch() const noexcept { return Tabelle && (Art_ == Art::Linear || Art_ == Art::Radial); }
  int Platz(double x, double y) const noexcept {
    const double t = Position(x, y);
    if (t != t || (t < 0 && !ErweitereAnfang) || (t > 1 && !ErweitereEnde)) return -1;
    return Tabelle->Platz(t);
  }

 private:
  // The gradient position of the linear and radial kinds.
  double Position(double x, double y) const noexcept {
    if (Art_ == Art::Linear) return K0 * x + K1 * y + K2;
    const graphics::Point p = Umkehr.Transform(x, y);
    const double u = (p.X - K0) / K2, v = (p.Y - K1) / K3;
    return std::sqrt(u * u + v * v);
  }
  Farbwert VerlaufFarbe(double t) const noexcept;
  Farbwert BildFarbe(double x, double y) const noexcept;
  Farbwert Taste(const Bildstufe& stufe, double u, double v) const noexcept;
};

}  // namespace ostrel::raster
