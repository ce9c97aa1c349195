// Text analysis of fuzzed UTF-16 text (little-endian code units; lone surrogates read
// as U+FFFD): bidi levels at all three paragraph settings, line breaks, script runs and
// joining forms. Nothing may crash; every result has the input's length, the levels
// stay within the embedding limit (plus one for the implicit rules), the visual order
// is a permutation and the runs cover the text without gaps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "text/arabic_joiner.h"
#include "text/bidi_algorithm.h"
#include "text/script_itemizer.h"
#include "text/zeilenumbruch.h"

using namespace ostrel::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::u16string text(groesse / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = char16_t(daten[2 * i] | (daten[2 * i + 1] << 8));
  std::vector<int> cp;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = ostrel::LiesCodepunkt(text, i);
    cp.push_back(int(c.wert));
    i += c.laenge;
  }
  const std::size_t n = cp.size();

  for (const int ebene : {-1, 0, 1}) {
    const auto r = BidiAlgorithm::Resolve(cp, ebene);
    if (r.Levels.size() != n || r.VisualOrder.size() != n) std::abort();
    if (r.ParagraphLevel != 0 && r.ParagraphLevel != 1) std::abort();
    if (ebene >= 0 && r.ParagraphLevel != ebene) std::abort();
    std::vector<bool> gesehen(n, false);
    for (std::size_t k = 0; k < n; ++k) {
      if (r.Levels[k] < 0 || r.Levels[k] > BidiAlgorithm::MaxDepth + 1) std::abort();
      const int i = r.VisualOrder[k];
      if (i < 0 || std::size_t(i) >= n || gesehen[i]) std::abort();
      gesehen[i] = true;
    }
  }

  std::vector<Umbruch> nach(n);
  Zeilenumbruch::Bestimme(cp, nach);
  for (const auto u : nach)
    if (u != Umbruch::Keiner && u != Umbruch::Erlaubt && u != Umbruch::Pflicht) std::abort();
  if (n > 0 && nach.back() != Umbruch::Pflicht) std::abort();

  int ende = 0;
  for (const auto& lauf : ScriptItemizer::Itemize(cp)) {
    if (lauf.Start != ende || lauf.Length <= 0) std::abort();
    ende += lauf.Length;
  }
  if (std::size_t(ende) != n) std::abort();

  if (ArabicJoiner::Join(cp).size() != n) std::abort();
  return 0;
}
