#pragma once
// Read-only lists and maps of records. The model's records compare their list and map
// members by identity, so they hold them through a shared pointer to an immutable
// vector: operator== on the pointer is identity, copying a record shares the list,
// and null (absent) stays distinct from an empty list.

#include <memory>
#include <utility>
#include <vector>

namespace ostrel {

template <class T>
using Liste = std::shared_ptr<const std::vector<T>>;

// A map written and read in its insertion order (JSON member order, for example).
template <class K, class V>
using Tabelle = std::shared_ptr<const std::vector<std::pair<K, V>>>;

template <class T>
Liste<T> MacheListe(std::vector<T> werte = {}) {
  return std::make_shared<const std::vector<T>>(std::move(werte));
}

template <class K, class V>
Tabelle<K, V> MacheTabelle(std::vector<std::pair<K, V>> werte = {}) {
  return std::make_shared<const std::vector<std::pair<K, V>>>(std::move(werte));
}

}  // namespace ostrel
