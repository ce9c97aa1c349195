#pragma once
// Named visual states of templated controls. A template may attach groups of states to
// its root (VisualStateManager.VisualStateGroups); after each template application the
// manager watches the control's enabled, pointer, pressed, checked and focus state and
// moves every group to the state of the matching name, removing the old state's
// setters and applying the new one's. A group's transition between two states animates
// each changed property from the value it had before the switch to the value it has
// after it (not at all when the two are equal); reduced motion switches at once.
// Storyboards are hooks only: nothing in the toolkit makes one yet.
//
// Setters write at level Trigger, and removing a state gives back what lies below; a
// transition runs at level Animation above them and leaves the setters' values when it
// ends.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ereignis.h"
#include "base/zeit.h"
#include "ui/controls/control.h"
#include "ui/core/animation/animator.h"
#include "ui/core/animation/uebergang.h"

namespace ostrel::ui {

// Turns a setter's target name into an element (empty: the template root).
using Zielaufloesung = std::function<UIElement*(std::u16string_view name)>;

class IZustandsStoryboard {
 public:
  virtual ~IZustandsStoryboard() = default;
  virtual void Beginne(Control& control, const Zielaufloesung& aufloesen) = 0;
  virtual void Stoppe(Control& control) = 0;
};
using ZustandsStoryboardPtr = std::shared_ptr<IZustandsStoryboard>;

// One property of one part in one state.
class VisualStateSetter {
 public:
  explicit VisualStateSetter(std::u16string ziel) : ziel_(std::move(ziel)) {}
  virtual ~VisualStateSetter() = default;
  const std::u16string& get_Ziel() const noexcept { return ziel_; }
  virtual const OstrelProperty<>* get_Eigenschaft() const noexcept = 0;
  virtual void Wende(UIElement& ziel) const = 0;
  // Restores what the setter covered.
  virtual void Entferne(UIElement& ziel) const = 0;
  virtual std::any Lies(const UIElement& ziel) const = 0;
  virtual bool Gleich(const std::any& a, const std::any& b) const = 0;
  // From `von` to `bis` over the duration; at once without an interpolation.
  virtual void Animiere(UIElement& ziel, const std::any& von, const std::any& bis, Zeitspanne dauer,
                        const Beschleunigung& beschleunigung) const = 0;

 private:
  std::u16string ziel_;
};
using VisualStateSetterPtr = std::shared_ptr<const VisualStateSetter>;

template <class T>
class ZustandsSetter final : public VisualStateSetter {
 public:
  // No interpolation: the value is set at once also in a transition.
  ZustandsSetter(std::u16string ziel, const OstrelProperty<T>* eigenschaft, T wert, Interpolation<T> interpolation = nullptr)
      : VisualStateSetter(std::move(ziel)), eigenschaft_(eigenschaft), wert_(std::move(wert)),
        interpolation_(std::move(interpolation)) {
    if (!eigenschaft_) throw NullArgumentFehler("eigenschaft");
  }
  const OstrelProperty<>* get_Eigenschaft() const noexcept override { return eigenschaft_; }
  void Wende(UIElement& ziel) const override { ziel.SetValue(eigenschaft_, wert_, Vorrang::Trigger); }
  void Entferne(UIElement& ziel) const override { ziel.ClearValue(eigenschaft_, Vorrang::Trigger); }
  std::any Lies(const UIElement& ziel) const override { return ziel.GetValue(eigenschaft_); }
  bool Gleich(const std::any& a, const std::any& b) const override {
    return WertArt<T>::Gleich(std::any_cast<const T&>(a), std::any_cast<const T&>(b));
  }
  void Animiere(UIElement& ziel, const std::any& von, const std::any& bis, Zeitspanne dauer,
                const Beschleunigung& beschleunigung) const override {
    if (!interpolation_) return;
    Animator::Starte<T>(ziel, eigenschaft_, std::any_cast<const T&>(von), std::any_cast<const T&>(bis),
                        std::make_shared<const Uebergang<T>>(dauer, interpolation_, beschleunigung), Vorrang::Animation);
  }

 private:
  const OstrelProperty<T>* eigenschaft_;
  T wert_;
  Interpolation<T> interpolation_;
};

struct VisualState {
  std::u16string Name;
  std::vector<VisualStateSetterPtr> Setter;
  ZustandsStoryboardPtr Storyboard;
};
using VisualStatePtr = std::shared_ptr<VisualState>;

// From one state name to another; an empty name stands for any state.
struct VisualTransition {
  std::u16string Von;
  std::u16string Nach;
  Zeitspanne Dauer;
  ui::Beschleunigung Beschleunigung;
  ZustandsStoryboardPtr Storyboard;
};

class VisualStateGroup {
 public:
  std::u16string Name;
  std::vector<VisualStatePtr> Zustaende;
  std::vector<VisualTransition> Uebergaenge;

  VisualState* get_Aktuell() const noexcept { return aktuell_; }
  void set_Aktuell(VisualState* zustand) noexcept { aktuell_ = zustand; }
  // The exact pair first, then any → to, from → any, any → any; null when none fits.
  const VisualTransition* Uebergang(std::u16string_view von, std::u16string_view nach) const;
  // After the current state changed: old (may be null), new, control.
  [[nodiscard]] Abo add_Gewechselt(std::function<void(VisualState*, VisualState*, Control&)> handler) {
    return gewechselt_.Abonniere(std::move(handler));
  }
  void MeldeWechsel(VisualState* alt, VisualState* neu, Control& control) { gewechselt_.Ausloesen(alt, neu, control); }

 private:
  VisualState* aktuell_ = nullptr;
  Ereignis<VisualState*, VisualState*, Control&> gewechselt_;
};
using VisualStateGroupPtr = std::shared_ptr<VisualStateGroup>;

class VisualStateGroupCollection {
  OSTREL_WURZELKLASSE(VisualStateGroupCollection)

 public:
  virtual ~VisualStateGroupCollection() = default;
  std::vector<VisualStateGroupPtr> Gruppen;
};
using VisualStateGroupCollectionPtr = std::shared_ptr<VisualStateGroupCollection>;

class VisualStateManager {
  OSTREL_WURZELKLASSE(VisualStateManager)

 public:
  // Attached to a template root.
  static OstrelProperty<VisualStateGroupCollectionPtr>* const VisualStateGroupsProperty;

  virtual ~VisualStateManager() = default;

  // True when some group has a state of that name (also when it is current already).
  // Null control: NullArgumentFehler "control".
  static bool GoToState(Control* control, std::u16string_view name, bool uebergaenge);
  static void NachVorlage(Control& control);
  static void Allgemein(Control& control);
  static void Fokus(Control& control);
  static FrameworkElement* Wurzel(Control& control);
  static void Loese(Control& control);
  // The start values of a transition: for the first setter of every (target, property)
  // pair of `von`, then `nach`, its target's current value; running animations of the
  // pair stop.
  struct Start {
    const VisualStateSetter* Setter;
    UIElement* Ziel;
    std::any Wert;
  };
  static void Merke(Control& control, FrameworkElement& wurzel, const VisualState* von, const VisualState& nach,
                    std::vector<Start>& liste);
  static UIElement* LoeseZiel(Control& control, FrameworkElement& wurzel, std::u16string_view name);
  // Subscriptions kept for controls (tests).
  static std::size_t get_Beobachtete();
};

}  // namespace ostrel::ui
