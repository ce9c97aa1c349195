/*
 * Checks the arithmetic between element units and surface pixels on literal tables, small pixel
 * buffers and seeded random regions; no window is opened. Scales, lengths and surface sizes are
 * bounded first, then dirty regions become pixel rectangles with a margin, which are clipped and
 * merged until none touch. The scroll, shift, fill and copy tests then work on rectangles of that
 * kind. Buffers hold a distinct value per pixel, so a wrong offset shows up as a wrong value.
 */
#include "ui/hosts/darstellung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace ostrel::ui {
namespace {

using raster::PixelRechteck;
using R = std::vector<PixelRechteck>;
// Serves as input only. NaN compares unequal to itself, so as an expected value it would fail each
// EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(DarstellungRechnung, ScalesAndSizesAreClamped) {
  // Finite positive scales are clamped to 0.25 through 16. The rest fall back to 1 and not to the
  // nearest bound: Inf gives 1, not 16.
  const std::pair<double, double> massstab[] = {{0.1, 0.25}, {40, 16}, {NaN, 1}, {Inf, 1}, {0, 1}, {-2, 1}, {1.5, 1.5}};
  for (auto [ein, aus] : massstab) {
    EXPECT_EQ(Darstellung::Massstab(ein), aus) << ein;
    EXPECT_EQ(Plattformmass::Begrenze(ein), aus) << ein;
  }
  // The same split for lengths: 2e5 is cut to 1e5, but Inf counts as invalid and becomes 0, as
  // negative values do.
  const std::pair<double, double> endlich[] = {{NaN, 0}, {-Inf, 0}, {Inf, 0}, {-1, 0}, {2e5, 1e5}, {12.5, 12.5}};
  for (auto [ein, aus] : endlich) EXPECT_EQ(Darstellung::Endlich(ein), aus) << ein;
  EXPECT_EQ(Plattformmass::RastenAusEinheiten(96), 2);
  EXPECT_EQ(Plattformmass::RastenAusEinheiten(NaN), 0);
}

TEST(DarstellungRechnung, PixelSizes) {
  struct Fall {
    double b, h;
    std::int32_t pb, ph;
  };
  // Two limits apply, 65,536 per side and 132,710,400 pixels in total. When the area is too large
  // the width stays and the height gives way, rounded down: 132,710,400 / 65,536 = 2,025.
  const Fall faelle[] = {
      {20000, 10000, 20000, 6635},  // 132,710,400 / 20,000 = 6,635.52
      {2.5, 3.5, 2, 4},             // ties to even
      {NaN, 10, 0, 10},
      {-3, 70000, 0, 65536},
      {65536, 65536, 65536, 2025},
      {0, 200000, 0, 65536},  // 0 × anything fits
  };
  for (const auto& f : faelle) {
    // Left unset on purpose: Pixelmass has to write both outputs in each case, the zero ones
    // included.
    std::int32_t pb, ph;
    Darstellung::Pixelmass(f.b, f.h, pb, ph);
    EXPECT_EQ(pb, f.pb) << f.b << " x " << f.h;
    EXPECT_EQ(ph, f.ph) << f.b << " x " << f.h;
  }
}

TEST(DarstellungRechnung, UnitsToPixelsWithAMargin) {
  struct Fall {
    double x, y, b, h, s;
    PixelRechteck erwartet;
  };
  // The edges are scaled, rounded outward and widened by one pixel. For x = 10.5, width 1, scale 2
  // they are 21 and 23, then 20 and 24, so the width is 4. A NaN position yields the whole range
  // of ±1,048,576 on both axes, while a NaN extent yields an empty rectangle.
  const Fall faelle[] = {
      {10, 20, 30, 40, 1, {9, 19, 32, 42}},
      {10.5, 0, 1, 1, 2, {20, -1, 4, 4}},
      {0, 0, 0, 10, 1, {}},    // zero width
      {0, 0, 10, NaN, 1, {}},  // NaN extent
      {NaN, 0, 10, 10, 1, {-1048576, -1048576, 2097152, 2097152}},
      {-1e12, 0, 2e12, 1, 1, {-1048576, -1, 2097152, 3}},
  };
  for (const auto& f : faelle) EXPECT_EQ(Darstellung::InPixel(f.x, f.y, f.b, f.h, f.s), f.erwartet) << f.x;
}

// Runs Pixelbereiche on a surface of 100 by 80 and keeps the n rectangles it reports, so the
// comparisons check their number and order too.
std::vector<PixelRechteck> Bereiche(bool ganz, std::vector<graphics::Rect> schmutz, graphics::Rect vereinigung = {},
                                    double s = 1) {
  std::array<PixelRechteck, Darstellung::HoechstensBereiche> aus{};
  const std::size_t n = Darstellung::Pixelbereiche(ganz, schmutz, vereinigung, s, 100, 80, aus);
  return R(aus.begin(), aus.begin() + std::ptrdiff_t(n));
}

