// Shapes: the ellipse's geometry per stretch, ink, pen cache and its reports, change
// reactions, hit testing, dash observers; a drawn ellipse written as PNG.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "graphics/zeichenkontext.h"
#include "graphics/zeichenliste.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/png_schreiben.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"
#include "ui/layout/shape.h"

namespace ostrel::ui::test {
namespace {

using graphics::Color;
using graphics::PathGeometry;
using graphics::PenLineJoin;
using graphics::Size;

// Checks an ellipse through what it hands out after layout: the geometry, the ink rectangle, the
// pen and the recorded commands. Most tests take an arranged ellipse from Form, change a property
// and look at which of these was rebuilt; comparing shared pointers tells a cached object from a
// new one. Zeichnung records a drawing without rasterizing it, and Meldungen collects the
// exceptions reported meanwhile. Only the last test turns commands into pixels.
graphics::BrushPtr Pinsel(Color c) { return std::make_shared<const graphics::SolidColorBrush>(c); }
const Color Blau{255, 30, 90, 200};
const Color Rot{255, 200, 40, 40};

// Reports through Anwendung::Melde, collected and marked handled.
struct Meldungen {
  std::vector<std::string> texte;
  // The handler captures this, so a Meldungen has to stay where it was built. Members are
  // destroyed in reverse order, so abo goes before texte, which the handler writes to.
  Abo abo = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& e) {
    try {
      // An exception_ptr gives no access to its message; rethrowing and catching it does.
      std::rethrow_exception(e.Exception);
    } catch (const std::exception& x) {
      texte.push_back(x.what());
    }
    e.Handled = true;
  });
};

// Sets every property before the one layout pass, so the caller gets an ellipse laid out at
// exactly w × h. With strich false the thickness is still set but there is no stroke brush.
std::shared_ptr<Ellipse> Form(double w, double h, double dicke, Stretch s, bool strich = true) {
  auto e = std::make_shared<Ellipse>();
  if (strich) e->SetValue(Shape::StrokeProperty, Pinsel(Rot));
  e->SetValue(Shape::StrokeThicknessProperty, dicke);
  e->SetValue(Shape::StretchProperty, s);
  e->SetValue(FrameworkElement::WidthProperty, w);
  e->SetValue(FrameworkElement::HeightProperty, h);
  e->Measure(w, h);
  e->Arrange(0, 0, w, h);
  return e;
}

std::shared_ptr<const graphics::DrawingList> Zeichnung(Shape& s) {
  graphics::DrawingContext dc;
  dc.Open(graphics::DrawingList::CreateReusable());
  s.OnRender(dc);
  return dc.Close();
}

TEST(ShapeTest, EllipseGeometryPerStretch) {
  struct Fall {
    std::string name;
    double w, h, dicke;
    Stretch s;
    double cx, cy, rx, ry;
  };
  // Half the stroke comes off each side: Fill in 100 × 50 gives radii 50 - 1 = 49 and 25 - 1 = 24.
  // Uniform takes the smaller side, a 50 square at the top left, so centre 25 and radius 24.
  // UniformToFill takes the larger side, so the circle of radius 50 reaches down to y = 100, past
  // the box.
  for (const Fall& f : std::vector<Fall>{
           {"Fill, stroke 2", 100, 50, 2, Stretch::Fill, 50, 25, 49, 24},
           {"Uniform, stroke 2", 100, 50, 2, Stretch::Uniform, 25, 25, 24, 24},
           {"UniformToFill, no stroke", 100, 50, 0, Stretch::UniformToFill, 50, 50, 50, 50},
       }) {
    SCOPED_TRACE(f.name);
    auto e = Form(f.w, f.h, f.dicke, f.s);
    ASSERT_TRUE(e->get_Gerendert());
    const auto soll = PathGeometry::Ellipse(f.cx, f.cy, f.rx, f.ry);
    const auto ist = e->get_Gerendert()->get_Points();
    ASSERT_EQ(ist.size(), soll->get_Points().size());
    // Compared without tolerance: the shape has to arrive at the very same points as a geometry
    // built from the expected centre and radii.
    for (std::size_t i = 0; i < ist.size(); ++i) EXPECT_EQ(ist[i], soll->get_Points()[i]) << i;
  }
}

