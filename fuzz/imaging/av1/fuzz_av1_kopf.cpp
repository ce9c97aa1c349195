// The AV1 header readers over arbitrary bytes, as the HEIF reader and the decoder drive
// them: av1C, the OBU walk, every sequence header, the frame header of the first frame
// and its tile split. Only damage and unsupported streams may escape as errors.
#include <cstdint>
#include <optional>

#include "base/fehler.h"
#include "imaging/av1/av1_kopf.h"

namespace {
template <class Fn>
void Versuche(Fn&& f) {
  try {
    f();
  } catch (const ostrel::UngueltigeDaten&) {
  } catch (const ostrel::NichtUnterstuetzt&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  const Av1Bytes bytes(daten, groesse);
  Versuche([&] { Av1Configuration::Parse(bytes); });
  std::optional<Av1SequenceHeader> seq;
  for (const Av1ObuInfo& obu : Av1Obu::Enumerate(bytes)) {
    const Av1Bytes nutz = bytes.subspan(obu.PayloadOffset, obu.PayloadLength);
    if (obu.Type == Av1ObuType::SequenceHeader) {
      Versuche([&] { seq = Av1SequenceHeader::Parse(nutz); });
    } else if ((obu.Type == Av1ObuType::Frame || obu.Type == Av1ObuType::FrameHeader) && seq) {
      Versuche([&] {
        const Av1FrameHeader h = Av1FrameHeader::Parse(nutz, obu.PayloadLength, &*seq);
        const std::size_t kopf = static_cast<std::size_t>((h.HeaderBits + 7) / 8);
        if (kopf <= nutz.size()) Av1TileGroup::Split(nutz.subspan(kopf), &h);
      });
      break;
    }
  }
  return 0;
}
