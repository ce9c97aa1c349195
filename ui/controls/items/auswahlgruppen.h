#pragma once
// Selectors of chips and segments: a chip group lays its chips in wrapping rows and
// selects by SelectionMode (clicks and arrow keys), a segmented control puts its
// segments side by side and selects the one pressed and released. Both keep a
// selection while IsSelectionRequired.

#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/pfad.h"
#include "ui/controls/chips.h"
#include "ui/controls/items/selector.h"

namespace ostrel::ui {

class Border;
class ScrollViewer;

class ChipGroup : public Selector {
  OSTREL_KLASSE(ChipGroup, Selector)

 public:
  static constexpr double HoechsterAbstand = 1000;
  static OstrelProperty<SelectionMode>* const SelectionModeProperty;
  static OstrelProperty<bool>* const IsSelectionRequiredProperty;
  static OstrelProperty<bool>* const IsSingleLineProperty;
  static OstrelProperty<double>* const ChipSpacingProperty;

  ChipGroup();
  // NullArgumentFehler "k".
  static std::shared_ptr<ScrollViewer> Baue(VorlagenKontext* k);
  ControlTemplatePtr get_StandardVorlage() const override;

  bool IsItemItsOwnContainerOverride(const Wert& item) override;
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  void PrepareContainerForItemOverride(UIElement& container, const Wert& item) override;
  void OnSelectionChanged(SelectionChangedEventArgs& args) override;
  graphics::Size MeasureOverride(double breite, double hoehe) override;

  // A chip of this group was clicked (it has toggled itself already).
  void ChipGeklickt(Chip& chip);
  // Left/Up and Right/Down move the focus to the neighbouring enabled chip (Single: and
  // select it).
  static void Taste(ChipGroup& g, KeyEventArgs& e);
  // The group itself focused hands the focus to its selected chip (else the first that
  // can take it); a focused chip becomes the group's only tab stop.
  static void FokusErhalten(ChipGroup& g, RoutedEventArgs& e);

 private:
  void Haken();
  // The one chip Tab stops at (the others are no tab stops).
  void Tabstopp(Chip* stopp);
};

enum class SegmentLage : std::uint8_t { Einzeln = 0, Erstes = 1, Mitte = 2, Letztes = 3 };
std::string_view NameVon(SegmentLage l) noexcept;

class SegmentedControlItem : public ContentControl {
  OSTREL_KLASSE(SegmentedControlItem, ContentControl)

 public:
  static OstrelProperty<graphics::GeometryPtr>* const IconProperty;
  static const OstrelPropertyKey<SegmentLage>* const LagePropertyKey;
  static const OstrelProperty<SegmentLage>* const LageProperty;
  static const OstrelPropertyKey<bool>* const IsPressedPropertyKey;
  static const OstrelProperty<bool>* const IsPressedProperty;

  SegmentedControlItem();
  // NullArgumentFehler "k".
  static std::shared_ptr<Border> Baue(VorlagenKontext* k);
  ControlTemplatePtr get_StandardVorlage() const override;
  SegmentLage get_Segmentlage() const { return GetValue(LageProperty); }
  bool get_IsPressed() const { return GetValue(IsPressedProperty); }
  // The place among n visible segments at index i.
  static SegmentLage LageVon(std::int32_t i, std::int32_t n) noexcept;
};

class SegmentedControl : public Selector {
  OSTREL_KLASSE(SegmentedControl, Selector)

 public:
  static OstrelProperty<SelectionMode>* const SelectionModeProperty;
  static OstrelProperty<bool>* const IsSelectionRequiredProperty;
  static OstrelProperty<bool>* const IsEqualWidthProperty;

  SegmentedControl();
  // NullArgumentFehler "k".
  static std::shared_ptr<Border> Baue(VorlagenKontext* k);
  ControlTemplatePtr get_StandardVorlage() const override;

  bool IsItemItsOwnContainerOverride(const Wert& item) override;
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  graphics::Size MeasureOverride(double breite, double hoehe) override;

  // Selects (Single) or toggles (else) the segment, keeping one while required.
  void WaehleSegment(SegmentedControlItem& item);
  static void Gedrueckt(SegmentedControl& c, PointerEventArgs& e);
  static void Losgelassen(SegmentedControl& c, PointerEventArgs& e);
  static void FangVerloren(SegmentedControl& c, PointerEventArgs& e);
  static void Taste(SegmentedControl& c, KeyEventArgs& e);

 private:
  std::weak_ptr<Visual> gedrueckt_;
};

}  // namespace ostrel::ui
