#pragma once
// The tree: its registrations, the row template and the two row builders the theme uses
// too (`TreeViewItem::Kaestchen`, the check-box part; `TreeViewItem::Zeile`, the row:
// indentation, expander, further parts, content). The rows' values follow their
// read-only properties (glyph, check state, lock, visibility, tooltip, spacer width).
// How the tree makes rows from `Baum`, expands, selects, applies check rules and drags
// is not built: those reactions are hooks that do nothing yet; only the drop marker is
// hidden when a drag leaves.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/controls/border.h"
#include "ui/controls/content_control.h"
#include "ui/controls/fluent_naht.h"
#include "ui/controls/items/listenziehen.h"
#include "ui/controls/items/selector.h"
#include "ui/controls/toggle_button.h"

namespace ostrel::ui {

class TreeView;

class CheckRegelArgs : public RoutedEventArgs {
  OSTREL_KLASSE(CheckRegelArgs, RoutedEventArgs)
 public:
  using RoutedEventArgs::RoutedEventArgs;
};
class CheckStatesChangedArgs : public RoutedEventArgs {
  OSTREL_KLASSE(CheckStatesChangedArgs, RoutedEventArgs)
 public:
  using RoutedEventArgs::RoutedEventArgs;
};

class TreeViewItem : public ContentControl {
  OSTREL_KLASSE(TreeViewItem, ContentControl)

 public:
  static const OstrelPropertyKey<std::int32_t>* const TiefePropertyKey;
  static const OstrelPropertyKey<double>* const EinzugPropertyKey;
  static const OstrelPropertyKey<bool>* const HatKinderPropertyKey;
  static const OstrelPropertyKey<bool>* const IsSelectedPropertyKey;
  static const OstrelPropertyKey<bool>* const HatHakenPropertyKey;
  static const OstrelPropertyKey<std::optional<bool>>* const IsCheckedPropertyKey;
  static const OstrelPropertyKey<bool>* const IsLockedPropertyKey;
  static const OstrelPropertyKey<Wert>* const SperrgrundPropertyKey;
  static OstrelProperty<bool>* const IsExpandedProperty;

  TreeViewItem();
  TreeView* get_Baum() const noexcept;

  // Null context: NullArgumentFehler "k"; null toggle button "anzeige".
  static std::shared_ptr<Border> Kaestchen(VorlagenKontext* k, std::shared_ptr<ToggleButton> anzeige);
  // Null context "k", null glyph "zeichen".
  static std::shared_ptr<Border> Zeile(VorlagenKontext* k, std::shared_ptr<FrameworkElement> zeichen,
                                       const std::vector<std::shared_ptr<UIElement>>& teile);
  ControlTemplatePtr get_StandardVorlage() const override;

  // ----- the value functions the templates bind
  static GlyphenForm Glyphe(const TreeViewItem& z);
  static Visibility KaestchenSichtbar(const TreeViewItem& z);
  static Visibility AufklapperSichtbar(const TreeViewItem& z);

  // Hooks of the tree behaviour, not built.
  void AufklappenGewechselt() {}

 private:
  friend class TreeView;
  std::weak_ptr<Visual> baum_;
  TreeView* baumRoh_ = nullptr;
};

class TreeView : public ItemsControl {
  OSTREL_KLASSE(TreeView, ItemsControl)

 public:
  static RoutedEvent<SelectionChangedEventArgs>* const SelectionChangedEvent;
  static OstrelProperty<Wert>* const BaumProperty;
  static OstrelProperty<double>* const EinrueckungProperty;
  static OstrelProperty<SelectionMode>* const SelectionModeProperty;
  static RoutedEvent<CheckRegelArgs>* const PreviewCheckRegelnAnwendenEvent;
  static RoutedEvent<CheckRegelArgs>* const CheckRegelnAnwendenEvent;
  static RoutedEvent<CheckStatesChangedArgs>* const CheckStatesChangedEvent;
  static OstrelProperty<bool>* const StandardRegelAktivProperty;
  static OstrelProperty<std::int32_t>* const MaxFolgeaenderungenProperty;

  TreeView();
  ~TreeView() override;
  static const ItemsPanelTemplatePtr& Panelvorlage();
  static void RegistriereZiehen(const Typ* typ);
  Ablagemarke& get_Ablagemarke() noexcept { return marke_; }
  bool get_ZiehtGerade() const noexcept { return zieht_; }

  ControlTemplatePtr get_StandardVorlage() const override;
  bool IsItemItsOwnContainerOverride(const Wert& item) override { return item.Als<TreeViewItem>() != nullptr; }
  std::shared_ptr<UIElement> GetContainerForItemOverride() override { return std::make_shared<TreeViewItem>(); }
  void PrepareContainerForItemOverride(UIElement& container, const Wert& item) override;

  // Hooks of the tree behaviour, not built.
  void BaumGewechselt() {}
  void Taste(KeyEventArgs&) {}
  void Fokussiert() {}
  void Druck(PointerEventArgs&) {}
  void Los(PointerEventArgs&) {}
  void Ziehen(DragEventArgs&) {}

 private:
  Ablagemarke marke_;
  bool zieht_ = false;
};

}  // namespace ostrel::ui
