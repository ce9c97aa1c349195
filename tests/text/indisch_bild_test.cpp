// Devanagari, Bengali and Tamil words drawn as shaped here (upper row of each pair) and as
// hb-shape shapes them (lower row), compared with the golden picture, which shows the
// listed differences of hb_vergleich_test.cpp as what they are.

#include <gtest/gtest.h>

#include "fonts/glyph_bounds_reader.h"
#include "graphics/zeichenliste.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/text/formung_hilfen.h"
#include "text/text_shaper.h"
#include "text/umriss_sammler.h"

namespace ostrel::text {
namespace {

// Font units to pixels at one glyph's pen position, y down.
class Versetzt final : public fonts::IQuadraticGlyphOutlineSink {
 public:
  Versetzt(UmrissSammler& ziel, double x, double y, double s) : ziel_(ziel), x_(x), y_(y), s_(s) {}
  void MoveTo(double x, double y) override { ziel_.MoveTo(X(x), Y(y)); }
  void LineTo(double x, double y) override { ziel_.LineTo(X(x), Y(y)); }
  void QuadraticTo(double cx, double cy, double x, double y) override { ziel_.QuadraticTo(X(cx), Y(cy), X(x), Y(y)); }
  void CubicTo(double ax, double ay, double bx, double by, double x, double y) override {
    ziel_.CubicTo(X(ax), Y(ay), X(bx), Y(by), X(x), Y(y));
  }
  void Close() override { ziel_.Close(); }

 private:
  double X(double x) const { return x_ + x * s_; }
  // Font outlines have y pointing up, the picture has it pointing down, hence the minus: with a
  // baseline at 45 and s = 0.036, a point at y = 500 lands at 45 - 18 = 27.
  double Y(double y) const { return y_ - y * s_; }
  UmrissSammler& ziel_;
  double x_, y_, s_;
};

// Appends one row's outlines to sammler, walking the glyphs in visual order from x along the
// baseline; x and grundlinie are pixels, s is pixels per font unit.
void Zeile(const fonts::GlyphBoundsReader& umrisse, const std::vector<ShapedGlyph>& glyphen, double x, double grundlinie,
           double s, UmrissSammler& sammler) {
  double stift = x;
  for (const auto& g : glyphen) {
    // The offsets move this glyph alone and never enter stift, so a shifted mark leaves the glyphs
    // after it in place.
    Versetzt v(sammler, stift + g.XOffset * s, grundlinie - g.YOffset * s, s);
    umrisse.TryGetOutline(g.Glyph, v);
    // The pen advances whatever TryGetOutline returned, so a space still takes its room.
    stift += g.XAdvance * s;
  }
}

TEST(IndischeSilbenBild, OursBesideHarfBuzz) {
  const struct {
    const char* datei;
    const char* text;
    const char* merkmale;
  } zeilen[] = {
      {"NotoSansDevanagari-Regular.ttf", "नमस्ते हिन्दी र्कि र्की र्कं र्के कर्म क्‍ष क्", "-rvrn,-pref,-init,-liga,-rlig,-rclt,-curs,-kern"},
      {"NotoSansBengali-Regular.ttf", "বাংলা কো র্কি র্কো ক্য ক্ শ্রী", "-rvrn,-pref,-init,-liga,-rlig,-rclt,-curs,-kern,-abvf"},
      {"NotoSansTamil-Regular.ttf", "வணக்கம் கொ கௌ ஸ்ரீ நன்றி", "-rvrn,-pref,-init,-liga,-rlig,-rclt,-curs,-kern,-abvf"},
  };
  constexpr int Breite = 900, ZeilenHoehe = 60;
  UmrissSammler sammler;
  int zeile = 0;
  for (const auto& z : zeilen) {
    const std::string pfad = std::string("/usr/share/fonts/truetype/noto/") + z.datei;
    const auto font = test::LadeSchrift(pfad);
    ASSERT_TRUE(font) << "Schrift fehlt (tools/setup): " << pfad;
    const auto umrisse = fonts::GlyphBoundsReader::Create(font);
    const double s = 36.0 / font->UnitsPerEm();
    // zeile counts rows, not fonts: it goes up once here and once for the hb-shape row, giving
    // baselines 45 and 105 for the first font, 165 and 225 for the second.
    Zeile(umrisse, TextShaper::ShapeVisual(test::Codepunkte(z.text), font, 0, true), 10, 45.0 + ZeilenHoehe * zeile++, s,
          sammler);
    Zeile(umrisse, test::HbShape(pfad, z.text, z.merkmale, "ltr"), 10, 45.0 + ZeilenHoehe * zeile++, s, sammler);
  }
  graphics::DrawingCommand c;
  c.Kind = graphics::DrawingCommandKind::DrawGeometry;
  c.Brush = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 20, 20, 20});
  // All rows were gathered in the one sammler, so a single geometry drawn by a single command
  // holds the whole picture.
  c.Geometry = sammler.Baue();
  const graphics::DrawingList liste(std::vector<graphics::DrawingCommand>{c});
  // Three fonts give six rows, so 6 * 60 + 10 = 370 pixels.
  const int hoehe = ZeilenHoehe * zeile + 10;
  raster::PixelFlaeche flaeche(Breite, hoehe);
  // Opaque white is also the value that the ink check below takes for an empty pixel; change both
  // together.
  for (auto& p : flaeche.get_Pixel()) p = 0xFFFFFFFF;
  raster::Rasterisierer r;
  r.Zeichne(liste, flaeche, {0, 0, Breite, hoehe}, 1);
  EXPECT_TRUE(graphics::test::GleichSollbild("text/indische_silben", Breite, hoehe, flaeche.get_Pixel()));
  // Something was drawn in every row.
  for (int i = 0; i < zeile; ++i) {
    // Guards against a blank row that a golden picture recorded just as blank would let pass. Row
    // i covers y from 60 * i up to, but not including, 60 * (i + 1), and the search stops at the
    // first pixel that is not white.
    bool tinte = false;
    for (int y = ZeilenHoehe * i; y < ZeilenHoehe * (i + 1) && !tinte; ++y)
      for (int x = 0; x < Breite && !tinte; ++x) tinte = flaeche.get_Pixel()[static_cast<std::size_t>(y * Breite + x)] != 0xFFFFFFFF;
    EXPECT_TRUE(tinte) << "Zeile " << i;
  }
}

}  // namespace
}  // namespace ostrel::text
