#include "ui/core/stil_zustand.h"

#include <algorithm>

#include "base/fehler.h"
#include "ui/core/erster_fehler.h"

namespace ostrel::ui {

std::shared_ptr<StilZustand> StilZustand::Neu(FrameworkElement& element, StylePtr stil, Vorrang stilStufe,
                                              Vorrang triggerStufe) {
  if (!stil) throw NullArgumentFehler("stil");
  return std::shared_ptr<StilZustand>(new StilZustand(element, std::move(stil), stilStufe, triggerStufe));
}

StilZustand::StilZustand(FrameworkElement& element, StylePtr stil, Vorrang stilStufe, Vorrang triggerStufe)
    : element_(element),
      anzahl_(stil->get_Versiegelt().Triggers.size()),
      aktiv_(std::make_unique<bool[]>(anzahl_)),
      vorher_(std::make_unique<bool[]>(anzahl_)),
      stil_(std::move(stil)),
      versiegelt_(stil_->get_Versiegelt()),
      stilStufe_(stilStufe),
      triggerStufe_(triggerStufe) {
  alle_.reserve(versiegelt_.Werte.size());
  for (const auto& w : versiegelt_.Werte) alle_.push_back(w.get());
}

StilZustand::~StilZustand() = default;

void StilZustand::Wende() {
  if (abos_.empty() && !versiegelt_.Triggers.empty()) Abonniere();
  if (handler_.empty() && (!versiegelt_.EventTriggers.empty() || !versiegelt_.EventSetters.empty())) HaengeEreignisseAn();
  Schreibe(alle_);
}

void StilZustand::Abonniere() {
  std::vector<const OstrelProperty<>*> gesehen;
  std::vector<Abmeldung> neu;  // disposed on failure
  std::weak_ptr<StilZustand> schwach = weak_from_this();
  for (const auto& t : versiegelt_.Triggers)
    for (const auto& b : t->get_Bedingungen()) {
      if (std::find(gesehen.begin(), gesehen.end(), b->get_Property()) != gesehen.end()) continue;
      gesehen.push_back(b->get_Property());
      neu.push_back(b->Abonniere(element_, [schwach] {
        if (auto z = schwach.lock()) z->BedingungGeaendert();
      }));
    }
  abos_ = std::move(neu);
}

void StilZustand::HaengeEreignisseAn() {
  std::vector<std::pair<const RoutedEvent<>*, HandlerPtr>> paare;
  std::weak_ptr<StilZustand> schwach = weak_from_this();
  try {
    for (const auto& et : versiegelt_.EventTriggers) {
      HandlerPtr h = et->get_RoutedEvent()->NeuerHandler([schwach, et](UIElement&, RoutedEventArgs&) {
        auto z = schwach.lock();
        if (z && FuehreAktionen && et->get_Actions().get_Count() > 0) FuehreAktionen(et->get_Actions(), *z);
      });
      element_.AddHandler(et->get_RoutedEvent(), h, false);
      paare.emplace_back(et->get_RoutedEvent(), std::move(h));
    }
    for (const auto& es : versiegelt_.EventSetters) {
      element_.AddHandler(es->get_Event(), es->get_Handler(), es->get_HandledEventsToo());
      paare.emplace_back(es->get_Event(), es->get_Handler());
    }
  } catch (...) {
    for (const auto& [e, h] : paare) element_.RemoveHandler(e, h);
    throw;
  }
  handler_ = std::move(paare);
}

void StilZustand::Schreibe(std::span<const Stilwert<>* const> werte) {
  ErsterFehler fehler;
  {
    SignalArgs::Bereich bereich;
    for (std::size_t i = 0; i < versiegelt_.Triggers.size(); ++i) {
      bool an = false;
      fehler.GemeldeterSchritt([&] { an = versiegelt_.Triggers[i]->IstAktiv(element_); });
      aktiv_[i] = an;
    }
    const std::span<const bool> sicht(aktiv_.get(), anzahl_);
    for (const Stilwert<>* w : werte)
      fehler.GemeldeterSchritt([&] { w->Wende(element_, sicht, stilStufe_, triggerStufe_); });

    std::vector<const VersiegelbareListe<TriggerAction>*> laeufe;
    for (std::size_t i = 0; i < versiegelt_.Triggers.size(); ++i) {
      if (aktiv_[i] == vorher_[i]) continue;
      vorher_[i] = aktiv_[i];
      const Trigger& t = *versiegelt_.Triggers[i];
      const auto& liste = aktiv_[i] ? t.get_Eintrittsaktionen() : t.get_Austrittsaktionen();
      if (liste.get_Count() > 0) laeufe.push_back(&liste);
    }
    if (!laeufe.empty() && FuehreAktionen)
      for (const auto* liste : laeufe) fehler.Schritt([&] { FuehreAktionen(*liste, *this); });
  }
  fehler.Wirf();
}

void StilZustand::BedingungGeaendert() {
  if (abos_.empty()) return;
  if (kaskade_ >= HoechsteKaskade) {
    auto e = std::make_exception_ptr(UngueltigeOperation("Die Trigger des Styles für " + stil_->get_TargetType().Name() +
                                                         " lösen einander über 16 Stufen aus; die weitere Auswertung entfällt."));
    if (SignalArgs::MeldeEinmal(e)) return;
    std::rethrow_exception(e);
  }
  const auto halt = shared_from_this();  // a setter may replace the element's style meanwhile
  ++kaskade_;
  try {
    Schreibe(versiegelt_.MitTriggern);
  } catch (...) {
    --kaskade_;
    throw;
  }
  --kaskade_;
}

void StilZustand::Loese(const Style* naechster) {
  for (auto& a : abos_) a.Dispose();
  abos_.clear();
  for (const auto& [e, h] : handler_) element_.RemoveHandler(e, h);
  handler_.clear();
  ErsterFehler fehler;
  {
    SignalArgs::Bereich bereich;
    for (const Stilwert<>* w : alle_)
      fehler.GemeldeterSchritt([&] {
        if (!naechster || !naechster->Setzt(w->get_Property())) w->Entferne(element_, stilStufe_, triggerStufe_);
      });
  }
  fehler.Wirf();
}

}  // namespace ostrel::ui