TEST(ShapeTest, EllipseIsStretchFillByDefault) {
  Ellipse e;
  EXPECT_EQ(e.GetValue(Shape::StretchProperty), Stretch::Fill);
  // The default depends on the class asked: Shape itself answers None, while an Ellipse answers
  // Fill.
  EXPECT_EQ(Shape::StretchProperty->GetDefaultValue(&Shape::KlassenTyp()), Stretch::None);
}

TEST(ShapeTest, UniformToFillDrawsInsideAClipOfTheBoxWithoutInk) {
  auto e = Form(100, 50, 0, Stretch::UniformToFill);
  e->SetValue(Shape::FillProperty, Pinsel(Blau));
  // The circle is 100 high in a box of 50, yet the ink stays empty: the clip recorded below cuts
  // the overhang off.
  EXPECT_EQ(e->get_Tinte(), (Rect{0, 0, 0, 0}));
  const auto liste = Zeichnung(*e);
  const auto befehle = liste->get_Commands();
  ASSERT_EQ(befehle.size(), 3u);
  EXPECT_EQ(befehle[0].Kind, graphics::DrawingCommandKind::PushClip);
  EXPECT_EQ(befehle[0].Geometry->get_Bounds(), (Rect{0, 0, 100, 50}));
  EXPECT_EQ(befehle[1].Kind, graphics::DrawingCommandKind::DrawGeometry);
  EXPECT_EQ(befehle[1].Geometry, e->get_Gerendert());
  EXPECT_FALSE(befehle[1].Pen);  // thickness 0: no pen
  EXPECT_EQ(befehle[2].Kind, graphics::DrawingCommandKind::Pop);
  // The clip is kept while the size stays.
  EXPECT_EQ(e->HoleBeschnitt(), e->HoleBeschnitt());
}

TEST(ShapeTest, InkWidensByTheJoin) {
  struct Fall {
    PenLineJoin join;
    double gehrung, erwartet;
  };
  // With thickness 2, a miter limit of 10 widens the ink by 10. A limit of 1 is too small to count
  // and Wurzel2 applies instead; Round and Bevel use Wurzel2 whatever the limit is.
  for (const Fall& f : std::vector<Fall>{{PenLineJoin::Miter, 10, 10},
                                         {PenLineJoin::Miter, 1, Shape::Wurzel2},
                                         {PenLineJoin::Round, 10, Shape::Wurzel2},
                                         {PenLineJoin::Bevel, 10, Shape::Wurzel2}}) {
    auto e = Form(100, 50, 2, Stretch::Fill);
    e->SetValue(Shape::StrokeLineJoinProperty, f.join);
    e->SetValue(Shape::StrokeMiterLimitProperty, f.gehrung);
    // Join and limit were set after the layout and leave the geometry alone: its bounds are the
    // box less 1 on each side.
    const Rect b = e->get_Gerendert()->get_Bounds();
    EXPECT_EQ(b, (Rect{1, 1, 98, 48}));
    const double x = f.erwartet;
    // For x = 10 this is {-9, -9, 118, 68}: the origin moves out by x and each side grows by 2x.
    EXPECT_EQ(e->get_Tinte(), (Rect{1 - x, 1 - x, 98 + 2 * x, 48 + 2 * x}));
    EXPECT_EQ(e->get_Zeichenbereich(), (Rect{1 - x, 1 - x, 98 + 2 * x, 48 + 2 * x}));
  }
}

TEST(ShapeTest, ZeroThicknessHasNoPenAndMeasuresNothing) {
  auto e = std::make_shared<Ellipse>();
  e->SetValue(Shape::StrokeProperty, Pinsel(Rot));
  e->SetValue(Shape::StrokeThicknessProperty, 0.0);
  e->Measure(200, 200);
  // The brush alone claims no room: the wanted size comes from the thickness, here 0, and not from
  // the 200 × 200 on offer.
  EXPECT_EQ(e->get_Wunschgroesse(), (Size{0, 0}));
  e->Arrange(0, 0, 40, 40);
  EXPECT_FALSE(e->HoleStift());
  EXPECT_TRUE(Zeichnung(*e)->get_Commands().empty());
  // (0, 20) is the leftmost point of the outline in the 40 × 40 box. With neither pen nor fill,
  // even the outline is not hit.
  EXPECT_FALSE(e->HitTestCore(0, 20));
  // With a stroke of 3 the shape wants its thickness.
  e->SetValue(Shape::StrokeThicknessProperty, 3.0);
  e->Measure(200, 200);
  EXPECT_EQ(e->get_Wunschgroesse(), (Size{3, 3}));
}

