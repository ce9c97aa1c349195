#pragma once
// The on/off switch: a toggle button whose default template draws a 40 × 20 pill with a
// round knob that slides from left 4 (off) to left 24 (on), then the label. It counts as
// on only while IsChecked is true; indeterminate shows as off.

#include <cstdint>
#include <span>

#include "graphics/pinsel.h"
#include "ui/controls/toggle_button.h"
#include "ui/core/animation/uebergang.h"

namespace ostrel::ui {

class ToggleSwitch : public ToggleButton {
  OSTREL_KLASSE(ToggleSwitch, ToggleButton)

 public:
  static constexpr std::int64_t KnopfdauerTicks = 1'670'000;  // 167 ms
  static constexpr double PillenBreite = 40, PillenHoehe = 20, Knopf = 12, KnopfGedrueckt = 14;
  static constexpr double KnopfLinksAus = 4, KnopfLinksAn = 24, Beschriftungsabstand = 12;

  static OstrelProperty<Wert>* const OnContentProperty;
  static OstrelProperty<Wert>* const OffContentProperty;

  // The knob's slide: 167 ms, each edge linear, eased 1 − (1 − t)³.
  static const UebergangPtr<Thickness>& Uebergang();
  // #9E606060 and opaque white.
  static const graphics::BrushPtr& AusPinsel();
  static const graphics::BrushPtr& AnKnopfPinsel();
  // What re-evaluates the pill's and the knob's colours.
  static std::span<const OstrelProperty<>* const> Quellen();

  ToggleSwitch();

  // The template's value functions.
  static bool An(const Control& c);
  static double Durchmesser(const Control& c);
  static Thickness KnopfRand(const Control& c);
  static Wert Beschriftung(const Control& c);
  static graphics::BrushPtr PillenFuellung(const Control& c);
  static graphics::BrushPtr PillenRand(const Control& c);
  static graphics::BrushPtr KnopfFuellung(const Control& c);

  ControlTemplatePtr get_StandardVorlage() const override;
};

}  // namespace ostrel::ui
