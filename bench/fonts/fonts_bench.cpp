// The font engine beside its anchors in one run: every face of the CJK collection parsed
// and every mapped code point looked up, beside FreeType's FT_New_Memory_Face and
// FT_Get_Char_Index of the same; WOFF2 unpacking of DejaVu Sans and of a CJK face beside
// the woff2 library's ConvertWOFF2ToTTF (the code behind woff2_decompress).

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <woff2/decode.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/truetype_font.h"
#include "fonts/woff2_font.h"

namespace {

using namespace ostrel::fonts;

// Takes the whole file as bytes; a file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> Lies(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Static because FreeType's memory faces read from this buffer without copying it, so it has to
// outlive them.
const std::vector<std::uint8_t>& Sammlung() {
  static const auto bytes = Lies("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
  return bytes;
}

// A font collection starts with a four-byte tag and a four-byte version; the number of faces
// follows at offset 8.
std::uint32_t Faces() { return TrueTypeFont::U32(Sammlung(), 8); }

// The mapped code points of each face, found once outside the measurement.
const std::vector<std::vector<std::uint32_t>>& Codes() {
  // Entry i belongs to face i, and both CJK benchmarks index by that. Filled before their loops,
  // so walking the character maps is not timed and both sides look up the same code points.
  static const auto codes = [] {
    std::vector<std::vector<std::uint32_t>> alle;
    const auto daten = Schriftdaten::Kopiere(Sammlung());
    for (std::uint32_t i = 0; i < Faces(); ++i) {
      std::vector<std::uint32_t> c;
      TrueTypeFont::ParseCollectionMember(daten, static_cast<std::int32_t>(i))->Cmap().FuerJeden(
          [&](std::uint32_t code, std::int32_t) { c.push_back(code); });
      alle.push_back(std::move(c));
    }
    return alle;
  }();
  return codes;
}

void CjkOstrel(benchmark::State& state) {
  const auto daten = Schriftdaten::Kopiere(Sammlung());
  const auto& codes = Codes();
  for (auto _ : state) {
    std::int64_t summe = 0;
    for (std::uint32_t i = 0; i < Faces(); ++i) {
      // Parsing is inside the timed loop, as opening the face is on the FreeType side; only the
      // shared data is prepared beforehand.
      const auto font = TrueTypeFont::ParseCollectionMember(daten, static_cast<std::int32_t>(i));
      for (std::uint32_t c : codes[i]) summe += font->GidForCodepoint(c);
    }
    // The sum makes every looked-up glyph index count, so the compiler cannot drop the lookups.
    benchmark::DoNotOptimize(summe);
  }
}
BENCHMARK(CjkOstrel)->Unit(benchmark::kMillisecond);

void CjkFreeType(benchmark::State& state) {
  FT_Library lib;
  FT_Init_FreeType(&lib);
  const auto& bytes = Sammlung();
  const auto& codes = Codes();
  for (auto _ : state) {
    std::int64_t summe = 0;
    for (std::uint32_t i = 0; i < Faces(); ++i) {
      FT_Face face;
      FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), static_cast<FT_Long>(i), &face);
      for (std::uint32_t c : codes[i]) summe += FT_Get_Char_Index(face, c);
      // Released within the pass, so each iteration opens its faces afresh and memory does not
      // grow with the iteration count.
      FT_Done_Face(face);
    }
    benchmark::DoNotOptimize(summe);
  }
  FT_Done_FreeType(lib);
}
BENCHMARK(CjkFreeType)->Unit(benchmark::kMillisecond);

// The first call loads both files, whichever is asked for, and the callers make it before their
// loops. 0 picks DejaVu Sans, any other number the CJK face.
const std::vector<std::uint8_t>& Woff2Datei(int welche) {
  static const auto dejavu = Lies(OSTREL_FONTS_BENCH_DATEN "/DejaVuSans.woff2");
  static const auto cjk = Lies(OSTREL_FONTS_BENCH_DATEN "/NotoSansCJK-0.woff2");
  return welche == 0 ? dejavu : cjk;
}

void Woff2Ostrel(benchmark::State& state) {
  const auto& woff2 = Woff2Datei(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Woff2Font::Unpack(woff2));
  // Counts the packed size, as the library's benchmark does, so the two rates compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * woff2.size()));
}
BENCHMARK(Woff2Ostrel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Woff2Bibliothek(benchmark::State& state) {
  const auto& woff2 = Woff2Datei(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The final size comes from the WOFF2 data itself. The buffer is made anew in each iteration,
    // so its allocation and zero fill are part of the library's time.
    std::vector<std::uint8_t> aus(woff2::ComputeWOFF2FinalSize(woff2.data(), woff2.size()));
    if (!woff2::ConvertWOFF2ToTTF(aus.data(), aus.size(), woff2.data(), woff2.size())) state.SkipWithError("woff2");
    benchmark::DoNotOptimize(aus);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * woff2.size()));
}
BENCHMARK(Woff2Bibliothek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
