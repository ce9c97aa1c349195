#pragma once
// The calendar: one or more months side by side as grids of day buttons, the twelve
// months of a year, or twelve years around a decade. It pages, zooms out through the
// title and in through a month or year, selects days by its selection mode, marks
// today, blocked days and week numbers, and takes names, patterns, the first weekday
// and the week rule from a Kalenderformat.
//
// Its look comes from a template with named parts (PART_Tage, PART_Wochentage,
// PART_Gitter, PART_Titel, PART_Zurueck, PART_Vor, PART_Raster, PART_Monate,
// PART_Monat, PART_Heute); from them it builds every button once and then only
// rewrites texts and flags.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "ui/controls/control.h"
#include "ui/controls/dates/kalenderformat.h"
#include "ui/controls/dates/kalenderraster.h"
#include "ui/controls/dates/kalenderteile.h"
#include "ui/controls/dates/tageswechsel.h"
#include "ui/controls/items/selector.h"

namespace ostrel::ui {

class Panel;
class Zelltext;

enum class CalendarMode : std::uint8_t { Month = 0, Year = 1, Decade = 2 };
std::string_view NameVon(CalendarMode m) noexcept;
enum class CalendarSelectionMode : std::uint8_t { SingleDate = 0, SingleRange = 1, MultipleRange = 2, None = 3 };
std::string_view NameVon(CalendarSelectionMode m) noexcept;

class CalendarDateChangedEventArgs : public RoutedEventArgs {
  OSTREL_KLASSE(CalendarDateChangedEventArgs, RoutedEventArgs)

 public:
  using RoutedEventArgs::RoutedEventArgs;
  std::optional<DateTime> AlterWert;
  std::optional<DateTime> NeuerWert;
};

class CalendarModeChangedEventArgs : public RoutedEventArgs {
  OSTREL_KLASSE(CalendarModeChangedEventArgs, RoutedEventArgs)

 public:
  using RoutedEventArgs::RoutedEventArgs;
  CalendarMode AlterModus = CalendarMode::Month;
  CalendarMode NeuerModus = CalendarMode::Month;
};

// The blocked-day predicate of IstGesperrt (identity compared).
using Sperrfunktion = std::shared_ptr<const std::function<bool(const DateTime&)>>;

// The selected days in the order they were chosen (index 0 is the one SelectedDate
// follows). Every change is reported once to the owner with the days added and removed.
class SelectedDatesCollection {
 public:
  static constexpr std::int64_t HoechsteTage = 100'000;
  using Meldung = std::function<void(const std::vector<DateTime>& hinzu, const std::vector<DateTime>& weg)>;

  std::int32_t get_Count() const noexcept { return static_cast<std::int32_t>(tage_.size()); }
  const DateTime& operator[](std::int32_t index) const { return tage_.at(static_cast<std::size_t>(index)); }
  bool Enthaelt(const DateTime& datum) const noexcept;
  bool EnthaeltZwischen(const DateTime& von, const DateTime& bis) const noexcept;
  std::optional<DateTime> get_Fruehester() const noexcept;
  std::optional<DateTime> get_Spaetester() const noexcept;

  // The days from `von` to `bis` (either order), dates only, at most HoechsteTage
  // (ArgumentFehler beyond), skipping days the predicate blocks. Under SingleDate only
  // one day is kept (the first); under None UngueltigeOperation.
  void WaehleBereich(const DateTime& von, const DateTime& bis, bool ersetzen,
                     const std::function<bool(const DateTime&)>& gesperrt);
  void Umschalten(const DateTime& datum);
  void Entferne(const DateTime& datum);
  void Nur(const DateTime& datum);
  void Leere();
  // Clears the selection; a change of the mode keeps only what it allows.
  void set_Modus(CalendarSelectionMode modus);
  CalendarSelectionMode get_Modus() const noexcept { return modus_; }
  void set_Meldung(Meldung meldung) { meldung_ = std::move(meldung); }
  // Days it answers true for are refused by Nur and Umschalten (ArgumentFehler
  // "Dieses Datum ist nicht wählbar.") and skipped by ranges.
  void set_Sperre(std::function<bool(const DateTime&)> sperre) { sperre_ = std::move(sperre); }

 private:
  void PruefeTag(const DateTime& datum) const;
  void Ersetze(std::vector<DateTime> neu);
  void PruefeModus() const;

