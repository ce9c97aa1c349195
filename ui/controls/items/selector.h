#pragma once
// The items control that lets the user select items. One selection model reads the
// control's items; the selector keeps `SelectedIndex`, `SelectedItem`, every
// generated container's attached `IsSelected` and the routed event `SelectionChanged`
// in step with it. A change may start at any of them and always runs through the
// model; the selector's own writes are told apart from requests by its syncing flag.
// Item changes shift and clean the selection: removed items leave it, a reset keeps
// what is still there.

#include <cstdint>
#include <memory>

#include "base/liste.h"
#include "ui/controls/items/auswahlmodell.h"
#include "ui/controls/items/items_control.h"
#include "ui/core/routed_event.h"

namespace ostrel::ui {

class SelectionChangedEventArgs : public RoutedEventArgs {
  OSTREL_KLASSE(SelectionChangedEventArgs, RoutedEventArgs)

 public:
  SelectionChangedEventArgs(const RoutedEvent<>* routedEvent, Liste<Wert> addedItems, Liste<Wert> removedItems);
  const Liste<Wert>& get_AddedItems() const noexcept { return hinzu_; }
  const Liste<Wert>& get_RemovedItems() const noexcept { return weg_; }

 private:
  Liste<Wert> hinzu_;
  Liste<Wert> weg_;
};

class Selector : public ItemsControl {
  OSTREL_KLASSE(Selector, ItemsControl)

 public:
  static constexpr const char* KeinElement = "Der Container zeigt kein Element.";
  // Above this many selected items a full clean-up reads every item once into a set.
  static constexpr std::int32_t SucheBis = 16;

  static OstrelProperty<std::int32_t>* const SelectedIndexProperty;
  static OstrelProperty<Wert>* const SelectedItemProperty;
  static OstrelProperty<bool>* const IsSelectedProperty;
  static RoutedEvent<SelectionChangedEventArgs>* const SelectionChangedEvent;

  Selector();
  ~Selector() override;

  Auswahlmodell& get_Auswahl() noexcept { return *modell_; }
  std::int32_t get_SelectedIndex() const { return GetValue(SelectedIndexProperty); }
  void set_SelectedIndex(std::int32_t i) { SetValue(SelectedIndexProperty, i); }
  Wert get_SelectedItem() const { return GetValue(SelectedItemProperty); }
  void set_SelectedItem(Wert w) { SetValue(SelectedItemProperty, std::move(w)); }
  bool get_Synchron() const noexcept { return synchron_; }

  static bool GetIsSelected(const UIElement* container);
  static void SetIsSelected(UIElement* container, bool wert);

  void WaehleNur(UIElement* container);
  bool NochDa(const Wert& element) const { return get_Items().IndexOf(element) >= 0; }
  void Uebernimm();
  void Markiere(UIElement& container, bool wert);

  // ----- the slots, in order after ItemsControl's
  virtual std::int32_t ErsatzStelle() { return -1; }
  virtual void OnSelectionChanged(SelectionChangedEventArgs& args) { (void)args; }

  void PrepareContainerForItemOverride(UIElement& container, const Wert& item) override;
  void ClearContainerForItemOverride(UIElement& container, const Wert& item) override;
  void OnItemsChanged(const SammlungsAenderung& aenderung) override;

 private:
  void AuswahlGeaendert(const Liste<Wert>& hinzu, const Liste<Wert>& weg);
  void IndexGesetzt(std::int32_t i);
  void ElementGesetzt(const Wert& element);
  static void ContainerGeaendert(OstrelObject& element, bool wert);
  void Ungueltig();
  void BereinigeAlles();

  std::unique_ptr<Auswahlmodell> modell_;
  Abo abo_;
  bool synchron_ = false;
};

}  // namespace ostrel::ui
