#pragma once
// The context of one applied template: the named parts, and the template bindings that
// keep properties of the parts equal to values computed from the control. Bindings run
// one way (control to part), write at level Lokal, re-evaluate when the control's
// "Theme" or a named control property changes, and fall silent when the context is
// released (the template was replaced or its build failed).
//
// The context, not each binding, subscribes to the control: once to "Theme" and once
// to every other property some binding names, each subscription re-running the
// bindings that depend on it in the order they were made. A template has about twenty
// bindings that all follow the theme, and a control a property store of few watchers.
// While the context is its control's (applied, or being built by ApplyTemplate), a
// subscription's handler holds the property alone and finds the context again through
// the control, so it fits std::function's own room and costs no allocation.
//
// A theme switch writes the control's theme style (its brushes, say) and then changes
// "Theme": every binding would run once per written property it names and once more
// for "Theme". While the control's theme is not the one the bindings last all ran for,
// the runs of the other properties wait; the control runs all of them once as the last
// step of its switch (Themewechsel), and the "Theme" subscription then finds that done.
//
// Membership of a binding target: while the template is built only an element of a
// tree that is attached nowhere (its top has no input manager) passes; once the build
// function returned the root, every bound target must be the root or below it, and
// later bindings are held to the same rule.

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/zeit.h"
#include "ui/core/animation/animator.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class Control;

// A dependency list kept in a table and shared by many templates.
using Eigenschaftsliste = std::vector<const OstrelProperty<>*>;

class VorlagenKontext : public std::enable_shared_from_this<VorlagenKontext> {
 public:
  static constexpr std::int32_t HoechsteSchritte = 10'000;

  // The marker of a conditional binding that currently gives no value.
  struct KeinWertMarke {};
  static const KeinWertMarke KeinWert;

  // What one computed binding would give its part; equal when target, property,
  // function (the same object) and duration are.
  struct Rechner {
    const Visual* Ziel = nullptr;
    const OstrelProperty<>* Eigenschaft = nullptr;
    std::shared_ptr<const std::function<std::any(Control&)>> Wert;
    std::optional<Zeitspanne> Dauer;

    friend bool operator==(const Rechner& a, const Rechner& b) noexcept {
      return a.Ziel == b.Ziel && a.Eigenschaft == b.Eigenschaft && a.Wert == b.Wert && a.Dauer == b.Dauer;
    }
    std::string ToString() const;
  };

  struct GebundenesZiel {
    std::weak_ptr<Visual> Ziel;
    const OstrelProperty<>* Eigenschaft = nullptr;
    const OstrelProperty<>* Quelle = nullptr;  // the property-to-property form only
  };

  // With the lengths a build of the same template reached before (get_Umfang), the
  // lists take their room at once.
  static std::shared_ptr<VorlagenKontext> Neu(Control& control, std::uint64_t umfang = 0);
  VorlagenKontext(const VorlagenKontext&) = delete;
  VorlagenKontext& operator=(const VorlagenKontext&) = delete;
  ~VorlagenKontext();

  Control& get_Control() const noexcept { return control_; }
  bool get_IstGeloest() const noexcept { return geloest_; }
  const std::vector<GebundenesZiel>& get_GebundeneZiele() const noexcept { return ziele_; }
  const std::vector<Rechner>& get_Rechner() const noexcept { return rechner_; }

  // Registers a named part (ordinal, case-sensitive; a name only once) and returns it.
  template <class T>
  std::shared_ptr<T> Teil(std::u16string_view name, std::shared_ptr<T> element) {
    MerkeTeil(name, element);
    return element;
  }
  // The part registered under the name, or null.
  std::shared_ptr<Visual> FindeTeil(std::u16string_view name) const;

