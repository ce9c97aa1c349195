#pragma once
// The drop-down list: a Selector that shows its selected item in a box ("PART_Anzeige"
// inside "PART_EditierHost") and its items in a drop-down ("PART_Popup" holding the
// list "PART_Liste"). A click on the box, Alt+Down or F4 open and close it, Escape
// closes; Up and Down move the selection while it is closed; in the open list a click
// or Enter chooses the row under the pointer or keyboard and closes, and the focus
// goes back to the box. `IsDropDownOpen` and the drop-down's own state follow each
// other both ways (a press outside closes). The editable mode, `Text` and text search
// are registered only: nothing in the system gives a combo box an edit box.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/controls/border.h"
#include "ui/controls/items/klappfenster.h"
#include "ui/controls/items/list_box.h"

namespace ostrel::ui {

class ComboBox;

class ComboBoxItem : public ListBoxItem {
  OSTREL_KLASSE(ComboBoxItem, ListBoxItem)

 public:
  static const OstrelPropertyKey<bool>* const IsHighlightedPropertyKey;
  static const OstrelProperty<bool>* const IsHighlightedProperty;
  ComboBoxItem();
  bool get_IsHighlighted() const { return GetValue(IsHighlightedProperty); }
  ComboBox* get_ComboBox() const;
};

class ComboBox : public Selector {
  OSTREL_KLASSE(ComboBox, Selector)

 public:
  static OstrelProperty<bool>* const IsDropDownOpenProperty;
  static OstrelProperty<double>* const MaxDropDownHeightProperty;
  static const OstrelPropertyKey<Wert>* const SelectionBoxItemPropertyKey;
  static const OstrelProperty<Wert>* const SelectionBoxItemProperty;
  static OstrelProperty<bool>* const IsEditableProperty;
  static OstrelProperty<bool>* const IsReadOnlyProperty;
  static OstrelProperty<bool>* const StaysOpenOnEditProperty;
  static OstrelProperty<bool>* const IsTextSearchEnabledProperty;
  static OstrelProperty<bool>* const IsTextSearchCaseSensitiveProperty;
  static OstrelProperty<std::optional<std::u16string>>* const TextProperty;
  static OstrelProperty<std::optional<std::u16string>>* const PlaceholderTextProperty;

  ComboBox();
  ~ComboBox() override;

  static const ItemsPanelTemplatePtr& Panelvorlage();
  // The selection box; null context: NullArgumentFehler "k".
  static std::shared_ptr<Border> Box(VorlagenKontext* k);
  // The drop-down around the caller's list border (used unchanged) or a bound one of its
  // own; null context: NullArgumentFehler "k".
  static std::shared_ptr<ui::Popup> Klappe(VorlagenKontext* k, std::shared_ptr<Border> listenRand);

  bool get_IsDropDownOpen() const { return GetValue(IsDropDownOpenProperty); }
  void set_IsDropDownOpen(bool offen) { SetValue(IsDropDownOpenProperty, offen); }
  Wert get_SelectionBoxItem() const { return GetValue(SelectionBoxItemProperty); }
  std::int32_t get_Hervorgehoben() const noexcept { return hervor_; }

  // ----- reactions (class handlers and property changes)
  void Gedrueckt(PointerEventArgs& a);
  void TasteRunter(KeyEventArgs& a);
  void OffenGewechselt(bool offen);
  void Hebe(std::int32_t index);
  void WaehleUndSchliesse(std::int32_t index);
  // The named reactions that have nothing to do (no edit box exists).
  void EditierbarGewechselt() {}
  void TextGewechselt() {}

  ControlTemplatePtr get_StandardVorlage() const override;
  bool IsItemItsOwnContainerOverride(const Wert& item) override;
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  void OnApplyTemplate() override;
  void OnSelectionChanged(SelectionChangedEventArgs& args) override;

 private:
  void Anzeige();
  ui::Popup* Aufklapper() const;
  Abmeldung popupAbo_;
  std::int32_t hervor_ = -1;
};

}  // namespace ostrel::ui
