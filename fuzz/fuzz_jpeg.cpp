// The JPEG decoder over every process (baseline, progressive, arithmetic, 12-bit,
// lossless through the routing). Besides not crashing: a result is consistent, and any
// failure is one of the two documented kinds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder.h"

using namespace ostrel;
using namespace ostrel::imaging;

namespace {

// Arithmetic scans decode on from zero bytes once their data ends, so a short input may
// legitimately claim and fill a 64-megapixel frame; that costs seconds, not a fault.
// The fuzzer skips such claims to spend its time elsewhere (Huffman frames of any size
// stay in, since their buffers grow only with real data).
constexpr std::int64_t HoechstensArithmetischePixel = 4'000'000;

bool GrosserArithmetischerRahmen(const std::uint8_t* d, std::size_t n) {
  for (std::size_t i = 0; i + 9 < n; ++i)
    if (d[i] == 0xFF && (d[i + 1] == 0xC9 || d[i + 1] == 0xCA || d[i + 1] == 0xCB)) {
      const std::int64_t y = d[i + 5] << 8 | d[i + 6], x = d[i + 7] << 8 | d[i + 8];
      if (x * y * d[i + 9] > HoechstensArithmetischePixel) return true;
    }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (GrosserArithmetischerRahmen(daten, groesse)) return 0;
  try {
    const DecodedImage bild = JpegDecoder::Decode(Bytes(daten, groesse));
    if (bild.get_Pixels().size() !=
        static_cast<std::size_t>(bild.get_Width()) * bild.get_Height() * bild.get_Components())
      std::abort();
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return 0;
}
