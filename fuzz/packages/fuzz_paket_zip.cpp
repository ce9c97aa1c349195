// The package check on arbitrary archive bytes: it must answer with a result, never
// raise, crash or read out of bounds. The check stops at the signature for almost every
// input, so the content reader runs on the same archive by itself as well: it may only
// raise its invalid-data errors.
#include <cstdint>
#include <sstream>

#include "packages/paketsignatur.h"

using namespace ostrel::packages;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  static const auto vertrauen = std::make_shared<const Vertrauen>(
      std::vector<Zertifikat>{Vertrauen::LadeOstrelRoot()},
      [](const Zertifikat&, const Zertifikat&) { return Sperrstand::Unbekannt; });
  const std::string bytes(reinterpret_cast<const char*>(daten), groesse);
  std::istringstream strom(bytes);
  const Pruefergebnis e = Paketsignatur::Pruefe(&strom, vertrauen);
  if (e.Stufe != Pruefstufe::Gueltig && !e.Grund) __builtin_trap();

  std::istringstream nochmal(bytes);
  try {
    const auto archiv = ZipArchiv::Oeffne(nochmal);
    const auto dateien = Paketinhalt::Lies(*archiv);
    std::uint64_t summe = 0;
    for (const Paketeintrag& d : dateien) {
      if (d.Groesse < 0 || d.Sha256.size() != 64 || Paketinhalt::PfadFehler(d.Pfad)) __builtin_trap();
      summe += static_cast<std::uint64_t>(d.Groesse);
    }
    if (dateien.size() > Paketinhalt::HoechstensDateien || summe > Paketinhalt::HoechstensEntpackt) __builtin_trap();
  } catch (const ostrel::UngueltigeDaten&) {
  }
  return 0;
}
