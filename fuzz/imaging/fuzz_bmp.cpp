// The BMP decoder over arbitrary bytes.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/bmp_decoder.h"

// Decodes the input to RGBA and to BGRA words, and aborts unless both fail or both succeed with
// matching pixels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::VersucheBeide(
      daten, groesse, [](Bytes b) { return BmpDecoder::Decode(b); }, [](Bytes b) { return BmpDecoder::DecodeBgra(b); },
      [](const RgbaImage& bild, const BgraBild& bgra) {
        // Needed first: PruefeGleich compares lengths only with each other.
        fuzz::PruefeBild(bild);
        fuzz::PruefeGleich(bild, bgra.Pixels);
      });
  return 0;
}
