// The pages of the large planes and sample lists: huge pages asked for before the first
// touch, and a plane's front given back once it is never read again.
#include <algorithm>
#include <cstdint>

#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ostrel::imaging {
namespace {

#if defined(__linux__)
std::uintptr_t Seite() noexcept {
  static const std::uintptr_t seite = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return seite;
}
#endif

}  // namespace

void JpegXlSeiten::Gross(void* daten, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only the 2 MB-aligned inside of a buffer can be a huge page; a smaller one gains nothing.
  constexpr std::uintptr_t kGross = std::uintptr_t{1} << 21;
  const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(daten);
  const std::uintptr_t von = (a + kGross - 1) / kGross * kGross, bis = (a + bytes) / kGross * kGross;
  if (daten && bis > von) (void)madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
#else
  (void)daten, (void)bytes;
#endif
}

void JpegXlSeiten::GibZurueck(void* ebene, std::size_t bytes, std::uintptr_t& frei) noexcept {
#if defined(__linux__)
  const std::uintptr_t seite = Seite();
  const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(ebene);
  const std::uintptr_t von = std::max(frei, (a + seite - 1) / seite * seite);
  const std::uintptr_t ende = (a + bytes) / seite * seite;
  if (ende < von + (std::uintptr_t{1} << 20)) return;
  if (madvise(reinterpret_cast<void*>(von), ende - von, MADV_DONTNEED) == 0) frei = ende;
#else
  (void)ebene, (void)bytes, (void)frei;
#endif
}

}  // namespace ostrel::imaging
