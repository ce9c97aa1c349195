// The whole AV1 still decode over arbitrary bytes: OBU walk, headers, refusals, tile
// split, the symbol, block and coefficient syntax of every tile, prediction, inverse
// transforms and the three post filters. Only damage (with its mark) may escape: `Run`
// turns unsupported streams into its reason text.
//
// Frames above 4 megapixels (by the sequence header's maximum size) are skipped here, for
// the time a legal frame still costs: aomenc's flat 8000 x 8000 key frame (847 bytes)
// takes 98 s in this build (dav1d: 0.4 s), its memory 700 MB. Large claims, up to the
// refusal above 64,000,000 samples, are table tests.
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
