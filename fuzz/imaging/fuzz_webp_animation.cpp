// Whole WebP files through the animation entry with a small budget: frames that all fit
// the budget (but the first) and share the canvas size, or a decoder error.
#include <cstdint>

#include "base/fehler.h"
#include "imaging/webp/webp_decoder.h"

using namespace ostrel;
using namespace ostrel::imaging;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  constexpr std::int64_t budget = 2'000'000;
  try {
    const WebPAnimation a = WebPDecoder::DecodeAnimation(Bytes(daten, groesse), budget);
    if (a.Frames->empty()) __builtin_trap();
    const std::int64_t flaeche = std::int64_t{a.Width} * a.Height;
    if (a.Frames->size() > 1 && flaeche * static_cast<std::int64_t>(a.Frames->size()) > budget) __builtin_trap();
    for (const AnimationFrame& f : *a.Frames)
      if (f.Image->get_Width() != a.Width || f.Image->get_Height() != a.Height) __builtin_trap();
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return 0;
}
