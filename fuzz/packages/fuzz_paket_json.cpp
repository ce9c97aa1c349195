// The readers of "inhalt.json" and "signatur.json". A "format" or "groesse" that is not
// a number is the one documented raise (UngueltigeOperation); anything else must be an
// error text or a value.
#include <cstdint>

#include "packages/paketsignatur.h"

using namespace ostrel::packages;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const ByteSpan bytes(daten, groesse);
  std::string fehler;
  try {
    const auto eintraege = Paketinhalt::AusVerzeichnis(bytes, fehler);
    if (!eintraege && fehler.empty()) __builtin_trap();
    if (eintraege)
      for (const auto& e : *eintraege) (void)Paketinhalt::PfadFehler(e.Pfad);
  } catch (const ostrel::UngueltigeOperation&) {
  }
  fehler.clear();
  try {
    const auto datei = Paketsignatur::LiesSignatur(bytes, fehler);
    if (!datei && fehler.empty()) __builtin_trap();
  } catch (const ostrel::UngueltigeOperation&) {
  }
  return 0;
}
