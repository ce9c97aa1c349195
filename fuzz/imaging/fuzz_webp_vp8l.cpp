// The lossless bitstream on arbitrary payloads: an image of the header's size or an
// invalid-data / not-supported error, never a crash or a read out of bounds.
#include <cstdint>

#include "base/fehler.h"
#include "fuzz/imaging/fuzz_webp_grenze.h"
#include "imaging/webp/webp_decoder.h"

using namespace ostrel;
using namespace ostrel::imaging;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (fuzz::Vp8lPixel(daten, groesse) > fuzz::HoechstensFuzzPixel) return 0;
  try {
    const RgbaImage bild = WebPDecoder::DecodeVp8l(Bytes(daten, groesse));
    if (bild.get_Rgba().size() != static_cast<std::size_t>(bild.get_Width()) * bild.get_Height() * 4) __builtin_trap();
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return 0;
}
