#pragma once
// The peers of the bars, chips, segments and notifications: the tool bar (its overflow
// as an expand/collapse pattern), the status bar, the notification card and snackbar,
// chip groups and segmented controls (selection containers by their SelectionMode and
// IsSelectionRequired), a chip (a selection item inside a group, else a toggle when
// checkable, else a button) and a segment (a selection item). Item actions go through
// the group's selection, as clicks and keys do.

#include "ui/controls/peers/befehl_peers.h"
#include "ui/controls/peers/auswahl_peers.h"

namespace ostrel::ui {

class ToolBar;
class StatusBar;
class Chip;
class SegmentedControlItem;

class ToolBarAutomationPeer : public UIElementAutomationPeer, public IExpandCollapseProvider {
  OSTREL_KLASSE(ToolBarAutomationPeer, UIElementAutomationPeer)

 public:
  static constexpr const char* KeinUeberlauf = "Die Werkzeugleiste hat keinen Überlauf.";

  explicit ToolBarAutomationPeer(ToolBar* leiste);
  AutomationRolle GetRolle() const override { return AutomationRolle::Werkzeugleiste; }
  AutomationOrientation GetOrientation() const override;
  // The overflow: a pattern only while an item sits in it.
  IMuster* GetPattern(PatternInterface art) override;
  ExpandCollapseState get_ExpandCollapseState() const override;
  void Expand() override;
  void Collapse() override;
};

class StatusBarAutomationPeer : public UIElementAutomationPeer {
  OSTREL_KLASSE(StatusBarAutomationPeer, UIElementAutomationPeer)

 public:
  explicit StatusBarAutomationPeer(StatusBar* leiste);
  AutomationRolle GetRolle() const override { return AutomationRolle::Statusleiste; }
};

// The notification card and the snackbar: their texts are in the element's data; the
// card is a button underneath, but a click does nothing, so it offers no action.
class BenachrichtigungAutomationPeer : public UIElementAutomationPeer {
  OSTREL_KLASSE(BenachrichtigungAutomationPeer, UIElementAutomationPeer)

 public:
  explicit BenachrichtigungAutomationPeer(UIElement* karte);
  AutomationRolle GetRolle() const override { return AutomationRolle::Benachrichtigung; }
  IMuster* GetPattern(PatternInterface) override { return nullptr; }
};

// A chip group (a list) or a segmented control (a radio group).
class AuswahlgruppeAutomationPeer : public SelectorAutomationPeer {
  OSTREL_KLASSE(AuswahlgruppeAutomationPeer, SelectorAutomationPeer)

 public:
  explicit AuswahlgruppeAutomationPeer(Selector* gruppe);
  AutomationRolle GetRolle() const override;
  bool get_CanSelectMultiple() const override;
  bool get_IsSelectionRequired() const override;
};

// The selection-item actions of a chip or segment in its group. Select takes this one
// alone, AddToSelection needs a group that selects several (or an empty selection),
// RemoveFromSelection keeps the last one while the group requires a selection.
class Gruppeneintrag : public ISelectionItemProvider {
 public:
  explicit Gruppeneintrag(AutomationPeer& peer) noexcept : peer_(peer) {}
  // The chip group or segmented control that holds the container, or null.
  static Selector* GruppeVon(const UIElement* container);
  UIElement* get_SelectionContainer() const override;
  void Select() override;
  void AddToSelection() override;
  void RemoveFromSelection() override;

 private:
  UIElement& Container() const;
  AutomationPeer& peer_;
};

class ChipAutomationPeer : public ToggleButtonAutomationPeer, public Gruppeneintrag {
  OSTREL_KLASSE(ChipAutomationPeer, ToggleButtonAutomationPeer)

 public:
  explicit ChipAutomationPeer(Chip* chip);
  // In a group a list item, else a toggle button while checkable, else a button.
  AutomationRolle GetRolle() const override;
  IMuster* GetPattern(PatternInterface art) override;
  std::int32_t GetPositionInSet() const override;
  std::int32_t GetSizeOfSet() const override;
};

class SegmentedControlItemAutomationPeer : public UIElementAutomationPeer, public Gruppeneintrag {
  OSTREL_KLASSE(SegmentedControlItemAutomationPeer, UIElementAutomationPeer)

 public:
  explicit SegmentedControlItemAutomationPeer(SegmentedControlItem* segment);
  AutomationRolle GetRolle() const override { return AutomationRolle::Optionsfeld; }
  AutomationZustand GetZustand() const override;
  IMuster* GetPattern(PatternInterface art) override;
  std::int32_t GetPositionInSet() const override;
  std::int32_t GetSizeOfSet() const override;
};

}  // namespace ostrel::ui
