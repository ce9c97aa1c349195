// ScrollViewer: extents, offsets and their clamp, bars, ScrollChanged, content
// changes, self-scrolling content, and the scroll layer's seams in the element tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "graphics/zeichenkontext.h"
#include "graphics/zeichenliste.h"
#include "tests/ui/layout/kasten.h"
#include "tests/ui/layout/selbstschieber.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui::test {
namespace {

// Checks a viewer mostly through a small fixture that gives it a box as content, records its
// ScrollChanged reports and runs a layout pass on request. A scroll call changes the clamped
// offset at once, while the content's place, the bars and the reports follow in the next arrange;
// that is why many tests run a pass between scrolling and checking. The later tests look at the
// layer that exists once the content has been scrolled, and at content that keeps the vertical
// offset itself.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using graphics::Point;
using graphics::Size;

// The handler captures this, so an instance must stay where it was built: a copy would share the
// viewer, but reports would still go to the first instance's list.
struct Aufbau {
  std::shared_ptr<ScrollViewer> v = std::make_shared<ScrollViewer>();
  std::shared_ptr<Kasten> inhalt;
  std::vector<ScrollChangedEventArgs> meldungen;

  Aufbau(double iw, double ih) : inhalt(Box(iw, ih)) {
    v->set_Content(inhalt.get());
    v->AddHandler(ScrollViewer::ScrollChangedEvent,
                  [this](UIElement&, ScrollChangedEventArgs& e) { meldungen.push_back(e); });
  }
  void Lauf(double w, double h) {
    v->Measure(w, h);
    v->Arrange(0, 0, w, h);
  }
  // Place 0 is the vertical bar and 1 the horizontal one. The bar must exist, because Leiste gives
  // null for one that was never made and the result is dereferenced here.
  double Leistenwert(std::int32_t platz, OstrelProperty<double>* p) const { return v->Leiste(platz)->GetValue(p); }
};

TEST(ScrollViewerTest, ContentSmallerThanTheViewport) {
  Aufbau a(50, 40);
  a.v->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
  a.Lauf(100, 80);
  // The extent is raised to the viewport, so the range is 100 − 100 and 80 − 80, and the scroll to
  // 30, 30 below stays at 0, 0.
  EXPECT_EQ(a.v->get_Extent(), (Size{100, 80}));
  EXPECT_EQ(a.v->get_Offset(), (Point{0, 0}));
  a.v->ScrolleZu(30, 30);
  EXPECT_EQ(a.v->get_Offset(), (Point{0, 0}));
  ASSERT_TRUE(a.v->Leiste(0));  // vertical "Visible": shown, but disabled
  EXPECT_EQ(a.v->Leiste(0)->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  EXPECT_FALSE(a.v->Leiste(0)->GetValue(UIElement::IsEnabledProperty));
  EXPECT_EQ(a.Leistenwert(0, Ersatzleiste::MaximumProperty), 0);
  EXPECT_EQ(a.v->Leiste(0)->GetValue(Ersatzleiste::SmallChangeProperty), 16);
  EXPECT_FALSE(a.v->Leiste(1));  // horizontal "Auto" without overflow: never made
  // The bar lies over the content at the right edge; the content keeps the viewport.
  EXPECT_EQ(a.v->Leiste(0)->get_Anordnung(), (Rect{88, 0, 12, 80}));
  EXPECT_EQ(a.inhalt->get_Anordnung(), (Rect{0, 0, 100, 80}));
  // The desired size remains that of the box, not the raised extent.
  EXPECT_EQ(a.v->get_Wunschgroesse(), (Size{50, 40}));
}

TEST(ScrollViewerTest, ScrollToKeepsNaNAxesAndClamps) {
  Aufbau a(300, 1000);
  a.v->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Visible);
  a.Lauf(100, 200);
  EXPECT_EQ(a.v->get_Extent(), (Size{300, 1000}));
  a.v->ScrolleZu(20, 0);
  // NaN keeps the 20 set before, and only the vertical axis moves.
  a.v->ScrolleZu(NaN, 50);
  EXPECT_EQ(a.v->get_Offset(), (Point{20, 50}));
  // Scrolling only shifts the content, so it asks for an arrange and leaves the measure valid.
  EXPECT_TRUE(a.v->get_AnordnenNoetig());
  EXPECT_FALSE(a.v->get_MessenNoetig());
  a.Lauf(100, 200);
  EXPECT_EQ(a.inhalt->get_Anordnung(), (Rect{-20, -50, 300, 1000}));
  a.v->ScrolleZu(NaN, 5000);
  // The largest vertical offset is 1000 − 200 = 800.
  EXPECT_EQ(a.v->get_Offset(), (Point{20, 800}));
  // Both ends clamp in one call: 20 − 1000 becomes 0, and 800 + 1 stays 800.
  a.v->ScrolleUm(-1000, 1);
  EXPECT_EQ(a.v->get_Offset(), (Point{0, 800}));
  a.Lauf(100, 200);
  // The bars follow: value, maximum, viewport size and large change.
  EXPECT_EQ(a.Leistenwert(0, Ersatzleiste::ValueProperty), 800);
  EXPECT_EQ(a.Leistenwert(0, Ersatzleiste::MaximumProperty), 800);
  // The viewport is the full 200, although the horizontal bar covers the lowest 12 of it.
  EXPECT_EQ(a.Leistenwert(0, Ersatzleiste::ViewportSizeProperty), 200);
  EXPECT_EQ(a.Leistenwert(0, Ersatzleiste::LargeChangeProperty), 200);
  EXPECT_EQ(a.Leistenwert(1, Ersatzleiste::MaximumProperty), 200);
  EXPECT_TRUE(a.v->Leiste(0)->GetValue(UIElement::IsEnabledProperty));
  // Both bars shown: each stops short of the other.
  EXPECT_EQ(a.v->Leiste(0)->get_Anordnung(), (Rect{88, 0, 12, 188}));
  // 200 − 12 = 188 is the top of this bar and the end of the vertical one; 100 − 12 = 88 is its
  // right end.
  EXPECT_EQ(a.v->Leiste(1)->get_Anordnung(), (Rect{0, 188, 88, 12}));
  // A smaller extent pulls the offset back in the next arrange.
  a.inhalt->groesse = {300, 500};
  a.inhalt->InvalidateMeasure();
  a.Lauf(100, 200);
  // The old offset of 800 is cut to 500 − 200 = 300.
  EXPECT_EQ(a.v->get_Offset(), (Point{0, 300}));
}

TEST(ScrollViewerTest, ScrollIntoView) {
  Aufbau a(100, 1000);
  a.Lauf(100, 200);
  // No pass is needed between these calls: each works with the offset the last one left and the
  // extents of the single arrange above.
  a.v->ScrollIntoView(0, 500, 10, 50);  // far edge first: 550 − 200
  EXPECT_EQ(a.v->get_Offset().Y, 350);
  // Aligning the bottom would give 900 − 200 = 700 and hide the top at 400.
  a.v->ScrollIntoView(0, 400, 10, 500);  // taller than the viewport: the top wins
  EXPECT_EQ(a.v->get_Offset().Y, 400);
  // 450 to 470 lies within the visible 400 to 600.
  a.v->ScrollIntoView(0, 450, 10, 20);  // already visible
  EXPECT_EQ(a.v->get_Offset().Y, 400);
}

TEST(ScrollViewerTest, ContentChanges) {
  Aufbau a(100, 1000);
  a.Lauf(100, 200);
  a.v->ScrolleZu(0, 100);
  a.Lauf(100, 200);
  // Setting the same content again must count as no change, so neither the offset nor the layout
  // is reset.
  a.v->set_Content(a.inhalt.get());
  EXPECT_EQ(a.v->get_Offset().Y, 100);
  EXPECT_FALSE(a.v->get_MessenNoetig());
  auto zweiter = Box(100, 700);
  a.v->set_Content(zweiter.get());
  EXPECT_EQ(a.v->get_Offset(), (Point{0, 0}));
  EXPECT_TRUE(a.v->get_MessenNoetig());
  EXPECT_EQ(a.inhalt->get_VisualParent(), nullptr);
  EXPECT_EQ(zweiter->get_VisualParent(), a.v.get());
  // The scroll to 100 had made a layer for the old content; it must not outlive that content.
  EXPECT_FALSE(a.v->get_Ebene());
  // The bar stays the last child, above the new content.
  ASSERT_EQ(a.v->get_Kinderzahl(), 2);
  EXPECT_EQ(a.v->GetVisualChild(0), zweiter.get());
  EXPECT_EQ(a.v->GetVisualChild(1), a.v->Leiste(0));
  a.v->set_Content(nullptr);
  a.Lauf(100, 200);
  // Without content the extent is zero and is not raised to the viewport, unlike with a box that
  // is too small.
  EXPECT_EQ(a.v->get_Extent(), (Size{0, 0}));
}

TEST(ScrollViewerTest, DisabledAxisMeasuresWithTheAvailableLength) {
  Aufbau a(100, 1000);
  a.v->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Disabled);
  a.Lauf(100, 200);
  // The box is offered the real height of 200 and not an unlimited one, so its 1000 never becomes
  // extent and there is nothing to scroll.
  EXPECT_EQ(a.inhalt->angeboten, (Size{100, 200}));
  EXPECT_EQ(a.v->get_Extent(), (Size{100, 200}));
  a.v->ScrolleZu(0, 50);
  EXPECT_EQ(a.v->get_Offset().Y, 0);
  EXPECT_FALSE(a.v->Leiste(0));
}

