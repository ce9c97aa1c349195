// The stroker: pieces, joins, caps and dashes, measured by the area they cover.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "raster/akkumulator_intern.h"
#include "raster/rasterisierer.h"
#include "raster/strichzieher_intern.h"
#include "tests/raster/hilfe.h"

namespace ostrel::raster {
namespace {

using namespace test;

const BrushPtr Rot = Farbe(255, 255, 0, 0);

Konturen Linie(std::initializer_list<graphics::Point> p, bool geschlossen = false) {
  Konturen k;
  for (auto q : p) k.Punkt(q.X, q.Y);
  k.BeendeKontur(0, geschlossen);
  return k;
}

// The covered area of the stroke under the nonzero rule, over a 64 × 64 band.
double Flaeche(const Konturen& k) {
  Akkumulator a;
  a.Beginne(64, 64);
  const float* x = k.X();
  const float* y = k.Y();
  for (const auto& c : k.get_Konturen())
    for (int j = 0; j < c.Anzahl; ++j) {
      const int s = c.Erster + j, e = c.Erster + (j + 1) % c.Anzahl;
      a.Kante(x[s], y[s], x[e], y[e]);
    }
  double summe = 0;
  std::vector<float> w(64);
  for (int r = 0; r < 64; ++r) {
    a.Deckung(r, 1, w.data(), 64);
    for (float v : w) summe += v;
  }
  return summe;
}

double Strich(const Konturen& ein, PenLineJoin verbindung, PenLineCap kappe, double breite, double gehrung = 10,
              std::vector<double> striche = {}, double versatz = 0) {
  Pen stift(Rot, breite, verbindung, kappe, gehrung, striche, versatz);
  Strichzieher z;
  Konturen aus;
  z.Erzeuge(ein, stift, aus, breite);
  return Flaeche(aus);
}

TEST(Strichzieher, NullLangeStreckeJeKappe) {
  const Konturen k = Linie({{20, 20}, {20, 20}});
  EXPECT_NEAR(Strich(k, PenLineJoin::Miter, PenLineCap::Flat, 8), 0, 1e-9);
  EXPECT_NEAR(Strich(k, PenLineJoin::Miter, PenLineCap::Square, 8), 64, 1e-3);
  // A circle of radius 4 has ⌈π / arccos(1 − 0.1 / 4)⌉ = 15 corners.
  EXPECT_NEAR(Strich(k, PenLineJoin::Miter, PenLineCap::Round, 8), 7.5 * 16 * std::sin(2 * std::numbers::pi / 15),
              1e-3);
}

TEST(Strichzieher, GehrungUndFase) {
  const Konturen k = Linie({{10, 10}, {40, 10}, {40, 40}});
  const double gerade = 30 * 4 * 2 - 2 * 2;  // two segments 4 wide, overlapping in 2 × 2
  const double spitz = Strich(k, PenLineJoin::Miter, PenLineCap::Flat, 4, 10);
  const double fase = Strich(k, PenLineJoin::Miter, PenLineCap::Flat, 4, 1.4);
  EXPECT_NEAR(spitz, gerade + 4, 1e-3);   // the miter fills the outer corner square of 2 × 2
  EXPECT_NEAR(fase, gerade + 2, 1e-3);    // the bevel half of it
  EXPECT_NEAR(Strich(k, PenLineJoin::Bevel, PenLineCap::Flat, 4), gerade + 2, 1e-3);
}

TEST(Strichzieher, UmkehrOhneSichtbareVerbindung) {
  const Konturen k = Linie({{10, 10}, {40, 10}, {20, 10}});
  EXPECT_NEAR(Strich(k, PenLineJoin::Miter, PenLineCap::Flat, 4), 30 * 4, 1e-3);
  EXPECT_GT(Strich(k, PenLineJoin::Round, PenLineCap::Flat, 4), 30 * 4 + 5);
}

TEST(Strichzieher, Striche) {
  struct Fall {
    const char* name;
    std::vector<double> muster;
    double versatz;
    double flaeche;
  };
  // A line of 48 along y = 10, width 2: dash (1, 2) × 2 = dash 2, gap 4.
  const Fall faelle[] = {
      {"Strich 2 Lücke 4", {1, 2}, 0, 8 * 2 * 2},
      {"Versatz halber Strich", {1, 2}, 0.5, (1 + 7 * 2 + 1) * 2},
      {"Versatz beginnt mit Lücke", {1, 2}, 1, 8 * 2 * 2},
      {"ungerades Muster", {1}, 0, 12 * 2 * 2},
      {"negativer Versatz", {1, 2}, -2, 8 * 2 * 2},
      {"zu kurzes Muster ist durchgezogen", {0.01, 0.02}, 0, 48 * 2},
  };
  const Konturen k = Linie({{8, 10}, {56, 10}});
  for (const auto& f : faelle)
    EXPECT_NEAR(Strich(k, PenLineJoin::Miter, PenLineCap::Flat, 2, 10, f.muster, f.versatz), f.flaeche, 1e-3) << f.name;
}

TEST(Strichzieher, GeschlossenesQuadratOhneKappen) {
  // Either way round: one ring, outer outline and inner one, no caps.
  for (bool umgekehrt : {false, true}) {
    const Konturen k = umgekehrt ? Linie({{10, 10}, {10, 30}, {30, 30}, {30, 10}}, true)
                                 : Linie({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, true);
    Pen stift(Rot, 2, PenLineJoin::Miter, PenLineCap::Round);
    Strichzieher z;
    Konturen aus;
    z.Erzeuge(k, stift, aus, 2);
    EXPECT_EQ(aus.get_Konturen().size(), 2u) << umgekehrt;
    EXPECT_NEAR(Flaeche(aus), 22 * 22 - 18 * 18, 1e-3) << umgekehrt;
  }
}

// Closed contours that stay convex with an inside left become one ring of the same area
// as the pieces would cover; every other closed contour keeps the pieces.
TEST(Strichzieher, RingOderStuecke) {
  struct Fall {
    const char* name;
    Konturen k;
    PenLineJoin verbindung;
    double breite;
    std::size_t konturen;  // 2 for a ring, else at least this many pieces
    double flaeche;
  };
  const double w = 4, h = 2;
  std::vector<graphics::Point> achteck;
  for (int i = 0; i < 8; ++i)
    achteck.push_back({32 + 20 * std::cos(i * std::numbers::pi / 4), 32 + 20 * std::sin(i * std::numbers::pi / 4)});
  auto kontur = [](const std::vector<graphics::Point>& p) {
    Konturen k;
    for (auto q : p) k.Punkt(q.X, q.Y);
    k.BeendeKontur(0, true);
    return k;
  };
  // The regular octagon, side s = 2·20·sin(π/8), turning by π/4 at each corner: the
  // band inside is 8·(s·h − h²·tan(π/8)), the mitred one outside 8·(s·h + h²·tan(π/8)).
  // A round join of half width 2 has chords of a 10-corner circle, so each corner's arc
  // of π/4 is two chords, a fan of area h²·sin(π/8).
  const double s = 2 * 20 * std::sin(std::numbers::pi / 8), t = std::tan(std::numbers::pi / 8);
  Fall faelle[] = {
      {"Achteck, Gehrung", kontur(achteck), PenLineJoin::Miter, w, 2, 16 * s * h},
      {"Achteck, rund", kontur(achteck), PenLineJoin::Round, w, 2,
       8 * (s * h - h * h * t) + 8 * s * h + 8 * h * h * std::sin(std::numbers::pi / 8)},
      {"Quadrat, Fase", Linie({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, true), PenLineJoin::Bevel, w, 2,
       24 * 24 - 4 * 2 - 16 * 16},
      {"L-Form (nicht konvex)", Linie({{10, 10}, {40, 10}, {40, 20}, {20, 20}, {20, 40}, {10, 40}}, true),
       PenLineJoin::Miter, 2, 6, 0},
      {"Stern (zweimal herum)",
       kontur({{32, 4}, {48.5, 54.7}, {5.4, 23.3}, {58.6, 23.3}, {15.5, 54.7}}), PenLineJoin::Miter, 2, 5, 0},
      {"kleines Quadrat, breiter Stift", Linie({{20, 20}, {24, 20}, {24, 24}, {20, 24}}, true), PenLineJoin::Miter, 6,
       8, 10 * 10},
  };
  for (auto& f : faelle) {
    Pen stift(Rot, f.breite, f.verbindung, PenLineCap::Flat);
    Strichzieher z;
    Konturen aus;
    z.Erzeuge(f.k, stift, aus, f.breite);
    if (f.konturen == 2) {
      EXPECT_EQ(aus.get_Konturen().size(), 2u) << f.name;
    } else {
      EXPECT_GE(aus.get_Konturen().size(), f.konturen) << f.name;
    }
    if (f.flaeche > 0) {
      EXPECT_NEAR(Flaeche(aus), f.flaeche, 1e-3) << f.name;
    }
  }
}

TEST(Strichzieher, BreiteOhneWertZiehtNichts) {
  const Konturen k = Linie({{10, 10}, {30, 10}});
  Pen stift(Rot, 2);
  Strichzieher z;
  Konturen aus;
  z.Erzeuge(k, stift, aus, NAN);
  EXPECT_EQ(aus.get_Punktzahl(), 0);
  z.Erzeuge(k, stift, aus, -1);
  EXPECT_EQ(aus.get_Punktzahl(), 0);
}

TEST(Strichzieher, ZuVieleStricheZeichnenNichts) {
  const Konturen k = Linie({{0, 0}, {3'000'000, 0}});
  Pen stift(Rot, 1, PenLineJoin::Miter, PenLineCap::Flat, 10, std::vector<double>{1, 1});
  Strichzieher z;
  Konturen aus;
  z.Erzeuge(k, stift, aus, 1);
  EXPECT_EQ(aus.get_Punktzahl(), 0);
}

}  // namespace
}  // namespace ostrel::raster
