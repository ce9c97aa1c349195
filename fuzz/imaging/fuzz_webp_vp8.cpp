// The VP8 key-frame decoder on arbitrary payloads: past the frame header every input
// decodes (damaged partitions read as zeros), so only the header may refuse.
#include <cstdint>

#include "base/fehler.h"
#include "fuzz/imaging/bild_fuzz.h"
#include "fuzz/imaging/fuzz_webp_grenze.h"
#include "imaging/webp/vp8_decoder_intern.h"

using namespace ostrel;
using namespace ostrel::imaging;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (fuzz::Vp8Pixel(daten, groesse) > fuzz::HoechstensFuzzPixel) return 0;
  try {
    const RgbaImage bild = Vp8LossyDecoder::Decode(Bytes(daten, groesse));
    for (std::size_t i = 3; i < bild.get_Rgba().size(); i += 4)
      if (bild.get_Rgba()[i] != 255) __builtin_trap();
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  fuzz::VersucheBeide(
      daten, groesse, [](Bytes b) { return Vp8LossyDecoder::Decode(b); },
      [](Bytes b) { return Vp8LossyDecoder::DecodeBgra(b); },
      [](const RgbaImage& bild, const BgraBild& bgra) { fuzz::PruefeGleich(bild, bgra.Pixels); });
  return 0;
}
