// JpegXlDecoder::Decode over arbitrary bytes, with and without dithering. Images whose
// headers claim more than 4 megapixels are skipped here, for the time a legal picture
// still costs: cjxl's flat 8000 x 8000 files (3.6 kB lossless, 8 kB VarDCT) run past 30 s
// a decode in this build (djxl: 6.6 s and 3.4 s), and the VarDCT one peaks at 1.95 GB
// (djxl: 995 MB). The large claims are table tests. Only the library's error kinds may escape, and a result must hold
// exactly width x height x samples per pixel values within its bit depth.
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