  std::vector<DateTime> tage_;
  CalendarSelectionMode modus_ = CalendarSelectionMode::SingleDate;
  Meldung meldung_;
  std::function<bool(const DateTime&)> sperre_;
};

// Blocked ranges (dates, inclusive).
class CalendarBlackoutDatesCollection {
 public:
  struct Bereich {
    DateTime Start;
    DateTime Ende;
    bool operator==(const Bereich&) const = default;
    std::string ToString() const;
  };

  std::int32_t get_Count() const noexcept { return static_cast<std::int32_t>(bereiche_.size()); }
  const Bereich& operator[](std::int32_t index) const { return bereiche_.at(static_cast<std::size_t>(index)); }
  void Add(const DateTime& tag) { Add(tag, tag); }
  // Either order; dates only.
  void Add(const DateTime& von, const DateTime& bis);
  bool Remove(const DateTime& von, const DateTime& bis);
  void Clear();
  bool Enthaelt(const DateTime& datum) const noexcept;
  void set_Meldung(std::function<void()> meldung) { meldung_ = std::move(meldung); }

 private:
  std::vector<Bereich> bereiche_;
  std::function<void()> meldung_;
};

// One displayed month and the parts built for it.
struct Monatsblock {
  std::int32_t Index = 0;
  std::shared_ptr<Kalendermonat> Monat;  // none for block 0
  std::array<std::shared_ptr<CalendarDayButton>, 42> Tage{};
  std::array<std::shared_ptr<Kalenderzeile>, 6> Zeilen{};
  std::array<std::shared_ptr<Zelltext>, 6> Wochennummern{};
  std::shared_ptr<Zelltext> Wochenkopf;
  std::array<std::shared_ptr<Kalenderkopf>, 7> Koepfe{};
  std::array<std::shared_ptr<Zelltext>, 7> Kopftexte{};
  std::shared_ptr<Zelltext> Titeltext;
  std::array<Zellschrift, 6> NummernSchrift{};
  Zellschrift KopfSchrift;
  std::array<Zellschrift, 7> KopftexteSchrift{};
  Zellschrift TitelSchrift;
  std::shared_ptr<Kalendergitter> Gitter;
  std::shared_ptr<Button> Titel;
  std::shared_ptr<Button> Zurueck;
  std::shared_ptr<Button> Vor;
  HandlerPtr TitelKlick, ZurueckKlick, VorKlick;
  std::array<bool, 42> Gesperrt{};
  bool Gueltig = false;
  DateTime Erster;
  bool HatTage = false;
};

class Calendar : public Control, public ITageswechselZiel {
  OSTREL_KLASSE(Calendar, Control)

 public:
  static constexpr std::size_t Titellaenge = 160;
  static constexpr const char* KeineAuswahl = "Der Kalender erlaubt keine Auswahl (SelectionMode = None).";

  static OstrelProperty<DateTime>* const DisplayDateProperty;
  static OstrelProperty<std::optional<DateTime>>* const DisplayDateStartProperty;
  static OstrelProperty<std::optional<DateTime>>* const DisplayDateEndProperty;
  static OstrelProperty<CalendarMode>* const DisplayModeProperty;
  static OstrelProperty<CalendarSelectionMode>* const SelectionModeProperty;
  static OstrelProperty<std::optional<DateTime>>* const SelectedDateProperty;
  static OstrelProperty<std::optional<DayOfWeek>>* const FirstDayOfWeekProperty;
  static OstrelProperty<bool>* const IsTodayHighlightedProperty;
  static OstrelProperty<bool>* const ShowWeekNumbersProperty;
  static OstrelProperty<std::shared_ptr<const Kalenderformat>>* const KalenderformatProperty;
  static OstrelProperty<Sperrfunktion>* const IstGesperrtProperty;

  static RoutedEvent<SelectionChangedEventArgs>* const SelectedDatesChangedEvent;
  static RoutedEvent<CalendarDateChangedEventArgs>* const DisplayDateChangedEvent;
  static RoutedEvent<CalendarModeChangedEventArgs>* const DisplayModeChangedEvent;

  // The theme's integer and flag resources the weekday heads read.
  static const std::shared_ptr<const RessourcenSchluessel<std::int32_t>>& WochentagLaengeSchluessel();
  static const std::shared_ptr<const RessourcenSchluessel<bool>>& WochentagGrossSchluessel();
  static const std::shared_ptr<const RessourcenSchluessel<bool>>& WochenKopfSchluessel();

  // The shared texts "1" … "53" (index 0 is "1").
  static const std::array<std::u16string, 53>& Zahltexte();

