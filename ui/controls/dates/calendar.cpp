/*
 * Keeps a calendar's month, year and decade views in step with its display date, limits and
 * selection. Property changes, clicks and drags end in Aktualisiere, which works out the visible
 * cells anew from the current state. The selected days live in a collection that reports each
 * change to AuswahlGeaendert; that mirrors the first day into SelectedDate under a guard flag,
 * refreshes and raises the event. Cells exist only once a template has been applied; until then
 * state is stored and the refresh returns at once. With several months shown, block k shows the
 * display month plus k, and one focus date decides which day takes the tab stop.
 */
#include "ui/controls/dates/calendar.h"

#include <algorithm>
#include <set>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/controls/border.h"
#include "ui/controls/content_control.h"
#include "ui/controls/text/text_element.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/automation_daten.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/signal_args.h"
#include "ui/core/theme.h"
#include "ui/input/standardtexte.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/layout/panel.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/uniform_grid.h"

namespace ostrel::ui {

std::string_view NameVon(CalendarMode m) noexcept {
  switch (m) {
    case CalendarMode::Month: return "Month";
    case CalendarMode::Year: return "Year";
    case CalendarMode::Decade: return "Decade";
  }
  // Reached for a number cast to the enum that matches no enumerator.
  return "?";
}

std::string_view NameVon(CalendarSelectionMode m) noexcept {
  switch (m) {
    case CalendarSelectionMode::SingleDate: return "SingleDate";
    case CalendarSelectionMode::SingleRange: return "SingleRange";
    case CalendarSelectionMode::MultipleRange: return "MultipleRange";
    case CalendarSelectionMode::None: return "None";
  }
  return "?";
}

namespace {

// Dividing a tick count by this drops the time of day and leaves a whole day number.
constexpr std::int64_t TicksTag = TicksProTag;

// Counts months with the month added as 1 to 12, so January of year 1 is 13 and December 9999 is
// 120000. ErsterMonat uses a zero-based month instead, so the two counts must not be mixed; here
// differences and comparisons are what matter.
std::int32_t JahrMonat(const DateTime& d) noexcept { return d.get_Year() * 12 + d.get_Month(); }

// The first day of the date's month moved by k months; none outside 0001-01 … 9999-12.
std::optional<DateTime> ErsterMonat(const DateTime& d, std::int32_t k) noexcept {
  // The month is zero-based so that division and remainder split the sum cleanly. January 2024
  // with k = -1 gives 24288 + 0 - 1 = 24287, which is year 2023, remainder 11, hence December
  // 2023. The 64-bit sum cannot overflow for any k.
  const std::int64_t m = static_cast<std::int64_t>(d.get_Year()) * 12 + (d.get_Month() - 1) + k;
  // 12 stands for January of year 1 and 120000 would be January 10000. Testing before the division
  // also keeps negative numbers out of the remainder.
  if (m < 12 || m >= 12 * 10000) return std::nullopt;
  return DateTime::Versuche(static_cast<int>(m / 12), static_cast<int>(m % 12) + 1, 1, 0, 0, 0, d.get_Kind());
}

// Moves by whole years and shortens the day to fit the target month: 29 February 2024 plus one
// year is 28 February 2025. The time of day is dropped; a year outside 1 to 9999 gives none.
std::optional<DateTime> AddJahre(const DateTime& d, std::int32_t jahre) noexcept {
  const std::int64_t j = static_cast<std::int64_t>(d.get_Year()) + jahre;
  if (j < 1 || j > 9999) return std::nullopt;
  const int tag = std::min(d.get_Day(), DateTime::TageImMonat(static_cast<int>(j), d.get_Month()));
  return DateTime::Versuche(static_cast<int>(j), d.get_Month(), tag, 0, 0, 0, d.get_Kind());
}

// Moves by months through the first of the month, then puts the day back, cut to the month's
// length. 31 January 2024 plus one is 29 February 2024, and going back from there gives 29
// January, so steps are not reversible.
std::optional<DateTime> AddMonate(const DateTime& d, std::int32_t monate) noexcept {
  const auto erster = ErsterMonat(d, monate);
  if (!erster) return std::nullopt;
  const int tag = std::min(d.get_Day(), DateTime::TageImMonat(erster->get_Year(), erster->get_Month()));
  return DateTime::Versuche(erster->get_Year(), erster->get_Month(), tag, 0, 0, 0, d.get_Kind());
}

// Months from a's month to b's month.
std::int32_t Monate(const DateTime& a, const DateTime& b) noexcept { return JahrMonat(b) - JahrMonat(a); }

// The day number comes from the length of the month, so a leap February ends on the 29th.
// AktualisiereJahre uses the result as the inclusive end of a month.
DateTime LetzterTag(const DateTime& erster) {
  return DateTime::Versuche(erster.get_Year(), erster.get_Month(),
                            DateTime::TageImMonat(erster.get_Year(), erster.get_Month()), 0, 0, 0, erster.get_Kind())
      .value_or(erster);
}

// Compares whole day numbers, so two times on the same day count as equal.
bool GleicherTag(const DateTime& a, const DateTime& b) noexcept {
  return a.get_Ticks() / TicksTag == b.get_Ticks() / TicksTag;
}

// The cast is unchecked. It holds in the callbacks below because their properties are registered
// for Calendar.
Calendar& Als(OstrelObject& o) { return static_cast<Calendar&>(o); }

// An element without an effective theme falls back to the standard one, so parts built in code get
// a theme style either way.
const Theme* ThemeVon(const FrameworkElement& e) {
  if (const Theme* t = e.get_WirksamesTheme()) return t;
  return Theme::Standard().get();
}

}  // namespace

// ---------------------------------------------------------------- the collections

bool SelectedDatesCollection::Enthaelt(const DateTime& datum) const noexcept {
  return std::any_of(tage_.begin(), tage_.end(), [&](const DateTime& t) { return GleicherTag(t, datum); });
}

// Both ends count. The days are stored at midnight, so a last day given at midnight still matches
// its own entry; if von lies after bis, nothing matches.
bool SelectedDatesCollection::EnthaeltZwischen(const DateTime& von, const DateTime& bis) const noexcept {
  return std::any_of(tage_.begin(), tage_.end(), [&](const DateTime& t) { return !(t < von) && !(bis < t); });
}

// The list keeps the order in which days were picked, not date order, so the earliest has to be
// searched for. The coercion of DisplayDateStart reads it.
std::optional<DateTime> SelectedDatesCollection::get_Fruehester() const noexcept {
  if (tage_.empty()) return std::nullopt;
  return *std::min_element(tage_.begin(), tage_.end());
}

// The counterpart for the coercion of DisplayDateEnd; again a search, because the last entry need
// not be the latest day.
std::optional<DateTime> SelectedDatesCollection::get_Spaetester() const noexcept {
  if (tage_.empty()) return std::nullopt;
  return *std::max_element(tage_.begin(), tage_.end());
}

// Throws in mode None. Leere leaves this check out, so that a selection can still be emptied after
// the mode has changed to None.
void SelectedDatesCollection::PruefeModus() const {
  if (modus_ == CalendarSelectionMode::None) throw UngueltigeOperation(Calendar::KeineAuswahl);
}

// The blocking function gets the date without its time. The exception leaves before anything is
// changed, and SelectedDateGeaendert catches it to restore the old value.
void SelectedDatesCollection::PruefeTag(const DateTime& datum) const {
  if (sperre_ && sperre_(datum.get_Date())) throw ArgumentFehler("Dieses Datum ist nicht wählbar.", "datum");
}

// The common last step of the changes to the selection. It works out which days come and go while
// the old list is still there: from {3, 4} to {4, 5} it reports 5 as added and 3 as removed. The
// comparison is quadratic in the number of days.
void SelectedDatesCollection::Ersetze(std::vector<DateTime> neu) {
  std::vector<DateTime> hinzu, weg;
  for (const DateTime& t : neu) {
    if (!Enthaelt(t)) hinzu.push_back(t);
  }
  for (const DateTime& t : tage_) {
    if (std::none_of(neu.begin(), neu.end(), [&](const DateTime& n) { return GleicherTag(n, t); })) weg.push_back(t);
  }
  tage_ = std::move(neu);
  // The report comes after the new list is stored, so a handler that reads the collection sees the
  // new state. A list with the same days raises no report.
  if ((!hinzu.empty() || !weg.empty()) && meldung_) meldung_(hinzu, weg);
}

// Selects the days from one date to another, in either order. Blocked days are left out rather
// than making the whole range fail: 3 to 6 with 5 blocked selects 3, 4 and 6. If nothing is left
// and no old days are kept, the selection becomes empty, which is why WaehleTag tests the day
// first.
void SelectedDatesCollection::WaehleBereich(const DateTime& von, const DateTime& bis, bool ersetzen,
                                            const std::function<bool(const DateTime&)>& gesperrt) {
  PruefeModus();
  DateTime a = von.get_Date(), b = bis.get_Date();
  if (b < a) std::swap(a, b);
  // Both ends count, so 3 to 5 March is a difference of 2 plus 1, three days.
  const std::int64_t tage = (b.get_Ticks() - a.get_Ticks()) / TicksTag + 1;
  // Tested before the loop, so an excessive range costs neither time nor memory and leaves the
  // selection as it was.
  if (tage > HoechsteTage) throw ArgumentFehler("Der Bereich umfasst mehr als 100000 Tage.", "bis");
  std::vector<DateTime> neu;
  // Old days are kept in MultipleRange alone; in the other modes ersetzen = false still replaces.
  if (!ersetzen && modus_ == CalendarSelectionMode::MultipleRange) neu = tage_;
  const bool einzeln = modus_ == CalendarSelectionMode::SingleDate;
  for (std::int64_t i = 0; i < tage; ++i) {
    // Stepping by ticks from midnight crosses month and year ends without calendar arithmetic, and
    // keeps the kind of the range's first day.
    const DateTime t(a.get_Ticks() + i * TicksTag, a.get_Kind());
    if ((gesperrt && gesperrt(t)) || (sperre_ && sperre_(t))) continue;
    // When a range is added to kept days, those already in the list must not appear twice.
    if (std::any_of(neu.begin(), neu.end(), [&](const DateTime& n) { return GleicherTag(n, t); })) continue;
    neu.push_back(t);
    // SingleDate takes the first allowed day, counted from the earlier end whichever way the range
    // was given.
    if (einzeln) break;
  }
  Ersetze(std::move(neu));
}

// Takes a selected day off or puts an unselected one on. The removal comes before the blocking
// test, so a day that was blocked after being selected can still be taken off.
void SelectedDatesCollection::Umschalten(const DateTime& datum) {
  PruefeModus();
  const DateTime d = datum.get_Date();
  if (Enthaelt(d)) {
    Entferne(d);
    return;
  }
  PruefeTag(d);
  std::vector<DateTime> neu;
  // Outside MultipleRange the list starts empty, so switching a day on replaces what was selected
  // before.
  if (modus_ == CalendarSelectionMode::MultipleRange) neu = tage_;
  neu.push_back(d);
  Ersetze(std::move(neu));
}

void SelectedDatesCollection::Entferne(const DateTime& datum) {
  PruefeModus();
  std::vector<DateTime> neu;
  for (const DateTime& t : tage_) {
    if (!GleicherTag(t, datum)) neu.push_back(t);
  }
  // Equal sizes mean that the day was not in the list; then nothing is stored or reported.
  if (neu.size() != tage_.size()) Ersetze(std::move(neu));
}

// Both checks can throw and run before the change, so a refused day leaves the old selection in
// place.
void SelectedDatesCollection::Nur(const DateTime& datum) {
  PruefeModus();
  PruefeTag(datum);
  Ersetze({datum.get_Date()});
}

void SelectedDatesCollection::Leere() {
  if (!tage_.empty()) Ersetze({});
}

// The new mode is stored before the list is emptied, so the handlers of that change already see
// it. Even setting the mode it already has clears the selection.
void SelectedDatesCollection::set_Modus(CalendarSelectionMode modus) {
  modus_ = modus;
  Leere();
}

std::string CalendarBlackoutDatesCollection::Bereich::ToString() const {
  return Druckform("Bereich").Feld("Start", Start).Feld("Ende", Ende).Fertig();
}

// Ends given in reverse are swapped, because Enthaelt relies on Start not lying after Ende.
// Overlapping or repeated ranges are stored as separate entries.
void CalendarBlackoutDatesCollection::Add(const DateTime& von, const DateTime& bis) {
  DateTime a = von.get_Date(), b = bis.get_Date();
  if (b < a) std::swap(a, b);
  bereiche_.push_back({a, b});
  if (meldung_) meldung_();
}

// Needs both ends of a stored range; a part of one does not match. Of equal entries one is
// removed, so a range added twice still blocks its days after one call.
bool CalendarBlackoutDatesCollection::Remove(const DateTime& von, const DateTime& bis) {
  DateTime a = von.get_Date(), b = bis.get_Date();
  if (b < a) std::swap(a, b);
  const auto it = std::find(bereiche_.begin(), bereiche_.end(), Bereich{a, b});
  if (it == bereiche_.end()) return false;
  bereiche_.erase(it);
  if (meldung_) meldung_();
  return true;
}

void CalendarBlackoutDatesCollection::Clear() {
  // An empty list changes nothing, so the refresh that a report sets off is spared.
  if (bereiche_.empty()) return;
  bereiche_.clear();
  if (meldung_) meldung_();
}

// Both ends of a range are blocked, and the time of the date asked about is dropped first, so a
// late hour on the last day still counts.
bool CalendarBlackoutDatesCollection::Enthaelt(const DateTime& datum) const noexcept {
  const DateTime d = datum.get_Date();
  return std::any_of(bereiche_.begin(), bereiche_.end(), [&](const Bereich& b) { return !(d < b.Start) && !(b.Ende < d); });
}

// ---------------------------------------------------------------- registrations

OstrelProperty<DateTime>* const Calendar::DisplayDateProperty = OstrelProperty<>::Register<Calendar, DateTime>(
    u"DisplayDate",
    {.Geaendert = [](OstrelObject& o, const DateTime& alt, const DateTime& neu) { Als(o).DisplayDateGeaendert(alt, neu); },
     .Begrenze =
         [](OstrelObject& o, const DateTime& d) {
           // The date shown depends on both limits, so GrenzeGeaendert has to coerce it again when
           // one of them moves.
           const auto& k = Als(o);
           return Kalenderregeln::KoerziereAnzeige(d, k.GetValue(DisplayDateStartProperty),
                                                   k.GetValue(DisplayDateEndProperty));
         }});
OstrelProperty<std::optional<DateTime>>* const Calendar::DisplayDateStartProperty =
    OstrelProperty<>::Register<Calendar, std::optional<DateTime>>(
        u"DisplayDateStart",
        {.Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als(o).GrenzeGeaendert(); },
         .Begrenze = [](OstrelObject& o, const std::optional<DateTime>& s) {
           // The result depends on the earliest selected day as well as on the start asked for.
           return Kalenderregeln::KoerziereStart(s, Als(o).get_SelectedDates().get_Fruehester());
         }});
