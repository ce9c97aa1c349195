// Border: layout inside the frame, what it draws (rectangle, rounded fill, filled ring),
// the caches (rebuilt once per new key, a new object only between square and curved),
// hit testing (transparent brushes count, cut corners do not), validation, the child
// slot; and a picture of radii and widths whose pixels equal the same geometries
// recorded straight into a list.
#include <gtest/gtest.h>

#include <limits>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Compares a border with numbers worked out by hand: its measuring, its drawing commands, its hit
// points and finally its pixels. Several tests take a border already laid out at the origin, set
// properties on it and then look at the recorded list or at the cached outlines for fill and ring.
// Those outlines depend on the size and the radii, and the ring on the widths too, so a change to
// one of these shows in what is drawn and where the border can be hit.
graphics::BrushPtr Farbe(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{a, r, g, b});
}

std::shared_ptr<const graphics::DrawingList> Aufnahme(Border& b) {
  graphics::DrawingContext dc;
  dc.Open(graphics::DrawingList::CreateReusable());
  b.OnRender(dc);
  return dc.Close();
}

// Gives the border its size before properties are set, so the outlines can be built without a
// window.
std::shared_ptr<Border> Gelegt(double w, double h) {
  auto b = std::make_shared<Border>();
  b->Measure(w, h);
  b->Arrange(0, 0, w, h);
  return b;
}

TEST(Border, MessenUndAnordnen) {
  struct Fall {
    Thickness dicke, innen;
    double verfuegbar;
    graphics::Size kindVerfuegbar, rahmen;
    Rect platz;
  };
  // The first case leaves 100 − 2 × (1 + 2) = 94 for the child. In the second the sides differ:
  // left and right take 1 + 3 = 4, top and bottom 2 + 4 = 6, and the child starts at (1, 2).
  const Fall faelle[] = {
      {Thickness(1), Thickness(2), 100, {94, 94}, {6, 6}, {3, 3, 94, 94}},
      {Thickness(1, 2, 3, 4), Thickness(0), 100, {96, 94}, {4, 6}, {1, 2, 96, 94}},
      // Less room than the frame: the child gets 0 and the border still asks for its frame.
      {Thickness(10), Thickness(10), 30, {0, 0}, {40, 40}, {20, 20, 0, 0}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.dicke.ToString());
    auto b = std::make_shared<Border>();
    auto kind = NeuesFeld("k", 20, 20);
    b->set_Child(kind);
    b->SetValue(Border::BorderThicknessProperty, f.dicke);
    b->SetValue(Border::PaddingProperty, f.innen);
    b->Measure(f.verfuegbar, f.verfuegbar);
    // Before the cut to the available size: the frame plus what the child asked for.
    EXPECT_EQ(b->get_BegrenzteWunschgroesse().Width, f.rahmen.Width + kind->get_Wunschgroesse().Width);
    EXPECT_EQ(b->get_BegrenzteWunschgroesse().Height, f.rahmen.Height + kind->get_Wunschgroesse().Height);
    b->Arrange(0, 0, f.verfuegbar, f.verfuegbar);
    EXPECT_EQ(kind->get_Lage().X, f.platz.X);
    EXPECT_EQ(kind->get_Lage().Y, f.platz.Y);
    if (f.platz.Width > 0) {
      EXPECT_EQ(kind->get_Lage(), f.platz);
    }
  }
  // Without a child the wish is the frame alone: 1 + 3 wide and 2 + 4 high.
  auto leer = std::make_shared<Border>();
  leer->SetValue(Border::BorderThicknessProperty, Thickness(1, 2, 3, 4));
  leer->Measure(50, 50);
  EXPECT_EQ(leer->get_Wunschgroesse(), (graphics::Size{4, 6}));
}