TEST(ShapeTest, StrokeBetweenNullAndBrushInvalidatesMeasure) {
  auto e = Form(40, 40, 2, Stretch::Fill, false);
  EXPECT_FALSE(e->get_MessenNoetig());
  // The thickness was 2 all along, but it counts only once there is a brush, so going from none to
  // one can change the wanted size.
  e->SetValue(Shape::StrokeProperty, Pinsel(Rot));
  EXPECT_TRUE(e->get_MessenNoetig());
  // A full pass makes the shape clean again; otherwise the check after the next brush change could
  // not tell a new invalidation from this one.
  e->Measure(40, 40);
  e->Arrange(0, 0, 40, 40);
  const auto stift = e->HoleStift();
  ASSERT_TRUE(stift);
  EXPECT_EQ(e->HoleStift(), stift);  // cached
  e->SetValue(Shape::StrokeProperty, Pinsel(Blau));
  // Swapping one brush for another keeps the size, so only the pen is replaced.
  EXPECT_FALSE(e->get_MessenNoetig());
  EXPECT_NE(e->HoleStift(), stift);
  // Dash offset, join, cap and miter limit rebuild the pen only.
  const auto zweiter = e->HoleStift();
  e->SetValue(Shape::StrokeDashOffsetProperty, 2.0);
  EXPECT_FALSE(e->get_MessenNoetig());
  EXPECT_NE(e->HoleStift(), zweiter);
  EXPECT_EQ(e->HoleStift()->get_DashOffset(), 2);
}

TEST(ShapeTest, NegativeDashIsReportedAtEveryPenBuildAndDrawnSolid) {
  Meldungen m;
  auto e = Form(40, 40, 2, Stretch::Fill);
  e->SetValue(Shape::StrokeDashArrayProperty, std::make_shared<graphics::DoubleCollection>(
                                                  graphics::DoubleCollection{2, -1}));
  auto stift = e->HoleStift();
  ASSERT_TRUE(stift);
  EXPECT_TRUE(stift->get_DashArray().empty());
  // Served from the cache, so the pattern is not checked again and the count stays at one.
  e->HoleStift();
  ASSERT_EQ(m.texte.size(), 1u);
  EXPECT_EQ(m.texte[0], Shape::NegativesMuster);
  // Changing the miter limit drops the pen. The next HoleStift builds it anew, meets the same
  // negative dash and reports a second time.
  e->SetValue(Shape::StrokeMiterLimitProperty, 4.0);
  e->HoleStift();
  EXPECT_EQ(m.texte.size(), 2u);
  // A valid pattern is copied into the pen.
  e->SetValue(Shape::StrokeDashArrayProperty,
              std::make_shared<graphics::DoubleCollection>(graphics::DoubleCollection{3, 1}));
  EXPECT_EQ(e->HoleStift()->get_DashArray(), (std::vector<double>{3, 1}));
  EXPECT_EQ(m.texte.size(), 2u);
}

TEST(ShapeTest, StretchNoneHasNothingToDrawOrHit) {
  // Stroke, fill and a 40 × 40 box are all present, so the missing geometry is due to the stretch
  // alone.
  auto e = Form(40, 40, 2, Stretch::None);
  e->SetValue(Shape::FillProperty, Pinsel(Blau));
  EXPECT_FALSE(e->get_Gerendert());
  EXPECT_TRUE(Zeichnung(*e)->get_Commands().empty());
  EXPECT_FALSE(e->HitTestCore(20, 20));
  EXPECT_EQ(e->get_Tinte(), (Rect{0, 0, 0, 0}));
}