TEST(DarstellungRechnung, DirtyRegionsMergeUntilNoneTouch) {
  // The full flag wins over the list: the single 1 by 1 region is ignored and the surface comes
  // back without a margin.
  EXPECT_EQ(Bereiche(true, {{1, 1, 1, 1}}), (R{{0, 0, 100, 80}}));
  EXPECT_EQ(Bereiche(false, {}), R{});  // nothing dirty, not full
  EXPECT_EQ(Bereiche(false, {{10, 10, 0, 5}}), R{});  // zero width
  EXPECT_EQ(Bereiche(false, {}, {10, 10, 5, 5}), (R{{9, 9, 7, 7}}));  // the union when no list
  // Pixel rectangles (9..13) and (13..17) share only the edge x = 13: one rectangle.
  EXPECT_EQ(Bereiche(false, {{10, 10, 2, 2}, {14, 10, 2, 2}}), (R{{9, 9, 8, 4}}));
  // Apart by one pixel: two.
  EXPECT_EQ(Bereiche(false, {{10, 10, 2, 2}, {15, 10, 2, 2}}), (R{{9, 9, 4, 4}, {14, 9, 4, 4}}));
  // The first and third touch at a corner; their hull then holds the second, which
  // touched neither.
  EXPECT_EQ(Bereiche(false, {{1, 1, 8, 8}, {1, 17, 2, 2}, {11, 11, 8, 8}}), (R{{0, 0, 20, 20}}));
  // Clipped to the surface; regions outside drop.
  EXPECT_EQ(Bereiche(false, {{95, 75, 20, 20}, {200, 200, 5, 5}}), (R{{94, 74, 6, 6}}));
}

TEST(DarstellungRechnung, MergedRectanglesNeverTouchAndCoverEveryRegion) {
  std::mt19937 zufall(7);
  // At scale 1.5 origins reach from -15 to 150 pixels, so some regions are cut by the surface edge
  // and others lie wholly outside.
  std::uniform_real_distribution<double> ort(-10, 100), groesse(0, 25);
  for (int runde = 0; runde < 2000; ++runde) {
    std::vector<graphics::Rect> schmutz;
    for (int i = 0; i < 8; ++i) schmutz.push_back({ort(zufall), ort(zufall), groesse(zufall), groesse(zufall)});
    const auto r = Bereiche(false, schmutz, {}, 1.5);
    for (std::size_t j = 0; j < r.size(); ++j) {
      for (std::size_t k = j + 1; k < r.size(); ++k) ASSERT_FALSE(Darstellung::Beruehren(r[j], r[k])) << runde;
    }
    for (const auto& s : schmutz) {
      const auto p = Darstellung::InPixel(s.X, s.Y, s.Width, s.Height, 1.5).Schnitt({0, 0, 100, 80});
      if (p.get_IstLeer()) continue;
      bool bedeckt = false;
      // p lies inside q exactly when cutting it with q leaves p unchanged. One rectangle has to
      // hold the whole region; two that cover it jointly do not count.
      for (const auto& q : r) bedeckt |= p.Schnitt(q) == p;
      ASSERT_TRUE(bedeckt) << runde;
    }
  }
}

TEST(DarstellungRechnung, LayerScrollsShiftWholePixelsAndRedrawFractions) {
  struct Fall {
    double dx, dy;
    bool verschiebbar;
    R streifen;
  };
  // The strips are what a shift leaves to redraw on a layer of 50 by 100. With dy = 3 the content
  // moves up, exposing rows 97 to 99. A diagonal scroll gives the horizontal strip first, then the
  // vertical one, and both include the shared corner. An offset within 1e-9 of a whole pixel
  // counts as whole.
  const Fall faelle[] = {
      {0, 2.5, false, {}},
      {0, 3, true, {{0, 97, 50, 3}}},
      {0, -3, true, {{0, 0, 50, 3}}},
      {4, 0, true, {{46, 0, 4, 100}}},
      {-4, 3, true, {{0, 97, 50, 3}, {0, 0, 4, 100}}},
      {0, 3 + 1e-9, true, {{0, 97, 50, 3}}},
      {50, 0, false, {}},  // as wide as the layer
      {0, -100, false, {}},
      {NaN, 0, false, {}},
  };
  for (const auto& f : faelle) {
    PixelRechteck s[2];
    int n = -1;
    EXPECT_EQ(Darstellung::Verschiebbar(f.dx, f.dy, 50, 100, s, n), f.verschiebbar) << f.dx << ", " << f.dy;
    // The max keeps the range valid if a refused shift leaves n at -1.
    EXPECT_EQ(R(s, s + std::max(n, 0)), f.streifen) << f.dx << ", " << f.dy;
  }
}

