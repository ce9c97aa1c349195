#pragma once
// The peers of the list-like selectors (list box, tab control) and their item
// containers: a list is a selection container and a one-column grid and hands out the
// scroll provider of the viewer that holds its items; an item is a selection item, a
// cell in that column and a scroll item. Item actions go through the selector, as
// pointer and keyboard input do.

#include "ui/automation/automation_peer.h"

namespace ostrel::ui {

class Selector;
class TabControl;
class ListBoxItem;
class TabItem;

class SelectorAutomationPeer : public UIElementAutomationPeer, public ISelectionProvider, public IGridProvider {
  OSTREL_KLASSE(SelectorAutomationPeer, UIElementAutomationPeer)

 public:
  explicit SelectorAutomationPeer(Selector* selector);
  IMuster* GetPattern(PatternInterface art) override;
  AutomationZustand GetZustand() const override;
  bool get_CanSelectMultiple() const override;
  bool get_IsSelectionRequired() const override { return false; }
  // The realised selected containers, in panel order.
  std::vector<UIElement*> GetSelection() const override;
  std::int32_t get_RowCount() const override;
  std::int32_t get_ColumnCount() const override { return 1; }
};

class TabControlAutomationPeer : public SelectorAutomationPeer {
  OSTREL_KLASSE(TabControlAutomationPeer, SelectorAutomationPeer)

 public:
  explicit TabControlAutomationPeer(TabControl* tabs);
  bool get_IsSelectionRequired() const override { return true; }
};

class SelectorItemAutomationPeer : public UIElementAutomationPeer,
                                   public ISelectionItemProvider,
                                   public IGridItemProvider,
                                   public IScrollItemProvider {
  OSTREL_KLASSE(SelectorItemAutomationPeer, UIElementAutomationPeer)

 public:
  static constexpr const char* KeineListe = "Der Eintrag gehört zu keiner Liste.";
  static constexpr const char* NurEine = "Die Liste erlaubt nur eine Auswahl.";
  static constexpr const char* MussBleiben = "Hier muss ein Eintrag gewählt bleiben.";

  explicit SelectorItemAutomationPeer(UIElement* container);
  // The list box or tab control that owns the container, or null.
  Selector* get_Liste() const;

  IMuster* GetPattern(PatternInterface art) override;
  std::int32_t GetPositionInSet() const override { return get_Row() + 1; }
  std::int32_t GetSizeOfSet() const override;
  UIElement* get_SelectionContainer() const override;
  UIElement* get_ContainingGrid() const override { return get_SelectionContainer(); }
  std::int32_t get_Row() const override;
  std::int32_t get_Column() const override { return 0; }
  void Select() override;
  void AddToSelection() override;
  void RemoveFromSelection() override;
  void ScrollIntoView() override;

 private:
  Selector& Liste(UIElement& container) const;
};

class TabItemAutomationPeer : public SelectorItemAutomationPeer {
  OSTREL_KLASSE(TabItemAutomationPeer, SelectorItemAutomationPeer)

 public:
  explicit TabItemAutomationPeer(TabItem* tab);
  std::u16string GetName() const override;
};

}  // namespace ostrel::ui
