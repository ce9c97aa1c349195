#pragma once
// The peers of the calendar and its parts: the calendar as a selection container, its
// day and month/year grids as tables, week rows, weekday heads, navigation buttons and
// the cells, named by their dates. Nothing is kept but the owner; every answer is read
// from the calendar when asked.

#include "ui/controls/peers/befehl_peers.h"

namespace ostrel::ui {

class Calendar;
class Kalendergitter;
class Kalenderraster;
class Kalenderzeile;
class Kalenderkopf;
class Kalenderknopf;
class CalendarDayButton;
class CalendarButton;

class CalendarAutomationPeer : public UIElementAutomationPeer, public ISelectionProvider {
  OSTREL_KLASSE(CalendarAutomationPeer, UIElementAutomationPeer)

 public:
  explicit CalendarAutomationPeer(Calendar* kalender);
  // Its own name, else the displayed range.
  std::u16string GetName() const override;
  IMuster* GetPattern(PatternInterface art) override;
  bool get_CanSelectMultiple() const override;
  bool get_IsSelectionRequired() const override { return false; }
  std::vector<UIElement*> GetSelection() const override;
};

// A day grid (6 × 7) or a month/year grid (3 × 4).
class KalendergitterPeer : public UIElementAutomationPeer, public IGridProvider, public ITableProvider {
  OSTREL_KLASSE(KalendergitterPeer, UIElementAutomationPeer)

 public:
  explicit KalendergitterPeer(UIElement* tabelle);
  AutomationRolle GetRolle() const override { return AutomationRolle::Tabelle; }
  std::u16string GetName() const override;
  IMuster* GetPattern(PatternInterface art) override;
  std::int32_t get_RowCount() const override;
  std::int32_t get_ColumnCount() const override;
};

class KalenderzeilePeer : public UIElementAutomationPeer {
  OSTREL_KLASSE(KalenderzeilePeer, UIElementAutomationPeer)

 public:
  explicit KalenderzeilePeer(Kalenderzeile* zeile);
  AutomationRolle GetRolle() const override { return AutomationRolle::Tabellenzeile; }
  std::int32_t GetPositionInSet() const override;
  std::int32_t GetSizeOfSet() const override { return get_Owner() ? 6 : 0; }

 private:
  Kalenderzeile* zeile_;
};

class KalenderkopfPeer : public UIElementAutomationPeer {
  OSTREL_KLASSE(KalenderkopfPeer, UIElementAutomationPeer)

 public:
  explicit KalenderkopfPeer(Kalenderkopf* kopf);
  AutomationRolle GetRolle() const override { return AutomationRolle::Spaltenkopf; }
  // The full weekday name of its column.
  std::u16string GetName() const override;
  std::int32_t GetPositionInSet() const override;
  std::int32_t GetSizeOfSet() const override { return get_Owner() ? 7 : 0; }

 private:
  Kalenderkopf* kopf_;
};

class KalenderknopfPeer : public ButtonBaseAutomationPeer {
  OSTREL_KLASSE(KalenderknopfPeer, ButtonBaseAutomationPeer)

 public:
  explicit KalenderknopfPeer(Kalenderknopf* knopf);
  std::u16string GetName() const override;
  std::u16string GetHelpText() const override;

 private:
  Kalenderknopf* knopf_;
};

class CalendarDayButtonAutomationPeer : public ButtonBaseAutomationPeer,
                                        public IGridItemProvider,
                                        public ISelectionItemProvider,
                                        public ITableItemProvider {
  OSTREL_KLASSE(CalendarDayButtonAutomationPeer, ButtonBaseAutomationPeer)

 public:
  explicit CalendarDayButtonAutomationPeer(CalendarDayButton* tag);
  AutomationRolle GetRolle() const override { return AutomationRolle::Tabellenzelle; }
  // The date in the long-date pattern; "" without a calendar or a date.
  std::u16string GetName() const override;
  // The base help, then "Heute", "Nicht verfügbar" and, on a row's first cell while
  // week numbers show, "Kalenderwoche <n>", joined by "; ".
  std::u16string GetHelpText() const override;
  AutomationZustand GetZustand() const override;
  std::int32_t GetPositionInSet() const override { return get_Owner() ? get_Column() + 1 : 0; }
  std::int32_t GetSizeOfSet() const override { return get_Owner() ? 7 : 0; }
  IMuster* GetPattern(PatternInterface art) override;
  std::int32_t get_Row() const override;
  std::int32_t get_Column() const override;
  UIElement* get_ContainingGrid() const override;
  UIElement* get_SelectionContainer() const override;
  void Invoke() override;
  void Select() override;
  void AddToSelection() override;
  void RemoveFromSelection() override;

 private:
  void Waehle(std::string_view verb, void (Calendar::*tue)(const DateTime&));
  CalendarDayButton* tag_;
};

class CalendarButtonAutomationPeer : public ButtonBaseAutomationPeer,
                                     public IGridItemProvider,
                                     public ITableItemProvider {
  OSTREL_KLASSE(CalendarButtonAutomationPeer, ButtonBaseAutomationPeer)

 public:
  explicit CalendarButtonAutomationPeer(CalendarButton* knopf);
  AutomationRolle GetRolle() const override { return AutomationRolle::Tabellenzelle; }
  // Month and year in the year view, the year in the decade view.
  std::u16string GetName() const override;
  AutomationZustand GetZustand() const override;
  std::int32_t GetPositionInSet() const override { return get_Owner() ? get_Column() + 1 : 0; }
  std::int32_t GetSizeOfSet() const override { return get_Owner() ? 4 : 0; }
  IMuster* GetPattern(PatternInterface art) override;
  std::int32_t get_Row() const override;
  std::int32_t get_Column() const override;
  UIElement* get_ContainingGrid() const override;

 private:
  CalendarButton* knopf_;
};

}  // namespace ostrel::ui
