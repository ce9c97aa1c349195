// The lossless bitstream on arbitrary payloads: an image of the header's size or an
// invalid-data / not-supported error, never a crash or a read out of bounds.
#include <cstdint>
#include <vector>

#include "base/fehler.h"
#include "fuzz/imaging/bild_fuzz.h"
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
  // The payload inside a minimal file, through the bitmap's route.
  fuzz::VersucheBeide(
      daten, groesse, [](Bytes b) { return WebPDecoder::DecodeVp8l(b); },
      [](Bytes b) {
        std::vector<std::uint8_t> datei{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'};
        const std::uint32_t n = static_cast<std::uint32_t>(b.size());
        for (int i = 0; i < 4; ++i) datei.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        datei.insert(datei.end(), b.begin(), b.end());
        const std::uint32_t riff = static_cast<std::uint32_t>(datei.size() - 8);
        for (int i = 0; i < 4; ++i) datei[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
        return WebPDecoder::DecodeBgra(datei);
      },
      [](const RgbaImage& bild, const BgraBild& bgra) { fuzz::PruefeGleich(bild, bgra.Pixels); });
  return 0;
}
