// The rasteriser beside cairo's image surface, drawing the same scene in the same run:
// a 2560 × 1440 frame of 5,000 rectangles and rounded borders, 20,000 glyphs at 16 px
// (DejaVu Sans: ours from its outlines through the glyph cache, cairo's through its
// FreeType font face) and 100 gradients; the frame's rounded borders alone and its
// gradients alone (argument 1 and 2, drawn over what the surface holds); a page of body
// text (argument 3, about 11,700 glyphs over white); then 100 dirty 30 × 30 rectangles
// of the frame, cairo clipped to each; and (argument 4) the frame's 2,500 rounded boxes
// each filled under its own rounded clip, as controls cut their background to their
// corners. Goals: the frame, its borders, gradients and the text page within 1.0 ×
// cairo's time, and no heap allocation per frame after the first (counter
// "Zuteilungen/Bild", counted by the operator new of zuteilungen.cpp). Ours and cairo alternate call by call in one benchmark
// (bench/paarung.h); run with --benchmark_repetitions=7 and read the closing table.
//
// Where the time went (perf record -g on the frame, before the span work): compositing
// of coverage rows 31 % (every pixel of a fill's box went through the coverage test and
// a channel-by-channel blend, also the empty inside of a stroke), the rectangle fill
// 14 % (the gradient rectangles sampled the brush per pixel, with the table colour
// premultiplied again each time), the accumulator's prefix sums 12 % and edge walk
// 10 %, the gradient lookup 5 %, edge table and its two sorts 6 %, hypot in the stroker
// 3 %. Opaque runs are now filled at once, untouched accumulator blocks are one run,
// gradient spans look up premultiplied values and ready words, glyph masks composite
// from their bytes.
//
// After that the hot spots were memory, not arithmetic. Two thirds of the border blend's
// samples and half of the glyph blit's sat on the first read of a target pixel in each
// row: rows lie a surface width apart, beyond the hardware's stride prefetch, and boxes
// and glyphs are scattered, so every row of them was met cold. The page's background
// fill was 40 % of the text page, and the run fill inside Akkumulator::Deckung 44 % of
// the prefix sums: std::fill on words and floats stays one four-byte store per pixel.
// Now the band's edge columns are asked for before its edges are walked, the line past
// each glyph before it is blitted, rows of opaque rectangles a few rows ahead; runs are
// stored sixteen bytes at a time, and coverage runs no caller reads are not written.
//
// What remains in the borders (perf on argument 1): edge walk 29 % (Linie, Kante,
// Waagerecht), blending 22 % (half of it the interior run stores into cold lines;
// asking for those lines too did not pay), prefix sums 15 %, band set-up 8 %, edge table
// and sort 10 %, the stroker 7 %. The stroke is a union of convex pieces, ~50 contours
// per rounded box whose edges are each walked row by row, where cairo strokes one
// polygon; that, not tuning, is the rest of the gap.
//
// Figures of 29 December 2026 (medians of 5 interleaved repetitions, 15 cores shared
// with a CI run): the frame 220 ms against cairo's 198 ms (1.11x), the borders alone
// 163 ms against 129 ms (1.26x), no allocation per frame.
//
// Clips (argument 4, same day, medians of 7 interleaved repetitions, load 8-19): every
// mask used to be cleared over the whole region before its clip was filled in, 3.7 MB
// per clip here, 629 and 685 ms against cairo's 40.5 and 48.9 ms. Written and read only
// inside the clip's bounds now: 86.8 and 83.2 ms against 42.1 and 39.8 ms (about 2x).
// Then (perf on argument 4) the blend under the mask was 54 %, every pixel through the
// weight test and a channel blend, the mask's byte-wise write 13 %, the prefix sums 11 %.
//
// Clips, 30 December 2026 (medians of 5 interleaved repetitions, old and new builds
// alternating, four runs, load 15-16 for the first two and 4-5 for the last two, 15
// cores shared with a CI run): a solid rectangle under a mask now goes eight mask bytes
// at a time, empty ones skipped and full ones one word when the colour is opaque, the
// rest blended with the row's last result kept, its rows asked for ahead as unmasked;
// the mask takes the accumulator's runs as one byte each. Before 74.0, 51.2, 79.8 and
// 72.3 ms against cairo's 37.4, 25.1, 36.7 and 33.2 ms (1.98 to 2.18x), now 30.6, 30.5,
// 36.1 and 30.3 ms against 28.7, 25.7, 38.1 and 34.2 ms (0.89 to 1.19x), every pixel as
// before. The frame has no clip and stays as it was: before 128, 83.4, 132 and 117 ms
// against 105, 71.1, 99.6 and 101 ms, now 93.0, 118, 129 and 120 ms against 86.1,
// 95.0, 104 and 93.4 ms (1.16 to 1.33x on both sides: the load, not the change).
// What remains (perf on argument 4 before the rows were asked for ahead): the blend
// under the mask 37 %, half of it the first read of each target row, the clip's prefix
// sums 18 % and edge walk 14 %, the mask's write 7 %. Taking the clip's coverage rows
// directly for a rectangle under a single clip would save only that write and the
// mask's read, so it was left.
//
// Borders, 30 December 2026 (paired: ours and cairo alternating call by call, medians
// of the per-round ratios over 7 repetitions, pinned to one core, load 14-19 on 15
// cores shared with a CI run). Before (perf on argument 1): the edge walk 25 % of our
// time, blending 20 %, prefix sums 14 %, edge table and sort 9 %, the stroker 12 %
// (hypot alone 4 %); the frame 1.16 and 1.21x, the borders 1.29 and 1.32x. A solid
// closed convex stroke is now one ring (outer outline with its joins, the inner one
// reversed) with about two edges per segment instead of four and a join piece per
// corner; upright edges are walked without the per-row split, coverage rows of one
// colour tested four pixels at a time, the ring built without hypot. After: the frame
// 0.88 to 0.95x, the borders 0.87 to 0.95x (0.89x: 51.7 against 57.3 ms). What
// remains (perf on argument 1): blending 40 % of our time, a third of it the interior
// stores and a fifth the first read of each target row at the edges, the prefix sums
// 19 %, the edge walk 15 %, the fill's set-up (edge table, band start) 15 %, the
// stroker 5 %.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/cairo_rund.h"
#include "bench/paarung.h"
#include "bench/zuteilungen.h"
#include "graphics/zeichenkontext.h"
#include "raster/rasterisierer.h"
#include "tests/raster/umrissschrift.h"

