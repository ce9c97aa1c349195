#pragma once
// Style targets: controls that a theme registers a style for but that do nothing of
// their own yet. Each is the least class that carries a type, so a theme's style for it
// can be registered and found; their behaviour comes with their own work.

#include "ui/controls/content_control.h"
#include "ui/controls/control.h"

namespace ostrel::ui {

// A text link inside running text.
class LinkLabel : public ContentControl {
  OSTREL_KLASSE(LinkLabel, ContentControl)
};

// One field of a status bar.
class StatusBarItem : public ContentControl {
  OSTREL_KLASSE(StatusBarItem, ContentControl)
};

// A field with step buttons beside it.
class ButtonSpinner : public Control {
  OSTREL_KLASSE(ButtonSpinner, Control)
};

// A rotary knob.
class Drehknopf : public Control {
  OSTREL_KLASSE(Drehknopf, Control)
};

// A row of stars.
class RatingBar : public Control {
  OSTREL_KLASSE(RatingBar, Control)
};

// A slider over a colour channel.
class ColorSlider : public Control {
  OSTREL_KLASSE(ColorSlider, Control)
};

// The parts of a docking layout.
class DockTabHeader : public Control {
  OSTREL_KLASSE(DockTabHeader, Control)
};
class DockAutoHideTab : public Control {
  OSTREL_KLASSE(DockAutoHideTab, Control)
};
class DockSymbolKnopf : public Control {
  OSTREL_KLASSE(DockSymbolKnopf, Control)
};

}  // namespace ostrel::ui
