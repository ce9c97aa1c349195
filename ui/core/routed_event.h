#pragma once
// Routed events: registered once per owner class and name, raised on one element and
// delivered along a route (the element alone, upwards, or from the root down), on
// each element first to the class handlers of its class and base classes, then to
// its instance handlers. Handlers compare by identity (the shared object).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/fehler.h"
#include "base/liste.h"
#include "base/typ.h"

namespace ostrel::ui {

class UIElement;
class OstrelObject;

enum class RoutingStrategy : std::uint8_t { Direct = 0, Bubble = 1, Tunnel = 2 };
std::string_view NameVon(RoutingStrategy s) noexcept;

// RoutedEvent<> is the untyped event that routing works with; RoutedEvent<TArgs> adds
// the argument type.
template <class TArgs = void>
class RoutedEvent;

class RoutedEventArgs {
  OSTREL_WURZELKLASSE(RoutedEventArgs)

 public:
  explicit RoutedEventArgs(const RoutedEvent<>* routedEvent);
  virtual ~RoutedEventArgs() = default;

  const RoutedEvent<>* get_RoutedEvent() const noexcept { return ereignis_; }
  // Between two raises of one arguments object (preview, then its bubbling twin).
  void set_RoutedEvent(const RoutedEvent<>* routedEvent);
  OstrelObject* get_Source() const noexcept { return quelle_; }
  void set_Source(OstrelObject* quelle) noexcept { quelle_ = quelle; }
  bool get_Handled() const noexcept { return behandelt_; }
  void set_Handled(bool wert) noexcept { behandelt_ = wert; }

 private:
  const RoutedEvent<>* ereignis_;
  OstrelObject* quelle_ = nullptr;  // not owning; the raiser clears it after the raise
  bool behandelt_ = false;
};

class RoutedEventHandlerBasis {
 public:
  virtual ~RoutedEventHandlerBasis() = default;
  // One indirect call per handler: the typed handler's thunk (the arguments' type was
  // checked when the raise began).
  void Rufe(UIElement& sender, RoutedEventArgs& e) const { thunk_(*this, sender, e); }

 protected:
  using Thunk = void (*)(const RoutedEventHandlerBasis&, UIElement&, RoutedEventArgs&);
  explicit RoutedEventHandlerBasis(Thunk thunk) noexcept : thunk_(thunk) {}

 private:
  Thunk thunk_;
};
using HandlerPtr = std::shared_ptr<const RoutedEventHandlerBasis>;

// The typed handler that an event accepts; what it calls lives in the concrete class
// below, directly beside the thunk, so a call reads one small object.
template <class TArgs>
class RoutedEventHandler : public RoutedEventHandlerBasis {
 public:
  using Funktion = std::function<void(UIElement& sender, TArgs& e)>;
  void operator()(UIElement& sender, TArgs& e) const { Rufe(sender, e); }

 protected:
  explicit RoutedEventHandler(Thunk thunk) noexcept : RoutedEventHandlerBasis(thunk) {}
};

namespace detail {
// A handler keeps its callable as it is and the thunk calls it directly: a raise pays
// one indirect call per handler (a lambda), or that and std::function's own call.
template <class TArgs, class F>
class DirekterHandler final : public RoutedEventHandler<TArgs> {
 public:
  explicit DirekterHandler(F f)
      : RoutedEventHandler<TArgs>([](const RoutedEventHandlerBasis& h, UIElement& s, RoutedEventArgs& e) {
          static_cast<const DirekterHandler&>(h).f_(s, static_cast<TArgs&>(e));
        }),
        f_(std::move(f)) {}

 private:
  F f_;
};
}  // namespace detail

template <class TArgs, class F>
HandlerPtr MacheHandler(F&& f) {
  using Roh = std::decay_t<F>;
  using Funktion = typename RoutedEventHandler<TArgs>::Funktion;
  // Plain function pointers and std::function are kept as a std::function: an empty
  // one fails when it is called, as it always has.
  if constexpr (std::is_class_v<Roh> && !std::is_same_v<Roh, Funktion>) {
    return std::make_shared<const detail::DirekterHandler<TArgs, Roh>>(std::forward<F>(f));
  } else {
    return std::make_shared<const detail::DirekterHandler<TArgs, Funktion>>(Funktion(std::forward<F>(f)));
  }
}

struct KlassenHandler {
  const Typ* Klasse = nullptr;
  HandlerPtr Handler;
  bool AuchBehandelte = false;

