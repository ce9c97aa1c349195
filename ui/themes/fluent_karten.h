#pragma once
// The Fluent look of the message card, the notification card and the snackbar, and the
// notification group's styles (notification card, snackbar, card, busy ring). The
// message card's buttons report the chosen result to the card, which is held weakly:
// a handler may close the window and drop the card while its click runs.

#include <memory>

#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {

class Meldungskarte;
class PathIcon;

struct FluentKartenTabelle {
  ControlTemplatePtr MeldungskarteVorlage;
  StylePtr MeldungskarteStil;
  ControlTemplatePtr NotificationCardVorlage;
  ControlTemplatePtr SnackbarVorlage;
  StylePtr NotificationCardStil;
  StylePtr SnackbarStil;
  StylePtr CardStil;
  StylePtr ProgressRingStil;
};

struct FluentKarten {
  static const FluentKartenTabelle& Tabelle();
  // The message card's and the task card's styles.
  static void TrageDialogStile(Theme& theme);
  // Notification card, snackbar, card, busy ring, in that order.
  static void TrageBenachrichtigungsStile(Theme& theme);

  static std::shared_ptr<FrameworkElement> Meldung(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Benachrichtigung(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Hinweisleiste(VorlagenKontext& k);
  // The message symbol "PART_Symbol": 32 by 32, role Bild, named by its default text.
  static std::shared_ptr<PathIcon> Bild(VorlagenKontext& k, const FluentVorlagen::Symbolbild& symbol);
};

}  // namespace ostrel::ui
