#pragma once
// Chips and segments: a chip is a compact toggle button with an optional icon, check
// mark and close button; chips lie in wrapping rows (Chipreihe), segments side by side
// in one row (Segmentreihe). The groups that select among them (and the segments,
// which read their selection) are items controls and live with the items.

#include <memory>
#include <optional>

#include "graphics/pfad.h"
#include "ui/controls/content_control.h"
#include "ui/controls/toggle_button.h"
#include "ui/layout/panel.h"

namespace ostrel::ui {

class Border;

class Chip : public ToggleButton {
  OSTREL_KLASSE(Chip, ToggleButton)

 public:
  static RoutedEvent<RoutedEventArgs>* const CloseIconClickEvent;
  static OstrelProperty<bool>* const IsCheckableProperty;
  static OstrelProperty<graphics::GeometryPtr>* const IconProperty;
  static OstrelProperty<bool>* const IsCheckedIconVisibleProperty;
  static OstrelProperty<bool>* const IsCloseIconVisibleProperty;
  static const OstrelPropertyKey<bool>* const HakenSichtbarPropertyKey;
  static const OstrelProperty<bool>* const HakenSichtbarProperty;

  Chip();
  // NullArgumentFehler "k".
  static std::shared_ptr<Border> Baue(VorlagenKontext* k);
  ControlTemplatePtr get_StandardVorlage() const override;

  // A chip toggles only while checkable.
  void OnToggle() override;
  void OnIsCheckedChanged(std::optional<bool> neu) override;
  // Checkable, checked and the check icon wanted.
  void HakenNeu();
  // The close button was clicked: raises CloseIconClick from the chip.
  void SchliessenGeklickt();
  // Delete or Back on a chip with a visible close button acts as its click.
  static void Taste(Chip& c, KeyEventArgs& e);
};

// Wrapping rows of chips, Abstand apart in a row and between rows; with Einzeilig one
// row that never wraps (its owner scrolls it).
class Chipreihe : public Panel {
  OSTREL_KLASSE(Chipreihe, Panel)

 public:
  static constexpr double StandardAbstand = 8;
  double get_Abstand() const noexcept { return abstand_; }
  bool get_Einzeilig() const noexcept { return einzeilig_; }
  // Both invalidate the measure when they change.
  void set_Abstand(double abstand);
  void set_Einzeilig(bool einzeilig);
  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;

 private:
  double abstand_ = StandardAbstand;
  bool einzeilig_ = false;
};

// One row of segments: equal widths (the widest) unless GleicheBreite is off, then each
// its own width plus an equal share of what is left.
class Segmentreihe : public Panel {
  OSTREL_KLASSE(Segmentreihe, Panel)

 public:
  bool get_GleicheBreite() const noexcept { return gleich_; }
  void set_GleicheBreite(bool gleich);
  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;

 private:
  bool gleich_ = true;
};

}  // namespace ostrel::ui
