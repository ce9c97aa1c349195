#pragma once
// Small pieces that several entry readers of the manifest share; internal to the
// readers.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "base/text.h"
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

// Ordered maps of the manifest keep a key's first position and its last value.
template <class K, class V>
void Setze(std::vector<std::pair<K, V>>& paare, K schluessel, V wert) {
  auto gleich = std::find_if(paare.begin(), paare.end(), [&](const auto& p) { return p.first == schluessel; });
  if (gleich != paare.end()) gleich->second = std::move(wert);
  else paare.emplace_back(std::move(schluessel), std::move(wert));
}

// The names of a fixed table joined by ", ", as messages list them.
template <class Tabelle>
std::string Aufzaehlung(const Tabelle& namen) {
  return Verkette(namen, ", ");
}

}  // namespace ostrel::extensions::hilfen
