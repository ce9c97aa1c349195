// Native text reaches the toolkit through these decoders with limits the caller
// chooses. The first eight bytes give the byte count and the limit; the result must
// never exceed the limit, never end in a high surrogate, and the pointer form must read
// no byte past its maximum (ASan watches the buffer's end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/hosts/textumwandlung.h"

using namespace ostrel::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 8) return 0;
  std::int32_t anzahl, hoechstens;
  std::memcpy(&anzahl, daten, 4);
  std::memcpy(&hoechstens, daten + 4, 4);
  const std::vector<std::uint8_t> bytes(daten + 8, daten + groesse);  // exactly sized for ASan
  const std::int32_t n = std::int32_t(bytes.size());
  // Counts beyond the buffer are the caller's fault; keep them inside.
  if (anzahl > n) anzahl = n == 0 ? 0 : anzahl % (n + 1);
  const std::u16string text = Textumwandlung::AusUtf8(bytes.data(), anzahl, hoechstens);
  if (hoechstens < 1 || anzahl < 1) {
    if (!text.empty()) std::abort();
  } else if (text.size() > std::size_t(hoechstens)) {
    std::abort();
  }
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) std::abort();

  const char* zeiger = reinterpret_cast<const char*>(bytes.data());
  const std::int32_t laenge = Textumwandlung::Laenge(zeiger, n);
  if (laenge < 0 || laenge > n || (laenge < n && bytes[laenge] != 0)) std::abort();
  const std::u16string z = Textumwandlung::AusUtf8Zeiger(zeiger, n);
  if (z.size() > std::size_t(laenge)) std::abort();
  return 0;
}
