/*
 * Picks a hash by the value's kind and falls back to small fixed numbers where there is no content
 * to hash; such values may share a bucket, and equality then tells them apart.
 */
#include "ui/controls/items/wert_hash.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

namespace ostrel::ui {

std::size_t WertHash::operator()(const Wert& w) const noexcept {
  switch (w.get_Art()) {
    case Wert::Art::Keiner: return 0x9e3779b9u;
    case Wert::Art::Text:
      if (const auto* t = w.Als<std::u16string>()) return std::hash<std::u16string_view>{}(*t);
      return 1;
    case Wert::Art::Wahrheit: {
      const auto* b = w.Als<bool>();
      return b && *b ? 3 : 2;
    }
    case Wert::Art::Ganzzahl: {
      const auto* z = w.Als<std::int64_t>();
      return z ? std::hash<std::int64_t>{}(*z) : 4;
    }
    case Wert::Art::Zahl: {
      const auto* d = w.Als<double>();
      // NaNs can differ in their bits, so hashing the content could part values that compare
      // equal; one fixed result avoids that.
      if (!d || std::isnan(*d)) return 5;
      if (*d == 0) return 6;  // 0 and -0 are equal
      return std::hash<double>{}(*d);
    }
    case Wert::Art::Objekt:
      return std::hash<const void*>{}(w.get_Geteilt().get());
    case Wert::Art::Satz: {
      const Typ* t = w.get_Typ();
      return std::hash<const void*>{}(t);
    }
  }
  return 0;
}

}  // namespace ostrel::ui
