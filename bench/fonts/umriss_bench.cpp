// Glyph outlines and instancing beside FreeType in one run: the outlines of every glyph of
// NotoSansCJK face 0 into a counting sink beside FT_Load_Glyph + FT_Outline_Decompose
// (unscaled, unhinted); Inter instanced at wght 700 plus the outlines of all its glyphs
// beside FreeType's outlines of all glyphs at wght 700 (FT_Set_Var_Design_Coordinates).

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/glyph_bounds_reader.h"
#include "fonts/truetype_font.h"
#include "fonts/variable_font.h"

namespace {

using namespace ostrel::fonts;

std::vector<std::uint8_t> Lies(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Loaded once and kept to the end of the program, which the memory face below relies on: FreeType
// keeps the pointer, not a copy.
const std::vector<std::uint8_t>& Cjk() {
  static const auto b = Lies("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
  return b;
}
const std::vector<std::uint8_t>& Inter() {
  static const auto b = Lies("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
  return b;
}

// Counts moves and segments and adds up their end points, so that the coordinates are really used.
// Control points are ignored and Close adds nothing: a move to (0, 0) with lines to (10, 0) and
// (0, 10) gives n = 3 and s = 20.
struct Zaehler final : IQuadraticGlyphOutlineSink {
  void MoveTo(double x, double y) override { n += 1; s += x + y; }
  void LineTo(double x, double y) override { n += 1; s += x + y; }
  void QuadraticTo(double, double, double x, double y) override { n += 1; s += x + y; }
  void CubicTo(double, double, double, double, double x, double y) override { n += 1; s += x + y; }
  void Close() override {}
  std::size_t n = 0;
  double s = 0;
};

FT_Outline_Funcs ZaehlFunktionen() {
  // Zeroed so that shift and delta are 0 and the coordinates reach the callbacks unchanged.
  FT_Outline_Funcs f{};
  f.move_to = [](const FT_Vector* p, void* u) { static_cast<Zaehler*>(u)->MoveTo(p->x, p->y); return 0; };
  f.line_to = [](const FT_Vector* p, void* u) { static_cast<Zaehler*>(u)->LineTo(p->x, p->y); return 0; };
  // Curves go through LineTo with their end point, which counts the same as QuadraticTo and
  // CubicTo do. Returning 0 lets the decomposition go on; another value would stop it.
  f.conic_to = [](const FT_Vector*, const FT_Vector* p, void* u) { static_cast<Zaehler*>(u)->LineTo(p->x, p->y); return 0; };
  f.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector* p, void* u) {
    static_cast<Zaehler*>(u)->LineTo(p->x, p->y);
    return 0;
  };
  return f;
}

// The caller prepares the face, including any variation, and frees it afterwards. One iteration
// walks all glyphs.
void FreeTypeAlle(benchmark::State& state, FT_Face face) {
  const FT_Outline_Funcs f = ZaehlFunktionen();
  for (auto _ : state) {
    Zaehler z;
    for (FT_Long g = 0; g < face->num_glyphs; ++g) {
      // Without scaling the outline comes in font units and no size has to be set. It lies in the
      // face's single glyph slot, which the next load overwrites, so it is decomposed at once.
      FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
      FT_Outline_Decompose(&face->glyph->outline, &f, &z);
    }
    benchmark::DoNotOptimize(z.s);
    // The same in each pass; printed so that the amount of outline work on both sides can be
    // compared.
    state.counters["Segmente"] = static_cast<double>(z.n);
  }
}

void BM_CjkOutlines_Ostrel(benchmark::State& state) {
  const auto font = TrueTypeFont::ParseCollectionMember(Schriftdaten::Kopiere(Cjk()), 0);
  // Font and reader are made before the loop, so only fetching the outlines is timed.
  const auto leser = GlyphBoundsReader::Create(font);
  for (auto _ : state) {
    Zaehler z;
    for (std::int32_t g = 0; g < font->NumGlyphs(); ++g) leser.TryGetOutline(g, z);
    benchmark::DoNotOptimize(z.s);
    state.counters["Segmente"] = static_cast<double>(z.n);
  }
}
BENCHMARK(BM_CjkOutlines_Ostrel)->Unit(benchmark::kMillisecond);

void BM_CjkOutlines_FreeType(benchmark::State& state) {
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  FT_New_Memory_Face(lib, Cjk().data(), static_cast<FT_Long>(Cjk().size()), 0, &face);
  FreeTypeAlle(state, face);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_CjkOutlines_FreeType)->Unit(benchmark::kMillisecond);

void BM_InterBold_InstanceAndOutlines_Ostrel(benchmark::State& state) {
  const auto font = TrueTypeFont::Parse(Schriftdaten::Kopiere(Inter()));
  for (auto _ : state) {
    // Instancing, parsing the result and making the reader are all timed here. On the FreeType
    // side the weight is set once before the loop, and the variation is applied as each glyph is
    // loaded.
    const auto instanz = TrueTypeFont::Parse(Schriftdaten::Uebernimm(VariableFont::Instantiate(font, {{"wght", 700}})));
    const auto leser = GlyphBoundsReader::Create(instanz);
    Zaehler z;
    for (std::int32_t g = 0; g < instanz->NumGlyphs(); ++g) leser.TryGetOutline(g, z);
    benchmark::DoNotOptimize(z.s);
    state.counters["Segmente"] = static_cast<double>(z.n);
  }
}
BENCHMARK(BM_InterBold_InstanceAndOutlines_Ostrel)->Unit(benchmark::kMillisecond);

void BM_InterBold_Outlines_FreeType(benchmark::State& state) {
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  FT_New_Memory_Face(lib, Inter().data(), static_cast<FT_Long>(Inter().size()), 0, &face);
  // Design coordinates are 16.16 fixed point, so 700 becomes 700 × 65536 = 45,875,200.
  FT_Fixed wght = FT_Fixed{700} << 16;
  // One value sets the first axis, and further axes would take their defaults. It must precede the
  // glyph loads, which use the coordinates current at that moment.
  FT_Set_Var_Design_Coordinates(face, 1, &wght);
  FreeTypeAlle(state, face);
  // The face goes before the library it was opened from.
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_InterBold_Outlines_FreeType)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
