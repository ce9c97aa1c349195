#pragma once
// The Fluent look of the suggestion box and the search box: the suggestion drop-down's
// surface (4 below the control), the search box's frame (accent while its field has the
// keyboard focus) and the side and colour of the search symbol. The controls build their
// lists, pop-ups and the search row themselves; these builders hand them the surfaces.

#include <memory>

#include "graphics/pinsel.h"
#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"

namespace ostrel::ui {

class Border;
class Control;

struct FluentVorschlagTabelle {
  ControlTemplatePtr AutoCompleteBoxVorlage;
  StylePtr AutoCompleteBoxStil;
  ControlTemplatePtr SearchBoxVorlage;
  StylePtr SearchBoxStil;
};

struct FluentVorschlag {
  static const FluentVorschlagTabelle& Tabelle();
  // The suggestion group: both styles, each for its control type.
  static void Trage(Theme& theme);

  // The framed surface of a suggestion list (a new border each call).
  static std::shared_ptr<Border> Vorschlagsflaeche(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Vorschlagsbox(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Suchbox(VorlagenKontext& k);
  // The search symbol stands at the right ("Theme.SuchsymbolRechts", else left).
  static bool SymbolRechts(const Control& c);
  static graphics::BrushPtr SymbolFarbe(const Control& c);
};

}  // namespace ostrel::ui
