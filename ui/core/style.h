#pragma once
// Styles: a reusable set of property values for elements of one type, built in code and
// then sealed. Sealing merges the whole BasedOn chain (at most 32 styles) into one style
// value per property and makes every list of the chain read-only; the sealed form is
// shared by all elements and threads. Applying it is the live style state's job
// (ui/core/stil_zustand_intern.h).

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "base/typ.h"
#include "ui/core/setter.h"
#include "ui/core/trigger.h"
#include "ui/core/versiegelbare_liste.h"

namespace ostrel::ui {

class Style {
  OSTREL_WURZELKLASSE(Style)

 public:
  static constexpr std::int32_t HoechsteKette = 32;

  // What sealing publishes; immutable afterwards.
  struct Versiegelt {
    std::vector<std::unique_ptr<Stilwert<>>> Werte;  // one per property, order of first appearance
    std::vector<const Stilwert<>*> Alle;  // the same, as a plain array
    std::vector<const Stilwert<>*> MitTriggern;
    // Those whose setters read resource keys: what a resource change writes again.
    std::vector<const Stilwert<>*> MitSchluessel;
    std::vector<std::shared_ptr<ui::Trigger>> Triggers;
    std::vector<std::shared_ptr<ui::EventTrigger>> EventTriggers;
    std::vector<std::shared_ptr<ui::EventSetter>> EventSetters;
    // The properties every application writes (constant base values), ascending by
    // index: the element makes their stores in one step.
    std::vector<const OstrelProperty<>*> Speicher;
    // One condition per distinct condition property, in the order of the triggers and
    // their conditions: what a style state watches.
    std::vector<const Bedingung<>*> Bedingungen;
  };

  // The target type must be FrameworkElement or derived; a base style must be for the
  // same type or a base of it, and the chain may hold at most 32 styles.
  explicit Style(const Typ* targetType, std::shared_ptr<const Style> basedOn = nullptr);
  virtual ~Style() = default;
  Style(const Style&) = delete;
  Style& operator=(const Style&) = delete;

  const Typ& get_TargetType() const noexcept { return *ziel_; }
  const std::shared_ptr<const Style>& get_BasedOn() const noexcept { return basis_; }

  VersiegelbareListe<Setter<>>& get_Setters() noexcept { return setters_; }
  VersiegelbareListe<Trigger>& get_Triggers() noexcept { return triggers_; }
  VersiegelbareListe<EventTrigger>& get_EventTriggers() noexcept { return eventTriggers_; }
  VersiegelbareListe<EventSetter>& get_EventSetters() noexcept { return eventSetters_; }

  template <class T>
  Style& Setze(const OstrelProperty<T>* eigenschaft, std::type_identity_t<T> wert) {
    setters_.Add(std::make_shared<Setter<T>>(eigenschaft, std::move(wert)));
    return *this;
  }
  template <class T>
  Style& Setze(const OstrelProperty<T>* eigenschaft, typename Setter<T>::Schluessel ressource) {
    setters_.Add(std::make_shared<Setter<T>>(eigenschaft, std::move(ressource)));
    return *this;
  }

  // Idempotent and safe from any thread. A refused property or event trigger leaves
  // the style (and its chain) open; a later call starts again.
  const Style& Versiegle() const;
  bool get_IstVersiegelt() const noexcept { return versiegelt_.load(std::memory_order_acquire) != nullptr; }
  // Seals first.
  const Versiegelt& get_Versiegelt() const { return *Versiegle().versiegelt_.load(std::memory_order_acquire); }
  // Seals, then whether a style value is for the property.
  bool Setzt(const OstrelProperty<>* eigenschaft) const;
  // The named action among the style's action lists (the event triggers' actions, then
  // the triggers' entry actions, then their exit actions, in sealed order), or null.
  TriggerActionPtr Start(std::u16string_view anfrage) const;

 private:
  void PruefeEigenschaft(const OstrelProperty<>* eigenschaft) const;
  void SchliesseListen() const;

  const Typ* ziel_;
  std::shared_ptr<const Style> basis_;
  // The lists are sealed from the const sealing path; building goes through the
  // non-const accessors above.
  mutable VersiegelbareListe<Setter<>> setters_;
  mutable VersiegelbareListe<Trigger> triggers_;
  mutable VersiegelbareListe<EventTrigger> eventTriggers_;
  mutable VersiegelbareListe<EventSetter> eventSetters_;
  mutable std::mutex sperre_;
  mutable std::atomic<const Versiegelt*> versiegelt_{nullptr};
  mutable std::unique_ptr<const Versiegelt> besitz_;
};

using StylePtr = std::shared_ptr<const Style>;

}  // namespace ostrel::ui