TEST(ShapeTest, HitTestsFillThenStroke) {
  auto e = Form(100, 50, 4, Stretch::Fill);
  EXPECT_FALSE(e->HitTestCore(50, 25));  // no fill: the middle is empty
  // At y = 25 the stroke of 4 covers x from 0 to 4, so x = 2 lies in its middle.
  EXPECT_TRUE(e->HitTestCore(2, 25));    // on the stroke
  e->SetValue(Shape::FillProperty, Pinsel(Blau));
  EXPECT_TRUE(e->HitTestCore(50, 25));
  EXPECT_FALSE(e->HitTestCore(99, 1));  // the box's corner lies outside the ellipse
}

TEST(ShapeTest, ArrangeReusesTheGeometryForTheSameBox) {
  auto e = Form(60, 30, 2, Stretch::Fill);
  const auto g = e->get_Gerendert();
  // Calls ArrangeOverride directly, so it is the shape's own comparison of the box that decides
  // whether the geometry is kept.
  e->ArrangeOverride(60, 30);
  EXPECT_EQ(e->get_Gerendert(), g);
  e->ArrangeOverride(61, 30);
  EXPECT_NE(e->get_Gerendert(), g);
  const auto h = e->get_Gerendert();
  // The box stays 61 × 30, so only this call can cause the new geometry.
  e->GeometrieGeaendert();
  e->ArrangeOverride(61, 30);
  EXPECT_NE(e->get_Gerendert(), h);
}

TEST(ShapeTest, DashChangesPostOnceAndDropThePen) {
  auto eigener = Dispatcher::Erzeuge();
  auto e = Form(40, 40, 2, Stretch::Fill);
  auto muster = std::make_shared<graphics::DoubleCollection>(graphics::DoubleCollection{1, 1});
  e->SetValue(Shape::StrokeDashArrayProperty, muster);
  EXPECT_EQ(muster->get_BeobachterAnzahl(), 1);
  const auto stift = e->HoleStift();
  const std::int32_t anfang = eigener->get_Anzahl();
  for (int i = 0; i < 100; ++i) muster->Add(2);
  // The first Add posts; the other 99 find a post pending and add none.
  EXPECT_EQ(eigener->get_Anzahl(), anfang + 1);
  EXPECT_TRUE(e->get_VerarbeitungGepostet());
  eigener->Abarbeiten();
  EXPECT_FALSE(e->get_VerarbeitungGepostet());
  const auto neu = e->HoleStift();
  EXPECT_NE(neu, stift);
  // The 2 initial values plus 100 added ones: the new pen reads the whole collection, not just the
  // first change.
  EXPECT_EQ(neu->get_DashArray().size(), 102u);
  muster->Clear();
  // Abarbeiten took the first post off the queue and reset the flag, so Clear posts afresh and the
  // count is anfang + 1 again.
  EXPECT_EQ(eigener->get_Anzahl(), anfang + 1);
  // Replacing the collection stops observing the old one; a dying shape leaves too.
  auto anderes = std::make_shared<graphics::DoubleCollection>();
  e->SetValue(Shape::StrokeDashArrayProperty, anderes);
  EXPECT_EQ(muster->get_BeobachterAnzahl(), 0);
  // The post from Clear is still pending here. It does not keep the shape alive, or the observer
  // count would not fall to 0.
  e.reset();
  EXPECT_EQ(anderes->get_BeobachterAnzahl(), 0);
  eigener->Abarbeiten();  // the pending post finds no shape
}

TEST(ShapeTest, AFullCollectionIsReported) {
  Meldungen m;
  auto muster = std::make_shared<graphics::DoubleCollection>();
  std::vector<std::shared_ptr<Ellipse>> formen;
  // One shape more than the collection accepts. The vector keeps them all alive, since a shape
  // that dies gives up its place.
  for (int i = 0; i < graphics::DoubleCollection::HoechstensBeobachter + 1; ++i) {
    formen.push_back(std::make_shared<Ellipse>());
    formen.back()->SetValue(Shape::StrokeDashArrayProperty, muster);
  }
  EXPECT_EQ(muster->get_BeobachterAnzahl(), 1024);
  ASSERT_EQ(m.texte.size(), 1u);
  EXPECT_EQ(m.texte[0], "Die Liste wird schon von 1024 Elementen beobachtet; diese Form folgt ihren Änderungen nicht.");
  // The last shape still reads the values at its pen build.
  formen.back()->SetValue(Shape::StrokeProperty, Pinsel(Rot));
  // No pen has been built for this shape yet, so the 5 reaches it without any notification.
  muster->Add(5);
  EXPECT_EQ(formen.back()->HoleStift()->get_DashArray(), (std::vector<double>{5}));
}

