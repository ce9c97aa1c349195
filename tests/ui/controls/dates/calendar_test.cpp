// The calendar: what its views show, how it pages, zooms and selects, its ranges,
// blocked days, week numbers and today, and the operations its peers use.

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/ui/controls/dates/kalender_hilfe.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/resource_dictionary.h"
#include "ui/core/anwendung.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using test::Kalenderprobe;

// A month block may lack its title part; the fallback text then makes a comparison fail with a
// readable value instead of dereferencing null.
std::u16string TitelVon(const Monatsblock& b) { return b.Titeltext ? b.Titeltext->get_Text() : u"(kein)"; }

TEST(Calendar, NeuZeigtHeuteUndEinenMonat) {
  Kalenderprobe p;
  // This calendar is not laid out, so its values are those it has straight after construction.
  // Today counts as 15 March 2024 in these tests, and the month blocks are checked on the laid-out
  // calendar p.k.
  auto neu = std::make_shared<Calendar>();
  EXPECT_EQ(neu->get_DisplayDate(), DateTime(2024, 3, 15));
  EXPECT_EQ(neu->get_Monatsspalten() * neu->get_Monatszeilen(), 1);
  EXPECT_EQ(neu->get_Anzahl(), 1);
  EXPECT_FALSE(neu->GetValue(UIElement::FocusableProperty));
  ASSERT_EQ(p.k->get_Monatsbloecke().size(), 1u);
  EXPECT_TRUE(p.Block().HatTage);
  EXPECT_NE(p.k->get_Raster(), nullptr);
  EXPECT_EQ(TitelVon(p.Block()), u"März 2024");
}

TEST(Calendar, MonatsansichtMaerz2024) {
  Kalenderprobe p(DateTime(2024, 3, 20, 13, 30, 0));
  // The time of day is cut off.
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 3, 20));
  // de-CH weeks start on Monday; 1 March 2024 is a Friday: cells 0..3 are February.
  const Monatsblock& b = p.Block();
  // Joining the heads into one string checks their number and their order in a single comparison.
  std::u16string koepfe;
  for (const auto& t : b.Kopftexte) koepfe += t->get_Text() + u" ";
  EXPECT_EQ(koepfe, u"Mo Di Mi Do Fr Sa So ");
  struct Fall {
    std::int32_t zelle;
    DateTime tag;
    bool inaktiv;
    std::u16string text;
  };
  // 1 March is in cell 4, so day d of March is in cell d + 3: the 15th in 18, the 31st in 34.
  // April then runs from cell 35 to the 7th in cell 41. February has 29 days in 2024, so cells 0
  // to 3 hold the 26th to the 29th.
  const Fall faelle[] = {
      {0, DateTime(2024, 2, 26), true, u"26"},  {4, DateTime(2024, 3, 1), false, u"1"},
      {18, DateTime(2024, 3, 15), false, u"15"}, {34, DateTime(2024, 3, 31), false, u"31"},
      {35, DateTime(2024, 4, 1), true, u"1"},   {41, DateTime(2024, 4, 7), true, u"7"},
  };
  for (const auto& f : faelle) {
    const auto& t = p.Tag(f.zelle);
    EXPECT_TRUE(t.get_InGebrauch()) << f.zelle;
    EXPECT_EQ(t.get_Datum(), f.tag) << f.zelle;
    EXPECT_EQ(t.get_IsInactive(), f.inaktiv) << f.zelle;
    EXPECT_EQ(t.get_Text()->get_Text(), f.text) << f.zelle;
    // Cell 18 is 15 March, today in these tests; the other cells in the table must not carry the
    // mark.
    EXPECT_EQ(t.get_IsToday(), f.zelle == 18) << f.zelle;
    EXPECT_FALSE(t.get_IsBolded());
  }
  // The one tab stop is the focus date's button.
  std::int32_t stopps = 0;
  for (const auto& t : b.Tage) stopps += t->GetValue(UIElement::IsTabStopProperty) ? 1 : 0;
  EXPECT_EQ(stopps, 1);
  // 20 + 3 = 23, by the same shift as in the table.
  EXPECT_TRUE(p.Tag(23).GetValue(UIElement::IsTabStopProperty));  // 20 March

  // A month that starts on the first weekday shows a whole week before it (April 2024).
  p.k->set_DisplayDate(DateTime(2024, 4, 1));
  EXPECT_EQ(p.Tag(0).get_Datum(), DateTime(2024, 3, 25));
  EXPECT_EQ(p.Tag(7).get_Datum(), DateTime(2024, 4, 1));
}

