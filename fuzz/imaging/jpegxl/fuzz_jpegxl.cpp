// JpegXlDecoder::Decode over arbitrary bytes, with and without dithering. Images whose
// headers claim more than 4 megapixels are skipped here, for the time a legal picture
// still costs in this build: cjxl's flat 8-bit 8000 x 8000 files take 410 s (VarDCT,
// 8 kB, peak 2.3 GB) and 105 s (lossless, 7 kB, 1.6 GB) for the target's two decodes,
// far past any time-out per input; the optimised build decodes them to RGBA once in
// 5.0-5.9 s / 766 MB and 4.5-8.0 s / 1.47 GB (djxl to a PPM on one thread: 2.5-3.5 s /
// 1.14 GB and 2.6-3.7 s / 1.53 GB; three runs each at load 25 to 35). The large claims
// are table tests. Only the library's error kinds may escape, and a result
// must hold exactly width x height x samples per pixel values within its bit depth.
#include <vector>

#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/jpegxl/jxl_kopf_intern.h"
#include "imaging/jpegxl_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  bool klein = false;
  fuzz::Versuche(daten, groesse, [&](Bytes b) {
    const std::vector<std::uint8_t> cs = JpegXlContainer::ExtractCodestream(b);
    const JpegXlImageInfo info = JpegXlImageHeader::ReadHeaders(cs).first;
    klein = static_cast<std::int64_t>(info.Width) * info.Height <= 4'000'000;
  });
  if (!klein) return 0;
  // Without dithering at 32 bits, with it at 16 where the picture allows (as the front
  // end asks), so both widths are reached without a third decode.
  for (bool dither : {false, true}) {
    fuzz::Versuche(daten, groesse, [&](Bytes b) {
      const JpegXlDecodedImage bild =
          JpegXlDecoder::Decode(b, dither, dither ? JpegXlBreite::Schmal : JpegXlBreite::Breit);
      const std::size_t n = static_cast<std::size_t>(bild.Width) * bild.Height * bild.SamplesPerPixel();
      const std::int64_t grenze = std::int64_t{1} << bild.BitsPerSample;
      fuzz::Pruefe(!bild.Samples != !bild.Samples16);
      if (bild.Samples16) {
        fuzz::Pruefe(dither && bild.BitsPerSample <= 16 && bild.Samples16->size() == n);
        for (std::uint16_t v : *bild.Samples16) fuzz::Pruefe(v < grenze);
        return;
      }
      fuzz::Pruefe(bild.Samples->size() == n);
      for (std::int32_t v : *bild.Samples) fuzz::Pruefe(v >= 0 && v < grenze);
    });
  }
  return 0;
}