TEST(ShapeTest, PropertyValidation) {
  Ellipse e;
  // One value below the range, one just above its upper end, and one that is not finite.
  for (double x : {-1.0, 10'000.5, std::numeric_limits<double>::infinity()})
    EXPECT_THROW(e.SetValue(Shape::StrokeThicknessProperty, x), ArgumentFehler) << x;
  EXPECT_THROW(e.SetValue(Shape::StrokeMiterLimitProperty, 0.5), ArgumentFehler);
  EXPECT_THROW(e.SetValue(Shape::StrokeDashOffsetProperty, std::numeric_limits<double>::quiet_NaN()), ArgumentFehler);
  // The casts make enum values outside the accepted set, which the compiler lets through and
  // SetValue has to refuse.
  EXPECT_THROW(e.SetValue(Shape::StretchProperty, static_cast<Stretch>(4)), ArgumentFehler);
  EXPECT_THROW(e.SetValue(Shape::StrokeLineJoinProperty, static_cast<PenLineJoin>(3)), ArgumentFehler);
  // The upper end belongs to the range: 10,000 is accepted while 10,000.5 was not.
  e.SetValue(Shape::StrokeThicknessProperty, 10'000.0);
}

TEST(ShapeTest, DrawnEllipsesAsPng) {
  raster::PixelFlaeche flaeche(240, 80);
  raster::Rasterisierer r;
  struct Teil {
    Stretch s;
    PenLineJoin j;
    double x;
  };
  for (const Teil& t : std::vector<Teil>{{Stretch::Fill, PenLineJoin::Miter, 0},
                                         {Stretch::Uniform, PenLineJoin::Round, 110},
                                         {Stretch::UniformToFill, PenLineJoin::Round, 170}}) {
    // The boxes are 100 × 60, 60 × 60 and 60 × 40. Shifted by x + 5, they span 5 to 105, 115 to
    // 175 and 175 to 235, so they do not overlap and fit the 240 wide surface.
    auto e = Form(t.s == Stretch::Fill ? 100 : 60, t.s == Stretch::UniformToFill ? 40 : 60, 6, t.s);
    e->SetValue(Shape::FillProperty, Pinsel(Blau));
    e->SetValue(Shape::StrokeLineJoinProperty, t.j);
    e->SetValue(Shape::StrokeDashArrayProperty,
                std::make_shared<graphics::DoubleCollection>(graphics::DoubleCollection{2, 1}));
    graphics::DrawingContext dc;
    dc.Open(graphics::DrawingList::CreateReusable());
    dc.PushTransform(graphics::Matrix::CreateTranslation(t.x + 5, 10));
    e->OnRender(dc);
    // Takes back the translation before Close, so pushes and pops in the list balance.
    dc.Pop();
    r.Zeichne(*dc.Close(), flaeche, flaeche.get_Gesamt(), 1.0);
  }
  // The middle of the filled ellipse is blue, the box corner is not painted.
  EXPECT_EQ(flaeche.get_Pixel()[40 * 240 + 55], raster::PixelFlaeche::Vormultipliziert(Blau));
  // Pixels are indexed as y * 240 + x. The check above reads (55, 40), the centre of the first box
  // at (5, 10); this one reads (6, 11), just inside its corner, where the surface still holds 0.
  EXPECT_EQ(flaeche.get_Pixel()[11 * 240 + 6], 0u);
  EXPECT_TRUE(graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/tests/ui/layout/ellipsen.png", 240, 80,
                                          flaeche.get_Pixel()));
}

}  // namespace
}  // namespace ostrel::ui::test
