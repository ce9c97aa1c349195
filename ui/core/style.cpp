/*
 * Turns a style and its BasedOn chain into one merged record and answers questions from it. The
 * constructor settles the target type and the chain length early; property and event trigger
 * checks wait for Versiegle, which walks the whole chain. Versiegle checks and merges, then closes
 * the lists, then publishes through versiegelt_. Setzt and Start fetch the record through
 * get_Versiegelt, so either may set off the sealing.
 */
#include "ui/core/style.h"

#include <algorithm>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/core/animation/aktionen_intern.h"

namespace ostrel::ui {

namespace detail {

void PruefeSetzerEigenschaft(const OstrelProperty<>* eigenschaft) {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  if (eigenschaft->get_IsReadOnly())
    throw ArgumentFehler(eigenschaft->ToString() + " ist nur lesbar und kann nicht von einem Style gesetzt werden.",
                         "eigenschaft");
}

}  // namespace detail

Style::Style(const Typ* targetType, std::shared_ptr<const Style> basedOn) : ziel_(targetType), basis_(std::move(basedOn)) {
  if (!targetType) throw NullArgumentFehler("targetType");
  if (!targetType->IstAbgeleitetVon(FrameworkElement::KlassenTyp()))
    throw ArgumentFehler(targetType->Name() + " ist kein FrameworkElement.", "targetType");
  if (!basis_) return;
  if (!targetType->IstAbgeleitetVon(basis_->get_TargetType()))
    throw ArgumentFehler("Der Grund-Style für " + basis_->get_TargetType().Name() + " passt nicht auf " +
                             targetType->Name() + ".",
                         "basedOn");
  // Counting starts at 1 for this style itself: a base chain of 31 styles brings the count to 32
  // and passes, one of 32 reaches 33 and throws.
  std::int32_t laenge = 1;
  for (const Style* s = basis_.get(); s; s = s->basis_.get())
    if (++laenge > HoechsteKette) throw ArgumentFehler("Die BasedOn-Kette ist länger als 32.", "basedOn");
}

// Attached properties pass for every target type; others must be owned by it or one of its bases.
// Versiegle calls this on the style being sealed, so a base style's setter is checked against the
// derived target type.
void Style::PruefeEigenschaft(const OstrelProperty<>* eigenschaft) const {
  if (eigenschaft->get_IsAttached() || ziel_->IstAbgeleitetVon(eigenschaft->get_OwnerType())) return;
  throw UngueltigeOperation(eigenschaft->ToString() + " gehört nicht zu " + ziel_->Name() +
                            "; der Style kann sie nicht setzen.");
}

namespace {

// Entries are held by pointer, so the returned reference survives growth of the vector. A property
// that only a trigger sets gets its entry here too.
Stilwert<>& Eintrag(std::vector<std::unique_ptr<Stilwert<>>>& werte, const Setter<>& setter) {
  for (auto& w : werte)
    if (w->get_Property() == setter.get_Property()) return *w;
  werte.push_back(setter.NeuerStilwert());
  return *werte.back();
}

}  // namespace

const Style& Style::Versiegle() const {
  // Pairs with the release store at the end: whoever sees the pointer sees the finished record,
  // without the lock.
  if (versiegelt_.load(std::memory_order_acquire)) return *this;
  std::lock_guard sperre(sperre_);
  // Another thread may have sealed during the wait; the lock orders the memory, so relaxed is
  // enough.
  if (versiegelt_.load(std::memory_order_relaxed)) return *this;

  std::vector<const Style*> kette;
  for (const Style* s = this; s; s = s->basis_.get()) kette.push_back(s);

  auto neu = std::make_unique<Versiegelt>();
  // From the outermost base down to this style, so a base's entries and triggers come first.
  for (auto it = kette.rbegin(); it != kette.rend(); ++it) {
    const Style& s = **it;
    for (const auto& es : s.eventSetters_) neu->EventSetters.push_back(es);
    for (const auto& et : s.eventTriggers_) {
      if (et->get_SourceName())
        throw UngueltigeOperation("Ein EventTrigger in einem Style hat kein SourceName (hier „" +
                                  Utf16ZuUtf8(*et->get_SourceName()) + "“).");
      neu->EventTriggers.push_back(et);
    }
    for (const auto& setter : s.setters_) {
      PruefeEigenschaft(setter->get_Property());
      Eintrag(neu->Werte, *setter).Uebernimm(setter);
    }
    for (const auto& trigger : s.triggers_) {
      for (const auto& b : trigger->get_Bedingungen()) PruefeEigenschaft(b->get_Property());
      // The position the trigger takes at the push_back below, counted over the whole chain: after
      // a base with two triggers, the next one gets 2.
      const auto index = static_cast<std::int32_t>(neu->Triggers.size());
      for (const auto& setter : trigger->get_Setters()) {
        PruefeEigenschaft(setter->get_Property());
        Eintrag(neu->Werte, *setter).NimmTrigger(index, setter);
      }
      neu->Triggers.push_back(trigger);
    }
  }
  // Closed only after the checks above have passed; a throw there leaves the lists open and just
  // drops `neu`.
  for (auto it = kette.rbegin(); it != kette.rend(); ++it) (*it)->SchliesseListen();
  for (const auto& w : neu->Werte) {
    neu->Alle.push_back(w.get());
    if (w->get_HatTrigger()) neu->MitTriggern.push_back(w.get());
    if (w->get_LiestRessource()) neu->MitSchluessel.push_back(w.get());
    if (w->get_SchreibtImmer()) neu->Speicher.push_back(w->get_Property());
  }
  std::sort(neu->Speicher.begin(), neu->Speicher.end(),
            [](const OstrelProperty<>* a, const OstrelProperty<>* b) { return a->get_Index() < b->get_Index(); });
  // Two triggers testing the same property give one entry, the first condition met. The raw
  // pointers last because the record shares ownership of the triggers.
  for (const auto& t : neu->Triggers)
    for (const auto& b : t->get_Bedingungen())
      if (std::none_of(neu->Bedingungen.begin(), neu->Bedingungen.end(),
                       [&](const Bedingung<>* c) { return c->get_Property() == b->get_Property(); }))
        neu->Bedingungen.push_back(b.get());

  // Ownership is settled before the pointer that readers use becomes visible.
  besitz_ = std::move(neu);
  versiegelt_.store(besitz_.get(), std::memory_order_release);
  return *this;
}

void Style::SchliesseListen() const {
  setters_.Versiegle();
  triggers_.Versiegle();
  for (const auto& t : triggers_) t->Versiegle();
  eventTriggers_.Versiegle();
  for (const auto& et : eventTriggers_) et->get_Actions().Versiegle();
  eventSetters_.Versiegle();
}

bool Style::Setzt(const OstrelProperty<>* eigenschaft) const {
  for (const auto& w : get_Versiegelt().Werte)
    if (w->get_Property() == eigenschaft) return true;
  return false;
}

TriggerActionPtr Style::Start(std::u16string_view anfrage) const {
  const Versiegelt& v = get_Versiegelt();
  std::vector<Aktionen::Liste> listen;
  listen.reserve(v.EventTriggers.size() + 2 * v.Triggers.size());
  const auto nimm = [&](const VersiegelbareListe<TriggerAction>& l) { listen.emplace_back(l.begin(), l.end()); };
  for (const auto& et : v.EventTriggers) nimm(et->get_Actions());
  for (const auto& t : v.Triggers) nimm(t->get_Eintrittsaktionen());
  for (const auto& t : v.Triggers) nimm(t->get_Austrittsaktionen());
  return Aktionen::Finde(anfrage, listen);
}

void Trigger::Versiegle() noexcept {
  bedingungen_.Versiegle();
  setters_.Versiegle();
  eintritt_.Versiegle();
  austritt_.Versiegle();
}

bool Trigger::IstAktiv(const FrameworkElement& element) const {
  // With no conditions the loop below would end in true and make the trigger active everywhere.
  if (bedingungen_.get_Count() == 0) return false;
  for (const auto& b : bedingungen_)
    if (!b->Gilt(element)) return false;
  return true;
}

EventTrigger::EventTrigger(const RoutedEvent<>* routedEvent, std::optional<std::u16string> sourceName)
    : ereignis_(routedEvent), quelle_(std::move(sourceName)) {
  if (!routedEvent) throw NullArgumentFehler("routedEvent");
}

EventSetter::EventSetter(const RoutedEvent<>* routedEvent, HandlerPtr handler, bool auchBehandelte)
    : ereignis_(routedEvent), handler_(std::move(handler)), auchBehandelte_(auchBehandelte) {
  if (!routedEvent) throw NullArgumentFehler("routedEvent");
  // The parameter has been moved from by now, so the checks read the member.
  if (!handler_) throw NullArgumentFehler("handler");
  if (!routedEvent->PasstHandler(*handler_))
    throw ArgumentFehler("Der Handler passt nicht zum Ereignis " + routedEvent->ToString() + ".", "handler");
}

}  // namespace ostrel::ui
