#pragma once
// The Fluent look of the list-like controls: list box and its rows, combo box, tree and
// its rows, tab control and tabs, expander card, group box, menus, menu items and
// separators. The table is built once for the process and shared by every Fluent
// theme; its templates bind every look-dependent property to a function of the
// templated control, so no template element holds a colour or a size of its own.
//
// A missing resource never raises: brushes come back absent, sizes keep the size rule,
// `Radius` and `Abstand` give their four defaults. The row of a list or tree item is one
// builder (`Eintrag`); a tree item counts as selected when the list selection or its own
// selected state says so.

#include <memory>

#include "graphics/pinsel.h"
#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"
#include "ui/core/werte.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {

class Border;
class Control;

// In this order, built once.
struct FluentListenTabelle {
  PinselUebergang ListenUebergang;
  Eigenschaftsliste EintragZustaende;
  Eigenschaftsliste EintragTextZustaende;
  ControlTemplatePtr ListBoxItemVorlage;
  ControlTemplatePtr TreeViewItemVorlage;
  ControlTemplatePtr ComboBoxVorlage;
  ControlTemplatePtr TabItemVorlage;
  ControlTemplatePtr ExpanderKartenVorlage;
  ControlTemplatePtr GroupBoxVorlage;
  ControlTemplatePtr MenuItemVorlage;
  StylePtr ListBoxStil;
  StylePtr ListBoxItemStil;
  StylePtr ComboBoxStil;
  StylePtr TreeViewStil;
  StylePtr TreeViewItemStil;
  StylePtr TabControlStil;
  StylePtr TabItemStil;
  StylePtr ExpanderStil;
  StylePtr GroupBoxStil;
  StylePtr MenuStil;
  StylePtr ContextMenuStil;
  StylePtr MenuItemStil;
  StylePtr SeparatorStil;
  Eigenschaftsliste MenueZustaende;
};

struct FluentListen {
  static const FluentListenTabelle& Tabelle();
  // The 13 styles, each for its control type, into a theme being built.
  static void Trage(Theme& theme);

  static bool Brauchbar(double x) noexcept;
  // The resource when all four values are usable (each capped at 1000), else the defaults.
  static CornerRadius Radius(const FrameworkElement& e, const Schluessel<CornerRadius>& k, double a, double b,
                             double c, double d);
  static Thickness Abstand(const FrameworkElement& e, const Schluessel<Thickness>& k, double a, double b, double c,
                           double d);
  // Selector.IsSelected; for a tree item also its own IsSelected.
  static bool Gewaehlt(const Control& item);
  static bool Hervorgehoben(const Control& item);
  // Enabled, selected, and the selected-row colour is the accent colour.
  static bool AufAkzent(const Control& item);

  // The row around the item's content element: surface, selection mark, content, focus.
  static std::shared_ptr<FrameworkElement> Eintrag(VorlagenKontext& k, std::shared_ptr<FrameworkElement> inhalt);
  static std::shared_ptr<FrameworkElement> Baumeintrag(VorlagenKontext& k);

  // The bordered surface inside a drop-down (not registered as a part).
  static std::shared_ptr<Border> Flyout(VorlagenKontext& k, double minBreite);
  static std::shared_ptr<FrameworkElement> Klappfeld(VorlagenKontext& k);
  // Fails with UngueltigeOperation when the row's panel holds no or several gesture texts.
  static std::shared_ptr<FrameworkElement> MenueEintrag(VorlagenKontext& k);
  // Text and check mark brush; an enabled item that is no MenuItem is std::bad_cast.
  static graphics::BrushPtr MenueTextFarbe(const Control& item);
  static constexpr const char* KeineGeste = "Die Menüzeile enthält keinen Text für die Tastenkombination.";
  static constexpr const char* MehrereGesten = "Die Menüzeile enthält mehr als einen Text für die Tastenkombination.";

  // The tab header: surface, header, a selection mark on the side facing the content.
  struct Reiter {
    static std::shared_ptr<FrameworkElement> Baue(VorlagenKontext& k);
    // The strip is on the left or right.
    static bool Senkrecht(const Control& item);
    // The mark's length along the edge; NaN (no fixed length) with a mark width of 0.
    static double Laenge(const Control& item);
  };
  // The expander as a card with a header row.
  static std::shared_ptr<FrameworkElement> Karte(VorlagenKontext& k);
  // The group box's own tree with a semibold header.
  static std::shared_ptr<FrameworkElement> Gruppe(VorlagenKontext& k);
};

}  // namespace ostrel::ui
