// The whole AV1 still decode over arbitrary bytes: OBU walk, headers, refusals, tile
// split, the symbol, block and coefficient syntax of every tile, prediction, inverse
// transforms and the three post filters. Only damage (with its mark) may escape: `Run`
// turns unsupported streams into its reason text.
//
// Frames above 4 megapixels (by the sequence header's maximum size) are skipped here, for
// the time a legal frame still costs: aomenc's flat 8000 x 8000 key frame (6,064 bytes,
// --cpu-used=9) takes 74 s and 525 MB in this build (dav1d: 0.34 s, 102 MB), far past the
// per-input time-out; at 4 megapixels it stays within it. Large claims, up to the refusal
// above 64,000,000 samples, are table tests, and the benchmark pairs the flat frame with
// dav1d (Av1_Ebenen/flach_8000).
#include <cstdint>
#include <string>

#include "base/fehler.h"
#include "imaging/av1/av1_rekonstruktor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  const Av1Bytes bytes(daten, groesse);
  for (const Av1ObuInfo& obu : Av1Obu::Enumerate(bytes)) {
    if (obu.Type == Av1ObuType::Frame || obu.Type == Av1ObuType::FrameHeader) break;
    if (obu.Type != Av1ObuType::SequenceHeader) continue;
    try {
      const Av1SequenceHeader s = Av1SequenceHeader::Parse(bytes.subspan(obu.PayloadOffset, obu.PayloadLength));
      if (std::int64_t{s.MaxFrameWidth} * s.MaxFrameHeight > 4'000'000) return 0;
    } catch (const ostrel::UngueltigeDaten&) {
    }
  }
  std::string grund;
  try {
    Av1FrameReconstructor::Run(bytes, grund);
  } catch (const ostrel::Beschaedigung&) {
  }
  return 0;
}
