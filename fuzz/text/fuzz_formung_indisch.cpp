// Indic syllables in a fuzzed font: the text is drawn from the Indic blocks the shapers
// serve (and the joiners, the dotted circle and a space), so the fuzzer explores syllable
// shapes instead of hunting for them among all code points. Input: one byte n, then n
// big-endian 16-bit indices into that alphabet, then the font (sfnt, WOFF or WOFF 2.0).
// Only the font parser's refusals may escape; shaping raises nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fonts/schrift_lesen.h"
#include "text/brahmic_shaper_intern.h"
#include "text/devanagari_shaper_intern.h"
#include "text/text_shaper.h"

using namespace ostrel;

namespace {

const std::vector<int>& Alphabet() {
  static const std::vector<int> a = [] {
    std::vector<int> v;
    const std::pair<int, int> bloecke[] = {{0x0900, 0x097F}, {0x0980, 0x09FF}, {0x0B80, 0x0BFF}, {0x0C00, 0x0C7F},
                                          {0x0C80, 0x0CFF}, {0x0D00, 0x0D7F}, {0x1000, 0x109F}, {0x1780, 0x17FF}};
    for (const auto& [von, bis] : bloecke)
      for (int c = von; c <= bis; ++c) v.push_back(c);
    for (const int c : {0x200C, 0x200D, 0x25CC, 0x0020, 0x00A0}) v.push_back(c);
    return v;
  }();
  return a;
}

void PruefeCluster(const std::vector<std::int32_t>& cluster, std::size_t glyphen, std::size_t laenge) {
  if (cluster.size() != glyphen) __builtin_trap();
  for (const std::int32_t c : cluster)
    if (c < 0 || static_cast<std::size_t>(c) >= laenge) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 1) return 0;
  const std::size_t n = std::min<std::size_t>(daten[0], (groesse - 1) / 2);
  const auto& alphabet = Alphabet();
  std::vector<int> text;
  for (std::size_t i = 0; i < n; ++i)
    text.push_back(alphabet[(daten[1 + 2 * i] << 8 | daten[2 + 2 * i]) % alphabet.size()]);
  const std::size_t start = 1 + 2 * n;
  const auto font = fonts::fuzz::Lade(daten + start, groesse - start);
  if (!font) return 0;
  for (const int richtung : {0, 1}) {
    const auto glyphen = text::TextShaper::ShapeVisual(text, font, richtung, true);
    for (const auto& g : glyphen)
      if (g.Cluster < 0 || static_cast<std::size_t>(g.Cluster) >= text.size()) __builtin_trap();
  }
  // Every shaper on the whole text, whatever its scripts.
  std::vector<std::int32_t> cluster;
  const auto d = text::DevanagariShaper::For(font).ShapeTracked(text, &cluster);
  PruefeCluster(cluster, d.size(), text.size());
  for (int v = 0; v < text::BrahmicShaper::AnzahlVarianten; ++v) {
    cluster.clear();
    const auto b = text::BrahmicShaper::For(v, font).ShapePositionedTracked(text, &cluster);
    PruefeCluster(cluster, b.size(), text.size());
  }
  return 0;
}
