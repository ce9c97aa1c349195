// RFC 3161 tokens from anywhere: the check answers true or false with a text.
#include <cstdint>

#include "packages/zeitstempel.h"

using namespace ostrel::packages;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  static const std::uint8_t signiert[] = "Ostrel-Zeitstempel-Testdaten";
  std::optional<Zeitstempeltoken> token;
  std::optional<std::string> fehler;
  const bool gut = Zeitstempel::PruefeToken(ByteSpan(daten, groesse), ByteSpan(signiert, sizeof signiert - 1), token, fehler);
  if (gut != token.has_value() || gut == fehler.has_value()) __builtin_trap();
  return 0;
}
