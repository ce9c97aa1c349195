#pragma once
// Moves a property of an element from its current value to a new one over a short
// time. Each animation in progress is a run that belongs to one element, one property
// and one value level; it is a frame-tick participant of the input manager of the
// element's root and writes the interpolated value at its level on every tick. At most
// one run exists per element, property and level: a second request retargets the run
// in place (from wherever it is now, with a fresh duration) or replaces it. Finished
// runs, and runs asked back to the value they still show, are kept for reuse, at most
// 8 per element. UI thread only.
//
// Change handlers that a step fires may start, retarget or stop runs re-entrantly; the
// run's generation (raised by every restart) and its ended flag tell the tick such a
// change from a normal finish.

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/fehler.h"
#include "graphics/pinsel.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/core/animation/pinsel_puffer.h"
#include "ui/core/animation/uebergang.h"
#include "ui/core/ostrel_object.h"
#include "ui/core/takt_teilnehmer.h"
#include "ui/core/ui_element.h"

namespace ostrel::ui {

class EingabeVerwaltung;

// A storyboard an element may hold. None of the toolkit's code creates one; a request
// at level Animation stops and drops every storyboard that drives its property.
class Storyboard {
 public:
  virtual ~Storyboard() = default;
  virtual bool Treibt(const OstrelProperty<>* eigenschaft) const = 0;
  virtual void Stoppe() = 0;
};

struct Animationslisten;

namespace detail {
// Through the input manager's seams.
void MeldeAnimation(EingabeVerwaltung* verwaltung, std::shared_ptr<ITaktTeilnehmer> teilnehmer);
template <class T>
inline constexpr bool IstPinsel = std::is_same_v<T, graphics::BrushPtr>;
}  // namespace detail

class Animator {
 public:
  static constexpr std::size_t BehalteneLaeufe = 8;
  // Detaching walks the subtree this deep, like every other walk of the tree.
  static constexpr std::int32_t HoechsteTiefe = 1024;

  template <class T = void>
  class Lauf;

  using Listen = Animationslisten;

  // Whether two values differ for an animation: numbers and records with NaN equal to
  // NaN, solid brushes by colour, every other reference by identity.
  template <class T>
  static bool Gleich(const T& a, const T& b);

  // Starts, retargets or skips an animation of the property from its current value.
  template <class T>
  static void Animiere(OstrelObject* ziel, const OstrelProperty<T>* eigenschaft, std::type_identity_t<T> bis,
                       std::type_identity_t<UebergangPtr<T>> uebergang, Vorrang stufe);
  // Animiere from a given start value.
  template <class T>
  static void Starte(OstrelObject& ziel, const OstrelProperty<T>* eigenschaft, const T& von, const T& bis,
                     UebergangPtr<T> uebergang, Vorrang stufe);
  // Stops every run of the property on the element, every level; the Animation level
  // is cleared, other levels keep what was written last. True when a run was stopped.
  static bool Stoppe(OstrelObject* ziel, const OstrelProperty<>* eigenschaft);
  // A subtree leaves the root whose input manager is given: its runs end, the
  // Animation levels they wrote are cleared.
  static void MeldeTeilbaumAb(Visual& element, EingabeVerwaltung* verwaltung);

  // Tests: the element's lists, or null.
  static const Listen* ListenVon(const OstrelObject& ziel) noexcept;

 private:
  static void PruefeAnfrage(OstrelObject& ziel, const OstrelProperty<>* eigenschaft, bool hatUebergang, Vorrang stufe);
  // The input manager of a UIElement's root; null for every other object.
  static EingabeVerwaltung* VerwaltungVon(OstrelObject& ziel);
  static UIElement* ElementVon(OstrelObject& ziel) noexcept;
  static Listen& HoleListen(UIElement& element);
  static void StoppeStoryboards(UIElement& element, const OstrelProperty<>* eigenschaft);
  static void Raeume(Visual& element, std::int32_t tiefe, std::exception_ptr& erster);
};

template <>
class Animator::Lauf<void> : public ITaktTeilnehmer, public std::enable_shared_from_this<Lauf<void>> {
 public:
  Lauf(const Lauf&) = delete;
  Lauf& operator=(const Lauf&) = delete;

