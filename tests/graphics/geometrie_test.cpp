/*
 * Pins down the arithmetic and the corner cases of points, sizes, rectangles, matrices and
 * colours. NaN runs through most of the tests, because ordinary comparisons with it are false and
 * a condition turned around would change the result unnoticed. Equality and hashing are tested
 * together, since equal values must hash alike to work as keys.
 */
#include "graphics/geometrie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace ostrel::graphics {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Geometrie, RectContainsIncludesTopLeftAndExcludesRightAndBottomEdges) {
  const Rect r{0, 0, 10, 10};
  struct Fall {
    double x, y;
    bool drin;
  };
  // The right and bottom edges belong to the neighbour, so adjoining rectangles never both claim a
  // point. A NaN coordinate fails every comparison and lies outside.
  for (const Fall& f : {Fall{0, 0, true}, Fall{9.999, 5, true}, Fall{10, 5, false}, Fall{5, 10, false},
                        Fall{-0.001, 5, false}, Fall{NaN, 1, false}, Fall{1, NaN, false}})
    EXPECT_EQ(r.Contains(f.x, f.y), f.drin) << f.x << ", " << f.y;
  // A NaN width makes the right edge NaN, and no x is less than that.
  EXPECT_FALSE((Rect{0, 0, NaN, 10}).Contains(1, 1));
}

TEST(Geometrie, RectIsEmptyUnlessBothExtentsArePositive) {
  struct Fall {
    Rect r;
    bool leer;
  };
  // The NaN row demands a test of the form !(Width > 0); Width <= 0 would be false for NaN and
  // call the rectangle non-empty.
  for (const Fall& f : {Fall{{0, 0, 0, 5}, true}, Fall{{0, 0, 5, 0}, true}, Fall{{0, 0, -1, 5}, true},
                        Fall{{0, 0, NaN, 5}, true}, Fall{{0, 0, 1, 1}, false}})
    EXPECT_EQ(f.r.IsEmpty(), f.leer) << f.r.ToString();
  const Rect schmal{3, 4, 0, 10};
  EXPECT_EQ(schmal.Right(), schmal.Left());
}