TEST(ScrollViewerTest, ScrollChangedReportsChanges) {
  Aufbau a(100, 1000);
  a.Lauf(100, 200);
  ASSERT_EQ(a.meldungen.size(), 1u);
  EXPECT_EQ(a.meldungen[0].ExtentHeight, 1000);
  EXPECT_EQ(a.meldungen[0].ExtentHeightChange, 1000);  // the first report's changes are its values
  EXPECT_EQ(a.meldungen[0].ViewportHeightChange, 200);
  // A pass that changes none of the reported values raises no event.
  a.Lauf(100, 200);
  EXPECT_EQ(a.meldungen.size(), 1u);
  a.Lauf(100, 250);  // only the viewport changes
  ASSERT_EQ(a.meldungen.size(), 2u);
  EXPECT_EQ(a.meldungen[1].VerticalChange, 0);
  EXPECT_EQ(a.meldungen[1].HorizontalChange, 0);
  EXPECT_EQ(a.meldungen[1].ViewportHeightChange, 50);
  a.v->ScrolleZu(0, 30);
  EXPECT_EQ(a.meldungen.size(), 2u);  // reported by the arrange pass
  a.Lauf(100, 250);
  ASSERT_EQ(a.meldungen.size(), 3u);
  EXPECT_EQ(a.meldungen[2].VerticalOffset, 30);
  EXPECT_EQ(a.meldungen[2].VerticalChange, 30);
}