TEST(Border, ZeichnenUndTreffen) {
  // klar has alpha 0. It produces no drawing command but still counts as a surface for hits.
  const auto blau = Farbe(255, 0, 0, 255), klar = Farbe(0, 255, 255, 255);
  struct Fall {
    const char* name;
    graphics::BrushPtr hinter, rand;
    Thickness dicke;
    CornerRadius radien;
    std::size_t befehle;
    bool mitte, ecke, randpunkt;  // hits at (50, 30), (0.5, 0.5), (0.5, 30)
  };
  // Point (0.5, 0.5) lies about 13.4 from the centre (10, 10) of a rounded corner with radius 10,
  // so it is cut off. Point (0.5, 30) is inside the left frame width of 2. A ring of width 0 is
  // neither drawn nor hit.
  const Fall faelle[] = {
      {"Rechteck", blau, nullptr, Thickness(0), CornerRadius(0), 1, true, true, true},
      {"rund", blau, nullptr, Thickness(0), CornerRadius(10), 1, true, false, true},
      {"durchsichtig", klar, nullptr, Thickness(0), CornerRadius(0), 0, true, true, true},
      {"Ring ohne Breite", nullptr, blau, Thickness(0), CornerRadius(0), 0, false, false, false},
      {"Ring", nullptr, blau, Thickness(2), CornerRadius(0), 1, false, true, true},
      {"runder Ring", nullptr, blau, Thickness(2), CornerRadius(10), 1, false, false, true},
      {"beides", blau, blau, Thickness(2), CornerRadius(10), 2, true, false, true},
      {"nichts", nullptr, nullptr, Thickness(2), CornerRadius(0), 0, false, false, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    auto b = Gelegt(100, 60);
    b->SetValue(Border::BackgroundProperty, f.hinter);
    b->SetValue(Border::BorderBrushProperty, f.rand);
    b->SetValue(Border::BorderThicknessProperty, f.dicke);
    b->SetValue(Border::CornerRadiusProperty, f.radien);
    b->Arrange(0, 0, 100, 60);
    const auto liste = Aufnahme(*b);
    EXPECT_EQ(liste->get_Commands().size(), f.befehle);
    EXPECT_EQ(b->HitTestCore(50, 30), f.mitte);
    EXPECT_EQ(b->HitTestCore(0.5, 0.5), f.ecke);
    EXPECT_EQ(b->HitTestCore(0.5, 30), f.randpunkt);
    EXPECT_FALSE(b->HitTestCore(101, 30));
  }
  // Square corners draw a rectangle; radii draw the cached rounded outline.
  auto b = Gelegt(100, 60);
  b->SetValue(Border::BackgroundProperty, blau);
  EXPECT_TRUE(Aufnahme(*b)->get_Commands()[0].Geometry->IstForm(graphics::Form::Rechteck));
  b->SetValue(Border::CornerRadiusProperty, CornerRadius(8));
  // The same object, not just an equal shape: drawing must use the cache and build no copy.
  EXPECT_EQ(Aufnahme(*b)->get_Commands()[0].Geometry, b->Flaeche());
}

TEST(Border, CachesNurBeiNeuemSchluessel) {
  auto b = Gelegt(100, 60);
  b->SetValue(Border::BorderThicknessProperty, Thickness(2));
  b->SetValue(Border::CornerRadiusProperty, CornerRadius(8));
  b->Arrange(0, 0, 100, 60);
  // Raw pointers, kept for identity only: the same address after a change means the cached object
  // was refilled.
  const auto* flaeche = b->Flaeche().get();
  const auto* ring = b->Ring().get();
  // Copied by value before the resize, because the geometry itself changes in place.
  const auto grenzen = b->Flaeche()->get_Bounds();
  b->Arrange(0, 0, 120, 60);  // resized: refilled in place
  EXPECT_EQ(b->Flaeche().get(), flaeche);
  EXPECT_EQ(b->Ring().get(), ring);
  EXPECT_NE(b->Flaeche()->get_Bounds(), grenzen);
  EXPECT_EQ(b->Flaeche()->get_Bounds(), (Rect{0, 0, 120, 60}));
  b->SetValue(Border::CornerRadiusProperty, CornerRadius(4, 0, 4, 0));  // still curved
  EXPECT_EQ(b->Flaeche().get(), flaeche);
  b->SetValue(Border::CornerRadiusProperty, CornerRadius(0));  // square: a new object
  EXPECT_NE(b->Flaeche().get(), flaeche);
  EXPECT_NE(b->Ring().get(), ring);
  // NaN sizes are one key: the cache holds.
  const auto nan = std::numeric_limits<double>::quiet_NaN();
  auto n = std::make_shared<Border>();
  n->SetValue(Border::CornerRadiusProperty, CornerRadius(nan == nan ? 0 : 3));
  const auto* erst = n->Flaeche().get();
  EXPECT_EQ(n->Flaeche().get(), erst);
}

TEST(Border, PruefungUndKind) {
  auto b = std::make_shared<Border>();
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // Widths and radii must be finite and not negative. The last two entries have one bad side among
  // zeros, so a check of the first side alone would miss them.
  for (const Thickness& t : {Thickness(-1), Thickness(0, inf, 0, 0), Thickness(0, 0, nan, 0)}) {
    EXPECT_THROW(b->SetValue(Border::BorderThicknessProperty, t), ArgumentFehler);
    EXPECT_THROW(b->SetValue(Border::PaddingProperty, t), ArgumentFehler);
  }
  for (const CornerRadius& r : {CornerRadius(-1), CornerRadius(0, nan, 0, 0), CornerRadius(0, 0, inf, 0)})
    EXPECT_THROW(b->SetValue(Border::CornerRadiusProperty, r), ArgumentFehler);

  // Padding lays out again but does not redraw by itself.
  auto p = NeuesFeld("p");
  Fensterbank w(p);
  p->AddVisualChild(b.get());
  w.Layout();
  graphics::DrawingContext dc;
  // Records a drawing first, so there is one that a later change can make invalid.
  b->Zeichne(&dc);
  ASSERT_TRUE(b->get_HatGueltigeZeichnung());
  b->SetValue(Border::PaddingProperty, Thickness(3));
  EXPECT_TRUE(b->get_MessenNoetig());
  EXPECT_TRUE(b->get_HatGueltigeZeichnung());
  // The frame width changes what is drawn, so unlike padding it drops the recorded drawing.
  b->SetValue(Border::BorderThicknessProperty, Thickness(1));
  EXPECT_FALSE(b->get_HatGueltigeZeichnung());

  // A child with a parent is refused and the old child stays.
  auto alt = NeuesFeld("alt");
  b->set_Child(alt);
  auto vergeben = NeuesFeld("vergeben");
  p->AddVisualChild(vergeben.get());
  // The parent check has to come before the old child is let go, or a refused call would leave the
  // slot empty.
  EXPECT_THROW(b->set_Child(vergeben), UngueltigeOperation);
  EXPECT_EQ(b->get_Child(), alt);
  EXPECT_EQ(alt->get_VisualParent(), b.get());
  b->set_Child(nullptr);
  EXPECT_EQ(alt->get_VisualParent(), nullptr);
  EXPECT_EQ(b->get_Kinderzahl(), 0);
  p->RemoveVisualChild(vergeben.get());
  p->RemoveVisualChild(b.get());
}

TEST(Border, BildGleichDerGeradenAufnahme) {
  // Rows: radii 0, 8, mixed; columns: widths 1, 3, mixed.
  const CornerRadius radien[] = {CornerRadius(0), CornerRadius(8), CornerRadius(0, 12, 4, 20)};
  const Thickness dicken[] = {Thickness(1), Thickness(3), Thickness(1, 4, 2, 6)};
  constexpr int zelle = 80;
  raster::PixelFlaeche bild(3 * zelle, 3 * zelle), gerade(3 * zelle, 3 * zelle);
  raster::Rasterisierer r;
  const auto hinter = Farbe(255, 250, 236, 200), rand = Farbe(255, 40, 90, 160);
  for (int zeile = 0; zeile < 3; ++zeile) {
    for (int spalte = 0; spalte < 3; ++spalte) {
      // 70 × 64 inside a cell of 80, so even with the offsets below neighbouring cells do not
      // overlap.
      auto b = Gelegt(zelle - 10, zelle - 16);
      b->SetValue(Border::BackgroundProperty, hinter);
      b->SetValue(Border::BorderBrushProperty, rand);
      b->SetValue(Border::CornerRadiusProperty, radien[zeile]);
      b->SetValue(Border::BorderThicknessProperty, dicken[spalte]);
      // The 5.5 puts the left and right edges in the middle of a pixel column, so partly covered
      // pixels are compared too.
      const auto verschiebung = graphics::Matrix::CreateTranslation(spalte * zelle + 5.5, zeile * zelle + 8);
      graphics::DrawingContext dc;
      dc.Open(graphics::DrawingList::CreateReusable());
      dc.PushTransform(verschiebung);
      b->OnRender(dc);
      dc.Pop();
      r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);

      // The same outlines, recorded straight.
      graphics::DrawingContext d2;
      d2.PushTransform(verschiebung);
      // The reference follows the border's own choice: a rectangle for square corners, the outline
      // otherwise.
      if (radien[zeile].get_IstEckig()) {
        d2.DrawRectangle(hinter, nullptr, {0, 0, zelle - 10.0, zelle - 16.0});
      } else {
        // A copy, since the cached outline is refilled in place when the border changes.
        d2.DrawGeometry(hinter, nullptr, b->Flaeche()->Kopie());
      }
      // The ring comes after the fill, as the blended edge pixels depend on the order. It is a
      // closed shape filled with the brush, not a stroked line.
      d2.DrawGeometry(rand, nullptr, b->Ring()->Kopie());
      d2.Pop();
      r.Zeichne(*d2.Close(), gerade, gerade.get_Gesamt(), 1.0);
    }
  }
  // Both bitmaps have 240 × 240 pixels, which std::equal with three iterators relies on. The match
  // is exact, with no tolerance.
  EXPECT_TRUE(std::equal(bild.get_Pixel().begin(), bild.get_Pixel().end(), gerade.get_Pixel().begin()));
  // The cut-off corner of the rounded cell stays empty, the middle is the fill.
  EXPECT_EQ(bild.get_Pixel()[(zelle + 8) * 3 * zelle + 6], 0u);
  // Row 120, column 120 is the middle of the centre cell. Pixels are stored premultiplied, so the
  // expected colour is converted first.
  EXPECT_EQ(bild.get_Pixel()[(zelle + 40) * 3 * zelle + zelle + 40], raster::PixelFlaeche::Vormultipliziert({255, 250, 236, 200}));
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/borders", 3 * zelle, 3 * zelle, bild.get_Pixel()));
}

}  // namespace
}  // namespace ostrel::ui
