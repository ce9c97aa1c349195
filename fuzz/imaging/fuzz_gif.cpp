// Both GIF entries over arbitrary bytes: the first image, and the composed animation
// with the front end's frame budget.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/gif_decoder.h"
#include "imaging/grenzen.h"

// Runs the input through the single-image entry, then through both animation entries, RGBA and
// BGRA, which must agree on success or failure, frame count, pixels and delays. The single image
// is checked on its own and not compared with the animation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](Bytes b) { fuzz::PruefeBild(GifDecoder::Decode(b)); });
  fuzz::VersucheBeide(
      daten, groesse, [](Bytes b) { return GifDecoder::DecodeAnimation(b, StandardBildfolgenBudget); },
      [](Bytes b) { return GifDecoder::DecodeAnimationBgra(b, StandardBildfolgenBudget); },
      [](const GifAnimation& a, const GifDecoder::BgraAnimation& bgra) {
        // Must precede the loop, which indexes a.Frames up to bgra.Frames.size().
        fuzz::Pruefe(a.Frames->size() == bgra.Frames.size());
        for (std::size_t i = 0; i < bgra.Frames.size(); ++i) {
          fuzz::PruefeBild(*(*a.Frames)[i].Image);
          fuzz::PruefeGleich(*(*a.Frames)[i].Image, bgra.Frames[i].Pixels);
          fuzz::Pruefe((*a.Frames)[i].DelayMilliseconds == bgra.Frames[i].DelayMilliseconds);
        }
      });
  return 0;
}
