/*
 * Carries an element's animation runs from their start through each tick to their end, which comes
 * by finishing, by a stop request or when the subtree is detached from its input manager. A run in
 * progress sits in the element's `laufend` list; one that finishes by itself moves on to the
 * bounded `behalten` list, while a stopped one is only taken out. Clearing a value can run
 * handlers that change these lists, so the loops that stop runs go backwards, check the index
 * again and hold their own reference.
 */
#include "ui/core/animation/animator.h"

#include <string>

#include "ui/core/kinder_stand.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/signal_args.h"
#include "ui/core/visual.h"

namespace ostrel::ui {

void detail::MeldeAnimation(EingabeVerwaltung* verwaltung, std::shared_ptr<ITaktTeilnehmer> teilnehmer) {
  if (Nahtstellen::MeldeAnimation) Nahtstellen::MeldeAnimation(verwaltung, std::move(teilnehmer));
}

void naht::AnimationenAb(Visual& kind, EingabeVerwaltung* verwaltung) { Animator::MeldeTeilbaumAb(kind, verwaltung); }

Animationslisten::~Animationslisten() {
  // A tick list may still hold a run after the element's lists are gone; the ended mark makes its
  // next Takt return before it reaches the element.
  for (const auto& lauf : laufend) {
    lauf->beendet_ = true;
    lauf->element_ = nullptr;
  }
  for (const auto& lauf : behalten) lauf->element_ = nullptr;
}

// ----- runs ---------------------------------------------------------------------------

bool Animator::Lauf<void>::Takt(std::int64_t zeit) {
  if (beendet_) return false;
  // Beginne leaves start_ at -1, so the first tick becomes time zero: ticks at 500 and 516 give
  // Schritt 0 and then 16. A clock that lies before the start also restarts the count.
  if (start_ < 0 || start_ > zeit) start_ = zeit;
  const std::uint32_t generation = generation_;
  // The run may leave every list of the animator during the step; the tick list that
  // calls it holds it until the tick returns.
  bool fertig;
  try {
    fertig = Schritt(zeit - start_);
  } catch (...) {
    Raeume();
    Beende(true);
    throw;
  }
  if (!fertig) return true;
  // Schritt may have restarted this very run through Beginne, which raises the generation. The
  // finished result then belongs to the earlier pass, and the run goes on ticking unless it was
  // ended meanwhile.
  if (generation != generation_ || beendet_) return !beendet_;
  Raeume();
  Lege();
  return false;
}

void Animator::Lauf<void>::Beginne(EingabeVerwaltung* verwaltung) noexcept {
  verwaltung_ = verwaltung;
  beendet_ = false;
  start_ = -1;
  ++generation_;
}

void Animator::Lauf<void>::Beende(bool leeren) {
  beendet_ = true;
  // Ticking ends before the value is cleared, so handlers of ClearValue already meet an ended run.
  // Only a value at level Animation is removed; at another level the last written one stays.
  if (verwaltung_ && Nahtstellen::EntferneTaktTeilnehmer)
    Nahtstellen::EntferneTaktTeilnehmer(verwaltung_, shared_from_this());
  if (leeren && stufe_ == Vorrang::Animation && element_) element_->ClearValue(eigenschaft_, Vorrang::Animation);
}

void Animator::Lauf<void>::Raeume() noexcept {
  beendet_ = true;
  if (!element_ || !element_->get_Animationen()) return;
  std::vector<std::shared_ptr<Lauf<>>>& laufend = element_->get_Animationen()->laufend;
  for (std::size_t i = laufend.size(); i-- > 0;) {
    if (laufend[i].get() == this) {
      laufend.erase(laufend.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

void Animator::Lauf<void>::Lege() {
  verwaltung_ = nullptr;
  Vergiss();
  if (!element_) return;
  std::vector<std::shared_ptr<Lauf<>>>& behalten = element_->HoleAnimationen().behalten;
  // The front entry is the oldest, so a full list drops that one to make room.
  if (behalten.size() >= BehalteneLaeufe) behalten.erase(behalten.begin());
  behalten.push_back(shared_from_this());
}

// ----- requests -----------------------------------------------------------------------

void Animator::PruefeAnfrage(OstrelObject& ziel, const OstrelProperty<>* eigenschaft, bool hatUebergang,
                             Vorrang stufe) {
  if (!hatUebergang) throw NullArgumentFehler("uebergang");
  ziel.PruefeZugriff();
  if (eigenschaft->get_IsReadOnly())
    throw ArgumentFehler(eigenschaft->ToString() + " ist nur lesbar und kann nicht animiert werden.", "eigenschaft");
  const auto wert = static_cast<std::uint8_t>(stufe);
  // Compares the numeric values, so the enum must keep the animatable levels contiguous between
  // Theme and Lokal.
  if (wert < static_cast<std::uint8_t>(Vorrang::Theme) || wert > static_cast<std::uint8_t>(Vorrang::Lokal))
    throw BereichsFehler("stufe", std::to_string(wert), "Animierbar sind die Stufen Theme bis Lokal.");
}

UIElement* Animator::ElementVon(OstrelObject& ziel) noexcept {
  return ziel.get_Typ().IstAbgeleitetVon(UIElement::KlassenTyp()) ? static_cast<UIElement*>(&ziel) : nullptr;
}

EingabeVerwaltung* Animator::VerwaltungVon(OstrelObject& ziel) {
  UIElement* element = ElementVon(ziel);
  return element ? element->get_Eingabe() : nullptr;
}

Animator::Listen& Animator::HoleListen(UIElement& element) { return element.HoleAnimationen(); }

const Animator::Listen* Animator::ListenVon(const OstrelObject& ziel) noexcept {
  if (!ziel.get_Typ().IstAbgeleitetVon(UIElement::KlassenTyp())) return nullptr;
  return static_cast<const UIElement&>(ziel).get_Animationen();
}

void Animator::StoppeStoryboards(UIElement& element, const OstrelProperty<>* eigenschaft) {
  Listen* listen = element.get_Animationen();
  if (!listen) return;
  for (std::size_t i = listen->storyboards.size(); i-- > 0;) {
    if (i >= listen->storyboards.size()) continue;
    const std::shared_ptr<Storyboard> s = listen->storyboards[i];
    if (!s->Treibt(eigenschaft)) continue;
    s->Stoppe();
    // Removed by identity, not by index, because Stoppe may have shifted the list or taken the
    // storyboard out already.
    std::erase(listen->storyboards, s);
  }
}

bool Animator::Stoppe(OstrelObject* ziel, const OstrelProperty<>* eigenschaft) {
  if (!ziel) throw NullArgumentFehler("ziel");
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  ziel->PruefeZugriff();
  // Null means either no element or an element without lists; past this line the cast below is
  // valid.
  if (!ListenVon(*ziel)) return false;
  auto& element = static_cast<UIElement&>(*ziel);
  bool gefunden = false;
  // Clearing a level runs handlers, which may change the list: the index is checked anew.
  for (std::size_t i = element.get_Animationen()->laufend.size(); i-- > 0;) {
    auto& laufend = element.get_Animationen()->laufend;
    if (i >= laufend.size() || laufend[i]->get_Eigenschaft() != eigenschaft) continue;
    const std::shared_ptr<Lauf<>> lauf = laufend[i];
    // Taken out before it is ended, so a nested Stoppe from a handler does not find the same run
    // again.
    laufend.erase(laufend.begin() + static_cast<std::ptrdiff_t>(i));
    gefunden = true;
    lauf->Beende(true);
  }
  return gefunden;
}

void Animator::Raeume(Visual& element, std::int32_t tiefe, std::exception_ptr& erster) {
  if (element.get_IstElement()) {
    auto& e = static_cast<UIElement&>(element);
    for (std::size_t i = e.get_Animationen() ? e.get_Animationen()->laufend.size() : 0; i-- > 0;) {
      auto& laufend = e.get_Animationen()->laufend;
      if (i >= laufend.size()) continue;
      const std::shared_ptr<Lauf<>> lauf = laufend[i];
      laufend.erase(laufend.begin() + static_cast<std::ptrdiff_t>(i));
      try {
        lauf->Beende(true);
      } catch (...) {
        std::exception_ptr f = std::current_exception();
        // Keeps just the first error not settled by a handler and goes on, so one failing run does
        // not leave the rest of the subtree animating.
        if (!SignalArgs::MeldeEinmal(f) && !erster) erster = std::move(f);
      }
    }
  }
  // Children deeper than HoechsteTiefe are not visited, which bounds the recursion.
  if (tiefe >= HoechsteTiefe || element.get_Kinderzahl() == 0) return;
  KinderStand stand = element.NimmKinderStand();
  for (std::int32_t i = 0; i < stand.get_Count(); ++i) {
    if (auto* kind = static_cast<Visual*>(stand.get_Item(i))) Raeume(*kind, tiefe + 1, erster);
  }
}

void Animator::MeldeTeilbaumAb(Visual& element, EingabeVerwaltung* verwaltung) {
  // Without tick participants the whole tree walk is saved.
  if (!verwaltung || !Nahtstellen::TaktTeilnehmerZahl || Nahtstellen::TaktTeilnehmerZahl(verwaltung) == 0) return;
  std::exception_ptr erster;
  {
    SignalArgs::Bereich bereich;
    Raeume(element, 0, erster);
  }
  if (erster) {
    SignalArgs::Bereich bereich;
    SignalArgs::MerkeUnbehandelt(erster);
    std::rethrow_exception(erster);
  }
}

}  // namespace ostrel::ui
