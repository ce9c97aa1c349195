#pragma once
// The Fluent styles and templates. The value functions read a templated control's state
// and look its theme up; templates bind element properties to them, so no template
// element holds a colour or a size of its own. All are free of side effects and run on
// the control's thread. A missing resource never raises: brushes come back absent,
// sizes and flags take their defaults, and every size keeps the size rule (finite, not
// negative, at most 1000; anything else the default).
//
// `FluentVorlagen::Fokusrahmen` is the focus frame that templates place on top of their
// content: two nested borders "PART_Fokus", standing outside the control's box, shown
// while the control's IsFocusVisible is true.
//
// `FluentVorlagen::Trage` registers the styles of every family here into a theme being
// built; the theme builder calls it before the family resources and `FluentEingabe::Trage`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/animation/uebergang.h"
#include "ui/core/framework_element.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"
#include "ui/core/werte.h"
#include "ui/input/standardtexte.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {

class Aufgabenkarte;
class Border;
class Control;
class DetailsAnsicht;
class Kalenderknopf;
class Meldungskarte;
class StackPanel;
class VorlagenKontext;
enum class GlyphenForm : std::uint8_t;

using PinselUebergang = UebergangPtr<graphics::BrushPtr>;

// The shared entries of the Fluent look, built once for the process in this order and
// shared by every Fluent theme: the fades (83 ms, brush blend, linear), the dependency
// lists of template bindings, the templates and the styles. Only the families whose
// controls exist are here; the others follow in place.
struct FluentTabelle {
  ControlTemplatePtr ExpanderVorlage;
  Eigenschaftsliste ChipZustaende;
  ControlTemplatePtr ChipVorlage;
  StylePtr ChipStil;
  StylePtr SchliessknopfStil;
  StylePtr ChipGroupStil;
  Eigenschaftsliste SegmentZustaende;
  ControlTemplatePtr SegmentedControlVorlage;
  ControlTemplatePtr SegmentedControlItemVorlage;
  StylePtr SegmentedControlStil;
  StylePtr SegmentedControlItemStil;
  ControlTemplatePtr RangeSliderVorlage;
  StylePtr RangeSliderStil;
  StylePtr RatingBarStil;
  PinselUebergang DatumsUebergang;
  Eigenschaftsliste KlappknopfZustaende;
  ControlTemplatePtr DatumsKlappknopfVorlage;
  ControlTemplatePtr MeldungsknopfVorlage;
  StylePtr ButtonSpinnerStil;
  StylePtr DrehknopfStil;
  StylePtr ColorSliderStil;
  ControlTemplatePtr DropDownButtonVorlage;
  ControlTemplatePtr SplitButtonVorlage;
  StylePtr SplitButtonStil;
  Eigenschaftsliste LeistenknopfZustaende;
  ControlTemplatePtr LeistenknopfVorlage;
  StylePtr TrennerStil;
  StylePtr QuerTrennerStil;
  Eigenschaftsliste ThumbZustaende;
  Eigenschaftsliste GridSplitterZustaende;
  ControlTemplatePtr GridSplitterVorlage;
  StylePtr GridSplitterStil;
  ControlTemplatePtr SplitterVorlage;
  StylePtr SplitterStil;
  StylePtr SplitContainerStil;
  Eigenschaftsliste HyperlinkButtonZustaende;
  ControlTemplatePtr HyperlinkButtonVorlage;
  StylePtr HyperlinkButtonStil;
  StylePtr LinkLabelStil;
  PinselUebergang FlaechenUebergang;
  Eigenschaftsliste SchaltflaechenZustaende;
  ControlTemplatePtr SchaltflaecheVorlage;
  ControlTemplatePtr AkzentknopfVorlage;
  ControlTemplatePtr CheckBoxVorlage;
  ControlTemplatePtr RadioButtonVorlage;
  StylePtr ButtonBaseStil;
  StylePtr ButtonStil;
  StylePtr CheckBoxStil;
  StylePtr RadioButtonStil;
  ControlTemplatePtr ScrollBarVorlage;
  ControlTemplatePtr ToolTipVorlage;
  StylePtr ScrollBarStil;
  StylePtr ToolTipStil;
  StylePtr WindowStil;
  ControlTemplatePtr ContentControlVorlage;
  ControlTemplatePtr ZeitKlappknopfVorlage;
};

