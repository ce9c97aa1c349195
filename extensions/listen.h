#pragma once
// Shared empty lists and the printable form of ordered maps for the manifest records.
// The model compares list members by identity, so "empty" must be one instance per
// element type: two records that were never given a list then compare equal.

#include <string>

#include "base/druckform.h"
#include "base/liste.h"

namespace ostrel::extensions {

template <class T>
const Liste<T>& LeereListe() {
  static const Liste<T> leer = MacheListe<T>();
  return leer;
}

template <class K, class V>
const Tabelle<K, V>& LeereTabelle() {
  static const Tabelle<K, V> leer = MacheTabelle<K, V>();
  return leer;
}

// "[k: v, k2: v2]" for an ordered map, nothing for an absent one.
template <class K, class V>
std::string TabellenText(const Tabelle<K, V>& tabelle) {
  std::string aus;
  if (!tabelle) return aus;
  aus += '[';
  bool erst = true;
  for (const auto& [k, v] : *tabelle) {
    if (!erst) aus += ", ";
    erst = false;
    DruckeWert(aus, k);
    aus += ": ";
    DruckeWert(aus, v);
  }
  aus += ']';
  return aus;
}

}  // namespace ostrel::extensions
