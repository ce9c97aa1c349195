// Two rasterisers on two threads share one gradient brush and one bitmap: the colour
// table, the bitmap levels and the mesh index are built on first use by whichever
// thread comes first and read by both. ThreadSanitizer runs this test.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "raster/rasterisierer.h"
#include "tests/raster/hilfe.h"

namespace ostrel::raster {
namespace {

using namespace test;

TEST(Faeden, ZweiRasterisiererTeilenPinselUndBild) {
  const std::vector<GradientStop> stops = {{0, {255, 0, 0, 0}}, {1, {255, 255, 255, 255}}};
  const auto verlauf = std::make_shared<const LinearGradientBrush>(stops, Point{0, 0}, Point{64, 64});
  const auto netz = std::make_shared<const MeshGradientBrush>(std::vector<MeshTriangle>{
      {{0, 0}, {255, 255, 0, 0}, {64, 0}, {255, 0, 255, 0}, {0, 64}, {255, 0, 0, 255}}});
  std::vector<std::uint32_t> px(97 * 61);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  const auto bild = BitmapSource::Create(97, 61, px, 96, 96);
  const auto liste = Liste({Fuellung(verlauf, PathGeometry::Ellipse(32, 32, 30, 20)),
                            Fuellung(netz, Kasten(0, 40, 30, 64)),
                            Bild(bild, {2, 2, 20, 13}, BitmapScalingMode::HighQuality),
                            Bild(bild, {30, 2, 7, 5}, BitmapScalingMode::Unspecified)});
  std::vector<std::uint32_t> ergebnis[2];
  std::thread faeden[2];
  for (int t = 0; t < 2; ++t)
    faeden[t] = std::thread([&, t] {
      Rasterisierer r;
      PixelFlaeche f(64, 64);
      for (int i = 0; i < 20; ++i) r.Zeichne(*liste, f, f.get_Gesamt(), 1);
      ergebnis[t].assign(f.get_Pixel().begin(), f.get_Pixel().end());
    });
  for (auto& f : faeden) f.join();
  EXPECT_EQ(ergebnis[0], ergebnis[1]);
}

}  // namespace
}  // namespace ostrel::raster
