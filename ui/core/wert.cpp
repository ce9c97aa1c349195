/*
 * Implements the value type as a shared pointer to a const holder. The constructors wrap text, a
 * truth value, an integer or a number in one holder template, and objects go into a second holder
 * that shares ownership of them. Comparison and printing test the pointer for null first, then ask
 * the holder through its virtual methods.
 */
#include "ui/core/wert.h"

#include "ui/core/ostrel_object.h"

namespace ostrel::ui {

namespace {

template <class T, Wert::Art A>
struct Einfach final : Wert::Halter {
  explicit Einfach(T w) : wert(std::move(w)) { art = A; }
  const Typ& get_Typ() const noexcept override { return TypVon<T>(); }
  std::optional<std::u16string> get_Text() const override {
    if constexpr (std::is_same_v<T, std::u16string>) {
      return wert;
    } else if constexpr (std::is_same_v<T, bool>) {
      return wert ? u"True" : u"False";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      return Utf8ZuUtf16(std::to_string(wert));
    } else {
      return Utf8ZuUtf16(ZahlText(wert));
    }
  }
  bool Gleich(const Halter& b) const noexcept override {
    // The art is tested before the cast, so the integer 1 and the number 1.0 are unequal and
    // neither is read as the other.
    return b.art == art && WertArt<T>::Gleich(wert, static_cast<const Einfach&>(b).wert);
  }
  const void* get_Adresse() const noexcept override { return &wert; }
  const std::type_info& get_CppTyp() const noexcept override { return typeid(T); }
  T wert;
};

struct ObjektHalter final : Wert::Halter {
  explicit ObjektHalter(std::shared_ptr<OstrelObject> o) : objekt(std::move(o)) { art = Wert::Art::Objekt; }
  const Typ& get_Typ() const noexcept override { return objekt->get_Typ(); }
  // Objects print their type's name: the platform's default string form of a class.
  std::optional<std::u16string> get_Text() const override { return Utf8ZuUtf16(objekt->get_Typ().Name()); }
  // Identity, not content: two holders made separately for one object are equal, because the
  // address is the object's and not the holder's.
  bool Gleich(const Halter& b) const noexcept override { return b.art == art && b.get_Adresse() == get_Adresse(); }
  const void* get_Adresse() const noexcept override { return objekt.get(); }
  const std::type_info& get_CppTyp() const noexcept override { return typeid(OstrelObject); }
  std::shared_ptr<OstrelObject> objekt;
};

}  // namespace

namespace detail {
const OstrelObject* GehaltenesObjekt(const Wert::Halter& h) noexcept {
  // Both tests guard the cast. ObjektHalter answers typeid(OstrelObject) whatever the object's own
  // class, so a holder with another C++ type is turned away even if its art is Objekt. The pointer
  // returned is borrowed and takes no share in ownership.
  if (h.art != Wert::Art::Objekt || h.get_CppTyp() != typeid(OstrelObject)) return nullptr;
  return static_cast<const ObjektHalter&>(h).objekt.get();
}
}  // namespace detail

Wert::Wert(std::u16string text)
    : halter_(std::make_shared<const Einfach<std::u16string, Art::Text>>(std::move(text))) {}
Wert::Wert(bool wahr) : halter_(std::make_shared<const Einfach<bool, Art::Wahrheit>>(wahr)) {}
Wert::Wert(std::int64_t zahl) : halter_(std::make_shared<const Einfach<std::int64_t, Art::Ganzzahl>>(zahl)) {}
Wert::Wert(double zahl) : halter_(std::make_shared<const Einfach<double, Art::Zahl>>(zahl)) {}

Wert Wert::VonObjekt(std::shared_ptr<OstrelObject> objekt) {
  // Null never reaches ObjektHalter, whose get_Typ and get_Text dereference the object without a
  // test.
  if (!objekt) return {};
  return Wert(std::shared_ptr<const Halter>(std::make_shared<const ObjektHalter>(std::move(objekt))));
}

std::shared_ptr<OstrelObject> Wert::get_Objekt() const noexcept {
  if (!halter_ || halter_->art != Art::Objekt || halter_->get_CppTyp() != typeid(OstrelObject)) return nullptr;
  return static_cast<const ObjektHalter&>(*halter_).objekt;
}

bool operator==(const Wert& a, const Wert& b) noexcept {
  // Covers two empty values, and copies sharing one holder, without comparing contents.
  if (a.halter_ == b.halter_) return true;
  if (!a.halter_ || !b.halter_) return false;
  return a.halter_->Gleich(*b.halter_);
}

std::string Wert::ToString() const {
  // An empty value prints as an empty string; a holder without text still prints its type, with an
  // empty Text field.
  if (!halter_) return {};
  return Druckform("Wert").Feld("Typ", halter_->get_Typ().Name()).Feld("Text", Utf16ZuUtf8(get_Text().value_or(u""))).Fertig();
}

}  // namespace ostrel::ui
