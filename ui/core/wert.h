#pragma once
// The value of "any value" properties (Content, Header, Footer, Icon, Value): absent,
// or a value that knows its run-time type (implicit data templates are looked up by
// it), its string form (what a text block shows for it) and its equality (a write of
// an equal value notifies nobody). Texts, truth values, integers, doubles and records
// compare by value; objects (elements, brushes, anything derived from OstrelObject or
// held as a shared pointer) by identity. A `Wert` is immutable and cheap to copy: it
// shares one holder.
//
// Numbers keep their kind: an integer and a double of the same amount are different
// values, because their formats differ ("D" applies only to integers).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/druckform.h"
#include "base/text.h"
#include "base/typ.h"
#include "ui/core/wertart.h"

namespace ostrel {
template <>
struct TypName<std::u16string> {
  static constexpr std::string_view Name = "String";
};
template <>
struct TypName<bool> {
  static constexpr std::string_view Name = "Boolean";
};
template <>
struct TypName<std::int64_t> {
  static constexpr std::string_view Name = "Int64";
};
template <>
struct TypName<double> {
  static constexpr std::string_view Name = "Double";
};

}  // namespace ostrel

namespace ostrel::ui {

class OstrelObject;

class Wert {
 public:
  // What a value is; what the formatter and the presenter ask of it.
  enum class Art : std::uint8_t { Keiner = 0, Text, Wahrheit, Ganzzahl, Zahl, Objekt, Satz };

  struct Halter {
    virtual ~Halter() = default;
    virtual const Typ& get_Typ() const noexcept = 0;
    virtual std::optional<std::u16string> get_Text() const = 0;
    virtual bool Gleich(const Halter& anderer) const noexcept = 0;
    // The held object's address (identity of objects, the cast of Als).
    virtual const void* get_Adresse() const noexcept = 0;
    virtual const std::type_info& get_CppTyp() const noexcept = 0;
    Art art = Art::Keiner;
  };

  Wert() noexcept = default;
  Wert(std::nullptr_t) noexcept {}
  Wert(std::u16string text);
  Wert(std::u16string_view text) : Wert(std::u16string(text)) {}
  Wert(const char16_t* text) : Wert(std::u16string(text)) {}
  Wert(bool wahr);
  Wert(std::int32_t zahl) : Wert(static_cast<std::int64_t>(zahl)) {}
  Wert(std::int64_t zahl);
  Wert(double zahl);
  // Objects by identity; a null pointer is absent.
  template <class T>
    requires std::is_base_of_v<OstrelObject, T>
  Wert(std::shared_ptr<T> objekt) : Wert(VonObjekt(std::shared_ptr<OstrelObject>(std::move(objekt)))) {}
  Wert(const char*) = delete;  // UI text is UTF-16

  // A record (operator==, ToString) or any other copyable value, by its own equality.
  template <class T>
  static Wert Von(T wert);
  // A shared object that is not an OstrelObject, by identity.
  template <class T>
  static Wert VonZeiger(std::shared_ptr<T> zeiger);

  bool get_IstDa() const noexcept { return halter_ != nullptr; }
  explicit operator bool() const noexcept { return get_IstDa(); }
  Art get_Art() const noexcept { return halter_ ? halter_->art : Art::Keiner; }
  // The run-time type; null when absent.
  const Typ* get_Typ() const noexcept { return halter_ ? &halter_->get_Typ() : nullptr; }
  // The string form; absent for an absent value (and for objects without one).
  std::optional<std::u16string> get_Text() const { return halter_ ? halter_->get_Text() : std::nullopt; }

  // The held value when it is exactly of type T (objects: T derived from the held
  // object's class), else null.
  template <class T>
  const T* Als() const noexcept;
  // The held object (for elements: the element); null otherwise.
  std::shared_ptr<OstrelObject> get_Objekt() const noexcept;
  // The value as an untyped shared value (DataContext, Tag).
  std::shared_ptr<const void> get_Geteilt() const noexcept { return {halter_, halter_ ? halter_->get_Adresse() : nullptr}; }

  friend bool operator==(const Wert& a, const Wert& b) noexcept;
  // "Wert { Typ = String, Text = abc }" for messages; "" for absent.
  std::string ToString() const;

 private:
  static Wert VonObjekt(std::shared_ptr<OstrelObject> objekt);
  explicit Wert(std::shared_ptr<const Halter> halter) noexcept : halter_(std::move(halter)) {}
  template <class T>
  struct SatzHalter;
  template <class T>
  struct ZeigerHalter;

  std::shared_ptr<const Halter> halter_;
};

template <class T>
struct Wert::SatzHalter final : Wert::Halter {
  explicit SatzHalter(T w) : wert(std::move(w)) { art = Art::Satz; }
  const Typ& get_Typ() const noexcept override { return TypVon<T>(); }
  std::optional<std::u16string> get_Text() const override { return Utf8ZuUtf16(WertText(wert)); }
  bool Gleich(const Halter& b) const noexcept override {
    return b.get_CppTyp() == typeid(T) && WertArt<T>::Gleich(wert, static_cast<const SatzHalter&>(b).wert);
  }
  const void* get_Adresse() const noexcept override { return &wert; }
  const std::type_info& get_CppTyp() const noexcept override { return typeid(T); }
  T wert;
};

template <class T>
struct Wert::ZeigerHalter final : Wert::Halter {
  explicit ZeigerHalter(std::shared_ptr<T> z) : zeiger(std::move(z)) { art = Art::Objekt; }
  const Typ& get_Typ() const noexcept override { return TypVon<std::remove_const_t<T>>(); }
  std::optional<std::u16string> get_Text() const override {
    std::string t;
    WertArt<std::shared_ptr<T>>::Drucke(t, zeiger);
    return Utf8ZuUtf16(t);
  }
  bool Gleich(const Halter& b) const noexcept override { return get_Adresse() == b.get_Adresse() && b.art == art; }
  const void* get_Adresse() const noexcept override { return zeiger.get(); }
  const std::type_info& get_CppTyp() const noexcept override { return typeid(T); }
  std::shared_ptr<T> zeiger;
};

template <class T>
Wert Wert::Von(T wert) {
  return Wert(std::shared_ptr<const Halter>(std::make_shared<const SatzHalter<T>>(std::move(wert))));
}

template <class T>
Wert Wert::VonZeiger(std::shared_ptr<T> zeiger) {
  if (!zeiger) return {};
  return Wert(std::shared_ptr<const Halter>(std::make_shared<const ZeigerHalter<T>>(std::move(zeiger))));
}

namespace detail {
// The held object when the holder holds one, else null.
const OstrelObject* GehaltenesObjekt(const Wert::Halter& halter) noexcept;
}

template <class T>
const T* Wert::Als() const noexcept {
  if (!halter_) return nullptr;
  if constexpr (std::is_base_of_v<OstrelObject, T>) {
    return dynamic_cast<const T*>(detail::GehaltenesObjekt(*halter_));
  } else {
    if (halter_->get_CppTyp() != typeid(T)) return nullptr;
    return static_cast<const T*>(halter_->get_Adresse());
  }
}

template <>
struct WertArt<Wert> {
  static bool Gleich(const Wert& a, const Wert& b) noexcept { return a == b; }
  static void Drucke(std::string& aus, const Wert& w) {
    if (auto t = w.get_Text()) aus += Utf16ZuUtf8(*t);
  }
};

}  // namespace ostrel::ui
