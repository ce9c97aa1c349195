// COLR version 1 paint graphs of a colorLib fixture: every paint format, variable paints,
// the depth limit and cycles.

#include <gtest/gtest.h>

#include <cmath>

#include "fonts/color_font_v1.h"
#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

// The values are glyph ids in colr1.ttf, so their order must match the fixture: Form is 1, Solid
// 2, and so on to Unter at 15. The digits in Tief32 and Tief33 are not ids; those two are 11 and
// 12.
enum Glyph { Form = 1, Solid, Linear, Radial, Sweep, Transforms, Composite, Ebenen, Verweis, Kreis, Tief32, Tief33,
             Variabel, Dreh, Unter };

// Parsed on the first call and shared by the tests here; the static pointer keeps the returned
// reference valid.
const TrueTypeFont& Font() {
  static const auto f = test::LadeFixture("colr1.ttf");
  return *f;
}

// A solid fill's colour (Stops compare by reference, so whole fills are not compared).
std::vector<double> Farbe(const ColorV1Fill& f) { return {double(f.Kind), f.R, f.G, f.B, f.A}; }
// The leading 0 stands where the other overload puts the fill's Kind, so a comparison checks the
// kind of fill along with its colour.
std::vector<double> Farbe(double r, double g, double b, double a) { return {0, r, g, b, a}; }

std::vector<ColorV1Layer> L(int glyph, std::vector<double> k = {}) { return ColorFontV1::Layers(Font(), glyph, 0, k); }

TEST(ColorFontV1, RecognisesVersionOne) {
  EXPECT_TRUE(ColorFontV1::IsColorV1(Font()));
  EXPECT_FALSE(ColorFontV1::IsColorV1(*test::LadeFixture("colr.ttf")));
  // A font without version 1 data gives an empty list instead of an error.
  EXPECT_TRUE(ColorFontV1::Layers(*test::LadeFixture("colr.ttf"), 1, 0, {}).empty());
  EXPECT_TRUE(L(Form).empty());  // not in the BaseGlyphList
}

TEST(ColorFontV1, SolidsLayersReferencesAndComposites) {
  const auto solid = L(Solid);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0].GlyphId, Form);
  EXPECT_EQ(Farbe(solid[0].Fill), Farbe(0, 0, 0, 0.5));  // palette index 0xFFFF: black with the paint's alpha
  EXPECT_EQ(solid[0].Transform, ColorV1Affine{});
  EXPECT_EQ(solid[0].BlendMode, ColorV1CompositeMode::SrcOver);
  ASSERT_EQ(L(Verweis).size(), 1u);
  EXPECT_EQ(Farbe(L(Verweis)[0].Fill), Farbe(0, 0, 0, 0.5));
  const auto ebenen = L(Ebenen);
  ASSERT_EQ(ebenen.size(), 3u);
  EXPECT_EQ(Farbe(ebenen[0].Fill), Farbe(1, 0, 0, 1));
  EXPECT_EQ(Farbe(ebenen[1].Fill), Farbe(0, 0, 1, 1));
  EXPECT_DOUBLE_EQ(ebenen[2].Fill.A, 128 / 255.0);  // the palette's alpha byte × the paint's alpha 1
  const auto c = L(Composite);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].BlendMode, ColorV1CompositeMode::SrcOver);
  EXPECT_EQ(Farbe(c[0].Fill), Farbe(1, 0, 0, 1));
  // The backdrop comes first with SrcOver and the source follows with the composite's mode, so the
  // layers are listed in drawing order.
  EXPECT_EQ(c[1].BlendMode, ColorV1CompositeMode::Screen);
  EXPECT_TRUE(L(Kreis).empty());  // a glyph that refers to itself ends at the depth limit
  // Tief32 still yields its layer and Tief33 yields none, which pins the depth limit between the
  // two.
  EXPECT_EQ(L(Tief32).size(), 1u);
  EXPECT_TRUE(L(Tief33).empty());
}

