// Both GIF entries over arbitrary bytes: the first image, and the composed animation
// with the front end's frame budget.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/gif_decoder.h"
#include "imaging/grenzen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](Bytes b) { fuzz::PruefeBild(GifDecoder::Decode(b)); });
  fuzz::Versuche(daten, groesse, [](Bytes b) {
    const GifAnimation a = GifDecoder::DecodeAnimation(b, StandardBildfolgenBudget);
    for (const AnimationFrame& f : *a.Frames) fuzz::PruefeBild(*f.Image);
  });
  return 0;
}
