// The pickers: their registrations and coercions, the drop-down builders' refusals, and
// what a user expects of them (the date shown and read back, the segment fields
// following the value, the drop-downs choosing).

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/ui/controls/dates/kalender_hilfe.h"
#include "ui/controls/content_control.h"
#include "ui/controls/dates/pickers.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/popup.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "base/text.h"

namespace ostrel::ui {
namespace {

template <class F>
std::string Fehlertext(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

struct Zeit {
  Zeitquelle vorher = DateTime::SetzeZeitquelle(&test::HeuteQuelle);
  Zeit() {
    setenv("TZ", "UTC", 1);
    tzset();
    test::HeuteTicks() = DateTime(2025, 6, 15, 10, 0, 0).get_Ticks();
  }
  ~Zeit() { DateTime::SetzeZeitquelle(vorher); }
};

TEST(Picker, NeuerDateTimePicker) {
  DateTimePicker p;
  EXPECT_EQ(p.get_Value(), DateTime(1753, 1, 1));
  EXPECT_EQ(p.GetValue(DateTimePicker::MinDateProperty), DateTime(1753, 1, 1));
  EXPECT_EQ(p.GetValue(DateTimePicker::MaxDateProperty), DateTime(9998, 12, 31));
  EXPECT_EQ(p.GetValue(DateTimePicker::FormatProperty), DateTimePickerFormat::Long);
  EXPECT_TRUE(p.GetValue(DateTimePicker::CheckedProperty));
  EXPECT_FALSE(p.GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(DatePicker().GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(TimePicker().GetValue(UIElement::FocusableProperty));
}

TEST(Picker, KoerzierungenDesDatePicker) {
  DatePicker p;
  p.SetValue(DatePicker::DisplayDateStartProperty, DateTime(2024, 5, 1));
  p.SetValue(DatePicker::DisplayDateProperty, DateTime(1, 1, 1));
  EXPECT_EQ(p.GetValue(DatePicker::DisplayDateProperty), DateTime(1, 1, 1));
  p.SetValue(DatePicker::DisplayDateProperty, DateTime(2024, 1, 1, 9, 0, 0));
  EXPECT_EQ(p.GetValue(DatePicker::DisplayDateProperty), DateTime(2024, 5, 1));
  p.set_SelectedDate(DateTime(2024, 4, 10, 8, 30, 0));
  EXPECT_EQ(p.get_SelectedDate(), DateTime(2024, 4, 10));
  p.SetValue(DatePicker::DisplayDateStartProperty, DateTime(2024, 6, 1, 12, 0, 0));
  EXPECT_EQ(p.GetValue(DatePicker::DisplayDateStartProperty), DateTime(2024, 4, 10));
  p.SetValue(DatePicker::DisplayDateEndProperty, DateTime(2024, 1, 1, 7, 0, 0));
  EXPECT_EQ(p.GetValue(DatePicker::DisplayDateEndProperty), DateTime(2024, 4, 10));
  p.SetValue(DatePicker::TextProperty, std::nullopt);
  EXPECT_EQ(p.GetValue(DatePicker::TextProperty), std::optional<std::u16string>(u""));
  p.SetValue(UIElement::IsEnabledProperty, false);
  p.SetValue(DatePicker::IsDropDownOpenProperty, true);
  EXPECT_FALSE(p.GetValue(DatePicker::IsDropDownOpenProperty));
}

TEST(Picker, KoerzierungenDerZeitfelder) {
  TimePicker t;
  struct Fall {
    std::optional<std::u16string> uhr;
    std::int32_t schritt;
    std::optional<std::u16string> uhrDanach;
    std::int32_t schrittDanach;
  };
  const Fall faelle[] = {{u"24HourClock", 30, u"24HourClock", 30},
                         {u"12HourClock", 59, u"12HourClock", 59},
                         {u"Sonnenuhr", 0, std::nullopt, 1},
                         {std::nullopt, 60, std::nullopt, 1}};
  for (const auto& f : faelle) {
    t.SetValue(TimePicker::ClockIdentifierProperty, f.uhr);
    t.SetValue(TimePicker::MinuteIncrementProperty, f.schritt);
    EXPECT_EQ(t.GetValue(TimePicker::ClockIdentifierProperty), f.uhrDanach);
    EXPECT_EQ(t.GetValue(TimePicker::MinuteIncrementProperty), f.schrittDanach);
  }
  struct Dauer {
    std::int64_t ticks;
    bool gilt;
  };
  for (const Dauer d : {Dauer{0, true}, Dauer{TicksProTag - 1, true}, Dauer{TicksProTag, false}, Dauer{-1, false}}) {
    EXPECT_EQ(TimePicker::Gilt(Zeitspanne(d.ticks)), d.gilt) << d.ticks;
    t.set_SelectedTime(Zeitspanne(d.ticks));
    EXPECT_EQ(t.get_SelectedTime().has_value(), d.gilt) << d.ticks;
  }
  DateTimePicker p;
  p.SetValue(DateTimePicker::FormatProperty, static_cast<DateTimePickerFormat>(3));
  EXPECT_EQ(p.GetValue(DateTimePicker::FormatProperty), DateTimePickerFormat::Long);
  p.SetValue(DateTimePicker::CustomFormatProperty, std::u16string(200, u'd'));
  EXPECT_EQ(p.GetValue(DateTimePicker::CustomFormatProperty)->size(), 128u);
}

TEST(Picker, UngueltigeWerteWerdenAbgewiesen) {
  DatePicker d;
  DateTimePicker p;
  EXPECT_NE(Fehlertext([&] { d.SetValue(DatePicker::FirstDayOfWeekProperty, static_cast<DayOfWeek>(7)); }),
            "(kein Fehler)");
  EXPECT_NE(Fehlertext([&] { d.SetValue(DatePicker::SelectedDateFormatProperty, static_cast<DatePickerFormat>(3)); }),
            "(kein Fehler)");
  EXPECT_NE(Fehlertext([&] { p.SetValue(DateTimePicker::DropDownAlignProperty, static_cast<LeftRightAlignment>(2)); }),
            "(kein Fehler)");
  EXPECT_EQ(d.GetValue(DatePicker::SelectedDateFormatProperty), DatePickerFormat::Short);
}

TEST(Picker, KlappenPruefenIhrenKontext) {
  auto fremd = std::make_shared<ContentControl>();
  auto k = VorlagenKontext::Neu(*fremd);
  struct Fall {
    const char* name;
    std::function<void(VorlagenKontext*)> baue;
    std::string meldung;
  };
  const Fall faelle[] = {
      {"DatePicker", [](VorlagenKontext* x) { DatePicker::Klappe(x, nullptr); },
       "Die Klappe baut sich nur in der Vorlage eines DatePicker."},
      {"DateTimePicker", [](VorlagenKontext* x) { DateTimePicker::Klappe(x, nullptr); },
       "Die Klappe baut sich nur in der Vorlage eines DateTimePicker."},
      {"TimePicker", [](VorlagenKontext* x) { TimePicker::Klappe(x, nullptr); },
       "Die Klappe baut sich nur in der Vorlage eines TimePicker."},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Fehlertext([&] { f.baue(k.get()); }), f.meldung) << f.name;
    try {
      f.baue(nullptr);
      ADD_FAILURE() << f.name;
    } catch (const NullArgumentFehler& e) {
      EXPECT_NE(std::string(e.what()).find("„k“"), std::string::npos) << f.name << ": " << e.what();
    }
  }
}

struct DatumsProbe : Zeit {
  std::shared_ptr<DatePicker> p = std::make_shared<DatePicker>();
  std::unique_ptr<test::Fensterbank> bank;
  DatumsProbe() {
    p->SetValue(DatePicker::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
    bank = std::make_unique<test::Fensterbank>(p, 240, 40);
  }
  std::optional<std::u16string> Fehler() const {
    return p->get_Textfeld()->GetValue(Validation::FehlerProperty);
  }
};

TEST(DatePicker, ZeigtUndLiestDasDatum) {
  DatumsProbe d;
  ASSERT_NE(d.p->get_Textfeld(), nullptr);
  ASSERT_NE(d.p->get_Kalender(), nullptr);
  d.p->set_SelectedDate(DateTime(2024, 3, 5));
  EXPECT_EQ(d.p->get_Textfeld()->get_Text(), u"05.03.2024");
  d.p->SetValue(DatePicker::SelectedDateFormatProperty, DatePickerFormat::Long);
  EXPECT_EQ(d.p->get_Text(), u"Dienstag, 5. März 2024");
  d.p->SetValue(DatePicker::SelectedDateFormatProperty, DatePickerFormat::Short);
  d.p->SetValue(DatePicker::DisplayDateStartProperty, DateTime(1990, 1, 1));
  d.p->SetValue(DatePicker::IstGesperrtProperty, std::make_shared<const std::function<bool(const DateTime&)>>(
                                                    [](const DateTime& t) { return t.get_Day() == 13; }));
  struct Fall {
    std::u16string text;
    std::optional<DateTime> datum;
    std::optional<std::u16string> fehler;
  };
  const Fall faelle[] = {
      {u"7.4.24", DateTime(2024, 4, 7), std::nullopt},
      {u"07042030", DateTime(2030, 4, 7), std::nullopt},
      {u"1. Februar 99", DateTime(1999, 2, 1), std::nullopt},
      {u"Blumenkohl", DateTime(1999, 2, 1), u"Das Datum ist nicht lesbar."},
      {u"1.1.1989", DateTime(1999, 2, 1), u"Das Datum liegt ausserhalb des erlaubten Bereichs."},
      {u"13.5.2024", DateTime(1999, 2, 1), u"Dieses Datum ist nicht wählbar."},
      {u"", std::nullopt, std::nullopt},
  };
  for (const auto& f : faelle) {
    d.p->get_Textfeld()->SetValue(TextBox::TextProperty, f.text);
    EXPECT_EQ(d.p->get_Text(), f.text);
    d.p->LiesText();
    EXPECT_EQ(d.p->get_SelectedDate(), f.datum) << Utf16ZuUtf8(f.text);
    EXPECT_EQ(d.Fehler(), f.fehler) << Utf16ZuUtf8(f.text);
  }
}

TEST(DatePicker, KalenderWahlSetztUndSchliesst) {
  DatumsProbe d;
  d.p->set_SelectedDate(DateTime(2024, 3, 5));
  d.p->SetValue(DatePicker::IsDropDownOpenProperty, true);
  auto& k = *d.p->get_Kalender();
  FrameworkElement::WendeThemeStilAn(k, k.get_WirksamesTheme());
  k.ApplyTemplate();
  EXPECT_EQ(k.get_DisplayDate(), DateTime(2024, 3, 5));
  EXPECT_EQ(k.get_SelectedDate(), DateTime(2024, 3, 5));
  CalendarDayButton* ziel = nullptr;
  for (const auto& t : k.get_Monatsbloecke().at(0).Tage) {
    if (t->get_InGebrauch() && t->get_Datum() == DateTime(2024, 3, 21)) ziel = t.get();
  }
  ASSERT_NE(ziel, nullptr);
  ziel->OnClick();
  EXPECT_EQ(d.p->get_SelectedDate(), DateTime(2024, 3, 21));
  EXPECT_EQ(d.p->get_Text(), u"21.03.2024");
  EXPECT_FALSE(d.p->GetValue(DatePicker::IsDropDownOpenProperty));
}

TEST(DatePicker, PlatzhalterFolgtTextUndFokus) {
  DatumsProbe d;
  d.p->SetValue(DatePicker::PlaceholderTextProperty, std::u16string(u"Datum wählen"));
  EXPECT_EQ(d.p->GetValue(DatePicker::PlatzhalterAnzeigeProperty), std::optional<std::u16string>(u"Datum wählen"));
  auto platz = d.p->GetTemplateChild<TextBlock>(u"PART_Platzhalter");
  ASSERT_NE(platz, nullptr);
  EXPECT_EQ(platz->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  d.p->set_SelectedDate(DateTime(2024, 3, 5));
  EXPECT_NE(platz->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  d.p->set_SelectedDate(std::nullopt);
  d.p->get_Textfeld()->Focus();
  EXPECT_TRUE(d.p->GetValue(DatePicker::TextfeldFokusProperty));
  EXPECT_NE(platz->GetValue(Visual::VisibilityProperty), Visibility::Visible);
}

TEST(DateTimePicker, FeldFolgtWertFormatUndHaken) {
  Zeit z;
  auto p = std::make_shared<DateTimePicker>();
  p->SetValue(DateTimePicker::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
  test::Fensterbank bank(p, 400, 40);
  auto& f = *p->get_Feld();
  p->set_Value(DateTime(2024, 3, 5, 14, 30, 0));
  EXPECT_EQ(f.get_Wert(), DateTime(2024, 3, 5, 14, 30, 0));
  struct Fall {
    DateTimePickerFormat format;
    std::u16string muster;
  };
  const auto& de = *Kalenderformat::StandardFuer(u"de");
  for (const Fall& c : {Fall{DateTimePickerFormat::Long, de.get_LangesDatum()},
                        Fall{DateTimePickerFormat::Short, de.get_KurzesDatum()},
                        Fall{DateTimePickerFormat::Time, de.get_LangeZeit()}}) {
    p->SetValue(DateTimePicker::FormatProperty, c.format);
    EXPECT_EQ(f.get_WirksamesMuster(), c.muster);
  }
  p->SetValue(DateTimePicker::CustomFormatProperty, std::u16string(u"yyyy-MM-dd HH:mm"));
  p->SetValue(DateTimePicker::FormatProperty, DateTimePickerFormat::Custom);
  EXPECT_EQ(f.get_WirksamesMuster(), u"yyyy-MM-dd HH:mm");
  EXPECT_EQ(f.TextVon(0), u"2024");
  // Typing changes the value; the value stays within MinDate … MaxDate.
  f.SetzeSegment(0, 2031);
  EXPECT_EQ(p->get_Value(), DateTime(2031, 3, 5, 14, 30, 0));
  p->SetValue(DateTimePicker::MaxDateProperty, DateTime(2030, 12, 31));
  EXPECT_EQ(p->get_Value(), DateTime(2030, 12, 31));
  // Up and down step the active part.
  f.Aktiviere(2);
  p->Schritt(-1);
  EXPECT_EQ(p->get_Value().get_Month(), 11);
  // Unchecked, the field is locked.
  p->SetValue(DateTimePicker::ShowCheckBoxProperty, true);
  p->SetValue(DateTimePicker::CheckedProperty, false);
  EXPECT_TRUE(f.get_Gesperrt());
  p->Schritt(1);
  EXPECT_EQ(p->get_Value().get_Month(), 11);
  p->SetValue(DateTimePicker::CheckedProperty, true);
  EXPECT_FALSE(f.get_Gesperrt());
}

TEST(TimePicker, FeldUndListe) {
  Zeit z;
  auto t = std::make_shared<TimePicker>();
  t->SetValue(TimePicker::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
  test::Fensterbank bank(t, 300, 40);
  auto& f = *t->get_Feld();
  EXPECT_TRUE(f.get_Leer());
  EXPECT_EQ(f.get_WirksamesMuster(), u"HH:mm");
  t->set_SelectedTime(Zeitspanne::AusMinuten(21 * 60 + 7));
  EXPECT_FALSE(f.get_Leer());
  EXPECT_EQ(f.TextVon(0), u"21");
  t->SetValue(TimePicker::ClockIdentifierProperty, std::u16string(u"12HourClock"));
  t->SetValue(TimePicker::UseSecondsProperty, true);
  EXPECT_EQ(f.get_WirksamesMuster(), u"h:mm:ss tt");
  EXPECT_EQ(f.TextVon(0), u"9");
  f.SetzeSegment(2, 30);
  EXPECT_EQ(t->get_SelectedTime(), Zeitspanne::AusMinuten(21 * 60 + 30));
  t->SetValue(TimePicker::MinuteIncrementProperty, 30);
  auto& liste = *t->get_Liste();
  ASSERT_EQ(liste.get_Items().get_Count(), 48);
  t->SetValue(TimePicker::IsDropDownOpenProperty, true);
  liste.set_SelectedIndex(3);
  EXPECT_EQ(t->get_SelectedTime(), Zeitspanne::AusMinuten(90));
  EXPECT_FALSE(t->GetValue(TimePicker::IsDropDownOpenProperty));
}

}  // namespace
}  // namespace ostrel::ui
