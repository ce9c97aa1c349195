// Scenes for a person to look at, one PNG each: a user-interface panel with rounded
// borders and text, every kind of gradient, joins, caps and dashes, all sixteen blend
// modes, nested clips with an opacity mask, a bitmap at each scaling mode, and a whole
// application screen.
//
//   raster_szenen <folder>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/pfadbauer.h"
#include "graphics/zeichenkontext.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/raster/umrissschrift.h"

using namespace ostrel::graphics;
using ostrel::raster::PixelFlaeche;
using ostrel::raster::Rasterisierer;
using ostrel::raster::test::Umrissschrift;

namespace {

BrushPtr Farbe(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const SolidColorBrush>(Color{a, r, g, b});
}

// Shared by the scenes and set by main before the first of them; Text dereferences schrift, which
// is null until then.
std::string ordner = ".";
std::shared_ptr<const Umrissschrift> schrift;

// Draws the list over a surface filled with `grund` and writes it to the folder as <name>.png. w
// and h count pixels, not units of the list: at skala 2 a picture 700 pixels wide shows 350 units.
void Schreibe(const std::string& name, const DrawingList& liste, int w, int h, std::uint32_t grund, double skala = 1) {
  PixelFlaeche f(w, h);
  // The background has to be in place before drawing, because translucent colours and blend modes
  // mix with the pixels already there.
  for (auto& p : f.get_Pixel()) p = grund;
  Rasterisierer r;
  r.Zeichne(liste, f, f.get_Gesamt(), skala);
  const std::string pfad = ordner + "/" + name + ".png";
  ostrel::graphics::test::SchreibePng(pfad, w, h, f.get_Pixel());
  std::printf("%s\n", pfad.c_str());
}

// Setze fills the glyph ids and their positions for the given em size; the glyph run then takes
// both, together with the font and the place x, y.
void Text(DrawingContext& dc, const BrushPtr& pinsel, std::u32string_view text, double em, double x, double y) {
  std::vector<std::uint32_t> ids;
  std::vector<Point> lagen;
  schrift->Setze(text, em, ids, lagen);
  dc.DrawGlyphRun(pinsel, std::make_shared<const GlyphRun>(schrift, ids, lagen, em, x, y));
}

void Panel() {
  DrawingContext dc;
  dc.DrawRectangle(Farbe(255, 243, 243, 243), nullptr, {0, 0, 480, 320});
  const auto rand = std::make_shared<const Pen>(Farbe(255, 200, 200, 200), 1);
  // The half units put the border on whole pixels: a pen 1 wide centred on 20.5 covers 20 to 21,
  // while on 20 it would spread over two half-covered columns. Shapes without a pen use whole
  // coordinates for the same reason.
  dc.DrawRoundedRectangle(Farbe(255, 255, 255, 255), rand, {20.5, 20.5, 440, 280}, 8, 8);
  Text(dc, Farbe(255, 26, 26, 26), U"Ostrel Studio installieren", 20, 40, 60);
  Text(dc, Farbe(255, 96, 96, 96), U"Wählen Sie die Arbeitslasten für „Ostrel Studio“ aus.", 13, 40, 88);
  const char32_t* zeilen[] = {U"Desktop-Entwicklung mit C++", U"Webentwicklung", U"Spieleentwicklung"};
  for (int i = 0; i < 3; ++i) {
    const double y = 110 + i * 40;
    dc.DrawRoundedRectangle(i == 0 ? Farbe(255, 0, 95, 184) : Farbe(255, 255, 255, 255),
                            std::make_shared<const Pen>(Farbe(255, 130, 130, 130), 1), {40.5, y + 0.5, 16, 16}, 3, 3);
    Text(dc, Farbe(255, 26, 26, 26), zeilen[i], 14, 68, y + 13);
  }
  dc.DrawRoundedRectangle(Farbe(255, 0, 95, 184), nullptr, {320, 250, 120, 32}, 4, 4);
  Text(dc, Farbe(255, 255, 255, 255), U"Installieren", 14, 340, 271);
  Schreibe("panel", *dc.Close(), 480, 320, 0xFFFFFFFF);
  // A second list, built and closed by a lambda called on the spot. The temporary it returns lives
  // until the end of the whole statement, so the list stays valid while Schreibe draws it.
  Schreibe("panel_2x", *[] {
    DrawingContext d;
    Text(d, Farbe(255, 26, 26, 26), U"Schärfe bei Skalierung 2: Ägypten, Übermaß…", 13, 10, 20);
    return d.Close();
  }(), 700, 40, 0xFFFFFFFF, 2);
}

void Verlaeufe() {
  DrawingContext dc;
  const std::vector<GradientStop> regenbogen = {
      {0, {255, 230, 30, 30}}, {0.33, {255, 240, 200, 20}}, {0.66, {255, 30, 160, 60}}, {1, {255, 30, 80, 220}}};
  // The axis runs from corner to corner of the rectangle, from (10, 10) to (210, 110).
  dc.DrawRectangle(std::make_shared<const LinearGradientBrush>(regenbogen, Point{10, 10}, Point{210, 110}), nullptr,
                   {10, 10, 200, 100});
  // The radius of 90 is less than half the width of 100, so the outer 10 units on the left and
  // right show how the area past the last stop is filled.
  dc.DrawRectangle(std::make_shared<const RadialGradientBrush>(regenbogen, Point{330, 60}, Point{330, 60}, 90, 50),
                   nullptr, {230, 10, 200, 100});
  // Here the two points differ by 40 and 20 units, which makes the gradient lopsided; in the
  // rectangle above they coincide.
  dc.DrawGeometry(std::make_shared<const RadialGradientBrush>(regenbogen, Point{110, 190}, Point{70, 170}, 90, 70, 0.1),
                  nullptr, PathGeometry::Ellipse(110, 190, 95, 70));
  std::vector<MeshTriangle> netz;
  const Color ecken[4] = {{255, 255, 0, 0}, {255, 0, 200, 0}, {255, 0, 0, 255}, {255, 255, 255, 0}};
  // The two triangles share the diagonal from (430, 130) to (240, 250) and together cover the
  // rectangle drawn below. Both must have the same colours at its ends, or the diagonal would show
  // as a seam.
  netz.push_back({{240, 130}, ecken[0], {430, 130}, ecken[1], {240, 250}, ecken[3]});
  netz.push_back({{430, 130}, ecken[1], {430, 250}, ecken[2], {240, 250}, ecken[3]});
  dc.DrawRectangle(std::make_shared<const MeshGradientBrush>(netz), nullptr, {240, 130, 190, 120});
  Schreibe("verlaeufe", *dc.Close(), 440, 270, 0xFFFFFFFF);
}

void Striche() {
  DrawingContext dc;
  const PenLineJoin verbindungen[] = {PenLineJoin::Miter, PenLineJoin::Bevel, PenLineJoin::Round};
  const PenLineCap kappen[] = {PenLineCap::Flat, PenLineCap::Square, PenLineCap::Round};
  // One index picks join and cap together: Miter with Flat, Bevel with Square, Round with Round,
  // each 150 units further right.
  for (int i = 0; i < 3; ++i) {
    const auto stift = std::make_shared<const Pen>(Farbe(255, 40, 60, 120), 14, verbindungen[i], kappen[i]);
    // The path stays open, since a closed one would have no ends to show the caps on.
    const auto g = PathBuilder().MoveTo(30 + i * 150, 120).LineTo(80 + i * 150, 30).LineTo(130 + i * 150, 120)
                       .Build(FillRule::Nonzero);
    dc.DrawGeometry(nullptr, stift, g);
    // The same geometry again with a pen 1 wide marks the centre line, so one can see how far the
    // wide stroke, its join and its caps reach beyond it.
    dc.DrawGeometry(nullptr, std::make_shared<const Pen>(Farbe(255, 255, 80, 80), 1), g);
  }
  const std::vector<double> muster = {3, 1.5, 0.5, 1.5};
  const auto gestrichelt = std::make_shared<const Pen>(Farbe(255, 0, 120, 80), 4, PenLineJoin::Round,
                                                       PenLineCap::Round, 10, muster, 0);
  dc.DrawGeometry(nullptr, gestrichelt,
                  PathBuilder().MoveTo(30, 170).CubicTo(130, 120, 230, 240, 430, 160).Build(FillRule::Nonzero));
  // The dashes above follow an open curve with round caps; these run round a closed outline and
  // its corners with flat ones.
  dc.DrawRoundedRectangle(nullptr, std::make_shared<const Pen>(Farbe(255, 120, 40, 160), 2, PenLineJoin::Miter,
                                                               PenLineCap::Flat, 10, std::vector<double>{2, 2}, 0),
                          {30, 200, 400, 50}, 12, 12);
  Schreibe("striche", *dc.Close(), 460, 270, 0xFFFFFFFF);
}

// Fills a 4 by 4 grid with one cell per blend mode, writing the drawing commands directly instead
// of through a DrawingContext. In each cell the backdrop comes before the push, so the mode
// applies to the two ellipses and not to the gradient beneath them.
void Mischmodi() {
  std::vector<DrawingCommand> befehle;
  auto fuellung = [&](BrushPtr p, GeometryPtr g) {
    DrawingCommand c;
    c.Kind = DrawingCommandKind::DrawGeometry;
    c.Brush = std::move(p);
    c.Geometry = std::move(g);
    befehle.push_back(std::move(c));
  };
  const std::vector<GradientStop> grund = {{0, {255, 20, 120, 220}}, {1, {255, 250, 210, 40}}};
  for (int m = 0; m < 16; ++m) {
    // Column and row come from the remainder and the quotient: m = 6 gives column 2, row 1, so x =
    // 225 and y = 115.
    const double x = (m % 4) * 110 + 5, y = (m / 4) * 110 + 5;
    fuellung(std::make_shared<const LinearGradientBrush>(grund, Point{x, y}, Point{x + 100, y + 100}),
             PathGeometry::Rectangle({x, y, 100, 100}));
    DrawingCommand push;
    push.Kind = DrawingCommandKind::PushBlendMode;
    // Relies on the modes being numbered 0 to 15 without gaps.
    push.Blend = static_cast<BlendMode>(m);
    befehle.push_back(push);
    // Across the cell the ellipses span 6 to 70 and 30 to 94, so they overlap from 30 to 70. There
    // the second one, translucent with alpha 200, meets the first as well as the gradient.
    fuellung(Farbe(255, 230, 40, 90), PathGeometry::Ellipse(x + 38, y + 50, 32, 32));
    fuellung(Farbe(200, 40, 200, 120), PathGeometry::Ellipse(x + 62, y + 50, 32, 32));
    DrawingCommand pop;
    // Ends the mode inside its own cell; without it the next backdrop would be drawn under this
    // mode and the pushes would nest.
    pop.Kind = DrawingCommandKind::Pop;
    befehle.push_back(pop);
  }
  Schreibe("mischmodi", DrawingList(std::move(befehle)), 445, 445, 0xFFFFFFFF);
}

void Clips() {
  // Content for the opacity mask: alpha falls from 255 at x = 0 to 0 at x = 300, so the stripes
  // fade out towards the right.
  DrawingContext maskeninhalt;
  maskeninhalt.DrawRectangle(
      std::make_shared<const LinearGradientBrush>(
          std::vector<GradientStop>{{0, {255, 0, 0, 0}}, {1, {0, 0, 0, 0}}}, Point{0, 0}, Point{300, 0}),
      nullptr, {0, 0, 300, 300});
  std::vector<DrawingCommand> befehle;
  DrawingCommand c;
  c.Kind = DrawingCommandKind::PushClip;
  c.Geometry = PathGeometry::Ellipse(150, 150, 140, 140);
  befehle.push_back(c);
  // push_back stored a copy, so c can be used again: Kind is still PushClip and just the geometry
  // changes. What follows shows where circle and triangle overlap.
  c.Geometry = PathBuilder().MoveTo(150, 0).LineTo(300, 260).LineTo(0, 260).Close().Build(FillRule::Nonzero);
  befehle.push_back(c);
  DrawingCommand m;
  m.Kind = DrawingCommandKind::PushOpacityMask;
  m.Mask = std::make_shared<const OpacityMask>(maskeninhalt.Close(), false);
  befehle.push_back(m);
  // Ten stripes of 30 units fill the height of 300. The colour steps stay within a byte: at i = 9
  // red is 225 and blue 30.
  for (int i = 0; i < 10; ++i) {
    DrawingCommand f;
    f.Kind = DrawingCommandKind::DrawGeometry;
    f.Brush = Farbe(255, i * 25, 80, 255 - i * 25);
    f.Geometry = PathGeometry::Rectangle({0, i * 30.0, 300, 30});
    befehle.push_back(f);
  }
  DrawingCommand pop;
  pop.Kind = DrawingCommandKind::Pop;
  // One Pop for each open push: two clips and the mask. The count has to change with them.
  befehle.insert(befehle.end(), 3, pop);
  Schreibe("clips", DrawingList(std::move(befehle)), 300, 300, 0xFFFFFFFF);
}

void Bilder() {
  std::vector<std::uint32_t> px(16 * 16);
  // Squares of 4 by 4 pixels. The light ones lose green towards the right, at most 15 * 8 = 120 of
  // 255, so the subtraction never borrows from the byte above.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      px[y * 16 + x] = ((x / 4 + y / 4) % 2) ? 0xFF2060C0u : 0xFFFFFFFFu - static_cast<std::uint32_t>(x * 8 << 8);
  const auto bild = BitmapSource::Create(16, 16, px, 96, 96);
  std::vector<std::uint32_t> fein(256 * 256);
  // A checkerboard of single pixels, the hardest case for shrinking: at 90 units each target pixel
  // covers about 2.8 source pixels. Picking one of them leaves a coarse false pattern, averaging
  // them gives an even grey.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) fein[y * 256 + x] = ((x + y) % 2) ? 0xFF000000u : 0xFFFFFFFFu;
  const auto muster = BitmapSource::Create(256, 256, fein, 96, 96);
  DrawingContext dc;
  const BitmapScalingMode modi[] = {BitmapScalingMode::Unspecified, BitmapScalingMode::NearestNeighbor,
                                    BitmapScalingMode::Linear, BitmapScalingMode::HighQuality};
  // One column per mode, with the small bitmap enlarged 7.5 times on top and the fine one shrunk
  // below.
  for (int i = 0; i < 4; ++i) {
    dc.DrawImage(bild, {10 + i * 130.0, 10, 120, 120}, modi[i]);
    dc.DrawImage(muster, {10 + i * 130.0, 140, 90, 90}, modi[i]);
  }
  Schreibe("bilder", *dc.Close(), 530, 240, 0xFFFFFFFF);
}

// A screen of an application at 1280 x 800: title bar, side bar, a list of text rows,
// flat panels and buttons; the decoder benchmarks encode it as the screenshot a user has.
void Bildschirm() {
  DrawingContext dc;
  dc.DrawRectangle(Farbe(255, 243, 243, 243), nullptr, {0, 0, 1280, 800});
  dc.DrawRectangle(Farbe(255, 32, 32, 32), nullptr, {0, 0, 1280, 36});
  Text(dc, Farbe(255, 240, 240, 240), U"Ostrel Studio Installer", 13, 16, 23);
  dc.DrawRectangle(Farbe(255, 230, 230, 230), nullptr, {0, 36, 260, 764});
  const char32_t* seiten[] = {U"Start", U"Arbeitslasten", U"Einzelne Komponenten", U"Sprachpakete",
                              U"Installationsorte", U"Zusammenfassung"};
  for (int i = 0; i < 6; ++i) {
    // The white box behind the chosen entry must come before its text, as later commands paint
    // over earlier ones.
    if (i == 1) dc.DrawRoundedRectangle(Farbe(255, 255, 255, 255), nullptr, {8, 52 + i * 40.0, 244, 34}, 4, 4);
    Text(dc, Farbe(255, 26, 26, 26), seiten[i], 14, 24, 74 + i * 40.0);
  }
  const auto rand = std::make_shared<const Pen>(Farbe(255, 210, 210, 210), 1);
  dc.DrawRoundedRectangle(Farbe(255, 255, 255, 255), rand, {280.5, 56.5, 980, 660}, 8, 8);
  Text(dc, Farbe(255, 26, 26, 26), U"Arbeitslasten wählen", 22, 304, 96);
  Text(dc, Farbe(255, 96, 96, 96), U"Wählen Sie aus, was „Ostrel Studio“ für Sie installieren soll.", 13, 304, 122);
  const char32_t* namen[] = {U"Desktop-Entwicklung mit C++", U"Webentwicklung", U"Spieleentwicklung",
                             U"Mobile Entwicklung", U"Datenwissenschaft", U"Python-Entwicklung",
                             U"Node.js-Entwicklung", U"Plugin-Entwicklung"};
  // Belongs to `namen` by index; the rows read both with i % 8, so each needs eight entries.
  const char32_t* groessen[] = {U"2,4 GB", U"1,1 GB", U"3,8 GB", U"5,2 GB", U"870 MB", U"640 MB", U"410 MB", U"95 MB"};
  // 24 rows repeat the eight names three times. The last starts at y = 146 + 23 * 22 = 652 and so
  // stays inside the panel, which ends at 716.5.
  for (int i = 0; i < 24; ++i) {
    const double y = 146 + i * 22;
    // The stripe is as high as the row step of 22, so it meets its neighbours without gap or
    // overlap.
    if (i % 2) dc.DrawRectangle(Farbe(255, 248, 248, 248), nullptr, {296, y - 2, 948, 22});
    dc.DrawRoundedRectangle(i % 3 == 0 ? Farbe(255, 0, 95, 184) : Farbe(255, 255, 255, 255),
                            std::make_shared<const Pen>(Farbe(255, 130, 130, 130), 1), {304.5, y + 0.5, 14, 14}, 3, 3);
    Text(dc, Farbe(255, 26, 26, 26), namen[i % 8], 13, 330, y + 12);
    Text(dc, Farbe(255, 96, 96, 96), U"Werkzeuge, Vorlagen und Bibliotheken für dieses Gebiet", 12, 600, y + 12);
    Text(dc, Farbe(255, 26, 26, 26), groessen[i % 8], 13, 1160, y + 12);
  }
  dc.DrawRectangle(Farbe(255, 251, 251, 251), nullptr, {0, 736, 1280, 64});
  Text(dc, Farbe(255, 26, 26, 26), U"Benötigt: 12,6 GB", 14, 24, 772);
  dc.DrawRoundedRectangle(Farbe(255, 255, 255, 255), rand, {1000.5, 752.5, 120, 32}, 4, 4);
  Text(dc, Farbe(255, 26, 26, 26), U"Abbrechen", 14, 1026, 773);
  dc.DrawRoundedRectangle(Farbe(255, 0, 95, 184), nullptr, {1136, 752, 128, 32}, 4, 4);
  Text(dc, Farbe(255, 255, 255, 255), U"Installieren", 14, 1158, 773);
  Schreibe("bildschirm", *dc.Close(), 1280, 800, 0xFFFFFFFF);
}

}  // namespace

// Sets folder and font first, since the scenes read both. The scenes themselves are independent,
// each building its own lists, so one can be left out or moved. Without an argument the pictures
// go to the current folder.
int main(int argc, char** argv) {
  if (argc > 1) ordner = argv[1];
  schrift = std::make_shared<const Umrissschrift>(ostrel::raster::test::DejaVuUmrisse());
  Panel();
  Verlaeufe();
  Striche();
  Mischmodi();
  Clips();
  Bilder();
  Bildschirm();
  return 0;
}
