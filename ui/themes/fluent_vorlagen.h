#pragma once
// The Fluent styles and templates, as far as they exist yet. `FluentVorlagen::Trage`
// (the styles and control templates of all control families) and `FluentEingabe::Trage`
// (the input styles) are stand-ins that register nothing until the Fluent templates of
// the basic controls arrive; the theme builder calls both in their places already.
// `FluentVorlagen::Fokusrahmen` is the focus frame that templates place on top of their
// content: two nested borders "PART_Fokus", standing outside the control's box, shown
// while the control's IsFocusVisible is true; its brushes and widths are the theme's
// ("Fluent.FokusAussen", "Fluent.FokusInnen", "Theme.FokusDicke", "Theme.FokusInnenDicke",
// "Theme.FokusAbstand"), looked up when the frame is built.

#include <memory>

#include "ui/core/framework_element.h"
#include "ui/core/theme.h"

namespace ostrel::ui {

class VorlagenKontext;

struct FluentVorlagen {
  static void Trage(const Theme& theme);  // stand-in: registers nothing yet
  static std::shared_ptr<FrameworkElement> Fokusrahmen(VorlagenKontext& k);
};

struct FluentEingabe {
  static void Trage(const Theme& theme);  // stand-in: registers nothing yet
};

}  // namespace ostrel::ui
