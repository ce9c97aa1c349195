// HeifDecoder::Parse over arbitrary bytes: only damage (the container's or an item's) and
// the pixel limit may escape, and every image that comes back has its size's bytes. Its
// items are HEVC and AV1 pictures, under the same lower limit as those formats' targets.
#include "fuzz/imaging/bild_fuzz.h"
#include "fuzz/imaging/grenze_fuzz.h"
#include "imaging/heif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  try {
    const HeifImageInfo info = HeifDecoder::Parse(Bytes(daten, groesse));
    fuzz::Pruefe(info.IsDecoded == (info.Image != nullptr));
    if (info.Image) fuzz::PruefeBild(*info.Image);
    if (info.DepthImage) fuzz::PruefeBild(*info.DepthImage);
  } catch (const ostrel::UngueltigeDaten&) {
  } catch (const ostrel::Beschaedigung&) {
  } catch (const ostrel::GrenzeUeberschritten&) {
  }
  return 0;
}
