// Plugin manifests come from third parties: the reader must never crash or hang, and
// must always answer with a manifest or at least one message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "extensions/manifest_leser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::string_view text(reinterpret_cast<const char*>(daten), groesse);
  ostrel::extensions::ManifestErgebnis e = ostrel::extensions::ManifestLeser::Lies(text, "/plugins/fuzz");
  if (!e.Fehler || (!e.Manifest && e.Fehler->empty())) std::abort();
  (void)e.ToString();
  return 0;
}