TEST(Calendar, AnzeigeBereichUndKoerzierung) {
  Kalenderprobe p(DateTime(2024, 3, 20));
  // The time of day is cut off here as well, so the start is the whole day of 10 March.
  p.k->SetValue(Calendar::DisplayDateStartProperty, DateTime(2024, 3, 10, 8, 0, 0));
  EXPECT_EQ(p.k->GetValue(Calendar::DisplayDateStartProperty), DateTime(2024, 3, 10));
  // A display date before the start is moved up to the start instead of being refused.
  p.k->set_DisplayDate(DateTime(2024, 1, 1));
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 3, 10));
  // Days before the start are not shown: hidden, disabled, inactive, old text kept.
  const auto& neun = p.Tag(12);  // 9 March
  EXPECT_FALSE(neun.get_InGebrauch());
  EXPECT_EQ(neun.GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_FALSE(neun.GetValue(UIElement::IsEnabledProperty));
  EXPECT_TRUE(neun.get_IsInactive());
  EXPECT_EQ(neun.get_Text()->get_Text(), u"9");
  // The month before lies wholly before the start, so there is nothing to page back to.
  EXPECT_FALSE(p.Block().Zurueck->GetValue(UIElement::IsEnabledProperty));
  // An end before the start is raised to it.
  p.k->SetValue(Calendar::DisplayDateEndProperty, DateTime(2024, 1, 1));
  EXPECT_EQ(p.k->GetValue(Calendar::DisplayDateEndProperty), DateTime(2024, 3, 10));
}

TEST(Calendar, BlaetternMitDreiMonatenBisZumEnde) {
  // Three columns in one row, so one page shows January to March.
  Kalenderprobe p(DateTime(2024, 1, 1), 3, 1, 900, 340);
  ASSERT_EQ(p.k->get_Monatsbloecke().size(), 3u);
  EXPECT_EQ(p.k->get_Anzahl(), 3);
  // Further months exist once their own templates were applied.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(p.Block(i).HatTage) << i;
  EXPECT_EQ(TitelVon(p.Block(1)), u"Februar 2024");
  EXPECT_EQ(TitelVon(p.Block(2)), u"März 2024");
  // Leading days only in the first block, trailing only in the last.
  EXPECT_FALSE(p.Tag(0, 1).get_InGebrauch());
  EXPECT_TRUE(p.Tag(41, 2).get_InGebrauch());
  EXPECT_FALSE(p.Tag(41, 1).get_InGebrauch());
  // Only block 0 shows previous, block Monatsspalten − 1 next.
  EXPECT_EQ(p.Block(0).Vor->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_EQ(p.Block(2).Vor->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  EXPECT_EQ(p.Block(1).Zurueck->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_EQ(p.k->Zeitraum(), u"Januar 2024 – März 2024");

  p.k->SetValue(Calendar::DisplayDateEndProperty, DateTime(2024, 5, 20));
  p.k->Blaettere(1);
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 2, 1));
  // The page shows February to April and the range ends in May, so the five steps asked for shrink
  // to one.
  p.k->Blaettere(5);  // only one month of room left
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 3, 1));
  EXPECT_FALSE(p.Block(2).Vor->GetValue(UIElement::IsEnabledProperty));
  // March to May is the last possible page. Paging on changes nothing and does not throw.
  p.k->Blaettere(1);
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 3, 1));
  // The first month has a margin once several months show.
  EXPECT_EQ(p.Block(1).Monat->GetValue(FrameworkElement::MarginProperty), Thickness(6, 6, 6, 6));
}

TEST(Calendar, MonatsanzahlFolgtDemProdukt) {
  struct Fall {
    std::int32_t spalten, zeilen;
    std::size_t bloecke;
  };
  // The number of blocks is columns times rows, held between 1 and 12: 0 * 5 and -2 * 3 both give
  // 1, and 3 * 5 = 15 gives 12.
  for (const Fall f : {Fall{1, 1, 1}, Fall{0, 5, 1}, Fall{-2, 3, 1}, Fall{2, 1, 2}, Fall{3, 5, 12}}) {
    Kalenderprobe p(DateTime(2024, 1, 1), f.spalten, f.zeilen, 1400, 1400);
    EXPECT_EQ(p.k->get_Monatsbloecke().size(), f.bloecke) << f.spalten << "×" << f.zeilen;
  }
}

