/*
 * Gives each property its process-wide index and keeps the list of inheriting ones. The
 * constructor checks the name, then under one lock enters it for its owner type, takes the next
 * index and, if the property inherits, publishes a longer copy of the list. Readers load the list
 * pointer without that lock.
 */
#include "ui/core/ostrel_property.h"

#include <map>

#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::ui {

namespace {

using Erbliche = std::vector<const OstrelProperty<>*>;

// Process-wide, created before the first registration and never destroyed (classes
// may register from any thread at any time, also during static destruction of others).
struct Registrierung {
  std::mutex sperre;
  std::map<std::pair<const Typ*, std::u16string>, const OstrelProperty<>*> eintraege;
  std::int32_t naechster = 0;
  std::atomic<const Erbliche*> erbliche;
  std::vector<std::unique_ptr<const Erbliche>> listen;  // every list ever published

  // An empty list is published first, so the pointer is never null and is dereferenced unchecked.
  Registrierung() {
    listen.push_back(std::make_unique<const Erbliche>());
    erbliche.store(listen.back().get(), std::memory_order_release);
  }
};

Registrierung& DieRegistrierung() {
  static Registrierung* r = new Registrierung;
  return *r;
}

}  // namespace

std::mutex& detail::RegistrySperre() { return DieRegistrierung().sperre; }

OstrelProperty<void>::OstrelProperty(std::u16string_view name, const Typ& besitzer, bool erbt, bool angehaengt,
                                     bool nurLesbar)
    : name_(name), besitzer_(besitzer), erbt_(erbt), angehaengt_(angehaengt), nurLesbar_(nurLesbar) {
  if (name.data() == nullptr) throw NullArgumentFehler("name");
  if (IstNurLeerraum(name))
    throw ArgumentFehler("Der Name darf nicht leer sein und nicht nur aus Leerraum bestehen. (Parameter „name“)",
                         "name");
  text_ = besitzer.Name() + "." + Utf16ZuUtf8(name);
  Registrierung& r = DieRegistrierung();
  std::lock_guard g(r.sperre);
  // Refusal comes before an index is taken: with `naechster` at 7, a duplicate name throws and the
  // next property still gets 7.
  if (!r.eintraege.try_emplace({&besitzer, name_}, this).second)
    throw ArgumentFehler("Die Eigenschaft „" + Utf16ZuUtf8(name) + "“ ist für " + besitzer.Name() +
                             " bereits registriert.",
                         "name");
  index_ = r.naechster++;
  if (erbt_) {
    // Appending happens on a copy because readers may be iterating the published vector; the
    // relaxed load suffices since writers hold the lock.
    auto neu = std::make_unique<Erbliche>(*r.erbliche.load(std::memory_order_relaxed));
    neu->push_back(this);
    r.erbliche.store(neu.get(), std::memory_order_release);
    r.listen.push_back(std::move(neu));
  }
}

const std::vector<const OstrelProperty<>*>& OstrelProperty<void>::ErblicheEigenschaften() noexcept {
  // Acquire pairs with the constructor's release store, so the list is seen filled.
  return *DieRegistrierung().erbliche.load(std::memory_order_acquire);
}

}  // namespace ostrel::ui