namespace {

using namespace ostrel::graphics;
using ostrel::raster::PixelFlaeche;
using ostrel::raster::PixelRechteck;
using ostrel::raster::Rasterisierer;

constexpr int Breite = 2560, Hoehe = 1440;
constexpr int Rechtecke = 5000, Glyphen = 20'000, Verlaeufe = 100, Schmutz = 100;
constexpr int GlyphenJeZeile = 50;
constexpr double Em = 16;

struct Szene {
  struct Kasten {
    Rect r;
    Color f;
    bool rund;
  };
  struct Zeile {
    std::vector<std::uint32_t> ids;
    std::vector<Point> lagen;
    double x, y;
  };
  std::vector<Kasten> kaesten;
  std::vector<Zeile> zeilen;
  std::vector<Rect> verlaeufe;
  std::vector<PixelRechteck> schmutz;
};

const std::shared_ptr<const ostrel::raster::test::Umrissschrift>& Schrift() {
  static const auto s = std::make_shared<const ostrel::raster::test::Umrissschrift>(ostrel::raster::test::DejaVuUmrisse());
  return s;
}

const Szene& Bauplan() {
  static const Szene s = [] {
    Szene s;
    std::mt19937 z(42);
    auto zahl = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(z); };
    for (int i = 0; i < Rechtecke; ++i) {
      const double x = std::floor(zahl(0, Breite - 120)), y = std::floor(zahl(0, Hoehe - 60));
      s.kaesten.push_back({{x, y, std::floor(zahl(20, 120)), std::floor(zahl(12, 60))},
                           {255, std::uint8_t(z() % 256), std::uint8_t(z() % 256), std::uint8_t(z() % 256)},
                           i % 2 == 1});
    }
    const std::u32string text = U"Ostrel Studio installiert Arbeitslasten und Plugins für Entwickler. ";
    for (int i = 0; i < Glyphen / GlyphenJeZeile; ++i) {
      Szene::Zeile zeile;
      std::u32string stueck = text.substr(i % 10, GlyphenJeZeile);
      while (stueck.size() < GlyphenJeZeile) stueck += U'x';
      Schrift()->Setze(stueck, Em, zeile.ids, zeile.lagen);
      zeile.x = 10 + (i % 5) * 500 + 0.3 * (i % 4);
      zeile.y = 20 + (i / 5) * 18;
      s.zeilen.push_back(std::move(zeile));
    }
    for (int i = 0; i < Verlaeufe; ++i) s.verlaeufe.push_back({(i % 20) * 128.0 + 4, (i / 20) * 280.0 + 4, 120, 90});
    for (int i = 0; i < Schmutz; ++i)
      s.schmutz.push_back({int(z() % (Breite - 30)), int(z() % (Hoehe - 30)), 30, 30});
    return s;
  }();
  return s;
}