TEST(Calendar, RandMonateUndDasDatumsende) {
  {
    Kalenderprobe p(DateTime(1, 1, 5));
    EXPECT_FALSE(p.Block().Zurueck->GetValue(UIElement::IsEnabledProperty));
    EXPECT_TRUE(p.Block().Vor->GetValue(UIElement::IsEnabledProperty));
    // Paging past the first month leaves the display date alone, day included.
    p.k->Blaettere(-1);
    EXPECT_EQ(p.k->get_DisplayDate(), DateTime(1, 1, 5));
    // 0001-01-01 is a Monday: nothing of the month before exists.
    EXPECT_EQ(p.Tag(0).get_Datum(), DateTime(1, 1, 1));
  }
  {
    // 31 December 9999 is a Friday and falls in cell 32, so cell 41 would need a date nine days
    // past the last one.
    Kalenderprobe p(DateTime(9999, 12, 5));
    EXPECT_FALSE(p.Block().Vor->GetValue(UIElement::IsEnabledProperty));
    EXPECT_TRUE(p.Block().Zurueck->GetValue(UIElement::IsEnabledProperty));
    p.k->Blaettere(1);
    EXPECT_EQ(p.k->get_DisplayDate(), DateTime(9999, 12, 5));
    EXPECT_FALSE(p.Tag(41).get_InGebrauch());  // 10000-01 does not exist
  }
}

TEST(Calendar, TitelZoomtUndKnoepfeZoomenZurueck) {
  Kalenderprobe p(DateTime(2024, 3, 20));
  // Records old and new mode of each change in order, so that the end of the test can compare the
  // whole path.
  std::vector<std::pair<CalendarMode, CalendarMode>> wechsel;
  p.k->AddHandler(Calendar::DisplayModeChangedEvent, [&](UIElement&, CalendarModeChangedEventArgs& e) {
    wechsel.emplace_back(e.AlterModus, e.NeuerModus);
  });
  p.k->TitelGeklickt(*p.Block().Titel);
  EXPECT_EQ(p.k->get_DisplayMode(), CalendarMode::Year);
  EXPECT_EQ(TitelVon(p.Block()), u"2024");
  EXPECT_EQ(p.k->get_Raster()->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  // The day grid is hidden, not collapsed, while the grid of month buttons lies in view.
  EXPECT_EQ(p.Block().Gitter->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  // The same twelve buttons serve as months in the year view and as years in the decade view, so
  // this reference is used across the mode changes below.
  const auto& knoepfe = p.k->get_Monatsknoepfe();
  EXPECT_EQ(knoepfe[2]->get_Text()->get_Text(), u"Mär");
  // The tab stop moves along with the view: from the button of 20 March to the button of the
  // display date's month.
  EXPECT_TRUE(knoepfe[2]->GetValue(UIElement::IsTabStopProperty));
  EXPECT_FALSE(p.Tag(23).GetValue(UIElement::IsTabStopProperty));

  p.k->TitelGeklickt(*p.Block().Titel);
  EXPECT_EQ(p.k->get_DisplayMode(), CalendarMode::Decade);
  EXPECT_EQ(TitelVon(p.Block()), u"2020–2029");
  // Button i shows the year 2019 + i: ten years of the decade with one neighbour on either side.
  // The two neighbours are marked inactive.
  EXPECT_EQ(knoepfe[0]->get_Text()->get_Text(), u"2019");
  EXPECT_EQ(knoepfe[11]->get_Text()->get_Text(), u"2030");
  EXPECT_TRUE(knoepfe[0]->get_IsInactive());
  EXPECT_TRUE(knoepfe[11]->get_IsInactive());
  EXPECT_FALSE(knoepfe[5]->get_IsInactive());
  p.k->TitelGeklickt(*p.Block().Titel);  // nothing above the decade
  EXPECT_EQ(p.k->get_DisplayMode(), CalendarMode::Decade);

  // A year button of the decade view opens that year, keeping the month.
  knoepfe[7]->OnClick();  // 2026
  EXPECT_EQ(p.k->get_DisplayMode(), CalendarMode::Year);
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2026, 3, 1));
  knoepfe[10]->OnClick();  // November
  EXPECT_EQ(p.k->get_DisplayMode(), CalendarMode::Month);
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2026, 11, 1));
  // Four changes for five actions: the title click in the decade view had nowhere to go and raised
  // no event.
  const std::vector<std::pair<CalendarMode, CalendarMode>> erwartet = {
      {CalendarMode::Month, CalendarMode::Year},
      {CalendarMode::Year, CalendarMode::Decade},
      {CalendarMode::Decade, CalendarMode::Year},
      {CalendarMode::Year, CalendarMode::Month}};
  EXPECT_EQ(wechsel, erwartet);
}

