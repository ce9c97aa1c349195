// Exact coverage against shapely: for overlapping convex, concave and holed polygons,
// partly outside the surface, under both rules. Every pixel's coverage equals the rule
// applied to the pixel's mean winding (the sum of the polygons' areas in it) within
// 1e-5, and so equals the area of region ∩ pixel wherever the edges of one polygon
// only cross the pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "raster/akkumulator_intern.h"

namespace ostrel::raster {
namespace {

TEST(Deckung, GleichDerFlaecheAusShapely) {
  std::ifstream ein(DECKUNGSFAELLE);
  ASSERT_TRUE(ein) << DECKUNGSFAELLE;
  std::string zeile, name;
  int regel = 0, faelle = 0;
  Akkumulator a;
  std::vector<double> flaeche, summe, rein;
  int reine = 0;
  while (std::getline(ein, zeile)) {
    std::istringstream s(zeile);
    std::string art;
    s >> art;
    if (art == "fall") {
      s >> regel >> name;
      a.Beginne(16, 16);
    } else if (art == "ring") {
      std::vector<double> p;
      for (double v; s >> v;) p.push_back(v);
      const std::size_t n = p.size() / 2;
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        a.Kante(p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1]);
      }
    } else if (art == "flaeche" || art == "summe" || art == "rein") {
      auto& ziel = art == "flaeche" ? flaeche : art == "summe" ? summe : rein;
      ziel.assign(256, 0);
      for (double& v : ziel) s >> v;
      if (art != "rein") continue;
      std::vector<float> w(16);
      for (int y = 0; y < 16; ++y) {
        a.Deckung(y, regel, w.data(), 16);
        for (int x = 0; x < 16; ++x) {
          const double m = std::fabs(summe[y * 16 + x]);
          const double f = m - 2 * std::floor(m / 2);
          const double nachRegel = regel == 1 ? std::min(m, 1.0) : (f > 1 ? 2 - f : f);
          EXPECT_NEAR(w[x], nachRegel, 1e-5) << name << " Regel " << regel << " Pixel " << x << "," << y;
          if (rein[y * 16 + x] == 1) {
            EXPECT_NEAR(w[x], flaeche[y * 16 + x], 1e-5) << name << " Regel " << regel << " Pixel " << x << "," << y;
            ++reine;
          }
        }
      }
      ++faelle;
    }
  }
  EXPECT_EQ(faelle, 14);
  EXPECT_GT(reine, 14 * 200);
}

}  // namespace
}  // namespace ostrel::raster
