#pragma once
// Small pieces that several entry readers of the manifest share; internal to the
// readers.

#include <string>
#include <string_view>

#include "base/json.h"

namespace ostrel::extensions::hilfen {

// A field named in a message: prefix and „name“.
inline std::string Feld(std::string_view praefix, std::string_view name) {
  std::string aus(praefix);
  aus += "„";
  aus += name;
  aus += "“";
  return aus;
}

inline std::string Feld(std::string_view name) { return Feld("", name); }

// True only for the JSON literal true.
inline bool IstWahr(const JsonWert& element, std::string_view name) {
  const JsonWert* wert = element.Finde(name);
  return wert && wert->IstWahrheitswert() && wert->Wahrheitswert();
}

}  // namespace ostrel::extensions::hilfen
