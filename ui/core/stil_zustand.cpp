#include "ui/core/stil_zustand_intern.h"

#include <algorithm>

#include "base/fehler.h"
#include "ui/core/animation/aktionen_intern.h"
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
  element_.PruefeZugriff();  // for everything below
  // Watching first: a condition property whose store the style's own values make
  // next is then waited for, and its store is made with room for the handler.
  if (!abonniert_ && !versiegelt_.Bedingungen.empty()) Abonniere();
  element_.LegeSpeicherAn(versiegelt_.Speicher);
  if (handler_.empty() && (!versiegelt_.EventTriggers.empty() || !versiegelt_.EventSetters.empty())) HaengeEreignisseAn();
  Schreibe(versiegelt_.Alle);
}

void StilZustand::LiesRessourcenNeu() {
  if (versiegelt_.MitSchluessel.empty()) return;
  element_.PruefeZugriff();
  Schreibe(versiegelt_.MitSchluessel);
}

namespace {

// The element announces new stores of the properties its states wait for.
void MeldeWartende(FrameworkElement& e) {
  const auto maske = [](const std::shared_ptr<StilZustand>& z) { return z ? z->get_Wartemaske() : 0u; };
  e.set_MeldetNeueSpeicher(maske(e.get_ThemeStilZustand()) | maske(e.get_StilZustand()));
}

}  // namespace

void StilZustand::Abonniere() {
  // One subscription per distinct property (the sealed style lists them). A property
  // without a store keeps its default until a store is made, and making one is
  // announced to the state, so it waits instead of making the store.
  const auto& bedingungen = versiegelt_.Bedingungen;
  abos_.assign(bedingungen.size(), Beobachtung{});
  std::uint32_t wartend = 0;
  try {
    for (std::size_t i = 0; i < bedingungen.size(); ++i) {
      if (WertspeicherBasis* s = element_.Finde(bedingungen[i]->get_Property()))
        abos_[i] = bedingungen[i]->Beobachte(*s, *this);
      else
        ++wartend;
    }
  } catch (...) {
    for (auto& a : abos_) a.Dispose();
    abos_.clear();
    throw;
  }
  wartend_ = wartend;
  abonniert_ = true;
  if (wartend_) MeldeWartende(element_);
}

std::uint32_t StilZustand::get_Wartemaske() const noexcept {
  std::uint32_t maske = 0;
  const auto& bedingungen = versiegelt_.Bedingungen;
  for (std::size_t i = 0; wartend_ && i < bedingungen.size(); ++i)
    if (!abos_[i].Aktiv()) maske |= OstrelObject::Meldebit(bedingungen[i]->get_Property()->get_Index());
  return maske;
}

std::uint32_t StilZustand::Wartet(std::int32_t index) const noexcept {
  if (!wartend_) return 0;
  const auto& bedingungen = versiegelt_.Bedingungen;
  for (std::size_t i = 0; i < bedingungen.size(); ++i)
    if (!abos_[i].Aktiv() && bedingungen[i]->get_Property()->get_Index() == index) return 1;
  return 0;
}

void StilZustand::Nimm(WertspeicherBasis& speicher) {
  const auto& bedingungen = versiegelt_.Bedingungen;
  for (std::size_t i = 0; wartend_ && i < bedingungen.size(); ++i) {
    if (abos_[i].Aktiv() || bedingungen[i]->get_Property()->get_Index() != speicher.Index()) continue;
    abos_[i] = bedingungen[i]->Beobachte(speicher, *this);
    --wartend_;
  }
  MeldeWartende(element_);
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
    // What the setters read they write into properties, which mark the element.
    const FrameworkElement::OhneThemespur ohneSpur;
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
  if (!abonniert_) return;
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
  abonniert_ = false;
  if (std::exchange(wartend_, 0) != 0) MeldeWartende(element_);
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
