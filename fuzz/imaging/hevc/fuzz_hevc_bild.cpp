// The intra decoder over arbitrary bytes: the input is three parts (SPS, PPS, slice),
// each after a two-byte big-endian length, the rest of the input the slice. Under the fuzz
// targets' lower pixel limit (fuzz/imaging/grenze_fuzz.h), for the time a legal picture
// still costs: x265's flat 8000 x 8000 picture (15 kB) takes 33 s in this build
// (libde265: 1.2 s), its memory 270 MB. Only the failures the HEIF reader turns into an
// undecoded picture may escape; an argument error from these bytes is a finding.
#include <cstdint>
#include <vector>

#include "base/fehler.h"
#include "fuzz/imaging/grenze_fuzz.h"
#include "imaging/hevc/hevc_bilddekoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel;
  using namespace ostrel::imaging;
  std::size_t pos = 0;
  auto teil = [&](bool rest) {
    if (rest) {
      const HevcBytes b(daten + pos, groesse - pos);
      pos = groesse;
      return b;
    }
    if (pos + 2 > groesse) return HevcBytes();
    std::size_t n = static_cast<std::size_t>(daten[pos] << 8 | daten[pos + 1]);
    pos += 2;
    if (n > groesse - pos) n = groesse - pos;
    const HevcBytes b(daten + pos, n);
    pos += n;
    return b;
  };
  const HevcBytes sps = teil(false), pps = teil(false), slice = teil(true);
  try {
    const HevcPictureDecoder::Picture p = HevcPictureDecoder::DecodePicture(sps, pps, slice);
    if (p.Width <= 1024 && p.Height <= 1024) (void)p.ToRgba();
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return 0;
}
