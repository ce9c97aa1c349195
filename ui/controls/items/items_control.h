#pragma once
// A control that shows a list of items: each item through a container (a
// ContentPresenter it makes, or the item itself when the item is its own container),
// prepared and placed in the items host, the panel its template makes through
// `ElementPanel`. Every change of the items becomes the smallest change of the
// containers; a non-virtualising host holds at most 100,000 containers (reported
// once per control). A `VirtualizingStackPanel` host decides itself which containers
// exist and only asks the control to make, prepare and clear them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/controls/content_control.h"
#include "ui/controls/control.h"
#include "ui/controls/items/item_collection.h"
#include "ui/layout/panel.h"

namespace ostrel::ui {

class ItemsControl;
class VirtualizingStackPanel;

// The panel an items control's host is: a factory of new, empty panels.
class ItemsPanelTemplate {
 public:
  explicit ItemsPanelTemplate(std::function<std::shared_ptr<Panel>()> baue);
  // UngueltigeOperation "Die Panel-Vorlage hat kein Panel geliefert." for none.
  std::shared_ptr<Panel> Baue() const;

 private:
  std::function<std::shared_ptr<Panel>()> baue_;
};
using ItemsPanelTemplatePtr = std::shared_ptr<const ItemsPanelTemplate>;
using ElementQuellePtr = std::shared_ptr<IElementFolge>;

template <>
struct WertArt<ItemsControl*> {
  static bool Gleich(ItemsControl* a, ItemsControl* b) noexcept { return a == b; }
  static void Drucke(std::string& aus, ItemsControl* c);
};

// Maps between indexes and containers; every answer comes from the control's host.
class ItemContainerGenerator {
 public:
  explicit ItemContainerGenerator(ItemsControl& c) noexcept : c_(c) {}
  UIElement* ContainerFromIndex(std::int32_t index) const;
  std::int32_t IndexFromContainer(const UIElement* container) const;
  Wert ItemFromContainer(const UIElement* container) const;

 private:
  ItemsControl& c_;
};

class ItemsControl : public Control {
  OSTREL_KLASSE(ItemsControl, Control)

 public:
  static constexpr std::int32_t Deckel = 100'000;
  static constexpr std::int32_t HoechsteNachfuellungen = 8;
  static constexpr std::int32_t HoechsteVorfahren = 1025;
  static constexpr const char* NichtInVorlage = "ElementPanel gehört in die Vorlage eines ItemsControl.";
  static constexpr const char* KeinContainer = "GetContainerForItemOverride hat keinen Container geliefert.";
  static constexpr const char* KeinPanel = "Die Panel-Vorlage hat kein Panel geliefert.";
  static constexpr const char* PanelNichtNeu = "Die Panel-Vorlage muss ein neues, leeres Panel liefern.";
  static constexpr const char* Unruhig =
      "Die Elemente ändern sich bei jedem Nachführen der Container erneut; der Rest entfällt.";
  static std::string DeckelMeldung(std::int64_t anzahl);

  static OstrelProperty<bool>* const CanReorderItemsProperty;
  static OstrelProperty<ElementQuellePtr>* const ItemsSourceProperty;
  static OstrelProperty<DataTemplatePtr>* const ItemTemplateProperty;
  static OstrelProperty<DataTemplateSelectorPtr>* const ItemTemplateSelectorProperty;
  static OstrelProperty<StylePtr>* const ItemContainerStyleProperty;
  static OstrelProperty<std::optional<std::u16string>>* const ItemStringFormatProperty;
  static OstrelProperty<ItemsPanelTemplatePtr>* const ItemsPanelProperty;
  static const OstrelPropertyKey<bool>* const HasItemsPropertyKey;
  static const OstrelProperty<bool>* const HasItemsProperty;
  // Attached: on a panel, the control whose host it is; on a container, its item (a
  // local value marks a generated container).
  static OstrelProperty<ItemsControl*>* const ItemsOwnerProperty;
  static OstrelProperty<Wert>* const ElementDesContainersProperty;

  static const ItemsPanelTemplatePtr& StandardPanel();
  static const SammlungsAenderung& ResetAenderung() { return SammlungsAenderung::Neu(); }

  ItemsControl();
  ~ItemsControl() override;

  ItemCollection& get_Items() noexcept { return *items_; }
  const ItemCollection& get_Items() const noexcept { return *items_; }
  const std::shared_ptr<ItemCollection>& get_ItemsGeteilt() const noexcept { return items_; }
  ItemContainerGenerator& get_ItemContainerGenerator() noexcept { return generator_; }
  Panel* get_ItemsHost() const noexcept { return host_.get(); }
  bool get_HasItems() const { return GetValue(HasItemsProperty); }
  void set_ItemsSource(ElementQuellePtr q) { SetValue(ItemsSourceProperty, std::move(q)); }

  // ----- the slots, in order after Control's
  virtual bool IsItemItsOwnContainerOverride(const Wert& item);
  virtual std::shared_ptr<UIElement> GetContainerForItemOverride();
  virtual void PrepareContainerForItemOverride(UIElement& container, const Wert& item);
  virtual void ClearContainerForItemOverride(UIElement& container, const Wert& item);
  virtual void OnItemsChanged(const SammlungsAenderung& aenderung);

  graphics::Size MeasureOverride(double width, double height) override;
  ControlTemplatePtr get_StandardVorlage() const override;

  // ----- for templates, panels and subclasses
  static std::shared_ptr<Panel> ElementPanel(VorlagenKontext* k);
  static ItemsControl* GetItemsOwner(const Visual* element);
  static ItemsControl* ItemsControlFromItemContainer(const Visual* container);
  Wert LiesElement(std::int32_t index);
  std::int32_t get_AnzeigeAnzahl() const { return items_->get_Count(); }
  std::int32_t IndexInAnzeige(const Wert& item) const { return items_->IndexOf(item); }
  std::shared_ptr<UIElement> NeuerContainer();
  void Bereite(UIElement& container, const Wert& item, std::int32_t index);
  void Raeume(UIElement& container);
  double ZeilenHoehe(std::int32_t index);
  void BringIndexIntoView(std::int32_t index);
  void ElementeGeaendert(const SammlungsAenderung& aenderung);

  // A VirtualizingStackPanel host, else null.
  VirtualizingStackPanel* get_VirtuellerHost() const noexcept;
  bool get_DeckelGemeldet() const noexcept { return deckelGemeldet_; }

 private:
  std::shared_ptr<Panel> ErzeugeHost();
  void LoeseHost();
  void AlleNeu();
  void FuelleAlle(Panel& host);
  void Leere(Panel& host);
  std::shared_ptr<UIElement> Container(std::int32_t index);
  void MeldeDeckel(std::int64_t anzahl);
  void NachfuehrenGeschuetzt(Panel& host, const SammlungsAenderung& a);
  void Nachfuehren(Panel& host, const SammlungsAenderung& a);
  void NachfuehrenEinzeln(Panel& host, const SammlungsAenderung& a);

  std::shared_ptr<ItemCollection> items_;
  ItemContainerGenerator generator_;
  std::shared_ptr<Panel> host_;
  bool hostGebaut_ = false;
  bool deckelGemeldet_ = false;
  bool laeuft_ = false;
  bool nachgekommen_ = false;
};

}  // namespace ostrel::ui