TEST(ScrollViewerTest, BarValuesScrollButTheViewersWritesDoNot) {
  Aufbau a(100, 1000);
  a.Lauf(100, 200);
  // Writing the bar's value stands for a user moving it: the viewer scrolls at once, before any
  // pass.
  a.v->Leiste(0)->SetValue(Ersatzleiste::ValueProperty, 120.0);
  EXPECT_EQ(a.v->get_Offset().Y, 120);
  a.Lauf(100, 200);
  a.v->ScrolleZu(0, 300);
  a.Lauf(100, 200);  // writes 300 into the bar
  EXPECT_EQ(a.v->get_Offset().Y, 300);
  // If the viewer took its own write for a user's, it would scroll again and leave another arrange
  // pending.
  EXPECT_FALSE(a.v->get_AnordnenNoetig());
  a.v->Leiste(0)->SetValue(Ersatzleiste::ValueProperty, 5000.0);
  EXPECT_EQ(a.v->get_Offset().Y, 800);
}

TEST(ScrollViewerTest, AMoveOfTheContentIsReportedAsAScroll) {
  Aufbau a(100, 1000);
  a.Lauf(100, 200);
  // Takes away what the first layout reported, so that the check below sees the scroll alone.
  a.v->NimmSchmutzBereich();
  a.v->ScrolleZu(0, 100);
  a.Lauf(100, 200);
  // The viewer's own area, not the content's old and new 1000-high areas.
  EXPECT_EQ(a.v->NimmSchmutzBereich(), (Rect{0, 0, 100, 200}));
}

