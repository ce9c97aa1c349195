#pragma once
// The selectable list: a Selector whose items sit in ListBoxItem rows inside a scroll
// viewer over a virtualizing stack panel. Pointer and keys go through the selection
// model; the list keeps exactly one tab stop (the current row, or the list itself while
// that row has no container) and hands the focus to a row once the panel realised it.
// Dragging rows out and within lists, and the list's context menu, are in
// listenziehen.h.

#include <cstdint>
#include <memory>

#include "ui/controls/border.h"
#include "ui/controls/content_control.h"
#include "ui/controls/items/listenziehen.h"
#include "ui/controls/items/selector.h"

namespace ostrel::ui {

class ListBox;

class ListBoxItem : public ContentControl {
  OSTREL_KLASSE(ListBoxItem, ContentControl)

 public:
  ListBoxItem();

  // The one transparent brush (A 0, white) that lets a whole row take the pointer.
  static const graphics::BrushPtr& Trefferpinsel() { return Border::Trefferpinsel(); }
  // The row: a Border following the item's Background around its content presenter.
  // Null context: NullArgumentFehler "k".
  static std::shared_ptr<Border> Zeile(VorlagenKontext* k);
  ControlTemplatePtr get_StandardVorlage() const override;

  // The owning list box, or null.
  ListBox* get_ListBox() const;
};

class ListBox : public Selector {
  OSTREL_KLASSE(ListBox, Selector)

 public:
  static OstrelProperty<SelectionMode>* const SelectionModeProperty;
  static OstrelProperty<bool>* const CanDragItemsProperty;

  ListBox();
  ~ListBox() override;

  static const ItemsPanelTemplatePtr& Panelvorlage();
  // The list frame: a Border bound to the list's appearance around "PART_ScrollViewer"
  // holding the items host. Null context: NullArgumentFehler "k".
  static std::shared_ptr<Border> Rahmen(VorlagenKontext* k);

  SelectionMode get_SelectionMode() const { return GetValue(SelectionModeProperty); }
  void set_SelectionMode(SelectionMode m) { SetValue(SelectionModeProperty, m); }

  void ScrollIntoView(const Wert& item);
  // The model's current index, else SelectedIndex, else 0 with items, else -1.
  std::int32_t FokusIndex();
  void TabHalte();
  // The rows per page of the scroll viewer (at least 1).
  std::int32_t Seite();

  // ----- input (also reached by the rows' class handlers)
  void Geklickt(ListBoxItem& container, const PointerEventArgs& a);
  void ContainerFokussiert(ListBoxItem& container);
  void FokusWeiterreichen();
  void TasteRunter(KeyEventArgs& a);

  // Places dragged items at the index as a drop does and selects them; false when the
  // list cannot take them or placing failed (reported, the lists put back).
  bool LegeAb(const ListenEintraege& eintraege, std::int32_t index, bool verschieben);

  std::int32_t get_AusstehenderFokus() const noexcept { return ausstehenderFokus_; }
  std::int32_t get_AufgeschobenerKlick() const noexcept { return aufgeschoben_; }
  Ziehbeginn& get_Ziehbeginn() noexcept { return ziehbeginn_; }
  Ablagemarke& get_Ablagemarke() noexcept { return marke_; }

  // ----- overrides, in slot order
  graphics::Size ArrangeOverride(double width, double height) override;
  ControlTemplatePtr get_StandardVorlage() const override;
  bool IsItemItsOwnContainerOverride(const Wert& item) override;
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  void OnSelectionChanged(SelectionChangedEventArgs& args) override;

 private:
  friend struct Listenziehen;
  void ZiehDruck(PointerEventArgs& a);
  void ZiehBewegt(PointerEventArgs& a);
  void ZiehLos(PointerEventArgs& a);
  void Darueber(DragEventArgs& a);
  void Abgelegt(DragEventArgs& a);
  void LoeseBewegung();

  std::int32_t ausstehenderFokus_ = -1;
  std::int32_t aufgeschoben_ = -1;
  Ziehbeginn ziehbeginn_;
  Ablagemarke marke_;
  HandlerPtr bewegt_;
  bool bewegtHaengt_ = false;
};

}  // namespace ostrel::ui
