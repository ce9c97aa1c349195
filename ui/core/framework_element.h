#pragma once
// The element every concrete element derives from: sizing, alignment, naming, data
// and styling properties; the size rules that turn them into the available size for
// MeasureOverride and the rectangle for SetzeLage; right-to-left rendering from
// FlowDirection; the lifecycle events Loaded and Unloaded.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/core/flow_direction.h"
#include "ui/core/ui_element.h"
#include "ui/core/werte.h"

namespace ostrel::ui {

enum class HorizontalAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2, Stretch = 3 };
enum class VerticalAlignment : std::uint8_t { Top = 0, Center = 1, Bottom = 2, Stretch = 3 };
std::string_view NameVon(HorizontalAlignment a) noexcept;
std::string_view NameVon(VerticalAlignment a) noexcept;

class FrameworkElement : public UIElement {
  OSTREL_KLASSE(FrameworkElement, UIElement)

 public:
  static OstrelProperty<Objekt>* const DataContextProperty;
  static OstrelProperty<double>* const WidthProperty;
  static OstrelProperty<double>* const HeightProperty;
  static OstrelProperty<double>* const MinWidthProperty;
  static OstrelProperty<double>* const MinHeightProperty;
  static OstrelProperty<double>* const MaxWidthProperty;
  static OstrelProperty<double>* const MaxHeightProperty;
  static OstrelProperty<Thickness>* const MarginProperty;
  static OstrelProperty<HorizontalAlignment>* const HorizontalAlignmentProperty;
  static OstrelProperty<VerticalAlignment>* const VerticalAlignmentProperty;
  static OstrelProperty<std::optional<std::u16string>>* const NameProperty;
  static OstrelProperty<Objekt>* const TagProperty;
  static OstrelProperty<FlowDirection>* const FlowDirectionProperty;
  static OstrelProperty<StylePtr>* const StyleProperty;
  static OstrelProperty<ThemePtr>* const ThemeProperty;

  static RoutedEvent<RoutedEventArgs>* const LoadedEvent;
  static RoutedEvent<RoutedEventArgs>* const UnloadedEvent;
  static RoutedEvent<RequestBringIntoViewEventArgs>* const RequestBringIntoViewEvent;

  // Registers a length property: NaN and positive infinity only where allowed.
  template <class TOwner>
  static OstrelProperty<double>* Laenge(std::u16string_view name, bool nanErlaubt, bool unendlichErlaubt,
                                        double standard);
  static bool IstLaenge(double wert, bool nanErlaubt, bool unendlichErlaubt) noexcept;
  // (effective min, effective max) of a length with its min and max.
  static std::pair<double, double> Grenzen(double wert, double min, double max) noexcept;
  static double Versatz(std::uint8_t ausrichtung, double verfuegbar, double groesse) noexcept;

  // Set once the first Loaded or Unloaded handler exists anywhere.
  static bool get_LebenszyklusAn() noexcept;

  FrameworkElement();

  graphics::Size MeasureCore(double width, double height) override;
  void ArrangeCore(double x, double y, double width, double height) override;
  virtual graphics::Size MeasureOverride(double width, double height);
  virtual graphics::Size ArrangeOverride(double width, double height);
  bool get_DarstellungRechtsNachLinks() const override;
  virtual bool get_BleibtUngespiegelt() const { return false; }
  virtual void SchreibrichtungGeaendert() {}
  virtual void OnThemeChanged(const Theme* /*alt*/, const Theme* /*neu*/) {}

  void RichtungGeaendert();
  void BringIntoView(double x, double y, double width, double height);
  // The desired size clamped into min and max, before it was cut to the available size.
  const graphics::Size& get_BegrenzteWunschgroesse() const noexcept { return begrenzt_; }

 private:
  graphics::Size begrenzt_;
  // "FlowDirection" is RightToLeft; kept by its change callback, which runs for every
  // change of the effective value, inherited ones included.
  bool rtl_ = false;
};

}  // namespace ostrel::ui
