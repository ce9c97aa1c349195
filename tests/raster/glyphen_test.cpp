// Glyph runs: the quarter-pixel snapping of cached masks, the cache's budget and keys,
// colour layers and bitmaps, and outlines for large or rotated text.

#include <gtest/gtest.h>

#include <cmath>

#include "raster/glyphencache.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/testschrift.h"
#include "tests/raster/hilfe.h"

namespace ostrel::raster {
namespace {

using namespace test;
using graphics::test::FremdeSchrift;
using graphics::test::Testschrift;

const BrushPtr Schwarz = Farbe(255, 0, 0, 0);

std::shared_ptr<const GlyphRun> Lauf(TypefacePtr s, std::uint32_t glyphe, double em, double x, double y) {
  const std::uint32_t ids[] = {glyphe};
  const Point lagen[] = {{0, 0}};
  return std::make_shared<const GlyphRun>(std::move(s), ids, lagen, em, x, y);
}

DrawingCommand Text(std::shared_ptr<const GlyphRun> lauf, BrushPtr pinsel = Schwarz) {
  DrawingCommand c;
  c.Kind = DrawingCommandKind::DrawGlyphRun;
  c.GlyphRun = std::move(lauf);
  c.Brush = std::move(pinsel);
  return c;
}

std::vector<std::uint32_t> Male(Rasterisierer& r, std::vector<DrawingCommand> befehle, int w = 32, int h = 32) {
  PixelFlaeche f(w, h);
  r.Zeichne(*Liste(std::move(befehle)), f, f.get_Gesamt(), 1);
  return {f.get_Pixel().begin(), f.get_Pixel().end()};
}

TEST(Glyphen, ViertelpixelDerUrspruenge) {
  // The box glyph at 10 px per em spans 1 .. 6 px right of its origin.
  const auto schrift = std::make_shared<const Testschrift>();
  struct Fall {
    double x;
    double gleichWie;  // the snapped origin
  };
  for (const Fall f : {Fall{10.1, 10.0}, Fall{10.2, 10.25}, Fall{10.9, 11.0}}) {
    Rasterisierer r;
    const auto a = Male(r, {Text(Lauf(schrift, Testschrift::Kasten, 10, f.x, 20))});
    Rasterisierer ohne(nullptr);
    const auto b = Male(ohne, {Text(Lauf(schrift, Testschrift::Kasten, 10, f.gleichWie, 20))});
    EXPECT_EQ(a, b) << f.x;
  }
  Rasterisierer r;
  EXPECT_NE(Male(r, {Text(Lauf(schrift, Testschrift::Kasten, 10, 10.1, 20))}),
            Male(r, {Text(Lauf(schrift, Testschrift::Kasten, 10, 10.2, 20))}));
  // Rows snap to whole pixels: 20.5 to 21, 20.49 to 20.
  Rasterisierer ohne(nullptr);
  EXPECT_EQ(Male(r, {Text(Lauf(schrift, Testschrift::Kasten, 10, 10, 20.5))}),
            Male(ohne, {Text(Lauf(schrift, Testschrift::Kasten, 10, 10, 21))}));
  EXPECT_EQ(Male(r, {Text(Lauf(schrift, Testschrift::Kasten, 10, 10, 20.49))}),
            Male(ohne, {Text(Lauf(schrift, Testschrift::Kasten, 10, 10, 20))}));
}

TEST(Glyphencache, BudgetSchluesselUndGrenzen) {
  auto schrift = std::make_shared<const Testschrift>();
  Glyphencache cache(Glyphencache::Standardbudget);
  EXPECT_NE(cache.Hole(schrift, Testschrift::Kasten, 0, 0.016, -0.016), nullptr);
  EXPECT_EQ(cache.Hole(schrift, Testschrift::Kasten, 0, 0.3, -0.3), nullptr) << "300 px per em: outline";
  const GlyphMaske* leer = cache.Hole(schrift, Testschrift::Leer, 0, 0.016, -0.016);
  ASSERT_NE(leer, nullptr);
  EXPECT_EQ(leer->Breite, 0);
  EXPECT_EQ(cache.get_Anzahl(), 2u);
  const GlyphMaske* kasten = cache.Hole(schrift, Testschrift::Kasten, 0, 0.016, -0.016);
  EXPECT_EQ(cache.get_Belegt(), static_cast<std::int64_t>(kasten->Bytes.size()) + 2 * 128);
  // The key keeps the typeface alive until the entry leaves.
  std::weak_ptr<const Testschrift> schwach = schrift;
  schrift.reset();
  EXPECT_FALSE(schwach.expired());
  cache.Leere();
  EXPECT_TRUE(schwach.expired());
  EXPECT_EQ(cache.get_Belegt(), 0);

  Glyphencache null(0);
  const auto s2 = std::make_shared<const Testschrift>();
  EXPECT_NE(null.Hole(s2, Testschrift::Kasten, 0, 0.016, -0.016), nullptr);
  EXPECT_EQ(null.get_Anzahl(), 0u);
}

TEST(Glyphencache, FremdeSchriftZaehlt1000Einheiten) {
  auto echt = std::make_shared<Testschrift>(2048);
  Glyphencache cache;
  EXPECT_EQ(cache.Hole(echt, Testschrift::Kasten, 0, 0.2, -0.2), nullptr) << "0.2 × 2048 > 256";
  const auto fremd = std::make_shared<const FremdeSchrift>();
  EXPECT_NE(cache.Hole(fremd, 7, 0, 0.2, -0.2), nullptr) << "0.2 × 1000 ≤ 256";
}

TEST(Glyphen, GedrehtUndGrossAusDemUmriss) {
  const auto schrift = std::make_shared<const Testschrift>();
  Rasterisierer r;
  DrawingCommand d = Verschiebe(Matrix{0.8, 0.6, -0.6, 0.8, 0, 0});
  const auto a = Male(r, {d, Text(Lauf(schrift, Testschrift::Kasten, 20, 10, 20)), Pop()});
  EXPECT_EQ(r.get_Glyphencache()->get_Anzahl(), 0u);
  int teil = 0;
  for (auto p : a) teil += p != 0 && p != 0xFF000000u;
  EXPECT_GT(teil, 0);
  Male(r, {Text(Lauf(schrift, Testschrift::Kasten, 300, 0, 300))}, 8, 8);
  EXPECT_EQ(r.get_Glyphencache()->get_Anzahl(), 0u);
}

TEST(Glyphen, FarbebenenUndFarbbild) {
  const auto schrift = std::make_shared<const Testschrift>();
  Rasterisierer r;
  // Layers at 10 px per em: the red square 0 .. 8 px, then the run's (blue) brush on
  // 12 .. 14 px (shifted by 1000 units), both above the baseline at y = 20.
  const auto px = Male(r, {Text(Lauf(schrift, Testschrift::Ebenen, 10, 0, 20), Farbe(255, 0, 0, 255))});
  EXPECT_EQ(px[15 * 32 + 4], 0xFFFF0000u);
  EXPECT_EQ(px[17 * 32 + 13], 0xFF0000FFu);
  // The colour bitmap of 2 × 2 over the em square of 16 px: red top left, blue bottom left.
  const auto bild = Male(r, {Text(Lauf(schrift, Testschrift::Bildglyphe, 16, 0, 16))});
  EXPECT_EQ(bild[2 * 32 + 2], 0xFFFF0000u);
  EXPECT_EQ(bild[13 * 32 + 2], 0xFF0000FFu);
  EXPECT_EQ(bild[2 * 32 + 13], 0xFF00FF00u);
}

}  // namespace
}  // namespace ostrel::raster