TEST(DarstellungRechnung, ShiftMovesPixelsInPlace) {
  // Source and target share one buffer, so the copying order matters. With sy = 2, going from the
  // top would overwrite row 2 with row 0 before row 4 has read it.
  for (auto [sx, sy] : {std::pair{0, -3}, {0, 3}, {2, 0}, {-2, 0}, {-1, 2}, {3, -1}}) {
    raster::PixelFlaeche f(7, 6);
    auto p = f.get_Pixel();
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::uint32_t(i + 1);
    // A real copy, since p looks into the surface and changes with the shift.
    std::vector<std::uint32_t> vorher(p.begin(), p.end());
    Darstellung::Verschiebe(f, sx, sy);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) {
        const int qx = x - sx, qy = y - sy;
        if (qx < 0 || qx >= 7 || qy < 0 || qy >= 6) continue;  // exposed: drawn later
        ASSERT_EQ(p[std::size_t(y) * 7 + x], vorher[std::size_t(qy) * 7 + qx]) << sx << "," << sy << " at " << x << "," << y;
      }
    }
  }
}

// Uniform bytes (transparent, white) and other colours take different paths, as do
// whole rows and parts of rows: each fills exactly its rectangle.
TEST(DarstellungRechnung, FillCoversExactlyItsRectangle) {
  const std::uint32_t werte[] = {0u, 0xFFFFFFFFu, 0xFF3366CCu, 0x80402010u};
  // Whole surface, full rows, inner block, right column, last row and single pixel; the last two
  // are empty and must leave each pixel as it was.
  const PixelRechteck rechtecke[] = {{0, 0, 9, 5}, {0, 2, 9, 3}, {2, 1, 5, 3}, {8, 0, 1, 5},
                                     {0, 4, 9, 1}, {3, 3, 1, 1}, {1, 1, 0, 3}, {1, 1, 3, 0}};
  for (const std::uint32_t wert : werte) {
    for (const auto& r : rechtecke) {
      raster::PixelFlaeche f(9, 5);
      auto p = f.get_Pixel();
      for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::uint32_t(0x01000000u + i);
      Darstellung::Fuelle(f, r, wert);
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
          const bool innen = x >= r.X && x < r.X + r.Breite && y >= r.Y && y < r.Y + r.Hoehe;
          const std::size_t i = std::size_t(y) * 9 + std::size_t(x);
          ASSERT_EQ(p[i], innen ? wert : std::uint32_t(0x01000000u + i))
              << std::hex << wert << std::dec << " in " << r.X << "," << r.Y << "," << r.Breite << "," << r.Hoehe
              << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(PixelkopieTest, CopiesClippedRowsAndSwapsRedAndBlue) {
  raster::PixelFlaeche f(4, 3);
  auto p = f.get_Pixel();
  // The index sits in bits 16 to 23 and 0xAB in the lowest byte, so a swap is visible: pixel 5 is
  // 0xFF0500AB and turns into 0xFFAB0005.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = 0xFF000000u | std::uint32_t(i) << 16 | 0xAB;
  std::vector<std::uint32_t> ziel(6 * 2, 0);
  // Stride 6, but only two rows fit the buffer.
  EXPECT_EQ(Pixelkopie::Kopiere(f, {-1, 0, 3, 10}, ziel, 6, 5, false), 2 * 2);
  EXPECT_EQ(ziel[0], p[0]);
  // Pixels keep their own coordinates in the target: column 1, row 1 is 1 × 6 + 1 = 7 there and 1
  // × 4 + 1 = 5 in the source.
  EXPECT_EQ(ziel[7], p[5]);
  EXPECT_EQ(ziel[2], 0u);
  // Cleared so that values from the first copy cannot satisfy the next check.
  std::fill(ziel.begin(), ziel.end(), 0);
  EXPECT_EQ(Pixelkopie::Kopiere(f, {1, 1, 2, 1}, ziel, 6, 2, true), 2);
  EXPECT_EQ(ziel[7], 0xFFAB0005u);
  EXPECT_EQ(Pixelkopie::Kopiere(f, {0, 0, 4, 3}, ziel, 0, 2, false), 0);
  EXPECT_EQ(Pixelkopie::Kopiere(f, {0, 0, 4, 3}, ziel, 6, 0, false), 0);
  EXPECT_EQ(Pixelkopie::Kopiere(f, {10, 10, 4, 3}, ziel, 6, 2, false), 0);
  EXPECT_EQ(Pixelkopie::Getauscht(0x11223344u), 0x11443322u);
}

}  // namespace
}  // namespace ostrel::ui
