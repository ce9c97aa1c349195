#pragma once
// The printable form of records: "Typ { A = x, B = y }". Every record's ToString goes
// through Druckform so that all records print their members the same way.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrel {

std::string Utf16ZuUtf8Druck(std::u16string_view text);  // defined in druckform.cpp

// A number as the platform prints it by default: integers in decimal digits, doubles
// in their shortest round-trip form with an upper-case exponent ("1E+20"), "NaN", "∞", "-∞".
std::string ZahlText(double wert);
std::string ZahlText(float wert);

template <class T>
concept HatToString = requires(const T& t) {
  { t.ToString() } -> std::convertible_to<std::string>;
};

// Enumerations print by member name through an ADL function `NameVon(E)`.
template <class T>
concept HatNameVon = std::is_enum_v<T> && requires(T t) {
  { NameVon(t) } -> std::convertible_to<std::string_view>;
};

template <class T>
void DruckeWert(std::string& aus, const T& wert);

namespace detail {
template <class T>
struct IstOptional : std::false_type {};
template <class T>
struct IstOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IstVector : std::false_type {};
template <class T, class A>
struct IstVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IstMap : std::false_type {};
template <class K, class V, class C, class A>
struct IstMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IstPaar : std::false_type {};
template <class A, class B>
struct IstPaar<std::pair<A, B>> : std::true_type {};
template <class T>
struct IstZeiger : std::false_type {};
template <class T>
struct IstZeiger<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IstZeiger<std::unique_ptr<T>> : std::true_type {};
}  // namespace detail

// How members print:
// - truth values "True"/"False"; integers in decimal; doubles see ZahlText;
// - texts as they are (UTF-16 texts converted to UTF-8), no quotes;
// - an absent optional or null pointer prints nothing; a present one prints its value;
// - lists as "[a, b]", maps as "[k: v, k2: v2]";
// - enumerations by member name (NameVon), records by their ToString.
template <class T>
void DruckeWert(std::string& aus, const T& wert) {
  if constexpr (std::is_same_v<T, bool>) {
    aus += wert ? "True" : "False";
  } else if constexpr (HatNameVon<T>) {
    aus += NameVon(wert);
  } else if constexpr (std::is_enum_v<T>) {
    aus += std::to_string(static_cast<std::underlying_type_t<T>>(wert));
  } else if constexpr (std::is_same_v<T, char16_t>) {
    aus += Utf16ZuUtf8Druck(std::u16string_view(&wert, 1));
  } else if constexpr (std::is_integral_v<T>) {
    aus += std::to_string(wert);
  } else if constexpr (std::is_floating_point_v<T>) {
    aus += ZahlText(wert);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    aus += std::string_view(wert);
  } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
    aus += Utf16ZuUtf8Druck(std::u16string_view(wert));
  } else if constexpr (detail::IstOptional<T>::value) {
    if (wert) DruckeWert(aus, *wert);
  } else if constexpr (detail::IstZeiger<T>::value) {
    if (wert) DruckeWert(aus, *wert);
  } else if constexpr (detail::IstPaar<T>::value) {
    // A map entry, as a Tabelle holds them: the list prints "[k: v, k2: v2]".
    DruckeWert(aus, wert.first);
    aus += ": ";
    DruckeWert(aus, wert.second);
  } else if constexpr (detail::IstMap<T>::value) {
    aus += '[';
    bool erst = true;
    for (const auto& [k, v] : wert) {
      if (!erst) aus += ", ";
      erst = false;
      DruckeWert(aus, k);
      aus += ": ";
      DruckeWert(aus, v);
    }
    aus += ']';
  } else if constexpr (detail::IstVector<T>::value) {
    aus += '[';
    bool erst = true;
    for (const auto& e : wert) {
      if (!erst) aus += ", ";
      erst = false;
      DruckeWert(aus, e);
    }
    aus += ']';
  } else if constexpr (HatToString<T>) {
    aus += wert.ToString();
  } else {
    static_assert(sizeof(T) == 0, "Kein Druckformat für diesen Typ");
  }
}

class Druckform {
 public:
  explicit Druckform(std::string_view typ) : text_(typ) { text_ += " { "; }

  template <class T>
  Druckform& Feld(std::string_view name, const T& wert) {
    if (felder_++ > 0) text_ += ", ";
    text_ += name;
    text_ += " = ";
    DruckeWert(text_, wert);
    return *this;
  }

  std::string Fertig() {
    // A record without members prints "Typ { }", as the platform does.
    text_ += felder_ ? " }" : "}";
    return std::move(text_);
  }

 private:
  std::string text_;
  int felder_ = 0;
};

}  // namespace ostrel
