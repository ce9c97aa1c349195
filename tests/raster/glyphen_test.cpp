// Glyph runs: the quarter-pixel snapping of cached masks, the cache's budget and keys,
// colour layers and bitmaps, and outlines for large or rotated text.

#include <gtest/gtest.h>

#include <algorithm>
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

// Runs ask for the same few glyphs again and again, and between runs for another
// typeface or scale: every answer is the mask of the very key asked for, also where two
// glyphs share a slot of the run's short list (1 and 17), after a change of typeface at
// the same scale, and while a small budget evicts entries between the questions.
TEST(Glyphencache, WiederholteFragenBekommenDieMaskeIhresSchluessels) {
  const auto a = std::make_shared<const Testschrift>();
  const auto b = std::make_shared<const Testschrift>();
  struct Frage {
    std::shared_ptr<const Testschrift> schrift;
    std::uint32_t glyphe;
    std::int32_t stufe;
    double s;
  };
  const std::vector<Frage> fragen = {
      {a, Testschrift::Kasten, 0, 0.016}, {a, Testschrift::Kasten, 1, 0.016}, {a, 17, 0, 0.016},
      {a, Testschrift::Kasten, 2, 0.016}, {a, Testschrift::Kasten, 3, 0.016}, {a, Testschrift::Kasten, 1, 0.016},
      {a, Testschrift::Kasten, 0, 0.016}, {b, Testschrift::Kasten, 0, 0.016}, {a, Testschrift::Kasten, 0, 0.02},
      {a, Testschrift::Leer, 3, 0.02},    {a, Testschrift::Kasten, 0, 0.016}, {a, Testschrift::Kasten, 3, 0.016},
      {b, Testschrift::Kasten, 1, 0.016}, {b, 17, 0, 0.016},                  {a, Testschrift::Kasten, 1, 0.016},
  };
  for (const std::int64_t budget : {Glyphencache::Standardbudget, std::int64_t{500}}) {
    SCOPED_TRACE(budget);
    Glyphencache cache(budget);
    // The least recently used order the cache must keep, front first, with each size.
    std::vector<std::pair<std::size_t, std::int64_t>> modell;
    std::int64_t belegt = 0;
    for (int runde = 0; runde < 3; ++runde)
      for (std::size_t i = 0; i < fragen.size(); ++i) {
        const Frage& f = fragen[i];
        SCOPED_TRACE(i);
        const GlyphMaske* m = i % 2 ? cache.Hole(f.schrift, f.glyphe, f.stufe, f.s, -f.s)
                                    : cache.Hole(f.schrift, f.glyphe, f.stufe, f.s, -f.s,
                                                 Glyphencache::EinheitenJeEm(*f.schrift));
        Glyphencache frisch;
        const GlyphMaske* soll = frisch.Hole(f.schrift, f.glyphe, f.stufe, f.s, -f.s);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(soll, nullptr);
        EXPECT_EQ(m->Schluessel.Schrift, f.schrift);
        EXPECT_EQ(m->Schluessel.Glyphe, f.glyphe);
        EXPECT_EQ(m->Schluessel.StufeX, f.stufe);
        EXPECT_EQ(m->Schluessel.Sx, f.s);
        EXPECT_EQ(m->Bytes, soll->Bytes);
        EXPECT_EQ(m->X, soll->X);
        EXPECT_EQ(m->Breite, soll->Breite);
        const std::int64_t groesse = std::int64_t(soll->Bytes.size()) + Glyphencache::Eintragskosten;
        std::size_t k = 0;
        while (k < modell.size() && !(fragen[modell[k].first].schrift == f.schrift &&
                                      fragen[modell[k].first].glyphe == f.glyphe &&
                                      fragen[modell[k].first].stufe == f.stufe && fragen[modell[k].first].s == f.s))
          ++k;
        if (k < modell.size()) {
          std::rotate(modell.begin(), modell.begin() + std::ptrdiff_t(k), modell.begin() + std::ptrdiff_t(k) + 1);
        } else {
          while (!modell.empty() && belegt + groesse > budget) {
            belegt -= modell.back().second;
            modell.pop_back();
          }
          modell.insert(modell.begin(), {i, groesse});
          belegt += groesse;
        }
        EXPECT_EQ(cache.get_Anzahl(), modell.size());
        EXPECT_EQ(cache.get_Belegt(), belegt);
      }
  }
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