  bool Takt(std::int64_t zeit) final;

  UIElement* get_Element() const noexcept { return element_; }
  const OstrelProperty<>* get_Eigenschaft() const noexcept { return eigenschaft_; }
  EingabeVerwaltung* get_Verwaltung() const noexcept { return verwaltung_; }
  std::int64_t get_Start() const noexcept { return start_; }
  std::uint32_t get_Generation() const noexcept { return generation_; }
  bool get_Beendet() const noexcept { return beendet_; }
  Vorrang get_Stufe() const noexcept { return stufe_; }

 protected:
  Lauf(UIElement& element, const OstrelProperty<>* eigenschaft, Vorrang stufe) noexcept
      : element_(&element), eigenschaft_(eigenschaft), stufe_(stufe) {}

  // Elapsed milliseconds → finished.
  virtual bool Schritt(std::int64_t vergangen) = 0;
  // Releases the values (the transition and the brush buffer stay).
  virtual void Vergiss() = 0;

 private:
  friend class Animator;
  friend struct Animationslisten;

  void Beginne(EingabeVerwaltung* verwaltung) noexcept;
  void Beende(bool leeren);
  // Out of the element's running runs, and ended.
  void Raeume() noexcept;
  // Kept for reuse.
  void Lege();

  UIElement* element_;
  const OstrelProperty<>* eigenschaft_;
  EingabeVerwaltung* verwaltung_ = nullptr;
  std::int64_t start_ = -1;
  std::uint32_t generation_ = 0;
  bool beendet_ = false;
  Vorrang stufe_;
};

// The per-element lists of the animator, created on first use.
struct Animationslisten {
  Animationslisten() = default;
  Animationslisten(const Animationslisten&) = delete;
  Animationslisten& operator=(const Animationslisten&) = delete;
  // The element goes away: its runs end without touching it; an input manager that
  // still holds one drops it at its next tick.
  ~Animationslisten();
  std::vector<std::shared_ptr<Animator::Lauf<>>> laufend;
  std::vector<std::shared_ptr<Animator::Lauf<>>> behalten;  // most recent last
  std::vector<std::shared_ptr<Storyboard>> storyboards;
};

template <class T>
class Animator::Lauf : public Lauf<void> {
 public:
  Lauf(UIElement& element, const OstrelProperty<T>* eigenschaft, Vorrang stufe, T von, T bis,
       UebergangPtr<T> uebergang)
      : Lauf<void>(element, eigenschaft, stufe),
        eigenschaft_(eigenschaft),
        von_(std::move(von)),
        bis_(std::move(bis)),
        uebergang_(std::move(uebergang)) {}

  const T& get_Von() const noexcept { return von_; }
  const T& get_Bis() const noexcept { return bis_; }
  const UebergangPtr<T>& get_Uebergang() const noexcept { return uebergang_; }
  double get_DauerMs() const noexcept { return dauerMs_; }
  const PinselPuffer* get_Puffer() const noexcept {
    if constexpr (detail::IstPinsel<T>) return puffer_ ? &*puffer_ : nullptr;
    return nullptr;
  }

 protected:
  bool Schritt(std::int64_t vergangen) override;
  void Vergiss() override {
    von_ = T{};
    bis_ = T{};
    if constexpr (detail::IstPinsel<T>) enden_.farbig = false;
  }

 private:
  friend class Animator;

  // Adopts the transition: its duration, fractional milliseconds kept; brush runs of
  // the standard interpolation get their scratch brushes and stable ends.
  void Uebernimm();
  // The element's store of the property, found once it exists; stores live as long as
  // their object, and a run belongs to one element.
  Wertspeicher<T>* Speicher(OstrelObject& ziel) const;
  // SetValue at the run's level.
  void Schreibe(OstrelObject& ziel, const T& wert);

