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

}  // namespace ostrel::extensions
