// Schriftvariationen::Lies on any UTF-16 text (pairs of input bytes): every stored value
// must be finite under a tag of four printable ASCII characters, at most 64 of them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/schriftvariationen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < groesse; i += 2) text += static_cast<char16_t>(daten[i] | daten[i + 1] << 8);
  const auto werte = ostrel::text::Schriftvariationen::Lies(text);
  if (werte->size() > 64) std::abort();
  for (const auto& [tag, wert] : *werte) {
    if (tag.size() != 4 || !std::isfinite(wert)) std::abort();
    for (const char c : tag)
      if (c < 0x20 || c > 0x7E) std::abort();
  }
  return 0;
}
