#pragma once
// Buttons with a checked state: the three-valued toggle button, the check box, and the
// radio button that is exclusive within its group. A radio group is found by walking
// the visual tree: buttons of one non-empty name anywhere in the window form one
// group; buttons without a name group with their siblings. The walks are one generic
// walk over one per-thread stack with four small visitors, and allocate nothing once
// the stack has grown. Only the checked member of a group is a tab stop (set at level
// Theme, so a local or style value wins); the arrow keys move the check.
//
// RadioButtonGroup turns any element into a container with a group name, inherited by
// its descendants, and a selected value that follows the checked member both ways.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/button_base.h"

namespace ostrel::ui {

class ToggleButton : public ButtonBase {
  OSTREL_KLASSE(ToggleButton, ButtonBase)

 public:
  // Absent: indeterminate.
  static OstrelProperty<std::optional<bool>>* const IsCheckedProperty;
  static OstrelProperty<bool>* const IsThreeStateProperty;
  static RoutedEvent<RoutedEventArgs>* const CheckedEvent;
  static RoutedEvent<RoutedEventArgs>* const UncheckedEvent;
  static RoutedEvent<RoutedEventArgs>* const IndeterminateEvent;

  ToggleButton();

  std::optional<bool> get_IsChecked() const { return GetValue(IsCheckedProperty); }
  void set_IsChecked(std::optional<bool> wert) { SetValue(IsCheckedProperty, wert); }

  // Toggles first, then raises Click and runs the command.
  void OnClick() override;
  // false → true; true → indeterminate with IsThreeState, else false; indeterminate → false.
  virtual void OnToggle();
  virtual void OnIsCheckedChanged(std::optional<bool> /*neu*/) {}
  // Every change of IsChecked: automation state, OnIsCheckedChanged, the event; the
  // first exception is raised again after all three.
  void ZustandGeaendert(std::optional<bool> neu);
};

class CheckBox : public ToggleButton {
  OSTREL_KLASSE(CheckBox, ToggleButton)

 public:
  CheckBox();
};

class RadioButton : public ToggleButton {
  OSTREL_KLASSE(RadioButton, ToggleButton)

 public:
  static constexpr std::int32_t HoechsteKette = 1024;
  static constexpr std::int32_t HoechsterGang = 100'000;

  static OstrelProperty<std::u16string>* const GroupNameProperty;
  static OstrelProperty<Wert>* const ValueProperty;

  // ----- visitors of the group walk (Besuche returns false to stop)
  struct Entkreuzer {
    RadioButton* Angekreuzt = nullptr;
    std::exception_ptr Fehler;
    bool Besuche(RadioButton& mitglied);
  };
  struct Finder {
    const RadioButton* Ausser = nullptr;  // not counted
    bool Gefunden = false;
    bool Besuche(RadioButton& mitglied);
  };
  struct HaltSetzer {
    bool EinerAngekreuzt = false;
    bool Besuche(RadioButton& mitglied);
  };
  struct PfeilSucher {
    RadioButton* Start = nullptr;
    RadioButton* Erster = nullptr;
    RadioButton* Letzter = nullptr;
    RadioButton* Davor = nullptr;
    RadioButton* Danach = nullptr;
    bool SelbstGesehen = false;
    bool Besuche(RadioButton& mitglied);
  };

  RadioButton();

  // Whether any radio button class was initialised (the removal hook is one flag test
  // until then).
  static bool get_InGebrauch() noexcept;

  // The own GroupName when not empty, else the inherited RadioButtonGroup.GroupName.
  std::u16string get_WirksamerName() const;

  template <class V>
  void DurchlaufeGruppe(V& besucher);
  template <class V>
  static void Durchlaufe(Visual* start, const std::u16string& name, V& besucher);

  void LeereGruppe();
  void AktualisiereTabHalte();
  static void AktualisiereGruppe(Visual* start, const std::u16string& name);
  void NameGeaendert(const std::u16string& alt);
  void Pfeil(KeyEventArgs& e);

  void OnToggle() override;
  void OnIsCheckedChanged(std::optional<bool> neu) override;
  graphics::Size ArrangeOverride(double width, double height) override;

  // Called for every visual child removed from its parent.
  static void NachEntfernen(Visual& entfernt, Visual& eltern);
  // Called for every visual child attached to a parent: a checked button arriving in a
  // group that has a checked member gives its check up, so a group keeps at most one.
  static void NachEinfuegen(Visual& eingefuegt);
  static bool SichtbarMitVorfahren(const Visual* element);
  Visual* Wurzel() const;

 private:
  struct Vormerker;

  const Visual* gesehen_ = nullptr;  // the visual root at the last arrange; compared only
  // Set when a walk of its group settled the tab stops under this root: its own first
  // arrange there has nothing left to do while no group changed since (the stand).
  const Visual* vorgemerkt_ = nullptr;
  std::uint64_t vorgemerktBei_ = 0;
};

class RadioButtonGroup {
  OSTREL_WURZELKLASSE(RadioButtonGroup)

 public:
  // Attached, inherited.
  static OstrelProperty<std::u16string>* const GroupNameProperty;
  // Attached; a change checks the matching member.
  static OstrelProperty<Wert>* const SelectedValueProperty;

  virtual ~RadioButtonGroup() = default;

  // The nearest visual ancestor with a local RadioButtonGroup.GroupName, or null.
  static UIElement* Behaelter(RadioButton& knopf);
  // A member became checked: its Value becomes the container's SelectedValue.
  static void Angekreuzt(RadioButton& knopf);
  static void Waehle(UIElement& behaelter, const Wert& wert);
  static void Sammle(UIElement& behaelter, const std::u16string& name, std::vector<RadioButton*>& liste);
  // Set while a radio button writes SelectedValue (this thread).
  static bool get_Schreibt() noexcept;
};

}  // namespace ostrel::ui
