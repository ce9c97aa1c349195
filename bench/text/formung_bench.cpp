// ShapeVisual of 1, 10 and 100 KB (UTF-8) of Latin, Arabic and Devanagari text in Noto
// fonts, engines warm, beside HarfBuzz's hb_shape of the same code points, font bytes
// and features (HarfBuzz's others switched off: see the lists below). Then the shaping
// cache: hits for the same text cut into runs of at most 512 code points, beside
// hb_shape of those runs.
#include <benchmark/benchmark.h>
#include <hb.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/text.h"
#include "fonts/truetype_font.h"
#include "text/formungsspeicher_intern.h"
#include "text/text_shaper.h"

namespace {

using namespace ostrel;

// Times shaping by TextShaper and by HarfBuzz on equal input, first over a whole text, then over
// the text cut into runs, where lookups in Formungsspeicher stand beside fresh HarfBuzz shaping. A
// case number picks the font, sample words, HarfBuzz features and direction together. Lade reads
// each font once and builds both engines' font objects from the same bytes, which stay in a static
// entry for the process. Loading, text building and cache filling happen before the timed loops.
struct Schrift {
  std::vector<std::uint8_t> bytes;
  std::shared_ptr<const fonts::TrueTypeFont> font;
  hb_font_t* hb = nullptr;
};

struct Fall {
  const char* datei;
  std::u32string woerter;
  // Comma-separated HarfBuzz feature settings, where a leading minus turns a feature off;
  // HbMerkmale parses them.
  const char* hbMerkmale;
  // 0 is left to right, anything else right to left; it goes to ShapeVisual as it is and to
  // HarfBuzz as a direction constant.
  int richtung;
};

// The position here is the case number and also indexes the font array in Lade; Groessen loops
// over it too. A new entry therefore needs both counts of 3 raised.
const Fall Faelle[] = {
    {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
     U"The office affine flow of q\u0303 and x\u0302 waffles, fifty fjords. ",
     "-locl,-rlig,-rvrn,-calt,-curs,-dist,-abvm,-blwm,-kern", 0},
    {"/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
     U"\u0645\u0631\u062D\u0628\u0627 \u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 "
     U"\u0643\u062A\u0627\u0628 \u0628\u0644\u0627\u062F ",
     "-stch,-ccmp,-locl,-fin2,-fin3,-med2,-calt,-liga,-clig,-mset,-curs,-kern,-mark,-mkmk,-rclt,-dlig", 1},
    // The Devanagari shaper's features (reph, conjuncts, pre-base vowel signs); HarfBuzz's
    // others switched off.
    {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
     U"\u0928\u092E\u0938\u094D\u0924\u0947 \u0939\u093F\u0928\u094D\u0926\u0940 \u092D\u093E\u0937\u093E "
     U"\u0915\u0930\u094D\u092E \u0915\u094D\u0937\u092E\u093E \u092A\u094D\u0930\u0947\u092E ",
     "-rvrn,-pref,-init,-liga,-rlig,-rclt,-curs,-kern", 0},
};

Schrift& Lade(int i) {
  static Schrift schriften[3];
  Schrift& s = schriften[i];
  if (!s.font) {
    std::ifstream f(Faelle[i].datei, std::ios::binary);
    s.bytes.assign(std::istreambuf_iterator<char>(f), {});
    s.font = fonts::TrueTypeFont::Parse(fonts::Schriftdaten::Kopiere(s.bytes));
    // The blob refers to s.bytes without copying, so the vector must neither change nor go away
    // while the HarfBuzz font is in use.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(s.bytes.data()),
                                     static_cast<unsigned>(s.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    s.hb = hb_font_create(face);
    // The font holds its own reference to the face and the face one to the blob, so these calls
    // only give up the local references.
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
  return s;
}

// Whole words until the UTF-8 form reaches `bytes`.
std::vector<int> Text(int fall, std::size_t bytes) {
  std::vector<int> cp;
  std::string utf8;
  // The length is tested only between repetitions, so the text may run past the target by less
  // than one sample. The Latin sample has 59 code points in 61 bytes: for 1024 bytes it is added
  // 17 times, giving 1003 code points in 1037 bytes.
  while (utf8.size() < bytes)
    for (const char32_t c : Faelle[fall].woerter) cp.push_back(int(c)), HaengeAn(utf8, c);
  return cp;
}

std::vector<hb_feature_t> HbMerkmale(int fall) {
  std::vector<hb_feature_t> aus;
  std::string liste = Faelle[fall].hbMerkmale;
  for (std::size_t a = 0; a < liste.size();) {
    std::size_t e = liste.find(',', a);
    // The last entry has no comma after it, so it ends at the end of the list; a then becomes size
    // + 1 and the loop stops. In the first entry, "-locl", e is 5 and the next entry starts at 6.
    if (e == std::string::npos) e = liste.size();
    hb_feature_t f;
    if (hb_feature_from_string(liste.c_str() + a, int(e - a), &f)) aus.push_back(f);
    a = e + 1;
  }
  return aus;
}

void HbForme(hb_font_t* font, std::span<const int> cp, const std::vector<hb_feature_t>& merkmale, int richtung) {
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf32(buf, reinterpret_cast<const std::uint32_t*>(cp.data()), int(cp.size()), 0, int(cp.size()));
  hb_buffer_guess_segment_properties(buf);
  // Guessing fills in script and language from the text; the direction is set afterwards so that
  // the case's value holds whatever was guessed.
  hb_buffer_set_direction(buf, richtung ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_shape(font, buf, merkmale.data(), unsigned(merkmale.size()));
  unsigned n = 0;
  // The positions belong to the buffer, so they are read before it is destroyed. Creating and
  // destroying the buffer is part of each timed call.
  benchmark::DoNotOptimize(hb_buffer_get_glyph_positions(buf, &n));
  hb_buffer_destroy(buf);
}

void ShapeVisual(benchmark::State& state) {
  const int fall = int(state.range(0));
  Schrift& s = Lade(fall);
  const auto cp = Text(fall, std::size_t(state.range(1)) * 1024);
  text::TextShaper::ShapeVisual(cp, s.font, Faelle[fall].richtung, true);  // engines warm
  for (auto _ : state) benchmark::DoNotOptimize(text::TextShaper::ShapeVisual(cp, s.font, Faelle[fall].richtung, true));
  // The rate counts the requested size, not the slightly longer text; HbShape does the same, so
  // the two rates stay comparable.
  state.SetBytesProcessed(state.iterations() * state.range(1) * 1024);
}

void HbShape(benchmark::State& state) {
  const int fall = int(state.range(0));
  Schrift& s = Lade(fall);
  const auto cp = Text(fall, std::size_t(state.range(1)) * 1024);
  const auto merkmale = HbMerkmale(fall);
  for (auto _ : state) HbForme(s.hb, cp, merkmale, Faelle[fall].richtung);
  state.SetBytesProcessed(state.iterations() * state.range(1) * 1024);
}

void Groessen(benchmark::internal::Benchmark* b) {
  for (int fall = 0; fall < 3; ++fall)
    for (int kb : {1, 10, 100}) b->Args({fall, kb});
  b->ArgNames({"Schrift", "KB"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(ShapeVisual)->Apply(Groessen);
BENCHMARK(HbShape)->Apply(Groessen);

// Runs of at most 512 code points, as a formatter hands them to the font object.
std::vector<std::span<const int>> Stuecke(const std::vector<int>& cp) {
  std::vector<std::span<const int>> aus;
  // The spans point into cp, which must outlive them. The last run takes what is left: 1003 code
  // points give runs of 512 and 491.
  for (std::size_t a = 0; a < cp.size(); a += 512) aus.push_back(std::span(cp).subspan(a, std::min<std::size_t>(512, cp.size() - a)));
  return aus;
}

void SpeicherTreffer(benchmark::State& state) {
  const int fall = int(state.range(0));
  Schrift& s = Lade(fall);
  const auto cp = Text(fall, std::size_t(state.range(1)) * 1024);
  const auto stuecke = Stuecke(cp);
  // One cache per font holds at most 256 runs: 100 KB in runs of 512 fits.
  text::Formungsspeicher speicher;
  // The sample repeats, so runs can too: in the Latin text run 59 starts at 59 * 512, a multiple
  // of the sample's 59 code points, and equals run 0. At 100 KB the 194 Latin runs thus hand Merke
  // the same content more than once.
  for (const auto st : stuecke)
    speicher.Merke(st, Faelle[fall].richtung, std::make_shared<const std::vector<text::ShapedGlyph>>(
                                                  text::TextShaper::ShapeVisual(st, s.font, Faelle[fall].richtung, true)));
  for (auto _ : state)
    for (const auto st : stuecke) {
      // A fresh pointer per lookup, so that no result is carried over from the run before.
      text::Formungsspeicher::GlyphenPtr g;
      benchmark::DoNotOptimize(speicher.Versuche(st, Faelle[fall].richtung, g));
    }
  state.SetBytesProcessed(state.iterations() * state.range(1) * 1024);
}

// One iteration shapes all runs anew, the same runs that SpeicherTreffer looks up in one
// iteration, so the two times can be set side by side.
void HbShapeStuecke(benchmark::State& state) {
  const int fall = int(state.range(0));
  Schrift& s = Lade(fall);
  const auto cp = Text(fall, std::size_t(state.range(1)) * 1024);
  const auto stuecke = Stuecke(cp);
  const auto merkmale = HbMerkmale(fall);
  for (auto _ : state)
    for (const auto st : stuecke) HbForme(s.hb, st, merkmale, Faelle[fall].richtung);
  state.SetBytesProcessed(state.iterations() * state.range(1) * 1024);
}
BENCHMARK(SpeicherTreffer)->Apply(Groessen);
BENCHMARK(HbShapeStuecke)->Apply(Groessen);

}  // namespace

BENCHMARK_MAIN();
