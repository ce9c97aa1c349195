#pragma once
// The suggestion box and the search field: their registrations with the coercions, the
// class handlers, and the builders `AutoCompleteBox::Klappe` (the suggestion list in a
// drop-down) and `SearchBox::Baue` (icon, clear button, text field, drop-down). The text
// field ("PART_TextBox") is the toolkit's `TextBox` (the search field's with the
// borderless placeholder template); `Suchfeldnaht` lets a test put its own in.
// Filtering, populating and the keys are not built yet; their reactions are hooks.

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

class AutoCompleteBox : public Control {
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
  static std::shared_ptr<FrameworkElement> NeuesTextfeld(bool zweiteVorlage);
  // The drop-down around the caller's list border or a bound one; null context "k".
  static std::shared_ptr<Klappfenster> Klappe(VorlagenKontext* k, std::shared_ptr<Border> listenRand);
  ControlTemplatePtr get_StandardVorlage() const override;

  // Hooks of the behaviour, not built.
  void TextGewechselt() {}
  void QuelleGewechselt() {}
  void AuswahlGewechselt() {}
  void OffenGewechselt() {}
  void PlatzhalterGewechselt() {}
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
                                                Vordergrund vordergrund, std::shared_ptr<Klappfenster> klappe);
  ControlTemplatePtr get_StandardVorlage() const override;
};

}  // namespace ostrel::ui
