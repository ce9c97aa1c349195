// The pickers: their registrations and coercions, the drop-down builders' refusals, and
// what a user expects of them (the date shown and read back, the segment fields
// following the value, the drop-downs choosing).

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/ui/controls/dates/kalender_hilfe.h"
#include "ui/controls/content_control.h"
#include "ui/controls/dates/pickers.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/controls/button.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/popup.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "base/text.h"

namespace ostrel::ui {
namespace {

// Returns the message of what f throws, or a fixed text when it returns normally, so that a
// missing error can be compared like a message. Something thrown that is not a std::exception
// passes through to the test.
template <class F>
std::string Fehlertext(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

// Fixes the clock for one test at 15 June 2025, 10:00 UTC. A test keeps it, or a fixture derived
// from it, alive for as long as its pickers may ask for today.
struct Zeit {
  // Runs before the constructor body and keeps the previous source, which the destructor puts
  // back.
  Zeitquelle vorher = DateTime::SetzeZeitquelle(&test::HeuteQuelle);
  Zeit() {
    setenv("TZ", "UTC", 1);
    // The C library takes over a changed TZ only when told to.
    tzset();
    test::HeuteTicks() = DateTime(2025, 6, 15, 10, 0, 0).get_Ticks();
  }
  ~Zeit() { DateTime::SetzeZeitquelle(vorher); }
};

TEST(Picker, NeuerDateTimePicker) {
  DateTimePicker p;
  // Without a set value the picker stands at its MinDate.
  EXPECT_EQ(p.get_Value(), DateTime(1753, 1, 1));
  EXPECT_EQ(p.GetValue(DateTimePicker::MinDateProperty), DateTime(1753, 1, 1));
  EXPECT_EQ(p.GetValue(DateTimePicker::MaxDateProperty), DateTime(9998, 12, 31));
  EXPECT_EQ(p.GetValue(DateTimePicker::FormatProperty), DateTimePickerFormat::Long);
  EXPECT_TRUE(p.GetValue(DateTimePicker::CheckedProperty));
  // The pickers themselves take no focus; the tests below focus the text or segment field inside
  // them.
  EXPECT_FALSE(p.GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(DatePicker().GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(TimePicker().GetValue(UIElement::FocusableProperty));
}

// The steps build on one another: each coercion depends on the values set before it, so their
// order must stay.
TEST(Picker, KoerzierungenDesDatePicker) {
  DatePicker p;
  p.SetValue(DatePicker::DisplayDateStartProperty, DateTime(2024, 5, 1));
  p.SetValue(DatePicker::DisplayDateProperty, DateTime(1, 1, 1));
  // 1 January of year 1 passes unchanged although it lies before the start of the range; the
  // January date in the next step is raised to the start.
  EXPECT_EQ(p.GetValue(DatePicker::DisplayDateProperty), DateTime(1, 1, 1));
  p.SetValue(DatePicker::DisplayDateProperty, DateTime(2024, 1, 1, 9, 0, 0));
  EXPECT_EQ(p.GetValue(DatePicker::DisplayDateProperty), DateTime(2024, 5, 1));
  p.set_SelectedDate(DateTime(2024, 4, 10, 8, 30, 0));
  // The time of day is cut off, but the date is not moved into the range: 10 April stays although
  // the range begins on 1 May.
  EXPECT_EQ(p.get_SelectedDate(), DateTime(2024, 4, 10));
  p.SetValue(DatePicker::DisplayDateStartProperty, DateTime(2024, 6, 1, 12, 0, 0));
  // The range gives way to the selection: a start of 1 June would exclude the selected 10 April,
  // so the start is pulled back to that day.
  EXPECT_EQ(p.GetValue(DatePicker::DisplayDateStartProperty), DateTime(2024, 4, 10));
  p.SetValue(DatePicker::DisplayDateEndProperty, DateTime(2024, 1, 1, 7, 0, 0));
  // The same from the other side: an end in January is raised to 10 April, where the start and the
  // selection stand.
  EXPECT_EQ(p.GetValue(DatePicker::DisplayDateEndProperty), DateTime(2024, 4, 10));
  p.SetValue(DatePicker::TextProperty, std::nullopt);
  // A missing text is stored as an empty one.
  EXPECT_EQ(p.GetValue(DatePicker::TextProperty), std::optional<std::u16string>(u""));
  p.SetValue(UIElement::IsEnabledProperty, false);
  p.SetValue(DatePicker::IsDropDownOpenProperty, true);
  // A disabled picker cannot be opened; the request is coerced to false without an error.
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
  // An unknown clock name becomes no name at all. A step outside 1 to 59 becomes 1 rather than the
  // nearest valid step, so 60 gives 1, not 59.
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
  // A time of day runs from 0 up to, but not including, a full day.
  for (const Dauer d : {Dauer{0, true}, Dauer{TicksProTag - 1, true}, Dauer{TicksProTag, false}, Dauer{-1, false}}) {
    EXPECT_EQ(TimePicker::Gilt(Zeitspanne(d.ticks)), d.gilt) << d.ticks;
    t.set_SelectedTime(Zeitspanne(d.ticks));
    // An invalid time leaves the picker without a time. It does not keep the old one: the last
    // valid value stood there just before the full day was set.
    EXPECT_EQ(t.get_SelectedTime().has_value(), d.gilt) << d.ticks;
  }
  DateTimePicker p;
  p.SetValue(DateTimePicker::FormatProperty, static_cast<DateTimePickerFormat>(3));
  // This enum falls back to Long without an error, unlike those in the next test, whose bad values
  // throw.
  EXPECT_EQ(p.GetValue(DateTimePicker::FormatProperty), DateTimePickerFormat::Long);
  p.SetValue(DateTimePicker::CustomFormatProperty, std::u16string(200, u'd'));
  // 128 is also the number of pattern characters Formatiere takes into account.
  EXPECT_EQ(p.GetValue(DateTimePicker::CustomFormatProperty)->size(), 128u);
}

TEST(Picker, UngueltigeWerteWerdenAbgewiesen) {
  DatePicker d;
  DateTimePicker p;
  // The casts make numbers the enums do not define. The test only asks that SetValue throws, not
  // with which words.
  EXPECT_NE(Fehlertext([&] { d.SetValue(DatePicker::FirstDayOfWeekProperty, static_cast<DayOfWeek>(7)); }),
            "(kein Fehler)");
  EXPECT_NE(Fehlertext([&] { d.SetValue(DatePicker::SelectedDateFormatProperty, static_cast<DatePickerFormat>(3)); }),
            "(kein Fehler)");
  EXPECT_NE(Fehlertext([&] { p.SetValue(DateTimePicker::DropDownAlignProperty, static_cast<LeftRightAlignment>(2)); }),
            "(kein Fehler)");
  // A refused value leaves the property as it was.
  EXPECT_EQ(d.GetValue(DatePicker::SelectedDateFormatProperty), DatePickerFormat::Short);
}

TEST(Picker, KlappenPruefenIhrenKontext) {
  // A control that is none of the pickers. The context made for it is valid in itself but has the
  // wrong owner for each of the three builders.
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
    // Without a context the builder must report the null argument by its parameter name k, before
    // it can ask for the owner. Another type of exception is not caught here and fails the test.
    try {
      f.baue(nullptr);
      ADD_FAILURE() << f.name;
    } catch (const NullArgumentFehler& e) {
      EXPECT_NE(std::string(e.what()).find("„k“"), std::string::npos) << f.name << ": " << e.what();
    }
  }
}

// A date picker in a window of its own. The clock is a base class, so it is set before the picker
// is built and put back only after picker and window are gone.
struct DatumsProbe : Zeit {
  std::shared_ptr<DatePicker> p = std::make_shared<DatePicker>();
  std::unique_ptr<test::Fensterbank> bank;
  DatumsProbe() {
    // Set before the window is built, so that the picker is never shown in another language.
    p->SetValue(DatePicker::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
    bank = std::make_unique<test::Fensterbank>(p, 240, 40);
  }
  // A reading error is attached to the inner text field, not to the picker.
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
  // Back to the short form, because the rows below type dates in that field order.
  d.p->SetValue(DatePicker::SelectedDateFormatProperty, DatePickerFormat::Short);
  d.p->SetValue(DatePicker::DisplayDateStartProperty, DateTime(1990, 1, 1));
  d.p->SetValue(DatePicker::IstGesperrtProperty, std::make_shared<const std::function<bool(const DateTime&)>>(
                                                    [](const DateTime& t) { return t.get_Day() == 13; }));
  struct Fall {
    std::u16string text;
    std::optional<DateTime> datum;
    std::optional<std::u16string> fehler;
  };
  // The rows run in order on one picker, and refused text leaves the last accepted date in place:
  // 1 February 1999 survives three refusals. The year 99 is 1999 because the window for two-digit
  // years begins in 1945 with this clock. The empty text at the end clears both the date and the
  // error.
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
    // The picker's text follows the field at once, even when it is unreadable; the date is checked
    // only after LiesText.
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
  // No layout pass has run since the drop-down opened, so the test applies style and template by
  // hand before it reads the month blocks.
  FrameworkElement::WendeThemeStilAn(k, k.get_WirksamesTheme());
  k.ApplyTemplate();
  // Opening takes the calendar to the selected date, not to today in June 2025.
  EXPECT_EQ(k.get_DisplayDate(), DateTime(2024, 3, 5));
  EXPECT_EQ(k.get_SelectedDate(), DateTime(2024, 3, 5));
  CalendarDayButton* ziel = nullptr;
  for (const auto& t : k.get_Monatsbloecke().at(0).Tage) {
    // Buttons not in use are skipped, since their date says nothing about what is shown. The
    // pointer is only borrowed; the block goes on owning the button.
    if (t->get_InGebrauch() && t->get_Datum() == DateTime(2024, 3, 21)) ziel = t.get();
  }
  ASSERT_NE(ziel, nullptr);
  // One click has to do three things: set the date, rewrite the text and close the drop-down.
  ziel->OnClick();
  EXPECT_EQ(d.p->get_SelectedDate(), DateTime(2024, 3, 21));
  EXPECT_EQ(d.p->get_Text(), u"21.03.2024");
  EXPECT_FALSE(d.p->GetValue(DatePicker::IsDropDownOpenProperty));
  // Escape closes the drop-down by itself; the property follows, so one click opens again.
  d.p->SetValue(DatePicker::IsDropDownOpenProperty, true);
  d.bank->Layout();
  d.bank->Taste(Key::Escape);
  EXPECT_FALSE(d.p->GetValue(DatePicker::IsDropDownOpenProperty));
  EXPECT_FALSE(d.p->GetTemplateChild<Popup>(u"PART_Popup")->get_IsOpen());
  d.p->GetTemplateChild<Button>(u"PART_Knopf")->OnClick();
  EXPECT_TRUE(d.p->GetTemplateChild<Popup>(u"PART_Popup")->get_IsOpen());
}

TEST(DatePicker, PlatzhalterFolgtTextUndFokus) {
  DatumsProbe d;
  d.p->SetValue(DatePicker::PlaceholderTextProperty, std::u16string(u"Datum wählen"));
  EXPECT_EQ(d.p->GetValue(DatePicker::PlatzhalterAnzeigeProperty), std::optional<std::u16string>(u"Datum wählen"));
  auto platz = d.p->GetTemplateChild<TextBlock>(u"PART_Platzhalter");
  ASSERT_NE(platz, nullptr);
  EXPECT_EQ(platz->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  d.p->set_SelectedDate(DateTime(2024, 3, 5));
  // Compared with "not visible", so the template may hide or collapse the placeholder.
  EXPECT_NE(platz->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  d.p->set_SelectedDate(std::nullopt);
  // The text is empty again at this point, so only the focus can be what hides the placeholder.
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
  // The first three formats take their pattern from the calendar format, so the expected values
  // are read from there rather than written out.
  for (const Fall& c : {Fall{DateTimePickerFormat::Long, de.get_LangesDatum()},
                        Fall{DateTimePickerFormat::Short, de.get_KurzesDatum()},
                        Fall{DateTimePickerFormat::Time, de.get_LangeZeit()}}) {
    p->SetValue(DateTimePicker::FormatProperty, c.format);
    EXPECT_EQ(f.get_WirksamesMuster(), c.muster);
  }
  // The pattern is stored while the format is still Time and becomes effective with the switch to
  // Custom.
  p->SetValue(DateTimePicker::CustomFormatProperty, std::u16string(u"yyyy-MM-dd HH:mm"));
  p->SetValue(DateTimePicker::FormatProperty, DateTimePickerFormat::Custom);
  EXPECT_EQ(f.get_WirksamesMuster(), u"yyyy-MM-dd HH:mm");
  EXPECT_EQ(f.TextVon(0), u"2024");
  // Typing changes the value; the value stays within MinDate … MaxDate.
  f.SetzeSegment(0, 2031);
  EXPECT_EQ(p->get_Value(), DateTime(2031, 3, 5, 14, 30, 0));
  p->SetValue(DateTimePicker::MaxDateProperty, DateTime(2030, 12, 31));
  // Lowering the maximum pulls the value down with it. MaxDate is a midnight, so the time 14:30 is
  // lost as well.
  EXPECT_EQ(p->get_Value(), DateTime(2030, 12, 31));
  // Up and down step the active part.
  f.Aktiviere(2);
  p->Schritt(-1);
  // From December, where the maximum left the value, one step down gives 11.
  EXPECT_EQ(p->get_Value().get_Month(), 11);
  // Unchecked, the field is locked.
  p->SetValue(DateTimePicker::ShowCheckBoxProperty, true);
  p->SetValue(DateTimePicker::CheckedProperty, false);
  EXPECT_TRUE(f.get_Gesperrt());
  p->Schritt(1);
  // While locked, a step is ignored rather than remembered: the month is still 11.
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
  // Without a clock name the pattern comes from the calendar format, which for German is the
  // 24-hour form.
  EXPECT_EQ(f.get_WirksamesMuster(), u"HH:mm");
  t->set_SelectedTime(Zeitspanne::AusMinuten(21 * 60 + 7));
  EXPECT_FALSE(f.get_Leer());
  EXPECT_EQ(f.TextVon(0), u"21");
  t->SetValue(TimePicker::ClockIdentifierProperty, std::u16string(u"12HourClock"));
  t->SetValue(TimePicker::UseSecondsProperty, true);
  // The clock name overrides the language's own habit, and the seconds go before the day half.
  EXPECT_EQ(f.get_WirksamesMuster(), u"h:mm:ss tt");
  EXPECT_EQ(f.TextVon(0), u"9");
  // Segment 2 is the minutes, since the colon after the hour is segment 1. The hour shows as 9,
  // but the value must stay in the afternoon: 21:07 becomes 21:30.
  f.SetzeSegment(2, 30);
  EXPECT_EQ(t->get_SelectedTime(), Zeitspanne::AusMinuten(21 * 60 + 30));
  t->SetValue(TimePicker::MinuteIncrementProperty, 30);
  auto& liste = *t->get_Liste();
  // A day of 1440 minutes at steps of 30 gives 48 rows.
  ASSERT_EQ(liste.get_Items().get_Count(), 48);
  t->SetValue(TimePicker::IsDropDownOpenProperty, true);
  // 21:30 is 1290 minutes, and 1290 / 30 is row 43.
  EXPECT_EQ(liste.get_SelectedIndex(), 43);
  // Moving the mark chooses nothing; a click or Enter does (below).
  liste.set_SelectedIndex(3);
  EXPECT_EQ(t->get_SelectedTime(), Zeitspanne::AusMinuten(21 * 60 + 30));
  EXPECT_TRUE(t->GetValue(TimePicker::IsDropDownOpenProperty));
}

// A time picker at the top left of a panel, its drop-down opening below it.
struct ZeitProbe : Zeit {
  std::shared_ptr<StackPanel> rahmen = std::make_shared<StackPanel>();
  std::shared_ptr<TimePicker> t = std::make_shared<TimePicker>();
  std::unique_ptr<test::Fensterbank> bank;
  explicit ZeitProbe(std::u16string_view sprache = u"de") {
    t->SetValue(TimePicker::KalenderformatProperty, Kalenderformat::StandardFuer(sprache));
    t->SetValue(FrameworkElement::WidthProperty, 160.0);
    t->SetValue(FrameworkElement::HeightProperty, 32.0);
    t->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    // The picker sits in a panel rather than being the window's root, so that a test can take it
    // out while the window lives on.
    rahmen->get_Children().Add(t.get());
    bank = std::make_unique<test::Fensterbank>(rahmen, 240, 320);
  }
  ListBox& Liste() const { return *t->get_Liste(); }
  bool Offen() const { return t->GetValue(TimePicker::IsDropDownOpenProperty); }
  // Opens through the property and then lays out, so that the rows exist and have positions before
  // a test looks for them.
  void Oeffne() {
    t->SetValue(TimePicker::IsDropDownOpenProperty, true);
    bank->Layout();
    bank->Layout();
  }
  // Gives null for a row that has no container at the moment, so callers check before use.
  UIElement* Zeile(std::int32_t i) const { return Liste().get_ItemContainerGenerator().ContainerFromIndex(i); }
  // The element's own rectangle in root coordinates, which makes a row comparable with the
  // viewport and usable as a pointer position.
  static Rect Huelle(const UIElement& e) {
    return Visual::Transformiere(e.get_LokalZuWurzel(), {0, 0, e.get_Lage().Width, e.get_Lage().Height});
  }
  // The row is realised and lies wholly inside the list's viewport.
  bool ImBild(std::int32_t i) const {
    const UIElement* z = Zeile(i);
    const auto sicht = Liste().GetTemplateChild<ScrollViewer>(u"PART_ScrollViewer");
    if (!z || !sicht) return false;
    const Rect r = Huelle(*z), v = Huelle(*sicht);
    // A row without height has not been laid out and does not count. The 0.01 absorbs rounding at
    // the edges. With a viewport from 32 to 232, a row from 210 to 234 would be cut off and fail.
    return r.Height > 0 && r.Y >= v.Y - 0.01 && r.Y + r.Height <= v.Y + v.Height + 0.01;
  }
  void Klicke(std::int32_t i) const {
    const UIElement* z = Zeile(i);
    // On failure this leaves only Klicke; the calling test goes on with its next line.
    ASSERT_NE(z, nullptr) << i;
    const Rect r = Huelle(*z);
    // Presses and releases on the centre of the row, so both hit the same element.
    bank->Druecke(r.X + r.Width / 2, r.Y + r.Height / 2);
    bank->Lasse(r.X + r.Width / 2, r.Y + r.Height / 2);
    bank->Layout();
  }
  UIElement* Fokus() const { return bank->eingabe.get_Fokus(); }
};

// On opening, the row of the time (the step at or before it) is marked and in view, which
// chooses nothing; a click on it, or on the top row without a time, chooses it and closes.
TEST(TimePicker, KlappeZeigtUndWaehltDieZeit) {
  struct Fall {
    const char* name;
    std::optional<Zeitspanne> zeit;
    std::int32_t schritt;
    const char16_t* uhr;
    const char16_t* sprache;
    std::int32_t zeile;
    std::u16string text;
  };
  // The LL makes the sum 64 bits wide before it is multiplied into ticks.
  const auto um = [](int h, int m, int s = 0) { return Zeitspanne((h * 3600LL + m * 60 + s) * TicksProSekunde); };
  // The row is the minutes divided by the step, rounded down: 9:44 is 584 minutes, 584 / 15 gives
  // row 38, and 38 × 15 is 570, or 9:30. For step 7, 23:58 is 1438 minutes, which gives row 205 at
  // 1435 minutes, or 23:55. Row -1 means that nothing is marked.
  const Fall faelle[] = {
      {"auf einem Schritt", um(9, 30), 30, u"24HourClock", u"de", 19, u"09:30"},
      {"zwischen Schritten", um(9, 44), 15, u"24HourClock", u"de", 38, u"09:30"},
      {"ohne Zeit", std::nullopt, 15, u"24HourClock", u"de", -1, u"00:00"},
      {"Schritt 1, Sekunden abgeschnitten", um(23, 59, 30), 1, u"24HourClock", u"de", 1439, u"23:59"},
      {"Schritt 1, Mitternacht", um(0, 0), 1, u"24HourClock", u"de", 0, u"00:00"},
      {"Schritt 7, letzter Schritt des Tages", um(23, 58), 7, u"24HourClock", u"de", 205, u"23:55"},
      {"12 Stunden, Nachmittag", um(13, 5), 30, u"12HourClock", u"en-US", 26, u"1:00 PM"},
      {"12 Stunden, Mitternacht", um(0, 20), 15, u"12HourClock", u"en-US", 1, u"12:15 AM"},
      {"24 Stunden in en-US", um(18, 45), 30, u"24HourClock", u"en-US", 37, u"18:30"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // A new window for each row, so that no mark or scroll position carries over.
    ZeitProbe p(f.sprache);
    p.t->SetValue(TimePicker::ClockIdentifierProperty, std::optional<std::u16string>(f.uhr));
    p.t->SetValue(TimePicker::MinuteIncrementProperty, f.schritt);
    p.t->set_SelectedTime(f.zeit);
    p.Oeffne();
    ASSERT_TRUE(p.Offen());
    EXPECT_EQ(p.Liste().get_SelectedIndex(), f.zeile);
    // Opening must not round the time to the marked row: 9:44 stays 9:44 until a row is chosen.
    EXPECT_EQ(p.t->get_SelectedTime(), f.zeit);
    // Without a time the index is -1, and the test goes on with the top row.
    const std::int32_t ziel = std::max(f.zeile, 0);
    EXPECT_TRUE(p.ImBild(ziel));
    EXPECT_EQ(p.Liste().get_Items().get_Item(ziel).get_Text(), std::optional(f.text));
    // The list has the focus, on the marked row (the top one without a time).
    EXPECT_EQ(p.Fokus(), p.Zeile(ziel));
    p.Klicke(ziel);
    // The clicked row was already marked at opening, so choosing cannot depend on the mark
    // changing. Here 9:44 does become 9:30.
    EXPECT_EQ(p.t->get_SelectedTime(), Zeitspanne::AusMinuten(static_cast<std::int64_t>(ziel) * f.schritt));
    EXPECT_FALSE(p.Offen());
    // Matters for the case without a time: midnight, chosen from the top row, is a time and not an
    // empty field.
    EXPECT_FALSE(p.t->get_Feld()->get_Leer());
  }
}

TEST(TimePicker, KlappeMitTasten) {
  ZeitProbe p;
  p.t->SetValue(TimePicker::MinuteIncrementProperty, 30);
  p.t->set_SelectedTime(Zeitspanne::AusMinuten(10 * 60 + 10));
  // Keys go to the focused element, so the field needs the focus before F4 can open anything.
  ASSERT_TRUE(p.t->get_Feld()->Focus());
  // F4 opens on the row at or before the time; the arrows move the mark and choose nothing.
  p.bank->Taste(Key::F4);
  p.bank->Layout();
  ASSERT_TRUE(p.Offen());
  // 10:10 is 610 minutes, and 610 / 30 rounds down to row 20.
  EXPECT_EQ(p.Liste().get_SelectedIndex(), 20);
  EXPECT_EQ(p.Fokus(), p.Zeile(20));
  p.bank->Taste(Key::Down);
  p.bank->Taste(Key::Down);
  p.bank->Layout();
  EXPECT_EQ(p.Liste().get_SelectedIndex(), 22);
  EXPECT_TRUE(p.Offen());
  EXPECT_EQ(p.t->get_SelectedTime(), Zeitspanne::AusMinuten(10 * 60 + 10));
  // Enter chooses the marked row; the focus goes back to the field.
  p.bank->Taste(Key::Enter);
  // Row 22 is 660 minutes, or 11:00.
  EXPECT_EQ(p.t->get_SelectedTime(), Zeitspanne::AusMinuten(11 * 60));
  EXPECT_FALSE(p.Offen());
  EXPECT_EQ(p.Fokus(), p.t->get_Feld().get());
  // Enter on the row marked at opening chooses it too.
  p.t->set_SelectedTime(Zeitspanne::AusMinuten(11 * 60 + 25));
  // Alt with Down opens just like F4. 11:25 is 685 minutes, which lands on row 22 again.
  p.bank->Taste(Key::Down, ModifierKeys::Alt);
  p.bank->Layout();
  ASSERT_TRUE(p.Offen());
  EXPECT_EQ(p.Liste().get_SelectedIndex(), 22);
  p.bank->Taste(Key::Enter);
  EXPECT_EQ(p.t->get_SelectedTime(), Zeitspanne::AusMinuten(11 * 60));
  EXPECT_FALSE(p.Offen());
  // Escape closes without a change, even after moving the mark.
  p.t->set_SelectedTime(Zeitspanne::AusMinuten(14 * 60 + 50));
  p.bank->Taste(Key::F4);
  p.bank->Layout();
  ASSERT_TRUE(p.Offen());
  // Moves the mark from row 29 to 28; Escape has to discard that.
  p.bank->Taste(Key::Up);
  p.bank->Taste(Key::Escape);
  EXPECT_FALSE(p.Offen());
  EXPECT_EQ(p.t->get_SelectedTime(), Zeitspanne::AusMinuten(14 * 60 + 50));
  EXPECT_EQ(p.Fokus(), p.t->get_Feld().get());
  // Closed by Escape, one click on the clock button opens again, on the time's row.
  auto knopf = p.t->GetTemplateChild<Button>(u"PART_Knopf");
  ASSERT_NE(knopf, nullptr);
  knopf->OnClick();
  p.bank->Layout();
  EXPECT_TRUE(p.Offen());
  // 14:50 is 890 minutes, so row 29. The mark is worked out anew from the time and does not stay
  // on row 28, where Escape left it.
  EXPECT_EQ(p.Liste().get_SelectedIndex(), 29);
  // A press outside closes unchanged as well.
  p.bank->Druecke(230, 310);
  p.bank->Lasse(230, 310);
  EXPECT_FALSE(p.Offen());
  EXPECT_EQ(p.t->get_SelectedTime(), Zeitspanne::AusMinuten(14 * 60 + 50));
}

// A handler of the new time removes the picker while its drop-down is open: the choice,
// by pointer or by Enter, ends without touching the dropped picker.
TEST(TimePicker, WahlEntferntDenPicker) {
  for (const bool taste : {false, true}) {
    SCOPED_TRACE(taste ? "Enter" : "Klick");
    ZeitProbe p;
    p.t->SetValue(TimePicker::MinuteIncrementProperty, 30);
    // Eight o'clock is row 16. The click goes to row 15 and the Down key to row 17, so either way
    // the time really changes and the handler runs. It is set before the handler is attached, so
    // this does not count as a call.
    p.t->set_SelectedTime(Zeitspanne::AusMinuten(8 * 60));
    int gerufen = 0;
    // Watches the picker without keeping it alive.
    std::weak_ptr<TimePicker> schwach = p.t;
    const auto abo = p.t->Abonniere(static_cast<const OstrelProperty<>*>(TimePicker::SelectedTimeProperty), [&] {
      ++gerufen;
      // The handler gives up the panel's hold and the probe's own share, so whatever still runs
      // for the choice must not rely on either of them.
      p.rahmen->get_Children().Remove(p.t.get());
      p.t.reset();
    });
    p.Oeffne();
    ASSERT_TRUE(p.t->GetValue(TimePicker::IsDropDownOpenProperty));
    if (taste) {
      p.bank->Taste(Key::Down);
      p.bank->Taste(Key::Enter);
    } else {
      ASSERT_TRUE(p.ImBild(15));
      // Klicke looks up the row before it presses and afterwards uses only the window, because t
      // is already null by then.
      p.Klicke(15);
    }
    EXPECT_EQ(gerufen, 1);
    EXPECT_EQ(p.t, nullptr);
    // Nothing may keep the picker alive once the choice has ended, neither its open drop-down nor
    // the input handling.
    EXPECT_TRUE(schwach.expired());
    // The window must still lay out after losing a picker whose drop-down was open.
    p.bank->Layout();
  }
}

}  // namespace
}  // namespace ostrel::ui
