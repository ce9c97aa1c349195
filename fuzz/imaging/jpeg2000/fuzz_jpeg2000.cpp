// JPEG 2000 codestreams and JP2 files over arbitrary bytes. Inputs whose SIZ claims more
// than 4 megapixels of samples are skipped here, for the time a legal picture still
// costs: opj_compress's flat 8000 x 8000 RGB file (1.6 kB) runs past 60 s and 2.1 GB in
// this build (opj_decompress: 5 s, 774 MB), where the flat grey one, whose components
// carry no data, takes 4 s. The decoder's own limits on large claims are table tests.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](Bytes b) {
    Bytes eingabe = b;
    if (!Jpeg2000Codestream::IsJp2Signature(b)) {
      const std::int64_t i = IndexOf(b, 0xFF, 0x4F);
      if (i > 0) eingabe = b.subspan(static_cast<std::size_t>(i));
    }
    const Jpeg2000Codestream cs = Jpeg2000Codestream::Parse(eingabe);
    // In 128 bits: the SIZ numbers are raw (negative too), and their product with the
    // component count can pass 64.
    if (static_cast<__int128>(cs.Width) * cs.Height * static_cast<__int128>(cs.ComponentList.size()) > 4'000'000)
      return;
    const Jpeg2000Image bild = Jpeg2000ImageDecoder::Decode(b);
    fuzz::Pruefe(bild.Samples && bild.Samples->size() == std::size_t(bild.Components));
    for (const auto& e : *bild.Samples) fuzz::Pruefe(e.size() == std::size_t(bild.Width) * std::size_t(bild.Height));
  });
  return 0;
}
