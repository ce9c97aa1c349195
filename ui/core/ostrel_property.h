#pragma once
// Registered properties. A property describes one piece of element state: its name,
// the class that owns it, a process-wide sequential index (the sort key of every
// object's value stores), the flags inherits, attached and read-only, its metadata and
// its per-type defaults. Each property is registered once, in the static
// initialisation of its owner class, and lives until the process ends:
//
//   class Visual : public OstrelObject {
//     OSTREL_KLASSE(Visual, OstrelObject)
//    public:
//     static inline OstrelProperty<double>* const OpacityProperty =
//         OstrelProperty<>::Register<Visual, double>(u"Opacity", {.Standardwert = 1.0});
//   };
//
// `OstrelProperty<>` is the untyped property that untyped code (ClearValue,
// re-inheritance, parameterless subscriptions) works with; `OstrelProperty<T>` adds the
// value type. The registry is guarded by one lock; readers of the per-type defaults
// and of the list of inheritable properties never take it (immutable lists published
// with release stores; replaced lists stay alive, they are few and tiny).
//
// The template bodies need OstrelObject complete; they are in ui/core/ostrel_vorlagen.h,
// which ui/core/ostrel_object.h brings with it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/typ.h"
#include "ui/core/ostrel_vorwaerts.h"
#include "ui/core/vorrang.h"

namespace ostrel::ui {

// Fixed once the property is registered. Created without arguments it has the zero
// value of T as default, no callbacks and both flags off.
template <class T>
struct PropertyMetadata {
  T Standardwert{};
  // Carried from an object to its inheritance children.
  bool Erbt = false;
  // The default, too, is passed through Begrenze when no level is occupied.
  bool BegrenztStandard = false;
  // After every change of the effective value, before the object's own handlers.
  std::function<void(OstrelObject& objekt, const T& alt, const T& neu)> Geaendert{};
  // Run on every recomputation of the effective value; returns the value to use.
  std::function<T(OstrelObject& objekt, const T& wert)> Begrenze{};
  // Run before every write through SetValue and on registered defaults; false refuses.
  std::function<bool(const T& wert)> Pruefe{};
};

namespace detail {
std::mutex& RegistrySperre();
}

template <>
class OstrelProperty<void> {
 public:
  OstrelProperty(const OstrelProperty&) = delete;
  OstrelProperty& operator=(const OstrelProperty&) = delete;
  virtual ~OstrelProperty() = default;

  const std::u16string& get_Name() const noexcept { return name_; }
  const Typ& get_OwnerType() const noexcept { return besitzer_; }
  std::int32_t get_Index() const noexcept { return index_; }
  bool get_Inherits() const noexcept { return erbt_; }
  bool get_IsAttached() const noexcept { return angehaengt_; }
  bool get_IsReadOnly() const noexcept { return nurLesbar_; }

  // "Owner.Name", the form in which messages print properties.
  const std::string& ToString() const noexcept { return text_; }

  // The untyped entries into the typed accessors of OstrelObject.
  virtual void LoescheStufe(OstrelObject& objekt, std::uint8_t stufe, std::int32_t tiefe) const = 0;
  virtual void UebernimmVon(const OstrelObject* eltern, OstrelObject& kind, std::int32_t tiefe) const = 0;
  [[nodiscard]] virtual Abmeldung Abonniere(OstrelObject& objekt, std::function<void()> geaendert) const = 0;
  // An empty store of this property for the object (its default as the value), built
  // in `SpeicherGroesse(plaetze)` bytes at `ort`, aligned as new would align it, with
  // kept room for `plaetze` change handlers behind it: stores made together share one
  // block, and a watched store takes its watchers without an allocation.
  virtual std::size_t SpeicherGroesse(std::uint32_t plaetze) const noexcept = 0;
  virtual WertspeicherBasis* BaueSpeicher(void* ort, const OstrelObject& objekt, std::uint32_t plaetze) const = 0;