struct FluentVorlagen {
  // The visual state of Von, by precedence: disabled, pressed, pointer over, normal.
  static constexpr int Normal = 0;
  static constexpr int Ueber = 1;
  static constexpr int Gedrueckt = 2;
  static constexpr int Aus = 3;

  // What a message card shows as its symbol.
  struct Symbolbild {
    graphics::GeometryPtr Geometrie;
    const PinselSchluessel* Schluessel = nullptr;  // the brush key of its colour
    Standardtext Name = Standardtext::Information;  // its accessible name

    friend bool operator==(const Symbolbild&, const Symbolbild&) = default;
    std::string ToString() const;
  };

  static int Von(const Control& c);
  // The accent flag, a ToggleButton checked true (indeterminate is not highlighted), or
  // a half of a toggle split button that is on.
  static bool Hervorgehoben(const Control& c, bool akzent);
  static graphics::BrushPtr Fuellung(const Control& c, bool akzent);
  // A key, not a brush: "Theme.RandUeber" under the pointer, else "Fluent.Rand".
  static const PinselSchluessel& RandFuer(const Control& c);
  static graphics::BrushPtr UntenFuer(const Control& c);
  // The accent washed to alpha 20 (pointer over) or 31 (pressed); a new brush each time.
  static graphics::BrushPtr Textflaeche(const Control& c);
  static graphics::BrushPtr Leistenflaeche(const Control& c);
  // The box of a check box: its fill (flag set) or its outline. Indeterminate is marked.
  static graphics::BrushPtr KaestchenFarbe(const Control& c, bool fuellung);
  // The radio dot's diameter: "Theme.Punkt" (12), +2 under the pointer, -2 pressed.
  static double Punkt(const Control& c);
  static CornerRadius Plus(const CornerRadius& r, double betrag) noexcept;
  static CornerRadius Teilecken(const Control& c, bool links);
  static graphics::BrushPtr VerweisFarbe(const Control& c);
  // By a notification card's type: 1 success, 2 warning, 3 error, else information.
  static graphics::BrushPtr Kennfarbe(const Control& c, int art);
  // A key, not a brush: the header band of a dialog of that kind (6 to 9, else blue).
  static const PinselSchluessel& Kopfband(std::uint8_t art);
  static std::optional<Symbolbild> Symbol(const Meldungskarte& karte);
  // One side of a grid splitter's grip; anything but a GridSplitter is std::bad_cast.
  static double Griff(const Control& splitter, bool richtung);
  // The same for a Splitter, whose own orientation takes the column flag's place.
  static double SplitterGriff(const Control& splitter, bool richtung);
  static CornerRadius DatumRadius(const Control& c);
  static Thickness DatumFeldAbstand(const Control& c);
  // A segment's fill and corners by its selection, press, pointer, position and the
  // sliding-marker flag; anything but a SegmentedControlItem is std::bad_cast.
  static graphics::BrushPtr SegmentFuellung(const Control& segment);
  static CornerRadius SegmentEcken(const Control& segment);
  // A chip's selected state and a toggle split button's on state: each checked; false
  // for every other control.
  static bool Gewaehlt(const Control& c) noexcept;
  static bool An(const Control& c) noexcept;

