// The VP8 key-frame decoder on arbitrary payloads: past the frame header every input
// decodes (damaged partitions read as zeros), so only the header may refuse.
#include <cstdint>

#include "base/fehler.h"
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/webp/vp8_decoder_intern.h"

using namespace ostrel;
using namespace ostrel::imaging;

// Each path decodes an input once: a legal 8000 x 8000 picture takes seconds a decode in
// this build (cwebp's flat one of 114 kB: 18 s for three).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  fuzz::VersucheBeide(
      daten, groesse, fuzz::NurDatenFehler([](Bytes b) { return Vp8LossyDecoder::Decode(b); }),
      [](Bytes b) { return Vp8LossyDecoder::DecodeBgra(b); },
      [](const RgbaImage& bild, const BgraBild& bgra) {
        for (std::size_t i = 3; i < bild.get_Rgba().size(); i += 4)
          if (bild.get_Rgba()[i] != 255) __builtin_trap();
        fuzz::PruefeGleich(bild, bgra.Pixels);
      });
  return 0;
}
