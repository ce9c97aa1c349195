// 100,000 rows in a selector with a virtualizing host in a scroll viewer, drawn by the
// window renderer at row 50,000: the same pixels as a plain stack panel of just the
// visible rows at the same offsets, recorded into a drawing list and rasterised.
#include <gtest/gtest.h>

#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/controls/items/listenfenster.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

TEST(Listenbild, ZeileFuenfzigtausendWieEinStapel) {
  test::Listenfenster f(100'000);
  f.liste->set_SelectedIndex(50'000);
  f.liste->BringIndexIntoView(50'000);
  f.Bild();
  // A few pixels more, so the first row is cut.
  f.Viewer()->ScrolleUm(0, 7);
  f.Bild();
  auto* p = f.Host();
  ASSERT_NE(p, nullptr);
  const double offset = p->get_Offset().Y;
  EXPECT_EQ(offset, 50'001.0 * 24 - 600 + 7);
  const auto& flaeche = *f.darstellung->get_Flaeche();
  const std::int32_t w = 800, h = 600;
  ASSERT_EQ(flaeche.get_Breite(), w);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/zeile_50000", w, h, flaeche.get_Pixel()));

  // The plain stack: fresh bars for the rows the viewport meets, prepared alike.
  const std::int32_t erste = static_cast<std::int32_t>(offset / 24);
  const std::int32_t letzte = static_cast<std::int32_t>((offset + h - 1) / 24);
  auto stapel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<test::Balken>> balken;
  for (std::int32_t i = erste; i <= letzte; ++i) {
    auto b = std::make_shared<test::Balken>();
    b->SetValue(ItemsControl::ElementDesContainersProperty, Wert(std::int64_t{i}));
    b->SetValue(Selector::IsSelectedProperty, i == 50'000);
    stapel->get_Children().Add(b.get());
    balken.push_back(std::move(b));
  }
  stapel->Measure(w, std::numeric_limits<double>::infinity());
  stapel->Arrange(0, 0, w, stapel->get_Wunschgroesse().Height);
  graphics::DrawingContext dc;
  dc.PushClip(Rect{0, 0, double(w), double(h)});
  dc.PushTransform(graphics::Matrix::CreateTranslation(0, erste * 24.0 - offset));
  stapel->Zeichne(&dc);
  dc.Pop();
  dc.Pop();
  raster::PixelFlaeche soll(w, h);
  Darstellung::Fuelle(soll, soll.get_Gesamt(), 0xFFFFFFFFu);
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), soll, soll.get_Gesamt(), 1.0);
  std::int64_t anders = 0;
  for (std::size_t i = 0; i < soll.get_Pixel().size(); ++i) anders += soll.get_Pixel()[i] != flaeche.get_Pixel()[i];
  EXPECT_EQ(anders, 0);
  EXPECT_LE(p->get_Aktive().size(), 30u);
}

}  // namespace
}  // namespace ostrel::ui
