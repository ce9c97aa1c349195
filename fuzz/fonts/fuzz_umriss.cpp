// GlyphBoundsReader over every glyph of a parsed font: outlines into a counting sink and
// bounds. Nothing may escape but the disposal of the bytes, which cannot happen here.

#include <cstddef>
#include <cstdint>

#include "base/fehler.h"
#include "fuzz/fonts/schrift_lesen.h"
#include "fonts/glyph_bounds_reader.h"
#include "fonts/truetype_font.h"

using namespace ostrel;
using namespace ostrel::fonts;

namespace {
struct Zaehler final : IQuadraticGlyphOutlineSink {
  void MoveTo(double, double) override { ++n; }
  void LineTo(double, double) override { ++n; }
  void QuadraticTo(double, double, double, double) override { ++n; }
  void CubicTo(double, double, double, double, double, double) override { ++n; }
  void Close() override { __builtin_trap(); }  // the reader never closes
  std::size_t n = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const auto font = fuzz::Lade(daten, groesse);
  if (!font) return 0;
  const auto leser = GlyphBoundsReader::Create(font);
  for (std::int32_t g = -1; g <= font->NumGlyphs(); ++g) {
    Zaehler z;
    const bool etwas = leser.TryGetOutline(g, z);
    GlyphBoundsReader::Bounds b;
    const bool grenzen = leser.TryGetBounds(g, b);
    if (!grenzen && !(b == GlyphBoundsReader::Bounds{})) __builtin_trap();
    if (leser.ReadsCff() && etwas != grenzen) __builtin_trap();
  }
  return 0;
}