OstrelProperty<std::optional<DateTime>>* const Calendar::DisplayDateEndProperty =
    OstrelProperty<>::Register<Calendar, std::optional<DateTime>>(
        u"DisplayDateEnd",
        {.Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als(o).GrenzeGeaendert(); },
         .Begrenze = [](OstrelObject& o, const std::optional<DateTime>& e) {
           // The end is coerced against the start and the latest selected day, so the start must
           // be settled first.
           auto& k = Als(o);
           return Kalenderregeln::KoerziereEnde(e, k.GetValue(DisplayDateStartProperty),
                                                k.get_SelectedDates().get_Spaetester());
         }});
// The check admits the raw values 0 to 2, so a number cast to the enum cannot bring in a mode
// without a view.
OstrelProperty<CalendarMode>* const Calendar::DisplayModeProperty = OstrelProperty<>::Register<Calendar, CalendarMode>(
    u"DisplayMode",
    {.Geaendert = [](OstrelObject& o, const CalendarMode& alt, const CalendarMode& neu) { Als(o).ModusGeaendert(alt, neu); },
     .Pruefe = [](const CalendarMode& m) { return static_cast<std::uint8_t>(m) <= 2; }});
OstrelProperty<CalendarSelectionMode>* const Calendar::SelectionModeProperty =
    OstrelProperty<>::Register<Calendar, CalendarSelectionMode>(
        u"SelectionMode",
        {.Geaendert = [](OstrelObject& o, const auto&, const CalendarSelectionMode& neu) {
           Als(o).AuswahlmodusGeaendert(neu);
         },
         .Pruefe = [](const CalendarSelectionMode& m) { return static_cast<std::uint8_t>(m) <= 3; }});
OstrelProperty<std::optional<DateTime>>* const Calendar::SelectedDateProperty =
    OstrelProperty<>::Register<Calendar, std::optional<DateTime>>(
        u"SelectedDate",
        {.Geaendert = [](OstrelObject& o, const std::optional<DateTime>& alt,
                         const std::optional<DateTime>& neu) { Als(o).SelectedDateGeaendert(alt, neu); },
         .Begrenze = [](OstrelObject&, const std::optional<DateTime>& d) {
           // Dropping the time makes the value comparable with the midnight dates of the
           // selection; otherwise AuswahlGeaendert would see a difference within the same day.
           return d ? std::optional(d->get_Date()) : std::nullopt;
         }});
// An empty value is allowed and means that the weekday comes from the calendar format.
OstrelProperty<std::optional<DayOfWeek>>* const Calendar::FirstDayOfWeekProperty =
    OstrelProperty<>::Register<Calendar, std::optional<DayOfWeek>>(
        u"FirstDayOfWeek", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als(o).Aktualisiere(); },
                            .Pruefe = [](const std::optional<DayOfWeek>& d) { return !d || IstWochentag(*d); }});
OstrelProperty<bool>* const Calendar::IsTodayHighlightedProperty = OstrelProperty<>::Register<Calendar, bool>(
    u"IsTodayHighlighted",
    {.Standardwert = true, .Geaendert = [](OstrelObject& o, const bool&, const bool&) { Als(o).Aktualisiere(); }});
OstrelProperty<bool>* const Calendar::ShowWeekNumbersProperty = OstrelProperty<>::Register<Calendar, bool>(
    u"ShowWeekNumbers", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Als(o).Aktualisiere(); }});
OstrelProperty<std::shared_ptr<const Kalenderformat>>* const Calendar::KalenderformatProperty =
    OstrelProperty<>::Register<Calendar, std::shared_ptr<const Kalenderformat>>(
        u"Kalenderformat", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) {
          auto& k = Als(o);
          // Aktualisiere rewrites the weekday names in the month view only, so they are rewritten
          // here first; otherwise a change made in the year or decade view would miss them.
          for (auto& b : k.bloecke_) k.AktualisiereKopf(b);
          k.Aktualisiere();
        }});
// A new function takes effect through the refresh, which asks it for the visible days. Days
// already selected stay selected even if it blocks them.
OstrelProperty<Sperrfunktion>* const Calendar::IstGesperrtProperty = OstrelProperty<>::Register<Calendar, Sperrfunktion>(
    u"IstGesperrt", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als(o).Aktualisiere(); }});

RoutedEvent<SelectionChangedEventArgs>* const Calendar::SelectedDatesChangedEvent =
    EventManager::Register<SelectionChangedEventArgs>(u"SelectedDatesChanged", RoutingStrategy::Bubble,
                                                      &Calendar::KlassenTyp());
RoutedEvent<CalendarDateChangedEventArgs>* const Calendar::DisplayDateChangedEvent =
    EventManager::Register<CalendarDateChangedEventArgs>(u"DisplayDateChanged", RoutingStrategy::Bubble,
                                                         &Calendar::KlassenTyp());
RoutedEvent<CalendarModeChangedEventArgs>* const Calendar::DisplayModeChangedEvent =
    EventManager::Register<CalendarModeChangedEventArgs>(u"DisplayModeChanged", RoutingStrategy::Bubble,
                                                         &Calendar::KlassenTyp());

const std::shared_ptr<const RessourcenSchluessel<std::int32_t>>& Calendar::WochentagLaengeSchluessel() {
  // Built on first use and then shared, so setting and looking up the value go through one key
  // object.
  static const auto k = RessourcenSchluessel<std::int32_t>::Neu(u"Theme.KalenderWochentagLaenge");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<bool>>& Calendar::WochentagGrossSchluessel() {
  static const auto k = RessourcenSchluessel<bool>::Neu(u"Theme.KalenderWochentagGross");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<bool>>& Calendar::WochenKopfSchluessel() {
  static const auto k = RessourcenSchluessel<bool>::Neu(u"Theme.KalenderWochenKopf");
  return k;
}

// The texts "1" to "53", with number n at index n - 1, used for both day and week numbers. The
// array lives as long as the program, so the day buttons can be given a pointer to an entry.
const std::array<std::u16string, 53>& Calendar::Zahltexte() {
  static const std::array<std::u16string, 53> texte = [] {
    std::array<std::u16string, 53> t;
    for (int i = 0; i < 53; ++i) t[static_cast<std::size_t>(i)] = Utf8ZuUtf16(std::to_string(i + 1));
    return t;
  }();
  return texte;
}

// ---------------------------------------------------------------- life

Calendar::Calendar() {
  // The type-wide registration runs once, with the first calendar. A second run would add the
  // focus handlers again and call FokusWechsel twice for each event.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    // The calendar itself takes no focus; its day, month and year buttons do, and FokusWechsel
    // follows them.
    UIElement::FocusableProperty->OverrideMetadata(typ, false);
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::GotFocusEvent,
        [](UIElement& e, RoutedEventArgs& a) {
          // A source that is missing or is no Visual gives null here and is passed over.
          if (auto* q = dynamic_cast<Visual*>(a.get_Source())) static_cast<Calendar&>(e).FokusWechsel(*q, true);
        },
        true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::LostFocusEvent,
        [](UIElement& e, RoutedEventArgs& a) {
          if (auto* q = dynamic_cast<Visual*>(a.get_Source())) static_cast<Calendar&>(e).FokusWechsel(*q, false);
        },
        true);
    return true;
  }();
  (void)einmal;
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Kalender);
  // The report holds the bare this, which works because the collection is a member and ends with
  // the calendar.
  auswahl_.set_Meldung([this](const std::vector<DateTime>& hinzu, const std::vector<DateTime>& weg) {
    AuswahlGeaendert(hinzu, weg);
  });
  sperrtage_.set_Meldung([this] { Aktualisiere(); });
  // A day is blocked if it lies in a blackout range or if the last refresh marked its visible
  // cell. The application's IstGesperrt function is therefore not called from here; for days
  // outside the view only the blackout ranges count.
  sperrFunk_ = [this](const DateTime& t) { return sperrtage_.Enthaelt(t) || SperrtInAnsicht(t); };
  auswahl_.set_Sperre(sperrFunk_);
  const DateTime heute = Kalenderdienst::get_Heute();
  heuteGemerkt_ = heute;
  fokusdatum_ = heute;
  // No cells exist yet, so a change at this point sets the date without drawing anything;
  // OnApplyTemplate does the first real refresh.
  SetValue(DisplayDateProperty, heute);
  // A small shared object that stands for the calendar's lifetime. The callback keeps a weak
  // pointer to it, so it neither keeps the calendar alive nor reaches it after the destructor has
  // reset the anchor.
  anker2_ = std::make_shared<Calendar*>(this);
  std::weak_ptr<Calendar*> anker = anker2_;
  Kalenderformat::add_AktuellGeaendert(anker2_, [anker] {
    if (auto a = anker.lock()) {
      Calendar& k = **a;
      // With its own format set, a change of the current one does not affect this calendar.
      if (k.GetValue(KalenderformatProperty)) return;
      try {
        for (auto& b : k.bloecke_) k.AktualisiereKopf(b);
        k.Aktualisiere();
      } catch (...) {
        // A failed refresh is reported and ends here, so the exception does not travel into the
        // code that changed the format.
        SignalArgs::MeldeAusnahme(std::current_exception());
      }
    }
  });
}