  // Property to property: the part's property follows the control's `quelle`.
  template <class T>
  void Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, const OstrelProperty<T>* quelle,
             UebergangPtr<T> uebergang = nullptr);
  // Computed, re-evaluated on "Theme" and on the named control properties.
  template <class T>
  void Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<T(Control&)> berechne,
             UebergangPtr<T> uebergang = nullptr, std::initializer_list<const OstrelProperty<>*> eigenschaften = {});
  // Computed with a condition: while it is false the part's Lokal value is removed.
  template <class T>
  void Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<bool(Control&)> wenn,
             std::function<T(Control&)> berechne, UebergangPtr<T> uebergang,
             std::initializer_list<const OstrelProperty<>*> eigenschaften);
  // The same two with a shared list.
  template <class T>
  void Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<T(Control&)> berechne,
             UebergangPtr<T> uebergang, const Eigenschaftsliste& eigenschaften);
  template <class T>
  void Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<bool(Control&)> wenn,
             std::function<T(Control&)> berechne, UebergangPtr<T> uebergang, const Eigenschaftsliste& eigenschaften);

  // Whether an element may be bound (see the header comment); never the control.
  bool GehoertZurVorlage(const Visual* element) const;
  // The root the build function returned; from now on targets must lie below it.
  // Refuses when a target bound so far does not.
  void SetzeWurzel(const Visual& wurzel);

  // Re-runs every binding once, in the order they were made: the resources the control
  // sees changed without a change of its theme or of a named property.
  void AktualisiereAlle();
  // The same for the control's current theme, from within its switch: raises nothing;
  // the first error waits for the "Theme" subscription, so the steps of the switch
  // after this one still run.
  void Themewechsel() noexcept;
  // The template was applied: its bindings were all made under the current theme.
  void Angewendet() noexcept;
  // The control's theme is not the one the bindings last all ran for.
  bool get_ThemeOffen() const noexcept;
  // The lists' lengths, packed for ControlTemplate::MerkeUmfang.
  std::uint64_t get_Umfang() const noexcept;

  // Releases: bindings fall silent, subscriptions end; parts and records stay.
  void Loese();

  // While it lives, the context is the one its control is building; builds nest (a
  // template may measure a control inside it), the outer ones stay known.
  class Bau {
   public:
    explicit Bau(VorlagenKontext& kontext) noexcept;
    ~Bau();
    Bau(const Bau&) = delete;
    Bau& operator=(const Bau&) = delete;

   private:
    friend class VorlagenKontext;
    VorlagenKontext& kontext_;
    const Bau* aussen_;
  };

 private:
  // One binding in one block: what it writes, how it computes, and the value function
  // its record hands out (an alias of the block, so a record costs no allocation).
  class BindungBasis {
   public:
    virtual ~BindungBasis() = default;
    virtual void Aktualisiere(bool erstmals) const = 0;
  };
  template <class T>
  class Bindung;
  using Liste = std::span<const OstrelProperty<>* const>;
  template <class T>
  void BindeListe(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<bool(Control&)> wenn,
                  std::function<T(Control&)> berechne, UebergangPtr<T> uebergang, Liste eigenschaften,
                  const OstrelProperty<>* quelle);

  explicit VorlagenKontext(Control& control) noexcept : control_(control) {}
  void MerkeTeil(std::u16string_view name, std::shared_ptr<Visual> element);
  void PruefeBindung(const Visual* ziel, const OstrelProperty<>* eigenschaft) const;
  void PruefeListe(Liste eigenschaften) const;
  // A typed subscription of a property on the control whose handler holds the property
  // alone (Gemeldet finds the context).
  using Abonnent = Abmeldung (*)(OstrelObject& control, const OstrelProperty<>* eigenschaft);
  template <class T>
  static Abmeldung AbonniereSchlicht(OstrelObject& control, const OstrelProperty<>* eigenschaft);
  static void Gemeldet(OstrelObject& control, std::uintptr_t eigenschaft);
  // The control's context, or the one it is building.
  bool get_Angemeldet() const noexcept;
  void Registriere(Visual* ziel, const OstrelProperty<>* eigenschaft, std::shared_ptr<const BindungBasis> bindung,
                   std::optional<Rechner> rechner, Liste eigenschaften, const OstrelProperty<>* quelle,
                   Abonnent fuerQuelle);
  // The binding (its index in bindungen_) follows the property; a registered context
  // subscribes without a life sign, with `abonniere` where the type is known.
  void Haenge(const OstrelProperty<>* eigenschaft, std::uint32_t bindung, Abonnent abonniere);
  // The property of subscription `abo` changed.
  void Benachrichtige(std::size_t abo);
  void ThemeGeaendert();
  void Laufe(std::size_t abo);
  void MerkeTheme() noexcept;

  // Which binding follows which subscribed property, in the order they were made. Every
  // binding follows "Theme" (subscription 0), which so needs no entries.
  struct Folge {
    std::uint32_t abo;
    std::uint32_t bindung;
  };

  Control& control_;
  std::map<std::u16string, std::shared_ptr<Visual>, std::less<>> teile_;
  std::vector<Abmeldung> abos_;
  std::vector<std::shared_ptr<const BindungBasis>> bindungen_;
  std::vector<const OstrelProperty<>*> abhaengig_;  // "Theme" first
  std::vector<Folge> folgen_;
  std::vector<GebundenesZiel> ziele_;
  std::vector<Rechner> rechner_;
  const Visual* wurzel_ = nullptr;
  std::weak_ptr<const Theme> gelaufen_;  // compared by owner only
  std::exception_ptr ausstehend_;        // from Themewechsel, for the "Theme" subscription
  bool geloest_ = false;
};

