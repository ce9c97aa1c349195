// The lossless JPEG decoder as the DNG reader calls it. A result has exactly
// width x height x components samples; failures are the two documented kinds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/fehler.h"
#include "imaging/jpeg/verlustfrei.h"
#include "fuzz/imaging/jpeg/jpeg_grosse_rahmen.h"

using namespace ostrel;
using namespace ostrel::imaging;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SenkeBildpunktgrenze(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  try {
    const LosslessJpegImage bild = LosslessJpegDecoder::Decode(Bytes(daten, groesse));
    if (bild.Samples->size() != static_cast<std::size_t>(bild.Width) * bild.Height * bild.Components) std::abort();
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return 0;
}