const std::vector<GradientStop>& Stopps() {
  static const std::vector<GradientStop> s = {{0, {255, 30, 90, 200}}, {1, {255, 240, 200, 40}}};
  return s;
}

// The whole frame, or one of its parts alone (drawn over whatever the surface holds),
// or a page of text, or the rounded boxes each filled under its own rounded clip.
enum class Teil { Rahmen, Raender, Verlaeufe, Seite, Clips };

constexpr int SeitenZeilen = 78, SeitenGlyphen = 150;

// A page of body text: 78 lines of 150 glyphs at 16 px over white, about 11,700 glyphs.
const std::vector<Szene::Zeile>& Seite() {
  static const std::vector<Szene::Zeile> s = [] {
    std::vector<Szene::Zeile> zeilen;
    const std::u32string text =
        U"Die Arbeitslast enthält Compiler, Debugger und Vorlagen; beim Aktualisieren prüft der Installer jede "
        U"Signatur, lädt nur geänderte Pakete und hält die alte Version bereit, bis die neue vollständig ist. ";
    for (int i = 0; i < SeitenZeilen; ++i) {
      Szene::Zeile zeile;
      std::u32string stueck = (text + text).substr((i * 37) % text.size(), SeitenGlyphen);
      Schrift()->Setze(stueck, Em, zeile.ids, zeile.lagen);
      zeile.x = 40 + 0.25 * (i % 4);
      zeile.y = 24 + i * 18;
      zeilen.push_back(std::move(zeile));
    }
    return zeilen;
  }();
  return s;
}

std::shared_ptr<const DrawingList> UnsereListe(Teil teil = Teil::Rahmen) {
  const Szene& s = Bauplan();
  DrawingContext dc;
  const bool rahmen = teil == Teil::Rahmen;
  if (rahmen || teil == Teil::Seite)
    dc.DrawRectangle(std::make_shared<const SolidColorBrush>(Color{255, 255, 255, 255}), nullptr,
                     {0, 0, Breite, Hoehe});
  const BrushPtr schwarz = std::make_shared<const SolidColorBrush>(Color{255, 20, 20, 20});
  if (teil == Teil::Seite) {
    for (const auto& z : Seite())
      dc.DrawGlyphRun(schwarz, std::make_shared<const GlyphRun>(Schrift(), z.ids, z.lagen, Em, z.x, z.y));
    return dc.Close();
  }
  if (teil == Teil::Clips) {
    // A control's look: its background cut to the rounded corners, drawn past them.
    for (const auto& k : s.kaesten) {
      if (!k.rund) continue;
      dc.PushClip(PathGeometry::RoundedRectangle({k.r.X + 0.5, k.r.Y + 0.5, k.r.Width, k.r.Height}, 6, 6));
      dc.DrawRectangle(std::make_shared<const SolidColorBrush>(k.f), nullptr, {k.r.X, k.r.Y, k.r.Width + 1, k.r.Height + 1});
      dc.Pop();
    }
    return dc.Close();
  }
  const PenPtr rand = std::make_shared<const Pen>(std::make_shared<const SolidColorBrush>(Color{255, 0, 0, 0}), 1);
  for (const auto& k : s.kaesten) {
    if (!rahmen && (teil != Teil::Raender || !k.rund)) continue;
    const auto pinsel = std::make_shared<const SolidColorBrush>(k.f);
    if (k.rund)
      dc.DrawRoundedRectangle(pinsel, rand, {k.r.X + 0.5, k.r.Y + 0.5, k.r.Width, k.r.Height}, 6, 6);
    else
      dc.DrawRectangle(pinsel, nullptr, k.r);
  }
  for (int i = 0; i < Verlaeufe; ++i) {
    if (!rahmen && teil != Teil::Verlaeufe) break;
    const Rect& r = s.verlaeufe[i];
    BrushPtr p = i % 2 ? BrushPtr(std::make_shared<const LinearGradientBrush>(Stopps(), Point{r.X, r.Y},
                                                                             Point{r.Right(), r.Bottom()}))
                       : BrushPtr(std::make_shared<const RadialGradientBrush>(
                             Stopps(), Point{r.X + 60, r.Y + 45}, Point{r.X + 60, r.Y + 45}, 60, 45));
    dc.DrawRectangle(p, nullptr, r);
  }
  if (!rahmen) return dc.Close();
  for (const auto& z : s.zeilen)
    dc.DrawGlyphRun(schwarz, std::make_shared<const GlyphRun>(Schrift(), z.ids, z.lagen, Em, z.x, z.y));
  return dc.Close();
}

