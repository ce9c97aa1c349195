// Paint sampling: gradient kinds and their table, two-circle positions, bitmap levels,
// and the mesh index.

#include <gtest/gtest.h>

#include <cmath>

#include "raster/abtaster_intern.h"
#include "raster/bildstufen_intern.h"
#include "raster/gitterindex_intern.h"
#include "raster/verlaufstabelle_intern.h"
#include "tests/raster/hilfe.h"

namespace ostrel::raster {
namespace {

using namespace graphics;

// Colours are written alpha, red, green, blue: opaque black at 0, opaque white at 1.
const std::vector<GradientStop> SchwarzWeiss = {{0, {255, 0, 0, 0}}, {1, {255, 255, 255, 255}}};

TEST(Abtaster, EntarteteVerlaeufeSindEinfarbig) {
  Abtaster a;
  // Start and end coincide, so no axis is left to measure along; the whole plane takes the last
  // stop, which is why red is 1.0 below.
  LinearGradientBrush l(SchwarzWeiss, {3, 3}, {3, 3});
  ASSERT_TRUE(Abtaster::Erzeuge(&l, Matrix::Identity, a));
  EXPECT_TRUE(a.get_Einfarbig());
  EXPECT_EQ(a.Farbe(0, 0).R, 1.0f);
  RadialGradientBrush r(SchwarzWeiss, {0, 0}, {0, 0}, 0, 5);
  ASSERT_TRUE(Abtaster::Erzeuge(&r, Matrix::Identity, a));
  EXPECT_TRUE(a.get_Einfarbig());
  EXPECT_FALSE(Abtaster::Erzeuge(nullptr, Matrix::Identity, a));
}

TEST(Abtaster, RadialOderKegel) {
  Abtaster a;
  RadialGradientBrush eben(SchwarzWeiss, {10, 10}, {10, 10}, 10, 10);
  ASSERT_TRUE(Abtaster::Erzeuge(&eben, Matrix::Identity, a));
  EXPECT_EQ(a.Art_, Abtaster::Art::Radial);
  // The origin is only 1e-7 off the centre and already selects the two-circle kind, so a tolerance
  // in that choice would have to stay below 1e-7.
  RadialGradientBrush versetzt(SchwarzWeiss, {10, 10}, {10.0000001, 10}, 10, 10);
  ASSERT_TRUE(Abtaster::Erzeuge(&versetzt, Matrix::Identity, a));
  EXPECT_EQ(a.Art_, Abtaster::Art::Kegel);
  // Same centres, start radius 0.5: t runs from 0 on the inner to 1 on the outer circle.
  EXPECT_NEAR(Abtaster::KegelPosition(0, 0, 0.5, 0.75, 0, true, true), 0.5, 1e-12);
  EXPECT_NEAR(Abtaster::KegelPosition(0, 0, 0, 0.3, 0.4, true, true), 0.5, 1e-12);
  // The distance 0.25 lies inside the start radius 0.5, so t would be (0.25 - 0.5) / 0.5 = -0.5;
  // with the first flag false nothing is painted before 0, and NaN marks that.
  EXPECT_TRUE(std::isnan(Abtaster::KegelPosition(0, 0, 0.5, 0.25, 0, false, true)));
}

TEST(Abtaster, ErweiterungAus) {
  auto l = std::make_shared<LinearGradientBrush>(SchwarzWeiss, Point{0, 0}, Point{10, 0});
  Abtaster a;
  ASSERT_TRUE(Abtaster::Erzeuge(l.get(), Matrix::Identity, a));
  EXPECT_EQ(a.Farbe(-5, 0).A, 1.0f);
  EXPECT_EQ(a.Farbe(5, 0).A, 1.0f);
}

TEST(Verlaufstabelle, Genauigkeitstest) {
  LinearGradientBrush glatt(SchwarzWeiss, {0, 0}, {1, 0});
  EXPECT_TRUE(Verlaufstabelle::Fuer(glatt).get_HatTabelle());
  EXPECT_EQ(&Verlaufstabelle::Fuer(glatt), &Verlaufstabelle::Fuer(glatt));
  // Table steps are 1/1023, about 0.00098, so the whole climb from black to white within 0.001
  // takes about one step. A nearest-entry lookup would turn it into a jump, and the table is
  // refused.
  const std::vector<GradientStop> steil = {
      {0, {255, 0, 0, 0}}, {0.001, {255, 255, 255, 255}}, {1, {255, 255, 255, 255}}};
  LinearGradientBrush hart(steil, {0, 0}, {1, 0});
  EXPECT_FALSE(Verlaufstabelle::Fuer(hart).get_HatTabelle());
  const auto& t = Verlaufstabelle::Fuer(glatt);
  EXPECT_EQ(t.Farbe(-1).R, 0);
  EXPECT_EQ(t.Farbe(2).R, 255);
  // 0.5 * 1023 = 511.5 rounds up to entry 512, so the lookup yields the colour at about 0.50049
  // and not at 0.5.
  EXPECT_EQ(t.Farbe(0.5), glatt.ColorAt(512 / 1023.0));
}

// Brushes of the same stops share one table, whatever their kind and geometry, and it
// stays whole when the brush that built it is gone; any other stops get their own. Every
// entry and every lookup is the brush's colour at the entry's place.
TEST(Verlaufstabelle, GleicheStopsTeilenEineTabelle) {
  struct Fall {
    const char* name;
    std::vector<GradientStop> stops;
    bool tabelle;
  };
  // Two stops at one offset allow a table while their colours agree and rule it out once they
  // differ. A single stop spans no range to divide. Offsets outside 0 to 1 are no obstacle, since
  // the table runs from the first stop to the last.
  const Fall faelle[] = {
      {"zwei Stopps", {{0, {255, 10, 20, 30}}, {1, {255, 200, 180, 160}}}, true},
      {"durchscheinend", {{0, {0, 255, 255, 255}}, {0.4, {120, 30, 60, 90}}, {1, {255, 0, 0, 0}}}, true},
      {"gleiche Lage, gleiche Farbe",
       {{0, {255, 0, 0, 0}}, {0.5, {255, 90, 90, 90}}, {0.5, {255, 90, 90, 90}}, {1, {255, 160, 60, 0}}}, true},
      {"gleiche Lage, andere Farbe", {{0, {255, 0, 0, 0}}, {0.5, {255, 90, 90, 90}}, {0.5, {255, 0, 0, 0}}}, false},
      {"ein Stopp", {{0.3, {255, 40, 50, 60}}}, false},
      {"ausserhalb 0 bis 1", {{-0.5, {255, 255, 0, 0}}, {0.25, {200, 0, 255, 0}}, {1.75, {255, 0, 0, 255}}}, true},
      {"rundum negativ", {{-3, {255, 1, 2, 3}}, {-2, {255, 250, 240, 230}}}, true},
  };
  // The fixed seed repeats the same positions in each run; the top 53 bits divided by 2^53 give a
  // value from 0 to below 1.
  std::uint64_t zustand = 0x9E3779B97F4A7C15u;
  const auto zufall = [&] {
    zustand = zustand * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(zustand >> 11) / 9007199254740992.0;
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    auto erster = std::make_unique<LinearGradientBrush>(f.stops, Point{0, 0}, Point{30, 0});
    const Verlaufstabelle* eins = &Verlaufstabelle::Fuer(*erster);
    EXPECT_EQ(eins->get_HatTabelle(), f.tabelle);
    // From here the table is reached only through the second brush, after its builder is gone;
    // eins is not read past this point.
    erster.reset();
    RadialGradientBrush zweiter(f.stops, {5, 5}, {5, 5}, 8, 3);
    const Verlaufstabelle& t = Verlaufstabelle::Fuer(zweiter);
    if (!f.tabelle) {
      EXPECT_FALSE(t.get_HatTabelle());
      continue;
    }
    ASSERT_TRUE(t.get_HatTabelle());
    const double von = f.stops.front().Offset, bereich = f.stops.back().Offset - von;
    // Entry i sits at von + i / massstab, so the first and last entries fall on the outer stops.
    // Offsets -0.5 to 1.75 span 2.25 and make one step 2.25 / 1023.
    const double massstab = (Verlaufstabelle::Eintraege - 1) / bereich;
    for (int i = 0; i < Verlaufstabelle::Eintraege; ++i) {
      const double p = von + i / massstab;
      ASSERT_EQ(t.Platz(p), i);
      ASSERT_EQ(t.Farbe(p), zweiter.ColorAt(p)) << i;
    }
    for (int k = 0; k < 2000; ++k) {
      // Positions reach a quarter of the range past both ends; for -0.5 to 1.75 they run from
      // -1.0625 to 2.3125.
      const double p = von - 0.25 * bereich + 1.5 * bereich * zufall();
      ASSERT_EQ(t.Farbe(p), zweiter.ColorAt(von + t.Platz(p) / massstab)) << p;
    }
    // One colour byte or one offset apart is another table.
    std::vector<GradientStop> anders = f.stops;
    anders.back().Color.G ^= 1;
    const LinearGradientBrush farbe(anders, {0, 0}, {1, 0});
    anders = f.stops;
    // This is the next representable double: stops must be compared exactly, for a tolerance would
    // merge the two tables.
    anders.back().Offset = std::nextafter(anders.back().Offset, 10.0);
    const LinearGradientBrush lage(anders, {0, 0}, {1, 0});
    EXPECT_FALSE(Verlaufstabelle::Fuer(farbe).TeiltMit(t));
    EXPECT_FALSE(Verlaufstabelle::Fuer(lage).TeiltMit(t));
    EXPECT_NE(Verlaufstabelle::Fuer(farbe).Farbe(f.stops.back().Offset), t.Farbe(f.stops.back().Offset));
    const LinearGradientBrush gleich(f.stops, {3, 4}, {9, -2});
    EXPECT_TRUE(Verlaufstabelle::Fuer(gleich).TeiltMit(t));
  }
}

TEST(Bildstufen, GroessenUndMittel) {
  std::vector<std::uint32_t> px(15, 0xFF000000);
  px[0] = 0xFFFF0000;
  px[1] = 0xFF000000;
  px[5] = 0xFF000000;
  px[6] = 0xFF010101;
  const auto b = BitmapSource::Create(5, 3, px, 96, 96);
  const auto& s = Bildstufen::Fuer(*b);
  ASSERT_EQ(s.get_Anzahl(), 4);
  // Each side halves rounding up, 5 to 3 to 2 to 1, and stays at 1 while the other goes on; the
  // chain ends once both are 1.
  const int erwartet[4][2] = {{5, 3}, {3, 2}, {2, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Hole(i).Breite, erwartet[i][0]);
    EXPECT_EQ(s.Hole(i).Hoehe, erwartet[i][1]);
  }
  EXPECT_EQ(s.Hole(9).Breite, 1);
  // (255 + 0 + 0 + 0 + 2) >> 2 = 64 red; (0 + 0 + 0 + 1 + 2) >> 2 = 0 green and blue.
  EXPECT_EQ(s.Hole(1).Pixel[0], 0xFF400000u);
  // Level 0 points into the bitmap's own pixels, without a copy.
  EXPECT_EQ(s.Hole(0).Pixel, b->get_Pixels().data());
  const auto eins = BitmapSource::Create(1, 1, std::vector<std::uint32_t>{0xFF102030}, 96, 96);
  EXPECT_EQ(Bildstufen::Fuer(*eins).get_Anzahl(), 1);
}

TEST(Abtaster, BildstufenJeVerkleinerung) {
  std::vector<std::uint32_t> px(64 * 64, 0xFF808080);
  const auto b = BitmapSource::Create(64, 64, px, 96, 96);
  Abtaster a;
  // Halving lands exactly on level 1, so there is no second level to blend with.
  ASSERT_TRUE(Abtaster::ErzeugeBild(*b, Matrix::CreateScale(0.5, 0.5), BitmapScalingMode::HighQuality, a));
  EXPECT_EQ(a.Stufe->Breite, 32);
  EXPECT_EQ(a.Zweite, nullptr);
  // log2(1 / 0.75) is about 0.415, between levels 0 and 1: the finer level is the base, and the
  // second gets that fraction as its weight.
  ASSERT_TRUE(Abtaster::ErzeugeBild(*b, Matrix::CreateScale(0.75, 0.75), BitmapScalingMode::HighQuality, a));
  EXPECT_EQ(a.Stufe->Breite, 64);
  ASSERT_NE(a.Zweite, nullptr);
  EXPECT_NEAR(a.Gewicht, std::log2(4.0 / 3.0), 1e-6);
  EXPECT_FALSE(Abtaster::ErzeugeBild(*b, Matrix::CreateScale(0, 1), BitmapScalingMode::Linear, a));
}

TEST(Gitterindex, SpaeteresDreieckGewinnt) {
  std::vector<MeshTriangle> d = {
      {{0, 0}, {255, 255, 0, 0}, {10, 0}, {255, 255, 0, 0}, {0, 10}, {255, 255, 0, 0}},
      {{10, 0}, {255, 0, 0, 255}, {10, 10}, {255, 0, 0, 255}, {0, 10}, {255, 0, 0, 255}},
  };
  MeshGradientBrush m(d);
  const auto& g = Gitterindex::Fuer(m);
  Color c;
  ASSERT_TRUE(g.Farbe(5, 5, c));  // on the shared edge
  // (5, 5) belongs to both triangles, red first and blue second; the later one in the list wins.
  EXPECT_EQ(c.B, 255);
  ASSERT_TRUE(g.Farbe(1, 1, c));
  EXPECT_EQ(c.R, 255);
  EXPECT_FALSE(g.Farbe(20, 20, c));
  EXPECT_FALSE(g.Farbe(NAN, 1, c));
  // Coordinates near the range of double give NaN weights: a miss, not a colour.
  MeshGradientBrush riesig(std::vector<MeshTriangle>{
      {{-1e300, 0}, {255, 1, 2, 3}, {1e300, 0}, {255, 1, 2, 3}, {0, 1e300}, {255, 1, 2, 3}}});
  EXPECT_FALSE(Gitterindex::Fuer(riesig).Farbe(0, 0, c));
}

}  // namespace
}  // namespace ostrel::raster
