#pragma once
// The three pickers: DatePicker (a date typed into a text box or chosen from a
// drop-down calendar), DateTimePicker (a date and time in a segment field, with an
// optional check box, up and down buttons and a drop-down calendar) and TimePicker (a
// time of day in a segment field with a drop-down list of times).
//
// Each builds its drop-down through its static Klappe, which a theme's template calls
// with a themed surface and the default template with none.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/ereignis.h"
#include "base/zeit.h"
#include "ui/controls/control.h"
#include "ui/controls/dates/calendar.h"
#include "ui/controls/dates/kalenderformat.h"

namespace ostrel::ui {

class Border;
class Popup;
class Segmentfeld;
class TextBox;
class ListBox;
class ToggleButton;

enum class DatePickerFormat : std::uint8_t { Long = 0, Short = 1, Custom = 2 };
std::string_view NameVon(DatePickerFormat f) noexcept;
enum class DateTimePickerFormat : std::uint8_t { Long = 1, Short = 2, Time = 4, Custom = 8 };
std::string_view NameVon(DateTimePickerFormat f) noexcept;
enum class LeftRightAlignment : std::uint8_t { Left = 0, Right = 1 };
std::string_view NameVon(LeftRightAlignment a) noexcept;

class DatePicker : public Control {
  OSTREL_KLASSE(DatePicker, Control)

 public:
  static OstrelProperty<std::optional<DateTime>>* const SelectedDateProperty;
  static OstrelProperty<DateTime>* const DisplayDateProperty;
  static OstrelProperty<std::optional<DateTime>>* const DisplayDateStartProperty;
  static OstrelProperty<std::optional<DateTime>>* const DisplayDateEndProperty;
  static OstrelProperty<bool>* const IsDropDownOpenProperty;
  static OstrelProperty<bool>* const IsTodayHighlightedProperty;
  static OstrelProperty<std::optional<DayOfWeek>>* const FirstDayOfWeekProperty;
  static OstrelProperty<DatePickerFormat>* const SelectedDateFormatProperty;
  static OstrelProperty<std::optional<std::u16string>>* const CustomDateFormatProperty;
  static OstrelProperty<std::optional<std::u16string>>* const PlaceholderTextProperty;
  static OstrelProperty<std::optional<std::u16string>>* const TextProperty;
  static OstrelProperty<std::shared_ptr<const Kalenderformat>>* const KalenderformatProperty;
  static OstrelProperty<Sperrfunktion>* const IstGesperrtProperty;
  static const OstrelPropertyKey<bool>* const TextfeldFokusPropertyKey;
  static const OstrelProperty<bool>* const TextfeldFokusProperty;
  static const OstrelPropertyKey<std::optional<std::u16string>>* const PlatzhalterAnzeigePropertyKey;
  static const OstrelProperty<std::optional<std::u16string>>* const PlatzhalterAnzeigeProperty;
  static RoutedEvent<RoutedEventArgs>* const SelectedDateChangedEvent;

  DatePicker();

  std::optional<DateTime> get_SelectedDate() const { return GetValue(SelectedDateProperty); }
  void set_SelectedDate(std::optional<DateTime> d) { SetValue(SelectedDateProperty, d); }
  std::u16string get_Text() const { return GetValue(TextProperty).value_or(u""); }
  const Kalenderformat& get_WirksamesFormat() const;
  // The pattern of SelectedDateFormat (CustomDateFormat when Custom and set).
  std::u16string get_Muster() const;

  // Reads the text box: an empty text clears the date, a readable date in range that is
  // not blocked becomes SelectedDate, anything else is marked through Validation.
  void LiesText();

  // The drop-down: a Calendar "PART_Kalender" in the surface (a Border bound to the
  // control's background and border when none is given) in a Popup "PART_Popup".
  static std::shared_ptr<Popup> Klappe(VorlagenKontext* k, std::shared_ptr<Border> flaeche);

  ControlTemplatePtr get_StandardVorlage() const override;
  void OnApplyTemplate() override;

  const std::shared_ptr<TextBox>& get_Textfeld() const noexcept { return text_; }
  const std::shared_ptr<Calendar>& get_Kalender() const noexcept { return kalender_; }

 private:
  void ZeigeDatum();
  void KalenderAbgleich();

  std::shared_ptr<TextBox> text_;
  std::shared_ptr<Calendar> kalender_;
  std::shared_ptr<Popup> popup_;
  Abo zu_;
  bool schreibt_ = false;
};

class DateTimePicker : public Control {
  OSTREL_KLASSE(DateTimePicker, Control)

 public:
  static constexpr std::size_t HoechstesMuster = 128;

