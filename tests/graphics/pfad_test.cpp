/*
 * Checks path geometries made in two ways: ready shapes and builder paths, and own buffers whose
 * points the writers SetzeRechteck, SetzeRund and the Als methods overwrite in place. A test makes
 * a geometry and asks for its verbs, points, hit test or bounds, where get_Bounds spans the
 * control points and EngeGrenzen the curve itself. A buffer filled by SetzeRechteck or SetzeRund
 * needs Fertig before its bounds are right. The coordinates are small enough to work out the
 * expected values by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graphics/pfad.h"
#include "graphics/pfadbauer.h"
#include "tests/graphics/erwarte.h"

namespace ostrel::graphics {
namespace {

using test::ErwarteFehler;
using enum PathVerb;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Copies the view into a vector so that EXPECT_EQ can compare it with an expected vector.
std::vector<PathVerb> Verben(const PathGeometry& g) { return {g.get_Verbs().begin(), g.get_Verbs().end()}; }

TEST(Pfad, RectangleContainsTheLeftAndTopEdgesButNotTheRightAndBottom) {
  const auto r = PathGeometry::Rectangle({0, 0, 10, 10});
  struct Fall {
    double x, y;
    bool drin;
  };
  // The box is half open: x runs from 0 up to but not including 10, and y likewise, so two boxes
  // sharing an edge do not both claim a point on it. NaN and infinity count as outside.
  for (const Fall& f : {Fall{0, 0, true}, Fall{5, 0, true}, Fall{0, 5, true}, Fall{5, 5, true}, Fall{10, 5, false},
                        Fall{5, 10, false}, Fall{10, 10, false}, Fall{-1, 5, false}, Fall{NaN, 5, false},
                        Fall{5, Inf, false}})
    EXPECT_EQ(r->Contains(f.x, f.y), f.drin) << f.x << ", " << f.y;
  EXPECT_EQ(r->get_FillRule(), FillRule::EvenOdd);
  EXPECT_EQ(Verben(*r), (std::vector<PathVerb>{MoveTo, LineTo, LineTo, LineTo, Close}));
}

TEST(Pfad, AnOpenFigureIsFilledAsIfClosed) {
  const auto g = PathBuilder().MoveTo(0, 0).LineTo(10, 0).LineTo(0, 10).Build(FillRule::Nonzero);
  // The missing edge from (0, 10) back to (0, 0) counts. The slanted side is x + y = 10, so (2, 2)
  // with sum 4 is inside and (8, 8) with sum 16 outside.
  EXPECT_TRUE(g->Contains(2, 2));
  EXPECT_FALSE(g->Contains(8, 8));
}

TEST(Pfad, NestedFiguresFollowTheFillRule) {
  auto baue = [](FillRule regel) {
    return PathBuilder()
        .MoveTo(0, 0).LineTo(10, 0).LineTo(10, 10).LineTo(0, 10).Close()
        .MoveTo(2, 2).LineTo(8, 2).LineTo(8, 8).LineTo(2, 8).Close()
        .Build(regel);
  };
  // Both figures turn the same way, so (5, 5) has winding number 2 and Nonzero fills it, while two
  // crossings are even and leave a hole. (1, 5) lies between the outlines, with one crossing.
  EXPECT_TRUE(baue(FillRule::Nonzero)->Contains(5, 5));
  EXPECT_FALSE(baue(FillRule::EvenOdd)->Contains(5, 5));
  EXPECT_TRUE(baue(FillRule::EvenOdd)->Contains(1, 5));
  // A two-figure buffer with EvenOdd is a ring.
  const auto ring = PathGeometry::EigenerPuffer(false, 2, FillRule::EvenOdd);
  ring->SetzeRechteck(0, 0, 0, 10, 10);
  ring->SetzeRechteck(1, 2, 2, 8, 8);
  EXPECT_EQ(ring->Fertig(), (Rect{0, 0, 10, 10}));
  EXPECT_FALSE(ring->Contains(5, 5));
  EXPECT_TRUE(ring->Contains(1, 1));
  EXPECT_EQ(ring->get_Verbs().size(), 10u);
}

TEST(Pfad, CurvesAreTestedAsSixteenEdges) {
  const auto g = PathBuilder().MoveTo(0, 0).QuadraticTo(50, 100, 100, 0).Close().Build(FillRule::Nonzero);
  // At t = 0.5 the curve reaches (50, 50), half the height of its control point, so y = 40 lies
  // under it and 60 beyond it.
  EXPECT_TRUE(g->Contains(50, 40));
  EXPECT_FALSE(g->Contains(50, 60));
  const auto e = PathGeometry::Ellipse(0, 0, 10, 5);
  // (x/10)² + (y/5)² is 0.81 for (9, 0), inside, but 0.64 + 0.64 = 1.28 for (8, 4), outside
  // although within the bounding box.
  EXPECT_TRUE(e->Contains(9, 0));
  EXPECT_FALSE(e->Contains(8, 4));
  // One start point and four cubics of three points each make 13; index 3 is thus the end of the
  // first quarter.
  EXPECT_EQ(e->get_Points().size(), 13u);
  EXPECT_EQ(e->get_Points()[3], (Point{0, 5}));  // through the bottom first
}

TEST(Pfad, RoundedRectanglesClampTheirRadii) {
  // One negative or NaN radius drops the rounding altogether, even though the other is 5.
  EXPECT_TRUE(PathGeometry::RoundedRectangle({0, 0, 10, 6}, -3, 5)->IstForm(Form::Rechteck));
  EXPECT_TRUE(PathGeometry::RoundedRectangle({0, 0, 10, 6}, NaN, 5)->IstForm(Form::Rechteck));
  // A radius is held to half its side: 10 / 2 = 5 and 6 / 2 = 3. NaN passes through Radien, so its
  // callers have to look for it.
  const auto [rx, ry] = PathGeometry::Radien({0, 0, 10, 6}, 100, 100);
  EXPECT_EQ(rx, 5);
  EXPECT_EQ(ry, 3);
  EXPECT_TRUE(std::isnan(PathGeometry::Radien({0, 0, 10, 6}, NaN, 1).first));
  const auto g = PathGeometry::RoundedRectangle({0, 0, 10, 6}, 100, 100);
  EXPECT_TRUE(g->IstForm(Form::RundesRechteck));
  EXPECT_EQ(g->get_Points()[0], (Point{5, 0}));
  EXPECT_EQ(g->get_Points()[4], (Point{10, 3}));
  // The start point, then four times a line end and three cubic points: 1 + 4 * 4 = 17.
  EXPECT_EQ(g->get_Points().size(), 17u);
}

TEST(Pfad, SetzeRundCollapsesCornersWithoutTwoPositiveRadii) {
  const auto g = PathGeometry::EigenerPuffer(true, 1, FillRule::Nonzero);
  // After the index come left, top, right and bottom, then a radius pair for each corner,
  // clockwise from the top left. The pair 4, 0 collapses points 13 to 16 onto (10, 20), yet the
  // start stays shifted to 10 + 4 = 14.
  g->SetzeRund(0, 10, 20, 110, 220, 4, 0, 5, 5, 0, 0, 6, 6);
  // p is read again after the second SetzeRund, so it has to be a view of points rewritten in
  // place, not a copy.
  const auto p = g->get_Points();
  EXPECT_EQ(p[0], (Point{14, 20}));
  for (int i = 13; i <= 16; ++i) EXPECT_EQ(p[i], (Point{10, 20})) << i;
  for (int i = 5; i <= 8; ++i) EXPECT_EQ(p[i], (Point{110, 220})) << i;  // square corner with radii 0
  EXPECT_EQ(p[4], (Point{110, 25}));
  // The writers leave the bounds to Fertig.
  EXPECT_EQ(g->get_Bounds(), (Rect{}));
  EXPECT_EQ(g->Fertig(), (Rect{10, 20, 100, 200}));
  // One radius 0: the corner is sharp, the edge runs on into it (no cut across).
  g->SetzeRund(0, 0, 0, 20, 58, 0, 0, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(p[9], (Point{1, 58}));
  for (int i = 10; i <= 12; ++i) EXPECT_EQ(p[i], (Point{0, 58})) << i;
  g->Fertig();
  EXPECT_TRUE(g->Contains(1e-9, 30));
  EXPECT_TRUE(g->Contains(0.25, 57.9));
}

TEST(Pfad, OwnGeometriesAreRewrittenInPlaceAndCopiedImmutable) {
  const auto g = PathGeometry::Eigene(Form::Rechteck);
  EXPECT_TRUE(g->get_Veraenderlich());
  EXPECT_EQ(g->get_Points().size(), 4u);
  EXPECT_EQ(&g->AlsRechteck({1, 2, 3, 4}), g.get());
  EXPECT_EQ(g->get_Bounds(), (Rect{1, 2, 3, 4}));
  // This call fills the cache; without it the check after the rewrite could not catch a stale
  // value.
  EXPECT_EQ(g->EngeGrenzen(), (Rect{1, 2, 3, 4}));
  const auto kopie = g->Kopie();
  g->AlsRechteck({0, 0, 1, 1});
  EXPECT_EQ(g->EngeGrenzen(), (Rect{0, 0, 1, 1}));  // the cache was invalidated
  EXPECT_FALSE(kopie->get_Veraenderlich());
  EXPECT_EQ(kopie->get_Bounds(), (Rect{1, 2, 3, 4}));
  // The copy shares the verbs, but has its own points, so rewriting g does not show in it.
  EXPECT_EQ(kopie->GeteilteVerben(), g->GeteilteVerben());
  EXPECT_TRUE(kopie->IstForm(Form::Rechteck));
  EXPECT_FALSE(kopie->IstForm(Form::Linie));
  // A shape whose verbs merely look the same is not the shape.
  EXPECT_FALSE(PathBuilder().MoveTo(0, 0).LineTo(1, 0).Build(FillRule::EvenOdd)->IstForm(Form::Linie));
  // A value outside the enumeration falls back to the line.
  EXPECT_TRUE(PathGeometry::Eigene(static_cast<Form>(77))->IstForm(Form::Linie));
  for (Form f : {Form::RundesRechteck, Form::Ellipse, Form::Linie}) EXPECT_TRUE(PathGeometry::Eigene(f)->IstForm(f));
}

TEST(Pfad, WritesBeyondThePointsAndShortPointArraysAreIndexErrors) {
  const auto puffer = PathGeometry::EigenerPuffer(false, 1, FillRule::EvenOdd);
  ErwarteFehler<BereichsFehler>([&] { puffer->SetzeRechteck(1, 0, 0, 1, 1); }, "", "index");
  ErwarteFehler<BereichsFehler>([&] { puffer->SetzeRechteck(-1, 0, 0, 1, 1); }, "", "index");
  // A rectangle figure has 4 points and a rounded one takes 17, so even index 0 is refused.
  ErwarteFehler<BereichsFehler>([&] { puffer->SetzeRund(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0); }, "", "index");
  ErwarteFehler<BereichsFehler>([&] { PathGeometry::Eigene(Form::Linie)->AlsEllipse(0, 0, 1, 1); }, "", "index");
  for (int n : {0, 3})
    ErwarteFehler<BereichsFehler>([n] { PathGeometry::EigenerPuffer(true, n, FillRule::EvenOdd); },
                                  "Ein Puffer hat eine oder zwei Teilfiguren.", "teilfiguren");
  // A cubic with one point left: every walk refuses instead of reading past the array.
  const PathGeometry kaputt(std::make_shared<const std::vector<PathVerb>>(std::vector<PathVerb>{MoveTo, CubicTo}),
                            {{0, 0}, {1, 1}, {2, 2}}, FillRule::Nonzero);
  // MoveTo takes one of the three points, so CubicTo finds two where it needs three.
  ErwarteFehler<BereichsFehler>([&] { kaputt.Contains(1, 1); }, "Der Index liegt außerhalb der Punkte des Pfads.",
                                "index");
  ErwarteFehler<BereichsFehler>([&] { kaputt.EngeGrenzen(); }, "Der Index liegt außerhalb der Punkte des Pfads.",
                                "index");
}

TEST(Pfad, TightBoundsFollowTheCurvesAndControlBoundsTheirPoints) {
  const auto q = PathBuilder().MoveTo(0, 0).QuadraticTo(30, 100, 100, 0).Build(FillRule::Nonzero);
  EXPECT_EQ(q->EngeGrenzen(), (Rect{0, 0, 100, 50}));
  EXPECT_EQ(q->get_Bounds(), (Rect{0, 0, 100, 100}));
  // Control points beyond the end points: only the curve's own extrema count.
  const auto c = PathBuilder().MoveTo(0, 0).CubicTo(-50, 100, 150, 100, 100, 0).Build(FillRule::Nonzero);
  const Rect b = c->EngeGrenzen();
  EXPECT_EQ(b.Y, 0);
  // y is 300 * t * (1 - t), at most 75 at t = 0.5. x dips below 0 near the start without reaching
  // the control point's -50.
  EXPECT_NEAR(b.Height, 75, 1e-12);
  EXPECT_LT(b.X, 0);
  EXPECT_GT(b.X, -50);
  EXPECT_EQ(c->get_Bounds(), (Rect{-50, 0, 200, 100}));
  // A NaN point makes the control bounds NaN but is left out of the tight bounds.
  const auto n = PathBuilder().MoveTo(0, 0).LineTo(NaN, 5).LineTo(4, 4).Build(FillRule::Nonzero);
  EXPECT_TRUE(std::isnan(n->get_Bounds().X));
  EXPECT_EQ(n->EngeGrenzen(), (Rect{0, 0, 4, 4}));
}

TEST(Pfad, AnEmptyGeometryContainsNothingAndHasZeroBounds) {
  const auto leer = PathBuilder().Build(FillRule::Nonzero);
  EXPECT_FALSE(leer->Contains(0, 0));
  EXPECT_EQ(leer->get_Bounds(), (Rect{}));
  EXPECT_EQ(leer->EngeGrenzen(), (Rect{}));
}

TEST(Pfad, BuilderNeedsAnOpenFigureForSegmentsAndBuildsCopies) {
  PathBuilder b;
  const char* meldung = "Vor LineTo, QuadraticTo, CubicTo und Close muss MoveTo stehen.";
  ErwarteFehler<UngueltigeOperation>([&] { b.LineTo(1, 1); }, meldung);
  b.MoveTo(0, 0).LineTo(1, 0).Close();
  ErwarteFehler<UngueltigeOperation>([&] { b.LineTo(2, 2); }, meldung);
  ErwarteFehler<UngueltigeOperation>([&] { b.QuadraticTo(1, 1, 2, 2); }, meldung);
  ErwarteFehler<UngueltigeOperation>([&] { b.CubicTo(1, 1, 2, 2, 3, 3); }, meldung);
  ErwarteFehler<UngueltigeOperation>([&] { b.Close(); }, meldung);
  // The refused calls added nothing, as the three verbs of erste show. Build leaves the builder
  // usable, and what is added afterwards reaches zweite but not erste.
  const auto erste = b.Build(FillRule::EvenOdd);
  b.MoveTo(5, 5).MoveTo(6, 6).LineTo(7, 7);  // a second MoveTo leaves the figure before it open
  const auto zweite = b.Build(FillRule::Nonzero);
  EXPECT_EQ(Verben(*erste), (std::vector<PathVerb>{MoveTo, LineTo, Close}));
  EXPECT_EQ(Verben(*zweite), (std::vector<PathVerb>{MoveTo, LineTo, Close, MoveTo, MoveTo, LineTo}));
  // Close has no point: two from the first figure, one from the lone MoveTo and two from the last.
  EXPECT_EQ(zweite->get_Points().size(), 5u);
  EXPECT_EQ(zweite->get_FillRule(), FillRule::Nonzero);
}

}  // namespace
}  // namespace ostrel::graphics
