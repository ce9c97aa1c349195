// Woff2Font::Unpack; only invalid data (and the refused collection) may come out.

#include <cstddef>
#include <cstdint>

#include "base/fehler.h"
#include "fonts/woff2_font.h"

using namespace ostrel;
using namespace ostrel::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  try {
    const auto sfnt = Woff2Font::Unpack({daten, groesse});
    if (sfnt.size() > Woff2Font::HoechstensBytes) std::abort();
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return 0;
}
