#pragma once
// The one shape of an operation that either yields a value or fails with a German
// message, for interfaces that are ours to choose. Shapes the model fixes (a Try… with
// an out value, an Ergebnis, "error text, empty on success") keep their form.
//
//   Resultat<Stand> LiesStand(...);
//   if (!r) return Fehlmeldung{"Manifest: " + r.Meldung()};
//   use(*r);
//
// A Resultat is a value: copyable when T is, comparable when T is. Reading the value of
// a failure, or the message of a success, is a usage error (UngueltigeOperation).

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace ostrel {

// The failure side: a complete German sentence.
struct Fehlmeldung {
  std::string Text;
  bool operator==(const Fehlmeldung&) const = default;
};

namespace detail {
[[noreturn]] void WirfKeinWert(const std::string& meldung);
[[noreturn]] void WirfKeineMeldung();
}  // namespace detail

template <class T>
class [[nodiscard]] Resultat {
  static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, Fehlmeldung>);

 public:
  Resultat(const T& wert) : inhalt_(std::in_place_index<0>, wert) {}
  Resultat(T&& wert) : inhalt_(std::in_place_index<0>, std::move(wert)) {}
  Resultat(Fehlmeldung f) : inhalt_(std::in_place_index<1>, std::move(f)) {}

  bool Gut() const noexcept { return inhalt_.index() == 0; }
  explicit operator bool() const noexcept { return Gut(); }

  T& Wert() & {
    Pruefe();
    return std::get<0>(inhalt_);
  }
  const T& Wert() const& {
    Pruefe();
    return std::get<0>(inhalt_);
  }
  T&& Wert() && {
    Pruefe();
    return std::get<0>(std::move(inhalt_));
  }
  T& operator*() & { return Wert(); }
  const T& operator*() const& { return Wert(); }
  T&& operator*() && { return std::move(*this).Wert(); }
  T* operator->() { return &Wert(); }
  const T* operator->() const { return &Wert(); }

  const std::string& Meldung() const {
    if (Gut()) detail::WirfKeineMeldung();
    return std::get<1>(inhalt_).Text;
  }

  bool operator==(const Resultat&) const = default;

 private:
  void Pruefe() const {
    if (!Gut()) detail::WirfKeinWert(std::get<1>(inhalt_).Text);
  }

  std::variant<T, Fehlmeldung> inhalt_;
};

// Success without a value.
template <>
class [[nodiscard]] Resultat<void> {
 public:
  Resultat() = default;
  Resultat(Fehlmeldung f) : fehler_(std::move(f)), gut_(false) {}

  bool Gut() const noexcept { return gut_; }
  explicit operator bool() const noexcept { return gut_; }
  const std::string& Meldung() const {
    if (gut_) detail::WirfKeineMeldung();
    return fehler_.Text;
  }

  bool operator==(const Resultat&) const = default;

 private:
  Fehlmeldung fehler_;
  bool gut_ = true;
};

}  // namespace ostrel
