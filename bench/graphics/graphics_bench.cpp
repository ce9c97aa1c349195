// The drawing model beside its anchors, in the same run:
// - re-recording a 10,000-element frame (each element: a transform push, a filled
//   rectangle, a rounded border, a line, a glyph run, the pop) into the elements'
//   reusable lists, beside cairo's recording surface recording the same calls. The goal
//   is at most half of cairo's time and no heap allocation per frame after the first
//   (counter "Zuteilungen/Bild", counted by the operator new of zuteilungen.cpp);
// - parsing a 1,000,000-character path (M, L, C, Q, Z) beside a plain std::from_chars
//   scan of its numbers; the goal is within twice the scan.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/cairo_rund.h"
#include "bench/zuteilungen.h"
#include "graphics/pfad.h"
#include "graphics/pfadleser.h"
#include "graphics/zeichenkontext.h"

namespace {

using namespace ostrel::graphics;

constexpr int Elemente = 10'000;
constexpr int GlyphenJeLauf = 8;

// A typeface without outlines is enough: recording does not ask the typeface anything.
class BenchSchrift final : public IGlyphTypeface {
 public:
  bool TryGetGlyphOutline(std::uint32_t, GeometryPtr& umriss) const override {
    umriss.reset();
    return false;
  }
};

struct Element {
  DrawingListPtr listen[2] = {DrawingList::CreateReusable(), DrawingList::CreateReusable()};
  std::shared_ptr<GlyphRun> lauf = std::make_shared<GlyphRun>(GlyphenJeLauf);
  double x, y;
};

void AufnahmeOstrel(benchmark::State& state) {
  const BrushPtr fuellung = std::make_shared<const SolidColorBrush>(Color{255, 240, 240, 240});
  const BrushPtr text = std::make_shared<const SolidColorBrush>(Color{255, 20, 20, 20});
  const PenPtr rand = std::make_shared<const Pen>(std::make_shared<const SolidColorBrush>(Color{255, 0, 120, 212}), 1);
  const PenPtr trenner = std::make_shared<const Pen>(text, 1);
  const TypefacePtr schrift = std::make_shared<const BenchSchrift>();
  std::vector<Element> elemente(Elemente);
  for (int i = 0; i < Elemente; ++i) elemente[i].x = (i % 100) * 20, elemente[i].y = (i / 100) * 24;
  std::uint32_t ids[GlyphenJeLauf];
  Point lagen[GlyphenJeLauf];
  for (int g = 0; g < GlyphenJeLauf; ++g) ids[g] = 36 + g, lagen[g] = {g * 7.0, 0};
  DrawingContext dc;
  int bild = 0;
  auto zeichne = [&] {
    for (Element& e : elemente) {
      // Elements record into the older of their two lists, alternately.
      dc.Open(e.listen[bild & 1]);
      dc.PushTransform(Matrix::CreateTranslation(e.x, e.y));
      dc.DrawRectangle(fuellung, nullptr, {0, 0, 18, 22});
      dc.DrawRoundedRectangle(nullptr, rand, {0.5, 0.5, 17, 21}, 4, 4);
      dc.DrawLine(trenner, {2, 20}, {16, 20});
      e.lauf->Setze(schrift, ids, lagen, 12, 2, 16);
      dc.DrawGlyphRun(text, e.lauf);
      dc.Pop();
      dc.Close();
    }
    ++bild;
  };
  zeichne();  // the first frame sizes the arrays and pools
  zeichne();
  const long vorher = zuteilungen.load();
  long bilder = 0;
  for (auto _ : state) {
    zeichne();
    ++bilder;
  }
  state.counters["Zuteilungen/Bild"] = double(zuteilungen.load() - vorher) / double(bilder);
  state.SetItemsProcessed(state.iterations() * Elemente);
}
BENCHMARK(AufnahmeOstrel)->Unit(benchmark::kMillisecond);

void AufnahmeCairo(benchmark::State& state) {
  std::vector<cairo_glyph_t> glyphen(GlyphenJeLauf);
  // cairo allocates with malloc, which the counter does not see, so it shows no figure.
  for (auto _ : state) {
    cairo_surface_t* flaeche = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(flaeche);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < Elemente; ++i) {
      cairo_save(cr);
      cairo_translate(cr, (i % 100) * 20, (i / 100) * 24);
      cairo_set_source_rgba(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0, 1);
      cairo_rectangle(cr, 0, 0, 18, 22);
      cairo_fill(cr);
      CairoRundesRechteck(cr, 0.5, 0.5, 17, 21, 4);
      cairo_set_source_rgba(cr, 0, 120 / 255.0, 212 / 255.0, 1);
      cairo_stroke(cr);
      cairo_move_to(cr, 2, 20);
      cairo_line_to(cr, 16, 20);
      cairo_set_source_rgba(cr, 20 / 255.0, 20 / 255.0, 20 / 255.0, 1);
      cairo_stroke(cr);
      for (int g = 0; g < GlyphenJeLauf; ++g) glyphen[g] = {static_cast<unsigned long>(36 + g), 2 + g * 7.0, 16};
      cairo_show_glyphs(cr, glyphen.data(), GlyphenJeLauf);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(flaeche);
  }
  state.SetItemsProcessed(state.iterations() * Elemente);
}
BENCHMARK(AufnahmeCairo)->Unit(benchmark::kMillisecond);

// A path of M, L, C, Q and Z commands just under the length limit.
const std::string& Pfadtext() {
  static const std::string text = [] {
    std::string t;
    const char* stuecke[] = {"M12.5 34.25", " L100.125,-7.5", " C1.5 2.25 3.125 4 5.5 6.75", " Q-8.5 9.25 10 11.5",
                             " L0.001 1e2", " Z "};
    for (int i = 0;; ++i) {
      const char* s = stuecke[i % 6];
      if (t.size() + std::char_traits<char>::length(s) > Pfadleser::HoechstensZeichen) break;
      t += s;
    }
    return t;
  }();
  return text;
}

void PfadParse(benchmark::State& state) {
  const std::u16string text(Pfadtext().begin(), Pfadtext().end());
  for (auto _ : state) benchmark::DoNotOptimize(PathGeometry::Parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(PfadParse)->Unit(benchmark::kMillisecond);

void PfadFromChars(benchmark::State& state) {
  const std::string& text = Pfadtext();
  for (auto _ : state) {
    double summe = 0;
    const char* p = text.data();
    const char* ende = p + text.size();
    while (p < ende) {
      const char c = *p;
      if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
        double w;
        const auto [weiter, ec] = std::from_chars(p, ende, w);
        summe += w;
        p = weiter;
      } else {
        ++p;
      }
    }
    benchmark::DoNotOptimize(summe);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(PfadFromChars)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
