// Formatting paragraphs: 10,000 different paragraphs of 500 code points (words of
// Latin letters with umlauts and punctuation), one per iteration in turn, at widths 200,
// 600 and unlimited in DejaVu Sans at size 16, beside Pango over the same font file
// (fontconfig given only that file; pango_layout_set_text, set_width, get_extents).
// Both measure, break and position every line; neither keeps results between
// paragraphs beyond its shaping caches.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangoft2.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "fonts/schriftdaten.h"
#include "text/schrift.h"
#include "text/text_formatierer.h"

namespace {

using namespace ostrel;

// Times the layout of one paragraph per iteration, with TextFormatierer and with a reused
// PangoLayout, so a reported time is the cost of one paragraph. Both walk the same generated
// paragraphs in the same order, ours as UTF-16 and Pango's as the UTF-8 conversion. The texts are
// built on first use and kept for the process; each benchmark fetches them before its loop, which
// keeps generation and conversion out of the timing.
constexpr const char* DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int Absaetze = 10'000;
constexpr int Codepunkte = 500;
constexpr double Groesse = 16;

// The fixed seed makes mt19937 give the same number sequence in every run, so results from
// different runs concern the same paragraphs.
const std::vector<std::u16string>& Texte() {
  static const std::vector<std::u16string> texte = [] {
    std::mt19937 zufall(25);
    const std::u16string buchstaben = u"abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::u16string> t;
    t.reserve(Absaetze);
    for (int k = 0; k < Absaetze; ++k) {
      std::u16string s;
      while (s.size() < Codepunkte) {
        const int laenge = 1 + static_cast<int>(zufall() % 11);
        // Checking the size for every letter cuts the last word short, so a paragraph ends at
        // exactly 500 units. All these letters lie in the Basic Multilingual Plane, so UTF-16
        // units and code points count the same.
        for (int i = 0; i < laenge && s.size() < Codepunkte; ++i) s += buchstaben[zufall() % buchstaben.size()];
        if (s.size() < Codepunkte) s += (zufall() % 9 == 0) ? u',' : u' ';
      }
      t.push_back(std::move(s));
    }
    return t;
  }();
  return texte;
}

const std::vector<std::string>& Utf8Texte() {
  static const std::vector<std::string> texte = [] {
    std::vector<std::string> t;
    for (const auto& s : Texte()) t.push_back(Utf16ZuUtf8(s));
    return t;
  }();
  return texte;
}

// An argument of 0 stands for no limit and becomes infinity, since benchmark arguments are
// integers.
double Breite(const benchmark::State& state) {
  return state.range(0) == 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(state.range(0));
}

void BM_TextFormatierer(benchmark::State& state) {
  std::ifstream f(DejaVu, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
  // A file that could not be opened leaves the vector empty, so this one test covers a missing
  // font too; it must come before the bytes are moved away.
  if (bytes.empty()) return state.SkipWithError("DejaVu Sans fehlt");
  const auto schrift = text::Schrift::Laden(fonts::Schriftdaten::Uebernimm(std::move(bytes)), 0);
  const text::TextFormatierer formatierer;
  const auto& texte = Texte();
  const double breite = Breite(state);
  std::size_t k = 0, zeilen = 0;
  for (auto _ : state) {
    const auto l = formatierer.Formatiere(texte[k], schrift, text::TextAusrichtung::Links, Groesse, breite);
    zeilen += l.Zeilen.size();
    benchmark::DoNotOptimize(l.Breite);
    k = (k + 1) % texte.size();
  }
  // kAvgIterations divides the sum by the iterations, giving lines per paragraph; comparing it
  // with Pango's figure shows whether both break about equally often.
  state.counters["Zeilen"] = benchmark::Counter(static_cast<double>(zeilen), benchmark::Counter::kAvgIterations);
}

void BM_Pango(benchmark::State& state) {
  FcConfig* konfig = FcConfigCreate();
  if (!FcConfigAppFontAddFile(konfig, reinterpret_cast<const FcChar8*>(DejaVu))) {
    FcConfigDestroy(konfig);
    return state.SkipWithError("DejaVu Sans fehlt");
  }
  PangoFontMap* karte = pango_ft2_font_map_new();
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(karte), konfig);
  PangoContext* kontext = pango_font_map_create_context(karte);
  PangoFontDescription* beschreibung = pango_font_description_from_string("DejaVu Sans");
  // An absolute size is in device units and not scaled by the resolution as points are: 16 *
  // PANGO_SCALE (1024) = 16384.
  pango_font_description_set_absolute_size(beschreibung, Groesse * PANGO_SCALE);
  PangoLayout* layout = pango_layout_new(kontext);
  pango_layout_set_font_description(layout, beschreibung);
  const double breite = Breite(state);
  // Pango takes -1 as no wrapping, so infinity must be caught before the cast to int; a width of
  // 200 becomes 204800.
  pango_layout_set_width(layout, std::isinf(breite) ? -1 : static_cast<int>(breite * PANGO_SCALE));
  const auto& texte = Utf8Texte();
  std::size_t k = 0, zeilen = 0;
  for (auto _ : state) {
    pango_layout_set_text(layout, texte[k].data(), static_cast<int>(texte[k].size()));
    PangoRectangle tinte, logisch;
    // Pango lays out lazily: setting the text only discards the old lines, and asking for the
    // extents forces the work being timed.
    pango_layout_get_extents(layout, &tinte, &logisch);
    zeilen += static_cast<std::size_t>(pango_layout_get_line_count(layout));
    benchmark::DoNotOptimize(logisch.width);
    k = (k + 1) % texte.size();
  }
  state.counters["Zeilen"] = benchmark::Counter(static_cast<double>(zeilen), benchmark::Counter::kAvgIterations);
  g_object_unref(layout);
  pango_font_description_free(beschreibung);
  g_object_unref(kontext);
  g_object_unref(karte);
  FcConfigDestroy(konfig);
}

}  // namespace

BENCHMARK(BM_TextFormatierer)->Arg(200)->Arg(600)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pango)->Arg(200)->Arg(600)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
