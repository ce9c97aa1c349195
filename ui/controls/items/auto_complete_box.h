#pragma once
// The suggestion box and the search field: their registrations with the coercions, the
// class handlers, and the builders `AutoCompleteBox::Klappe` (the suggestion list in a
// drop-down) and `SearchBox::Baue` (icon, clear button, text field, drop-down). The text
// field ("PART_TextBox") is the toolkit's `TextBox` (the search field's with the
// borderless placeholder template); `Suchfeldnaht` lets a test put its own in.
//
// Behaviour: `Text` and the field's text follow each other. Every text change (except
// the one that takes a chosen item) fills the suggestion list anew once the delay has
// passed on the window's frame ticks (`MinimumPopulateDelay`, for the search box
// `SearchDelay` milliseconds; at once without delay or without a window): with fewer
// than `MinimumPrefixLength` code points (or -1) the list is emptied and closed, else it
// holds the items whose string form matches by `FilterMode`, and the drop-down is open
// while any does. Down and Up walk the open list (Up above the first row goes back to
// the typed text), Enter or a click on a row takes the row (`SelectedItem`,
// `SelectionChanged`, its text into `Text`), Escape and the field's focus loss close.
// The culture modes compare like the ordinal ones: the system has no culture collation.
// With `IsTextCompletionEnabled`, a filling (but not after a deletion at the end of the
// text) completes the text with the first match that starts with it (ignoring case):
// the rest is selected in the field and the row chosen in the list, so Enter takes it
// and the next key replaces the rest.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/zeit.h"
#include "graphics/pinsel.h"
#include "ui/controls/border.h"
#include "ui/controls/control.h"
#include "ui/controls/items/klappfenster.h"
#include "ui/controls/items/selector.h"
#include "ui/core/takt_teilnehmer.h"

namespace ostrel::ui {

enum class AutoCompleteFilterMode : std::uint8_t {
  None = 0, StartsWith, StartsWithCaseSensitive, StartsWithOrdinal, StartsWithOrdinalCaseSensitive, Contains,
  ContainsCaseSensitive, ContainsOrdinal, ContainsOrdinalCaseSensitive, Equals, EqualsCaseSensitive, EqualsOrdinal,
  EqualsOrdinalCaseSensitive, Custom
};

// The text field part of the two boxes, for tests.
struct Suchfeldnaht {
  // Null: a `TextBox`. `zweiteVorlage`: the text box's second built-in template (the
  // borderless one of the search field).
  static inline std::shared_ptr<FrameworkElement> (*Neu)(bool zweiteVorlage) = nullptr;
};

class TextBox;
class ButtonBase;

class AutoCompleteBox : public Control, public ITaktTeilnehmer {
  OSTREL_KLASSE(AutoCompleteBox, Control)

 public:
  static constexpr std::int64_t HoechsteVerzoegerung = 100'000'000;  // 10 s in ticks of 100 ns

  static OstrelProperty<std::optional<std::u16string>>* const TextProperty;
  static OstrelProperty<ElementQuellePtr>* const ItemsSourceProperty;
  static OstrelProperty<Wert>* const SelectedItemProperty;
  static OstrelProperty<AutoCompleteFilterMode>* const FilterModeProperty;
  static OstrelProperty<std::int32_t>* const MinimumPrefixLengthProperty;
  static OstrelProperty<Zeitspanne>* const MinimumPopulateDelayProperty;
  static OstrelProperty<bool>* const IsTextCompletionEnabledProperty;
  static OstrelProperty<bool>* const IsDropDownOpenProperty;
  static OstrelProperty<double>* const MaxDropDownHeightProperty;
  static OstrelProperty<std::optional<std::u16string>>* const PlaceholderTextProperty;
  static OstrelProperty<std::int32_t>* const MaxLengthProperty;
  static OstrelProperty<DataTemplatePtr>* const ItemTemplateProperty;
  static RoutedEvent<SelectionChangedEventArgs>* const SelectionChangedEvent;

