#pragma once
// Triggers of a style: a trigger adds its setters' values while all its conditions hold
// (a property of the element equals a value) and runs actions when it becomes active
// or inactive; an event trigger runs actions when a routed event reaches the element.
// Both are built open and sealed with their style.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/core/abmeldung.h"
#include "ui/core/animation/trigger_action.h"
#include "ui/core/routed_event.h"
#include "ui/core/setter.h"
#include "ui/core/versiegelbare_liste.h"

namespace ostrel::ui {

class StilZustand;
// After a condition property changed on the element: re-evaluates the state named by
// `zustand` (its address, only compared) if it is still one of the element's two
// styles' states (stil_zustand.cpp).
void BedingungGeaendert(OstrelObject& element, std::uintptr_t zustand);

// A condition's change handler on an element, held by a style state of that element.
// The element keeps the state, so the state's handlers never outlive the element's
// stores: unlike an `Abmeldung`, this needs no life sign of the element. Disposing
// (owner thread) removes the handler; a second Dispose does nothing.
class Beobachtung {
 public:
  Beobachtung() = default;
  Beobachtung(WertspeicherBasis& speicher, std::uint64_t kennung) noexcept : speicher_(&speicher), kennung_(kennung) {}
  void Dispose() {
    if (auto* s = std::exchange(speicher_, nullptr)) s->EntferneHandler(kennung_);
  }
  bool Aktiv() const noexcept { return speicher_ != nullptr; }

 private:
  WertspeicherBasis* speicher_ = nullptr;
  std::uint64_t kennung_ = 0;
};

template <class T = void>
class Bedingung;

template <>
class Bedingung<void> {
 public:
  virtual ~Bedingung() = default;
  const OstrelProperty<>* get_Property() const noexcept { return eigenschaft_; }
  // The element's effective value of the property equals the condition's value.
  virtual bool Gilt(const FrameworkElement& element) const = 0;
  // After every change of the property in this store of the element, the state
  // re-evaluates (while it is one of the element's states). Owner thread; the state
  // checks it.
  [[nodiscard]] virtual Beobachtung Beobachte(WertspeicherBasis& speicher, const StilZustand& zustand) const = 0;

 protected:
  explicit Bedingung(const OstrelProperty<>* eigenschaft) : eigenschaft_(eigenschaft) {
    if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  }

 private:
  const OstrelProperty<>* eigenschaft_;
};

template <class T>
class Bedingung final : public Bedingung<void> {
 public:
  Bedingung(const OstrelProperty<T>* eigenschaft, T wert) : Bedingung<void>(eigenschaft), typisiert_(eigenschaft), wert_(std::move(wert)) {}

  const T& get_Wert() const noexcept { return wert_; }
  bool Gilt(const FrameworkElement& element) const override {
    return WertArt<T>::Gleich(element.GetValue(typisiert_), wert_);
  }
  Beobachtung Beobachte(WertspeicherBasis& speicher, const StilZustand& zustand) const override {
    // The state is found again through the element, so the handler holds one plain word
    // and fits std::function's own room: no allocation, no reference count. A
    // notification that took the handler list before the state went finds it no more.
    // An index belongs to one property and a property to one value type.
    auto& s = static_cast<Wertspeicher<T>&>(speicher);
    return {s, s.FuegeHinzu([z = reinterpret_cast<std::uintptr_t>(&zustand)](OstrelObject& o, const T&, const T&) {
              BedingungGeaendert(o, z);
            })};
  }

 private:
  const OstrelProperty<T>* typisiert_;
  T wert_;
};

class Trigger {
 public:
  Trigger() = default;
  Trigger(const Trigger&) = delete;
  Trigger& operator=(const Trigger&) = delete;

  VersiegelbareListe<Bedingung<>>& get_Bedingungen() noexcept { return bedingungen_; }
  VersiegelbareListe<Setter<>>& get_Setters() noexcept { return setters_; }
  VersiegelbareListe<TriggerAction>& get_Eintrittsaktionen() noexcept { return eintritt_; }
  VersiegelbareListe<TriggerAction>& get_Austrittsaktionen() noexcept { return austritt_; }
  const VersiegelbareListe<Bedingung<>>& get_Bedingungen() const noexcept { return bedingungen_; }
  const VersiegelbareListe<Setter<>>& get_Setters() const noexcept { return setters_; }
  const VersiegelbareListe<TriggerAction>& get_Eintrittsaktionen() const noexcept { return eintritt_; }
  const VersiegelbareListe<TriggerAction>& get_Austrittsaktionen() const noexcept { return austritt_; }

  template <class T>
  Trigger& Und(const OstrelProperty<T>* eigenschaft, std::type_identity_t<T> wert) {
    bedingungen_.Add(std::make_shared<Bedingung<T>>(eigenschaft, std::move(wert)));
    return *this;
  }
  template <class T>
  Trigger& Setze(const OstrelProperty<T>* eigenschaft, typename Setter<T>::Schluessel ressource) {
    setters_.Add(std::make_shared<Setter<T>>(eigenschaft, std::move(ressource)));
    return *this;
  }

  void Versiegle() noexcept;
  // False without conditions; otherwise whether every condition holds.
  bool IstAktiv(const FrameworkElement& element) const;

 private:
  VersiegelbareListe<Bedingung<>> bedingungen_;
  VersiegelbareListe<Setter<>> setters_;
  VersiegelbareListe<TriggerAction> eintritt_;
  VersiegelbareListe<TriggerAction> austritt_;
};

class EventTrigger {
 public:
  // An absent event is refused ("routedEvent").
  explicit EventTrigger(const RoutedEvent<>* routedEvent, std::optional<std::u16string> sourceName = std::nullopt);
  EventTrigger(const EventTrigger&) = delete;
  EventTrigger& operator=(const EventTrigger&) = delete;

  const RoutedEvent<>* get_RoutedEvent() const noexcept { return ereignis_; }
  const std::optional<std::u16string>& get_SourceName() const noexcept { return quelle_; }
  VersiegelbareListe<TriggerAction>& get_Actions() noexcept { return aktionen_; }
  const VersiegelbareListe<TriggerAction>& get_Actions() const noexcept { return aktionen_; }

 private:
  const RoutedEvent<>* ereignis_;
  std::optional<std::u16string> quelle_;
  VersiegelbareListe<TriggerAction> aktionen_;
};

// A routed-event handler that every element the style is applied to receives.
class EventSetter {
 public:
  // An absent event or handler is refused ("routedEvent", "handler"); the handler must
  // fit the event's argument type.
  EventSetter(const RoutedEvent<>* routedEvent, HandlerPtr handler, bool auchBehandelte = false);

  const RoutedEvent<>* get_Event() const noexcept { return ereignis_; }
  const HandlerPtr& get_Handler() const noexcept { return handler_; }
  bool get_HandledEventsToo() const noexcept { return auchBehandelte_; }

 private:
  const RoutedEvent<>* ereignis_;
  HandlerPtr handler_;
  bool auchBehandelte_;
};

}  // namespace ostrel::ui
