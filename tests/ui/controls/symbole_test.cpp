// Built-in icons: every one parses with bounds inside the 16 grid, direction by
// identity, and a sheet of all 70 at 16, 24 and 32 pixels to look at.
#include <gtest/gtest.h>

#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/png_schreiben.h"
#include "ui/controls/symbole.h"

namespace ostrel::ui {
namespace {

TEST(Symbole, AlleLesbarUndImRaster) {
  ASSERT_EQ(Symbole::Alle().size(), 70u);
  for (std::size_t i = 0; i < Symbole::Anzahl; ++i) {
    SCOPED_TRACE(Symbole::Namen()[i]);
    const auto& g = Symbole::Alle()[i];
    ASSERT_NE(g, nullptr);
    const auto b = g->EngeGrenzen();
    EXPECT_GE(b.X, 0);
    EXPECT_GE(b.Y, 0);
    EXPECT_LE(b.X + b.Width, 16);
    EXPECT_LE(b.Y + b.Height, 16);
    EXPECT_GT(b.Width, 4);  // a shape, not a stray point
    EXPECT_EQ(g->get_FillRule(), graphics::FillRule::Nonzero);
  }
  EXPECT_EQ(Symbole::Haken(), Symbole::Alle()[0]);
  EXPECT_EQ(Symbole::Gliederung(), Symbole::Alle()[69]);
  EXPECT_EQ(Symbole::Alle()[7], Symbole::ChevronUnten());
}

TEST(Symbole, RichtungNachIdentitaet) {
  EXPECT_TRUE(Symbole::HatRichtung(Symbole::ChevronLinks().get()));
  EXPECT_TRUE(Symbole::HatRichtung(Symbole::SternHalb().get()));
  EXPECT_FALSE(Symbole::HatRichtung(Symbole::ChevronOben().get()));
  EXPECT_FALSE(Symbole::HatRichtung(nullptr));
  const auto kopie = graphics::PathGeometry::Parse(Symbole::Pfaddaten(10));  // PfeilLinks' text
  EXPECT_FALSE(Symbole::HatRichtung(kopie.get()));
  int mitRichtung = 0;
  for (const auto& g : Symbole::Alle()) mitRichtung += Symbole::HatRichtung(g.get());
  EXPECT_EQ(mitRichtung, 5);
}

TEST(Symbole, BogenBeiDreiGroessen) {
  // Ten icons a row, one band per size; each cell 4 pixels wider than the icon.
  const int groessen[] = {16, 24, 32};
  int hoehe = 0;
  for (int g : groessen) hoehe += 7 * (g + 4);
  raster::PixelFlaeche bild(10 * 36, hoehe);
  for (auto& p : bild.get_Pixel()) p = 0xFFFFFFFFu;
  raster::Rasterisierer r;
  const auto tinte = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 30, 30, 30});
  int y0 = 0;
  for (int g : groessen) {
    graphics::DrawingContext dc;
    for (std::size_t i = 0; i < Symbole::Anzahl; ++i) {
      const double s = g / 16.0;
      dc.PushTransform({s, 0, 0, s, static_cast<double>((i % 10) * 36 + 2), static_cast<double>(y0 + (i / 10) * (g + 4) + 2)});
      dc.DrawGeometry(tinte, nullptr, Symbole::Alle()[i]);
      dc.Pop();
    }
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
    y0 += 7 * (g + 4);
  }
  // The middle of the filled square (Anhalten, number 34) at 32 pixels is ink.
  const int y32 = 7 * 20 + 7 * 28 + 3 * 36 + 2 + 16, x34 = 4 * 36 + 2 + 16;
  EXPECT_EQ(bild.get_Pixel()[static_cast<std::size_t>(y32 * 360 + x34)],
            raster::PixelFlaeche::Vormultipliziert({255, 30, 30, 30}));
  EXPECT_TRUE(graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/tests/ui/controls/symbole.png", 360,
                                          hoehe, bild.get_Pixel()));
}

}  // namespace
}  // namespace ostrel::ui