void CairoGlyphen(cairo_t* c, cairo_font_face_t* face, const std::vector<Szene::Zeile>& zeilen) {
  cairo_set_font_face(c, face);
  cairo_set_font_size(c, Em);
  cairo_set_source_rgb(c, 20 / 255.0, 20 / 255.0, 20 / 255.0);
  static std::vector<cairo_glyph_t> glyphen;
  for (const auto& z : zeilen) {
    glyphen.resize(z.ids.size());
    for (std::size_t i = 0; i < z.ids.size(); ++i) glyphen[i] = {z.ids[i], z.x + z.lagen[i].X, z.y + z.lagen[i].Y};
    cairo_show_glyphs(c, glyphen.data(), static_cast<int>(glyphen.size()));
  }
}

// The rounded box of a scene rectangle, half a pixel in, corners of 6.
void CairoRund(cairo_t* c, const Rect& k) { CairoRundesRechteck(c, k.X + 0.5, k.Y + 0.5, k.Width, k.Height, 6); }

void CairoSzene(cairo_t* c, cairo_font_face_t* face, Teil teil = Teil::Rahmen) {
  const Szene& s = Bauplan();
  const bool rahmen = teil == Teil::Rahmen;
  if (rahmen || teil == Teil::Seite) {
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_paint(c);
  }
  if (teil == Teil::Seite) {
    CairoGlyphen(c, face, Seite());
    return;
  }
  if (teil == Teil::Clips) {
    for (const auto& k : s.kaesten) {
      if (!k.rund) continue;
      cairo_save(c);
      CairoRund(c, k.r);
      cairo_clip(c);
      cairo_set_source_rgb(c, k.f.R / 255.0, k.f.G / 255.0, k.f.B / 255.0);
      cairo_rectangle(c, k.r.X, k.r.Y, k.r.Width + 1, k.r.Height + 1);
      cairo_fill(c);
      cairo_restore(c);
    }
    return;
  }
  for (const auto& k : s.kaesten) {
    if (!rahmen && (teil != Teil::Raender || !k.rund)) continue;
    cairo_set_source_rgb(c, k.f.R / 255.0, k.f.G / 255.0, k.f.B / 255.0);
    if (k.rund) {
      CairoRund(c, k.r);
      cairo_fill_preserve(c);
      cairo_set_source_rgb(c, 0, 0, 0);
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    } else {
      cairo_rectangle(c, k.r.X, k.r.Y, k.r.Width, k.r.Height);
      cairo_fill(c);
    }
  }
  for (int i = 0; i < Verlaeufe; ++i) {
    if (!rahmen && teil != Teil::Verlaeufe) break;
    const Rect& r = s.verlaeufe[i];
    cairo_pattern_t* p = i % 2 ? cairo_pattern_create_linear(r.X, r.Y, r.Right(), r.Bottom())
                               : cairo_pattern_create_radial(r.X + 60, r.Y + 45, 0, r.X + 60, r.Y + 45, 60);
    for (const auto& st : Stopps())
      cairo_pattern_add_color_stop_rgb(p, st.Offset, st.Color.R / 255.0, st.Color.G / 255.0, st.Color.B / 255.0);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(c, p);
    cairo_rectangle(c, r.X, r.Y, r.Width, r.Height);
    cairo_fill(c);
    cairo_pattern_destroy(p);
  }
  if (rahmen) CairoGlyphen(c, face, s.zeilen);
}