  static OstrelProperty<DateTime>* const ValueProperty;
  static OstrelProperty<DateTime>* const MinDateProperty;
  static OstrelProperty<DateTime>* const MaxDateProperty;
  static OstrelProperty<DateTimePickerFormat>* const FormatProperty;
  static OstrelProperty<std::optional<std::u16string>>* const CustomFormatProperty;
  static OstrelProperty<bool>* const ShowCheckBoxProperty;
  static OstrelProperty<bool>* const CheckedProperty;
  static OstrelProperty<bool>* const ErlaubeTagesendeProperty;
  static OstrelProperty<bool>* const ShowUpDownProperty;
  static OstrelProperty<LeftRightAlignment>* const DropDownAlignProperty;
  static OstrelProperty<std::shared_ptr<const Kalenderformat>>* const KalenderformatProperty;
  static const OstrelPropertyKey<bool>* const SegmentFokusPropertyKey;
  static const OstrelProperty<bool>* const SegmentFokusProperty;

  DateTimePicker();

  DateTime get_Value() const { return GetValue(ValueProperty); }
  void set_Value(const DateTime& d) { SetValue(ValueProperty, d); }
  const Kalenderformat& get_WirksamesFormat() const;
  std::u16string get_Muster() const;
  // One step of the field's active part (the up and down buttons).
  void Schritt(std::int32_t richtung);

  static std::shared_ptr<Popup> Klappe(VorlagenKontext* k, std::shared_ptr<Border> flaeche);

  ControlTemplatePtr get_StandardVorlage() const override;
  void OnApplyTemplate() override;

  const std::shared_ptr<Segmentfeld>& get_Feld() const noexcept { return feld_; }
  const std::shared_ptr<Calendar>& get_Kalender() const noexcept { return kalender_; }

 private:
  void Verbinde();

  std::shared_ptr<Segmentfeld> feld_;
  std::shared_ptr<Calendar> kalender_;
  std::shared_ptr<Popup> popup_;
  bool schreibt_ = false;
};

class TimePicker : public Control {
  OSTREL_KLASSE(TimePicker, Control)

 public:
  static OstrelProperty<std::optional<Zeitspanne>>* const SelectedTimeProperty;
  static OstrelProperty<std::optional<std::u16string>>* const ClockIdentifierProperty;
  static OstrelProperty<std::int32_t>* const MinuteIncrementProperty;
  static OstrelProperty<bool>* const UseSecondsProperty;
  static OstrelProperty<std::optional<std::u16string>>* const PlaceholderTextProperty;
  static OstrelProperty<bool>* const IsDropDownOpenProperty;
  static OstrelProperty<std::shared_ptr<const Kalenderformat>>* const KalenderformatProperty;
  static const OstrelPropertyKey<bool>* const SegmentFokusPropertyKey;
  static const OstrelProperty<bool>* const SegmentFokusProperty;

  TimePicker();

  // From 0 inclusive to one day exclusive.
  static bool Gilt(const Zeitspanne& dauer) noexcept;

  std::optional<Zeitspanne> get_SelectedTime() const { return GetValue(SelectedTimeProperty); }
  void set_SelectedTime(std::optional<Zeitspanne> t) { SetValue(SelectedTimeProperty, t); }
  const Kalenderformat& get_WirksamesFormat() const;
  // "HH:mm", "H:mm:ss", "h:mm tt" … by the clock, the seconds and the format.
  std::u16string get_Muster() const;

  // The drop-down: a ListBox "PART_Zeiten" of the times in MinuteIncrement steps. On
  // opening, the row of SelectedTime (the step at or before it) is marked and shown and
  // the list takes the focus; moving the mark chooses nothing. A click or Enter on a row,
  // the marked one included, sets SelectedTime and closes; Escape closes unchanged.
  static std::shared_ptr<Popup> Klappe(VorlagenKontext* k, std::shared_ptr<Border> flaeche);

  ControlTemplatePtr get_StandardVorlage() const override;
  void OnApplyTemplate() override;

  const std::shared_ptr<Segmentfeld>& get_Feld() const noexcept { return feld_; }
  const std::shared_ptr<ListBox>& get_Liste() const noexcept { return liste_; }

 private:
  void Verbinde();
  void FuelleListe();
  // The list row of SelectedTime: the step at or before it, -1 without a time.
  std::int32_t ZeileDerZeit() const;
  void Aufgeklappt();
  void Zugeklappt();
  void WaehleZeile(std::int32_t zeile);

  std::shared_ptr<Segmentfeld> feld_;
  std::shared_ptr<ListBox> liste_;
  std::shared_ptr<Popup> popup_;
  Abo auf_, zu_;
  bool schreibt_ = false;
};

}  // namespace ostrel::ui
