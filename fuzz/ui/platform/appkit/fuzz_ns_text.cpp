// Text that other X programs put on the clipboard arrives as bytes and becomes an
// NSString through initWithBytes:length:encoding:. The first byte picks the encoding
// (the ones the platform knows and one it refuses); the rest are the text's bytes. A
// string that was made must answer its length, every unit, its UTF-8 form and its hash.
#include <cstddef>
#include <cstdint>

#include "ui/platform/appkit/appkit.h"
#include "ui/platform/objc/laufzeit.h"
#include "ui/platform/objc/senden.h"

using namespace ostrel::plattform;
using namespace ostrel::plattform::objc;

namespace {
const bool registriert = (RegistrierePlattform(), true);
constexpr std::uint64_t Kodierungen[] = {1, 4, 5, 10, 0x94000100, 0x90000100, 3};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  (void)registriert;
  if (groesse < 1) return 0;
  const std::uint64_t kodierung = Kodierungen[daten[0] % (sizeof Kodierungen / sizeof Kodierungen[0])];
  void* pool = ostrel_objc_autoreleasePoolPush();
  id s = Sende<id>(Sende<id>(Klasse("NSString"), "alloc"), "initWithBytes:length:encoding:",
                   static_cast<const void*>(daten + 1), static_cast<std::uint64_t>(groesse - 1), kodierung);
  if (s) {
    const std::uint64_t n = Sende<std::uint64_t>(s, "length");
    for (std::uint64_t i = 0; i < n; ++i) (void)Sende<std::uint16_t>(s, "characterAtIndex:", i);
    const char* utf8 = Sende<const char*>(s, "UTF8String");
    if (!utf8) __builtin_trap();
    (void)Sende<std::uint64_t>(s, "hash");
    id kopie = Sende<id>(s, "copy");
    if (!Sende<bool>(s, "isEqualToString:", kopie)) __builtin_trap();
    Sende<void>(kopie, "release");
    Sende<void>(s, "release");
  }
  ostrel_objc_autoreleasePoolPop(pool);
  return 0;
}
