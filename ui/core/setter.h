#pragma once
// Setters: one property value of a style or trigger, either a constant or read through
// a resource key from the element's resources when the style is applied, and again
// whenever a resource the element can see changes (framework_element.h). The
// style value (`Stilwert<T>`) is the merged form of all setters of one property in a
// sealed style: the base setter and the trigger setters, written to an element at two
// levels.

#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/fehler.h"
#include "ui/core/framework_element.h"
#include "ui/core/ressourcen_schluessel.h"

namespace ostrel::ui {

template <class T = void>
class Setter;
template <class T = void>
class Stilwert;

// The key type whose stored value is the property's value type: a shared reference
// is stored as itself, a small value as itself.
template <class T>
struct SchluesselArtVon {
  using Typ = T;
};
template <class X>
struct SchluesselArtVon<std::shared_ptr<X>> {
  using Typ = X;
};
template <class T>
using SchluesselFuer = RessourcenSchluessel<typename SchluesselArtVon<T>::Typ>;
template <class T>
inline constexpr bool HatSchluesselArt = std::is_same_v<RessourcenWert<typename SchluesselArtVon<T>::Typ>, T>;

namespace detail {
void PruefeSetzerEigenschaft(const OstrelProperty<>* eigenschaft);
}  // namespace detail

template <>
class Setter<void> {
 public:
  virtual ~Setter() = default;
  Setter(const Setter&) = delete;
  Setter& operator=(const Setter&) = delete;

  const OstrelProperty<>* get_Property() const noexcept { return eigenschaft_; }
  virtual std::unique_ptr<Stilwert<>> NeuerStilwert() const = 0;

 protected:
  // An absent or read-only property is refused.
  explicit Setter(const OstrelProperty<>* eigenschaft) : eigenschaft_(eigenschaft) {
    detail::PruefeSetzerEigenschaft(eigenschaft);
  }

 private:
  const OstrelProperty<>* eigenschaft_;
};

template <class T>
class Setter final : public Setter<void> {
 public:
  using Schluessel = std::shared_ptr<const SchluesselFuer<T>>;

  // A constant the property's validation refuses is refused here.
  Setter(const OstrelProperty<T>* eigenschaft, T wert) : Setter<void>(eigenschaft), typisiert_(eigenschaft), wert_(std::move(wert)) {
    // (The base has refused a null property; the test only tells the optimiser.)
    if (!eigenschaft) return;
    const auto& pruefe = eigenschaft->get_Metadata().Pruefe;
    if (pruefe && !pruefe(wert_)) detail::WirfUngueltigerWert(WertText(wert_), *eigenschaft);
  }
  // A key setter is not validated here; the write when the style is applied is.
  Setter(const OstrelProperty<T>* eigenschaft, Schluessel ressource)
    requires HatSchluesselArt<T>
      : Setter<void>(eigenschaft), typisiert_(eigenschaft), ressource_(std::move(ressource)) {
    if (!ressource_) throw NullArgumentFehler("ressource");
  }

  const OstrelProperty<T>* get_TypisierteEigenschaft() const noexcept { return typisiert_; }
  const Schluessel& get_Ressource() const noexcept { return ressource_; }
  const T& get_Wert() const noexcept { return wert_; }

  // With a key, the element's resource lookup; without, the constant.
  bool Lies(const FrameworkElement& element, T& wert) const {
    if constexpr (HatSchluesselArt<T>) {
      if (ressource_) return element.TryFindResource(ressource_.get(), wert);
    }
    wert = wert_;
    return true;
  }

  std::unique_ptr<Stilwert<>> NeuerStilwert() const override;

 private:
  const OstrelProperty<T>* typisiert_;
  Schluessel ressource_;
  T wert_{};
};

// The style value of one property in one sealed style; shared by every element the
// style is applied to, holding no per-element state.
template <>
class Stilwert<void> {
 public:
  virtual ~Stilwert() = default;
  virtual const OstrelProperty<>* get_Property() const noexcept = 0;
  virtual bool get_HatTrigger() const noexcept = 0;
  // A constant base value: every application writes the property.
  virtual bool get_SchreibtImmer() const noexcept = 0;
  // A base or trigger setter reads a resource key: the value follows the resources.
  virtual bool get_LiestRessource() const noexcept = 0;
  virtual void Uebernimm(const std::shared_ptr<Setter<>>& setter) = 0;
  virtual void NimmTrigger(std::int32_t trigger, const std::shared_ptr<Setter<>>& setter) = 0;
  // `aktiv` is indexed by trigger index.
  virtual void Wende(FrameworkElement& element, std::span<const bool> aktiv, Vorrang stil, Vorrang trigger) const = 0;
  virtual void Entferne(FrameworkElement& element, Vorrang stil, Vorrang trigger) const = 0;
};

template <class T>
class Stilwert final : public Stilwert<void> {
 public:
  explicit Stilwert(const OstrelProperty<T>* eigenschaft) noexcept : eigenschaft_(eigenschaft) {}

