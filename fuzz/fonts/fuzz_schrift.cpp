// TrueTypeFont::Parse (sfnt, WOFF, WOFF 2.0) followed by every look-up and reader.

#include <cstddef>
#include <cstdint>

#include "fuzz/fonts/schrift_lesen.h"

using namespace ostrel;
using namespace ostrel::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const auto font = fuzz::Lade(daten, groesse);
  if (!font) return 0;
  fuzz::LiesAlles(*font);
  return 0;
}
