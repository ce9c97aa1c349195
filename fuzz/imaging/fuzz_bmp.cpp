// The BMP decoder over arbitrary bytes.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](Bytes b) { fuzz::PruefeBild(BmpDecoder::Decode(b)); });
  return 0;
}
