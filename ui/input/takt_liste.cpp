#include "ui/input/takt_liste.h"

#include <algorithm>

#include "base/fehler.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/ostrel_object.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

void Taktliste::MeldeAnimation(std::shared_ptr<ITaktTeilnehmer> teilnehmer) {
  if (!teilnehmer) throw NullArgumentFehler("teilnehmer");
  besitzer_.PruefeZugriff();
  if (std::find(liste_.begin(), liste_.end(), teilnehmer) != liste_.end()) return;
  liste_.push_back(std::move(teilnehmer));
  angefordert_.Ausloesen();
}

bool Taktliste::EntferneLetztes(const ITaktTeilnehmer* teilnehmer) noexcept {
  for (std::size_t i = liste_.size(); i-- > 0;) {
    if (liste_[i].get() == teilnehmer) {
      // The participant being visited stays alive until its step has returned. Before
      // it leaves, the entry at the visited index is its own; after, it is one already
      // visited, which goes as any other.
      if (i + 1 == laufend_ && !besucht_) besucht_ = std::move(liste_[i]);
      liste_.erase(liste_.begin() + static_cast<std::ptrdiff_t>(i));
      // A running tick must not reach a participant twice when the ones it has yet to
      // visit move down.
      if (i + 1 < laufend_) --laufend_;
      return true;
    }
  }
  return false;
}

bool Taktliste::EntferneTaktTeilnehmer(const std::shared_ptr<ITaktTeilnehmer>& teilnehmer) {
  if (!teilnehmer) throw NullArgumentFehler("teilnehmer");
  besitzer_.PruefeZugriff();
  return EntferneLetztes(teilnehmer.get());
}

bool Taktliste::Takt(std::int64_t zeit) {
  besitzer_.PruefeZugriff();
  SignalArgs::Bereich bereich;
  ErsterFehler fehler;
  // In place, last first: participants added meanwhile wait for the next frame; one
  // removed meanwhile is not visited. `laufend_` is one past the index being visited.
  // The visited participant is held by its list entry, or by `besucht_` once it left
  // the list, not by a copy: a reference count per participant and frame was the
  // largest cost of a frame of many animations.
  const std::size_t aussen = laufend_;
  std::shared_ptr<ITaktTeilnehmer> aussenBesucht = std::move(besucht_);  // a tick run from a step
  for (laufend_ = liste_.size(); laufend_ > 0; --laufend_) {
    if (laufend_ > liste_.size()) continue;
    ITaktTeilnehmer* t = liste_[laufend_ - 1].get();
    bool weiter = false;
    fehler.GemeldeterSchritt([&] { weiter = t->Takt(zeit); });
    if (!weiter) EntferneLetztes(t);
    besucht_.reset();
  }
  laufend_ = aussen;
  besucht_ = std::move(aussenBesucht);
  fehler.Wirf();
  return !liste_.empty();
}

}  // namespace ostrel::ui
