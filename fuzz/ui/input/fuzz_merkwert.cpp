// The bytes of a key file of the key/value store come from disk and may be anything.
// Decoding must give a well-formed value within the length limit or nothing, and a
// value written back must read as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/text.h"
#include "ui/input/merkspeicher.h"

using ostrel::ui::DateiMerkspeicher;
using ostrel::ui::Merkspeicher;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
  const auto wert = DateiMerkspeicher::Entschluessele(bytes);
  if (!wert) return 0;
  if (wert->size() > Merkspeicher::HoechsteWertlaenge) std::abort();
  const std::string zurueck = ostrel::Utf16ZuUtf8(*wert);
  if (!ostrel::IstGueltigesUtf8(zurueck)) std::abort();
  // Written without a byte-order mark; a value that itself begins with U+FEFF loses it.
  const auto wieder = DateiMerkspeicher::Entschluessele(zurueck);
  if (!wieder) std::abort();
  if (!(wert->starts_with(u'\uFEFF')) && *wieder != *wert) std::abort();
  return 0;
}
