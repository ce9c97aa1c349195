// Apple icon files over arbitrary bytes.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/icns_decoder.h"

// Checks each image DecodeAll returns; an empty list passes, and the error kinds Versuche catches
// end the run normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](Bytes b) {
    const auto bilder = IcnsDecoder::DecodeAll(b);
    for (const IcnsImage& bild : *bilder) fuzz::PruefeBild(*bild.Image);
  });
  return 0;
}
