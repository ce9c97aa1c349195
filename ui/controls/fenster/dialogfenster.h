#pragma once
// The base of the toolkit's dialog windows: it follows its owner's theme until it
// closes, takes the owner's own font settings, and sizes itself to its content.

#include "ui/controls/fenster/window.h"

namespace ostrel::ui {

class Dialogfenster : public Window {
  OSTREL_KLASSE(Dialogfenster, Window)

 public:
  static constexpr double HoechsteHoehe = 600;

  Dialogfenster() = default;

  // NullArgumentFehler "owner".
  void UebernimmVon(FrameworkElement* owner);
  // Width and height from the content measured at infinite width and height 600,
  // rounded up, the height at most 600.
  void Vermiss();

 private:
  Abmeldung themeAbo_;
  Abo geschlossenAbo_;
};

}  // namespace ostrel::ui
