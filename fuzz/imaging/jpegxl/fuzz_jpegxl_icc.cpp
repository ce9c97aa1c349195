// The embedded ICC stream's unprediction over arbitrary bytes: only the library's error
// kinds may escape.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/jpegxl/jxl_kopf_intern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](std::span<const std::uint8_t> b) { (void)JpegXlIcc::Unpredict(b); });
  return 0;
}
