#include "packages/paketsignatur.h"
#include "packages/vertrauen.h"
#include "update/paketpruefung.h"

namespace ostrel::update {

Paketpruefung Paketpruefungen::Ostrel(std::shared_ptr<const packages::Vertrauen> vertrauen) {
  if (!vertrauen) vertrauen = packages::Vertrauen::Ostrel();
  // Only the path is used: the order, the platform and the caller's hash are checked
  // by the store itself.
  return [vertrauen](const std::string& paket, const FassungsAuftrag&, const std::string&,
                     const std::string&) -> std::optional<std::string> {
    const packages::Pruefergebnis r = packages::Paketsignatur::Pruefe(paket, vertrauen);
    if (r.get_Vertrauenswuerdig()) return std::nullopt;
    return "Signatur ungültig (" + r.Grund.value_or("") + ") – nicht ausgeführt.";
  };
}

}  // namespace ostrel::update
