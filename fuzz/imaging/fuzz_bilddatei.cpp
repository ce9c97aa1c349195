// The image file front end over arbitrary bytes: only damaged-data and not-supported
// errors may reach its callers (the bad_alloc it also passes is a finding here), and a
// bitmap that comes back has its size's pixels.
#include <cstdlib>

#include "base/fehler.h"
#include "imaging/bilddatei.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel;
  try {
    const graphics::BitmapPtr b = imaging::Bilddatei::Dekodiere(std::span<const std::uint8_t>(daten, groesse));
    if (b->get_Pixels().size() != std::size_t(b->get_PixelWidth()) * std::size_t(b->get_PixelHeight())) std::abort();
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return 0;
}