  friend bool operator==(const KlassenHandler&, const KlassenHandler&) = default;
  std::string ToString() const;
};

// An entry of an element's instance handler array (UIElement::InstanzHandler).
struct InstanzHandler {
  const RoutedEvent<>* Ereignis = nullptr;
  HandlerPtr Handler;
  bool AuchBehandelte = false;
  friend bool operator==(const InstanzHandler&, const InstanzHandler&) = default;
  std::string ToString() const;
};


template <>
class RoutedEvent<void> {
 public:
  RoutedEvent(const RoutedEvent&) = delete;
  RoutedEvent& operator=(const RoutedEvent&) = delete;
  virtual ~RoutedEvent() = default;

  const std::u16string& get_Name() const noexcept { return name_; }
  const Typ& get_OwnerType() const noexcept { return besitzer_; }
  RoutingStrategy get_RoutingStrategy() const noexcept { return strategie_; }
  bool get_Lebenszyklus() const noexcept { return lebenszyklus_.load(std::memory_order_acquire); }
  void MarkiereLebenszyklus() noexcept { lebenszyklus_.store(true, std::memory_order_release); }
  // "Owner.Name".
  const std::string& ToString() const noexcept { return text_; }

  virtual bool PasstHandler(const RoutedEventHandlerBasis& handler) const = 0;
  virtual bool PasstArgs(const RoutedEventArgs& args) const = 0;
  virtual HandlerPtr NeuerHandler(std::function<void(UIElement&, RoutedEventArgs&)> rueckruf) const = 0;
  virtual void Rufe(const RoutedEventHandlerBasis& handler, UIElement& sender, RoutedEventArgs& args) const = 0;

 protected:
  RoutedEvent(std::u16string name, RoutingStrategy strategie, const Typ& besitzer);

 private:
  friend class EventManager;
  std::u16string name_;
  RoutingStrategy strategie_;
  const Typ& besitzer_;
  std::atomic<bool> lebenszyklus_{false};
  std::string text_;
  // Replaced whole under EventManager's lock and read with one acquire load; replaced
  // arrays stay alive for the process (they are few and small), so readers never count.
  std::atomic<const std::vector<KlassenHandler>*> klassen_{nullptr};
};

template <class TArgs>
class RoutedEvent final : public RoutedEvent<void> {
 public:
  RoutedEvent(std::u16string name, RoutingStrategy strategie, const Typ& besitzer)
      : RoutedEvent<void>(std::move(name), strategie, besitzer) {}

  bool PasstHandler(const RoutedEventHandlerBasis& handler) const override {
    return dynamic_cast<const RoutedEventHandler<TArgs>*>(&handler) != nullptr;
  }
  bool PasstArgs(const RoutedEventArgs& args) const override {
    if constexpr (std::is_same_v<TArgs, RoutedEventArgs>) {
      return true;
    } else {
      return dynamic_cast<const TArgs*>(&args) != nullptr;
    }
  }
  HandlerPtr NeuerHandler(std::function<void(UIElement&, RoutedEventArgs&)> rueckruf) const override {
    return MacheHandler<TArgs>([r = std::move(rueckruf)](UIElement& s, TArgs& e) { r(s, e); });
  }
  void Rufe(const RoutedEventHandlerBasis& handler, UIElement& sender, RoutedEventArgs& args) const override {
    static_cast<const RoutedEventHandler<TArgs>&>(handler)(sender, static_cast<TArgs&>(args));
  }
};

class EventManager {
 public:
  static constexpr std::int32_t HoechsteStrategie = 2;

  template <class TArgs>
  static RoutedEvent<TArgs>* Register(std::u16string_view name, RoutingStrategy strategie, const Typ* owner) {
    PruefeRegistrierung(name, static_cast<std::uint8_t>(strategie), owner);
    auto* e = new RoutedEvent<TArgs>(std::u16string(name), strategie, *owner);
    Eintragen(e);
    return e;  // lives for the process
  }
  template <class TArgs>
  static void RegisterClassHandler(const Typ* classType, const RoutedEvent<>* routedEvent,
                                   std::function<void(UIElement&, TArgs&)> handler, bool auchBehandelte = false) {
    if (!classType) throw NullArgumentFehler("classType");
    RegisterClassHandler(classType, routedEvent, handler ? MacheHandler<TArgs>(std::move(handler)) : nullptr,
                         auchBehandelte);
  }
  static void RegisterClassHandler(const Typ* classType, const RoutedEvent<>* routedEvent, HandlerPtr handler,
                                   bool auchBehandelte = false);
  // The current array; the caller iterates it without the lock. It lives for the process.
  static const std::vector<KlassenHandler>& KlassenHandlerVon(const RoutedEvent<>* routedEvent);

 private:
  static void PruefeRegistrierung(std::u16string_view name, std::uint8_t strategie, const Typ* owner);
  static void Eintragen(RoutedEvent<>* e);
};

}  // namespace ostrel::ui