TEST(ColorFontV1, Gradients) {
  // The fill is copied because L returns a temporary vector; a reference into it would dangle. If
  // no layer came back, at(0) would throw and fail the test.
  const auto lin = L(Linear).at(0).Fill;
  EXPECT_EQ(lin.Kind, ColorV1FillKind::LinearGradient);
  EXPECT_EQ(lin.Extend, ColorV1Extend::Repeat);
  EXPECT_EQ(std::vector<double>({lin.X0, lin.Y0, lin.X1, lin.Y1, lin.X2, lin.Y2}), std::vector<double>({0, 0, 500, 0, 0, 500}));
  ASSERT_EQ(lin.Stops->size(), 2u);
  EXPECT_EQ((*lin.Stops)[1], (ColorV1Stop{1, 0, 0, 1, 0.5}));
  const auto rad = L(Radial).at(0).Fill;
  EXPECT_EQ(rad.Kind, ColorV1FillKind::RadialGradient);
  EXPECT_DOUBLE_EQ(rad.X0, 15);
  EXPECT_DOUBLE_EQ(rad.Y0, 25);
  // Unequal scales of 1.5 and 1.25 cannot keep a circle round, so the radius grows by the root of
  // their product: 100 × √1.875 ≈ 136.93.
  EXPECT_NEAR(rad.R1, 100 * std::sqrt(1.5 * 1.25), 1e-9);
  EXPECT_EQ(L(Radial).at(0).Transform, ColorV1Affine{});  // the scale sits below the glyph
  const auto sw = L(Sweep).at(0).Fill;
  EXPECT_EQ(sw.Kind, ColorV1FillKind::SweepGradient);
  // A sweep has no second point; X1 and Y1 carry its start and end angles in degrees.
  EXPECT_DOUBLE_EQ(sw.X1, 0);
  EXPECT_DOUBLE_EQ(sw.Y1, 180);
  EXPECT_DOUBLE_EQ(sw.X0, 250);
  const auto unter = L(Unter).at(0);
  // A transform below the glyph moves the fill and not the outline, so it shows in the gradient's
  // points while the layer keeps the identity.
  EXPECT_EQ(unter.Transform, ColorV1Affine{});
  EXPECT_DOUBLE_EQ(unter.Fill.X1, 507);
  EXPECT_DOUBLE_EQ(unter.Fill.Y1, 9);
  EXPECT_EQ((*unter.Fill.Stops)[1], (ColorV1Stop{1, 0, 0, 0, 1}));  // palette index beyond: black
}

TEST(ColorFontV1, TransformsCompose) {
  const auto t = L(Transforms).at(0).Transform;
  EXPECT_NEAR(t.XX, 0.75, 1e-12);
  EXPECT_NEAR(t.YY, 0.75, 1e-12);
  EXPECT_NEAR(t.Dx, 2, 1e-9);
  EXPECT_NEAR(t.Dy, 4, 1e-9);
  const auto r = L(Dreh).at(0).Transform;
  EXPECT_NEAR(r.XX, 0, 1e-9);
  EXPECT_NEAR(r.YX, 1, 1e-9);
  EXPECT_NEAR(r.XY, -1, 1e-9);
  // The angle counts in half turns: 0.5 is 90 degrees and takes (1, 0) to (0, 1).
  const auto [x, y] = ColorFontV1::Rotate(0.5).Apply(1, 0);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
}

TEST(ColorFontV1, VariablePaintsTakeTheStoresDeltas) {
  const auto ohne = L(Variabel);
  ASSERT_EQ(ohne.size(), 1u);
  EXPECT_DOUBLE_EQ(ohne[0].Transform.Dx, 10);
  EXPECT_DOUBLE_EQ(ohne[0].Fill.A, 0.5);
  const auto mit = L(Variabel, {1.0});
  ASSERT_EQ(mit.size(), 1u);
  // A delta of 8192 counts in the field's own unit. Added to an offset it is 8192 font units;
  // added to an alpha with 14 fraction bits it is 8192 / 16384 = 0.5, which lifts 0.5 to 1.0. At
  // coordinate 0.5 half of it applies, giving 0.75.
  EXPECT_DOUBLE_EQ(mit[0].Transform.Dx, 10 + 8192);
  EXPECT_DOUBLE_EQ(mit[0].Transform.Dy, 100);
  EXPECT_DOUBLE_EQ(mit[0].Fill.A, 1.0);
  EXPECT_DOUBLE_EQ(L(Variabel, {0.5})[0].Fill.A, 0.75);
}

}  // namespace
}  // namespace ostrel::fonts
