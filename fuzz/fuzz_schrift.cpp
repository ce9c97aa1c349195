// TrueTypeFont::Parse (sfnt, WOFF, WOFF 2.0) followed by every look-up and reader.

#include <cstddef>
#include <cstdint>

#include "fuzz/schrift_lesen.h"

using namespace ostrel;
using namespace ostrel::fonts;

// Parses the input as a font and passes it to the shared readers; the two refusals end the run
// normally, but an exception leaving LiesAlles fails the target.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::shared_ptr<const TrueTypeFont> font;
  try {
    font = TrueTypeFont::Parse(Schriftdaten::Kopiere({daten, groesse}));
  } catch (const UngueltigeDaten&) {
    return 0;
  } catch (const NichtUnterstuetzt&) {
    return 0;
  }
  fuzz::LiesAlles(*font);
  return 0;
}
