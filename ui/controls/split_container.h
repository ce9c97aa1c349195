#pragma once
// SplitContainer shows Panel1 and Panel2 beside each other (Orientation Vertical: a
// vertical divider, panels left and right) or one above the other, with a grid
// splitter between them that moves SplitterDistance (Panel1's size) within the
// minimum sizes. Splitter is a thumb docked in a DockPanel that resizes the element
// docked before it, by drag or by keys, keeping MinSize for it and MinExtra for the
// rest.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/controls/content_control.h"
#include "ui/controls/grid_splitter.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/orientation.h"

namespace ostrel::ui {

enum class FixedPanel : std::uint8_t { None = 0, Panel1 = 1, Panel2 = 2 };
std::string_view NameVon(FixedPanel f) noexcept;

class SplitContainer : public Control {
  OSTREL_KLASSE(SplitContainer, Control)

 public:
  static OstrelProperty<Wert>* const Panel1Property;
  static OstrelProperty<Wert>* const Panel2Property;
  static OstrelProperty<ui::Orientation>* const OrientationProperty;
  static OstrelProperty<double>* const SplitterDistanceProperty;
  static OstrelProperty<double>* const SplitterWidthProperty;
  static OstrelProperty<double>* const Panel1MinSizeProperty;
  static OstrelProperty<double>* const Panel2MinSizeProperty;
  static OstrelProperty<ui::FixedPanel>* const FixedPanelProperty;
  static OstrelProperty<bool>* const IsSplitterFixedProperty;
  static OstrelProperty<bool>* const Panel1CollapsedProperty;
  static OstrelProperty<bool>* const Panel2CollapsedProperty;

  // The two metadata shapes: a size (finite, not negative) and a switch.
  static OstrelProperty<double>* Mass(std::u16string_view name, double standard);
  static OstrelProperty<bool>* Schalter(std::u16string_view name);

  SplitContainer();

  void OnApplyTemplate() override;
  ControlTemplatePtr get_StandardVorlage() const override;
  graphics::Size ArrangeOverride(double width, double height) override;

  // Lays the grid out again from the properties (every property change runs it).
  void Neuordnen();
  // Panel1's size as shown in a container this long along the axis.
  double WirksamerAbstand(double laenge) const;

  const std::shared_ptr<Grid>& get_Raster() const noexcept { return raster_; }
  const std::shared_ptr<GridSplitter>& get_Teiler() const noexcept { return teiler_; }

 private:
  double Laenge(double width, double height) const;

  std::shared_ptr<Grid> raster_;
  std::shared_ptr<ContentPresenter> bereich1_;
  std::shared_ptr<ContentPresenter> bereich2_;
  std::shared_ptr<GridSplitter> teiler_;
  std::optional<double> laenge_;  // the length along the axis of the last arrange
};

class Splitter : public Thumb {
  OSTREL_KLASSE(Splitter, Thumb)

 public:
  static OstrelProperty<double>* const SplitterWidthProperty;
  static OstrelProperty<double>* const MinSizeProperty;
  static OstrelProperty<double>* const MinExtraProperty;
  static OstrelProperty<double>* const KeyboardIncrementProperty;

  static constexpr double HoechsteBreite = 1000;

  Splitter();

  graphics::Size MeasureOverride(double width, double height) override;
  CursorPtr get_StandardCursor() const override;
  // The whole strip takes the pointer, drawn or not.
  bool HitTestCore(double x, double y) override;

  // The element docked just before the splitter in its dock panel, or null.
  FrameworkElement* Nachbar() const;
  // Whether the splitter resizes widths (docked left or right).
  bool Waagrecht() const;
  // Sets the neighbour's size to start + change, kept within MinSize and MinExtra.
  void Groesse(double start, double aenderung);

  void ZiehenBeginnt(ZiehArgs& e);
  void Gezogen(ZiehArgs& e);
  void ZiehenEnde(ZiehArgs& e);
  void Taste(KeyEventArgs& e);

 private:
  double startGroesse_ = 0;
  double startRest_ = 0;
  bool zieht_ = false;
};

}  // namespace ostrel::ui
