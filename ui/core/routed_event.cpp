// The routed-event registry and raising along a route.

#include "ui/core/routed_event.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <utility>

#include "base/druckform.h"
#include "base/text.h"
#include "ui/core/signal_args.h"
#include "ui/core/ui_element.h"

namespace ostrel::ui {

namespace {

struct Registry {
  std::mutex sperre;
  std::set<std::pair<const Typ*, std::u16string>> namen;
  const std::vector<KlassenHandler> leer{};
  std::vector<std::unique_ptr<const std::vector<KlassenHandler>>> listen;  // every array ever published
};

Registry& Reg() {
  static Registry* r = new Registry;  // lives for the process, like the events
  return *r;
}

bool IstLeer(std::u16string_view name) {
  return std::all_of(name.begin(), name.end(), [](char16_t c) { return c == u' ' || (c >= 9 && c <= 13); });
}

}  // namespace

std::string_view NameVon(RoutingStrategy s) noexcept {
  switch (s) {
    case RoutingStrategy::Direct: return "Direct";
    case RoutingStrategy::Bubble: return "Bubble";
    case RoutingStrategy::Tunnel: return "Tunnel";
  }
  return {};
}

RoutedEventArgs::RoutedEventArgs(const RoutedEvent<>* routedEvent) : ereignis_(routedEvent) {
  if (!routedEvent) throw NullArgumentFehler("routedEvent");
}

void RoutedEventArgs::set_RoutedEvent(const RoutedEvent<>* routedEvent) {
  if (!routedEvent) throw NullArgumentFehler("routedEvent");
  ereignis_ = routedEvent;
}

RoutedEvent<void>::RoutedEvent(std::u16string name, RoutingStrategy strategie, const Typ& besitzer)
    : name_(std::move(name)), strategie_(strategie), besitzer_(besitzer) {
  text_ = besitzer.Name() + "." + Utf16ZuUtf8(name_);
}

std::string KlassenHandler::ToString() const {
  return Druckform("KlassenHandler")
      .Feld("Klasse", Klasse ? Klasse->Name() : std::string())
      .Feld("Handler", Handler ? "Handler" : "")
      .Feld("AuchBehandelte", AuchBehandelte)
      .Fertig();
}

std::string InstanzHandler::ToString() const {
  return Druckform("InstanzHandler")
      .Feld("Ereignis", Ereignis ? Ereignis->ToString() : std::string())
      .Feld("Handler", Handler ? "Handler" : "")
      .Feld("AuchBehandelte", AuchBehandelte)
      .Fertig();
}

void EventManager::PruefeRegistrierung(std::u16string_view name, std::uint8_t strategie, const Typ* owner) {
  if (name.empty() || IstLeer(name)) throw ArgumentFehler("Der Name darf nicht leer sein.", "name");
  if (!owner) throw NullArgumentFehler("owner");
  if (strategie > HoechsteStrategie) throw BereichsFehler("strategy", std::to_string(strategie), "Unbekannte Strategie.");
  auto& r = Reg();
  std::lock_guard sperre(r.sperre);
  if (!r.namen.emplace(owner, std::u16string(name)).second)
    throw ArgumentFehler("Das Ereignis „" + Utf16ZuUtf8(name) + "“ ist für " + owner->Name() + " bereits registriert.",
                         "name");
}

void EventManager::Eintragen(RoutedEvent<>* e) { e->klassen_.store(&Reg().leer, std::memory_order_release); }

void EventManager::RegisterClassHandler(const Typ* classType, const RoutedEvent<>* routedEvent, HandlerPtr handler,
                                        bool auchBehandelte) {
  if (!classType) throw NullArgumentFehler("classType");
  if (!routedEvent) throw NullArgumentFehler("routedEvent");
  if (!handler) throw NullArgumentFehler("handler");
  auto& r = Reg();
  std::lock_guard sperre(r.sperre);
  auto* e = const_cast<RoutedEvent<>*>(routedEvent);
  const auto* alt = e->klassen_.load(std::memory_order_relaxed);
  auto neu = std::make_unique<std::vector<KlassenHandler>>(alt ? *alt : std::vector<KlassenHandler>{});
  neu->push_back({classType, std::move(handler), auchBehandelte});
  e->klassen_.store(neu.get(), std::memory_order_release);
  r.listen.push_back(std::move(neu));
}

const std::vector<KlassenHandler>& EventManager::KlassenHandlerVon(const RoutedEvent<>* routedEvent) {
  const auto* liste = routedEvent ? routedEvent->klassen_.load(std::memory_order_acquire) : nullptr;
  return liste ? *liste : Reg().leer;
}

// ----- raising --------------------------------------------------------------------

namespace detail {
std::atomic<bool> lebenszyklusAn{false};
}

namespace {
// How many elements ahead of the running one each stage of the fetch-ahead works.
constexpr std::int32_t VorausHandler = 3;
constexpr std::int32_t VorausEintraege = 6;
constexpr std::int32_t VorausElement = 10;
constexpr std::size_t MindestRoutenpuffer = 16;

// Per thread: the raise depth and one route buffer per depth. The entries own
// nothing: what a handler detaches is kept until the outermost raise ends
// (Visual::HalteBisNachDemAusloesen), so an element of a running route cannot go.
struct Routenpuffer {
  std::int32_t tiefe = 0;
  std::array<std::vector<UIElement*>, UIElement::HoechsteAusloesetiefe> puffer;
};
Routenpuffer& Puffer() {
  thread_local Routenpuffer p;
  return p;
}
}  // namespace

std::int32_t UIElement::get_Ausloesetiefe() noexcept { return Puffer().tiefe; }

void UIElement::AddHandler(const RoutedEvent<>* routedEvent, HandlerPtr handler, bool auchBehandelte) {
  if (!routedEvent) throw NullArgumentFehler("routedEvent");
  if (!handler) throw NullArgumentFehler("handler");
  PruefeZugriff();
  if (!routedEvent->PasstHandler(*handler))
    throw ArgumentFehler("Der Handler passt nicht zum Ereignis " + routedEvent->ToString() + ".", "handler");
  auto neu = std::make_shared<std::vector<InstanzHandler>>();
  neu->reserve(handler_->size() + 1);
  *neu = *handler_;
  neu->push_back({routedEvent, std::move(handler), auchBehandelte});
  SetzeHandler(std::move(neu));
  if (routedEvent->get_Lebenszyklus()) detail::lebenszyklusAn.exchange(true, std::memory_order_acq_rel);
}

void UIElement::SetzeHandler(std::shared_ptr<const std::vector<InstanzHandler>> neu) {
  // A running raise may be reading the old array.
  if (Puffer().tiefe > 0) HalteBisNachDemAusloesen(handler_);
  handler_ = std::move(neu);
  handlerAnfang_ = handler_->data();
  handlerEnde_ = handlerAnfang_ + handler_->size();
}

void UIElement::RemoveHandler(const RoutedEvent<>* routedEvent, const HandlerPtr& handler) {
  if (!routedEvent) throw NullArgumentFehler("routedEvent");
  if (!handler) throw NullArgumentFehler("handler");
  PruefeZugriff();
  const auto& alt = *handler_;
  for (std::size_t i = alt.size(); i-- > 0;) {
    if (alt[i].Ereignis != routedEvent || alt[i].Handler != handler) continue;
    auto neu = std::make_shared<std::vector<InstanzHandler>>(alt);
    neu->erase(neu->begin() + static_cast<std::ptrdiff_t>(i));
    SetzeHandler(std::move(neu));
    return;
  }
}

void UIElement::BaueRoute(UIElement& quelle, RoutingStrategy strategie, std::int32_t tiefe, std::int32_t& laenge) {
  auto& puffer = Puffer().puffer[static_cast<std::size_t>(tiefe)];
  if (puffer.size() < MindestRoutenpuffer) puffer.resize(MindestRoutenpuffer);
  laenge = 0;
  if (strategie == RoutingStrategy::Direct) {
    puffer[0] = &quelle;
    laenge = 1;
    return;
  }
  // Written through a plain pointer with the room in a local: the walk is a chain of
  // dependent loads, and nothing else should wait on it. A full buffer doubles (up to
  // the route limit), which happens only the first time a deeper route is raised.
  UIElement** ziel = puffer.data();
  std::int32_t platz = static_cast<std::int32_t>(puffer.size());
  std::int32_t n = 0;
  for (Visual* v = &quelle; v && n < HoechsteRoutenlaenge; v = v->get_RoutenEltern()) {
    if (!v->istElement_) continue;
    if (n == platz) {
      puffer.resize(static_cast<std::size_t>(std::min(2 * platz, HoechsteRoutenlaenge)));
      ziel = puffer.data();
      platz = static_cast<std::int32_t>(puffer.size());
    }
    ziel[n++] = static_cast<UIElement*>(v);
  }
  laenge = n;
  if (strategie == RoutingStrategy::Tunnel) std::reverse(ziel, ziel + n);
}

// Both are inlined into the raise loop: per handler, the loop should pay only the
// handler's own indirect call (the try costs nothing until something is thrown).
[[gnu::always_inline]] inline void UIElement::Rufe(UIElement& element, const RoutedEvent<>&,
                                                   const RoutedEventHandlerBasis& handler, RoutedEventArgs& e) {
  try {
    handler.Rufe(element, e);
  } catch (...) {
    if (!SignalArgs::MeldeEinmal(std::current_exception())) throw;
  }
}

[[gnu::always_inline]] inline void UIElement::RufeHandler(UIElement& element, const RoutedEvent<>& ereignis,
                                                          const std::vector<KlassenHandler>& klassen,
                                                          RoutedEventArgs& e) {
  if (!klassen.empty()) {
    for (const Typ* t = &element.get_Typ(); t; t = t->Basis())
      for (const auto& k : klassen)
        if (k.Klasse == t && (!e.get_Handled() || k.AuchBehandelte)) Rufe(element, ereignis, *k.Handler, e);
  }
  // Read once: handlers added to this element now run from the next raise on; the
  // array stays alive while raises run even when it is replaced.
  const InstanzHandler* const ende = element.handlerEnde_;
  for (const InstanzHandler* h = element.handlerAnfang_; h != ende; ++h)
    if (h->Ereignis == &ereignis && (!e.get_Handled() || h->AuchBehandelte)) Rufe(element, ereignis, *h->Handler, e);
}

void UIElement::RaiseEvent(RoutedEventArgs* e) {
  if (!e) throw NullArgumentFehler("e");
  PruefeZugriff();
  const RoutedEvent<>& ereignis = *e->get_RoutedEvent();
  if (!ereignis.PasstArgs(*e))
    throw ArgumentFehler("Die Argumente passen nicht zum Ereignis " + ereignis.ToString() + ".", "e");
  SignalArgs::Bereich bereich;
  auto& p = Puffer();
  if (p.tiefe >= HoechsteAusloesetiefe) {
    std::exception_ptr fehler = std::make_exception_ptr(UngueltigeOperation(
        "RaiseEvent(" + ereignis.ToString() + ") ist über 64 Stufen verschachtelt (ein Handler löst das Ereignis "
        "immer wieder aus); das weitere Auslösen entfällt."));
    if (SignalArgs::MeldeEinmal(fehler)) return;
    std::rethrow_exception(fehler);
  }
  if (!e->get_Source()) e->set_Source(this);
  const std::int32_t tiefe = p.tiefe;
  std::int32_t laenge = 0;
  BaueRoute(*this, ereignis.get_RoutingStrategy(), tiefe, laenge);
  const std::vector<KlassenHandler>& klassen = EventManager::KlassenHandlerVon(&ereignis);
  ++p.tiefe;
  auto& puffer = p.puffer[static_cast<std::size_t>(tiefe)];
  auto aufraeumen = [&] {
    for (std::int32_t i = 0; i < laenge; ++i) puffer[static_cast<std::size_t>(i)] = nullptr;
    if (--p.tiefe == 0) EndeDesAusloesens();
  };
  UIElement* const* route = puffer.data();
  // A long raise is bound by memory latency, not by its calls: the route's elements,
  // their handler entries and handlers lie apart on the heap. So the handler data of
  // the elements ahead is fetched in three stages (the element's range, its entries,
  // its first handler), each a few elements before it is needed. These reads of live
  // objects on the owner thread decide nothing: an element's entries are still read
  // when the route reaches it, and what a handler replaces or detaches stays alive
  // until the raise ends.
  auto voraus = [&](std::int32_t i) {
    if (i + VorausElement < laenge) __builtin_prefetch(&route[i + VorausElement]->handlerAnfang_);
    if (i + VorausEintraege < laenge) __builtin_prefetch(route[i + VorausEintraege]->handlerAnfang_);
    if (i + VorausHandler < laenge) {
      const UIElement& v = *route[i + VorausHandler];
      if (v.handlerAnfang_ != v.handlerEnde_) __builtin_prefetch(v.handlerAnfang_->Handler.get());
    }
  };
  try {
    for (std::int32_t i = 0; i < laenge; ++i) {
      voraus(i);
      RufeHandler(*route[i], ereignis, klassen, *e);
    }
  } catch (...) {
    aufraeumen();
    throw;
  }
  aufraeumen();
}

}  // namespace ostrel::ui
