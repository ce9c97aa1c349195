// Icons, cursors and animated cursors over arbitrary bytes.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/ico_decoder.h"

// Gives the same bytes to the icon decoder and then the animated cursor decoder, each in its own
// Versuche so that a refusal by the first still lets the second run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel;
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](Bytes b) {
    const Liste<IconImage> alle = IcoDecoder::DecodeAll(b);
    for (const IconImage& i : *alle) fuzz::PruefeBild(*i.Image);
  });
  fuzz::Versuche(daten, groesse, [](Bytes b) {
    const AniCursor c = AniDecoder::Decode(b);
    for (const AniFrame& f : *c.Frames) fuzz::PruefeBild(*f.Image);
    // Each entry must index Frames: with 3 frames, 0 to 2 pass, while -1 or 3 aborts.
    for (std::int32_t i : *c.Sequence) fuzz::Pruefe(i >= 0 && static_cast<std::size_t>(i) < c.Frames->size());
  });
  return 0;
}
