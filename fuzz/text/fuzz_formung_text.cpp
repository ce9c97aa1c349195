// ShapeVisual of fuzzed text in a fuzzed font. Input: a big-endian 16-bit count n, then
// n code points of three bytes each, then the font (sfnt, WOFF or WOFF 2.0). Only the
// font parser's refusals may escape; shaping raises nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/fehler.h"
#include "fonts/truetype_font.h"
#include "text/text_shaper.h"

using namespace ostrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 2) return 0;
  const std::size_t n = std::min<std::size_t>(daten[0] << 8 | daten[1], (groesse - 2) / 3);
  std::vector<int> text;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = daten + 2 + 3 * i;
    text.push_back((p[0] << 16 | p[1] << 8 | p[2]) % 0x110001);
  }
  const std::size_t start = 2 + 3 * n;
  std::shared_ptr<const fonts::TrueTypeFont> font;
  try {
    font = fonts::TrueTypeFont::Parse(fonts::Schriftdaten::Kopiere({daten + start, groesse - start}));
  } catch (const UngueltigeDaten&) {
    return 0;
  } catch (const NichtUnterstuetzt&) {
    return 0;
  }
  for (const int richtung : {0, 1, -1}) {
    const auto glyphen = text::TextShaper::ShapeVisual(text, font, richtung, true);
    for (const auto& g : glyphen)
      if (g.Cluster < 0 || static_cast<std::size_t>(g.Cluster) >= text.size()) __builtin_trap();
  }
  text::TextShaper::ShapeVisual(text, font, 0, false);
  return 0;
}
