// WoffFont::Unpack; what unpacks must parse or fail as invalid data.

#include <cstddef>
#include <cstdint>

#include "base/fehler.h"
#include "fonts/woff_font.h"

using namespace ostrel;
using namespace ostrel::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  try {
    const auto sfnt = WoffFont::Unpack({daten, groesse});
    if (sfnt.size() > WoffFont::HoechstensSfntBytes) std::abort();
  } catch (const UngueltigeDaten&) {
  }
  return 0;
}