  struct KeinPuffer {};
  // A brush run of the standard interpolation: its scratch brushes, and the colours of
  // its ends, which cannot change under the run (Uebernimm made them stable), so a frame
  // reads neither end brush.
  struct PinselEnden {
    graphics::Color von, bis;
    bool farbig = false;   // MischePinsel mixes these colours
    bool gepuffert = false;
  };
  const OstrelProperty<T>* eigenschaft_;
  T von_;
  T bis_;
  UebergangPtr<T> uebergang_;
  mutable Wertspeicher<T>* speicher_ = nullptr;
  [[no_unique_address]] std::conditional_t<detail::IstPinsel<T>, std::optional<PinselPuffer>, KeinPuffer> puffer_{};
  [[no_unique_address]] std::conditional_t<detail::IstPinsel<T>, PinselEnden, KeinPuffer> enden_{};
  double dauerMs_ = 0;
};

// ----- template bodies ----------------------------------------------------------------

template <class T>
bool Animator::Gleich(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, double>) {
    return graphics::ZahlGleich(a, b);
  } else if constexpr (detail::IstPinsel<T>) {
    const auto* x = detail::AlsVollton(a.get());
    const auto* y = detail::AlsVollton(b.get());
    if (x && y) return x->get_Color() == y->get_Color();
    return a == b;
  } else {
    return a == b;
  }
}

template <class T>
void Animator::Lauf<T>::Uebernimm() {
  dauerMs_ = static_cast<double>(uebergang_->get_Dauer().get_Ticks()) / TicksProMillisekunde;
  if constexpr (detail::IstPinsel<T>) {
    enden_.gepuffert = uebergang_->get_Interpolation() == Interpolationen::Pinsel();
    enden_.farbig = false;
    if (enden_.gepuffert) {
      if (!puffer_) puffer_.emplace();
      von_ = puffer_->FestAnfang(von_);
      bis_ = PinselPuffer::FestZiel(bis_);
      enden_.farbig = Interpolationen::MischFarben(von_, bis_, enden_.von, enden_.bis);
    }
  }
}

template <class T>
bool Animator::Lauf<T>::Schritt(std::int64_t vergangen) {
  OstrelObject& ziel = *get_Element();
  double t = static_cast<double>(vergangen) / dauerMs_;
  if (!(t >= 0)) t = 0;
  if (t >= 1) {
    if (get_Stufe() == Vorrang::Animation) ziel.ClearValue(eigenschaft_, Vorrang::Animation);
    else ziel.SetValue(eigenschaft_, bis_, get_Stufe());
    return true;
  }
  double e = (*uebergang_->get_Beschleunigung())(t);
  if (!std::isfinite(e)) e = 1;
  if constexpr (detail::IstPinsel<T>) {
    if (enden_.gepuffert) {
      // The brush shown now: read in place, without taking a reference.
      const Wertspeicher<T>* speicher = Speicher(ziel);
      puffer_->Meide(speicher ? speicher->Wirksam().get() : nullptr);
      // What MischePinsel gives, from the colours taken when the run began.
      if (enden_.farbig && e > 0 && e < 1)
        Schreibe(ziel, puffer_->Zwischen(Interpolationen::Mische(enden_.von, enden_.bis, e)));
      else
        Schreibe(ziel, Interpolationen::MischePinsel(von_, bis_, &*puffer_, e));
      return false;
    }
  }
  Schreibe(ziel, (*uebergang_->get_Interpolation())(von_, bis_, e));
  return false;
}

template <class T>
Wertspeicher<T>* Animator::Lauf<T>::Speicher(OstrelObject& ziel) const {
  if (!speicher_) speicher_ = ziel.Finde(eigenschaft_);
  return speicher_;
}

template <class T>
void Animator::Lauf<T>::Schreibe(OstrelObject& ziel, const T& wert) {
  // The request checked the level and the read-only flag, which cannot change.
  if (Wertspeicher<T>* s = Speicher(ziel)) {
    ziel.PruefeZugriff();
    ziel.SetzeGeprueft(*s, wert, static_cast<std::uint8_t>(get_Stufe()));
  } else {
    ziel.SetValue(eigenschaft_, wert, get_Stufe());
  }
}

