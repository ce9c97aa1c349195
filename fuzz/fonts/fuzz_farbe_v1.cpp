// ColorFontV1::Layers of the first 128 glyphs, without and with variation coordinates;
// only a variation store that its reader refuses may come out (as invalid data). Each
// call reads the whole palette (up to 65,535 colours), so more glyphs buy time, not
// coverage.

#include <cstddef>
#include <cstdint>

#include "base/fehler.h"
#include "fuzz/fonts/schrift_lesen.h"
#include "fonts/color_font_v1.h"
#include "fonts/truetype_font.h"

using namespace ostrel;
using namespace ostrel::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const auto font = fuzz::Lade(daten, groesse);
  if (!font) return 0;
  try {
    if (!ColorFontV1::IsColorV1(*font)) return 0;
  } catch (const BereichsFehler&) {
    return 0;
  }
  const double koordinaten[] = {0.7, -0.3};
  for (std::int32_t g = 0; g < font->NumGlyphs() && g < 128; ++g) {
    ColorFontV1::Layers(*font, g, 0, {});
    try {
      ColorFontV1::Layers(*font, g, 1, koordinaten);
    } catch (const UngueltigeDaten&) {
    }
  }
  return 0;
}
