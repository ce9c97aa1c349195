/*
 * Tests whether a point lies on the stroke of a path, in three ways. A table covers caps, joins,
 * dots and closed figures with points just inside and just outside the expected edge. A drawn map
 * shows every pairing of cap and join for the eye. Finally a case file with expected answers from
 * Shapely is replayed over many points. The pens carry a dash pattern throughout the first two
 * tests, and the results must be those of a solid line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/pfad.h"
#include "graphics/pfadbauer.h"
#include "graphics/stift.h"
#include "tests/graphics/erwarte.h"
#include "tests/graphics/png_schreiben.h"

namespace ostrel::graphics {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Shared by the pens here; its colour has no bearing on whether a point is hit.
const BrushPtr Schwarz = std::make_shared<const SolidColorBrush>(Color{255, 0, 0, 0});

// Takes the cap before the join, whereas the Pen constructor wants the join first. Both are
// separate enum types, so a mix-up does not compile.
Pen Stift(double dicke, PenLineCap kappe = PenLineCap::Flat, PenLineJoin ecke = PenLineJoin::Miter,
          double gehrung = 10) {
  static constexpr double striche[] = {1, 2};  // dashes are not looked at
  return Pen(Schwarz, dicke, ecke, kappe, gehrung, striche);
}

// Nearly every pen here is 2 thick, so the stroke reaches 1 to either side of the path, and
// expected edges lie at distance 1.
TEST(Konturtest, EdgeCasesOfCapsJoinsAndDots) {
  const auto linie = PathBuilder().MoveTo(0, 0).LineTo(10, 0).Build(FillRule::Nonzero);
  const auto winkel = PathBuilder().MoveTo(0, 0).LineTo(10, 0).LineTo(10, 10).Build(FillRule::Nonzero);
  // A line of length 0 still has a position for caps, unlike the lone MoveTo below, which draws
  // nothing.
  const auto punkt = PathBuilder().MoveTo(5, 5).LineTo(5, 5).Build(FillRule::Nonzero);
  const auto allein = PathBuilder().MoveTo(5, 5).Build(FillRule::Nonzero);
  const auto quadrat =
      PathBuilder().MoveTo(0, 0).LineTo(10, 0).LineTo(10, 10).LineTo(0, 10).Close().Build(FillRule::Nonzero);
  const auto geschlossenerPunkt = PathBuilder().MoveTo(5, 5).LineTo(5, 5).Close().Build(FillRule::Nonzero);
  struct Fall {
    const char* name;
    // Refers to a geometry owned by the test above, which must outlive the table.
    const PathGeometry& g;
    Pen stift;
    double x, y;
    bool treffer;
  };
  // At the corner (10, 0) the bevel joins (10, -1) and (11, 0): offset 0.4, -0.4 sums to 0.8 and
  // is inside, 0.9, -0.9 sums to 1.8 and is not. A right angle has the miter ratio √2 ≈ 1.414, so
  // limit 4 keeps the tip and 1.4 cuts it back to a bevel. For round shapes an offset of 0.7, 0.7
  // is 0.99 away and hits, 0.8, 0.8 is 1.13 away and misses. The point 2.5 falls into a gap of the
  // 1, 2 pattern, whether that is counted in units or in pen widths.
  const Fall faelle[] = {
      {"thickness 0", *linie, Stift(0), 5, 0, false},
      {"NaN point", *linie, Stift(2), NaN, 0, false},
      {"flat: body edge", *linie, Stift(2), 5, 1, true},
      {"flat: beside", *linie, Stift(2), 5, 1.01, false},
      {"flat: past the end", *linie, Stift(2), 10.5, 0, false},
      {"square: past the end", *linie, Stift(2, PenLineCap::Square), 10.5, 0, true},
      {"square: before the start", *linie, Stift(2, PenLineCap::Square), -1, 0, true},
      {"square: beyond", *linie, Stift(2, PenLineCap::Square), -1.01, 0, false},
      {"round: inside the disc", *linie, Stift(2, PenLineCap::Round), 10.7, 0.7, true},
      {"round: outside the disc", *linie, Stift(2, PenLineCap::Round), 10.8, 0.8, false},
      {"bevel corner", *winkel, Stift(2, PenLineCap::Flat, PenLineJoin::Bevel), 10.9, -0.9, false},
      {"bevel triangle", *winkel, Stift(2, PenLineCap::Flat, PenLineJoin::Bevel), 10.4, -0.4, true},
      {"miter within limit 4", *winkel, Stift(2, PenLineCap::Flat, PenLineJoin::Miter, 4), 10.9, -0.9, true},
      {"miter beyond limit 1.4", *winkel, Stift(2, PenLineCap::Flat, PenLineJoin::Miter, 1.4), 10.9, -0.9, false},
      {"round join", *winkel, Stift(2, PenLineCap::Flat, PenLineJoin::Round), 10.7, -0.7, true},
      {"round join, outside", *winkel, Stift(2, PenLineCap::Flat, PenLineJoin::Round), 10.8, -0.8, false},
      {"dot, round caps", *punkt, Stift(2, PenLineCap::Round), 5.7, 5.7, true},
      {"dot, round caps, outside", *punkt, Stift(2, PenLineCap::Round), 5.8, 5.8, false},
      {"dot, square caps", *punkt, Stift(2, PenLineCap::Square), 5.9, 4.1, true},
      {"dot, flat caps", *punkt, Stift(2), 5, 5, false},
      {"a move alone", *allein, Stift(2, PenLineCap::Round), 5, 5, false},
      {"closed dot", *geschlossenerPunkt, Stift(2, PenLineCap::Round), 5, 5, false},
      {"closed square: join at the start", *quadrat, Stift(2, PenLineCap::Flat, PenLineJoin::Miter, 4), -0.9, -0.9,
       true},
      {"closed square: no caps", *quadrat, Stift(2, PenLineCap::Square, PenLineJoin::Bevel), -0.9, -0.9, false},
      {"closed square: far side", *quadrat, Stift(2), 10.5, 5, true},
      {"dashes count as solid", *linie, Stift(2), 2.5, 0, true},
  };
  for (const Fall& f : faelle) EXPECT_EQ(f.g.StrokeContains(&f.stift, f.x, f.y), f.treffer) << f.name;
  // A missing pen is an error by the caller and throws, unlike thickness 0, which simply hits
  // nothing.
  test::ErwarteFehler<NullArgumentFehler>([&] { linie->StrokeContains(nullptr, 0, 0); },
                                          "Der Wert darf nicht fehlen. (Parameter „pen“)", "pen");
}

TEST(Konturtest, CurvesAreFlattenedAndALineAfterCloseReopensAtTheStart) {
  // Halfway along the curve y is 0.5 × 100 = 50, so y = 50 is on the stroke and y = 52 lies 2
  // above it, beyond the half width of 1.
  const auto bogen = PathBuilder().MoveTo(0, 0).QuadraticTo(50, 100, 100, 0).Build(FillRule::Nonzero);
  const Pen stift = Stift(2);
  EXPECT_TRUE(bogen->StrokeContains(&stift, 50, 50));  // the curve's top
  EXPECT_FALSE(bogen->StrokeContains(&stift, 50, 52));
  // Midway between the two ends: an open figure gets no stroke along its closing line.
  EXPECT_FALSE(bogen->StrokeContains(&stift, 50, 0));
  // Halfway along, y is 6/8 × 100 = 75; 77.5 is 2.5 away and misses.
  const auto kubisch = PathBuilder().MoveTo(0, 0).CubicTo(0, 100, 100, 100, 100, 0).Build(FillRule::Nonzero);
  EXPECT_TRUE(kubisch->StrokeContains(&stift, 50, 75));
  EXPECT_FALSE(kubisch->StrokeContains(&stift, 50, 77.5));
  // Ends with a move after Close, which must neither add a stroke nor disturb the closed line
  // before it.
  const auto wieder =
      PathBuilder().MoveTo(0, 0).LineTo(10, 0).Close().MoveTo(0, 0).Build(FillRule::Nonzero);
  // A geometry with a segment after Close, as built by hand: the figure reopens at S.
  const PathGeometry nachClose(
      std::make_shared<const std::vector<PathVerb>>(std::vector{PathVerb::MoveTo, PathVerb::LineTo, PathVerb::Close,
                                                                PathVerb::LineTo}),
      {{0, 0}, {10, 0}, {0, 20}}, FillRule::Nonzero);
  // Close returns to (0, 0), so the last line runs along x = 0 through (0, 10). Started from (10,
  // 0) instead, it would pass (5, 10) and miss this point.
  EXPECT_TRUE(nachClose.StrokeContains(&stift, 0, 10));
  EXPECT_TRUE(wieder->StrokeContains(&stift, 5, 0.5));
}

// The hit map of every cap and join, for looking at: each pixel centre asks
// StrokeContains (dark) and Contains (light) of the same geometry.
TEST(Konturtest, DrawsItsHitMapAsPng) {
  constexpr int breite = 480, hoehe = 330;
  std::vector<std::uint32_t> pixel(breite * hoehe, 0xFFFFFFFFu);
  const PenLineCap kappen[] = {PenLineCap::Flat, PenLineCap::Square, PenLineCap::Round};
  const PenLineJoin ecken[] = {PenLineJoin::Miter, PenLineJoin::Bevel, PenLineJoin::Round};
  int treffer = 0;
  // Columns step through the caps and rows through the joins, giving nine shapes.
  for (int spalte = 0; spalte < 3; ++spalte)
    for (int reihe = 0; reihe < 3; ++reihe) {
      const double x0 = 30 + spalte * 160, y0 = 20 + reihe * 105;
      // An open path with two sharp corners for the joins and two free ends for the caps; the
      // curve at the end brings flattening into the picture.
      const auto g = PathBuilder()
                         .MoveTo(x0, y0 + 60)
                         .LineTo(x0 + 40, y0 + 10)
                         .LineTo(x0 + 70, y0 + 70)
                         .QuadraticTo(x0 + 110, y0 - 10, x0 + 110, y0 + 60)
                         .Build(FillRule::Nonzero);
      // Limit 4 leaves room for the miter tips at these corners while still bounding their length.
      const Pen stift(Schwarz, 14, ecken[reihe], kappen[spalte], 4);
      for (int y = static_cast<int>(y0) - 20; y < y0 + 90; ++y)
        for (int x = static_cast<int>(x0) - 25; x < x0 + 135; ++x) {
          const double px = x + 0.5, py = y + 0.5;
          std::uint32_t& p = pixel[y * breite + x];
          // The stroke is asked first, so it covers the fill where a pixel belongs to both.
          if (g->StrokeContains(&stift, px, py)) {
            p = 0xFF1E3A8Au;
            ++treffer;
          } else if (g->Contains(px, py)) {
            p = 0xFFBFDBFEu;
          }
        }
    }
  // A coarse lower bound on the sum: on average 1500 hit pixels for each of the nine shapes.
  EXPECT_GT(treffer, 9 * 1500);
  // The directory macro has to be a string literal, because the path is joined to it at compile
  // time.
  EXPECT_TRUE(test::SchreibePng(OSTREL_BINARY_DIR "/tests/graphics/konturtest.png", breite, hoehe, pixel));
}

TEST(Konturtest, AgreesWithShapelyBuffersOnPointGrids) {
  std::ifstream ein(KONTURFAELLE);
  ASSERT_TRUE(ein) << KONTURFAELLE;
  std::string zeile;
  std::shared_ptr<PathGeometry> g;
  std::unique_ptr<Pen> stift;
  std::string beschreibung;
  int punkte = 0, fehler = 0, faelle = 0;
  // A line starting with F describes a case and replaces geometry and pen; any other line is a
  // point tested against the current case. The file must therefore begin with an F line, as both
  // pointers are null until then.
  while (std::getline(ein, zeile)) {
    std::istringstream feld(zeile);
    char art;
    feld >> art;
    if (art == 'F') {
      int kappe, ecke, n;
      double grenze, dicke;
      // After the letter come cap, join, miter limit, thickness and the number of points, followed
      // by that many x y pairs.
      feld >> kappe >> ecke >> grenze >> dicke >> n;
      PathBuilder b;
      for (int i = 0; i < n; ++i) {
        double x, y;
        feld >> x >> y;
        i == 0 ? b.MoveTo(x, y) : b.LineTo(x, y);
      }
      g = b.Build(FillRule::Nonzero);
      // The numbers are cast straight to the enums, so reordering PenLineCap or PenLineJoin would
      // silently change what the file means.
      stift = std::make_unique<Pen>(Schwarz, dicke, static_cast<PenLineJoin>(ecke), static_cast<PenLineCap>(kappe),
                                    grenze);
      // Kept so that a mismatch can print the case it belongs to.
      beschreibung = zeile;
      ++faelle;
    } else {
      double x, y;
      int drin;
      feld >> x >> y >> drin;
      ++punkte;
      // Every mismatch is counted, but the first ten alone are printed, so a broken stroke test
      // does not flood the log with thousands of points.
      if (g->StrokeContains(stift.get(), x, y) != (drin == 1) && ++fehler <= 10)
        ADD_FAILURE() << beschreibung << "\n  point " << x << ", " << y << " expected " << drin;
    }
  }
  // Without the expected numbers of cases and points, an empty or truncated file would pass with 0
  // errors.
  EXPECT_EQ(faelle, 60);
  EXPECT_GT(punkte, 50000);
  EXPECT_EQ(fehler, 0);
}

}  // namespace
}  // namespace ostrel::graphics