  // Day cells of a calendar, by their six flags, whether they hold a date, whether they
  // are enabled, and the theme's calendar flags. Anything but a day cell holds no date.
  static graphics::BrushPtr TagFlaeche(const Control& c);
  static graphics::BrushPtr TagText(const Control& c);
  static graphics::BrushPtr TagRing(const Control& c);
  static bool TagFett(const Control& c);
  // Whether a highlighted range is drawn as one band behind the cell.
  static bool BandZelle(const Visual& element);
  // The month view: header (back, title, forward), weekday row and day rows; with the
  // months flag also the hidden month/year grid over the days.
  static std::shared_ptr<StackPanel> MonatBlock(VorlagenKontext& k, bool mitMonaten);
  static std::shared_ptr<Kalenderknopf> Pfeilknopf(VorlagenKontext& k, GlyphenForm form);
  // The frame of a date or time drop-down; the caller puts the content in.
  static std::shared_ptr<Border> DatumKlappenflaeche(VorlagenKontext& k);
  // A details view whose expander tells its card when it opens and closes; the card
  // receives the key and the view.
  static std::shared_ptr<DetailsAnsicht> Details(Aufgabenkarte& besitzer, VorlagenKontext& k,
                                                 const std::u16string& schluessel);
  static void TrageKalenderStile(Theme& theme);
  static void TrageDatumsfeldStile(Theme& theme);
  static void TrageZeitStile(Theme& theme);

  // The table, built on first use (safe from any thread: one object per entry).
  static const FluentTabelle& Tabelle();
  // The style of check boxes and radio buttons: template, text colour, padding, the
  // corner key, box border, minimum height, left alignment, content centred vertically.
  static StylePtr Auswahlstil(const Typ* ziel, ControlTemplatePtr vorlage, const Schluessel<CornerRadius>& ecken);

  // Filled once on first use, based on ButtonBaseStil; the same objects afterwards.
  static StylePtr get_DropDownButtonStil();
  static StylePtr get_LeistenknopfStil();

  // Groups of the registration, in the order Trage calls them; each registers the
  // table's styles for its types.
  static void TrageTeilerStile(Theme& theme);
  static void TrageKlappknopfStile(Theme& theme);
  static void TrageAuswahlknopfStile(Theme& theme);
  static void TrageVerweisStile(Theme& theme);
  static void TrageDrehknopfStile(Theme& theme);
  static void TrageBereichsreglerStile(Theme& theme);
  static void TrageBewertungStile(Theme& theme);
  static void TrageFarbwahlStile(Theme& theme);
  static void TrageAndockStile(Theme& theme);
  // Toolbar and status bar styles (new objects on every call) and the style resources
  // toolbars and status bars look up by key ("ToolBar.Button", ...).
  static void TrageLeistenStile(Theme& theme);

  // Every style of the Fluent look into a theme being built (a frozen theme refuses).
  static void Trage(Theme& theme);
  // The basic controls' table styles (button base, check box, radio button, scroll
  // bar, tool tip, window): the first step of Trage.
  static void TrageGrundstile(Theme& theme);

  // The standard, accent (accent flag) and drop-down (arrow flag) button: fill, drawn
  // border, content, focus frame in one grid.
  static std::shared_ptr<FrameworkElement> Schaltflaeche(VorlagenKontext& k, bool akzent, bool pfeil);
  // Check box (round false) or radio button (round true).
  static std::shared_ptr<FrameworkElement> Auswahl(VorlagenKontext& k, bool rund);
  static std::shared_ptr<FrameworkElement> Fokusrahmen(VorlagenKontext& k);
  // A new template of the small icon button that opens a date or time field's drop-down:
  // the theme's geometry under the key, else the fallback.
  static ControlTemplatePtr KlappKnopfVorlage(const Schluessel<const graphics::PathGeometry>& symbol,
                                              graphics::GeometryPtr ersatz);
  // The scroll bar: thin without the pointer, wider with arrows and a background under it.
  static std::shared_ptr<FrameworkElement> Leiste(VorlagenKontext& k);
  static std::shared_ptr<FrameworkElement> Pfeil(VorlagenKontext& k, bool vor);
};

}  // namespace ostrel::ui
