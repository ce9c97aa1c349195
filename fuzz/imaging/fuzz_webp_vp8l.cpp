// The lossless bitstream on arbitrary payloads: an image of the header's size or an
// invalid-data / not-supported error, never a crash or a read out of bounds.
#include <cstdint>
#include <vector>

#include "base/fehler.h"
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/webp/webp_decoder.h"

using namespace ostrel;
using namespace ostrel::imaging;

// Each path decodes an input once: a legal 8000 x 8000 picture takes seconds a decode in
// this build (cwebp's flat lossless one of 2.5 kB: 24 s for three). The second path is
// the payload inside a minimal file, through the bitmap's route.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  fuzz::VersucheBeide(
      daten, groesse, fuzz::NurDatenFehler([](Bytes b) { return WebPDecoder::DecodeVp8l(b); }),
      [](Bytes b) {
        std::vector<std::uint8_t> datei{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'};
        const std::uint32_t n = static_cast<std::uint32_t>(b.size());
        for (int i = 0; i < 4; ++i) datei.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        datei.insert(datei.end(), b.begin(), b.end());
        const std::uint32_t riff = static_cast<std::uint32_t>(datei.size() - 8);
        for (int i = 0; i < 4; ++i) datei[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
        return WebPDecoder::DecodeBgra(datei);
      },
      [](const RgbaImage& bild, const BgraBild& bgra) {
        fuzz::PruefeBild(bild);
        fuzz::PruefeGleich(bild, bgra.Pixels);
      });
  return 0;
}
