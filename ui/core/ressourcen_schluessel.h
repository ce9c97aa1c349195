#pragma once
// Typed keys of resources. A key is identified by its object, not by its name: two
// keys named alike are different keys. The type argument fixes what is stored under
// the key: the value itself for bool, integers, enumerations, double, Thickness and
// CornerRadius, a shared reference for every other type.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "ui/core/werte.h"

namespace ostrel::ui {

class RessourcenSchluesselBasis {
 public:
  virtual ~RessourcenSchluesselBasis() = default;
  const std::u16string& get_Name() const noexcept { return name_; }
  const std::u16string& ToString() const noexcept { return name_; }

 protected:
  // A blank name (empty or white space only) is refused.
  explicit RessourcenSchluesselBasis(std::u16string_view name);

 private:
  std::u16string name_;
};

template <class T>
inline constexpr bool IstRessourcenWertart = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                             std::is_same_v<T, Thickness> || std::is_same_v<T, CornerRadius>;

// What a dictionary stores and hands out under a key of type T.
template <class T>
using RessourcenWert = std::conditional_t<IstRessourcenWertart<T>, T, std::shared_ptr<T>>;

template <class T>
class RessourcenSchluessel final : public RessourcenSchluesselBasis {
 public:
  static std::shared_ptr<const RessourcenSchluessel> Neu(std::u16string_view name) {
    return std::shared_ptr<const RessourcenSchluessel>(new RessourcenSchluessel(name));
  }

 private:
  explicit RessourcenSchluessel(std::u16string_view name) : RessourcenSchluesselBasis(name) {}
};

}  // namespace ostrel::ui