template <class T>
void Animator::Animiere(OstrelObject* ziel, const OstrelProperty<T>* eigenschaft, std::type_identity_t<T> bis,
                        std::type_identity_t<UebergangPtr<T>> uebergang, Vorrang stufe) {
  if (!ziel) throw NullArgumentFehler("ziel");
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  const T von = ziel->GetValue(eigenschaft);
  Starte<T>(*ziel, eigenschaft, von, bis, std::move(uebergang), stufe);
}

template <class T>
void Animator::Starte(OstrelObject& ziel, const OstrelProperty<T>* eigenschaft, const T& von, const T& bis,
                      UebergangPtr<T> uebergang, Vorrang stufe) {
  PruefeAnfrage(ziel, eigenschaft, static_cast<bool>(uebergang), stufe);
  EingabeVerwaltung* verwaltung = VerwaltungVon(ziel);
  const bool animierbar = verwaltung && uebergang->get_Dauer().get_Ticks() != 0;
  auto setze = [&] {
    if (stufe == Vorrang::Animation) ziel.ClearValue(eigenschaft, Vorrang::Animation);
    else ziel.SetValue(eigenschaft, bis, stufe);
  };
  UIElement* element = ElementVon(ziel);
  if (!element) return setze();  // only elements run animations
  if (stufe == Vorrang::Animation) StoppeStoryboards(*element, eigenschaft);
  if (!verwaltung && !element->get_Animationen()) return setze();
  Listen& listen = HoleListen(*element);

  std::shared_ptr<Lauf<T>> kandidat;
  for (std::size_t i = listen.laufend.size(); i-- > 0;) {
    if (i >= listen.laufend.size()) continue;  // a handler shortened the list
    const std::shared_ptr<Lauf<>> lauf = listen.laufend[i];
    if (lauf->get_Eigenschaft() != eigenschaft || lauf->get_Stufe() != stufe) continue;
    if (animierbar && !kandidat && lauf->get_Verwaltung() == verwaltung) {
      if (auto typisch = std::dynamic_pointer_cast<Lauf<T>>(lauf)) {
        kandidat = std::move(typisch);
        continue;
      }
    }
    listen.laufend.erase(listen.laufend.begin() + static_cast<std::ptrdiff_t>(i));
    lauf->Beende(false);
  }
  if (kandidat) {
    if (Gleich(kandidat->bis_, bis)) return;
    if (stufe == Vorrang::Animation || !Gleich(von, bis)) {
      kandidat->von_ = von;
      kandidat->bis_ = bis;
      kandidat->uebergang_ = std::move(uebergang);
      kandidat->Uebernimm();
      kandidat->Beginne(verwaltung);
      return;
    }
    // Asked back to where it still is (a fade reversed before its first visible step,
    // as the pointer crosses a row in one frame): ended, and kept like a finished run,
    // so the next fade of the property takes it instead of a new one.
    std::erase(listen.laufend, kandidat);
    kandidat->Beende(false);
    kandidat->Lege();
  }
  if (!animierbar) return setze();
  if (Gleich(von, bis)) {
    if (stufe != Vorrang::Animation) ziel.SetValue(eigenschaft, bis, stufe);
    return;
  }
  std::shared_ptr<Lauf<T>> lauf;
  for (std::size_t i = listen.behalten.size(); i-- > 0;) {
    const std::shared_ptr<Lauf<>>& alt = listen.behalten[i];
    if (alt->get_Eigenschaft() != eigenschaft || alt->get_Stufe() != stufe) continue;
    if (auto typisch = std::dynamic_pointer_cast<Lauf<T>>(alt)) {
      lauf = std::move(typisch);
      listen.behalten.erase(listen.behalten.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (lauf) {
    lauf->von_ = von;
    lauf->bis_ = bis;
    lauf->uebergang_ = std::move(uebergang);
    lauf->Uebernimm();
    lauf->Beginne(verwaltung);
  } else {
    lauf = std::make_shared<Lauf<T>>(*element, eigenschaft, stufe, von, bis, std::move(uebergang));
    lauf->verwaltung_ = verwaltung;
    lauf->Uebernimm();
  }
  listen.laufend.push_back(lauf);
  detail::MeldeAnimation(verwaltung, std::move(lauf));
}

}  // namespace ostrel::ui
