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

std::string UIElement::InstanzHandler::ToString() const {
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
  // A running raise may be reading the old array.
  if (Puffer().tiefe > 0) HalteBisNachDemAusloesen(handler_);
  handler_ = std::move(neu);
  if (routedEvent->get_Lebenszyklus()) detail::lebenszyklusAn.exchange(true, std::memory_order_acq_rel);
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
    if (Puffer().tiefe > 0) HalteBisNachDemAusloesen(handler_);
    handler_ = std::move(neu);
    return;
  }
}

void UIElement::BaueRoute(UIElement& quelle, RoutingStrategy strategie, std::int32_t tiefe, std::int32_t& laenge) {
  auto& puffer = Puffer().puffer[static_cast<std::size_t>(tiefe)];
  if (puffer.capacity() < 16) puffer.reserve(16);
  laenge = 0;
  auto schreibe = [&](UIElement* e) {
    if (static_cast<std::size_t>(laenge) == puffer.size()) puffer.emplace_back();
    puffer[static_cast<std::size_t>(laenge++)] = e;
  };
  if (strategie == RoutingStrategy::Direct) {
    schreibe(&quelle);
    return;
  }
  for (Visual* v = &quelle; v && laenge < HoechsteRoutenlaenge; v = v->get_RoutenEltern())
    if (v->istElement_) schreibe(static_cast<UIElement*>(v));
  if (strategie == RoutingStrategy::Tunnel) std::reverse(puffer.begin(), puffer.begin() + laenge);
}

void UIElement::Rufe(UIElement& element, const RoutedEvent<>&, const RoutedEventHandlerBasis& handler,
                     RoutedEventArgs& e) {
  try {
    handler.Rufe(element, e);
  } catch (...) {
    if (!SignalArgs::MeldeEinmal(std::current_exception())) throw;
  }
}

void UIElement::RufeHandler(UIElement& element, const RoutedEvent<>& ereignis,
                            const std::vector<KlassenHandler>& klassen, RoutedEventArgs& e) {
  if (!klassen.empty()) {
    for (const Typ* t = &element.get_Typ(); t; t = t->Basis())
      for (const auto& k : klassen)
        if (k.Klasse == t && (!e.get_Handled() || k.AuchBehandelte)) Rufe(element, ereignis, *k.Handler, e);
  }
  // Read once: handlers added to this element now run from the next raise on; the
  // array stays alive while raises run even when it is replaced.
  const std::vector<InstanzHandler>& instanzen = *element.handler_;
  for (const auto& h : instanzen)
    if (h.Ereignis == &ereignis && (!e.get_Handled() || h.AuchBehandelte)) Rufe(element, ereignis, *h.Handler, e);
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
  try {
    for (std::int32_t i = 0; i < laenge; ++i) RufeHandler(*puffer[static_cast<std::size_t>(i)], ereignis, klassen, *e);
  } catch (...) {
    aufraeumen();
    throw;
  }
  aufraeumen();
}

}  // namespace ostrel::ui
