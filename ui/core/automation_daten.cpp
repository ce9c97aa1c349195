// AutomationDaten's store and handlers, the observer count and the change notice.

#include "ui/core/automation_daten.h"

#include <map>
#include <shared_mutex>

#include "base/fehler.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/signal_args.h"
#include "ui/core/framework_element.h"
#include "ui/core/ui_element.h"

namespace ostrel::ui {

namespace {

struct Fabriken {
  std::shared_mutex sperre;
  std::map<const Typ*, AutomationDaten::Fabrik> tabelle;
};
Fabriken& F() {
  static Fabriken f;
  return f;
}

}  // namespace

AutomationDaten& AutomationDaten::Von(UIElement* element) {
  if (!element) throw NullArgumentFehler("element");
  return element->get_AutomationDaten();
}

const AutomationDaten* AutomationDaten::Finde(const UIElement& element) noexcept {
  return element.FindeAutomationDaten();
}

void AutomationDaten::set_LiveSetting(AutomationLiveSetting value) {
  const auto roh = static_cast<std::uint8_t>(value);
  if (roh > 2) throw BereichsFehler("value", std::to_string(roh), "Erlaubt ist 0 bis 2.");
  Setze(live_, value);
}

AutomationDaten::Marke AutomationDaten::AddGeaendert(Handler handler) {
  if (!handler) throw NullArgumentFehler("handler");
  const Marke m = naechsteMarke_++;
  geaendert_.push_back({m, std::move(handler)});
  return m;
}

void AutomationDaten::RemoveGeaendert(Marke marke) noexcept {
  for (auto it = geaendert_.begin(); it != geaendert_.end(); ++it)
    if (it->marke == marke) {
      geaendert_.erase(it);
      return;
    }
}

void AutomationDaten::set_Rolle(AutomationRolle rolle) {
  // A role decides whether the element has a node at all.
  if (rolle_ != rolle) AutomationBeobachtung::Beruehrt(owner_, true);
  Setze(rolle_, rolle);
}

void AutomationDaten::set_Aktion(Aktionsrueckruf aktion) noexcept {
  aktion_ = std::move(aktion);
  AutomationBeobachtung::Beruehrt(owner_);
}

void AutomationDaten::Gemeldet() {
  AutomationBeobachtung::Geaendert(&owner_);
  if (geaendert_.empty()) return;
  // A handler may drop the element (and with it this object) or change the list: the
  // element stays alive and the handlers of this change run from a copy.
  const auto halt = owner_.weak_from_this().lock();
  const std::vector<Eintrag> handler = geaendert_;
  SignalArgs::Bereich bereich;
  ErsterFehler fehler;
  for (const Eintrag& e : handler) fehler.GemeldeterSchritt([&] { e.handler(*this); });
  fehler.Wirf();
}

void AutomationDaten::RegistriereFabrik(const Typ* typ, Fabrik fabrik) {
  if (!typ) throw NullArgumentFehler("typ");
  std::unique_lock g(F().sperre);
  F().tabelle[typ] = fabrik;
}

std::shared_ptr<AutomationPeer> AutomationDaten::ErzeugePeer(UIElement& element) {
  Fabrik fabrik = nullptr;
  {
    std::shared_lock g(F().sperre);
    for (const Typ* t = &element.get_Typ(); t && !fabrik; t = t->Basis())
      if (auto it = F().tabelle.find(t); it != F().tabelle.end()) fabrik = it->second;
  }
  return fabrik ? fabrik(element) : nullptr;
}

// ----- observation ---------------------------------------------------------------

void AutomationBeobachtung::Zaehle(std::int32_t delta) {
  std::int32_t alt = anzahl_.load(std::memory_order_relaxed);
  std::int64_t summe;
  do {
    summe = static_cast<std::int64_t>(alt) + delta;
  } while (!anzahl_.compare_exchange_weak(alt, summe < 0 ? 0 : static_cast<std::int32_t>(summe),
                                          std::memory_order_acq_rel, std::memory_order_relaxed));
  if (summe < 0) SignalArgs::MeldeAusnahme(std::make_exception_ptr(UngueltigeOperation(NichtAngemeldet)));
}

UIElement* AutomationBeobachtung::Wurzel(UIElement* element) noexcept {
  if (!element) return nullptr;
  Visual* v = element;
  for (std::int32_t n = 0; n < HoechsteTiefe && v->get_VisualParent(); ++n) v = v->get_VisualParent();
  if (!v->get_IstElement()) return nullptr;
  auto* e = static_cast<UIElement*>(v);
  return e->get_IstFensterwurzel() ? e : nullptr;
}

void AutomationBeobachtung::MeldeBaum(UIElement& element) noexcept {
  try {
    UIElement* wurzel = Wurzel(&element);
    if (!wurzel) return;
    IAutomationsBeobachter* baum = wurzel->get_AutomationsBeobachter();
    if (!baum || !baum->get_IstAktiv()) return;
    baum->Beruehrt(element, false);
    baum->MarkiereUndFordereAn();
  } catch (...) {
    try {
      SignalArgs::MeldeAusnahme(std::current_exception());
    } catch (...) {
    }
  }
}

void AutomationBeobachtung::MeldeBeruehrt(OstrelObject& objekt, bool gestalt) noexcept {
  // A visual that is no element (an overlay's layer) counts as its nearest element's.
  auto* v = dynamic_cast<Visual*>(&objekt);
  std::int32_t n = 0;
  while (v && !v->get_IstElement() && n++ < HoechsteTiefe) {
    v = v->get_VisualParent();
    gestalt = true;
  }
  if (!v || !v->get_IstElement()) return;
  auto* element = static_cast<UIElement*>(v);
  UIElement* wurzel = Wurzel(element);
  if (!wurzel) return;
  IAutomationsBeobachter* baum = wurzel->get_AutomationsBeobachter();
  if (baum && baum->get_IstAktiv()) baum->Beruehrt(*element, gestalt);
}

void AutomationBeobachtung::MeldeEigenschaft(OstrelObject& objekt, const void* eigenschaft) noexcept {
  MeldeBeruehrt(objekt, eigenschaft == Visual::VisibilityProperty || eigenschaft == Visual::RenderTransformProperty ||
                            eigenschaft == FrameworkElement::FlowDirectionProperty);
}

}  // namespace ostrel::ui