TEST(Calendar, JahrzehntDerErstenJahre) {
  Kalenderprobe p(DateTime(5, 6, 1));
  p.k->set_DisplayMode(CalendarMode::Decade);
  // The decade of year 5 starts at 0, which is no year, so the title begins at 1. Button i shows
  // the year i - 1 here, which makes button 2 the first in use.
  EXPECT_EQ(TitelVon(p.Block()), u"1–9");
  // Buttons 0 and 1 would show the years −1 and 0.
  EXPECT_FALSE(p.k->get_Monatsknoepfe()[0]->get_InGebrauch());
  EXPECT_FALSE(p.k->get_Monatsknoepfe()[1]->get_InGebrauch());
  EXPECT_EQ(p.k->get_Monatsknoepfe()[1]->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_EQ(p.k->get_Monatsknoepfe()[2]->get_Text()->get_Text(), u"1");
  EXPECT_FALSE(p.Block().Zurueck->GetValue(UIElement::IsEnabledProperty));
}

TEST(Calendar, MonatsknopfAusserhalbDesBereichsIstSichtbarAberAus) {
  Kalenderprobe p(DateTime(2024, 6, 10));
  p.k->SetValue(Calendar::DisplayDateStartProperty, DateTime(2024, 5, 15));
  p.k->set_DisplayMode(CalendarMode::Year);
  // Button 3 is April, which ends before 15 May. Outside the range a month button stays visible
  // and is merely disabled, whereas a day button is hidden. May, button 4, stays enabled because
  // part of it lies inside the range.
  const auto& april = *p.k->get_Monatsknoepfe()[3];
  EXPECT_EQ(april.GetValue(Visual::VisibilityProperty), Visibility::Visible);
  EXPECT_FALSE(april.GetValue(UIElement::IsEnabledProperty));
  EXPECT_TRUE(p.k->get_Monatsknoepfe()[4]->GetValue(UIElement::IsEnabledProperty));
}

TEST(Calendar, TagklickNachAuswahlmodus) {
  struct Schritt {
    DateTime tag;
    ModifierKeys tasten;
  };
  struct Fall {
    const char* name;
    CalendarSelectionMode modus;
    std::vector<Schritt> klicks;
    std::vector<DateTime> erwartet;
  };
  const DateTime d5(2024, 3, 5), d7(2024, 3, 7), d9(2024, 3, 9), d12(2024, 3, 12);
  const ModifierKeys S = ModifierKeys::Shift, C = ModifierKeys::Control, N = ModifierKeys::None;
  // A plain click replaces the whole selection and sets the start for a later Shift click. In the
  // case with several ranges, the click on the 9th drops the 5th and the 7th, and Shift with Ctrl
  // on the 10th then adds the range from 9 to 10. Ctrl alone toggles one day.
  const Fall faelle[] = {
      {"einzeln", CalendarSelectionMode::SingleDate, {{d5, N}, {d7, N}}, {d7}},
      {"einzeln, Strg schaltet um", CalendarSelectionMode::SingleDate, {{d5, N}, {d5, C}}, {}},
      {"Bereich mit Umschalt", CalendarSelectionMode::SingleRange, {{d5, N}, {d7, S}}, {d5, DateTime(2024, 3, 6), d7}},
      {"Bereich ersetzt", CalendarSelectionMode::SingleRange, {{d5, N}, {d9, N}}, {d9}},
      {"mehrere Bereiche", CalendarSelectionMode::MultipleRange,
       {{d5, N}, {d7, C}, {d9, N}, {DateTime(2024, 3, 10), S | C}},
       {d9, DateTime(2024, 3, 10)}},
      {"mehrere: Strg fügt hinzu", CalendarSelectionMode::MultipleRange, {{d5, N}, {d7, C}, {d12, C}}, {d5, d7, d12}},
      {"keine", CalendarSelectionMode::None, {{d5, N}, {d7, S}}, {}},
  };
  for (const auto& f : faelle) {
    // A new calendar for each case, so neither selection nor range start carries over.
    Kalenderprobe p(DateTime(2024, 3, 1));
    p.k->set_SelectionMode(f.modus);
    std::vector<DateTime> bestaetigt;
    // The callback reports clicks, not selections: it must fire once per click even when the mode
    // allows no selection or the click takes a day away.
    p.k->set_TagBestaetigt([&](const DateTime& d) { bestaetigt.push_back(d); });
    for (const auto& s : f.klicks) p.Klick(s.tag, s.tasten);
    std::vector<DateTime> gewaehlt;
    for (std::int32_t i = 0; i < p.k->get_SelectedDates().get_Count(); ++i) gewaehlt.push_back(p.k->get_SelectedDates()[i]);
    // Sorted before comparing, so the cases do not depend on the order in which days enter the
    // collection.
    std::sort(gewaehlt.begin(), gewaehlt.end());
    EXPECT_EQ(gewaehlt, f.erwartet) << f.name;
    EXPECT_EQ(bestaetigt.size(), f.klicks.size()) << f.name;
    for (const auto& t : p.Block().Tage) {
      // Cells out of use are passed over; for the others the button's mark has to mirror the
      // collection.
      if (t->get_InGebrauch()) {
        EXPECT_EQ(t->get_IsSelected(), p.k->get_SelectedDates().Enthaelt(t->get_Datum())) << f.name;
      }
    }
  }
}

TEST(Calendar, KlickAufNachbartagWechseltDenMonat) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  // The click selects a trailing day of the March page. The display date goes to the first of the
  // new month, while selection and focus date stay on the clicked day itself.
  p.Klick(DateTime(2024, 4, 2));
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 4, 1));
  EXPECT_EQ(p.k->get_SelectedDate(), DateTime(2024, 4, 2));
  EXPECT_EQ(p.k->get_Fokusdatum(), DateTime(2024, 4, 2));
  // This works because the April page opens with a full week of March, so 31 March has a button
  // there.
  p.Klick(DateTime(2024, 3, 31));
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 3, 1));
}

