// The JPEG decoder over every process (baseline, progressive, arithmetic, 12-bit,
// lossless through the routing). Besides not crashing: a result is consistent, any
// failure is one of the two documented kinds, and the buffered Huffman path gives what
// the bit-serial one gives (the same pixels, or the same error kind and message).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "fuzz/imaging/jpeg/jpeg_grosse_rahmen.h"

using namespace ostrel;
using namespace ostrel::imaging;

namespace {

// The pixels, or the error kind and message.
std::string Ergebnis(DecodedImage (*dekodiere)(Bytes), Bytes d) {
  try {
    const DecodedImage bild = dekodiere(d);
    if (bild.get_Pixels().size() !=
        static_cast<std::size_t>(bild.get_Width()) * bild.get_Height() * bild.get_Components())
      std::abort();
    return std::string(bild.get_Pixels().begin(), bild.get_Pixels().end());
  } catch (const UngueltigeDaten& e) {
    return std::string("U") + e.what();
  } catch (const NichtUnterstuetzt& e) {
    return std::string("N") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SenkeBildpunktgrenze(4);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const Bytes d(daten, groesse);
  if (Ergebnis(&JpegDecoder::Decode, d) != Ergebnis(&JpegDecoder::DecodeBitweise, d)) std::abort();
  return 0;
}