  const OstrelProperty<>* get_Property() const noexcept override { return eigenschaft_; }
  bool get_HatTrigger() const noexcept override { return !trigger_.empty(); }
  bool get_SchreibtImmer() const noexcept override { return grund_ && !grund_->get_Ressource(); }
  bool get_LiestRessource() const noexcept override {
    if (grund_ && grund_->get_Ressource()) return true;
    for (const auto& [setter, index] : trigger_)
      if (setter->get_Ressource()) return true;
    return false;
  }

  // Another setter type is a programming error (std::bad_cast).
  void Uebernimm(const std::shared_ptr<Setter<>>& setter) override { grund_ = &Typisiert(setter); }
  void NimmTrigger(std::int32_t trigger, const std::shared_ptr<Setter<>>& setter) override {
    trigger_.emplace_back(&Typisiert(setter), trigger);
  }

  void Wende(FrameworkElement& element, std::span<const bool> aktiv, Vorrang stil, Vorrang trigger) const override {
    // The trigger latest in sealed order wins; a key that finds nothing lets an earlier
    // active trigger speak.
    T tw{};
    bool hatTrigger = false;
    for (auto it = trigger_.rbegin(); it != trigger_.rend() && !hatTrigger; ++it) {
      if (static_cast<std::size_t>(it->second) >= aktiv.size() || !aktiv[static_cast<std::size_t>(it->second)])
        continue;
      hatTrigger = it->first->Lies(element, tw);
    }
    T gw{};
    const bool hatGrund = grund_ && grund_->Lies(element, gw);
    // Both levels go through the store found once. The live style state has checked
    // the thread, the levels are the element's own and setters refuse read-only
    // properties; what remains of a write is the validation of each value.
    Ziel ziel{element, eigenschaft_};
    if (stil == trigger) {
      if (hatTrigger)
        ziel.Schreibe(tw, stil);
      else if (hatGrund)
        ziel.Schreibe(gw, stil);
      else
        ziel.Loesche(stil);
      return;
    }
    if (hatGrund)
      ziel.Schreibe(gw, stil);
    else
      ziel.Loesche(stil);
    if (hatTrigger)
      ziel.Schreibe(tw, trigger);
    else
      ziel.Loesche(trigger);
  }

  void Entferne(FrameworkElement& element, Vorrang stil, Vorrang trigger) const override {
    Ziel ziel{element, eigenschaft_};
    ziel.Loesche(stil);
    if (trigger != stil) ziel.Loesche(trigger);
  }

 private:
  static const Setter<T>& Typisiert(const std::shared_ptr<Setter<>>& setter) {
    return dynamic_cast<const Setter<T>&>(*setter);
  }

  // The element's store of the property, looked up at the first write or clear:
  // clearing never makes one, and a refused value makes none.
  struct Ziel {
    FrameworkElement& element;
    const OstrelProperty<T>* eigenschaft;
    Wertspeicher<T>* speicher = nullptr;
    bool gesucht = false;

    void Schreibe(const T& wert, Vorrang stufe) {
      detail::Pruefe(*eigenschaft, wert);
      if (!speicher) speicher = &element.Hole(eigenschaft);
      gesucht = true;
      element.SetzeStufe(*speicher, wert, static_cast<std::uint8_t>(stufe), -1);
    }
    void Loesche(Vorrang stufe) {
      if (!gesucht) speicher = element.Finde(eigenschaft);
      gesucht = true;
      if (speicher) element.LoescheStufe(*speicher, static_cast<std::uint8_t>(stufe), -1);
    }
  };

  const OstrelProperty<T>* eigenschaft_;
  // Setters are kept alive by the sealed lists of the style chain.
  std::vector<std::pair<const Setter<T>*, std::int32_t>> trigger_;
  const Setter<T>* grund_ = nullptr;
};

template <class T>
std::unique_ptr<Stilwert<>> Setter<T>::NeuerStilwert() const {
  return std::make_unique<Stilwert<T>>(typisiert_);
}

}  // namespace ostrel::ui
