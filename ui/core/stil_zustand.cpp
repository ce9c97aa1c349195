#include "ui/core/stil_zustand.h"

#include <algorithm>

#include "base/fehler.h"
#include "ui/core/animation/aktionen.h"
#include "ui/core/erster_fehler.h"

namespace ostrel::ui {

std::shared_ptr<StilZustand> StilZustand::Neu(FrameworkElement& element, StylePtr stil, Vorrang stilStufe,
                                              Vorrang triggerStufe) {
  if (!stil) throw NullArgumentFehler("stil");
  return std::make_shared<StilZustand>(Nur{}, element, std::move(stil), stilStufe, triggerStufe);
}

StilZustand::StilZustand(Nur, FrameworkElement& element, StylePtr stil, Vorrang stilStufe, Vorrang triggerStufe)
    : element_(element),
      anzahl_(stil->get_Versiegelt().Triggers.size()),
      gross_(2 * anzahl_ > klein_.size() ? std::make_unique<bool[]>(2 * anzahl_) : nullptr),
      aktiv_(gross_ ? gross_.get() : klein_.data()),
      vorher_(aktiv_ + anzahl_),
      stil_(std::move(stil)),
      versiegelt_(stil_->get_Versiegelt()),
      stilStufe_(stilStufe),
      triggerStufe_(triggerStufe) {
}

StilZustand::~StilZustand() = default;

void StilZustand::Wende() {
  element_.LegeSpeicherAn(versiegelt_.Speicher, versiegelt_.Beobachtet);  // checks the thread for everything below
  if (abos_.empty() && !versiegelt_.Triggers.empty()) Abonniere();
  if (handler_.empty() && (!versiegelt_.EventTriggers.empty() || !versiegelt_.EventSetters.empty())) HaengeEreignisseAn();
  Schreibe(versiegelt_.Alle);
}

namespace {

// Whether a condition before (trigger t, condition c) in walk order names the property.
bool SchonGesehen(const std::vector<std::shared_ptr<Trigger>>& trigger, std::size_t t, std::int32_t c,
                  const OstrelProperty<>* p) {
  for (std::size_t i = 0; i <= t; ++i) {
    const auto& b = trigger[i]->get_Bedingungen();
    const std::int32_t bis = i == t ? c : b.get_Count();
    for (std::int32_t j = 0; j < bis; ++j)
      if (b[j]->get_Property() == p) return true;
  }
  return false;
}

}  // namespace

void StilZustand::Abonniere() {
  // One subscription per distinct property; without a list of seen ones, so that
  // applying a style allocates as little as it can.
  Abos neu;
  std::size_t anzahl = 0;
  for (const auto& t : versiegelt_.Triggers) anzahl += static_cast<std::size_t>(t->get_Bedingungen().get_Count());
  neu.reserve(anzahl);
  const auto& trigger = versiegelt_.Triggers;
  try {
    for (std::size_t t = 0; t < trigger.size(); ++t) {
      const auto& bedingungen = trigger[t]->get_Bedingungen();
      for (std::int32_t c = 0; c < bedingungen.get_Count(); ++c) {
        const auto& b = bedingungen[c];
        if (!SchonGesehen(trigger, t, c, b->get_Property())) neu.push_back(b->Abonniere(element_, *this));
      }
    }
  } catch (...) {
    for (auto& a : neu) a.Dispose();
    throw;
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
        if (z && et->get_Actions().get_Count() > 0) Aktionen::Fuehre(et->get_Actions(), z->Kontext());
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
    const std::span<const bool> sicht(aktiv_, anzahl_);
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
    if (!laeufe.empty()) {
      const AktionsKontext kontext = Kontext();
      for (const auto* liste : laeufe) fehler.Schritt([&] { Aktionen::Fuehre(*liste, kontext); });
    }
  }
  fehler.Wirf();
}

AktionsKontext StilZustand::Kontext() const {
  AktionsKontext k;
  k.Element = &element_;
  k.Suche = [stil = stil_](std::u16string_view anfrage) { return stil->Start(anfrage); };
  return k;
}

void BedingungGeaendert(OstrelObject& element, std::uintptr_t zustand) {
  // Conditions are watched on the state's own element, a FrameworkElement. The state is
  // held while it evaluates, as a handler may replace the element's style.
  const auto& fe = static_cast<FrameworkElement&>(element);
  for (const auto* z : {&fe.get_StilZustand(), &fe.get_ThemeStilZustand()}) {
    if (*z && reinterpret_cast<std::uintptr_t>(z->get()) == zustand) {
      const std::shared_ptr<StilZustand> halt = *z;
      halt->BedingungGeaendert();
      return;
    }
  }
}

void StilZustand::BedingungGeaendert() {
  if (abos_.empty()) return;
  if (kaskade_ >= HoechsteKaskade) {
    auto e = std::make_exception_ptr(UngueltigeOperation("Die Trigger des Styles für " + stil_->get_TargetType().Name() +
                                                         " lösen einander über 16 Stufen aus; die weitere Auswertung entfällt."));
    if (SignalArgs::MeldeEinmal(e)) return;
    std::rethrow_exception(e);
  }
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
  element_.PruefeZugriff();
  for (auto& a : abos_) a.Dispose();
  abos_.clear();
  for (const auto& [e, h] : handler_) element_.RemoveHandler(e, h);
  handler_.clear();
  ErsterFehler fehler;
  {
    SignalArgs::Bereich bereich;
    for (const Stilwert<>* w : versiegelt_.Alle)
      fehler.GemeldeterSchritt([&] {
        if (!naechster || !naechster->Setzt(w->get_Property())) w->Entferne(element_, stilStufe_, triggerStufe_);
      });
  }
  fehler.Wirf();
}

}  // namespace ostrel::ui
