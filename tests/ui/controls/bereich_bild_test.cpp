// The range controls presented through a headless window: scroll bars both ways,
// sliders with both tick placements, progress at 0, 37 and 100 % and indeterminate,
// a range slider and a grid splitter showing its preview. The frame equals its golden
// and the tree drawn straight; tick marks and the progress indicator equal the same
// rectangles drawn straight, word for word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/range_slider.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/slider.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui {
namespace {

graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

constexpr int Breite = 640, Hoehe = 240;

struct Schaufenster {
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::vector<std::shared_ptr<UIElement>> teile;
  std::shared_ptr<GridSplitter> teiler;

  void Lege(std::shared_ptr<UIElement> e, Rect r) {
    tafel->AddVisualChild(e.get());
    tafel->lagen.push_back(r);
    teile.push_back(std::move(e));
  }

  Schaufenster() {
    tafel->SetValue(TextElement::ForegroundProperty, Farbe(0, 95, 184));
    for (int i = 0; i < 2; ++i) {
      auto s = std::make_shared<ScrollBar>();
      s->SetValue(ScrollBar::OrientationProperty, i == 0 ? ui::Orientation::Vertical : ui::Orientation::Horizontal);
      s->SetValue(Control::BackgroundProperty, Farbe(238, 238, 238));
      s->SetValue(RangeBase::MaximumProperty, 100.0);
      s->SetValue(ScrollBar::ViewportSizeProperty, 30.0);
      s->SetValue(RangeBase::ValueProperty, 40.0);
      Lege(s, i == 0 ? Rect{8, 8, 16, 200} : Rect{32, 8, 240, 16});
    }
    const TickPlacement striche[] = {TickPlacement::TopLeft, TickPlacement::BottomRight, TickPlacement::Both};
    for (int i = 0; i < 3; ++i) {
      auto s = std::make_shared<Slider>();
      s->SetValue(Slider::TickPlacementProperty, striche[i]);
      s->SetValue(RangeBase::ValueProperty, 3.0 + 2 * i);
      if (i == 2) s->SetValue(Slider::OrientationProperty, ui::Orientation::Vertical);
      Lege(s, i < 2 ? Rect{32, 36.0 + 28 * i, 240, 20} : Rect{284, 8, 20, 200});
    }
    const double werte[] = {0, 37, 100};
    for (int i = 0; i < 4; ++i) {
      auto p = std::make_shared<ProgressBar>();
      if (i < 3)
        p->SetValue(RangeBase::ValueProperty, werte[i]);
      else
        p->SetValue(ProgressBar::IsIndeterminateProperty, true);  // the phase of the host's frame times
      Lege(p, {32, 100.0 + 14 * i, 240, 6});
    }
    auto r = std::make_shared<RangeSlider>();
    r->SetValue(Control::BackgroundProperty, Farbe(200, 200, 200));
    r->SetValue(RangeSlider::LowerValueProperty, 20.0);
    r->SetValue(RangeSlider::UpperValueProperty, 65.0);
    r->SetValue(RangeSlider::TickFrequencyProperty, 10.0);
    r->SetValue(RangeSlider::TickPlacementProperty, TickPlacement::Both);
    Lege(r, {32, 170, 240, 24});

    auto raster = std::make_shared<Grid>();
    for (int i = 0; i < 2; ++i) {
      auto c = std::make_shared<ColumnDefinition>();
      raster->get_ColumnDefinitions().Add(c);
      auto b = std::make_shared<Border>();
      b->SetValue(Border::BackgroundProperty, i == 0 ? Farbe(250, 236, 200) : Farbe(200, 225, 250));
      b->SetValue(Grid::ColumnProperty, i);
      raster->get_Children().Add(b.get());
      teile.push_back(b);
    }
    teiler = std::make_shared<GridSplitter>();
    teiler->SetValue(FrameworkElement::WidthProperty, 6.0);
    teiler->SetValue(Control::BackgroundProperty, Farbe(90, 90, 90));
    teiler->SetValue(GridSplitter::ShowsPreviewProperty, true);
    raster->get_Children().Add(teiler.get());
    Lege(raster, {320, 8, 300, 200});
  }
};

TEST(Bereichsbilder, ImFensterGleichSollbildUndGeraderZeichnung) {
  Schaufenster s;
  HeadlessHost host;
  FensterOptionen o;
  o.Breite = Breite;
  o.Hoehe = Hoehe;
  auto fenster = host.ErzeugeHeadlessFenster(o);
  auto bindung = std::make_unique<Fensterbindung>(*fenster, s.tafel);
  ASSERT_TRUE(fenster->Takte(16));
  // The splitter dragged 60 to the right behind its preview.
  ZiehArgs start(Thumb::DragStartedEvent), zug(Thumb::DragDeltaEvent);
  s.teiler->ZiehenBeginnt(start);
  zug.AenderungX = 60;
  s.teiler->Gezogen(zug);
  ASSERT_TRUE(s.teiler->get_ZeigtVorschau());
  ASSERT_TRUE(fenster->Takte(32));
  EXPECT_TRUE(test::GezeigtWieSollbild(*fenster, "ui/controls/bereiche"));

  raster::PixelFlaeche gerade(Breite, Hoehe);
  std::fill(gerade.get_Pixel().begin(), gerade.get_Pixel().end(), 0xFFFFFFFFu);
  graphics::DrawingContext dc;
  bindung->get_Fensterwurzel().Zeichne(&dc);
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), gerade, gerade.get_Gesamt(), 1.0);
  const auto& gezeigt = fenster->get_GezeigteFlaeche()->get_Pixel();
  ASSERT_EQ(gezeigt.size(), gerade.get_Pixel().size());
  std::size_t anders = 0;
  for (std::size_t i = 0; i < gezeigt.size(); ++i) anders += gezeigt[i] != gerade.get_Pixel()[i];
  EXPECT_EQ(anders, 0u);
  bindung.reset();
}