  // Registration; a missing metadata is a default one. The read-only forms return the
  // write key (its property is get_Property()).
  template <class TOwner, class T>
  static OstrelProperty<T>* Register(std::u16string_view name, PropertyMetadata<T> metadata = {});
  template <class TOwner, class T>
  static OstrelProperty<T>* RegisterAttached(std::u16string_view name, PropertyMetadata<T> metadata = {});
  template <class TOwner, class T>
  static const OstrelPropertyKey<T>* RegisterReadOnly(std::u16string_view name, PropertyMetadata<T> metadata = {});
  template <class TOwner, class T>
  static const OstrelPropertyKey<T>* RegisterAttachedReadOnly(std::u16string_view name,
                                                              PropertyMetadata<T> metadata = {});

  // Every inheriting property in registration order, read once (acquire); the list
  // stays valid for the process's life.
  static const std::vector<const OstrelProperty<>*>& ErblicheEigenschaften() noexcept;

 protected:
  // Checks the name and enters (owner type, name) in the registry, which assigns the
  // index; refuses a name the owner type has registered already.
  OstrelProperty(std::u16string_view name, const Typ& besitzer, bool erbt, bool angehaengt, bool nurLesbar);

 private:
  template <class TOwner, class T>
  static OstrelProperty<T>* Registriere(std::u16string_view name, PropertyMetadata<T>&& metadata, bool angehaengt,
                                        bool nurLesbar);

  std::u16string name_;
  const Typ& besitzer_;
  std::int32_t index_ = -1;
  bool erbt_;
  bool angehaengt_;
  bool nurLesbar_;
  std::string text_;
};

template <class T>
class OstrelProperty : public OstrelProperty<void> {
 public:
  using Wert = T;

  const PropertyMetadata<T>& get_Metadata() const noexcept { return metadata_; }

  // Checks a metadata before registration: its default must pass its own validation.
  static const PropertyMetadata<T>& Gepruefte(std::u16string_view name, const PropertyMetadata<T>* metadata);

  // The default for an object: its type's per-type default, else the metadata's.
  T StandardFuer(const OstrelObject& objekt) const;
  T GetDefaultValue(const Typ* forType) const;
  // Adds a per-type default for forType and the types derived from it.
  void OverrideMetadata(const Typ* forType, T defaultValue);

  void LoescheStufe(OstrelObject& objekt, std::uint8_t stufe, std::int32_t tiefe) const override;
  void UebernimmVon(const OstrelObject* eltern, OstrelObject& kind, std::int32_t tiefe) const override;
  [[nodiscard]] Abmeldung Abonniere(OstrelObject& objekt, std::function<void()> geaendert) const override;
  std::size_t SpeicherGroesse(std::uint32_t plaetze) const noexcept override;
  WertspeicherBasis* BaueSpeicher(void* ort, const OstrelObject& objekt, std::uint32_t plaetze) const override;

 private:
  friend class OstrelProperty<void>;
  using Paare = std::vector<std::pair<const Typ*, T>>;

  OstrelProperty(std::u16string_view name, const Typ& besitzer, bool erbt, bool angehaengt, bool nurLesbar)
      : OstrelProperty<void>(name, besitzer, erbt, angehaengt, nurLesbar) {}

  // The nearest class in the type's ancestry below the owner type with a pair wins.
  const T& Standard(const Typ* typ, const Paare& liste) const;

  PropertyMetadata<T> metadata_;
  std::atomic<const Paare*> standards_{nullptr};       // none: no per-type defaults
  std::vector<std::unique_ptr<const Paare>> listen_;   // every list ever published (registry lock)
  std::unique_ptr<OstrelPropertyKey<T>> schluessel_;  // read-only forms only
};

// The write key of a read-only property: whoever holds it writes and clears the
// property at level Lokal.
template <class T>
class OstrelPropertyKey {
 public:
  const OstrelProperty<T>* get_Property() const noexcept { return eigenschaft_; }

 private:
  friend class OstrelProperty<void>;
  explicit OstrelPropertyKey(const OstrelProperty<T>* eigenschaft) : eigenschaft_(eigenschaft) {}
  const OstrelProperty<T>* eigenschaft_;
};

}  // namespace ostrel::ui
