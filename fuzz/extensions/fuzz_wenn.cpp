// Conditions of plugin contributions: a parse either succeeds with a tree or fails
// with one German error, never both, never neither.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "extensions/wenn_ausdruck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::string_view text(reinterpret_cast<const char*>(daten), groesse);
  std::optional<ostrel::extensions::WennAusdruck> ausdruck;
  std::optional<std::string> fehler;
  bool gut = ostrel::extensions::WennAusdruck::TryLies(text, ausdruck, fehler);
  if (gut != ausdruck.has_value() || gut == fehler.has_value()) std::abort();
  if (gut && !ausdruck->Wurzel) std::abort();
  return 0;
}