TEST(Calendar, AuswahlMeldetEinmalJeAenderung) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  p.k->set_SelectionMode(CalendarSelectionMode::MultipleRange);
  std::vector<std::pair<std::size_t, std::size_t>> meldungen;
  p.k->AddHandler(Calendar::SelectedDatesChangedEvent, [&](UIElement&, SelectionChangedEventArgs& e) {
    meldungen.emplace_back(e.get_AddedItems()->size(), e.get_RemovedItems()->size());
  });
  p.Klick(DateTime(2024, 3, 5));
  p.Klick(DateTime(2024, 3, 8), ModifierKeys::Shift);
  p.k->set_SelectedDate(DateTime(2024, 3, 20, 9, 0, 0));
  EXPECT_EQ(p.k->get_SelectedDate(), DateTime(2024, 3, 20));
  p.k->set_SelectedDate(std::nullopt);
  // Pairs of added and removed days. The first click adds the 5th, and the Shift click adds the
  // 6th to the 8th. Setting the 20th adds one day and removes those four, in one event and not
  // two. Clearing removes one.
  const std::vector<std::pair<std::size_t, std::size_t>> erwartet = {{1, 0}, {3, 0}, {1, 4}, {0, 1}};
  EXPECT_EQ(meldungen, erwartet);
  EXPECT_EQ(p.k->get_SelectedDates().get_Count(), 0);
  // SelectedDate follows the first day.
  p.Klick(DateTime(2024, 3, 12));
  EXPECT_EQ(p.k->get_SelectedDate(), DateTime(2024, 3, 12));
  EXPECT_TRUE(p.Knopf(DateTime(2024, 3, 12))->get_IsSelected());
}

TEST(Calendar, GesperrteTage) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  // Both ends of the range count, so the 6th and the 7th are blocked.
  p.k->get_BlackoutDates().Add(DateTime(2024, 3, 6), DateTime(2024, 3, 7));
  int gefragt = 0;
  p.k->SetValue(Calendar::IstGesperrtProperty, std::make_shared<const std::function<bool(const DateTime&)>>([&](const DateTime& d) {
                  ++gefragt;
                  return d.get_DayOfWeek() == DayOfWeek::Sunday;
                }));
  // The March page shows 42 days, from 26 February to 7 April; without the two from the list 40
  // are left. The count rests on the page being filled once when the property is set, so another
  // refill would raise it.
  EXPECT_EQ(gefragt, 40);  // every shown day but the two blocked by the list, once
  auto* sechs = p.Knopf(DateTime(2024, 3, 6));
  auto* sonntag = p.Knopf(DateTime(2024, 3, 10));
  // Both days must be on the page before their buttons are dereferenced.
  ASSERT_TRUE(sechs && sonntag);
  for (auto* t : {sechs, sonntag}) {
    EXPECT_TRUE(t->get_IsBlackedOut());
    // A blocked day stays enabled; it is the click that refuses to select it.
    EXPECT_TRUE(t->GetValue(UIElement::IsEnabledProperty));
  }
  p.Klick(DateTime(2024, 3, 6));
  EXPECT_EQ(p.k->get_SelectedDates().get_Count(), 0);
  {
    std::vector<std::string> gemeldet;
    // The refusal reaches the test through the application's event and not as an exception from
    // the setter. Marking it handled lets the test go on.
    Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) {
      try {
        std::rethrow_exception(a.Exception);
      } catch (const std::exception& e) {
        gemeldet.push_back(e.what());
      }
      a.Handled = true;
    });
    p.k->set_SelectedDate(DateTime(2024, 3, 10));  // a Sunday in view: refused and reset
    EXPECT_EQ(p.k->get_SelectedDates().get_Count(), 0);
    EXPECT_EQ(p.k->get_SelectedDate(), std::nullopt);
    EXPECT_EQ(gemeldet, std::vector<std::string>{"Dieses Datum ist nicht wählbar."});
  }
  // A range skips the blocked days in view.
  p.k->set_SelectionMode(CalendarSelectionMode::SingleRange);
  p.Klick(DateTime(2024, 3, 4));
  p.Klick(DateTime(2024, 3, 11), ModifierKeys::Shift);
  std::vector<std::int32_t> tage;
  for (std::int32_t i = 0; i < p.k->get_SelectedDates().get_Count(); ++i)
    tage.push_back(p.k->get_SelectedDates()[i].get_Day());
  // From the 4th to the 11th without the listed 6th and 7th and without Sunday the 10th, which the
  // predicate blocks.
  EXPECT_EQ(tage, (std::vector<std::int32_t>{4, 5, 8, 9, 11}));
}

