// The code-block decoder alone: the first four bytes choose width and height (1..64),
// bit-planes (0..31) with the orientation, and the pass count; the rest is coded data.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  if (groesse < 4) return 0;
  const std::int32_t w = (daten[0] & 63) + 1, h = (daten[1] & 63) + 1;
  const std::int32_t ebenen = daten[2] & 31;
  const auto lage = static_cast<Jpeg2000Subband>(daten[2] >> 6);
  const std::int32_t passes = daten[3];
  const auto werte = Jpeg2000Ebcot::Decode(Bytes(daten + 4, groesse - 4), w, h, ebenen, lage, passes);
  fuzz::Pruefe(werte.size() == std::size_t(w) * std::size_t(h));
  return 0;
}
