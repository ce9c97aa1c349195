// The whole AV1 still decode over arbitrary bytes: OBU walk, headers, refusals, tile
// split, the symbol, block and coefficient syntax of every tile, prediction, inverse
// transforms and the three post filters. Only damage (with its mark) may escape: `Run`
// turns unsupported streams into its reason text.
//
// Under the fuzz targets' lower pixel limit (fuzz/imaging/grenze_fuzz.h), for the time a
// legal frame still costs: aomenc's flat 8000 x 8000 key frame (6,064 bytes,
// --cpu-used=9) takes 57 s and 537 MB in this build (dav1d: 0.34 s, 102 MB), far past the
// per-input time-out. The refusal above 64,000,000 samples is a table test, and the
// benchmark pairs the flat frame with dav1d (Av1_Ebenen/flach_8000).
#include <cstdint>
#include <string>

#include "base/fehler.h"
#include "fuzz/imaging/grenze_fuzz.h"
#include "imaging/av1/av1_rekonstruktor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  const Av1Bytes bytes(daten, groesse);
  std::string grund;
  try {
    Av1FrameReconstructor::Run(bytes, grund);
  } catch (const ostrel::Beschaedigung&) {
  }
  return 0;
}