// The anchor goes first, so a format change no longer finds this calendar while it is being taken
// apart. LoeseTeile then cuts the back pointers and click handlers, since buttons held elsewhere
// can outlive the calendar.
Calendar::~Calendar() {
  anker2_.reset();
  LoeseTeile();
}

DayOfWeek Calendar::get_FirstDayOfWeek() const {
  if (const auto d = GetValue(FirstDayOfWeekProperty)) return *d;
  return get_WirksamesFormat().get_ErsterWochentag();
}

const Kalenderformat& Calendar::get_WirksamesFormat() const {
  if (const auto& f = GetValue(KalenderformatProperty)) return *f;
  return *Kalenderformat::Aktuell();
}

std::shared_ptr<AutomationPeer> Calendar::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

// ---------------------------------------------------------------- the template

ControlTemplatePtr Calendar::get_StandardVorlage() const {
  // One template serves all calendars, and its function runs once per control. It must not capture
  // anything of one calendar, which is why it takes nothing from this and leaves its control
  // parameter unused.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Calendar>([](Calendar&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        const auto knopf = [&k](const char16_t* name, const char16_t* zeichen) {
          auto b = k.Teil(name, std::make_shared<Kalenderknopf>());
          // The title passes no sign, because BaueMonatsteile gives it a text element that changes
          // with the date.
          if (zeichen) b->SetValue(ContentControl::ContentProperty, Wert(std::u16string(zeichen)));
          b->SetValue(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Center);
          b->SetValue(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
          b->SetValue(FrameworkElement::MinWidthProperty, 28.0);
          b->SetValue(FrameworkElement::MinHeightProperty, 28.0);
          return b;
        };
        auto zurueck = knopf(u"PART_Zurueck", u"\u2039");
        auto vor = knopf(u"PART_Vor", u"\u203A");
        auto titel = knopf(u"PART_Titel", nullptr);
        zurueck->SetValue(DockPanel::DockProperty, Dock::Left);
        vor->SetValue(DockPanel::DockProperty, Dock::Right);
        auto kopf = std::make_shared<DockPanel>();
        kopf->get_Children().Add(zurueck.get());
        kopf->get_Children().Add(vor.get());
        kopf->get_Children().Add(titel.get());

        auto wochentage = k.Teil(u"PART_Wochentage", std::make_shared<UniformGrid>());
        wochentage->SetValue(UniformGrid::RowsProperty, 1);
        auto tage = k.Teil(u"PART_Tage", std::make_shared<StackPanel>());
        auto gitter = k.Teil(u"PART_Gitter", std::make_shared<Kalendergitter>());
        gitter->get_Children().Add(wochentage.get());
        gitter->get_Children().Add(tage.get());
        // The year and decade views share the month's place; the calendar shows one.
        auto raster = k.Teil(u"PART_Raster", std::make_shared<Kalenderraster>());
        // Four columns by three rows make the twelve places that OnApplyTemplate fills with
        // buttons, for twelve months or for a decade with one year on each side.
        raster->SetValue(UniformGrid::ColumnsProperty, 4);
        raster->SetValue(UniformGrid::RowsProperty, 3);
        raster->SetValue(Visual::VisibilityProperty, Visibility::Hidden);
        auto flaeche = std::make_shared<Grid>();
        flaeche->get_Children().Add(gitter.get());
        flaeche->get_Children().Add(raster.get());

        auto stapel = std::make_shared<StackPanel>();
        stapel->get_Children().Add(kopf.get());
        stapel->get_Children().Add(flaeche.get());
        auto rahmen = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(rahmen.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<graphics::BrushPtr>(rahmen.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
        k.Binde<Thickness>(rahmen.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<Thickness>(rahmen.get(), Border::PaddingProperty, Control::PaddingProperty);
        rahmen->set_Child(stapel);
        return rahmen;
      });
  return vorlage;
}

void Calendar::OnApplyTemplate() {
  // The template can be applied again. The old buttons must lose their handlers and their pointer
  // to this calendar before the new parts take over.
  LoeseTeile();
  bloecke_.emplace_back();
  // This reference is good only until BaueWeitere adds blocks, because growing the vector may move
  // its elements.
  Monatsblock& null = bloecke_.front();
  BaueMonatsteile(null, GetTemplateChild<Panel>(u"PART_Tage"), GetTemplateChild<Panel>(u"PART_Wochentage"),
                  GetTemplateChild<Kalendergitter>(u"PART_Gitter"), GetTemplateChild<Button>(u"PART_Titel"),
                  GetTemplateChild<Button>(u"PART_Zurueck"), GetTemplateChild<Button>(u"PART_Vor"));
  raster_ = GetTemplateChild<Kalenderraster>(u"PART_Raster");
  // Parts are looked up by name, and a custom template may lack some of them, so each is tested
  // before use.
  if (raster_) {
    raster_->Merke(this);
    for (std::int32_t i = 0; i < 12; ++i) {
      auto text = std::make_shared<Zelltext>();
      text->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
      text->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
      auto knopf = std::make_shared<CalendarButton>(this, i, text);
      raster_->get_Children().Add(knopf.get());
      knoepfe_[static_cast<std::size_t>(i)] = std::move(knopf);
    }
  }
  // The standard template has none of the next three parts, so with it the calendar stays at one
  // month whatever the columns and rows say.
  monate_ = GetTemplateChild<Panel>(u"PART_Monate");
  monat_ = GetTemplateChild<UIElement>(u"PART_Monat");
  heute_ = GetTemplateChild<Button>(u"PART_Heute");
  if (heute_) {
    heute_->SetValue(ContentControl::ContentProperty, Wert(std::make_shared<Zelltext>()));
    heuteKlick_ = heute_->AddHandler(ButtonBase::ClickEvent, [this](UIElement& s, RoutedEventArgs&) { HeuteGeklickt(s); });
    // The panel is noted before the button is taken out, since the button no longer knows its
    // parent afterwards.
    heutePanel_ = std::dynamic_pointer_cast<Panel>(
        heute_->get_VisualParent() ? heute_->get_VisualParent()->shared_from_this() : nullptr);
    if (heutePanel_) heutePanel_->get_Children().Remove(heute_.get());
    if (auto* k = dynamic_cast<Kalenderknopf*>(heute_.get())) k->Merke(this, Knopfart::Heute, 0);
  }
  // The further months come before the refresh, so that it fills all blocks in one pass and knows
  // which block is the last.
  BaueWeitere();
  // If a cell held the focus, the cells just dropped had it. ArrangeOverride hands it to the new
  // cells once they have been laid out.
  fokusNachVorlage_ = fokusDrin_;
  Aktualisiere();
}

// Fills one month block: six rows of a week number and seven day buttons, the weekday headings,
// the title and the two arrows. A part that is null leaves its fields empty. The first block gets
// its parts from the calendar's template, further ones from MonatsvorlageAngewendet.
void Calendar::BaueMonatsteile(Monatsblock& block, const std::shared_ptr<Panel>& tage,
                               const std::shared_ptr<Panel>& koepfe, const std::shared_ptr<Kalendergitter>& gitter,
                               const std::shared_ptr<Button>& titel, const std::shared_ptr<Button>& zurueck,
                               const std::shared_ptr<Button>& vor) {
  block.Gitter = gitter;
  if (gitter) gitter->Merke(this, block.Index);
  const Theme* theme = ThemeVon(*this);
  if (tage) {
    // Later loops use the day cells without null tests once this flag is set, so it must stay tied
    // to all 42 being built.
    block.HatTage = true;
    // Six rows are needed: a 31-day month that begins in the last column fills 6 + 31 = 37 cells,
    // more than five rows hold.
    for (std::int32_t r = 0; r < 6; ++r) {
      auto zeile = std::make_shared<Kalenderzeile>(r);
      FrameworkElement::WendeThemeStilAn(*zeile, theme);
      auto nummer = std::make_shared<Zelltext>();
      nummer->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
      nummer->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
      nummer->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
      nummer->SetValue(TextElement::FontSizeProperty, 12.0);
      // The number goes in before the days, so it is the first child of its row. It stays
      // collapsed until week numbers are switched on.
      zeile->get_Children().Add(nummer.get());
      for (std::int32_t c = 0; c < 7; ++c) {
        auto text = std::make_shared<Zelltext>();
        text->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
        text->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        // The cell index runs row by row: row 2, column 3 is 7 * 2 + 3 = 17. The button, its place
        // in Tage and the refresh all use this same index.
        auto knopf = std::make_shared<CalendarDayButton>(this, block.Index, 7 * r + c, text);
        zeile->get_Children().Add(knopf.get());
        block.Tage[static_cast<std::size_t>(7 * r + c)] = std::move(knopf);
      }
      tage->get_Children().Add(zeile.get());
      block.Zeilen[static_cast<std::size_t>(r)] = std::move(zeile);
      block.Wochennummern[static_cast<std::size_t>(r)] = std::move(nummer);
    }
  }
  if (koepfe) {
    auto kopf = std::make_shared<Zelltext>();
    kopf->SetValue(Zelltext::TextAlignmentProperty, text::TextAusrichtung::Mitte);
    kopf->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
    kopf->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
    // An extra heading in front of the seven weekdays, matching the week number at the front of
    // each row, and collapsed like it at first.
    koepfe->get_Children().Add(kopf.get());
    block.Wochenkopf = std::move(kopf);
    for (std::int32_t c = 0; c < 7; ++c) {
      auto text = std::make_shared<Zelltext>();
      text->SetValue(Zelltext::TextAlignmentProperty, text::TextAusrichtung::Mitte);
      text->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
      auto k = std::make_shared<Kalenderkopf>(this, c);
      FrameworkElement::WendeThemeStilAn(*k, theme);
      k->set_Child(text);
      koepfe->get_Children().Add(k.get());
      block.Koepfe[static_cast<std::size_t>(c)] = std::move(k);
      block.Kopftexte[static_cast<std::size_t>(c)] = std::move(text);
    }
  }
  if (titel) {
    block.Titeltext = std::make_shared<Zelltext>();
    titel->SetValue(ContentControl::ContentProperty, Wert(block.Titeltext));
    // The token is kept so that LoeseBlock can remove exactly this handler, which captures the
    // bare this.
    block.TitelKlick = titel->AddHandler(ButtonBase::ClickEvent, [this](UIElement& s, RoutedEventArgs&) { TitelGeklickt(s); });
  }
  if (zurueck)
    block.ZurueckKlick =
        zurueck->AddHandler(ButtonBase::ClickEvent, [this](UIElement& s, RoutedEventArgs&) { ZurueckGeklickt(s); });
  if (vor)
    block.VorKlick = vor->AddHandler(ButtonBase::ClickEvent, [this](UIElement& s, RoutedEventArgs&) { VorGeklickt(s); });
  block.Titel = titel;
  block.Zurueck = zurueck;
  block.Vor = vor;
  // A dynamic_cast of null gives null, so missing arrows or titles need no test of their own. A
  // Kalenderknopf learns its calendar and kind here, and IstMeinKnopf later checks both; a plain
  // Button is recognised by its address instead.
  if (auto* k = dynamic_cast<Kalenderknopf*>(zurueck.get())) k->Merke(this, Knopfart::Zurueck, block.Index);
  if (auto* k = dynamic_cast<Kalenderknopf*>(vor.get())) k->Merke(this, Knopfart::Vor, block.Index);
  if (auto* k = dynamic_cast<Kalenderknopf*>(titel.get())) k->Merke(this, Knopfart::Titel, block.Index);
  block.Gesperrt.fill(false);
}

// Removes all blocks but the first and builds the number of months now wanted. Block 0 belongs to
// the calendar's own template and is left alone.
void Calendar::BaueWeitere() {
  while (bloecke_.size() > 1) {
    Monatsblock& b = bloecke_.back();
    LoeseBlock(b);
    if (b.Monat) {
      // A dropped month may still be held elsewhere, so it has to forget the calendar before it
      // leaves the list.
      b.Monat->Merke(nullptr, 0);
      if (monate_ && monate_->get_Children().Remove(b.Monat.get())) monate_->InvalidateMeasure();
    }
    bloecke_.pop_back();
  }
  std::int32_t n = 1;
  if (monate_) {
    // The 64-bit product cannot overflow. Three columns by two rows give 6 months, five by four
    // give 20 and are cut to 12, and zero or negative values end at 1.
    const std::int64_t p = static_cast<std::int64_t>(spalten_) * zeilen_;
    n = static_cast<std::int32_t>(std::clamp<std::int64_t>(p, 1, 12));
  }
  const Theme* theme = ThemeVon(*this);
  for (std::int32_t i = 1; i < n; ++i) {
    auto monat = std::make_shared<Kalendermonat>();
    FrameworkElement::WendeThemeStilAn(*monat, theme);
    monat->Merke(this, i);
    // The focus belongs to the day buttons inside, so the month as a whole is neither focusable
    // nor a tab stop.
    monat->SetValue(UIElement::FocusableProperty, false);
    monat->SetValue(UIElement::IsTabStopProperty, false);
    Monatsblock b;
    // The index equals the place in the vector and the number of months after the display date;
    // the refresh, Finde and the arrows rely on that.
    b.Index = i;
    b.Monat = monat;
    bloecke_.push_back(std::move(b));
    monate_->get_Children().Add(monat.get());
  }
  if (auto* u = dynamic_cast<UniformGrid*>(monate_.get())) {
    // The grid gets at least one column and one row, even if the wish is zero or less.
    u->SetValue(UniformGrid::ColumnsProperty, std::max(spalten_, 1));
    u->SetValue(UniformGrid::RowsProperty, std::max(zeilen_, 1));
  }
  // Months get space around them only when there are several, so a single month keeps its size.
  const Thickness rand = n < 2 ? Thickness(0, 0, 0, 0) : Thickness(6, 6, 6, 6);
  if (auto* f = dynamic_cast<FrameworkElement*>(monat_.get())) f->SetValue(FrameworkElement::MarginProperty, rand);
  for (std::size_t i = 1; i < bloecke_.size(); ++i) bloecke_[i].Monat->SetValue(FrameworkElement::MarginProperty, rand);
  for (std::size_t i = 1; i < bloecke_.size(); ++i) {
    const auto monat = bloecke_[i].Monat;  // applying may rebuild the list's entries
    monat->ApplyTemplate();
  }
}

// Connects the parts of a further month once its template is there. The block is found by its
// element; block 0 has none and so never matches. Old parts are released first, as the template
// may be a new one.
void Calendar::MonatsvorlageAngewendet(Kalendermonat& monat) {
  if (bloecke_.size() < 2) return;
  for (auto& b : bloecke_) {
    if (b.Monat.get() != &monat) continue;
    LoeseBlock(b);
    auto teil = [&]<class T>(std::u16string_view name) -> std::shared_ptr<T> {
      const auto& k = monat.get_Vorlagenkontext();
      // A missing context, an unknown name or a part of another type all end in null, which
      // BaueMonatsteile accepts.
      return k ? std::dynamic_pointer_cast<T>(k->FindeTeil(name)) : nullptr;
    };
    BaueMonatsteile(b, teil.template operator()<Panel>(u"PART_Tage"), teil.template operator()<Panel>(u"PART_Wochentage"),
                    teil.template operator()<Kalendergitter>(u"PART_Gitter"),
                    teil.template operator()<Button>(u"PART_Titel"), teil.template operator()<Button>(u"PART_Zurueck"),
                    teil.template operator()<Button>(u"PART_Vor"));
    Aktualisiere();
    return;
  }
}

// Cuts the ties between a block and its parts in both directions: cells, headings and buttons
// forget the calendar, and the click handlers are removed. Without this, an element that outlives
// the block would call into a calendar that no longer knows it.
void Calendar::LoeseBlock(Monatsblock& b) {
  for (auto& t : b.Tage) {
    if (t) t->Vergiss();
  }
  for (auto& k : b.Koepfe) {
    if (k) k->Vergiss();
  }
  if (b.Gitter) b.Gitter->Merke(nullptr, 0);
  if (b.Titel && b.TitelKlick) b.Titel->RemoveHandler(ButtonBase::ClickEvent, b.TitelKlick);
  if (b.Zurueck && b.ZurueckKlick) b.Zurueck->RemoveHandler(ButtonBase::ClickEvent, b.ZurueckKlick);
  if (b.Vor && b.VorKlick) b.Vor->RemoveHandler(ButtonBase::ClickEvent, b.VorKlick);
  for (const auto& k : {b.Titel, b.Zurueck, b.Vor}) {
    if (auto* kk = dynamic_cast<Kalenderknopf*>(k.get())) kk->Vergiss();
  }
  // The block keeps its place and its month element, because MonatsvorlageAngewendet fills the
  // same block again. The rest goes back to its initial state.
  const std::int32_t index = b.Index;
  auto monat = std::move(b.Monat);
  b = Monatsblock{};
  b.Index = index;
  b.Monat = std::move(monat);
}

// Releases all parts, for a new template and for the destructor. Running it twice does no harm,
// since the lists are then empty and the pointers null.
void Calendar::LoeseTeile() {
  for (auto& b : bloecke_) {
    LoeseBlock(b);
    // LoeseBlock keeps the month element, so its back pointer has to be cut here.
    if (b.Monat) b.Monat->Merke(nullptr, 0);
  }
  bloecke_.clear();
  for (auto& k : knoepfe_) {
    if (k) k->Vergiss();
    k.reset();
  }
  if (raster_) raster_->Merke(nullptr);
  if (heute_ && heuteKlick_) heute_->RemoveHandler(ButtonBase::ClickEvent, heuteKlick_);
  if (auto* k = dynamic_cast<Kalenderknopf*>(heute_.get())) k->Vergiss();
  raster_.reset();
  monate_.reset();
  monat_.reset();
  heute_.reset();
  heuteKlick_.reset();
  heutePanel_.reset();
}

// ---------------------------------------------------------------- the update

bool Calendar::FokusImGitter() const {
  // Looks at the day buttons and the month and year buttons. Focus on an arrow or a title does not
  // count, so a refresh leaves it where it is.
  for (const auto& b : bloecke_) {
    for (const auto& t : b.Tage) {
      if (t && t->GetValue(UIElement::IsFocusedPropertyKey->get_Property())) return true;
    }
  }
  for (const auto& k : knoepfe_) {
    if (k && k->GetValue(UIElement::IsFocusedPropertyKey->get_Property())) return true;
  }
  return false;
}

void Calendar::ZeigeEbene() {
  const bool monat = get_DisplayMode() == CalendarMode::Month;
  const auto setze = [](UIElement* e, bool sichtbar) {
    if (!e) return;
    const Visibility v = sichtbar ? Visibility::Visible : Visibility::Hidden;
    // Writing only on a difference avoids needless property changes, as this runs with each
    // refresh.
    if (e->GetValue(Visual::VisibilityProperty) != v) e->SetValue(Visual::VisibilityProperty, v);
  };
  // The first month hides just its day grid, because its title and arrows also serve the year and
  // decade views. Further months disappear as a whole.
  if (!bloecke_.empty()) setze(bloecke_.front().Gitter.get(), monat);
  for (std::size_t i = 1; i < bloecke_.size(); ++i) setze(bloecke_[i].Monat.get(), monat);
  setze(raster_.get(), !monat);
}

void Calendar::AktualisiereHeute() {
  if (heute_ && heute_->get_VisualParent() && heutePanel_) heutePanel_->get_Children().Remove(heute_.get());
}

// Brings the visible state in line with date, mode, limits, selection, blocked days and preview.
// It recomputes instead of patching, so callers change the state first and then call it. In the
// year and decade views the day cells keep their old contents until the month view returns.
void Calendar::Aktualisiere() {
  // Without day cells in the first block there is nothing to refresh, which is the case before a
  // template is applied.
  if (bloecke_.empty() || !bloecke_.front().HatTage) return;
  // Read before anything changes, because hiding the focused cell's view can cost it the focus;
  // the end of the method puts it back.
  const bool fokus = FokusImGitter();
  const DateTime d = get_DisplayDate();
  const CalendarMode modus = get_DisplayMode();
  const auto start = GetValue(DisplayDateStartProperty);
  const auto ende = GetValue(DisplayDateEndProperty);
  const DateTime heute = Kalenderdienst::get_Heute();
  ZeigeEbene();
  AktualisiereHeute();
  if (modus != CalendarMode::Month) {
    AktualisiereJahre(d, modus);
    AktualisiereTitel(bloecke_.front(), d, modus);
    AktualisiereNavigation();
  } else {
    heuteGemerkt_ = heute;
    // A preview needs two different days. Pressing a button without moving to another day marks
    // nothing.
    const bool vorschau = vorschauA_ && vorschauB_ && !GleicherTag(*vorschauA_, *vorschauB_);
    const DateTime va = vorschau ? std::min(*vorschauA_, *vorschauB_).get_Date() : DateTime();
    const DateTime vb = vorschau ? std::max(*vorschauA_, *vorschauB_).get_Date() : DateTime();
    const Sperrfunktion pruefe = GetValue(IstGesperrtProperty);
    bool gemeldet = false;
    const bool heuteZeigen = GetValue(IsTodayHighlightedProperty);
    const DayOfWeek erster = get_FirstDayOfWeek();
    const std::int32_t n = static_cast<std::int32_t>(bloecke_.size());
    for (std::int32_t k = 0; k < n; ++k) {
      Monatsblock& b = bloecke_[static_cast<std::size_t>(k)];
      // Block k shows the display month plus k. With December 9999 in block 0 the next block has
      // no month, and its cells are emptied below.
      const auto first = ErsterMonat(d, k);
      b.Gueltig = first.has_value();
      b.Erster = first.value_or(DateTime());
      if (!b.HatTage) continue;
      if (!first) {
        b.Gesperrt.fill(false);
        for (auto& t : b.Tage) t->Setze(false, DateTime(), nullptr, false, false, true, false, 0);
        if (b.Titeltext) b.TitelSchrift.Schreibe(*b.Titeltext, std::u16string_view());
        AktualisiereWochennummern(b);
        continue;
      }
      const Monatsraster raster = Monatsraster::Fuer(*first, erster);
      AktualisiereKopf(b);
      AktualisiereTitel(b, *first, modus);
      for (std::int32_t i = 0; i < Monatsraster::Zellen; ++i) {
        auto& knopf = *b.Tage[static_cast<std::size_t>(i)];
        std::optional<DateTime> tag = raster.Tag(i);
        // With an offset of 2 and a month of 30 days, cells 0 and 1 belong to the month before,
        // cells 2 to 31 to this one, and the cells from 32 on to the next.
        const bool vor = i < raster.Versatz;
        const bool nach = i >= raster.Versatz + raster.Monatstage;
        // Days of neighbouring months appear only before the first and after the last block. With
        // January and February side by side, 1 February would otherwise show twice, once at the
        // end of the January grid.
        if (tag && ((vor && k != 0) || (nach && k != n - 1))) tag.reset();
        // Days outside the limits become empty cells, not disabled ones. Both limits themselves
        // are still shown.
        if (tag && ((start && *tag < *start) || (ende && *ende < *tag))) tag.reset();
        if (!tag) {
          b.Gesperrt[static_cast<std::size_t>(i)] = false;
          knopf.Setze(false, DateTime(), nullptr, false, false, true, false, 0);
          continue;
        }
        // A day in a blackout range is already decided, so the application's function is not asked
        // about it.
        bool gesperrt = sperrtage_.Enthaelt(*tag);
        if (!gesperrt && pruefe && *pruefe) {
          try {
            gesperrt = (*pruefe)(*tag);
          } catch (...) {
            // A function that throws is reported once per refresh, not once per cell, and the day
            // then counts as free.
            if (!gemeldet) SignalArgs::MeldeAusnahme(std::current_exception());
            gemeldet = true;
            gesperrt = false;
          }
        }
        // The answer is kept per cell, so that SperrtInAnsicht can use it without calling the
        // application's function again.
        b.Gesperrt[static_cast<std::size_t>(i)] = gesperrt;
        const std::u16string& text = Zahltexte()[static_cast<std::size_t>(tag->get_Day() - 1)];
        const bool markiert = vorschau && !(*tag < va) && !(vb < *tag);
        knopf.Setze(true, *tag, &text, heuteZeigen && GleicherTag(*tag, heute), auswahl_.Enthaelt(*tag), vor || nach,
                    gesperrt, markiert ? 1 : 0);
      }
      AktualisiereWochennummern(b);
    }
    // Comes after the loop, because the choice of the tab stop depends on which cells are now in
    // use.
    AktualisiereTabStop();
    // The month and year buttons leave the tab order while the days are shown; AktualisiereJahre
    // does the reverse.
    for (auto& k : knoepfe_) {
      if (k && k->GetValue(UIElement::IsTabStopProperty)) k->SetValue(UIElement::IsTabStopProperty, false);
    }
    AktualisiereNavigation();
  }
  // Moves the focus to the current target, since the cell that had it may now be hidden or show
  // another day.
  if (fokus) FokussiereAktuellen();
  AutomationBeobachtung::Geaendert(this);
}

// Fills the twelve buttons with the months of a year or the years of a decade. A button is marked
// selected if any selected day lies in its period, and periods outside the calendar's range leave
// it empty.
void Calendar::AktualisiereJahre(const DateTime& d, CalendarMode modus) {
  if (!knoepfe_[0]) return;
  const std::int32_t n = auswahl_.get_Count();
  const auto start = GetValue(DisplayDateStartProperty);
  const auto ende = GetValue(DisplayDateEndProperty);
  const Kalenderformat& format = get_WirksamesFormat();
  const auto aktiv = [&](const DateTime& erster, const DateTime& letzter) {
    // A period is active if it overlaps the limits at all. With a start of 15 March, March ends on
    // the 31st and stays active, while February ends before the start and does not.
    return (!start || !(letzter < *start)) && (!ende || !(*ende < erster));
  };
  char16_t zahl[8];
  for (std::int32_t i = 0; i < 12; ++i) {
    auto& k = *knoepfe_[static_cast<std::size_t>(i)];
    if (modus == CalendarMode::Year) {
      const auto erster = Jahresraster::Fuer(d).Monat(i);
      if (!erster) {
        k.Setze(false, DateTime(), std::u16string_view(), false, false, false);
        continue;
      }
      const DateTime letzter = LetzterTag(*erster);
      k.Setze(true, *erster, format.get_MonateKurz()[static_cast<std::size_t>(i)], false,
              n > 0 && auswahl_.EnthaeltZwischen(*erster, letzter), aktiv(*erster, letzter));
    } else {
      const auto jahr = Jahrzehntraster::Fuer(d).Jahr(i);
      if (!jahr) {
        k.Setze(false, DateTime(), std::u16string_view(), false, false, false);
        continue;
      }
      const DateTime erster(*jahr, 1, 1, 0, 0, 0, d.get_Kind());
      const DateTime letzter(*jahr, 12, 31, 0, 0, 0, d.get_Kind());
      std::int32_t l = 0;
      // Takes the digits from the right: 2024 gives 4, 2, 0, 2, and the reversal below restores
      // the order. The loop stops at eight places, the size of the buffer.
      for (std::int32_t j = *jahr; j > 0 && l < 8; j /= 10) zahl[l++] = static_cast<char16_t>(u'0' + j % 10);
      std::reverse(zahl, zahl + l);
      // The first and last cells hold the years next to the decade, so they carry a flag that the
      // ten years between them do not.
      k.Setze(true, erster, std::u16string_view(zahl, static_cast<std::size_t>(l)), i == 0 || i == 11,
              n > 0 && auswahl_.EnthaeltZwischen(erster, letzter), aktiv(erster, letzter));
    }
  }
  for (auto& b : bloecke_) {
    for (auto& t : b.Tage) {
      if (t && t->GetValue(UIElement::IsTabStopProperty)) t->SetValue(UIElement::IsTabStopProperty, false);
    }
  }
  // Asked after the buttons are filled, since only a button in use and enabled qualifies. At most
  // one then takes part in the tab order.
  CalendarButton* ziel = AktuellerMonatsknopf();
  for (auto& k : knoepfe_) {
    const bool stopp = k.get() == ziel;
    if (k->GetValue(UIElement::IsTabStopProperty) != stopp) k->SetValue(UIElement::IsTabStopProperty, stopp);
  }
}

// Writes the seven weekday names and the heading of the week column. Length, capitals and the week
// heading come from theme resources, so OnThemeChanged calls this as well.
void Calendar::AktualisiereKopf(Monatsblock& b) {
  if (!b.Kopftexte[0]) return;
  const Kalenderformat& format = get_WirksamesFormat();
  // Two is used when the theme gives no length. One or less picks single letters, two the short
  // form, and anything else the abbreviated names.
  std::int32_t laenge = 2;
  RessourcenWert<std::int32_t> l{};
  if (TryFindResource(WochentagLaengeSchluessel(), l)) laenge = l;
  const auto namen = laenge <= 1 ? format.get_WochentageBuchstabe()
                     : laenge == 2 ? format.get_WochentageKnapp()
                                   : format.get_WochentageKurz();
  bool gross = false;
  RessourcenWert<bool> g{};
  if (TryFindResource(WochentagGrossSchluessel(), g)) gross = g;
  const std::int32_t w = static_cast<std::int32_t>(get_FirstDayOfWeek());
  for (std::int32_t c = 0; c < 7; ++c) {
    // Turns the list so that the first weekday leads: with w = 1 the columns take entries 1, 2, 3,
    // 4, 5, 6 and 0.
    const std::u16string& name = namen[static_cast<std::size_t>((w + c) % 7)];
    auto& text = *b.Kopftexte[static_cast<std::size_t>(c)];
    auto& schrift = b.KopftexteSchrift[static_cast<std::size_t>(c)];
    if (gross) {
      const std::u16string g2 = GrossInvariant(name);
      // If the capital form is longer than 16 UTF-16 units, the name is written as the format
      // gives it.
      schrift.Schreibe(text, g2.size() <= 16 ? std::u16string_view(g2) : std::u16string_view(name));
    } else {
      schrift.Schreibe(text, name);
    }
  }
  bool kopf = false;
  RessourcenWert<bool> k{};
  if (TryFindResource(WochenKopfSchluessel(), k)) kopf = k;
  // The heading needs both the week numbers and the theme's consent; otherwise an empty text is
  // written, which also clears an old one.
  const std::u16string_view woche =
      GetValue(ShowWeekNumbersProperty) && kopf ? std::u16string_view(format.get_WocheKurz()) : std::u16string_view();
  if (b.Wochenkopf) b.KopfSchrift.Schreibe(*b.Wochenkopf, woche);
}

void Calendar::AktualisiereWochennummern(Monatsblock& b) {
  const bool zeigen = GetValue(ShowWeekNumbersProperty);
  const Visibility v = zeigen ? Visibility::Visible : Visibility::Collapsed;
  if (b.Wochenkopf && b.Wochenkopf->GetValue(Visual::VisibilityProperty) != v)
    b.Wochenkopf->SetValue(Visual::VisibilityProperty, v);
  for (std::int32_t r = 0; r < 6; ++r) {
    auto& text = b.Wochennummern[static_cast<std::size_t>(r)];
    if (!text) continue;
    if (text->GetValue(Visual::VisibilityProperty) != v) text->SetValue(Visual::VisibilityProperty, v);
    if (!zeigen) continue;
    // A row without a single used cell gets no number. That happens at the end of a short month
    // between others, or where the limits cut days away.
    bool belegt = false;
    for (std::int32_t c = 0; c < 7; ++c) belegt = belegt || b.Tage[static_cast<std::size_t>(7 * r + c)]->get_InGebrauch();
    const std::int32_t w = belegt ? Wochennummer(b.Index, r) : 0;
    // Week w sits at index w - 1. Zero, which Wochennummer gives when there is no such month,
    // becomes an empty text.
    const std::u16string_view zeige =
        w >= 1 && w <= 53 ? std::u16string_view(Zahltexte()[static_cast<std::size_t>(w - 1)]) : std::u16string_view();
    b.NummernSchrift[static_cast<std::size_t>(r)].Schreibe(*text, zeige);
  }
}

void Calendar::AktualisiereTitel(Monatsblock& b, const DateTime& datum, CalendarMode modus) {
  if (!b.Titeltext) return;
  const std::int32_t n = Titeltext(get_WirksamesFormat(), datum, modus, titelpuffer_);
  // The view points into a buffer shared by all titles, so it must be written out before the next
  // title is formed.
  const std::u16string_view text(titelpuffer_.data(), static_cast<std::size_t>(std::max(n, 0)));
  b.TitelSchrift.Schreibe(*b.Titeltext, text);
}

// Writes the title for a month, a year or a decade into the buffer and returns its length. A text
// that does not fit gives 0, never a negative length, so callers can build a string from it
// directly.
std::int32_t Calendar::Titeltext(const Kalenderformat& format, const DateTime& datum, CalendarMode modus,
                                 std::span<char16_t> puffer) noexcept {
  if (modus == CalendarMode::Month) return std::max(format.Formatiere(datum, format.get_MonatJahr(), puffer), 0);
  if (modus == CalendarMode::Year) return std::max(format.Formatiere(datum, u"yyyy", puffer), 0);
  const int j = datum.get_Year();
  // The decade starts at the year ending in 0: 2024 gives 2020, and the title reads 2020 to 2029.
  const int s = j - j % 10;
  char16_t text[16];
  std::int32_t l = 0;
  const auto zahl = [&](int z) {
    char16_t z2[8];
    int m = 0;
    // The digits come out from the right and are copied in reverse. The loop body runs at least
    // once, so even zero would give a digit.
    do {
      z2[m++] = static_cast<char16_t>(u'0' + z % 10);
      z /= 10;
    } while (z > 0);
    while (m > 0) text[l++] = z2[--m];
  };
  // The first decade would begin at year 0, which does not exist, so its title starts at 1.
  zahl(std::max(s, 1));
  text[l++] = u'\u2013';
  zahl(std::min(s + 9, 9999));
  if (static_cast<std::size_t>(l) > puffer.size()) return 0;
  std::copy(text, text + l, puffer.begin());
  return l;
}

// Decides whether a step back or forward still leads to something inside the limits, and which
// block carries each arrow.
void Calendar::AktualisiereNavigation() {
  if (bloecke_.empty()) return;
  const DateTime d = get_DisplayDate();
  const auto start = GetValue(DisplayDateStartProperty);
  const auto ende = GetValue(DisplayDateEndProperty);
  const std::int32_t n = static_cast<std::int32_t>(bloecke_.size());
  bool zurueck = false, vor = false;
  const CalendarMode modus = get_DisplayMode();
  if (modus == CalendarMode::Month) {
    const std::int32_t m = JahrMonat(d);
    // 13 is January of year 1 in this count, the earliest month there is.
    zurueck = m > 1 * 12 + 1 && (!start || JahrMonat(*start) < m);
    // Forward depends on the last month shown, not the first. With three months from October and
    // an end in December, m + 2 equals the end month and the arrow is disabled.
    vor = m + n - 1 < 9999 * 12 + 12 && (!ende || m + n - 1 < JahrMonat(*ende));
  } else if (modus == CalendarMode::Year) {
    const int j = d.get_Year();
    zurueck = j > 1 && (!start || start->get_Year() < j);
    vor = j < 9999 && (!ende || j < ende->get_Year());
  } else {
    const int s = d.get_Year() - d.get_Year() % 10;
    // The decade starting at 0 holds the years 1 to 9 and is the first one. Going back also needs
    // a limit that lies before the first year of this decade.
    zurueck = s > 0 && (!start || start->get_Year() < s);
    vor = s + 10 <= 9999 && (!ende || ende->get_Year() >= s + 10);
  }
  // With several months the forward arrow belongs at the right end of the top row: with three
  // columns that is block 2. The year and decade views show only the first block, so it carries
  // both arrows there.
  const std::int32_t vorBlock = modus == CalendarMode::Month && n > 1 ? spalten_ - 1 : 0;
  const auto setze = [](Button* k, bool sichtbar, bool aktiv) {
    if (!k) return;
    const Visibility v = sichtbar ? Visibility::Visible : Visibility::Hidden;
    if (k->GetValue(Visual::VisibilityProperty) != v) k->SetValue(Visual::VisibilityProperty, v);
    // The enabled state is left alone on hidden arrows, since they cannot be used anyway.
    if (sichtbar && k->GetValue(UIElement::IsEnabledProperty) != aktiv) k->SetValue(UIElement::IsEnabledProperty, aktiv);
  };
  for (auto& b : bloecke_) {
    setze(b.Zurueck.get(), b.Index == 0, zurueck);
    setze(b.Vor.get(), b.Index == vorBlock, vor);
  }
}

// ---------------------------------------------------------------- focus and tab stop

bool Calendar::Finde(const DateTime& datum, const DateTime& anzeige, std::int32_t& block, std::int32_t& zelle) const {
  const std::int32_t n = static_cast<std::int32_t>(bloecke_.size());
  if (n == 0) return false;
  const std::int32_t diff = Monate(anzeige, datum);
  // One month before and one after are let through, because the edge blocks show some of their
  // days. With May shown alone, 1 June has a difference of 1 and is looked up at the end of May's
  // grid.
  if (diff > n || diff < -1) return false;
  const std::int32_t k = std::clamp(diff, 0, n - 1);
  const auto erster = ErsterMonat(anzeige, k);
  if (!erster) return false;
  const Monatsraster r = Monatsraster::Fuer(*erster, get_FirstDayOfWeek());
  const std::int32_t i = r.Zelle(datum);
  if (i < 0) return false;
  // Inner blocks leave the cells of neighbouring months empty, so a match there is no match.
  if (i < r.Versatz && k != 0) return false;
  if (i >= r.Versatz + r.Monatstage && k != n - 1) return false;
  block = k;
  zelle = i;
  return true;
}

// The day that should take focus and tab stop: the focus date if its cell is in use, otherwise the
// first used day that belongs to a shown month. Null if no such day is visible.
CalendarDayButton* Calendar::ZielKnopf() const {
  std::int32_t k = 0, i = 0;
  if (Finde(fokusdatum_, get_DisplayDate(), k, i)) {
    const auto& b = bloecke_[static_cast<std::size_t>(k)];
    if (b.HatTage) {
      auto* t = b.Tage[static_cast<std::size_t>(i)].get();
      if (t->get_InGebrauch()) return t;
    }
  }
  for (const auto& b : bloecke_) {
    if (!b.HatTage) continue;
    for (const auto& t : b.Tage) {
      if (t->get_InGebrauch() && !t->get_IsInactive()) return t.get();
    }
  }
  return nullptr;
}

void Calendar::AktualisiereTabStop() {
  CalendarDayButton* ziel = ZielKnopf();
  for (auto& b : bloecke_) {
    if (!b.HatTage) continue;
    for (auto& t : b.Tage) {
      // At most one day is a tab stop, so Tab passes through the grid in one step.
      const bool stopp = t.get() == ziel;
      if (t->GetValue(UIElement::IsTabStopProperty) != stopp) t->SetValue(UIElement::IsTabStopProperty, stopp);
    }
  }
}

CalendarButton* Calendar::AktuellerMonatsknopf() const {
  // All twelve buttons are built together, so the first one stands for the rest.
  if (!knoepfe_[0]) return nullptr;
  const DateTime d = get_DisplayDate();
  const CalendarMode modus = get_DisplayMode();
  // In the year view the cell is the month less one. In the decade view cell 0 is the last year of
  // the decade before, so 2024 is at 4 + 1 = 5.
  const std::int32_t i = modus == CalendarMode::Year ? d.get_Month() - 1 : d.get_Year() % 10 + 1;
  const auto brauchbar = [](const CalendarButton& k) { return k.get_InGebrauch() && k.GetValue(UIElement::IsEnabledProperty); };
  if (modus != CalendarMode::Month && brauchbar(*knoepfe_[static_cast<std::size_t>(i)]))
    return knoepfe_[static_cast<std::size_t>(i)].get();
  // If the current button is empty or disabled by the limits, the first usable one takes its
  // place.
  for (const auto& k : knoepfe_) {
    if (brauchbar(*k)) return k.get();
  }
  return nullptr;
}

void Calendar::FokussiereAktuellen() {
  UIElement* ziel = get_DisplayMode() == CalendarMode::Month ? static_cast<UIElement*>(ZielKnopf())
                                                             : static_cast<UIElement*>(AktuellerMonatsknopf());
  // An element that already has the focus is left alone, so no further focus events follow.
  if (ziel && !ziel->GetValue(UIElement::IsFocusedPropertyKey->get_Property())) ziel->Focus();
}

// Follows the focus as it moves between the calendar's buttons. In the year and decade views,
// focus on a button moves the display date to it; in the month view it moves only the focus date
// and the tab stop.
void Calendar::FokusWechsel(Visual& quelle, bool gewonnen) {
  // Setting the display date raises an event whose handler may drop the calendar; this keeps it
  // alive until the method ends.
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  if (auto* k = dynamic_cast<CalendarButton*>(&quelle)) {
    if (k->get_Kalender() != this) return;
    fokusDrin_ = gewonnen;
    if (!gewonnen || !k->get_InGebrauch() || get_DisplayMode() == CalendarMode::Month) return;
    const DateTime d = get_DisplayDate();
    const int jahr = k->get_Datum().get_Year();
    const int monat = get_DisplayMode() == CalendarMode::Year ? k->get_Datum().get_Month() : d.get_Month();
    // Ends the circle: the refresh after a date change may set the focus again, and then the
    // button's date already matches.
    if (jahr == d.get_Year() && monat == d.get_Month()) return;
    // The day is cut to the target month: with 31 January shown, focus on April gives 30 April.
    const int tag = std::min(d.get_Day(), DateTime::TageImMonat(jahr, monat));
    if (const auto neu = DateTime::Versuche(jahr, monat, tag, 0, 0, 0, d.get_Kind())) SetzeLokal(*neu);
    return;
  }
  if (auto* t = dynamic_cast<CalendarDayButton*>(&quelle)) {
    if (t->get_Kalender() != this) return;
    fokusDrin_ = gewonnen;
    if (gewonnen && t->get_InGebrauch() && !GleicherTag(t->get_Datum(), fokusdatum_)) {
      fokusdatum_ = t->get_Datum();
      AktualisiereTabStop();
    }
  }
}

graphics::Size Calendar::ArrangeOverride(double width, double height) {
  const graphics::Size s = Control::ArrangeOverride(width, height);
  if (fokusNachVorlage_) {
    // Cleared before focusing, so that a layout pass set off by the focus does not do this again.
    fokusNachVorlage_ = false;
    FokussiereAktuellen();
  }
  return s;
}

void Calendar::OnRender(DrawingContext& kontext) {
  Control::OnRender(kontext);
  // Done at the first drawing rather than in the constructor, because shared_from_this needs a
  // shared owner that does not exist there yet.
  if (!gemeldet_) {
    gemeldet_ = true;
    // The day change holds the calendar weakly through an aliasing pointer.
    const std::shared_ptr<Visual> selbst = shared_from_this();
    Tageswechsel::Melde(std::shared_ptr<ITageswechselZiel>(selbst, static_cast<ITageswechselZiel*>(this)));
  }
  // Each drawing also compares the day itself, so a date change shows even without a message.
  PruefeHeute();
}

// Moves the mark of today when the date has changed. It touches only that one flag on the used
// cells, which is cheaper than a full refresh.
void Calendar::PruefeHeute() {
  const DateTime heute = Kalenderdienst::get_Heute();
  if (GleicherTag(heute, heuteGemerkt_)) return;
  heuteGemerkt_ = heute;
  AktualisiereHeute();
  if (get_DisplayMode() == CalendarMode::Month) {
    const bool zeigen = GetValue(IsTodayHighlightedProperty);
    for (auto& b : bloecke_) {
      if (!b.HatTage) continue;
      for (auto& t : b.Tage) {
        if (t->get_InGebrauch()) t->SetzeHeute(zeigen && GleicherTag(t->get_Datum(), heute));
      }
    }
  }
  AutomationBeobachtung::Geaendert(this);
}

void Calendar::OnThemeChanged(const Theme* alt, const Theme* neu) {
  Control::OnThemeChanged(alt, neu);
  InvalidateMeasure();
  InvalidateVisual();
  // The weekday texts depend on theme resources. In the other views they can wait, since
  // Aktualisiere writes them on the return to the month.
  if (get_DisplayMode() == CalendarMode::Month) {
    for (auto& b : bloecke_) AktualisiereKopf(b);
  }
}

// ---------------------------------------------------------------- reactions

DateTime Calendar::InBereich(const DateTime& datum) const {
  return Kalenderregeln::KoerziereAnzeige(datum, GetValue(DisplayDateStartProperty), GetValue(DisplayDateEndProperty));
}

// The value passes through the property's coercion, so the date may end up different from the one
// asked for. Callers that need the result read get_DisplayDate again.
void Calendar::SetzeLokal(const DateTime& anzeige) { SetValue(DisplayDateProperty, anzeige); }

void Calendar::DisplayDateGeaendert(const DateTime& alt, const DateTime& neu) {
  std::int32_t k = 0, i = 0;
  // The focus date stays if it is still visible from the new date, otherwise it jumps there. This
  // must come before the refresh, which uses it for the tab stop.
  if (!Finde(fokusdatum_, neu, k, i)) fokusdatum_ = neu;
  Aktualisiere();
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  std::unique_ptr<CalendarDateChangedEventArgs> eigen;
  CalendarDateChangedEventArgs* args;
  // The event arguments are kept and used again. If a handler changes the date once more, the
  // outer event is still reading them, so the inner one gets its own.
  if (datumLaeuft_) {
    eigen = std::make_unique<CalendarDateChangedEventArgs>(DisplayDateChangedEvent);
    args = eigen.get();
  } else {
    if (!datumArgs_) datumArgs_ = std::make_unique<CalendarDateChangedEventArgs>(DisplayDateChangedEvent);
    args = datumArgs_.get();
  }
  args->set_Handled(false);
  args->set_Source(nullptr);
  args->AlterWert = alt;
  args->NeuerWert = neu;
  const bool vorher = datumLaeuft_;
  datumLaeuft_ = true;
  try {
    RaiseEvent(args);
  } catch (...) {
    // Puts back the earlier value instead of false, so that the end of an inner event does not
    // release the arguments while the outer one is still running.
    datumLaeuft_ = vorher;
    throw;
  }
  datumLaeuft_ = vorher;
}

void Calendar::GrenzeGeaendert() {
  // The order matters: the end is coerced against the start, and the display date against both.
  CoerceValue(DisplayDateStartProperty);
  CoerceValue(DisplayDateEndProperty);
  CoerceValue(DisplayDateProperty);
  fokusdatum_ = InBereich(fokusdatum_);
  Aktualisiere();
}

void Calendar::ModusGeaendert(CalendarMode alt, CalendarMode neu) {
  vorschauA_.reset();
  vorschauB_.reset();
  // Leaving the month view carries the focus date over, so the year view opens at the month the
  // user was in rather than at the first one shown.
  if (alt == CalendarMode::Month) SetzeLokal(fokusdatum_);
  // On the way back the date chosen in the year view becomes the focus date, kept within the
  // limits.
  if (alt != CalendarMode::Month && neu == CalendarMode::Month) fokusdatum_ = InBereich(get_DisplayDate());
  Aktualisiere();
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  std::unique_ptr<CalendarModeChangedEventArgs> eigen;
  CalendarModeChangedEventArgs* args;
  // The same reuse of arguments as for the display date, with its own flag, because the two events
  // can be nested in each other.
  if (modusLaeuft_) {
    eigen = std::make_unique<CalendarModeChangedEventArgs>(DisplayModeChangedEvent);
    args = eigen.get();
  } else {
    if (!modusArgs_) modusArgs_ = std::make_unique<CalendarModeChangedEventArgs>(DisplayModeChangedEvent);
    args = modusArgs_.get();
  }
  args->set_Handled(false);
  args->set_Source(nullptr);
  args->AlterModus = alt;
  args->NeuerModus = neu;
  const bool vorher = modusLaeuft_;
  modusLaeuft_ = true;
  try {
    RaiseEvent(args);
  } catch (...) {
    modusLaeuft_ = vorher;
    throw;
  }
  modusLaeuft_ = vorher;
}

void Calendar::AuswahlmodusGeaendert(CalendarSelectionMode neu) {
  // The anchor of a range belongs to the old mode, and its selection is about to be cleared.
  ankerGesetzt_ = false;
  vorschauA_.reset();
  vorschauB_.reset();
  auswahl_.set_Modus(neu);
  // Clearing an empty selection reports nothing, so the refresh has to be called here as well.
  Aktualisiere();
}

void Calendar::SelectedDateGeaendert(const std::optional<DateTime>& alt, const std::optional<DateTime>& neu) {
  // Set while AuswahlGeaendert writes the property; without it the write would lead back into the
  // selection and reduce several days to one.
  if (abgleichLaeuft_) return;
  try {
    if (!neu) {
      if (auswahl_.get_Count() > 0) auswahl_.Leere();
    } else if (!(auswahl_.get_Count() > 0 && GleicherTag(auswahl_[0], *neu))) {
      auswahl_.Nur(*neu);
    }
  } catch (const UngueltigeOperation&) {
    // Mode None or a blocked day refuses the change. The old value goes back under the guard, so
    // the selection stays untouched, and the error is reported instead of thrown at whoever set
    // the property.
    abgleichLaeuft_ = true;
    SetValue(SelectedDateProperty, alt);
    abgleichLaeuft_ = false;
    SignalArgs::MeldeAusnahme(std::current_exception());
  } catch (const ArgumentFehler&) {
    abgleichLaeuft_ = true;
    SetValue(SelectedDateProperty, alt);
    abgleichLaeuft_ = false;
    SignalArgs::MeldeAusnahme(std::current_exception());
  }
}

void Calendar::AuswahlGeaendert(const std::vector<DateTime>& hinzu, const std::vector<DateTime>& weg) {
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  // SelectedDate stands for the first entry of the list, the day picked first, which need not be
  // the earliest.
  const std::optional<DateTime> erster = auswahl_.get_Count() > 0 ? std::optional(auswahl_[0]) : std::nullopt;
  if (!WertArt<std::optional<DateTime>>::Gleich(erster, get_SelectedDate())) {
    abgleichLaeuft_ = true;
    try {
      SetValue(SelectedDateProperty, erster);
    } catch (...) {
      abgleichLaeuft_ = false;
      throw;
    }
    abgleichLaeuft_ = false;
  }
  // Property and cells are brought up to date before the event, so handlers find the new state
  // everywhere.
  Aktualisiere();
  auto liste = [](const std::vector<DateTime>& tage) {
    auto v = std::make_shared<std::vector<Wert>>();
    v->reserve(tage.size());
    for (const DateTime& t : tage) v->push_back(Wert::Von(t));
    return Liste<Wert>(std::move(v));
  };
  SelectionChangedEventArgs args(SelectedDatesChangedEvent, liste(hinzu), liste(weg));
  RaiseEvent(&args);
}

// ---------------------------------------------------------------- clicks and paging

bool Calendar::IstMeinKnopf(const Visual& knopf, Knopfart art) const {
  // A Kalenderknopf knows its calendar and kind, so this works in any block. Other buttons are
  // compared with the parts of the first block.
  if (const auto* k = dynamic_cast<const Kalenderknopf*>(&knopf)) return k->get_Kalender() == this && k->get_Art() == art;
  if (bloecke_.empty()) return false;
  const Monatsblock& b = bloecke_.front();
  const Button* teil = art == Knopfart::Zurueck ? b.Zurueck.get() : art == Knopfart::Vor ? b.Vor.get() : b.Titel.get();
  return teil && teil == &knopf;
}

void Calendar::ZurueckGeklickt(Visual& knopf) {
  if (IstMeinKnopf(knopf, Knopfart::Zurueck)) Blaettere(-1);
}

void Calendar::VorGeklickt(Visual& knopf) {
  if (IstMeinKnopf(knopf, Knopfart::Vor)) Blaettere(1);
}

void Calendar::TitelGeklickt(Visual& knopf) {
  if (!IstMeinKnopf(knopf, Knopfart::Titel)) return;
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  const CalendarMode m = get_DisplayMode();
  // Goes one level up, from month to year or from year to decade, by adding one to the raw value;
  // at the decade nothing happens.
  if (m == CalendarMode::Month || m == CalendarMode::Year)
    SetValue(DisplayModeProperty, static_cast<CalendarMode>(static_cast<std::uint8_t>(m) + 1));
}

void Calendar::HeuteGeklickt(Visual&) {}

// Moves the view by delta months, years or decades, depending on the mode. A step beyond the
// calendar's range does nothing.
void Calendar::Blaettere(std::int32_t delta) {
  // A DisplayDateChanged handler may drop the calendar.
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  const DateTime d = get_DisplayDate();
  const CalendarMode modus = get_DisplayMode();
  if (modus != CalendarMode::Month) {
    const auto neu = AddJahre(d, modus == CalendarMode::Year ? delta : 10 * delta);
    if (neu) SetzeLokal(*neu);
    return;
  }
  const auto erster = ErsterMonat(d, 0);
  auto ziel = ErsterMonat(d, delta);
  if (!erster || !ziel) return;
  const std::int32_t n = static_cast<std::int32_t>(bloecke_.size());
  const auto ende = GetValue(DisplayDateEndProperty);
  if (delta > 0 && n > 1 && ende) {
    // The number of steps until the last shown month reaches the end. With three months from
    // January and an end in May it is 5 + 1 - 3 - 1 = 2, so the view can move as far as March to
    // May.
    const std::int32_t platz = JahrMonat(*ende) + 1 - n - JahrMonat(*erster);
    if (platz <= 0) return;
    // A larger step is shortened to what is left instead of being refused.
    if (platz < delta) {
      delta = platz;
      ziel = ErsterMonat(d, platz);
      if (!ziel) return;
    }
  }
  // The focus date moves along first, so DisplayDateGeaendert finds it visible and keeps it. 31
  // January goes to the last day of February; if it would leave the calendar's range, the first of
  // the target month is taken.
  fokusdatum_ = InBereich(AddMonate(fokusdatum_, delta).value_or(*ziel));
  SetzeLokal(*ziel);
  std::int32_t k = 0, i = 0;
  // Limits can keep the display date from reaching the target. If the moved focus date is then out
  // of view, it falls back to the date shown.
  if (!Finde(fokusdatum_, get_DisplayDate(), k, i)) {
    fokusdatum_ = get_DisplayDate();
    AktualisiereTabStop();
  }
}

// Uses the answers stored by the last refresh instead of calling the application's function. A
// date that is not visible, or whose cell now shows nothing or another day, counts as not blocked
// here.
bool Calendar::SperrtInAnsicht(const DateTime& datum) const {
  std::int32_t k = 0, i = 0;
  if (!Finde(datum, get_DisplayDate(), k, i)) return false;
  const Monatsblock& b = bloecke_[static_cast<std::size_t>(k)];
  if (!b.HatTage) return false;
  const auto& t = *b.Tage[static_cast<std::size_t>(i)];
  return t.get_InGebrauch() && GleicherTag(t.get_Datum(), datum) && b.Gesperrt[static_cast<std::size_t>(i)];
}

bool Calendar::WahlGesperrt(const DateTime& datum) const { return sperrtage_.Enthaelt(datum) || SperrtInAnsicht(datum); }

void Calendar::WaehleTag(const DateTime& datum) {
  // A blocked day must stop here: WaehleBereich would skip it and replace the selection with an
  // empty list.
  if (get_SelectionMode() == CalendarSelectionMode::None || WahlGesperrt(datum)) return;
  auswahl_.WaehleBereich(datum, datum, true, sperrFunk_);
}

void Calendar::Umschalten(const DateTime& datum) {
  // The collection would throw on a blocked day; for a click it is simply passed over.
  if (get_SelectionMode() == CalendarSelectionMode::None || WahlGesperrt(datum)) return;
  auswahl_.Umschalten(datum);
}

// Turns a click into a selection according to the mode and the modifier keys noted on pressing.
// The selection changes first, then the view and focus follow, and last the confirmation callback
// runs.
void Calendar::TagGeklickt(CalendarDayButton& knopf) {
  if (knopf.get_Kalender() != this || !knopf.get_InGebrauch() || knopf.get_IsBlackedOut()) return;
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  // Copied at once, because the refresh that follows may give the button another day.
  const DateTime datum = knopf.get_Datum();
  const ModifierKeys tasten = klicktasten_;
  // The keys count for one click; a click that comes without a press must not inherit them.
  klicktasten_ = ModifierKeys::None;
  const bool strg = Hat(tasten, ModifierKeys::Control);
  const bool umschalt = Hat(tasten, ModifierKeys::Shift);
  switch (get_SelectionMode()) {
    case CalendarSelectionMode::SingleDate:
      if (strg)
        Umschalten(datum);
      else
        WaehleTag(datum);
      break;
    case CalendarSelectionMode::SingleRange:
      if (umschalt) {
        // Shift spans from the anchor, or from the focus date if there is none. The anchor stays,
        // so another Shift click starts from the same day again.
        auswahl_.WaehleBereich(ankerGesetzt_ ? anker_ : fokusdatum_, datum, true, sperrFunk_);
      } else {
        WaehleTag(datum);
        ankerGesetzt_ = true;
        anker_ = datum;
      }
      break;
    case CalendarSelectionMode::MultipleRange:
      if (umschalt) {
        // Shift alone replaces the selection; with Control as well, the range is added to it.
        auswahl_.WaehleBereich(ankerGesetzt_ ? anker_ : fokusdatum_, datum, !strg, sperrFunk_);
      } else if (strg) {
        Umschalten(datum);
      } else {
        WaehleTag(datum);
        ankerGesetzt_ = true;
        anker_ = datum;
      }
      break;
    case CalendarSelectionMode::None:
      break;
  }
  AmTagGeklickt(datum);
  if (tagBestaetigt_) {
    try {
      tagBestaetigt_(datum);
    } catch (...) {
      // The exception is passed on only if the report was not accepted.
      if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
    }
  }
}

void Calendar::AmTagGeklickt(const DateTime& datum) {
  fokusdatum_ = InBereich(datum);
  const DateTime d = get_DisplayDate();
  const std::int32_t n = static_cast<std::int32_t>(bloecke_.size());
  const std::int32_t abstand = Monate(d, datum);
  // The day lies in one of the shown months, so the view stays where it is.
  if (abstand >= 0 && abstand < n) {
    Aktualisiere();
  } else {
    DateTime ziel;
    if (abstand < 0 || n == 1) {
      ziel = ErsterMonat(datum, 0).value_or(datum);
    } else {
      // A day after the last block becomes part of the last month: with January to March shown and
      // a click on 1 April, the view starts at April less 2, February. A day before the first
      // block, or any other month when one is shown, becomes the first month instead.
      ziel = ErsterMonat(datum, -(n - 1)).value_or(ErsterMonat(datum, 0).value_or(datum));
    }
    SetzeLokal(ziel);
    const std::int32_t nach = Monate(get_DisplayDate(), datum);
    // The limits may have kept the view from reaching the day; then it is only redrawn and the
    // focus is not moved.
    if (!(nach >= 0 && nach < n)) {
      Aktualisiere();
      return;
    }
  }
  FokussiereAktuellen();
}

void Calendar::ButtonGeklickt(CalendarButton& knopf) {
  if (knopf.get_Kalender() != this || !knopf.get_InGebrauch() || !knopf.GetValue(UIElement::IsEnabledProperty)) return;
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  const DateTime d = get_DisplayDate();
  if (get_DisplayMode() == CalendarMode::Year) {
    // The date is set before the mode, because ModusGeaendert takes the focus date from it on
    // entering the month view.
    SetzeLokal(knopf.get_Datum());
    SetValue(DisplayModeProperty, CalendarMode::Month);
  } else if (get_DisplayMode() == CalendarMode::Decade) {
    // A year button gives the year alone; the month shown before is kept and the day becomes the
    // first.
    if (const auto neu = DateTime::Versuche(knopf.get_Datum().get_Year(), d.get_Month(), 1, 0, 0, 0, d.get_Kind()))
      SetzeLokal(*neu);
    SetValue(DisplayModeProperty, CalendarMode::Year);
  }
  // The clicked button is now hidden or stands for something else, so the focus moves to the
  // current button of the new view.
  FokussiereAktuellen();
}

void Calendar::TagGedrueckt(CalendarDayButton& knopf, ModifierKeys tasten) {
  // Other modifier keys play no part in the selection and are dropped.
  klicktasten_ = tasten & (ModifierKeys::Control | ModifierKeys::Shift);
  const CalendarSelectionMode m = get_SelectionMode();
  // Only the two range modes have a drag preview. The second end stays empty until the pointer
  // reaches a button, so nothing is marked yet.
  if (knopf.get_InGebrauch() && (m == CalendarSelectionMode::SingleRange || m == CalendarSelectionMode::MultipleRange)) {
    zieht_ = true;
    vorschauA_ = knopf.get_Datum();
    vorschauB_.reset();
  }
}

void Calendar::TagUeberfahren(CalendarDayButton& knopf) {
  if (!zieht_ || !knopf.get_InGebrauch()) return;
  SetzeVorschau(vorschauA_, knopf.get_Datum());
}

// Ends the drag and removes its preview; the selection is not changed here.
void Calendar::TagLosgelassen() {
  if (!zieht_) return;
  zieht_ = false;
  SetzeVorschau(std::nullopt, std::nullopt);
}

// Runs a full refresh, which marks the days between both ends in either order. Equal or missing
// ends mark nothing.
void Calendar::SetzeVorschau(std::optional<DateTime> a, std::optional<DateTime> b) {
  vorschauA_ = a;
  vorschauB_ = b;
  Aktualisiere();
}

// ---------------------------------------------------------------- what the peers use

IKalendertabelle* Calendar::get_Tabelle() const {
  if (get_DisplayMode() != CalendarMode::Month) return raster_.get();
  if (bloecke_.empty()) return nullptr;
  return bloecke_.front().Gitter.get();
}

// Once a template is applied this is the number of blocks built, cut to between 1 and 12; before
// that it is columns times rows as set.
std::int32_t Calendar::get_Anzahl() const noexcept {
  if (!bloecke_.empty()) return static_cast<std::int32_t>(bloecke_.size());
  return spalten_ * zeilen_;
}

// The title of the whole view. With several months it runs from the first to the last, joined by a
// dash.
std::u16string Calendar::Zeitraum() const {
  std::array<char16_t, Titellaenge> puffer{};
  const Kalenderformat& format = get_WirksamesFormat();
  const DateTime d = get_DisplayDate();
  std::int32_t n = Titeltext(format, d, get_DisplayMode(), puffer);
  std::u16string text(puffer.data(), static_cast<std::size_t>(n));
  // The joint takes three characters, and the second title gets only the room left after them, so
  // the whole never exceeds Titellaenge.
  if (get_DisplayMode() == CalendarMode::Month && bloecke_.size() >= 2 && n > 0 &&
      static_cast<std::size_t>(n) + 3 <= Titellaenge) {
    if (const auto letzter = ErsterMonat(d, static_cast<std::int32_t>(bloecke_.size()) - 1)) {
      std::array<char16_t, Titellaenge> zweiter{};
      const std::int32_t m = Titeltext(format, *letzter, CalendarMode::Month,
                                       std::span<char16_t>(zweiter.data(), Titellaenge - static_cast<std::size_t>(n) - 3));
      text += u" \u2013 ";
      text.append(zweiter.data(), static_cast<std::size_t>(m));
    }
  }
  return text;
}

// The title of one month block. The other views have a single title for all, and a month beyond
// the calendar's range gives an empty text.
std::u16string Calendar::Monatstitel(std::int32_t block) const {
  if (get_DisplayMode() != CalendarMode::Month) return Zeitraum();
  const auto erster = ErsterMonat(get_DisplayDate(), block);
  if (!erster) return {};
  std::array<char16_t, 64> puffer{};
  const std::int32_t n = Titeltext(get_WirksamesFormat(), *erster, CalendarMode::Month, puffer);
  return std::u16string(puffer.data(), static_cast<std::size_t>(n));
}

std::u16string Calendar::HeuteName() const {
  std::u16string text = Standardtexte::Text(Standardtext::Heute) + u": ";
  std::array<char16_t, 128> puffer{};
  const Kalenderformat& format = get_WirksamesFormat();
  const std::int32_t n = format.Formatiere(Kalenderdienst::get_Heute(), format.get_KurzesDatum(), puffer);
  // A date that cannot be formatted, or a text longer than 128 units, gives an empty name rather
  // than a cut one.
  if (n < 0 || text.size() + static_cast<std::size_t>(n) > 128) return {};
  text.append(puffer.data(), static_cast<std::size_t>(n));
  return text;
}

// The arrows are named after what they step over in the current view; the title button takes the
// name of what it shows.
std::u16string Calendar::KnopfName(Knopfart art, std::int32_t block) const {
  const CalendarMode m = get_DisplayMode();
  switch (art) {
    case Knopfart::Zurueck:
      return Standardtexte::Text(m == CalendarMode::Month  ? Standardtext::VorherigerMonat
                                 : m == CalendarMode::Year ? Standardtext::VorherigesJahr
                                                           : Standardtext::VorherigesJahrzehnt);
    case Knopfart::Vor:
      return Standardtexte::Text(m == CalendarMode::Month  ? Standardtext::NaechsterMonat
                                 : m == CalendarMode::Year ? Standardtext::NaechstesJahr
                                                           : Standardtext::NaechstesJahrzehnt);
    case Knopfart::Heute:
      return HeuteName();
    default:
      return Monatstitel(block);
  }
}

std::int32_t Calendar::Wochennummer(std::int32_t block, std::int32_t zeile) const {
  const auto erster = ErsterMonat(get_DisplayDate(), block);
  // Zero means no week number: the month does not exist or the block is not among those shown.
  if (!erster || block < 0 || block >= get_Anzahl()) return 0;
  return Monatsraster::Fuer(*erster, get_FirstDayOfWeek()).Wochennummer(zeile, get_WirksamesFormat());
}

// Appends to the list without clearing it. The pointers are not owned and lose their meaning when
// a new template replaces the buttons. Selected days of neighbouring months at the edges are
// included.
void Calendar::SammleAuswahl(std::vector<CalendarDayButton*>& liste) const {
  if (get_DisplayMode() != CalendarMode::Month) return;
  for (const auto& b : bloecke_) {
    if (!b.HatTage) continue;
    for (const auto& t : b.Tage) {
      if (t->get_InGebrauch() && t->get_IsSelected()) liste.push_back(t.get());
    }
  }
}

// Unlike a click, this throws in mode None. In the range modes the day also becomes the anchor, so
// a later Shift click spans from it.
void Calendar::PeerWaehle(const DateTime& datum) {
  const CalendarSelectionMode m = get_SelectionMode();
  if (m == CalendarSelectionMode::None) throw UngueltigeOperation(KeineAuswahl);
  WaehleTag(datum);
  if (m == CalendarSelectionMode::SingleRange || m == CalendarSelectionMode::MultipleRange) {
    ankerGesetzt_ = true;
    anker_ = datum.get_Date();
  }
}

void Calendar::PeerFuegeHinzu(const DateTime& datum) {
  if (get_SelectionMode() == CalendarSelectionMode::None) throw UngueltigeOperation(KeineAuswahl);
  // Goes straight to the collection, so a blocked day that is not yet selected is refused with an
  // exception instead of being passed over as in Umschalten.
  auswahl_.Umschalten(datum);
}

void Calendar::PeerEntferne(const DateTime& datum) {
  if (get_SelectionMode() == CalendarSelectionMode::None) throw UngueltigeOperation(KeineAuswahl);
  // A day that is not selected is left out without a report, and blocking is not tested, so a day
  // blocked later can still be removed.
  auswahl_.Entferne(datum);
}

}  // namespace ostrel::ui