namespace detail {
OstrelObject& AlsObjekt(Control& control) noexcept;
}

template <class T>
class VorlagenKontext::Bindung final : public VorlagenKontext::BindungBasis {
 public:
  // Held by its context only, which alone runs it, so the context outlives every run.
  Bindung(const VorlagenKontext& kontext, Visual& ziel, const OstrelProperty<T>* eigenschaft,
          std::function<bool(Control&)> wenn, std::function<T(Control&)> berechne, UebergangPtr<T> uebergang)
      : kontext_(kontext),
        ziel_(ziel.weak_from_this()),
        eigenschaft_(eigenschaft),
        wenn_(std::move(wenn)),
        berechne_(std::move(berechne)),
        uebergang_(std::move(uebergang)) {}
  Bindung(const Bindung&) = delete;
  Bindung& operator=(const Bindung&) = delete;

  void Aktualisiere(bool erstmals) const override {
    if (kontext_.geloest_) return;
    const auto ziel = ziel_.lock();
    if (!ziel) return;
    SignalArgs::Bereich bereich;
    try {
      if (!wenn_ || wenn_(kontext_.control_)) {
        T wert = berechne_(kontext_.control_);
        if (!erstmals && uebergang_)
          Animator::Animiere<T>(ziel.get(), eigenschaft_, std::move(wert), uebergang_, Vorrang::Lokal);
        else
          ziel->SetValue(eigenschaft_, std::move(wert), Vorrang::Lokal);
      } else {
        ziel->ClearValue(eigenschaft_, Vorrang::Lokal);
      }
    } catch (...) {
      const std::exception_ptr e = std::current_exception();
      if (!SignalArgs::MeldeEinmal(e)) throw;
    }
  }

  // The record's value function; it reads only the functions, never the context.
  const std::function<std::any(Control&)>& WertFunktion() const noexcept { return wert_; }

 private:
  std::any Wert(Control& c) const {
    if (wenn_ && !wenn_(c)) return &KeinWert;
    T wert = berechne_(c);
    if constexpr (detail::IstOptional<T>::value) {
      if (!wert) return {};
      return *wert;
    } else {
      return wert;
    }
  }

  const VorlagenKontext& kontext_;
  std::weak_ptr<Visual> ziel_;
  const OstrelProperty<T>* eigenschaft_;
  std::function<bool(Control&)> wenn_;
  std::function<T(Control&)> berechne_;
  UebergangPtr<T> uebergang_;
  // One pointer: kept in the function's own room.
  std::function<std::any(Control&)> wert_{[this](Control& c) { return Wert(c); }};
};

