// The APNG decoder over arbitrary bytes, with the front end's frame budget.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/apng.h"
#include "imaging/grenzen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  fuzz::Versuche(daten, groesse, [](Bytes b) {
    const ApngAnimation a = ApngImage::DecodeAnimation(b, StandardBildfolgenBudget);
    for (const AnimationFrame& f : *a.Frames) fuzz::PruefeBild(*f.Image);
  });
  return 0;
}