TEST(Geometrie, UnionFollowsTheEmptinessRules) {
  EXPECT_EQ((Rect{0, 0, 0, 0}).Union({1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
  EXPECT_EQ((Rect{1, 2, 3, 4}).Union({50, 50, 0, 10}), (Rect{1, 2, 3, 4}));
  // An empty this returns other unchanged, even when other is empty too.
  EXPECT_EQ((Rect{0, 0, 0, 0}).Union({7, 7, -1, 0}), (Rect{7, 7, -1, 0}));
  // The edges are left 0, top -1, right 6 and bottom 2, which gives width 6 and height 3.
  EXPECT_EQ((Rect{0, 0, 2, 2}).Union({5, -1, 1, 1}), (Rect{0, -1, 6, 3}));
  // std::min returns its first argument when a NaN is involved, so the argument order could lose
  // the NaN; the union has to keep it.
  const Rect mitNaN = (Rect{NaN, 0, 2, 2}).Union({5, -1, 1, 1});
  EXPECT_TRUE(std::isnan(mitNaN.X));
}

TEST(Geometrie, NaNEqualsNaNAndBothZerosAreEqualWithEqualHashes) {
  EXPECT_EQ((Point{NaN, 1}), (Point{NaN, 1}));
  EXPECT_EQ((Point{0, 0}), (Point{-0.0, 0}));
  // 0 and -0.0 differ in their bits, as do NaN and -NaN below, so the hash cannot be taken from
  // the raw bits.
  EXPECT_EQ((Point{0, 0}).Hash(), (Point{-0.0, 0}).Hash());
  EXPECT_EQ((Point{NaN, 1}).Hash(), (Point{-NaN, 1}).Hash());
  EXPECT_NE((Point{1, 2}), (Point{2, 1}));
  EXPECT_EQ((Size{NaN, 2}), (Size{NaN, 2}));
  EXPECT_EQ((Rect{NaN, 0, 1, 1}), (Rect{NaN, 0, 1, 1}));
  Matrix m{NaN, 0, 0, 1, 0, 0};
  EXPECT_TRUE(m.Equals(Matrix{NaN, 0, 0, 1, 0, 0}));
  EXPECT_FALSE(m.Equals(Matrix::Identity));
  EXPECT_EQ(std::hash<Matrix>{}(Matrix{-0.0, 0, 0, 1, 0, 0}), std::hash<Matrix>{}(Matrix{0, 0, 0, 1, 0, 0}));
}

TEST(Geometrie, TryInvertRefusesSingularMatricesAndInvertsRegularOnes) {
  // Filled with nines so that the identity after a refusal proves that TryInvert wrote it.
  Matrix inv{9, 9, 9, 9, 9, 9};
  EXPECT_FALSE((Matrix{2, 0, 0, 0, 5, 5}).TryInvert(inv));
  EXPECT_EQ(inv, Matrix::Identity);
  EXPECT_FALSE((Matrix{NaN, 0, 0, 1, 0, 0}).TryInvert(inv));
  EXPECT_FALSE((Matrix{1e300, 0, 0, 1e300, 0, 0}).TryInvert(inv));  // determinant overflows to ∞
  // The scales invert to 0.5 and 0.25, and the offsets to -10 × 0.5 = -5 and -20 × 0.25 = -5.
  ASSERT_TRUE((Matrix{2, 0, 0, 4, 10, 20}).TryInvert(inv));
  EXPECT_EQ(inv, (Matrix{0.5, 0, 0, 0.25, -5, -5}));
}

TEST(Geometrie, ProductAppliesTheLeftMatrixFirst) {
  const Matrix t = Matrix::CreateTranslation(10, 0), s = Matrix::CreateScale(2, 2);
  // Translating first gives (1 + 10) × 2 = 22, scaling first 1 × 2 + 10 = 12.
  EXPECT_EQ((t * s).Transform(1, 1), (Point{22, 2}));
  EXPECT_EQ((s * t).Transform(1, 1), (Point{12, 2}));
  EXPECT_EQ((Matrix{1, 2, 3, 4, 5, 6}).get_Determinant(), -2);
}

TEST(Geometrie, PrintsTheRecordFormWithDerivedMembers) {
  EXPECT_EQ(Matrix::Identity.ToString(),
            "Matrix { M11 = 1, M12 = 0, M21 = 0, M22 = 1, OffsetX = 0, OffsetY = 0, IsIdentity = True, "
            "Determinant = 1 }");
  EXPECT_EQ((Rect{1, 2, 0.5, 4}).ToString(),
            "Rect { X = 1, Y = 2, Width = 0.5, Height = 4, Left = 1, Top = 2, Right = 1.5, Bottom = 6, "
            "IsEmpty = False }");
  EXPECT_EQ((Point{NaN, 1E+20}).ToString(), "Point { X = NaN, Y = 1E+20 }");
  EXPECT_EQ((Size{1, 2}).ToString(), "Size { Width = 1, Height = 2 }");
  EXPECT_EQ((Color{255, 1, 2, 3}).ToString(), "Color { A = 255, R = 1, G = 2, B = 3 }");
}

TEST(Geometrie, ColorPacksAlphaIntoTheLowestByte) {
  const Color c{255, 1, 2, 3};
  // The word is 0x030201FF: alpha lowest, then R, G and B upwards.
  const std::uint32_t w = c.ZuWort();
  EXPECT_EQ(w & 0xFF, 255u);
  EXPECT_EQ(w >> 8 & 0xFF, 1u);
  EXPECT_EQ(w >> 16 & 0xFF, 2u);
  EXPECT_EQ(w >> 24, 3u);
  EXPECT_EQ(Color::AusWort(w), c);
  std::uint32_t speicher;
  // Holds on a little-endian machine, and as long as the four bytes of Color lie in the order A,
  // R, G, B without padding.
  std::memcpy(&speicher, &c, 4);  // the in-memory order read as a little-endian word
  EXPECT_EQ(speicher, w);
}

}  // namespace
}  // namespace ostrel::graphics