template <class T>
Abmeldung VorlagenKontext::AbonniereSchlicht(OstrelObject& control, const OstrelProperty<>* eigenschaft) {
  return control.Abonniere(static_cast<const OstrelProperty<T>*>(eigenschaft),
                           [p = reinterpret_cast<std::uintptr_t>(eigenschaft)](OstrelObject& o, const T&, const T&) {
                             Gemeldet(o, p);
                           });
}

template <class T>
void VorlagenKontext::Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<bool(Control&)> wenn,
                            std::function<T(Control&)> berechne, UebergangPtr<T> uebergang,
                            std::initializer_list<const OstrelProperty<>*> eigenschaften) {
  BindeListe<T>(ziel, zielEigenschaft, std::move(wenn), std::move(berechne), std::move(uebergang),
                Liste(eigenschaften.begin(), eigenschaften.size()), nullptr);
}

template <class T>
void VorlagenKontext::Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<bool(Control&)> wenn,
                            std::function<T(Control&)> berechne, UebergangPtr<T> uebergang,
                            const Eigenschaftsliste& eigenschaften) {
  BindeListe<T>(ziel, zielEigenschaft, std::move(wenn), std::move(berechne), std::move(uebergang),
                Liste(eigenschaften.data(), eigenschaften.size()), nullptr);
}

template <class T>
void VorlagenKontext::Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<T(Control&)> berechne,
                            UebergangPtr<T> uebergang, const Eigenschaftsliste& eigenschaften) {
  Binde<T>(ziel, zielEigenschaft, std::function<bool(Control&)>(), std::move(berechne), std::move(uebergang),
           eigenschaften);
}

template <class T>
void VorlagenKontext::BindeListe(Visual* ziel, const OstrelProperty<T>* zielEigenschaft,
                                 std::function<bool(Control&)> wenn, std::function<T(Control&)> berechne,
                                 UebergangPtr<T> uebergang, Liste eigenschaften, const OstrelProperty<>* quelle) {
  if (!ziel) throw NullArgumentFehler("ziel");
  if (!zielEigenschaft) throw NullArgumentFehler("zielEigenschaft");
  if (!berechne) throw NullArgumentFehler("berechne");
  PruefeBindung(ziel, zielEigenschaft);
  PruefeListe(eigenschaften);
  std::optional<Zeitspanne> dauer;
  if (uebergang) dauer = uebergang->get_Dauer();
  auto bindung = std::make_shared<const Bindung<T>>(*this, *ziel, zielEigenschaft, std::move(wenn),
                                                    std::move(berechne), std::move(uebergang));
  bindung->Aktualisiere(true);
  // Property to property keeps no record: its value is the control's own.
  std::optional<Rechner> r;
  if (!quelle)
    r = Rechner{ziel, zielEigenschaft,
                std::shared_ptr<const std::function<std::any(Control&)>>(bindung, &bindung->WertFunktion()), dauer};
  Registriere(ziel, zielEigenschaft, std::move(bindung), std::move(r), eigenschaften, quelle,
              quelle ? &AbonniereSchlicht<T> : nullptr);
}

template <class T>
void VorlagenKontext::Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, std::function<T(Control&)> berechne,
                            UebergangPtr<T> uebergang, std::initializer_list<const OstrelProperty<>*> eigenschaften) {
  Binde<T>(ziel, zielEigenschaft, std::function<bool(Control&)>(), std::move(berechne), std::move(uebergang),
           eigenschaften);
}

template <class T>
void VorlagenKontext::Binde(Visual* ziel, const OstrelProperty<T>* zielEigenschaft, const OstrelProperty<T>* quelle,
                            UebergangPtr<T> uebergang) {
  if (!quelle) throw NullArgumentFehler("quelle");
  const OstrelProperty<>* const liste[] = {quelle};
  BindeListe<T>(
      ziel, zielEigenschaft, std::function<bool(Control&)>(),
      [quelle](Control& c) { return detail::AlsObjekt(c).GetValue(quelle); }, std::move(uebergang), Liste(liste),
      quelle);
}

}  // namespace ostrel::ui
