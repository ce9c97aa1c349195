// A picture drawn in pieces: every tiling of the surface into clip rectangles must give
// the bytes of one draw of the whole, at whole and fractional scales. A renderer draws
// only its dirty rectangles and shows them beside pixels of earlier frames, so a pixel
// must not depend on the rectangle it was drawn under: not through the accumulation's
// origin or bands, the clip masks, the layers, the samplers or the glyph positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/stift.h"
#include "graphics/zeichenkontext.h"
#include "raster/rasterisierer.h"
#include "tests/raster/hilfe.h"
#include "tests/raster/umrissschrift.h"

namespace ostrel::raster {
namespace {

using namespace test;

constexpr int B = 96, H = 72;

std::shared_ptr<const Umrissschrift> GeteilteSchrift() {
  static const auto schrift = std::make_shared<const Umrissschrift>(DejaVuUmrisse());
  return schrift;
}

DrawingCommand Text(const std::u32string& text, double em, double x, double y, BrushPtr pinsel) {
  std::vector<std::uint32_t> ids;
  std::vector<Point> lagen;
  GeteilteSchrift()->Setze(text, em, ids, lagen);
  DrawingCommand c;
  c.Kind = DrawingCommandKind::DrawGlyphRun;
  c.GlyphRun = std::make_shared<const GlyphRun>(GeteilteSchrift(), ids, lagen, em, x, y);
  c.Brush = std::move(pinsel);
  return c;
}

GeometryPtr Stern(double cx, double cy, double r) {
  PathBuilder b;
  for (int i = 0; i < 10; ++i) {
    const double w = i * 0.6283185307179586, l = i % 2 ? r * 0.45 : r;
    if (i == 0)
      b.MoveTo(cx + l * std::sin(w), cy - l * std::cos(w));
    else
      b.LineTo(cx + l * std::sin(w), cy - l * std::cos(w));
  }
  b.Close();
  return b.Build(FillRule::EvenOdd);
}

GeometryPtr Bogen() {
  PathBuilder b;
  b.MoveTo(4.3, 60.7);
  b.CubicTo(20, 10, 60, 80, 91.6, 8.2);
  b.QuadraticTo(70, 50, 40.5, 66.6);
  return b.Build(FillRule::Nonzero);
}

struct Szene {
  const char* name;
  std::vector<DrawingCommand> befehle;
};

std::vector<Szene> Szenen() {
  const BrushPtr halb = Farbe(150, 20, 90, 140), blau = Farbe(255, 30, 60, 220), dunkel = Farbe(255, 20, 20, 30);
  const GradientStop stops[] = {{0, {255, 30, 90, 200}}, {0.45, {170, 250, 200, 40}}, {1, {255, 200, 20, 60}}};
  const BrushPtr linear = std::make_shared<const LinearGradientBrush>(stops, Point{3, 5}, Point{80, 61});
  const BrushPtr radial = std::make_shared<const RadialGradientBrush>(stops, Point{50, 30}, Point{42, 24}, 38, 26);
  std::vector<std::uint32_t> px(12 * 9);
  for (std::size_t i = 0; i < px.size(); ++i)
    px[i] = i % 5 == 0 ? 0x80402010u
                       : 0xFF000000u | std::uint32_t(i * 2) << 16 | std::uint32_t(255 - i) << 8 | std::uint32_t(i * 7 % 256);
  const auto bild = BitmapSource::Create(12, 9, px, 96, 96);
  const auto stift = std::make_shared<const Pen>(blau, 2.7);
  const double striche[] = {3, 1.5};
  const auto gestrichelt = std::make_shared<const Pen>(Farbe(200, 200, 40, 40), 1.3, PenLineJoin::Round,
                                                       PenLineCap::Round, 10, striche, 0.4);
  DrawingContext weich;
  weich.DrawGeometry(Farbe(255, 255, 255, 255), nullptr, PathGeometry::Ellipse(48, 36, 40, 28));
  weich.DrawRectangle(Farbe(90, 0, 0, 0), nullptr, {0, 40.5, 96, 20});
  const auto weichInhalt = weich.Close();
  const Matrix gedreht{0.8, 0.6, -0.6, 0.8, 40.25, -12.7};
  return {
      {"Pfade", {Fuellung(halb, Stern(30.3, 33.7, 29.1)), Fuellung(nullptr, Bogen(), stift),
                 Fuellung(Farbe(120, 240, 120, 0), PathGeometry::RoundedRectangle({41.2, 9.9, 50.5, 51.3}, 9, 6)),
                 Verschiebe(gedreht), Fuellung(blau, Kasten(10.1, 10.3, 47.7, 30.9), gestrichelt), Pop()}},
      {"Glyphenlauf",
       {Text(U"Ostrel Studio wird installiert", 9.7, 1.3, 14.6, dunkel),
        Text(U"Größe: 1,2 GB", 13.3, 4.6, 33.2, halb), Text(U"&g@", 41, 3.2, 70.1, blau),
        Verschiebe(gedreht), Text(U"Kürzel", 12, 0.5, 40.5, dunkel), Pop()}},
      {"Verlauf", {Fuellung(linear, PathGeometry::Ellipse(47.3, 35.1, 44.2, 31.7)), Fuellung(radial, Bogen()),
                   Fuellung(linear, Kasten(0, 0, B, 6)), Fuellung(radial, Kasten(60, 40, B, H))}},
      {"Bild", {Bild(bild, {3.4, 2.2, 60.3, 41.7}, BitmapScalingMode::Linear),
                Bild(bild, {50, 40, 12, 9}, BitmapScalingMode::NearestNeighbor), Verschiebe(gedreht),
                Bild(bild, {2, 20, 40, 30}, BitmapScalingMode::HighQuality), Pop()}},
      {"Clips und Ebenen",
       {Clip(PathGeometry::RoundedRectangle({4.5, 3.3, 86.1, 62.9}, 14, 11)),
        Schiebe(DrawingCommandKind::PushOpacity, 0.6), Fuellung(linear, Kasten(0, 0, B, H)),
        Clip(PathGeometry::Ellipse(50.2, 36.1, 30.7, 22.4)), Fuellung(blau, Stern(50, 36, 33)), Pop(),
        Fuellung(halb, Kasten(0, 50.5, B, H)), Pop(),
        Schiebe(DrawingCommandKind::PushOpacityMask, 1, BlendMode::Normal,
                std::make_shared<const OpacityMask>(weichInhalt, true)),
        Fuellung(radial, Stern(60, 40, 30)), Text(U"Maske", 15, 8, 60, dunkel), Pop(),
        Schiebe(DrawingCommandKind::PushBlendMode, 1, BlendMode::Multiply), Fuellung(halb, Bogen()), Pop(), Pop()}},
  };
}

// Tilings of a surface of w × h: the cuts in x and in y, each run from 0 to the side.
struct Teilung {
  const char* name;
  std::vector<int> (*schnitte)(int seite, bool senkrecht);
};

std::vector<int> Gleich(int seite, int schritt) {
  std::vector<int> s;
  for (int i = 0; i < seite; i += schritt) s.push_back(i);
  s.push_back(seite);
  return s;
}

const Teilung Teilungen[] = {
    {"Kacheln 17 x 13", [](int seite, bool senkrecht) { return Gleich(seite, senkrecht ? 13 : 17); }},
    {"Zeilen", [](int seite, bool senkrecht) { return senkrecht ? Gleich(seite, 1) : std::vector<int>{0, seite}; }},
    {"Spalten 3", [](int seite, bool senkrecht) { return senkrecht ? std::vector<int>{0, seite} : Gleich(seite, 3); }},
    // Uneven cuts, some a band of 32 rows off the top.
    {"ungleich", [](int seite, bool) {
       std::vector<int> s{0};
       for (int d : {1, 30, 2, 33, 5, 31, 64, 7})
         if (s.back() + d < seite) s.push_back(s.back() + d);
       s.push_back(seite);
       return s;
     }},
};

struct Fall {
  double skalierung;
  bool glyphencache;
};

void PrintTo(const Fall& f, std::ostream* aus) {
  *aus << "scale " << f.skalierung << (f.glyphencache ? ", glyph cache" : ", outlines");
}

class Teilbild : public ::testing::TestWithParam<Fall> {};

TEST_P(Teilbild, GleichDemGanzenBild) {
  const double s = GetParam().skalierung;
  const bool cache = GetParam().glyphencache;
  const int w = static_cast<int>(B * s), h = static_cast<int>(H * s);
  const auto neu = [&] {
    return cache ? std::make_unique<Rasterisierer>() : std::make_unique<Rasterisierer>(nullptr);
  };
  // One rasteriser for all pieces, so that what it keeps between draws is tried as well.
  const auto stuecke = neu();
  for (const Szene& szene : Szenen()) {
    const auto liste = Liste(szene.befehle);
    PixelFlaeche ganz(w, h);
    Fuelle(ganz, 0xFFF4F0E8u);
    neu()->Zeichne(*liste, ganz, ganz.get_Gesamt(), s);
    if (s == 1.5 && cache) Png(std::string("teilbild_") + szene.name, ganz);
    for (const Teilung& t : Teilungen) {
      PixelFlaeche teile(w, h);
      Fuelle(teile, 0xFFF4F0E8u);
      const std::vector<int> xs = t.schnitte(w, false), ys = t.schnitte(h, true);
      for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i)
          stuecke->Zeichne(*liste, teile, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, s);
      std::size_t anders = 0, erster = teile.get_Pixel().size();
      for (std::size_t k = 0; k < teile.get_Pixel().size(); ++k)
        if (teile.get_Pixel()[k] != ganz.get_Pixel()[k]) {
          ++anders;
          erster = std::min(erster, k);
        }
      EXPECT_EQ(anders, 0u) << szene.name << ", " << t.name << ": first at (" << erster % std::size_t(w) << ", "
                            << erster / std::size_t(w) << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Skalierungen, Teilbild,
                         ::testing::Values(Fall{1, true}, Fall{1.5, true}, Fall{2, true}, Fall{1.25, false},
                                           Fall{1.5, false}));

// A ring of rows draws each unwrapped part with its own row offset: the parts must give
// the rows of one draw of the whole.
TEST(Teilbild, RingzeilenGleichDemGanzenBild) {
  for (const Szene& szene : Szenen()) {
    const auto liste = Liste(szene.befehle);
    PixelFlaeche ganz(B, H), ring(B, H);
    Fuelle(ganz, 0xFFF4F0E8u);
    Fuelle(ring, 0xFFF4F0E8u);
    Rasterisierer().Zeichne(*liste, ganz, ganz.get_Gesamt(), 1.5);
    // Device rows 0 … 40 are kept in ring rows 31 … 71, the rest from row 0.
    constexpr int Oben = 41;
    Rasterisierer r;
    r.Zeichne(&*liste, &ring, {0, 0, B, Oben}, 1.5, -(H - Oben));
    r.Zeichne(&*liste, &ring, {0, Oben, B, H - Oben}, 1.5, Oben);
    for (int y = 0; y < H; ++y) {
      const int zeile = y < Oben ? y + H - Oben : y - Oben;
      ASSERT_TRUE(std::equal(ganz.get_Pixel().begin() + y * B, ganz.get_Pixel().begin() + (y + 1) * B,
                             ring.get_Pixel().begin() + zeile * B))
          << szene.name << ", row " << y;
    }
  }
}

// A typeface that counts the glyphs drawing asks for: every glyph drawn asks once for a
// colour bitmap, which it has none of.
class Zaehlschrift final : public graphics::Schriftbild {
 public:
  Zaehlschrift() : kasten_(Kasten(100, 0, 600, 700)) {}
  std::int32_t get_EinheitenJeEm() const noexcept override { return 1000; }
  bool TryGetGlyphOutline(std::uint32_t, GeometryPtr& umriss) const override {
    umriss = kasten_;
    return true;
  }
  bool TryGetFarbbild(std::uint32_t, double, graphics::Farbbild& bild) const override {
    ++gefragt;
    bild = {};
    return false;
  }
  mutable int gefragt = 0;

 protected:
  void SammleFarbebenen(std::uint32_t, std::vector<graphics::Farbebene>&) const override {}

 private:
  GeometryPtr kasten_;
};

// A run drawn once is passed over where it cannot meet the clip, and so is each of its
// glyphs, an internal run's too: a caret's dirty rectangle in a block of text costs the
// glyphs it meets. A run refilled in place, another transform and a run drawn for the
// first time are walked whole.
TEST(Teilbild, GlyphenAusserhalbDesClipsUebergangen) {
  const auto schrift = std::make_shared<const Zaehlschrift>();
  constexpr int Glyphen = 40;
  std::vector<std::uint32_t> ids(Glyphen, 1);
  std::vector<Point> lagen;
  for (int i = 0; i < Glyphen; ++i) lagen.push_back({10.0 * i, 0});
  const auto lauf = std::make_shared<const GlyphRun>(schrift, ids, lagen, 10, 0, 20);
  const auto intern = std::make_shared<GlyphRun>(Glyphen);
  intern->Setze(schrift, ids, lagen, 10, 0, 20);
  const auto text = [](GlyphRunPtr l) {
    DrawingCommand c;
    c.Kind = DrawingCommandKind::DrawGlyphRun;
    c.GlyphRun = std::move(l);
    c.Brush = Farbe(255, 0, 0, 0);
    return c;
  };
  const auto liste = Liste({text(lauf)}), interne = Liste({text(intern)});
  struct Fall {
    const char* name;
    std::shared_ptr<const DrawingList> liste;
    PixelRechteck clip;
    double skalierung;
    int gefragt;
  };
  // Glyph i covers x 10 i + 1 … 10 i + 6 and y 13 … 20.
  const Fall faelle[] = {
      {"ganz, zum ersten Mal", liste, {0, 0, 400, 40}, 1, Glyphen},
      {"ein Strich in Glyphe 5", liste, {54, 10, 2, 12}, 1, 1},
      {"zwischen zwei Glyphen", liste, {57, 10, 3, 12}, 1, 0},
      {"unter der Zeile", liste, {0, 30, 400, 10}, 1, 0},
      {"anderer Massstab", liste, {54, 10, 2, 12}, 2, Glyphen},
      {"intern", interne, {0, 0, 400, 40}, 1, Glyphen},
      {"intern, ein Strich", interne, {54, 10, 2, 12}, 1, 1},
  };
  Rasterisierer r;
  for (const Fall& fall : faelle) {
    PixelFlaeche f(800, 80);
    schrift->gefragt = 0;
    r.Zeichne(*fall.liste, f, fall.clip, fall.skalierung);
    EXPECT_EQ(schrift->gefragt, fall.gefragt) << fall.name;
  }
  // Refilled in place: the new glyphs are drawn where they are now.
  std::vector<Point> weiter;
  for (int i = 0; i < Glyphen; ++i) weiter.push_back({10.0 * i + 3, 30});
  intern->Setze(schrift, ids, weiter, 10, 0, 20);
  PixelFlaeche vorher(400, 60), nachher(400, 60);
  Rasterisierer().Zeichne(*interne, vorher, vorher.get_Gesamt(), 1);
  schrift->gefragt = 0;
  r.Zeichne(*interne, nachher, {0, 40, 400, 20}, 1);
  EXPECT_EQ(schrift->gefragt, Glyphen) << "neu gefüllt";
  EXPECT_TRUE(std::ranges::equal(vorher.get_Pixel().subspan(40 * 400), nachher.get_Pixel().subspan(40 * 400)));
  EXPECT_NE(std::ranges::count(nachher.get_Pixel(), 0u), 400 * 60);
}

}  // namespace
}  // namespace ostrel::raster