  AutoCompleteBox();
  ~AutoCompleteBox() override;
  static std::shared_ptr<FrameworkElement> NeuesTextfeld(bool zweiteVorlage);
  // The drop-down around the caller's list border or a bound one; null context "k".
  static std::shared_ptr<ui::Popup> Klappe(VorlagenKontext* k, std::shared_ptr<Border> listenRand);
  ControlTemplatePtr get_StandardVorlage() const override;
  void OnApplyTemplate() override;

  std::u16string get_Text() const { return GetValue(TextProperty).value_or(std::u16string()); }
  void set_Text(std::u16string t) { SetValue(TextProperty, std::optional<std::u16string>(std::move(t))); }
  bool get_IsDropDownOpen() const { return GetValue(IsDropDownOpenProperty); }
  void set_IsDropDownOpen(bool offen) { SetValue(IsDropDownOpenProperty, offen); }
  Wert get_SelectedItem() const { return GetValue(SelectedItemProperty); }

  // Whether an item's string form matches the typed text under the mode.
  static bool Passt(AutoCompleteFilterMode modus, std::u16string_view eingabe, std::u16string_view text);
  // The delay before the list is filled, in milliseconds.
  virtual std::int64_t get_Verzoegerung() const;
  // Fills the suggestion list now (what the delay waits for).
  void Fuelle();
  // Takes an item: `SelectedItem`, its text, the drop-down closed, the field focused.
  void Nimm(const Wert& item);
  bool get_FuelltGleich() const noexcept { return faellig_; }
  TextBox* get_Textfeld() const;
  Selector* get_Vorschlagsliste() const;

  // ----- reactions (class handlers and property changes)
  void TextGewechselt();
  void QuelleGewechselt();
  void AuswahlGewechselt(const Wert& alt, const Wert& neu);
  void OffenGewechselt();
  void PlatzhalterGewechselt();
  void LaengeGewechselt();
  void FeldGeaendert();
  void TasteRunter(KeyEventArgs& a);
  void FokusDa(RoutedEventArgs& a);
  void FokusWeg(RoutedEventArgs& a);
  bool Takt(std::int64_t zeit) override;

 private:
  void Plane();
  void Schiebe();
  std::weak_ptr<Visual> feld_;
  std::weak_ptr<Visual> liste_;
  Abmeldung popupAbo_;
  std::shared_ptr<ITaktTeilnehmer> taktgeber_;
  std::u16string letzter_;  // the text of the last filling
  std::int64_t beginn_ = -1;
  bool faellig_ = false;
  bool nimmt_ = false;     // the text change that takes a chosen item fills nothing
  bool schiebt_ = false;   // the text pushed between the box and its field
  bool tasten_ = false;    // the list's selection moved by keys, not by a click
};

class SearchBox : public AutoCompleteBox {
  OSTREL_KLASSE(SearchBox, AutoCompleteBox)

 public:
  static OstrelProperty<std::int32_t>* const SearchDelayProperty;
  static const OstrelPropertyKey<bool>* const FeldFokussiertPropertyKey;
  static const OstrelProperty<bool>* const FeldFokussiertProperty;

  using Seitentest = std::function<bool(Control&)>;
  using Vordergrund = std::function<graphics::BrushPtr(Control&)>;

  SearchBox();
  // The search field; every argument but the context may be null. Null context "k".
  static std::shared_ptr<FrameworkElement> Baue(VorlagenKontext* k, std::shared_ptr<Border> rahmen, Seitentest rechts,
                                                Vordergrund vordergrund, std::shared_ptr<ui::Popup> klappe);
  ControlTemplatePtr get_StandardVorlage() const override;
  std::int64_t get_Verzoegerung() const override { return GetValue(SearchDelayProperty); }
  bool get_FeldFokussiert() const { return GetValue(FeldFokussiertProperty); }
  // Whether the keyboard focus is in the search field now.
  void FeldFokusPruefen();
};

}  // namespace ostrel::ui
