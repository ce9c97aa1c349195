#pragma once
// The elements a calendar builds into its template and then only rewrites: the day
// grid of a month and the month/year grid of the year and decade views (the two
// tables the accessibility layer walks), the week rows, the weekday heads, the frame
// of a further month, and the three button kinds (day, month/year, navigation).
//
// Every part points at its calendar without owning it; the calendar tells them when it
// releases its template or goes, and a part without a calendar does nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/control.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/uniform_grid.h"

namespace ostrel::ui {

class Calendar;
class Zelltext;

// The text last written into a cell: writing the same text again neither touches the
// cell nor makes it build its string (its text reader allocates).
struct Zellschrift {
  std::u16string Text;
  Zellschrift() { Text.reserve(24); }
  void Schreibe(Zelltext& zelle, std::u16string_view neu);
};

// A table of the calendar: 6 × 7 days of one month, or 3 × 4 months or years.
class IKalendertabelle {
 public:
  virtual ~IKalendertabelle() = default;
  virtual Calendar* get_Kalender() const noexcept = 0;
  virtual std::int32_t get_Zeilen() const noexcept = 0;
  virtual std::int32_t get_Spalten() const noexcept = 0;
};

class Kalendergitter : public StackPanel, public IKalendertabelle {
  OSTREL_KLASSE(Kalendergitter, StackPanel)

 public:
  Kalendergitter();
  Calendar* get_Kalender() const noexcept override { return kalender_; }
  std::int32_t get_Zeilen() const noexcept override { return 6; }
  std::int32_t get_Spalten() const noexcept override { return 7; }
  std::int32_t get_Block() const noexcept { return block_; }
  void Merke(Calendar* kalender, std::int32_t block) noexcept {
    kalender_ = kalender;
    block_ = block;
  }
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  Calendar* kalender_ = nullptr;
  std::int32_t block_ = 0;
};

class Kalenderraster : public UniformGrid, public IKalendertabelle {
  OSTREL_KLASSE(Kalenderraster, UniformGrid)

 public:
  Kalenderraster();
  Calendar* get_Kalender() const noexcept override { return kalender_; }
  std::int32_t get_Zeilen() const noexcept override { return 3; }
  std::int32_t get_Spalten() const noexcept override { return 4; }
  void Merke(Calendar* kalender) noexcept { kalender_ = kalender; }
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  Calendar* kalender_ = nullptr;
};

class Kalenderzeile : public UniformGrid {
  OSTREL_KLASSE(Kalenderzeile, UniformGrid)

 public:
  explicit Kalenderzeile(std::int32_t zeile = 0);
  std::int32_t get_Zeile() const noexcept { return zeile_; }
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  std::int32_t zeile_;
};

class Kalenderkopf : public Border {
  OSTREL_KLASSE(Kalenderkopf, Border)

 public:
  Kalenderkopf(Calendar* kalender = nullptr, std::int32_t spalte = 0);
  Calendar* get_Kalender() const noexcept { return kalender_; }
  std::int32_t get_Spalte() const noexcept { return spalte_; }
  void Vergiss() noexcept { kalender_ = nullptr; }
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  Calendar* kalender_;
  std::int32_t spalte_;
};

// The frame of a further month block; its template holds the same six parts as the
// calendar's first month.
class Kalendermonat : public Control {
  OSTREL_KLASSE(Kalendermonat, Control)

 public:
  Kalendermonat();
  Calendar* get_Kalender() const noexcept { return kalender_; }
  std::int32_t get_Block() const noexcept { return block_; }
  void Merke(Calendar* kalender, std::int32_t block) noexcept {
    kalender_ = kalender;
    block_ = block;
  }
  void OnApplyTemplate() override;

 private:
  Calendar* kalender_ = nullptr;
  std::int32_t block_ = 0;
};

class CalendarDayButton : public Button {
  OSTREL_KLASSE(CalendarDayButton, Button)

 public:
  static const OstrelPropertyKey<bool>* const IsTodayPropertyKey;
  static const OstrelPropertyKey<bool>* const IsSelectedPropertyKey;
  static const OstrelPropertyKey<bool>* const IsInactivePropertyKey;
  static const OstrelPropertyKey<bool>* const IsBlackedOutPropertyKey;
  static const OstrelPropertyKey<bool>* const IsHighlightedPropertyKey;
  static const OstrelPropertyKey<bool>* const IsBoldedPropertyKey;
  static const OstrelProperty<bool>* const IsTodayProperty;
  static const OstrelProperty<bool>* const IsSelectedProperty;
  static const OstrelProperty<bool>* const IsInactiveProperty;
  static const OstrelProperty<bool>* const IsBlackedOutProperty;
  static const OstrelProperty<bool>* const IsHighlightedProperty;
  static const OstrelProperty<bool>* const IsBoldedProperty;

