// The package check on arbitrary archive bytes: it must answer with a result, never
// raise, crash or read out of bounds.
#include <cstdint>
#include <sstream>

#include "packages/paketsignatur.h"

using namespace ostrel::packages;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  static const auto vertrauen = std::make_shared<const Vertrauen>(
      std::vector<Zertifikat>{Vertrauen::LadeOstrelRoot()},
      [](const Zertifikat&, const Zertifikat&) { return Sperrstand::Unbekannt; });
  std::istringstream strom(std::string(reinterpret_cast<const char*>(daten), groesse));
  const Pruefergebnis e = Paketsignatur::Pruefe(&strom, vertrauen);
  if (e.Stufe != Pruefstufe::Gueltig && !e.Grund) __builtin_trap();
  return 0;
}
