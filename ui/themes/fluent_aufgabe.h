#pragma once
// The Fluent look of the task card. The template asks the card's task for what to show
// once per build and hands every element the card reacts to back to the card.

#include <memory>

#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/style.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {

struct FluentAufgabe {
  struct Eintraege {
    ControlTemplatePtr AufgabenkarteVorlage;
    StylePtr AufgabenkarteStil;
  };
  static const Eintraege& Tabelle();
  static std::shared_ptr<FrameworkElement> Karte(VorlagenKontext& k);
};

}  // namespace ostrel::ui