TEST(Calendar, EinWerfendesPraedikatWirdEinmalGemeldet) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  int meldungen = 0;
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) {
    ++meldungen;
    a.Handled = true;
  });
  // The predicate would throw for each day shown. One report is expected for the whole page, and a
  // day it could not judge counts as not blocked.
  p.k->SetValue(Calendar::IstGesperrtProperty, std::make_shared<const std::function<bool(const DateTime&)>>(
                                                   [](const DateTime&) -> bool { throw UngueltigeOperation("kaputt"); }));
  EXPECT_EQ(meldungen, 1);
  EXPECT_FALSE(p.Tag(10).get_IsBlackedOut());
}

TEST(Calendar, WochennummernUndIhrKopf) {
  // 1 January 2021 is a Friday, so the first row reaches back to Monday, 28 December.
  Kalenderprobe p(DateTime(2021, 1, 1));
  const Monatsblock& b = p.Block();
  EXPECT_EQ(b.Wochennummern[0]->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  p.k->SetValue(Calendar::ShowWeekNumbersProperty, true);
  EXPECT_EQ(b.Wochennummern[0]->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  // ISO: 28 Dec 2020 … 3 Jan 2021 is week 53, then 1.
  EXPECT_EQ(b.Wochennummern[0]->get_Text(), u"53");
  EXPECT_EQ(b.Wochennummern[1]->get_Text(), u"1");
  // The second argument is the row: row 0 would give 53, row 1 gives 1.
  EXPECT_EQ(p.k->Wochennummer(0, 1), 1);
  EXPECT_EQ(b.Wochenkopf->get_Text(), u"");  // no "Theme.KalenderWochenKopf"
  auto woerter = ResourceDictionary::Neu();
  woerter->Setze(Calendar::WochenKopfSchluessel(), true);
  woerter->Setze(Calendar::WochentagLaengeSchluessel(), 1);
  p.k->set_Resources(woerter);
  // Refills the page, after which the week head has its text and the day heads are cut to the
  // length of 1 set above.
  p.k->Aktualisiere();
  EXPECT_EQ(b.Wochenkopf->get_Text(), u"KW");
  EXPECT_EQ(b.Kopftexte[0]->get_Text(), u"M");
}

TEST(Calendar, KoepfeGrossGeschrieben) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  auto woerter = ResourceDictionary::Neu();
  woerter->Setze(Calendar::WochentagGrossSchluessel(), true);
  woerter->Setze(Calendar::WochentagLaengeSchluessel(), 3);
  p.k->set_Resources(woerter);
  // Changing the first day of the week fills the heads anew, with the resources set above already
  // in place.
  p.k->SetValue(Calendar::FirstDayOfWeekProperty, DayOfWeek::Sunday);
  EXPECT_EQ(p.Block().Kopftexte[0]->get_Text(), u"SO.");
  EXPECT_EQ(p.Block().Kopftexte[1]->get_Text(), u"MO.");
  // A head over 16 characters stays as it is.
  const std::u16string lang = u"Sonntagnachmittag";
  const std::vector<std::u16string> tage(7, lang);
  const auto& de = *Kalenderformat::StandardFuer(u"de");
  // The German format with a single list swapped: the short weekday names, which are the ones
  // shown at length 3. The other values are passed through unchanged.
  auto format = std::make_shared<const Kalenderformat>(
      u"lang", u"de", de.get_Monate(), de.get_MonateKurz(), de.get_Wochentage(), tage, de.get_WochentageKnapp(),
      de.get_WochentageBuchstabe(), DayOfWeek::Monday, Wochenzaehlung::Iso, de.get_KurzesDatum(), de.get_LangesDatum(),
      de.get_MonatJahr(), de.get_KurzeZeit(), de.get_LangeZeit(), de.get_Vormittag(), de.get_Nachmittag());
  p.k->SetValue(Calendar::KalenderformatProperty, format);
  // The resource asking for capitals is still set, so the unchanged text shows that the limit goes
  // before it.
  EXPECT_EQ(p.Block().Kopftexte[0]->get_Text(), lang);
}

TEST(Calendar, HeuteWandertBeimZeichnenEinesNeuenTages) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  EXPECT_TRUE(p.Knopf(DateTime(2024, 3, 15))->get_IsToday());
  // The clock of the tests is moved to five seconds past midnight; the mark changes once
  // PruefeHeute has looked at it.
  test::HeuteTicks() = DateTime(2024, 3, 16, 0, 0, 5).get_Ticks();
  p.k->PruefeHeute();
  EXPECT_FALSE(p.Knopf(DateTime(2024, 3, 15))->get_IsToday());
  EXPECT_TRUE(p.Knopf(DateTime(2024, 3, 16))->get_IsToday());
  // Switching the highlight off clears the mark although the day itself is still today.
  p.k->SetValue(Calendar::IsTodayHighlightedProperty, false);
  EXPECT_FALSE(p.Knopf(DateTime(2024, 3, 16))->get_IsToday());
}