// Tick marks and a progress indicator against the rectangles of their rules.
TEST(Bereichsbilder, StricheUndAnzeigeWieGeradeRechtecke) {
  constexpr int W = 212, H = 20;
  auto schwarz = Farbe(0, 0, 0);
  auto male = [&](auto&& zeichne) {
    raster::PixelFlaeche f(W, H);
    std::fill(f.get_Pixel().begin(), f.get_Pixel().end(), 0xFFFFFFFFu);
    graphics::DrawingContext dc;
    dc.Open(graphics::DrawingList::CreateReusable());
    zeichne(dc);
    raster::Rasterisierer r;
    r.Zeichne(*dc.Close(), f, f.get_Gesamt(), 1.0);
    return std::vector<std::uint32_t>(f.get_Pixel().begin(), f.get_Pixel().end());
  };
  TickBar t;
  t.SetValue(TickBar::FillProperty, schwarz);
  t.SetValue(TickBar::MaximumProperty, 10.0);
  t.SetValue(TickBar::TickFrequencyProperty, 0.7);
  t.SetValue(TickBar::ReservedSpaceProperty, 12.0);
  t.Arrange(0, 0, W, 4);
  const auto striche = male([&](graphics::DrawingContext& dc) { t.OnRender(dc); });
  const auto gerade = male([&](graphics::DrawingContext& dc) {
    const double r = 6, L = W;
    for (int i = 0; i <= 14; ++i) {
      const double p = r + (L - 2 * r) * (i * 0.7 / 10) - 0.5;
      dc.DrawRectangle(schwarz, nullptr, {p, 0, 1, 4});
    }
  });
  EXPECT_EQ(striche, gerade);
  graphics::test::SchreibePng("bereich_striche.png", W, H, striche);

  auto bar = std::make_shared<ProgressBar>();
  bar->SetValue(TextElement::ForegroundProperty, schwarz);
  bar->SetValue(Control::BackgroundProperty, Farbe(255, 255, 255));
  bar->SetValue(RangeBase::ValueProperty, 37.0);
  // 200 wide, so the indicator's 0.37 × 200 is a whole number of pixels.
  test::Fensterbank bank(bar, 200, 4);
  graphics::DrawingContext dc;
  bank.wurzel->Zeichne(&dc);
  const auto liste = dc.Close();
  const auto anzeige = male([&](graphics::DrawingContext& z) { z.DrawDrawing(liste); });
  const auto rechteck = male([&](graphics::DrawingContext& z) {
    z.DrawRectangle(Farbe(255, 255, 255), nullptr, {0, 0, 200, 4});
    z.DrawRectangle(schwarz, nullptr, {0, 0, 0.37 * 200, 4});
  });
  EXPECT_EQ(anzeige, rechteck);
}

}  // namespace
}  // namespace ostrel::ui