TEST(ScrollViewerTest, ScrollLayerTakesTheContentsDirtyRectanglesAndDrawing) {
  Aufbau a(100, 1000);
  a.Lauf(100, 200);
  EXPECT_FALSE(a.v->get_Ebene());
  a.v->ScrolleZu(0, 100);
  // The first scroll makes the layer at once, without waiting for the arrange.
  ASSERT_TRUE(a.v->get_Ebene());
  a.Lauf(100, 200);
  EXPECT_EQ(a.v->get_EbenenUrsprung(), (Point{0, -100}));
  Verschiebeebene& e = *a.v->get_Ebene();
  e.get_Bereiche().Leere();
  a.inhalt->InvalidateVisual();
  ASSERT_EQ(e.get_Bereiche().get_Anzahl(), 1);
  // The region is in the content's own coordinates: it starts at 0 although the content is shifted
  // by −100.
  EXPECT_EQ(e.get_Bereiche().get_Bereiche()[0], (Rect{0, 0, 100, 1000}));
  // With a window the report is cut to it.
  e.get_Bereiche().Leere();
  // At offset 100 this window is exactly the visible part, 100 to 300.
  e.set_Fenster({0, 100, 100, 200});
  a.inhalt->InvalidateVisual();
  EXPECT_EQ(e.get_Bereiche().get_Bereiche()[0], (Rect{0, 100, 100, 200}));

  // Drawn with a layer list, the content goes through the layer: recorded into the
  // layer's list (under its own offset transform), then that list or the bitmap.
  std::vector<Visual*> ebenen;
  // The layer list is set through a static call, so it must be reset after each drawing; otherwise
  // later drawings would keep a pointer to this test's local vector.
  auto zeichne = [&] {
    Visual::set_Ebenenliste(&ebenen);
    graphics::DrawingContext dc;
    dc.Open(graphics::DrawingList::CreateReusable());
    a.v->Zeichne(&dc);
    Visual::set_Ebenenliste(nullptr);
    return dc.Close();
  };
  auto liste = zeichne();
  ASSERT_EQ(ebenen.size(), 1u);
  EXPECT_EQ(ebenen[0], a.v.get());
  const auto schicht = e.get_Inhalt()->get_Commands();
  ASSERT_FALSE(schicht.empty());
  EXPECT_EQ(schicht[0].Kind, graphics::DrawingCommandKind::PushTransform);
  EXPECT_EQ(schicht[0].Transform, graphics::Matrix::CreateTranslation(0, -100));
  const auto befehle = liste->get_Commands();
  // The layer's commands must appear in the viewer's list as one unbroken run.
  EXPECT_TRUE(std::search(befehle.begin(), befehle.end(), schicht.begin(), schicht.end()) != befehle.end());
  // Only drawings that use the bitmap count, so this is 0 here and 1 after the second drawing.
  EXPECT_EQ(e.get_Nutzungen(), 0);
  const std::vector<std::uint32_t> pixel(100 * 200, 0xFF808080u);
  e.SetzeBild(graphics::BitmapSource::Create(100, 200, pixel, 96, 96), nullptr, 1, {100, 200});
  liste = zeichne();
  const auto mitBild = liste->get_Commands();
  const auto bild = std::find_if(mitBild.begin(), mitBild.end(), [](const graphics::DrawingCommand& b) {
    return b.Kind == graphics::DrawingCommandKind::DrawImage;
  });
  ASSERT_NE(bild, mitBild.end());
  EXPECT_EQ(bild->Scaling, graphics::BitmapScalingMode::NearestNeighbor);
  EXPECT_EQ(e.get_Nutzungen(), 1);
  // Releasing drops the bitmap and the window but keeps the layer itself, which goes with the
  // content below.
  e.GibFrei();
  EXPECT_FALSE(e.get_Bild());
  EXPECT_EQ(e.get_Fenster(), (Rect{0, 0, 0, 0}));
  a.v->set_Content(nullptr);
  EXPECT_FALSE(a.v->get_Ebene());
}

TEST(ScrollViewerTest, LayerIntersection) {
  EXPECT_EQ(Verschiebeebene::Schnitt({0, 0, 10, 10}, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
  // Rectangles that only touch at x = 10 give the zero rectangle, not one of width 0 at 10.
  EXPECT_EQ(Verschiebeebene::Schnitt({0, 0, 10, 10}, {10, 0, 10, 10}), (Rect{0, 0, 0, 0}));
}

TEST(ScrollViewerTest, SelfScrollingContentOwnsTheVerticalOffset) {
  auto v = std::make_shared<ScrollViewer>();
  auto panel = std::make_shared<Selbstschieber>(30, 20);  // 30 rows of 20
  v->set_Content(panel.get());
  v->Measure(100, 200);
  v->Arrange(0, 0, 100, 200);
  EXPECT_EQ(v->get_Extent(), (Size{100, 600}));
  // The panel is offered the viewport's height although the axis scrolls; the extent of 30 · 20 =
  // 600 comes from the panel itself.
  EXPECT_EQ(panel->angeboten, (Size{100, 200}));
  v->ScrolleZu(0, 150);
  EXPECT_EQ(panel->get_Offset(), (Point{0, 150}));
  EXPECT_EQ(v->get_Offset(), (Point{0, 150}));
  v->Measure(100, 200);
  v->Arrange(0, 0, 100, 200);
  ASSERT_TRUE(v->get_Ebene());
  panel->versatz = {0, -150};
  // For such content the origin is the negated versatz, −(−150) = 150, and not the negated offset.
  EXPECT_EQ(v->get_EbenenUrsprung(), (Point{0, 150}));
  EXPECT_EQ(ScrollViewer::InInhalt(*panel, {0, 0, 10, 10}), (Rect{0, -150, 10, 10}));
  // An empty rectangle comes back unshifted; the one above moved by −150.
  EXPECT_EQ(ScrollViewer::InInhalt(*panel, {0, 0, 0, 10}), (Rect{0, 0, 0, 10}));
  // A panel offset beyond the range is clamped in arrange.
  panel->SetzeRoh({0, 5000});
  // The height of 201 shows that the limit comes from this arrange: 600 − 201 = 399, where the
  // earlier 200 would give 400.
  v->Arrange(0, 0, 100, 201);
  EXPECT_EQ(panel->get_Offset(), (Point{0, 399}));
}

}  // namespace
}  // namespace ostrel::ui::test
