/*
 * Turns automation requests into actions on command controls and reads their state back. A client
 * asks GetPattern for a provider, gets the same peer under another interface, and calls the action
 * on it. Actions that change a control first fetch the living owner, then pass the enabled guard,
 * then touch the control. The button peers form a chain from button to toggle to radio button, so
 * each step has to hide inherited patterns that do not suit it.
 */
#pragma once
// The peers of the controls a user triggers: buttons, close buttons, toggle buttons and
// check boxes, radio buttons, menu items and expanders. Nothing is kept but the owner:
// every answer is read from the control when asked.

#include "ui/automation/automation_peer.h"

namespace ostrel::ui {

class ButtonBase;
class Schliessknopf;
class ToggleButton;
class RadioButton;
class MenuItem;
class Expander;

// Base of the button peers. Beantworte is a shortcut for this exact class, so a subclass needs its
// own version to profit from one.
class ButtonBaseAutomationPeer : public UIElementAutomationPeer, public IInvokeProvider {
  OSTREL_KLASSE(ButtonBaseAutomationPeer, UIElementAutomationPeer)

 public:
  explicit ButtonBaseAutomationPeer(ButtonBase* button);
  IMuster* GetPattern(PatternInterface art) override;
  void Beantworte(PeerAntwort& antwort) override;
  void Invoke() override;
};

// Differs from a plain button in its name alone; pressing it uses the inherited Invoke.
class SchliessknopfAutomationPeer : public ButtonBaseAutomationPeer {
  OSTREL_KLASSE(SchliessknopfAutomationPeer, ButtonBaseAutomationPeer)

 public:
  explicit SchliessknopfAutomationPeer(Schliessknopf* knopf);
  // Its own name, else "Entfernen: " and the name of the element it removes.
  std::u16string GetName() const override;

 private:
  // The owner again, with its concrete type and without ownership. Use it only after get_Owner()
  // has answered non-null.
  Schliessknopf* knopf_;
};

// Inherits the Invoke provider but hides it in GetPattern.
class ToggleButtonAutomationPeer : public ButtonBaseAutomationPeer, public IToggleProvider {
  OSTREL_KLASSE(ToggleButtonAutomationPeer, ButtonBaseAutomationPeer)

 public:
  explicit ToggleButtonAutomationPeer(ToggleButton* button);
  IMuster* GetPattern(PatternInterface art) override;
  void Beantworte(PeerAntwort& antwort) override;
  ToggleState get_ToggleState() const override;
  void Toggle() override;
};

// Presents the button as a selectable item; the inherited toggle interface stays in the type but
// is not handed out.
class RadioButtonAutomationPeer : public ToggleButtonAutomationPeer, public ISelectionItemProvider {
  OSTREL_KLASSE(RadioButtonAutomationPeer, ToggleButtonAutomationPeer)

 public:
  // Thrown by AddToSelection when the button is not selected yet.
  static constexpr const char* NurWaehlen = "Ein Optionsfeld lässt sich nur wählen, nicht zur Auswahl hinzufügen.";
  static constexpr const char* NichtAbwaehlen =
      "Ein gewähltes Optionsfeld lässt sich nicht abwählen; ein anderes wählen.";

  explicit RadioButtonAutomationPeer(RadioButton* button);
  IMuster* GetPattern(PatternInterface art) override;
  bool get_IsSelected() const;
  // Reports no container: a client learns the selected state from the button itself.
  UIElement* get_SelectionContainer() const override { return nullptr; }
  void Select() override;
  void AddToSelection() override;
  void RemoveFromSelection() override;
};

// Implements three patterns at once, of which GetPattern offers those that fit the item at the
// time of the question.
class MenuItemAutomationPeer : public UIElementAutomationPeer,
                               public IInvokeProvider,
                               public IToggleProvider,
                               public IExpandCollapseProvider {
  OSTREL_KLASSE(MenuItemAutomationPeer, UIElementAutomationPeer)

 public:
  // Thrown by Expand for an item without children.
  static constexpr const char* KeinUntermenue = "Der Eintrag hat kein Untermenü.";

  explicit MenuItemAutomationPeer(MenuItem* item);
  IMuster* GetPattern(PatternInterface art) override;
  AutomationZustand GetZustand() const override;
  ToggleState get_ToggleState() const override;
  ExpandCollapseState get_ExpandCollapseState() const override;
  void Invoke() override;
  void Toggle() override;
  void Expand() override;
  void Collapse() override;
};

// Knows two states, open and closed; there is no leaf state as with menu items.
class ExpanderAutomationPeer : public UIElementAutomationPeer, public IExpandCollapseProvider {
  OSTREL_KLASSE(ExpanderAutomationPeer, UIElementAutomationPeer)

 public:
  explicit ExpanderAutomationPeer(Expander* expander);
  IMuster* GetPattern(PatternInterface art) override;
  std::u16string GetName() const override;
  ExpandCollapseState get_ExpandCollapseState() const override;
  void Expand() override;
  void Collapse() override;
};

}  // namespace ostrel::ui
