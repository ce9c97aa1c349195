// The dequantisation-matrix reader over arbitrary bytes. The first byte feeds the RAW
// callback (every sample of a raw table, so both accepted and refused tables occur),
// the rest is the bit stream. Only the library's error kinds may escape, and every
// matrix that comes back holds finite, non-negative multipliers of its kind's size.
#include <cmath>

#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  if (groesse < 1) return 0;
  const std::int32_t roh = static_cast<std::int32_t>(daten[0]) - 8;
  const JpegXlQuantMatrices::RohRueckruf rueckruf = [roh](std::int32_t w, std::int32_t h, std::int32_t) {
    std::array<std::vector<std::int32_t>, 3> t;
    for (std::int32_t c = 0; c < 3; ++c) t[c].assign(static_cast<std::size_t>(w) * h, roh + c);
    return t;
  };
  fuzz::Versuche(daten + 1, groesse - 1, [&](std::span<const std::uint8_t> b) {
    JpegXlBitReader r(b);
    const JpegXlQuantMatrices m = JpegXlQuantMatrices::Read(r, rueckruf);
    for (std::int32_t art = 0; art < 17; ++art) {
      const auto [rx, ry] = JpegXlQuantMatrices::Groesse(art);
      for (const auto& k : m.Tabellen[art]) {
        fuzz::Pruefe(k.size() == static_cast<std::size_t>(64 * rx * ry));
        for (float v : k) fuzz::Pruefe(std::isfinite(v) && v >= 0);
      }
    }
  });
  return 0;
}
