/*
 * Pins the surface's contract: which sizes it takes, how a colour is packed into a premultiplied
 * word, and how pixel rectangles intersect. The rectangle cases matter beyond the surface itself,
 * since drawing regions are given as such rectangles and cut to the surface. The last test shows
 * that a bitmap can hold the surface's own pixel memory.
 */
#include "raster/pixel_flaeche.h"

#include <gtest/gtest.h>

#include "tests/graphics/erwarte.h"

namespace ostrel::raster {
namespace {

using graphics::Color;
using graphics::test::ErwarteFehler;

// The limit is inclusive: 15360 × 8640 passes and one more row fails. 65536 × 65536 is 2^32, which
// wraps to 0 in 32 bits, so the product must be formed in a wider type. The error names "breite"
// even when the height is at fault.
TEST(PixelFlaeche, SizesUpToTheLimitAreAcceptedAndNewSurfacesAreTransparent) {
  const PixelFlaeche leer(0, 0);
  EXPECT_TRUE(leer.get_Pixel().empty());
  EXPECT_EQ(leer.get_Gesamt(), (PixelRechteck{0, 0, 0, 0}));
  EXPECT_TRUE(leer.get_Gesamt().get_IstLeer());
  const PixelFlaeche gross(15360, 8640);
  EXPECT_EQ(gross.get_Pixel().size(), 15360u * 8640u);
  EXPECT_EQ(gross.get_Pixel()[12345], 0u);
  EXPECT_EQ(gross.get_Gesamt(), (PixelRechteck{0, 0, 15360, 8640}));
  struct Fall {
    std::int32_t breite, hoehe;
    const char* meldung;
  };
  for (const Fall& f : {Fall{15360, 8641, "Unzulässige Flächengrösse 15360 × 8641."},
                        Fall{-1, 10, "Unzulässige Flächengrösse -1 × 10."},
                        Fall{10, -1, "Unzulässige Flächengrösse 10 × -1."},
                        Fall{65536, 65536, "Unzulässige Flächengrösse 65536 × 65536."}})
    ErwarteFehler<BereichsFehler>([&] { PixelFlaeche(f.breite, f.hoehe); }, f.meldung, "breite");
}

TEST(PixelFlaeche, VormultipliziertRoundsHalvesUp) {
  struct Fall {
    Color farbe;
    std::uint32_t wort;
  };
  for (const Fall& f : {Fall{{0, 255, 128, 7}, 0},
                        Fall{{255, 1, 2, 3}, 0xFF010203u},
                        Fall{{128, 255, 0, 1}, 0x80800001u},  // (255·128 + 127) / 255 = 128, (1·128 + 127) / 255 = 1
                        Fall{{1, 255, 128, 127}, 0x01010100u}})
    EXPECT_EQ(PixelFlaeche::Vormultipliziert(f.farbe), f.wort) << f.farbe.ToString();
  // The packing must stay usable in constant expressions.
  static_assert(PixelFlaeche::Vormultipliziert({255, 10, 20, 30}) == 0xFF0A141Eu);
}

// Rectangles that merely touch, and those of negative width, give the all-zero rectangle, so empty
// results compare equal. In the second case the right edge is −5 + 8 = 3 and the bottom is cut
// from 22 to 10, which leaves 3 × 8.
TEST(PixelFlaeche, IntersectionsAreAllZeroWhenEmpty) {
  const PixelRechteck a{0, 0, 10, 10};
  EXPECT_EQ(a.Schnitt({10, 0, 5, 5}), (PixelRechteck{}));
  EXPECT_EQ(a.Schnitt({-5, 2, 8, 20}), (PixelRechteck{0, 2, 3, 8}));
  EXPECT_EQ(a.Schnitt({3, 3, -2, 4}), (PixelRechteck{}));
  // Edges far out do not overflow.
  const PixelRechteck weit{2'000'000'000, 0, 2'000'000'000, 5};
  EXPECT_EQ(weit.Schnitt({2'100'000'000, 0, 10, 10}), (PixelRechteck{2'100'000'000, 0, 10, 5}));
  // The right edge does not fit in 32 bits and has to be returned in a wider type.
  EXPECT_EQ(weit.get_Rechts(), 4'000'000'000);
}

TEST(PixelFlaeche, RectanglesAreValuesWithTheRecordForm) {
  EXPECT_EQ((PixelRechteck{1, 2, 3, 4}).ToString(),
            "PixelRechteck { X = 1, Y = 2, Breite = 3, Hoehe = 4, Rechts = 4, Unten = 6, IstLeer = False }");
  EXPECT_EQ((PixelRechteck{0, 0, 0, 4}).ToString(),
            "PixelRechteck { X = 0, Y = 0, Breite = 0, Hoehe = 4, Rechts = 0, Unten = 4, IstLeer = True }");
  EXPECT_EQ(std::hash<PixelRechteck>{}({1, 2, 3, 4}), std::hash<PixelRechteck>{}({1, 2, 3, 4}));
  EXPECT_NE((PixelRechteck{1, 2, 3, 4}), (PixelRechteck{1, 2, 4, 3}));
}

// The pixel is written after the bitmap was made, so it only shows up if both hold the same
// memory.
TEST(PixelFlaeche, ABitmapCanShowTheSurfaceWithoutCopying) {
  PixelFlaeche f(2, 1);
  const graphics::BitmapSource bild(2, 1, f.GeteiltePixel(), 96, 96);
  f.get_Pixel()[1] = 0xFF00FF00u;
  EXPECT_EQ(bild.get_Pixels()[1], 0xFF00FF00u);
}

}  // namespace
}  // namespace ostrel::raster
