// JpegXlDecoder::Decode over arbitrary bytes, with and without dithering, under the fuzz
// targets' lower pixel limit (fuzz/imaging/grenze_fuzz.h), for the time a legal picture
// still costs in this build: cjxl's flat 8-bit 8000 x 8000 file (VarDCT, 2.7 kB) takes
// 145-198 s and 2.0 GB for the target's two decodes at load 10-28 (360 s before the
// pixel loops left libFuzzer's coverage, fuzz/pixelschleifen.txt), far past any time-out
// per input; the optimised build decodes such files to RGBA once in 5.0-5.9 s / 766 MB
// (djxl to a PPM on one thread: 2.5-3.5 s / 1.14 GB). The refusals at
// the built-in limit are table tests. Only the library's error kinds may escape, and a result
// must hold exactly width x height x samples per pixel values within its bit depth.
#include <vector>

#include "fuzz/imaging/bild_fuzz.h"
#include "fuzz/imaging/grenze_fuzz.h"
#include "imaging/jpegxl_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  // Without dithering at 32 bits, with it as 8-bit RGBA where the picture allows (the
  // front end's width, made through the 16-bit samples' paths), so both are reached
  // without a third decode.
  for (bool dither : {false, true}) {
    fuzz::Versuche(daten, groesse, [&](Bytes b) {
      const JpegXlDecodedImage bild =
          JpegXlDecoder::Decode(b, dither, dither ? JpegXlBreite::Rgba8 : JpegXlBreite::Breit);
      const std::size_t n = static_cast<std::size_t>(bild.Width) * bild.Height * bild.SamplesPerPixel();
      const std::int64_t grenze = std::int64_t{1} << bild.BitsPerSample;
      fuzz::Pruefe(!bild.Samples16 && !bild.Samples != !bild.Rgba8);
      if (bild.Rgba8) {
        fuzz::Pruefe(dither && bild.BitsPerSample <= 16 &&
                     bild.Rgba8->size() == static_cast<std::size_t>(bild.Width) * bild.Height * 4);
        return;
      }
      fuzz::Pruefe(bild.Samples->size() == n);
      fuzz::PruefeProben(*bild.Samples, grenze);
    });
  }
  return 0;
}
