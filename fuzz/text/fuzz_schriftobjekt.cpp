// Schrift::Laden on bytes of any kind, then every operation of the font object on the
// face: metrics, drawability, shaping, outlines, colour bitmaps and layers, axes and an
// instance. The first byte chooses the face of a collection and the shaped code points.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/fehler.h"
#include "text/schrift.h"

using namespace ostrel;
using namespace ostrel::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 1) return 0;
  const int index = daten[0] & 3;
  SchriftPtr s;
  try {
    s = Schrift::Laden(fonts::Schriftdaten::Kopiere({daten + 1, groesse - 1}), index);
  } catch (const UngueltigeDaten&) {
    return 0;  // damaged bytes, or a face number the bytes do not hold; anything else is a finding
  } catch (const NichtUnterstuetzt&) {
    return 0;
  }
  (void)s->get_Aufstieg();
  static constexpr int proben[] = {0x20, 'A', 'f', 'i', 0x5D0, 0x627, 0x915, 0xE01, 0x6F22, 0x1F600};
  std::vector<int> text;
  for (std::size_t i = 0; i < sizeof proben / sizeof proben[0]; ++i) {
    s->KannZeichnen(proben[i]);
    if ((daten[0] >> 2) & (1u << (i % 6))) text.push_back(proben[i]);
  }
  s->Forme(text, 0);
  s->Forme(text, 1);
  graphics::GeometryPtr umriss;
  graphics::Farbbild bild;
  std::vector<graphics::Farbebene> ebenen;
  const std::uint32_t glyphen = std::min<std::uint32_t>(s->get_Font()->NumGlyphs() + 1u, 64);
  for (std::uint32_t g = 0; g < glyphen; ++g) {
    s->TryGetGlyphOutline(g, umriss);
    s->TryGetFarbebenen(g, &ebenen);
    s->TryGetFarbbild(g, 20, bild);
    s->TryGetFarbbild(g, 200, bild);
  }
  s->NotdefKasten();
  const auto& achsen = s->get_Achsen();
  if (!achsen.empty()) {
    auto werte = s->AchswerteFuer(700, 3, true);
    s->Instanz(&werte);
  }
  return 0;
}