  // Today, one month.
  Calendar();
  ~Calendar() override;

  DateTime get_DisplayDate() const { return GetValue(DisplayDateProperty); }
  void set_DisplayDate(const DateTime& d) { SetValue(DisplayDateProperty, d); }
  CalendarMode get_DisplayMode() const { return GetValue(DisplayModeProperty); }
  void set_DisplayMode(CalendarMode m) { SetValue(DisplayModeProperty, m); }
  CalendarSelectionMode get_SelectionMode() const { return GetValue(SelectionModeProperty); }
  void set_SelectionMode(CalendarSelectionMode m) { SetValue(SelectionModeProperty, m); }
  std::optional<DateTime> get_SelectedDate() const { return GetValue(SelectedDateProperty); }
  void set_SelectedDate(std::optional<DateTime> d) { SetValue(SelectedDateProperty, d); }
  // The property, else the effective format's first weekday.
  DayOfWeek get_FirstDayOfWeek() const;
  // The property, else the current format.
  const Kalenderformat& get_WirksamesFormat() const;

  SelectedDatesCollection& get_SelectedDates() noexcept { return auswahl_; }
  const SelectedDatesCollection& get_SelectedDates() const noexcept { return auswahl_; }
  CalendarBlackoutDatesCollection& get_BlackoutDates() noexcept { return sperrtage_; }

  // The multi-month layout; their product, clamped to 1 … 12, is the number of months
  // built at the next template application.
  std::int32_t get_Monatsspalten() const noexcept { return spalten_; }
  std::int32_t get_Monatszeilen() const noexcept { return zeilen_; }
  void set_Monatsspalten(std::int32_t n) noexcept { spalten_ = n; }
  void set_Monatszeilen(std::int32_t n) noexcept { zeilen_ = n; }

  // Called after each accepted day click with its date.
  void set_TagBestaetigt(std::function<void(const DateTime&)> rueckruf) { tagBestaetigt_ = std::move(rueckruf); }

  // ----- state the tests and the peers read
  const std::vector<Monatsblock>& get_Monatsbloecke() const noexcept { return bloecke_; }
  const std::array<std::shared_ptr<CalendarButton>, 12>& get_Monatsknoepfe() const noexcept { return knoepfe_; }
  const DateTime& get_Fokusdatum() const noexcept { return fokusdatum_; }
  std::optional<DateTime> get_Anker() const { return ankerGesetzt_ ? std::optional(anker_) : std::nullopt; }
  const DateTime& get_HeuteGemerkt() const noexcept { return heuteGemerkt_; }
  const std::shared_ptr<Kalenderraster>& get_Raster() const noexcept { return raster_; }
  bool get_BeimTageswechselGemeldet() const noexcept { return gemeldet_; }
  // Sets the preview range (both set and different: shown highlighted) and updates.
  void SetzeVorschau(std::optional<DateTime> a, std::optional<DateTime> b);

  // ----- what the parts call
  void ZurueckGeklickt(Visual& knopf);
  void VorGeklickt(Visual& knopf);
  void TitelGeklickt(Visual& knopf);
  void HeuteGeklickt(Visual& knopf);
  void TagGeklickt(CalendarDayButton& knopf);
  void ButtonGeklickt(CalendarButton& knopf);
  void FokusWechsel(Visual& quelle, bool gewonnen);
  void MonatsvorlageAngewendet(Kalendermonat& monat);
  // The press on a day button records its modifier keys for the click that follows;
  // a drag over days in the range modes shows the preview.
  void TagGedrueckt(CalendarDayButton& knopf, ModifierKeys tasten);
  void TagUeberfahren(CalendarDayButton& knopf);
  void TagLosgelassen();

  // ----- paging and today
  void Blaettere(std::int32_t delta);
  void PruefeHeute() override;
  void Aktualisiere();

  // ----- what the accessibility peers use
  IKalendertabelle* get_Tabelle() const;
  std::int32_t get_Anzahl() const noexcept;
  std::u16string Zeitraum() const;
  std::u16string Monatstitel(std::int32_t block) const;
  std::u16string KnopfName(Knopfart art, std::int32_t block) const;
  std::int32_t Wochennummer(std::int32_t block, std::int32_t zeile) const;
  void SammleAuswahl(std::vector<CalendarDayButton*>& liste) const;
  void PeerWaehle(const DateTime& datum);
  void PeerFuegeHinzu(const DateTime& datum);
  void PeerEntferne(const DateTime& datum);
  std::u16string HeuteName() const;

