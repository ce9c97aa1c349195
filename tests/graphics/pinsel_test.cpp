/*
 * Checks gradient brushes, pens and the printed form of the drawing records. The gradient tests
 * pass stops in and read colours back through ColorAt, which depends on the sorted stops and not
 * on the brush's points. The pen tests fix which bad argument is reported first, and that a pen is
 * independent of the dash list it was made from. Colours are written A, R, G, B throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graphics/mischmodus.h"
#include "graphics/pinsel.h"
#include "graphics/stift.h"
#include "tests/graphics/erwarte.h"

namespace ostrel::graphics {
namespace {

using test::ErwarteFehler;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
const Color Rot{255, 255, 0, 0}, Blau{255, 0, 0, 255}, Gruen{255, 0, 255, 0};

TEST(Pinsel, StopsAreSortedStablySoEqualOffsetsKeepTheirOrder) {
  const std::vector<GradientStop> stops = {{0.5, Rot}, {0, Blau}, {0.5, Gruen}};
  // The sort has to be stable: Rot and Gruen share offset 0.5, and swapping them would turn the
  // hard edge around.
  const LinearGradientBrush b(stops, {0, 0}, {1, 0});
  ASSERT_EQ(b.get_Stops().size(), 3u);
  EXPECT_EQ(b.get_Stops()[0].Color, Blau);
  EXPECT_EQ(b.get_Stops()[1].Color, Rot);
  EXPECT_EQ(b.get_Stops()[2].Color, Gruen);
  EXPECT_TRUE(b.get_ExtendStart());
  EXPECT_TRUE(b.get_ExtendEnd());
  // A hard edge: at the shared offset the later stop's side.
  EXPECT_EQ(b.ColorAt(0.5), Gruen);
  // 0.49 is 0.98 of the way from Blau at 0 to Rot at 0.5: R = 249.9 gives 250 and B = 5.1 gives 5.
  const Color knapp = b.ColorAt(0.49);
  EXPECT_EQ(knapp.R, 250);
  EXPECT_EQ(knapp.B, 5);
}

TEST(Pinsel, ColorAtInterpolatesEachChannelWithTiesToEven) {
  struct Fall {
    Color von, bis;
    double p;
    Color erwartet;
  };
  // Ties go to the even neighbour, so 0.5 becomes 0 but 1.5 becomes 2; rounding halves up would
  // fail the second row. Positions outside the stops take the colour of the nearest one.
  const Fall faelle[] = {
      {{0, 0, 0, 0}, {255, 255, 255, 255}, 0.5, {128, 128, 128, 128}},  // 127.5 → 128
      {{0, 0, 0, 0}, {1, 1, 1, 1}, 0.5, {0, 0, 0, 0}},                  // 0.5 → 0
      {{0, 0, 0, 0}, {3, 3, 3, 3}, 0.5, {2, 2, 2, 2}},                  // 1.5 → 2
      {{10, 0, 0, 0}, {20, 0, 0, 0}, -5, {10, 0, 0, 0}},                // before the first stop
      {{10, 0, 0, 0}, {20, 0, 0, 0}, 7, {20, 0, 0, 0}},                 // after the last
      {{10, 0, 0, 0}, {20, 0, 0, 0}, NaN, {10, 0, 0, 0}},               // NaN: the first
  };
  for (const Fall& f : faelle) {
    const std::vector<GradientStop> stops = {{0, f.von}, {1, f.bis}};
    // Both points are left at their default, since ColorAt takes the position along the gradient
    // directly.
    EXPECT_EQ(LinearGradientBrush(stops, {}, {}).ColorAt(f.p), f.erwartet) << f.p;
  }
}

TEST(Pinsel, OffsetsOutsideZeroToOneAndASingleStopAreAccepted) {
  const std::vector<GradientStop> weit = {{-1, {0, 0, 0, 0}}, {2, {255, 200, 100, 50}}};
  // From -1 to 2 the position 0.5 is (0.5 + 1) / 3 = half way: alpha 127.5 goes to 128, and the
  // others to 100, 50 and 25.
  EXPECT_EQ(RadialGradientBrush(weit, {}, {}, 1, 1).ColorAt(0.5), (Color{128, 100, 50, 25}));
  const std::vector<GradientStop> einer = {{0.3, Rot}};
  const RadialGradientBrush b(einer, {1, 1}, {1, 1}, 2, 2);
  for (double p : {-10.0, 0.3, 0.31, 99.0}) EXPECT_EQ(b.ColorAt(p), Rot);
  // The radii are the same in both brushes; what differs is whether the two points coincide.
  EXPECT_TRUE(b.IstElliptisch());
  EXPECT_FALSE(RadialGradientBrush(einer, {1, 1}, {0, 1}, 2, 2).IstElliptisch());
}

TEST(Pinsel, GradientsRefuseNoStopsAndNonFiniteOffsets) {
  ErwarteFehler<ArgumentFehler>([] { LinearGradientBrush({}, {}, {}); },
                                "Ein Verlauf braucht mindestens einen Farbstopp.", "stops");
  // Offsets beyond 0 to 1 are fine, but NaN has no place in a sorted order, and an infinite offset
  // gives no usable distance to interpolate over.
  for (double o : {NaN, Inf, -Inf}) {
    const std::vector<GradientStop> stops = {{0, Rot}, {o, Blau}};
    ErwarteFehler<ArgumentFehler>([&] { LinearGradientBrush(stops, {}, {}); },
                                  "Die Position eines Farbstopps muss endlich sein.", "stops");
  }
}

TEST(Pinsel, PenChecksItsArgumentsInOrder) {
  const BrushPtr b = std::make_shared<const SolidColorBrush>(Rot);
  struct Fall {
    BrushPtr brush;
    double dicke, gehrung, versatz;
    std::vector<double> striche;
    const char* meldung;
    const char* parameter;
  };
  // Rows carry faults in later arguments as well, and the message has to name the first in the
  // order brush, thickness, miterLimit, dashOffset, dashArray. The offset is thus checked before
  // the dashes, as the row with Inf and {NaN} shows.
  const Fall faelle[] = {
      {nullptr, NaN, NaN, NaN, {NaN}, "Der Wert darf nicht fehlen. (Parameter „brush“)", "brush"},
      {b, -1, NaN, NaN, {NaN}, "Die Strichbreite muss endlich und nicht negativ sein.", "thickness"},
      {b, Inf, 10, 0, {}, "Die Strichbreite muss endlich und nicht negativ sein.", "thickness"},
      {b, 1, 0.5, NaN, {NaN}, "Die Gehrungsgrenze muss endlich und mindestens 1 sein.", "miterLimit"},
      {b, 1, NaN, 0, {}, "Die Gehrungsgrenze muss endlich und mindestens 1 sein.", "miterLimit"},
      {b, 1, 1, Inf, {NaN}, "Der Musterversatz muss endlich sein.", "dashOffset"},
      {b, 1, 1, 0, {1, -1}, "Strichlängen müssen endlich und nicht negativ sein.", "dashArray"},
      {b, 1, 1, 0, {1, Inf}, "Strichlängen müssen endlich und nicht negativ sein.", "dashArray"},
  };
  for (const Fall& f : faelle) {
    auto bau = [&] { Pen(f.brush, f.dicke, PenLineJoin::Miter, PenLineCap::Flat, f.gehrung, f.striche, f.versatz); };
    // A missing brush has its own exception type; the numeric faults share BereichsFehler.
    if (!f.brush)
      ErwarteFehler<NullArgumentFehler>(bau, f.meldung, f.parameter);
    else
      ErwarteFehler<BereichsFehler>(bau, f.meldung, f.parameter);
  }
}

TEST(Pinsel, PenAcceptsZeroThicknessAndZeroDashesAndKeepsItsOwnDashArray) {
  DoubleCollection striche{2, 0, 1};
  // The values sit on the edge of what is allowed: thickness 0, miter limit 1, a dash of 0. A
  // negative offset is allowed, and the odd number of dashes is kept as given, not doubled.
  const Pen p(std::make_shared<const SolidColorBrush>(Rot), 0, PenLineJoin::Round, PenLineCap::Square, 1, striche, -3);
  // Changes the list after the pen was made; the pen still has to show three dashes.
  striche.Add(7);
  EXPECT_EQ(p.get_DashArray(), (std::vector<double>{2, 0, 1}));
  EXPECT_EQ(p.get_Thickness(), 0);
  EXPECT_EQ(p.get_DashOffset(), -3);
  EXPECT_EQ(p.get_LineJoin(), PenLineJoin::Round);
  EXPECT_EQ(p.get_LineCap(), PenLineCap::Square);
  // Join and cap are not validated.
  EXPECT_NO_THROW(Pen(p.get_Brush(), 1, static_cast<PenLineJoin>(9), static_cast<PenLineCap>(-1)));
}

TEST(Pinsel, RecordsPrintTheirMembersAndEnumerationsTheirNames) {
  EXPECT_EQ((GradientStop{0.5, Rot}).ToString(),
            "GradientStop { Offset = 0.5, Color = Color { A = 255, R = 255, G = 0, B = 0 } }");
  // The first 41 characters end with the closing brace of point A, which is enough to see how
  // nested records print.
  EXPECT_EQ((MeshTriangle{{0, 0}, Rot, {1, 0}, Blau, {0, 1}, Gruen}).ToString().substr(0, 41),
            "MeshTriangle { A = Point { X = 0, Y = 0 }");
  EXPECT_EQ(NameVon(BlendMode::Luminosity), "Luminosity");
  EXPECT_EQ(NameVon(BlendMode::ColorDodge), "ColorDodge");
  // Fixes the number itself, so that inserting or moving an enumerator before it is noticed.
  EXPECT_EQ(static_cast<int>(BlendMode::Color), 14);
  // The second argument makes the brush changeable; without it a brush is fixed, as the last check
  // shows.
  SolidColorBrush kratz(Rot, true);
  kratz.SetzeColor(Blau);
  EXPECT_EQ(kratz.get_Color(), Blau);
  EXPECT_TRUE(kratz.get_Veraenderlich());
  EXPECT_FALSE(SolidColorBrush(Rot).get_Veraenderlich());
}

}  // namespace
}  // namespace ostrel::graphics
