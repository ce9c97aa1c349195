#pragma once
// What the property system needs to know about a value type: the change test that
// decides whether a write changed the effective value (and so whether anything is
// notified), and the text form used in validation messages.
//
// The defaults cover truth values, integers, enumerations (printed by member name
// through an ADL `NameVon`), doubles (== with NaN equal to NaN, so 0 equals -0),
// texts (by content), records with operator== and ToString, optionals (both empty, or
// both set and equal by the inner rule) and reference types held as std::shared_ptr
// (both null, the same object, or equal by the class's own operator== where it has
// one). A value type with another rule (date-times that ignore their kind, for
// example) specialises WertArt next to its own definition.

#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "base/datetime.h"
#include "base/druckform.h"
#include "base/typ.h"

namespace ostrel::ui {

template <class T, class = void>
struct WertArt;

namespace detail {
template <class T>
struct IstOptional : std::false_type {};
template <class T>
struct IstOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IstGeteilt : std::false_type {};
template <class T>
struct IstGeteilt<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

template <class T, class>
struct WertArt {
  static bool Gleich(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (detail::IstOptional<T>::value) {
      using U = typename T::value_type;
      if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
      return WertArt<U>::Gleich(*a, *b);
    } else if constexpr (detail::IstGeteilt<T>::value) {
      using U = typename T::element_type;
      if (a.get() == b.get()) return true;
      if constexpr (std::equality_comparable<U>) {
        return a && b && *a == *b;
      } else {
        return false;
      }
    } else if constexpr (std::is_same_v<T, std::u16string>) {
      // The library's generic string equality compares characters before lengths, so a
      // typed character made every write of a long text read half of it.
      return a.size() == b.size() && std::char_traits<char16_t>::compare(a.data(), b.data(), a.size()) == 0;
    } else {
      return a == b;
    }
  }

  static void Drucke(std::string& aus, const T& wert) {
    if constexpr (detail::IstOptional<T>::value) {
      if (wert) WertArt<typename T::value_type>::Drucke(aus, *wert);
    } else if constexpr (detail::IstGeteilt<T>::value) {
      using U = std::remove_const_t<typename T::element_type>;
      if (!wert) return;  // an absent reference prints as an empty text
      if constexpr (HatToString<U>) {
        aus += wert->ToString();
      } else if constexpr (requires { U::KlassenTyp(); }) {
        aus += wert->get_Typ().Name();  // classes without a text form print their type
      } else {
        aus += TypVon<U>().Name();
      }
    } else {
      DruckeWert(aus, wert);
    }
  }
};

template <class T>
std::string WertText(const T& wert) {
  std::string aus;
  WertArt<T>::Drucke(aus, wert);
  return aus;
}

// Date-times change by their ticks alone: a write that only changes the kind notifies
// nobody. Days of the week take the enumeration default (by number, printed by name).
template <>
struct WertArt<DateTime> {
  static bool Gleich(const DateTime& a, const DateTime& b) { return a.get_Ticks() == b.get_Ticks(); }
  static void Drucke(std::string& aus, const DateTime& wert) { aus += wert.ToString(); }
};

}  // namespace ostrel::ui
