#include <gtest/gtest.h>

#include <fstream>

#include "base/fehler.h"
#include "tests/ui/hosts/gezeigt_png.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui {
namespace {

void Male(raster::PixelFlaeche& f, const raster::PixelRechteck& r, std::uint32_t farbe) {
  const auto teil = r.Schnitt(f.get_Gesamt());
  for (int y = teil.Y; y < teil.get_Unten(); ++y) {
    for (int x = teil.X; x < teil.get_Rechts(); ++x) f.get_Pixel()[std::size_t(y) * f.get_Breite() + x] = farbe;
  }
}

TEST(HeadlessZeigen, RecordsEveryRectangleAndTheLastSurface) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  EXPECT_FALSE(test::SpeichereGezeigt(*fenster, "nichts"));
  auto flaeche = std::make_shared<raster::PixelFlaeche>(64, 48);
  Male(*flaeche, flaeche->get_Gesamt(), 0xFFF0F0F0);
  Male(*flaeche, {8, 8, 48, 12}, 0xFF0078D4);
  Male(*flaeche, {8, 28, 20, 12}, 0x80800000);  // half-transparent red, premultiplied
  const raster::PixelRechteck erst[] = {flaeche->get_Gesamt()};
  fenster->ZeigeBereiche(erst, flaeche);
  const raster::PixelRechteck dann[] = {{8, 8, 48, 12}, {0, 0, 1, 1}};
  auto zweite = std::make_shared<raster::PixelFlaeche>(2, 2);
  fenster->ZeigeBereiche(dann, zweite);
  fenster->ZeigeBereiche({}, flaeche);
  EXPECT_EQ(fenster->get_GezeigteBereiche(),
            (std::vector<raster::PixelRechteck>{flaeche->get_Gesamt(), {8, 8, 48, 12}, {0, 0, 1, 1}}));
  EXPECT_EQ(fenster->get_GezeigteFlaeche(), flaeche);
  EXPECT_EQ(fenster->get_AnzahlZeigeBereiche(), 3);
  EXPECT_THROW(fenster->ZeigeBereiche(erst, nullptr), NullArgumentFehler);
  ASSERT_TRUE(test::SpeichereGezeigt(*fenster, "headless_gezeigt"));
  std::ifstream png(std::string(OSTREL_BINARY_DIR) + "/headless_gezeigt.png", std::ios::binary);
  char kopf[8] = {};
  png.read(kopf, 8);
  EXPECT_EQ(std::string(kopf + 1, 3), "PNG");
}

}  // namespace
}  // namespace ostrel::ui