  // The characters written (0 when they do not fit).
  static std::int32_t Titeltext(const Kalenderformat& format, const DateTime& datum, CalendarMode modus,
                                std::span<char16_t> puffer) noexcept;

  // Without a theme's template: one month with its navigation row and the year and
  // decade grid, over the control's own background and border.
  ControlTemplatePtr get_StandardVorlage() const override;
  void OnApplyTemplate() override;
  graphics::Size ArrangeOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  void OnThemeChanged(const Theme* alt, const Theme* neu) override;
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  friend struct KalenderZugang;
  void DisplayDateGeaendert(const DateTime& alt, const DateTime& neu);
  void GrenzeGeaendert();
  void ModusGeaendert(CalendarMode alt, CalendarMode neu);
  void AuswahlmodusGeaendert(CalendarSelectionMode neu);
  void SelectedDateGeaendert(const std::optional<DateTime>& alt, const std::optional<DateTime>& neu);
  void AuswahlGeaendert(const std::vector<DateTime>& hinzu, const std::vector<DateTime>& weg);

  void LoeseTeile();
  void LoeseBlock(Monatsblock& block);
  void BaueMonatsteile(Monatsblock& block, const std::shared_ptr<Panel>& tage, const std::shared_ptr<Panel>& koepfe,
                       const std::shared_ptr<Kalendergitter>& gitter, const std::shared_ptr<Button>& titel,
                       const std::shared_ptr<Button>& zurueck, const std::shared_ptr<Button>& vor);
  void BaueWeitere();
  void ZeigeEbene();
  void AktualisiereHeute();
  void AktualisiereJahre(const DateTime& d, CalendarMode modus);
  void AktualisiereKopf(Monatsblock& block);
  void AktualisiereWochennummern(Monatsblock& block);
  void AktualisiereTitel(Monatsblock& block, const DateTime& datum, CalendarMode modus);
  void AktualisiereNavigation();
  void AktualisiereTabStop();
  bool Finde(const DateTime& datum, const DateTime& anzeige, std::int32_t& block, std::int32_t& zelle) const;
  CalendarDayButton* ZielKnopf() const;
  CalendarButton* AktuellerMonatsknopf() const;
  void FokussiereAktuellen();
  bool FokusImGitter() const;
  bool IstMeinKnopf(const Visual& knopf, Knopfart art) const;
  DateTime InBereich(const DateTime& datum) const;
  bool WahlGesperrt(const DateTime& datum) const;
  bool SperrtInAnsicht(const DateTime& datum) const;
  void WaehleTag(const DateTime& datum);
  void Umschalten(const DateTime& datum);
  void AmTagGeklickt(const DateTime& datum);
  void SetzeLokal(const DateTime& anzeige);

  std::vector<Monatsblock> bloecke_;
  std::array<std::shared_ptr<CalendarButton>, 12> knoepfe_{};
  std::shared_ptr<Kalenderraster> raster_;
  std::shared_ptr<Panel> monate_;
  std::shared_ptr<UIElement> monat_;
  std::shared_ptr<Button> heute_;
  HandlerPtr heuteKlick_;
  std::shared_ptr<Panel> heutePanel_;
  std::int32_t spalten_ = 1;
  std::int32_t zeilen_ = 1;
  SelectedDatesCollection auswahl_;
  CalendarBlackoutDatesCollection sperrtage_;
  DateTime fokusdatum_;
  bool ankerGesetzt_ = false;
  DateTime anker_;
  std::optional<DateTime> vorschauA_, vorschauB_;
  ModifierKeys klicktasten_ = ModifierKeys::None;
  bool zieht_ = false;
  DateTime heuteGemerkt_;
  bool fokusDrin_ = false;
  bool fokusNachVorlage_ = false;
  bool abgleichLaeuft_ = false;
  std::function<void(const DateTime&)> tagBestaetigt_;
  std::function<bool(const DateTime&)> sperrFunk_;
  std::array<char16_t, Titellaenge> titelpuffer_{};
  bool gemeldet_ = false;
  std::unique_ptr<CalendarDateChangedEventArgs> datumArgs_;
  std::unique_ptr<CalendarModeChangedEventArgs> modusArgs_;
  bool datumLaeuft_ = false;
  bool modusLaeuft_ = false;
  std::shared_ptr<Calendar*> anker2_;  // the weak target of the format change
};

}  // namespace ostrel::ui