  CalendarDayButton(Calendar* kalender, std::int32_t block, std::int32_t zelle, std::shared_ptr<Zelltext> text);

  // `text` null leaves the cell's text; `markierung` holds IsHighlighted in the low byte
  // and IsBolded in the high one.
  void Setze(bool inGebrauch, const DateTime& datum, const std::u16string* text, bool heute, bool gewaehlt,
             bool inaktiv, bool gesperrt, std::uint16_t markierung);
  void SetzeHeute(bool heute);

  Calendar* get_Kalender() const noexcept { return kalender_; }
  std::int32_t get_Block() const noexcept { return block_; }
  std::int32_t get_Zelle() const noexcept { return zelle_; }
  bool get_InGebrauch() const noexcept { return inGebrauch_; }
  const DateTime& get_Datum() const noexcept { return datum_; }
  const std::shared_ptr<Zelltext>& get_Text() const noexcept { return text_; }
  bool get_IsToday() const { return GetValue(IsTodayProperty); }
  bool get_IsSelected() const { return GetValue(IsSelectedProperty); }
  bool get_IsInactive() const { return GetValue(IsInactiveProperty); }
  bool get_IsBlackedOut() const { return GetValue(IsBlackedOutProperty); }
  bool get_IsHighlighted() const { return GetValue(IsHighlightedProperty); }
  bool get_IsBolded() const { return GetValue(IsBoldedProperty); }
  void Vergiss() noexcept { kalender_ = nullptr; }

  void OnClick() override;
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;
  // Without a theme's template: a ring in the text colour, 2 wide on a selected day and
  // 1 on today, and the days of the neighbouring months at half strength.
  ControlTemplatePtr get_StandardVorlage() const override;

 private:
  Calendar* kalender_;
  std::int32_t block_;
  std::int32_t zelle_;
  bool inGebrauch_ = false;
  DateTime datum_;
  std::shared_ptr<Zelltext> text_;
  const std::u16string* geschrieben_ = nullptr;
};

class CalendarButton : public Button {
  OSTREL_KLASSE(CalendarButton, Button)

 public:
  static const OstrelPropertyKey<bool>* const IsInactivePropertyKey;
  static const OstrelPropertyKey<bool>* const HasSelectedDaysPropertyKey;
  static const OstrelProperty<bool>* const IsInactiveProperty;
  static const OstrelProperty<bool>* const HasSelectedDaysProperty;

  CalendarButton(Calendar* kalender, std::int32_t index, std::shared_ptr<Zelltext> text);

  void Setze(bool inGebrauch, const DateTime& datum, std::u16string_view text, bool inaktiv, bool mitAuswahl,
             bool aktiv);

  Calendar* get_Kalender() const noexcept { return kalender_; }
  std::int32_t get_Index() const noexcept { return index_; }
  bool get_InGebrauch() const noexcept { return inGebrauch_; }
  const DateTime& get_Datum() const noexcept { return datum_; }
  const std::shared_ptr<Zelltext>& get_Text() const noexcept { return text_; }
  bool get_IsInactive() const { return GetValue(IsInactiveProperty); }
  bool get_HasSelectedDays() const { return GetValue(HasSelectedDaysProperty); }
  void Vergiss() noexcept { kalender_ = nullptr; }

  void OnClick() override;
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  Calendar* kalender_;
  std::int32_t index_;
  bool inGebrauch_ = false;
  DateTime datum_;
  std::shared_ptr<Zelltext> text_;
  Zellschrift schrift_;
};

// Kinds of the navigation buttons.
enum class Knopfart : std::int32_t { Keine = -1, Zurueck = 0, Vor = 1, Titel = 2, Heute = 3 };

class Kalenderknopf : public Button {
  OSTREL_KLASSE(Kalenderknopf, Button)

 public:
  Kalenderknopf() = default;
  Calendar* get_Kalender() const noexcept { return kalender_; }
  std::int32_t get_Block() const noexcept { return block_; }
  Knopfart get_Art() const noexcept { return art_; }
  void Merke(Calendar* kalender, Knopfart art, std::int32_t block) noexcept {
    kalender_ = kalender;
    art_ = art;
    block_ = block;
  }
  void Vergiss() noexcept { kalender_ = nullptr; }
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  Calendar* kalender_ = nullptr;
  Knopfart art_ = Knopfart::Keine;
  std::int32_t block_ = 0;
};

}  // namespace ostrel::ui