struct Cairo {
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cface = nullptr;
  cairo_surface_t* flaeche = nullptr;
  Cairo() {
    FT_Init_FreeType(&ft);
    FT_New_Face(ft, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face);
    cface = cairo_ft_font_face_create_for_ft_face(face, 0);
    flaeche = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Breite, Hoehe);
  }
  ~Cairo() {
    cairo_surface_destroy(flaeche);
    cairo_font_face_destroy(cface);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
  }
};

const char* const Teilnamen[] = {"Rahmen", "Raender", "Verlaeufe", "Seite", "Clips"};

// One round: ours once, cairo once, the order swapped every round (bench/paarung.h).
// Allocations are counted over our calls only, after a first frame of each.
void Bild(benchmark::State& state) {
  const Teil teil = static_cast<Teil>(state.range(0));
  const auto liste = UnsereListe(teil);
  PixelFlaeche f(Breite, Hoehe);
  Rasterisierer r;
  r.Zeichne(*liste, f, f.get_Gesamt(), 1);
  Cairo k;
  long zugeteilt = 0, bilder = 0;
  ostrel::bank::Paarweise(
      state, std::string("Bild_") + Teilnamen[state.range(0)],
      [&] {
        const long vorher = zuteilungen.load();
        r.Zeichne(*liste, f, f.get_Gesamt(), 1);
        benchmark::DoNotOptimize(f.get_Pixel().data());
        zugeteilt += zuteilungen.load() - vorher;
        ++bilder;
      },
      [&] {
        cairo_t* c = cairo_create(k.flaeche);
        CairoSzene(c, k.cface, teil);
        cairo_destroy(c);
        cairo_surface_flush(k.flaeche);
      });
  if (bilder > 0) state.counters["Zuteilungen/Bild"] = double(zugeteilt) / double(bilder);
}

void Schmutzrechtecke(benchmark::State& state) {
  const auto liste = UnsereListe();
  PixelFlaeche f(Breite, Hoehe);
  Rasterisierer r;
  r.Zeichne(*liste, f, f.get_Gesamt(), 1);
  for (const auto& s : Bauplan().schmutz) r.Zeichne(*liste, f, s, 1);
  Cairo k;
  long zugeteilt = 0, bilder = 0;
  ostrel::bank::Paarweise(
      state, "Schmutz",
      [&] {
        const long vorher = zuteilungen.load();
        for (const auto& s : Bauplan().schmutz) r.Zeichne(*liste, f, s, 1);
        zugeteilt += zuteilungen.load() - vorher;
        ++bilder;
      },
      [&] {
        for (const auto& s : Bauplan().schmutz) {
          cairo_t* c = cairo_create(k.flaeche);
          cairo_rectangle(c, s.X, s.Y, s.Breite, s.Hoehe);
          cairo_clip(c);
          CairoSzene(c, k.cface);
          cairo_destroy(c);
        }
        cairo_surface_flush(k.flaeche);
      });
  if (bilder > 0) state.counters["Zuteilungen/Bild"] = double(zugeteilt) / double(bilder);
}

}  // namespace

// Argument: 0 the frame, 1 its rounded borders alone, 2 its gradients alone, 3 a text page,
// 4 the rounded boxes each filled under its rounded clip.
BENCHMARK(Bild)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Schmutzrechtecke)->UseManualTime()->Unit(benchmark::kMillisecond);
OSTREL_PAAR_MAIN();
