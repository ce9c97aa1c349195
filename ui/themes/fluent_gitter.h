#pragma once
// The Fluent look of the data grid: the grid's, the column headers' and the rows' styles
// and the column header's template (state surface, sort chevron, column divider). The
// grid's layout, sorting and selection are its own; the header only draws them.

#include <memory>

#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {

// In this order, built once.
struct FluentGitterTabelle {
  PinselUebergang GitterUebergang;
  Eigenschaftsliste KopfZustaende;
  ControlTemplatePtr DataGridColumnHeaderVorlage;
  StylePtr DataGridStil;
  StylePtr DataGridColumnHeaderStil;
  StylePtr DataGridRowStil;  // a selected row takes the selected-row text brush
};

struct FluentGitter {
  static const FluentGitterTabelle& Tabelle();
  static void Trage(Theme& theme);
  static std::shared_ptr<FrameworkElement> Kopf(VorlagenKontext& k);
  // Enabled, and under a pointer or pressed.
  static bool Aktiv(const Control& kopf);
};

}  // namespace ostrel::ui
