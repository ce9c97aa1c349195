// JPEG 2000 codestreams and JP2 files over arbitrary bytes, under the fuzz targets' lower
// pixel limit (fuzz/imaging/grenze_fuzz.h): opj_compress's flat 8000 x 8000 RGB file
// (3 kB) takes 30 s and 862 MB in this build (opj_decompress: 5 s, 774 MB). The
// decoder's refusals of large claims at the built-in limit are table tests.
#include "fuzz/imaging/bild_fuzz.h"
#include "fuzz/imaging/grenze_fuzz.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](Bytes b) {
    Bytes eingabe = b;
    if (!Jpeg2000Codestream::IsJp2Signature(b)) {
      const std::int64_t i = IndexOf(b, 0xFF, 0x4F);
      if (i > 0) eingabe = b.subspan(static_cast<std::size_t>(i));
    }
    (void)Jpeg2000Codestream::Parse(eingabe);
    const Jpeg2000Image bild = Jpeg2000ImageDecoder::Decode(b);
    fuzz::Pruefe(bild.Samples && bild.Samples->size() == std::size_t(bild.Components));
    for (const auto& e : *bild.Samples) fuzz::Pruefe(e.size() == std::size_t(bild.Width) * std::size_t(bild.Height));
  });
  return 0;
}
