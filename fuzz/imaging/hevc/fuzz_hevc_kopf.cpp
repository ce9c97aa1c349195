// The HEVC header readers over arbitrary bytes: the input is read as an hvcC record
// and, split at Annex B start codes, as parameter sets and slices in stream order.
// Only damage may escape as an error.
#include <cstdint>
#include <optional>
#include <vector>

#include "base/fehler.h"
#include "imaging/hevc/hevc_kopf.h"

namespace {
template <class Fn>
void Versuche(Fn&& f) {
  try {
    f();
  } catch (const ostrel::UngueltigeDaten&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  const HevcBytes bytes(daten, groesse);
  Versuche([&] {
    const HevcConfiguration c = HevcConfiguration::Parse(bytes);
    for (const auto& s : c.SequenceParameterSets) Versuche([&] { HevcSequenceParameterSet::Parse(s); });
  });
  std::optional<HevcSequenceParameterSet> sps;
  std::optional<HevcPictureParameterSet> pps;
  std::size_t anfang = 0;
  for (std::size_t i = 0; i <= groesse; ++i) {
    const bool grenze = i == groesse || (i + 3 <= groesse && daten[i] == 0 && daten[i + 1] == 0 && daten[i + 2] == 1);
    if (!grenze) continue;
    const HevcBytes nal = bytes.subspan(anfang, i - anfang);
    if (!nal.empty()) {
      const int typ = (nal[0] >> 1) & 0x3F;
      if (typ == 33) {
        Versuche([&] { sps = HevcSequenceParameterSet::Parse(nal); });
      } else if (typ == 34) {
        Versuche([&] { pps = HevcPictureParameterSet::Parse(nal); });
      } else if (typ <= 31 && sps && pps) {
        Versuche([&] { HevcSliceHeader::Parse(nal, &*sps, &*pps); });
      }
    }
    anfang = i + 3;
    i += 2;
  }
  return 0;
}