TEST(Calendar, PeerOperationen) {
  Kalenderprobe p(DateTime(2024, 3, 1), 2, 1, 700, 340);
  EXPECT_EQ(p.k->Monatstitel(1), u"April 2024");
  EXPECT_EQ(p.k->KnopfName(Knopfart::Zurueck, 0), u"Vorheriger Monat");
  EXPECT_EQ(p.k->KnopfName(Knopfart::Vor, 0), u"Nächster Monat");
  EXPECT_EQ(p.k->KnopfName(Knopfart::Titel, 1), u"April 2024");
  EXPECT_EQ(p.k->KnopfName(Knopfart::Heute, 0), u"Heute: 15.03.2024");
  // The table the peer reports depends on the view: the first block's day grid in the month view,
  // the grid of month buttons in the year view below.
  EXPECT_EQ(p.k->get_Tabelle(), p.Block().Gitter.get());
  p.k->PeerWaehle(DateTime(2024, 4, 3));
  std::vector<CalendarDayButton*> liste;
  p.k->SammleAuswahl(liste);
  // One button, because with two months shown the April days appear in the second block and not as
  // trailing days of the first.
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0]->get_Datum(), DateTime(2024, 4, 3));
  EXPECT_EQ(liste[0]->get_Block(), 1);
  p.k->PeerEntferne(DateTime(2024, 4, 3));
  EXPECT_EQ(p.k->get_SelectedDates().get_Count(), 0);

  p.k->set_DisplayMode(CalendarMode::Year);
  EXPECT_EQ(p.k->KnopfName(Knopfart::Zurueck, 0), u"Vorheriges Jahr");
  // In the year view the title is the year, also when asked for the second block.
  EXPECT_EQ(p.k->Monatstitel(1), u"2024");
  EXPECT_EQ(p.k->get_Tabelle(), p.k->get_Raster().get());
  p.k->set_DisplayMode(CalendarMode::Decade);
  EXPECT_EQ(p.k->KnopfName(Knopfart::Vor, 0), u"Nächstes Jahrzehnt");

  p.k->set_SelectionMode(CalendarSelectionMode::None);
  // The three operations share one signature, so pointers to them run through the same check of
  // the refusal and its text.
  for (auto tue : {&Calendar::PeerWaehle, &Calendar::PeerFuegeHinzu, &Calendar::PeerEntferne}) {
    try {
      (p.k.get()->*tue)(DateTime(2024, 3, 5));
      ADD_FAILURE() << "keine Weigerung";
    } catch (const UngueltigeOperation& e) {
      EXPECT_STREQ(e.what(), "Der Kalender erlaubt keine Auswahl (SelectionMode = None).");
    }
  }
}

TEST(Calendar, DatumsereignisTraegtAltUndNeuMitEinemArgument) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  std::vector<std::pair<DateTime, DateTime>> gesehen;
  // Keeps the addresses of the event arguments for comparison; they are not dereferenced after the
  // event.
  std::vector<const void*> argumente;
  p.k->AddHandler(Calendar::DisplayDateChangedEvent, [&](UIElement&, CalendarDateChangedEventArgs& e) {
    gesehen.emplace_back(*e.AlterWert, *e.NeuerWert);
    argumente.push_back(&e);
  });
  p.k->Blaettere(1);
  p.k->Blaettere(1);
  ASSERT_EQ(gesehen.size(), 2u);
  EXPECT_EQ(gesehen[0], std::make_pair(DateTime(2024, 3, 1), DateTime(2024, 4, 1)));
  EXPECT_EQ(gesehen[1], std::make_pair(DateTime(2024, 4, 1), DateTime(2024, 5, 1)));
  // Both events carried the same argument object, so a handler that wants to keep the dates has to
  // copy them, as the vector of pairs does here.
  EXPECT_EQ(argumente[0], argumente[1]);
}

