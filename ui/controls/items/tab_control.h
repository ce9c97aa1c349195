#pragma once
// Tabs: a Selector whose items are a strip of TabItem headers beside one content area
// that shows the selected tab's content. Arrow keys, Home, End and Ctrl+Tab move
// between enabled tabs; a left press selects a header; a drag resting 600 ms on a
// header selects it (counted on the window's frame ticks); exactly one header is in
// the tab order. A reader meets a tab list ("Registerliste") of tabs ("Registerkarte")
// that offer selecting and state whether they are the selected one.

#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/selector.h"
#include "ui/core/takt_teilnehmer.h"

namespace ostrel::ui {

enum class TabStripPlacement : std::uint8_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };
std::string_view NameVon(TabStripPlacement p) noexcept;

class TabControl;

class TabItem : public HeaderedContentControl {
  OSTREL_KLASSE(TabItem, HeaderedContentControl)

 public:
  static const OstrelPropertyKey<TabStripPlacement>* const TabStripPlacementPropertyKey;
  static const OstrelProperty<TabStripPlacement>* const TabStripPlacementProperty;

  TabItem();
  TabStripPlacement get_TabStripPlacement() const { return GetValue(TabStripPlacementProperty); }
  TabControl* get_TabControl() const;

  ControlTemplatePtr get_StandardVorlage() const override;
  void OnContentChanged(const Wert& neu) override;
  void InhaltGewechselt();

 private:
  Abmeldung gewaehlt_, aktiv_, vorlage_;
};

class TabControl : public Selector, public ITaktTeilnehmer {
  OSTREL_KLASSE(TabControl, Selector)

 public:
  static constexpr std::int64_t Verweilzeit = 600;  // ms a drag rests on a header to select it

  static OstrelProperty<TabStripPlacement>* const TabStripPlacementProperty;
  static OstrelProperty<DataTemplatePtr>* const ContentTemplateProperty;
  static const OstrelPropertyKey<Wert>* const SelectedContentPropertyKey;
  static const OstrelProperty<Wert>* const SelectedContentProperty;
  static const OstrelPropertyKey<DataTemplatePtr>* const SelectedContentTemplatePropertyKey;
  static const OstrelProperty<DataTemplatePtr>* const SelectedContentTemplateProperty;
  static OstrelProperty<bool>* const WaehleBeimZiehenProperty;

  TabControl();
  ~TabControl() override;

  static const ItemsPanelTemplatePtr& Panelvorlage();
  // The built-in template: a DockPanel with the items host and the content border
  // "PART_Inhalt".
  static std::shared_ptr<FrameworkElement> Aufbau(VorlagenKontext& k);

  Wert get_SelectedContent() const { return GetValue(SelectedContentProperty); }
  TabStripPlacement get_TabStripPlacement() const { return GetValue(TabStripPlacementProperty); }

  // The next selectable index from start in steps of step; -1 when none.
  std::int32_t Naechster(std::int32_t start, std::int32_t schritt, bool umlaufen);
  void TasteRunter(KeyEventArgs& a);
  void ZiehUeberKopf(TabItem& kopf, DragEventArgs& a);
  void KopfVerlassen(TabItem& kopf);
  void KopfFokussiert(TabItem& kopf);
  void FokusVerloren(TabItem& kopf);
  void WaehleErstenFallsLeer();
  void TabHaltNeu();
  void Inhalt();
  void LageGeaendert(TabStripPlacement neu);
  void KoepfeAlsZiel(bool wert);
  TabItem* get_SchwebenderKopf() const noexcept { return schwebend_; }
  TabItem* get_FokussierterKopf() const noexcept { return fokussiertSchwach_.expired() ? nullptr : fokussiert_; }

  // ----- overrides
  ControlTemplatePtr get_StandardVorlage() const override;
  bool IsItemItsOwnContainerOverride(const Wert& item) override;
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  void PrepareContainerForItemOverride(UIElement& container, const Wert& item) override;
  void OnItemsChanged(const SammlungsAenderung& aenderung) override;
  std::int32_t ErsatzStelle() override { return Naechster(-1, +1, false); }
  void OnSelectionChanged(SelectionChangedEventArgs& args) override;
  bool Takt(std::int64_t zeit) override;

 private:
  bool IstContainer(const TabItem* kopf);
  std::int32_t IndexVon(const TabItem* kopf);

  TabItem* fokussiert_ = nullptr;
  std::weak_ptr<UIElement> fokussiertSchwach_;
  TabItem* schwebend_ = nullptr;
  std::weak_ptr<UIElement> schwebendSchwach_;
  std::int64_t schwebeBeginn_ = -1;
  std::shared_ptr<ITaktTeilnehmer> taktgeber_;
  bool taktGemeldet_ = false;
};

}  // namespace ostrel::ui
