#pragma once
// The status bar and the tool bar: items controls laying their items out in one row
// (a vertical tool bar: one column). The status bar squeezes the items at the end when
// the row is too short; the tool bar moves buttons and separators that do not fit into
// its overflow, which a toggle at the bar's end opens as a popup below the bar (beside
// a vertical one), listing stand-ins of those items.

#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/controls/items/items_control.h"
#include "ui/controls/popup.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/style.h"
#include "ui/layout/orientation.h"
#include "ui/layout/panel.h"

namespace ostrel::ui {

class StackPanel;
class ToggleButton;

using Stilschluessel = std::shared_ptr<const RessourcenSchluessel<const Style>>;

class StatusBar : public ItemsControl {
  OSTREL_KLASSE(StatusBar, ItemsControl)

 public:
  // "StatusBar.Separator": the theme's style of separators inside status bars.
  static const Stilschluessel& SeparatorStilSchluessel();

  StatusBar();
  ControlTemplatePtr get_StandardVorlage() const override;
};

// One row from the left; when it is too short, the child crossing the edge gets what is
// left and the children after it get nothing.
class StatusBarPanel : public Panel {
  OSTREL_KLASSE(StatusBarPanel, Panel)

 public:
  static void Kuerze(UIElement& kind, double breite, double hoehe);
  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;
};

enum class OverflowMode : std::uint8_t { AsNeeded = 0, Always = 1, Never = 2 };
std::string_view NameVon(OverflowMode m) noexcept;

class ToolBar : public ItemsControl {
  OSTREL_KLASSE(ToolBar, ItemsControl)

 public:
  // "ToolBar.Button", "ToolBar.ToggleButton", "ToolBar.Separator", "ToolBar.VerticalSeparator".
  static const Stilschluessel& ButtonStilSchluessel();
  static const Stilschluessel& ToggleButtonStilSchluessel();
  static const Stilschluessel& SeparatorStilSchluessel();
  static const Stilschluessel& VerticalSeparatorStilSchluessel();

  static OstrelProperty<OverflowMode>* const OverflowModeProperty;
  static const OstrelPropertyKey<bool>* const IsOverflowItemPropertyKey;
  static const OstrelProperty<bool>* const IsOverflowItemProperty;
  static OstrelProperty<Wert>* const OverflowTextProperty;
  static OstrelProperty<Orientation>* const OrientationProperty;
  static const OstrelPropertyKey<bool>* const HasOverflowItemsPropertyKey;
  static const OstrelProperty<bool>* const HasOverflowItemsProperty;
  static OstrelProperty<std::int32_t>* const BandProperty;
  static OstrelProperty<std::int32_t>* const BandIndexProperty;
  static OstrelProperty<bool>* const IsOverflowOpenProperty;

  // NullArgumentFehler "element".
  static OverflowMode GetOverflowMode(const UIElement* element);
  static bool GetIsOverflowItem(const UIElement* element);
  static void SetzeIstUeberlauf(UIElement& element, bool ueberlauf);
  // Buttons (any ButtonBase) and separators (exactly Separator) may overflow.
  static bool KannUeberlaufen(const UIElement& element);
  static void MesseLeiste(OstrelObject& element);
  static const ControlTemplatePtr& GriffVorlage();

  ToolBar();
  ControlTemplatePtr get_StandardVorlage() const override;

  bool get_HasOverflowItems() const { return GetValue(HasOverflowItemsProperty); }
  bool get_IsOverflowOpen() const { return GetValue(IsOverflowOpenProperty); }
  void set_IsOverflowOpen(bool offen) { SetValue(IsOverflowOpenProperty, offen); }
  // The panel reports after each measure whether any item sits in the overflow.
  void UeberlaufGemessen(bool irgendeins);
  // The overflow popup's list: one stand-in per overflow item, in item order, made when
  // the overflow opens (a button's stand-in shows OverflowText, else the button's
  // text content, and clicks the button).
  void FuelleUeberlauf();
  StackPanel* get_UeberlaufListe() const noexcept { return liste_.get(); }

 private:
  friend class ToolBarPanel;
  std::shared_ptr<StackPanel> liste_;
};

class ToolBarPanel : public Panel {
  OSTREL_KLASSE(ToolBarPanel, Panel)

 public:
  // Follows its tool bar's Orientation (horizontal without one).
  bool get_Waagrecht() const;
  static bool Mitzaehlen(const UIElement& kind);
  static void Setze(UIElement& kind, bool ueberlauf);
  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;
};

}  // namespace ostrel::ui
