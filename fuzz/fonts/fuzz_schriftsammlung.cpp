// TrueTypeFont::ParseCollectionMember: the first byte picks the face, the rest is the file.

#include <cstddef>
#include <cstdint>

#include "fuzz/fonts/schrift_lesen.h"

using namespace ostrel;
using namespace ostrel::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse == 0) return 0;
  std::shared_ptr<const TrueTypeFont> font;
  try {
    font = TrueTypeFont::ParseCollectionMember(Schriftdaten::Kopiere({daten + 1, groesse - 1}), daten[0] % 4);
  } catch (const UngueltigeDaten&) {
    return 0;
  }
  fuzz::LiesAlles(*font);
  return 0;
}
