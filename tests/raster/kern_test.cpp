// Flattening, exact coverage and the contour queries, on tiny bands with exact values.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/abflacher_intern.h"
#include "raster/akkumulator_intern.h"
#include "raster/konturen_intern.h"
#include "raster/rasterisierer_intern.h"
#include "tests/raster/hilfe.h"

namespace ostrel::raster {
namespace {

using namespace test;

// Reads one row into a buffer as wide as the band. Rule 0 is even-odd and rule 1 nonzero, as the
// overlap cases below show.
std::vector<float> Zeile(Akkumulator& a, std::int32_t zeile, std::int32_t regel) {
  std::vector<float> w(a.get_Breite());
  a.Deckung(zeile, regel, w.data(), a.get_Breite());
  return w;
}

// Feeds the points as a closed outline: the modulo joins the last point back to the first.
// Coverage sums signed edges, so an open outline would leave a winding that runs on to the right.
void Kanten(Akkumulator& a, std::initializer_list<graphics::Point> p) {
  std::vector<graphics::Point> v(p);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto& s = v[i];
    const auto& e = v[(i + 1) % v.size()];
    a.Kante(s.X, s.Y, e.X, e.Y);
  }
}

// Edges on whole pixels must give exactly 0 or 1, hence the comparison without a tolerance. Rows 0
// and 3 lie outside the square and must read as empty.
TEST(Akkumulator, QuadratDeckt4PixelGenauUnterBeidenRegeln) {
  for (int regel : {0, 1}) {
    Akkumulator a;
    a.Beginne(6, 4);
    Kanten(a, {{2, 1}, {4, 1}, {4, 3}, {2, 3}});
    for (int r = 0; r < 4; ++r) {
      const auto w = Zeile(a, r, regel);
      for (int c = 0; c < 6; ++c) {
        const float erwartet = (r == 1 || r == 2) && (c == 2 || c == 3) ? 1.0f : 0.0f;
        EXPECT_EQ(w[c], erwartet) << "Regel " << regel << " Zeile " << r << " Spalte " << c;
      }
    }
  }
}

// Each outline is read in row 0 of a band of 4 × 1. The part left of the band still counts as
// winding for column 0, while the part right of it is dropped. The triangle covers half of the
// first pixel. A single point is an edge of no length, and two points run there and back, so both
// sum to zero.
TEST(Akkumulator, Deckungsfaelle) {
  struct Fall {
    const char* name;
    std::vector<graphics::Point> punkte;
    int regel;
    std::vector<float> zeile0;
  };
  const std::vector<Fall> faelle = {
      {"halbe Ränder", {{0.5, 0}, {2.5, 0}, {2.5, 1}, {0.5, 1}}, 1, {0.5f, 1, 0.5f, 0}},
      {"links ausserhalb wie fortgesetzt", {{-4, 0}, {2, 0}, {2, 1}, {-4, 1}}, 1, {1, 1, 0, 0}},
      {"rechts ausserhalb abgeschnitten", {{3, 0}, {9, 0}, {9, 1}, {3, 1}}, 1, {0, 0, 0, 1}},
      {"Dreieck halb", {{0, 0}, {1, 1}, {0, 1}}, 1, {0.5f, 0, 0, 0}},
      {"Einzelpunkt", {{1, 0}}, 1, {0, 0, 0, 0}},
      {"Zwei Punkte heben sich auf", {{1, 0}, {2, 1}}, 1, {0, 0, 0, 0}},
  };
  for (const auto& f : faelle) {
    Akkumulator a;
    a.Beginne(4, 1);
    for (std::size_t i = 0; i < f.punkte.size(); ++i) {
      const auto& s = f.punkte[i];
      const auto& e = f.punkte[(i + 1) % f.punkte.size()];
      a.Kante(s.X, s.Y, e.X, e.Y);
    }
    const auto w = Zeile(a, 0, f.regel);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(w[c], f.zeile0[c], 1e-6) << f.name << " Spalte " << c;
  }
}

// Column 1 is the one both boxes, 0 .. 2 and 1 .. 3, cover. With the same direction the winding
// there is 2: full under nonzero, empty under even-odd. With opposite directions it is 1 − 1 = 0,
// empty under both rules.
TEST(Akkumulator, UeberlappungJeNachRichtungUndRegel) {
  struct Fall {
    bool gleich;
    int regel;
    float ueberlappung;
  };
  for (const Fall f : {Fall{true, 1, 1}, Fall{true, 0, 0}, Fall{false, 1, 0}, Fall{false, 0, 0}}) {
    Akkumulator a;
    a.Beginne(4, 1);
    Kanten(a, {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    if (f.gleich)
      Kanten(a, {{1, 0}, {3, 0}, {3, 1}, {1, 1}});
    else
      Kanten(a, {{1, 0}, {1, 1}, {3, 1}, {3, 0}});
    EXPECT_EQ(Zeile(a, 0, f.regel)[1], f.ueberlappung) << f.gleich << " " << f.regel;
  }
}

// The number of pieces grows with the root of the curve's second difference, rounded up and capped
// at 1000. For the straight case the difference is zero, yet one piece must remain so that the end
// point is reached.
TEST(Abflacher, TeileDerKurven) {
  struct Fall {
    const char* name;
    std::vector<double> punkte;  // three points: quadratic; four: cubic
    std::int32_t strecken;
  };
  const Fall faelle[] = {
      {"Steuerpunkt in der Sehnenmitte: eine Strecke", {0, 0, 5, 5, 10, 10}, 1},
      // Second difference P0 − 2·P1 + P2 = (1000, 0): ⌈√7500⌉ = 87.
      {"kubisch, zweite Differenz 1000", {0, 0, -500, 0, 0, 0, 0, 0}, 87},
      {"unendlicher Steuerpunkt", {0, 0, INFINITY, 0, 0, 0, 1, 1}, 1000},
      // |(−2·10^6, 0)| / 0.4 = 5·10^6, whose root 2237 is cut to the limit.
      {"endlich, aber über der Grenze", {0, 0, 1e6, 0, 0, 0}, 1000},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Konturen k;
    const auto& p = f.punkte;
    if (p.size() == 6)
      Abflacher::Quadratisch(k, p[0], p[1], p[2], p[3], p[4], p[5]);
    else
      Abflacher::Kubisch(k, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    // A curve adds one point per piece, its end, and leaves out its own start, which the caller
    // has already placed. So the number of points equals the number of pieces.
    EXPECT_EQ(k.get_Punktzahl(), f.strecken);
  }
  // Values that are not finite must be caught before any conversion to an integer, where they
  // would be undefined behaviour.
  EXPECT_EQ(Abflacher::Teile(INFINITY), 1000);
  EXPECT_EQ(Abflacher::Teile(NAN), 1000);
}

// The outline has 1,000,001 points, which is past the limit. Flattening must then report false and
// hand back no points at all rather than a cut-off shape, and the draw must leave every pixel at
// zero.
TEST(Abflacher, ZuVielePunkteZeichnenNichts) {
  PathBuilder b;
  b.MoveTo(0, 0);
  for (int i = 1; i <= 1'000'000; ++i) b.LineTo(i % 7, i % 5);
  const auto g = b.Build(FillRule::Nonzero);
  Konturen k;
  EXPECT_FALSE(Abflacher::Flache(*g, Matrix::Identity, k));
  EXPECT_EQ(k.get_Punktzahl(), 0);
  PixelFlaeche f(8, 8);
  Rasterisierer r;
  r.Zeichne(*Liste({Fuellung(Farbe(255, 255, 0, 0), g)}), f, f.get_Gesamt(), 1);
  for (auto p : f.get_Pixel()) ASSERT_EQ(p, 0u);
}

// The figure started at (5, 5) has no segment and must vanish, leaving three points in one open
// contour. The second call reuses the same k, which still holds those points: a NaN coordinate
// must fail the whole shape and empty it.
TEST(Abflacher, MoveToNachMoveToLaesstKeinenPunkt) {
  const auto g = PathBuilder().MoveTo(5, 5).MoveTo(0, 0).LineTo(1, 0).LineTo(1, 1).Build(FillRule::Nonzero);
  Konturen k;
  ASSERT_TRUE(Abflacher::Flache(*g, Matrix::Identity, k));
  EXPECT_EQ(k.get_Punktzahl(), 3);
  ASSERT_EQ(k.get_Konturen().size(), 1u);
  EXPECT_FALSE(k.get_Konturen()[0].Geschlossen);
  const auto nan = PathBuilder().MoveTo(0, 0).LineTo(NAN, 1).Build(FillRule::Nonzero);
  EXPECT_FALSE(Abflacher::Flache(*nan, Matrix::Identity, k));
  EXPECT_EQ(k.get_Punktzahl(), 0);
}

// A contour counts as a pixel rectangle only if each edge lies within a small distance of the
// grid: 10.0005 passes, 10.01 does not. A fifth point must repeat the first exactly, so 0.0001 is
// refused although it is nearer than that distance. Either direction is accepted; crossed, folded
// or flat quadrilaterals are not.
TEST(Konturabfragen, Pixelrechtecke) {
  struct Fall {
    const char* name;
    std::vector<graphics::Point> punkte;
    bool rechteck;
    PixelRechteck r;
  };
  const std::vector<Fall> faelle = {
      {"fast ganz", {{10.0005, 20}, {30, 20}, {30, 40}, {10.0005, 40}}, true, {10, 20, 20, 20}},
      {"zu weit", {{10.01, 20}, {30, 20}, {30, 40}, {10.01, 40}}, false, {}},
      {"fünfter gleich", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true, {0, 0, 4, 4}},
      {"fünfter ungleich", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0.0001, 0}}, false, {}},
      {"hin und zurück", {{0, 0}, {10, 0}, {10, 10}, {10, 0}}, false, {}},
      {"über Kreuz", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, false, {}},
      {"flach", {{0, 0}, {4, 0}, {4, 0}, {0, 0}}, false, {}},
      {"andersherum", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true, {0, 0, 4, 4}},
  };
  for (const auto& f : faelle) {
    Konturen k;
    for (auto p : f.punkte) k.Punkt(p.X, p.Y);
    k.BeendeKontur(0, true);
    PixelRechteck r;
    EXPECT_EQ(Rasterisierer::Innen::KonturAufPixeln(k, 0, r), f.rechteck) << f.name;
    if (f.rechteck) {
      EXPECT_EQ(r, f.r) << f.name;
    }
  }
}

// The outline runs out along two sides and back again, so it encloses nothing although its bounds
// are 10 × 10. Filling the bounds instead would paint red here, and as a clip it would let the
// blue through.
TEST(Konturabfragen, AusgeartetesViereckFuelltNichts) {
  PixelFlaeche f(12, 12);
  Rasterisierer r;
  r.Zeichne(*Liste({Fuellung(Farbe(255, 255, 0, 0), Polygon({{0, 0}, {10, 0}, {10, 10}, {10, 0}})),
                    Clip(Polygon({{0, 0}, {10, 0}, {10, 10}, {10, 0}})),
                    Fuellung(Farbe(255, 0, 0, 255), Kasten(0, 0, 12, 12)), Pop()}),
            f, f.get_Gesamt(), 1);
  for (auto p : f.get_Pixel()) ASSERT_EQ(p, 0u);
}

}  // namespace
}  // namespace ostrel::raster
