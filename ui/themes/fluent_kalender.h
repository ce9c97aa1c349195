#pragma once
// The Fluent look of the calendar (the calendar, a further month, the day cells, the
// month/year cells and the navigation buttons) and of the date, date-and-time and time
// fields with their drop-down surfaces. The calendar and its buttons set the flags; the
// templates turn flags and pointer state into fills, rings and text colours. One theme
// flag, "Theme.KalenderZustandAlsRand", switches the whole calendar from hover and press
// fills to rings.
//
// The calendar control looks its month/year grid up as "PART_Raster" and its panel of
// further months as "PART_Monate"; the month block registers them under those names.

#include <memory>

#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {

// Built once for the process in this order; every theme shares its objects.
struct FluentKalenderTabelle {
  PinselUebergang KalenderUebergang;
  Eigenschaftsliste KalendertagZustaende;
  Eigenschaftsliste KalendertagSperrZustaende;
  Eigenschaftsliste KalenderknopfZustaende;
  ControlTemplatePtr KalenderknopfVorlage;
  ControlTemplatePtr CalendarDayButtonVorlage;
  ControlTemplatePtr CalendarVorlage;
  ControlTemplatePtr KalendermonatVorlage;
  StylePtr CalendarStil;
  StylePtr KalendermonatStil;
  StylePtr CalendarDayButtonStil;
  Eigenschaftsliste CalendarButtonZustaende;
  ControlTemplatePtr CalendarButtonVorlage;
  StylePtr CalendarButtonStil;
  ControlTemplatePtr DatePickerVorlage;
  StylePtr DatePickerStil;
  StylePtr SegmentfeldStil;
  Eigenschaftsliste DateTimePickerZustaende;
  ControlTemplatePtr DateTimePickerVorlage;
  StylePtr DateTimePickerStil;
  Eigenschaftsliste TimePickerZustaende;
  ControlTemplatePtr TimePickerVorlage;
  StylePtr TimePickerStil;
};

struct FluentKalender {
  static const FluentKalenderTabelle& Tabelle();

  // The hover/press brush of a calendar cell: pressed, else pointer over, else none.
  static graphics::BrushPtr UeberGedrueckt(const Control& c);
  // "Theme.KalenderRingDicke" (2) on every side; "Theme.KalenderZellRadius" (20) on
  // every corner; ring mode.
  static Thickness RingDicke(const Control& c);
  static CornerRadius ZellRadius(const Control& c);
  static bool RingModus(const Control& c);
  // The spin buttons' width: "Theme.DatumsfeldDrehknopfBreite" (24), kept in 12…64.
  static double DrehknopfBreite(const Control& c);
  // The time drop-down's width: "Theme.ZeitklappeBreite" (242), kept in 120…1000.
  static double ZeitklappeBreite(const Control& c);

  static std::shared_ptr<FrameworkElement> Kalender(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Monat(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Navigation(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Tag(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Zelle(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Datumsfeld(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> DatumZeitfeld(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Zeitfeld(VorlagenKontext& k);
};

}  // namespace ostrel::ui
