// Random pointer, wheel and frame sequences through nested scroll viewers and
// manipulating elements (tests/ui/layout/gesten_lauf.h): every rule that the run
// checks holds, and at the end, with every pointer up and enough frames, nothing
// pans, coasts, holds a capture or waits for ticks.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/ui/layout/gesten_lauf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  ostrel::ui::test::GestenLauf l;
  for (std::size_t i = 0; i + 3 <= groesse && i < 3 * 400; i += 3) l.Schritt(daten[i], daten[i + 1], daten[i + 2]);
  l.Ende();
  if (!l.fehler.empty()) {
    std::fprintf(stderr, "%s\n", l.fehler.c_str());
    std::abort();
  }
  return 0;
}
