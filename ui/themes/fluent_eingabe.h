#pragma once
// The Fluent look of the input controls: the text field (every TextBoxBase), the slider
// with its thumb, the progress bar, the toggle switch and the number box. Like the
// other Fluent templates these trees hold no colour: each look-dependent property is a
// template binding to a value function of the control. Unlike the button family, the
// sizes found here are passed on as they are (a found NaN or negative size stays),
// except where a function below says otherwise.

#include <memory>

#include "graphics/pinsel.h"
#include "ui/controls/control_template.h"
#include "ui/controls/fluent_naht.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"
#include "ui/core/wert.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {

class RepeatButton;

// Built once for the process in this order; every theme shares its objects.
struct FluentEingabeTabelle {
  PinselUebergang EingabeUebergang;
  Eigenschaftsliste FeldZustaende;
  Eigenschaftsliste ReglerZustaende;
  Eigenschaftsliste GriffZustaende;
  Eigenschaftsliste ZeilenZustaende;
  Eigenschaftsliste SchalterZustaende;
  ControlTemplatePtr FeldVorlage;
  ControlTemplatePtr ReglerVorlage;
  ControlTemplatePtr GriffVorlage;
  ControlTemplatePtr BalkenVorlage;
  ControlTemplatePtr KippschalterVorlage;
  ControlTemplatePtr ZahlenfeldVorlage;
  StylePtr FeldStil;
  StylePtr ReglerStil;
  StylePtr BalkenStil;
  StylePtr KippschalterStil;
  StylePtr ZahlenfeldStil;
};

struct FluentEingabe {
  // The table, built on first use (safe from any thread: one object per entry).
  static const FluentEingabeTabelle& Tabelle();
  // The five styles for TextBoxBase, Slider, ProgressBar, ToggleSwitch, NumericUpDown.
  static void Trage(Theme& theme);

  static std::shared_ptr<FrameworkElement> Feld(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Regler(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Griff(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Balken(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Kippschalter(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Zahlenfeld(VorlagenKontext& k);
  // One arrow repeat button of a number box or date field, not yet registered as a part.
  static std::shared_ptr<RepeatButton> Pfeilknopf(VorlagenKontext& k, GlyphenForm form);

  // A field's border: critical with a validation error, else the focus brush while
  // focused (when the theme has one), else the fallback key's brush.
  static graphics::BrushPtr FeldRand(const Control& c, const PinselSchluessel& ersatz);
  // The slider dot's diameter: "Theme.ReglerPunkt" (12), −2 while dragged, +2 under
  // the pointer; 0 when the size is not above 0.
  static double Punkt(const Control& griff);
  static CornerRadius LinienRadius(double dicke) noexcept;
  // The switch's own rules (the control's template uses the same code).
  static bool An(const Control& c);
  static Wert Beschriftung(const Control& c);
  // The knob's left margin, from the switch's width, height and knob size.
  static Thickness KnopfRand(const Control& c);
};

}  // namespace ostrel::ui