TEST(Calendar, HandlerEntferntSeinenKalender) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  auto rahmen = std::make_shared<StackPanel>();
  auto k = std::make_shared<Calendar>();
  rahmen->get_Children().Add(k.get());
  test::Fensterbank bank(rahmen, 320, 340);
  int gerufen = 0;
  k->AddHandler(Calendar::DisplayDateChangedEvent, [&](UIElement& s, CalendarDateChangedEventArgs&) {
    ++gerufen;
    // The handler takes the calendar out of its panel and then drops the test's own reference
    // while the event is still being raised. Whatever runs after the handler has to cope with
    // that.
    rahmen->get_Children().Remove(&s);
    k.reset();
  });
  // front() on an empty vector is undefined, so the blocks are checked first.
  ASSERT_FALSE(k->get_Monatsbloecke().empty());
  // A copy of the shared pointer, so the button outlives the calendar while its own click is still
  // running.
  const std::shared_ptr<Button> vor = k->get_Monatsbloecke().front().Vor;
  vor->OnClick();
  EXPECT_EQ(gerufen, 1);
  EXPECT_EQ(k, nullptr);
  // The panel must lay out again without the child it lost.
  bank.Layout();
}

TEST(Calendar, FokusFolgtUndVorschau) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  // Focus on another day moves the focus date and the one tab stop.
  CalendarDayButton* zwoelf = p.Knopf(DateTime(2024, 3, 12));
  // Asserted, because the checks after it all rest on the focus having moved.
  ASSERT_TRUE(zwoelf->Focus());
  EXPECT_EQ(p.k->get_Fokusdatum(), DateTime(2024, 3, 12));
  EXPECT_TRUE(zwoelf->GetValue(UIElement::IsTabStopProperty));
  EXPECT_FALSE(p.Knopf(DateTime(2024, 3, 1))->GetValue(UIElement::IsTabStopProperty));
  // Paging keeps focus in the grid, on the day a month later.
  p.k->Blaettere(1);
  EXPECT_EQ(p.k->get_Fokusdatum(), DateTime(2024, 4, 12));
  // The day buttons are looked up by date again after paging, and the flag is read through the
  // property behind its read-only key.
  EXPECT_TRUE(p.Knopf(DateTime(2024, 4, 12))->GetValue(UIElement::IsFocusedPropertyKey->get_Property()));
  // In the year view, focus on a month moves the display date there, keeping the day.
  p.k->set_DisplayMode(CalendarMode::Year);
  // Button 8 is September.
  ASSERT_TRUE(p.k->get_Monatsknoepfe()[8]->Focus());
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 9, 12));

  p.k->set_DisplayMode(CalendarMode::Month);
  p.k->set_SelectionMode(CalendarSelectionMode::SingleRange);
  // Pressing sets the start of the preview and moving over another day sets its end. Both ends are
  // highlighted, so the 5th to the 8th light up and the 4th and 9th do not.
  p.k->TagGedrueckt(*p.Knopf(DateTime(2024, 9, 5)), ModifierKeys::None);
  p.k->TagUeberfahren(*p.Knopf(DateTime(2024, 9, 8)));
  for (int t = 4; t <= 9; ++t) EXPECT_EQ(p.Knopf(DateTime(2024, 9, t))->get_IsHighlighted(), t >= 5 && t <= 8) << t;
  // Letting go ends the preview.
  p.k->TagLosgelassen();
  EXPECT_FALSE(p.Knopf(DateTime(2024, 9, 6))->get_IsHighlighted());
  // One month: the first month's frame has no margin.
  EXPECT_EQ(p.k->GetTemplateChild<FrameworkElement>(u"PART_Monat")->GetValue(FrameworkElement::MarginProperty),
            Thickness(0, 0, 0, 0));
}

TEST(Calendar, OhneTeileKeineArbeit) {
  Kalenderprobe p;
  auto k = std::make_shared<Calendar>();
  // A template that is a bare panel without any of the named parts the calendar looks for.
  k->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Calendar>([](Calendar&, VorlagenKontext&) {
                return std::static_pointer_cast<FrameworkElement>(std::make_shared<StackPanel>());
              }));
  test::Fensterbank bank(k, 320, 340);
  // The block entry exists even so; HatTage tells that there are no day buttons behind it. Paging
  // and changing the mode below must get by without them.
  ASSERT_EQ(k->get_Monatsbloecke().size(), 1u);
  EXPECT_FALSE(k->get_Monatsbloecke()[0].HatTage);
  k->Blaettere(1);
  k->set_DisplayMode(CalendarMode::Year);  // switches without a grid to show
  EXPECT_EQ(k->get_DisplayMode(), CalendarMode::Year);
  // The year view would report the grid of month buttons, which this template does not have, so
  // the result is null.
  EXPECT_EQ(k->get_Tabelle(), nullptr);
}

}  // namespace
}  // namespace ostrel::ui
