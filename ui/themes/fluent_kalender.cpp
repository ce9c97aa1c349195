/*
 * Builds the templates, styles and state lists of the calendar, its cells and the date and time
 * fields, and registers the styles with a theme. Each builder returns an element tree, registers
 * named parts in the context and binds changing properties to functions that read the control. The
 * list passed with a binding names the properties that make it run again, so a value function that
 * starts reading another property needs that property in its list. The table is built once on top
 * of the one in FluentVorlagen; builders read both tables, so none of them may run while this
 * table is still being built.
 */
#include "ui/themes/fluent_kalender.h"

#include <algorithm>
#include <cstdint>

#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/dates/calendar.h"
#include "ui/controls/dates/kalenderteile.h"
#include "ui/controls/dates/pickers.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/popup.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_element.h"
#include "ui/controls/toggle_button.h"
#include "ui/core/automation_daten.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/uniform_grid.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_listen_intern.h"
#include "ui/themes/fluent_rand.h"

namespace ostrel::ui {

namespace {

using namespace fluent;

// Not `An`: inside the members of FluentVorlagen that name is the switch buttons' rule.
bool Aktiv(const Control& c) { return c.GetValue(UIElement::IsEnabledProperty); }

// Null for anything but a day cell. The day value functions test for that, so they accept whatever
// control they are given.
const CalendarDayButton* AlsTag(const Visual& v) { return dynamic_cast<const CalendarDayButton*>(&v); }

bool Gedrueckt(const Control& c) {
  const auto* b = dynamic_cast<const ButtonBase*>(&c);
  return b && b->get_IsPressed();
}

// "Theme.KalenderHeuteGefuellt": today drawn as a filled cell (else as a ring).
bool HeuteGefuellt(const Control& c) { return Flagge(c, M().KalenderHeuteGefuellt, true); }

// Whether a day or month cell currently holds a date; a control of another type counts as empty.
// The flag is a plain getter and raises no property change, which is why the state lists carry the
// visibility in its place.
bool HaeltWert(const Control& c) {
  if (const auto* t = dynamic_cast<const CalendarDayButton*>(&c)) return t->get_InGebrauch();
  if (const auto* m = dynamic_cast<const CalendarButton*>(&c)) return m->get_InGebrauch();
  return false;
}

// These three pair a theme key with the number used as fallback: 32 for the button, 2 for the
// focus line and 4 for the popup's gap.
double Knopfbreite(const Control& c) { return Groesse(c, M().DatumsfeldKnopfBreite, 32); }
double Fokuslinie(const Control& c) { return Groesse(c, M().FokuslinieDicke, 2); }
double Klappenabstand(const Control& c) { return Groesse(c, M().DatumsklappeAbstand, 4); }
// The field padding's left side; 10 when the theme has no field padding.
double FeldLinks(const Control& c) {
  Thickness t;
  return Suche(c, M().FeldAbstand, t) ? t.Left : 10.0;
}

// Turns a builder into a template for controls of type T. Only the function's address is captured,
// so the table can name builders that themselves read the table; they run later, when a template
// is applied. The typed control is dropped because the builders work through the context.
template <class T>
ControlTemplatePtr Vorlage(std::shared_ptr<FrameworkElement> (*baue)(VorlagenKontext&)) {
  return ControlTemplate::Fuer<T>([baue](T&, VorlagenKontext& k) { return baue(k); });
}

void Kind(Panel& p, const std::shared_ptr<UIElement>& e) { p.get_Children().Add(e.get()); }

// Appends one column for each length in the order given, so the position in the list is the number
// to use for Grid::ColumnProperty.
void Spalten(Grid& g, std::initializer_list<GridLength> laengen) {
  for (const GridLength& l : laengen) {
    auto s = std::make_shared<ColumnDefinition>();
    s->set_Length(l);
    g.get_ColumnDefinitions().Add(s);
  }
}

// Stacks the layers in a grid without rows or columns: the first one lies at the back and the
// focus frame, added last, lies over them all.
std::shared_ptr<Grid> MitFokus(VorlagenKontext& k, std::initializer_list<std::shared_ptr<UIElement>> kinder) {
  auto wurzel = std::make_shared<Grid>();
  for (const auto& e : kinder) Kind(*wurzel, e);
  auto fokus = FluentVorlagen::Fokusrahmen(k);
  Kind(*wurzel, fokus);
  return wurzel;
}

}  // namespace

// ---- the day-cell value functions ------------------------------------------------------

graphics::BrushPtr FluentVorlagen::TagFlaeche(const Control& c) {
  // The tests run from strongest to weakest. A disabled or empty cell has no fill, then a filled
  // today beats the range, and the range beats the selection. A selected today in a theme that
  // fills it thus keeps today's fill, and TagRing shows the selection around it.
  const auto* t = AlsTag(c);
  if (!t || !Aktiv(c) || !t->get_InGebrauch()) return nullptr;
  if (t->get_IsToday() && HeuteGefuellt(c)) return Pinsel(c, T().KalenderHeuteFlaeche);
  // In ring mode a day of the range skips this fill, because Tag draws the range as a border
  // there. If the day is also selected, it goes on to the selection's fill.
  if (t->get_IsHighlighted() && !Flagge(c, M().KalenderZustandAlsRand, false)) return Pinsel(c, T().KalenderBereichFlaeche);
  if (t->get_IsSelected()) return Pinsel(c, T().KalenderAuswahlFlaeche);
  return nullptr;
}

// Gives a brush in every case: a control that is no day cell falls through to the ordinary day
// text. As in TagFlaeche the first match wins, so the order of the tests is the rule.
graphics::BrushPtr FluentVorlagen::TagText(const Control& c) {
  const auto* t = AlsTag(c);
  const bool heute = t && t->get_IsToday();
  const bool inaktiv = t && t->get_IsInactive();
  // Must come ahead of the blacked-out test: a blacked-out today in a theme that fills it still
  // takes the text brush meant for that fill.
  if (heute && HeuteGefuellt(c)) return Pinsel(c, T().KalenderHeuteText);
  if (t && t->get_IsBlackedOut()) return Pinsel(c, T().KalenderGesperrtText);
  // A day of the range being chosen reads as the selection it becomes: on the range's
  // fill it takes the selection's text, which a theme gives a solid highlight's contrast
  // (the day's own text, made for the calendar's surface, may vanish on it).
  const bool aufBereich = t && t->get_IsHighlighted() && Aktiv(c) && t->get_InGebrauch() && !FluentKalender::RingModus(c);
  if (t && (t->get_IsSelected() || aufBereich) && !inaktiv) return Pinsel(c, T().KalenderAuswahlText);
  // Today gets here only when the theme draws it as a ring, since a filled today has already
  // returned. Inactive days skip this line and the one before, so a day of a neighbouring month
  // keeps its own text brush even when selected.
  if (heute && !inaktiv) return Pinsel(c, T().KalenderHeuteText);
  if (inaktiv) return Pinsel(c, T().KalenderAndererMonatText);
  return Pinsel(c, T().KalenderTagText);
}

// Unlike TagFlaeche this does not ask whether the cell is enabled, so a disabled calendar loses
// its fills but still shows the selection and an outlined today by their rings.
graphics::BrushPtr FluentVorlagen::TagRing(const Control& c) {
  const auto* t = AlsTag(c);
  if (!t || !t->get_InGebrauch()) return nullptr;
  const bool gefuellt = HeuteGefuellt(c);
  // The selection is tested first because it rings a day in either look of today. A selected today
  // takes today's ring brush if today is filled, and the selection's brush if it is not.
  if (t->get_IsSelected())
    return Pinsel(c, t->get_IsToday() && gefuellt ? T().KalenderHeuteRand : T().KalenderAuswahlRand);
  // An unselected today has a ring only when it has no fill; one of the two marks is enough.
  return t->get_IsToday() && !gefuellt ? Pinsel(c, T().KalenderHeuteRand) : nullptr;
}

// Three ways to bold, in order: the day is marked bold, it is selected in the current month and
// the theme bolds selections, or it is an unselected today and the theme bolds today.
bool FluentVorlagen::TagFett(const Control& c) {
  const auto* t = AlsTag(c);
  if (!t || !t->get_InGebrauch()) return false;
  if (t->get_IsBolded()) return true;
  if (t->get_IsSelected() && !t->get_IsInactive() && Flagge(c, M().KalenderAuswahlFett, false)) return true;
  // A selected today stops here. With KalenderAuswahlFett off and KalenderHeuteFett on it stays at
  // normal weight, as the selection's flag decides for selected days.
  if (!t->get_IsToday() || t->get_IsSelected()) return false;
  return Flagge(c, M().KalenderHeuteFett, false);
}

// True for a cell of the chosen range that the theme wants drawn as part of one continuous band.
// Tag then squares the corners and drops the side margins. A filled today is left out and keeps
// its own shape, so it interrupts the band.
bool FluentVorlagen::BandZelle(const Visual& element) {
  const auto* t = AlsTag(element);
  if (!t || !t->get_IsHighlighted() || !Aktiv(*t) || !t->get_InGebrauch()) return false;
  if (t->get_IsToday() && HeuteGefuellt(*t)) return false;
  return Flagge(*t, M().KalenderBereichAlsBand, false);
}

// ---- cell helpers --------------------------------------------------------------------

graphics::BrushPtr FluentKalender::UeberGedrueckt(const Control& c) {
  // Press goes before hover, because a pressed cell is usually under the pointer as well. Null
  // means neither, and Zelle relies on that to fall back to the selection's ring. The enabled
  // state is not tested here; each caller does that first.
  if (Gedrueckt(c)) return Pinsel(c, T().KalenderTagGedrueckt);
  if (Ueber(c)) return Pinsel(c, T().KalenderTagUeber);
  return nullptr;
}

Thickness FluentKalender::RingDicke(const Control& c) { return Thickness(Groesse(c, M().KalenderRingDicke, 2)); }
CornerRadius FluentKalender::ZellRadius(const Control& c) { return CornerRadius(Groesse(c, M().KalenderZellRadius, 20)); }
// The switch between the two looks: false paints hover, press and range as fills, true draws them
// as outlines of RingDicke. Builders bind fill and outline separately and give the unused one a
// null brush.
bool FluentKalender::RingModus(const Control& c) { return Flagge(c, M().KalenderZustandAlsRand, false); }

double FluentKalender::DrehknopfBreite(const Control& c) {
  // The theme's width is held between 12 and 64: 5 becomes 12 and 100 becomes 64, so the arrows
  // can neither vanish nor crowd out the segments.
  return std::clamp(Groesse(c, M().DatumsfeldDrehknopfBreite, 24), 12.0, 64.0);
}

double FluentKalender::ZeitklappeBreite(const Control& c) {
  // Held between 120 and 1000, so a theme value of 80 gives 120.
  return std::clamp(Groesse(c, M().ZeitklappeBreite, 242), 120.0, 1000.0);
}

// ---- the month block and its small parts ----------------------------------------------

std::shared_ptr<Kalenderknopf> FluentVorlagen::Pfeilknopf(VorlagenKontext& k, GlyphenForm form) {
  // Makes one arrow button for the month header. It is not yet a part: the caller registers it
  // under its own name. The template comes from this file's table, so the table must be complete
  // before a button is made.
  auto glyphe = std::make_shared<FluentGlyphe>();
  glyphe->SetValue(FluentGlyphe::FormProperty, form);
  glyphe->SetValue(FrameworkElement::WidthProperty, 20.0);
  glyphe->SetValue(FrameworkElement::HeightProperty, 20.0);
  k.Binde<Pinselwert>(glyphe.get(), FluentGlyphe::FuellungProperty,
                      [](Control& c) { return Pinsel(c, T().KalenderWochentagText); });
  auto knopf = std::make_shared<Kalenderknopf>();
  knopf->SetValue(Control::TemplateProperty, FluentKalender::Tabelle().KalenderknopfVorlage);
  // The move leaves glyphe empty, so whatever needs the glyph, such as the brush binding above,
  // has to come before this line.
  knopf->set_Content(Wert(std::move(glyphe)));
  // The glyph is bound by this template, so it must hang below the root before the build
  // ends: the button shows its content now rather than at its first layout.
  knopf->ApplyTemplate();
  knopf->Measure(0, 0);
  knopf->SetValue(FrameworkElement::WidthProperty, 32.0);
  knopf->SetValue(FrameworkElement::HeightProperty, 32.0);
  knopf->SetValue(Control::PaddingProperty, Thickness(0));
  knopf->SetValue(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Center);
  knopf->SetValue(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
  return knopf;
}

// The header, weekday row and day area of one month. Kalender uses it with the month raster for
// the first month, Monat without it for the further ones. Titel, Zurueck, Vor, Wochentage, Tage
// and Gitter are registered in either case, Raster only with mitMonaten.
std::shared_ptr<StackPanel> FluentVorlagen::MonatBlock(VorlagenKontext& k, bool mitMonaten) {
  // Has no state and is copied into the bindings below by [=], so they stay valid after this
  // function has returned.
  const auto oben = [](const Control& c) { return Flagge(c, M().KalenderTitelOben, false); };
  auto titel = k.Teil(u"PART_Titel", std::make_shared<Kalenderknopf>());
  titel->SetValue(Control::TemplateProperty, FluentKalender::Tabelle().KalenderknopfVorlage);
  titel->SetValue(Control::PaddingProperty, Thickness(8, 0, 8, 0));
  titel->SetValue(FrameworkElement::MinHeightProperty, 32.0);
  auto zurueck = k.Teil(u"PART_Zurueck", Pfeilknopf(k, GlyphenForm::PfeilLinks));
  auto vor = k.Teil(u"PART_Vor", Pfeilknopf(k, GlyphenForm::PfeilRechts));

  auto kopf = std::make_shared<Grid>();
  // Four columns serve both header layouts. The title stays in the stretching column 1; with
  // KalenderTitelOben the arrows go to columns 2 and 3 and column 0 shrinks to nothing, otherwise
  // they take 0 and 2 around the title and column 3 stays empty.
  Spalten(*kopf, {GridLength::Auto, GridLength::Star(1), GridLength::Auto, GridLength::Auto});
  titel->SetValue(Grid::ColumnProperty, 1);
  // Beside paired arrows the button itself hugs the left edge. Between the arrows it fills the
  // whole column, and the next binding centres its text.
  k.Binde<HorizontalAlignment>(titel.get(), FrameworkElement::HorizontalAlignmentProperty, [=](Control& c) {
    return oben(c) ? HorizontalAlignment::Left : HorizontalAlignment::Stretch;
  });
  k.Binde<HorizontalAlignment>(titel.get(), Control::HorizontalContentAlignmentProperty, [=](Control& c) {
    return oben(c) ? HorizontalAlignment::Left : HorizontalAlignment::Center;
  });
  k.Binde<std::int32_t>(zurueck.get(), Grid::ColumnProperty, [=](Control& c) { return oben(c) ? 2 : 0; });
  k.Binde<std::int32_t>(vor.get(), Grid::ColumnProperty, [=](Control& c) { return oben(c) ? 3 : 2; });
  Kind(*kopf, zurueck);
  Kind(*kopf, titel);
  Kind(*kopf, vor);

  // The weekday row and the day stack are registered without children here; only their layout,
  // font size and text brush are settled.
  auto wochentage = k.Teil(u"PART_Wochentage", std::make_shared<UniformGrid>());
  wochentage->SetValue(UniformGrid::RowsProperty, 1);
  wochentage->SetValue(TextElement::FontSizeProperty, 12.0);
  k.Binde<Pinselwert>(wochentage.get(), TextElement::ForegroundProperty,
                      [](Control& c) { return Pinsel(c, T().KalenderWochentagText); });
  auto tage = k.Teil(u"PART_Tage", std::make_shared<StackPanel>());
  tage->SetValue(StackPanel::OrientationProperty, Orientation::Vertical);
  k.Binde<Pinselwert>(tage.get(), TextElement::ForegroundProperty,
                      [](Control& c) { return Pinsel(c, T().KalenderWochentagText); });
  auto gitter = k.Teil(u"PART_Gitter", std::make_shared<Kalendergitter>());
  // The role makes the grid show up as a table to assistive technology, where a bare stack panel
  // would say nothing about rows and cells. The month raster gets the same role.
  AutomationDaten::Von(gitter.get()).set_Rolle(AutomationRolle::Tabelle);
  gitter->SetValue(StackPanel::OrientationProperty, Orientation::Vertical);
  Kind(*gitter, wochentage);
  Kind(*gitter, tage);

  auto flaeche = std::make_shared<Grid>();
  Kind(*flaeche, gitter);
  // The raster shares one cell with the day grid. Its 4 by 3 layout has room for the twelve months
  // of a year.
  if (mitMonaten) {
    auto raster = k.Teil(u"PART_Raster", std::make_shared<Kalenderraster>());
    AutomationDaten::Von(raster.get()).set_Rolle(AutomationRolle::Tabelle);
    raster->SetValue(UniformGrid::ColumnsProperty, 4);
    raster->SetValue(UniformGrid::RowsProperty, 3);
    // Hidden rather than Collapsed, so the raster keeps its share of the layout and the calendar
    // need not change size when the two views swap.
    raster->SetValue(Visual::VisibilityProperty, Visibility::Hidden);
    Kind(*flaeche, raster);
  }
  auto wurzel = std::make_shared<StackPanel>();
  wurzel->SetValue(StackPanel::OrientationProperty, Orientation::Vertical);
  Kind(*wurzel, kopf);
  Kind(*wurzel, flaeche);
  return wurzel;
}

// The popup surface that all three fields use. The caller hands it to the control's Klappe
// function and may first bind a width to it, as the two fields with a time popup do.
std::shared_ptr<Border> FluentVorlagen::DatumKlappenflaeche(VorlagenKontext& k) {
  auto rand = std::make_shared<Border>();
  rand->SetValue(Border::BorderThicknessProperty, Thickness(1));
  k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, [](Control& c) { return DatumRadius(c); });
  // With the theme's shadow flag, which counts as on when missing, the bottom edge is 2 thick and
  // the other three 1; without it the frame is 1 all round.
  k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, [](Control& c) {
    return Flagge(c, M().DatumsklappeSchatten, true) ? Thickness(1, 1, 1, 2) : Thickness(1);
  });
  k.Binde<Pinselwert>(rand.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().DatumsklappeFlaeche); });
  k.Binde<Pinselwert>(rand.get(), Border::BorderBrushProperty, [](Control& c) { return Pinsel(c, T().DatumsklappeRand); });
  return rand;
}

// ---- the calendar templates ------------------------------------------------------------

std::shared_ptr<FrameworkElement> FluentKalender::Kalender(VorlagenKontext& k) {
  // The outer frame only mirrors the control's background, border, corner radius and padding, so a
  // value set by the calendar's style or on the calendar itself reaches the drawing without a look
  // of its own here.
  const FluentKalenderTabelle& t = Tabelle();
  auto rahmen = std::make_shared<Border>();
  k.Binde<Pinselwert>(rahmen.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k.Binde<Pinselwert>(rahmen.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k.Binde<Thickness>(rahmen.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k.Binde<CornerRadius>(rahmen.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Thickness>(rahmen.get(), Border::PaddingProperty, Control::PaddingProperty);
  // The further months join the first one in this grid; the calendar sets its rows and
  // columns.
  auto monate = k.Teil(u"PART_Monate", std::make_shared<UniformGrid>());
  monate->SetValue(UniformGrid::ColumnsProperty, 1);
  monate->SetValue(UniformGrid::RowsProperty, 1);
  auto monat = k.Teil(u"PART_Monat", FluentVorlagen::MonatBlock(k, true));
  Kind(*monate, monat);
  // The button spans the full width, so the whole strip can be clicked, while its content is
  // aligned left. No content is set here.
  auto heute = k.Teil(u"PART_Heute", std::make_shared<Kalenderknopf>());
  heute->SetValue(Control::TemplateProperty, t.KalenderknopfVorlage);
  heute->SetValue(Control::PaddingProperty, Thickness(8, 0, 8, 0));
  heute->SetValue(FrameworkElement::MinHeightProperty, 32.0);
  heute->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
  heute->SetValue(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Left);
  auto stapel = std::make_shared<StackPanel>();
  stapel->SetValue(StackPanel::OrientationProperty, Orientation::Vertical);
  Kind(*stapel, monate);
  Kind(*stapel, heute);
  rahmen->set_Child(stapel);
  return rahmen;
}

// Leaves out the month raster, so this template has no PART_Raster.
std::shared_ptr<FrameworkElement> FluentKalender::Monat(VorlagenKontext& k) { return FluentVorlagen::MonatBlock(k, false); }

// The template behind the arrows, the title and the today button. Hover and press show as a fill
// or, in ring mode, as an outline; the two bindings test RingModus the opposite way, so at most
// one of them gives a brush.
std::shared_ptr<FrameworkElement> FluentKalender::Navigation(VorlagenKontext& k) {
  const FluentKalenderTabelle& t = Tabelle();
  auto rand = std::make_shared<Border>();
  rand->SetValue(Border::CornerRadiusProperty, CornerRadius(4));
  k.Binde<Pinselwert>(
      rand.get(), Border::BackgroundProperty,
      [](Control& c) { return !Aktiv(c) || RingModus(c) ? nullptr : UeberGedrueckt(c); }, t.KalenderUebergang,
      t.KalenderknopfZustaende);
  // Outside ring mode the border has no thickness and takes no room from the content. The value
  // depends on the theme alone, so no state list is given.
  k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty,
                     [](Control& c) { return RingModus(c) ? RingDicke(c) : Thickness(0); });
  k.Binde<Pinselwert>(
      rand.get(), Border::BorderBrushProperty,
      [](Control& c) { return RingModus(c) && Aktiv(c) ? UeberGedrueckt(c) : nullptr; }, t.KalenderUebergang,
      t.KalenderknopfZustaende);
  auto darsteller = ContentControl::Darsteller(&k);
  // Only the enabled state changes the text. Hover and press belong to the border behind it.
  k.Binde<Pinselwert>(
      darsteller.get(), Control::ForegroundProperty,
      [](Control& c) { return Pinsel(c, Aktiv(c) ? T().KalenderTitelText : T().KalenderGesperrtText); }, nullptr,
      t.KalenderknopfZustaende);
  rand->set_Child(darsteller);
  return MitFokus(k, {rand});
}

// A day cell is a stack from back to front: hover layer, day fill, ring, text, strike line and
// focus frame. Each layer answers one question through its own bindings, so hover can fade while
// the selection changes at once.
std::shared_ptr<FrameworkElement> FluentKalender::Tag(VorlagenKontext& k) {
  const FluentKalenderTabelle& t = Tabelle();
  // The cast is unchecked. It holds because the table makes this template for CalendarDayButton
  // only.
  const auto gesperrt = [](const Control& c) { return static_cast<const CalendarDayButton&>(c).get_IsBlackedOut(); };

  // This layer lies under the day's fill, so a day with an opaque fill hides its hover; the
  // transition is given to this layer only, not to the fill.
  auto ebene = std::make_shared<Border>();
  ebene->SetValue(FrameworkElement::MarginProperty, Thickness(2));
  k.Binde<CornerRadius>(ebene.get(), Border::CornerRadiusProperty, [](Control& c) { return ZellRadius(c); });
  // Blacked-out days show no reaction to the pointer. The shorter state list is enough here,
  // because the function reads only enabled, hover, press and blacked-out.
  k.Binde<Pinselwert>(
      ebene.get(), Border::BackgroundProperty,
      [=](Control& c) { return !Aktiv(c) || RingModus(c) || gesperrt(c) ? nullptr : UeberGedrueckt(c); },
      t.KalenderUebergang, t.KalendertagSperrZustaende);
  k.Binde<Thickness>(ebene.get(), Border::BorderThicknessProperty,
                     [](Control& c) { return RingModus(c) ? RingDicke(c) : Thickness(0); });
  k.Binde<Pinselwert>(
      ebene.get(), Border::BorderBrushProperty,
      [=](Control& c) { return RingModus(c) && Aktiv(c) && !gesperrt(c) ? UeberGedrueckt(c) : nullptr; },
      t.KalenderUebergang, t.KalendertagSperrZustaende);

  auto flaeche = k.Teil(u"PART_Flaeche", std::make_shared<Border>());
  flaeche->SetValue(FrameworkElement::MarginProperty, Thickness(2));
  // Band cells get square corners so that neighbours join without notches; other cells keep the
  // theme's radius.
  k.Binde<CornerRadius>(
      flaeche.get(), Border::CornerRadiusProperty,
      [](Control& c) { return FluentVorlagen::BandZelle(c) ? CornerRadius(0) : ZellRadius(c); }, nullptr,
      t.KalendertagZustaende);
  // A band cell gives up its left and right margins and keeps 2 above and below, so fills in one
  // row touch. Two ordinary cells side by side leave 4 between their fills.
  k.Binde<Thickness>(
      flaeche.get(), FrameworkElement::MarginProperty,
      [](Control& c) { return FluentVorlagen::BandZelle(c) ? Thickness(0, 2, 0, 2) : Thickness(2); }, nullptr,
      t.KalendertagZustaende);
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BackgroundProperty, [](Control& c) { return FluentVorlagen::TagFlaeche(c); }, nullptr,
      t.KalendertagZustaende);
  k.Binde<Thickness>(flaeche.get(), Border::BorderThicknessProperty,
                     [](Control& c) { return RingModus(c) ? RingDicke(c) : Thickness(0); });
  // The counterpart to the range test in TagFlaeche: in ring mode the range's brush colours this
  // border and not the background. Disabled and empty cells get neither.
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BorderBrushProperty,
      [](Control& c) {
        const auto& tag = static_cast<const CalendarDayButton&>(c);
        const bool rand = tag.get_IsHighlighted() && Aktiv(c) && tag.get_InGebrauch() && RingModus(c);
        return rand ? Pinsel(c, T().KalenderBereichFlaeche) : nullptr;
      },
      nullptr, t.KalendertagZustaende);

  // A separate border over the fill, so a day can show the range or today underneath and the
  // selection or today's mark around it at the same time.
  auto ring = std::make_shared<Border>();
  ring->SetValue(FrameworkElement::MarginProperty, Thickness(2));
  ring->SetValue(Border::BorderThicknessProperty, Thickness(2));
  k.Binde<CornerRadius>(ring.get(), Border::CornerRadiusProperty, [](Control& c) { return ZellRadius(c); });
  k.Binde<Thickness>(ring.get(), Border::BorderThicknessProperty, [](Control& c) { return RingDicke(c); });
  k.Binde<Pinselwert>(
      ring.get(), Border::BorderBrushProperty, [](Control& c) { return FluentVorlagen::TagRing(c); }, nullptr,
      t.KalendertagZustaende);

  auto darsteller = ContentControl::Darsteller(&k);
  k.Binde<Pinselwert>(
      darsteller.get(), Control::ForegroundProperty, [](Control& c) { return FluentVorlagen::TagText(c); }, nullptr,
      t.KalendertagZustaende);
  // The first function is a condition, the second gives the weight. The second can therefore
  // assume that TagFett has found a reason for bold.
  k.Binde<std::int32_t>(
      darsteller.get(), Control::FontWeightProperty, [](Control& c) { return FluentVorlagen::TagFett(c); },
      [](Control& c) {
        std::int32_t gewicht = 700;
        // The theme's own weight applies only to days marked bold. With KalenderFettGewicht at 600
        // such a day gets 600, while a day that is bold as today or as the selection gets 700.
        if (static_cast<const CalendarDayButton&>(c).get_IsBolded() && Suche(c, M().KalenderFettGewicht, gewicht))
          return gewicht;
        return std::int32_t{700};
      },
      nullptr, t.KalendertagZustaende);

  // The strike line of a blacked-out day, 1 high and 10 short of each side. It ignores the
  // pointer, so hover and clicks still reach the cell.
  auto strich = std::make_shared<Border>();
  strich->SetValue(FrameworkElement::HeightProperty, 1.0);
  strich->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
  strich->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  strich->SetValue(FrameworkElement::MarginProperty, Thickness(10, 0, 10, 0));
  strich->SetValue(Visual::IsHitTestVisibleProperty, false);
  k.Binde<Pinselwert>(strich.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().KalenderGesperrtText); });
  // Needs both the day's flag and the theme's. Only the flag of the day is in the list, because
  // the other one comes from the theme.
  k.Binde<Visibility>(
      strich.get(), Visual::VisibilityProperty,
      [=](Control& c) {
        return gesperrt(c) && Flagge(c, M().KalenderGesperrtDurchgestrichen, false) ? Visibility::Visible
                                                                                    : Visibility::Collapsed;
      },
      nullptr, {CalendarDayButton::IsBlackedOutProperty});
  return MitFokus(k, {ebene, flaeche, ring, darsteller, strich});
}

// The cell of the month raster: one fill layer that also carries the ring, then the text. Unlike a
// day cell it puts hover and selection on the same border, so each binding has to rank them
// itself.
std::shared_ptr<FrameworkElement> FluentKalender::Zelle(VorlagenKontext& k) {
  const FluentKalenderTabelle& t = Tabelle();
  // A cell reacts and paints only while it holds a value and is enabled; both conditions have to
  // be in the state list, the first through the visibility.
  const auto bereit = [](const Control& c) { return HaeltWert(c) && Aktiv(c); };
  const auto mitAuswahl = [](const Control& c) { return static_cast<const CalendarButton&>(c).get_HasSelectedDays(); };
  auto flaeche = k.Teil(u"PART_Flaeche", std::make_shared<Border>());
  flaeche->SetValue(FrameworkElement::MarginProperty, Thickness(2));
  // Half the radius of a day cell: the fallback of 20 gives 10.
  k.Binde<CornerRadius>(flaeche.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return CornerRadius(Groesse(c, M().KalenderZellRadius, 20) / 2); });
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BackgroundProperty,
      [=](Control& c) -> Pinselwert {
        if (!bereit(c)) return nullptr;
        // The selection beats hover here, so a month with selected days keeps its fill under the
        // pointer.
        if (mitAuswahl(c)) return Pinsel(c, T().KalenderAuswahlFlaeche);
        return RingModus(c) ? nullptr : UeberGedrueckt(c);
      },
      nullptr, t.CalendarButtonZustaende);
  // The thickness stays in both modes, since a month with selected days has a ring outside ring
  // mode too; a null brush makes it invisible otherwise.
  k.Binde<Thickness>(flaeche.get(), Border::BorderThicknessProperty, [](Control& c) { return RingDicke(c); });
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BorderBrushProperty,
      [=](Control& c) -> Pinselwert {
        if (!bereit(c)) return nullptr;
        // In ring mode the pointer's ring goes first; a month with selected days keeps
        // its selection ring otherwise.
        if (RingModus(c))
          if (auto p = UeberGedrueckt(c)) return p;
        return mitAuswahl(c) ? Pinsel(c, T().KalenderAuswahlRand) : nullptr;
      },
      nullptr, t.CalendarButtonZustaende);
  auto darsteller = ContentControl::Darsteller(&k);
  k.Binde<Pinselwert>(
      darsteller.get(), Control::ForegroundProperty,
      [=](Control& c) {
        // Disabled beats the selection, and the selection beats inactive, so an inactive cell with
        // selected days still reads as selected.
        if (!Aktiv(c)) return Pinsel(c, T().KalenderGesperrtText);
        if (mitAuswahl(c)) return Pinsel(c, T().KalenderAuswahlText);
        if (static_cast<const CalendarButton&>(c).get_IsInactive()) return Pinsel(c, T().KalenderAndererMonatText);
        return Pinsel(c, T().KalenderTagText);
      },
      nullptr, t.CalendarButtonZustaende);
  return MitFokus(k, {flaeche, darsteller});
}

// ---- the date and time fields ------------------------------------------------------------

namespace {

// The fill and the drawn frame of the segment fields.
void Feldgrund(VorlagenKontext& k, Grid& wurzel, const Eigenschaftsliste& zustaende, const OstrelProperty<bool>* fokus) {
  // Adds fill and frame to the grid at once, so callers must run it before they add content, or
  // the ground would cover it. The focus property is passed in because the date-time and the time
  // field each have their own; it must also be in the state list.
  auto fuellung = std::make_shared<Border>();
  k.Binde<CornerRadius>(fuellung.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(
      fuellung.get(), Border::BackgroundProperty,
      [fokus](Control& c) {
        // Disabled comes first, then focus, then hover: a focused field under the pointer keeps
        // its focus fill.
        if (!Aktiv(c)) return Pinsel(c, F().FlaecheAus);
        if (c.GetValue(fokus)) return Pinsel(c, F().EingabeAktiv);
        if (Ueber(c)) return Pinsel(c, F().FlaecheUeber);
        return Pinsel(c, F().Flaeche);
      },
      FluentVorlagen::Tabelle().DatumsUebergang, zustaende);
  auto rahmen = std::make_shared<FluentRand>();
  k.Binde<CornerRadius>(rahmen.get(), FluentRand::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(rahmen.get(), FluentRand::RandProperty, [](Control& c) { return Pinsel(c, F().Rand); });
  // The lower edge has its own brush and is stronger while the field is enabled. Disabled it
  // matches the other sides, so the field looks flat.
  k.Binde<Pinselwert>(
      rahmen.get(), FluentRand::UntenProperty,
      [](Control& c) { return Pinsel(c, Aktiv(c) ? F().RandStark : F().Rand); }, nullptr, {UIElement::IsEnabledProperty});
  Kind(wurzel, fuellung);
  Kind(wurzel, rahmen);
}

// The accent line along the lower edge while the field has focus. Callers add it after the content
// so that it is drawn on top, and it lets the pointer through.
std::shared_ptr<Border> Fokusstrich(VorlagenKontext& k, const Eigenschaftsliste& zustaende,
                                    const OstrelProperty<bool>* fokus) {
  auto linie = std::make_shared<Border>();
  linie->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Bottom);
  linie->SetValue(Visual::IsHitTestVisibleProperty, false);
  k.Binde<double>(linie.get(), FrameworkElement::HeightProperty, [](Control& c) { return Fokuslinie(c); });
  k.Binde<CornerRadius>(
      linie.get(), Border::CornerRadiusProperty,
      [](Control& c) {
        // Only the lower corners follow the field: a radius of 4 all round gives (0, 0, 4, 4), so
        // the line keeps a straight top and stays inside the rounded frame.
        const CornerRadius r = c.GetValue(Control::CornerRadiusProperty);
        return CornerRadius(0, 0, r.BottomRight, r.BottomLeft);
      },
      nullptr, {Control::CornerRadiusProperty});
  k.Binde<Pinselwert>(linie.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, F().Akzent); });
  // A theme that sets the line's thickness to 0 switches it off altogether, even with focus.
  k.Binde<Visibility>(
      linie.get(), Visual::VisibilityProperty,
      [fokus](Control& c) { return c.GetValue(fokus) && Fokuslinie(c) > 0 ? Visibility::Visible : Visibility::Hidden; },
      nullptr, zustaende);
  return linie;
}

// The button that opens the popup, the same for all three fields except for its template. Margins
// and placement are left to the caller.
std::shared_ptr<Button> Klappknopf(VorlagenKontext& k, const ControlTemplatePtr& vorlage) {
  auto knopf = k.Teil(u"PART_Knopf", std::make_shared<Button>());
  // Not focusable, so a click on it does not take the keyboard focus away from the field's text or
  // segments.
  knopf->SetValue(UIElement::FocusableProperty, false);
  knopf->SetValue(Control::TemplateProperty, vorlage);
  knopf->SetValue(Control::PaddingProperty, Thickness(0));
  knopf->SetValue(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Center);
  knopf->SetValue(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
  k.Binde<double>(knopf.get(), FrameworkElement::WidthProperty, [](Control& c) { return Knopfbreite(c); });
  return knopf;
}

void SetzeKlappenabstand(VorlagenKontext& k, Popup& popup) {
  k.Binde<double>(&popup, Popup::VerticalOffsetProperty, [](Control& c) { return Klappenabstand(c); });
}

// The margin is left to the caller, because the two fields keep different room free on the right.
std::shared_ptr<Segmentfeld> NeueSegmente(VorlagenKontext& k) {
  auto feld = k.Teil(u"PART_Segmente", std::make_shared<Segmentfeld>());
  feld->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  feld->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  return feld;
}

}  // namespace

// There is no Feldgrund and no focus line here: the text box fills the field, and placeholder,
// error symbol and button lie over its right and left ends.
std::shared_ptr<FrameworkElement> FluentKalender::Datumsfeld(VorlagenKontext& k) {
  const auto fehler = [](const Control& c) { return c.GetValue(Validation::HasErrorProperty); };
  auto text = k.Teil(u"PART_Text", std::make_shared<TextBox>());
  // Runs again when the validation error comes or goes, so the padding function gets the chance to
  // answer for both states.
  k.Binde<Thickness>(
      text.get(), Control::PaddingProperty, [](Control& c) { return FluentVorlagen::DatumFeldAbstand(c); }, nullptr,
      {Validation::HasErrorProperty});

  auto platz = k.Teil(u"PART_Platzhalter", std::make_shared<TextBlock>());
  // Without this the placeholder would catch clicks meant for the text box beneath it.
  platz->SetValue(Visual::IsHitTestVisibleProperty, false);
  platz->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  platz->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  // A missing placeholder is shown as empty text.
  k.Binde<std::u16string>(
      platz.get(), TextBlock::TextProperty,
      [](Control& c) { return c.GetValue(DatePicker::PlatzhalterAnzeigeProperty).value_or(u""); }, nullptr,
      {DatePicker::PlatzhalterAnzeigeProperty});
  // Lines the placeholder up with the typed text and stops it at the button. With a left padding
  // of 10 and a button width of 32 the margin is (11, 0, 32, 0).
  k.Binde<Thickness>(platz.get(), FrameworkElement::MarginProperty, [](Control& c) {
    return Thickness(FluentVorlagen::DatumFeldAbstand(c).Left + 1, 0, Knopfbreite(c), 0);
  });
  k.Binde<Pinselwert>(
      platz.get(), TextElement::ForegroundProperty,
      [](Control& c) { return Pinsel(c, Aktiv(c) ? F().TextSekundaer : F().TextAus); }, nullptr,
      {UIElement::IsEnabledProperty});
  // The placeholder shows while the text is empty and the text box has no focus.
  k.Binde<Visibility>(
      platz.get(), Visual::VisibilityProperty,
      [](Control& c) {
        // A text that was never set counts as empty, just like an empty one.
        const bool leer = c.GetValue(DatePicker::TextProperty).value_or(u"").empty();
        return leer && !c.GetValue(DatePicker::TextfeldFokusProperty) ? Visibility::Visible : Visibility::Hidden;
      },
      nullptr, {DatePicker::TextProperty, DatePicker::TextfeldFokusProperty});

  auto symbol = k.Teil(u"PART_Fehlersymbol", std::make_shared<PathIcon>());
  symbol->SetValue(PathIcon::DataProperty, Symbole::Fehler());
  symbol->SetValue(FrameworkElement::WidthProperty, 14.0);
  symbol->SetValue(FrameworkElement::HeightProperty, 14.0);
  symbol->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Right);
  symbol->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  symbol->SetValue(Visual::IsHitTestVisibleProperty, false);
  // Puts the symbol 4 left of the button: a button width of 32 gives a right margin of 36.
  k.Binde<Thickness>(symbol.get(), FrameworkElement::MarginProperty,
                     [](Control& c) { return Thickness(0, 0, Knopfbreite(c) + 4, 0); });
  k.Binde<Pinselwert>(symbol.get(), Control::ForegroundProperty, [](Control& c) { return Pinsel(c, F().Kritisch); });
  k.Binde<Visibility>(
      symbol.get(), Visual::VisibilityProperty,
      [=](Control& c) { return fehler(c) ? Visibility::Visible : Visibility::Collapsed; }, nullptr,
      {Validation::HasErrorProperty});

  auto knopf = Klappknopf(k, FluentVorlagen::Tabelle().DatumsKlappknopfVorlage);
  knopf->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Right);
  // The bottom margin is as high as the focus line, so the button does not cover it.
  k.Binde<Thickness>(knopf.get(), FrameworkElement::MarginProperty,
                     [](Control& c) { return Thickness(0, 0, 0, Fokuslinie(c)); });

  auto popup = DatePicker::Klappe(&k, FluentVorlagen::DatumKlappenflaeche(k));
  SetzeKlappenabstand(k, *popup);
  auto wurzel = std::make_shared<Grid>();
  // The text box goes in first because the other parts overlap it and have to be drawn above it.
  for (const std::shared_ptr<UIElement>& e :
       {std::shared_ptr<UIElement>(text), std::shared_ptr<UIElement>(platz), std::shared_ptr<UIElement>(symbol),
        std::shared_ptr<UIElement>(knopf), std::shared_ptr<UIElement>(popup)})
    Kind(*wurzel, e);
  return wurzel;
}

// Built from back to front: ground, the docked row of parts, focus line and popup. Check box and
// arrows are always in the tree and only change their visibility, so the parts exist whatever the
// control's switches say.
std::shared_ptr<FrameworkElement> FluentKalender::DatumZeitfeld(VorlagenKontext& k) {
  const FluentKalenderTabelle& t = Tabelle();
  auto wurzel = std::make_shared<Grid>();
  Feldgrund(k, *wurzel, t.DateTimePickerZustaende, DateTimePicker::SegmentFokusProperty);

  auto haken = k.Teil(u"PART_Haken", std::make_shared<CheckBox>());
  AutomationDaten::Von(haken.get()).set_Rolle(AutomationRolle::Kontrollkaestchen);
  haken->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  haken->SetValue(FrameworkElement::MinWidthProperty, 0.0);
  haken->SetValue(Control::PaddingProperty, Thickness(0));
  haken->SetValue(DockPanel::DockProperty, Dock::Left);
  // The box sits 2 further left than the text would: with a left padding of 10 it starts at 8.
  k.Binde<Thickness>(haken.get(), FrameworkElement::MarginProperty,
                     [](Control& c) { return Thickness(FeldLinks(c) - 2, 0, 0, 0); });
  // The box and the spin buttons follow the control's switches, as in its own template.
  k.Binde<Visibility>(
      haken.get(), Visual::VisibilityProperty,
      [](Control& c) {
        return c.GetValue(DateTimePicker::ShowCheckBoxProperty) ? Visibility::Visible : Visibility::Collapsed;
      },
      nullptr, {DateTimePicker::ShowCheckBoxProperty});
  // The box takes an optional because a check box can be undecided; the control's plain bool is
  // wrapped and never gives that third state. This binding only carries the value from the control
  // to the box.
  k.Binde<std::optional<bool>>(
      haken.get(), ToggleButton::IsCheckedProperty,
      [](Control& c) { return std::optional(c.GetValue(DateTimePicker::CheckedProperty)); }, nullptr,
      {DateTimePicker::CheckedProperty});

  auto knopf = Klappknopf(k, FluentVorlagen::Tabelle().DatumsKlappknopfVorlage);
  knopf->SetValue(DockPanel::DockProperty, Dock::Right);

  // The shared arrow builder returns its buttons unregistered, so the part names are given here.
  auto runter = k.Teil(u"PART_Runter", FluentEingabe::Pfeilknopf(k, GlyphenForm::PfeilUnten));
  auto hoch = k.Teil(u"PART_Hoch", FluentEingabe::Pfeilknopf(k, GlyphenForm::PfeilOben));
  runter->SetValue(FrameworkElement::MarginProperty, Thickness(0, 2, 2, 4));
  hoch->SetValue(FrameworkElement::MarginProperty, Thickness(0, 2, 0, 4));
  for (const auto& b : {runter, hoch}) {
    b->SetValue(DockPanel::DockProperty, Dock::Right);
    // Bound after the arrow button's own width binding: on every theme change both run
    // in that order, so the field's width is the one that stays.
    k.Binde<double>(b.get(), FrameworkElement::WidthProperty, [](Control& c) { return DrehknopfBreite(c); });
    // Collapsed, not Hidden, so the segments get the arrows' room when they are switched off.
    k.Binde<Visibility>(
        b.get(), Visual::VisibilityProperty,
        [](Control& c) {
          return c.GetValue(DateTimePicker::ShowUpDownProperty) ? Visibility::Visible : Visibility::Collapsed;
        },
        nullptr, {DateTimePicker::ShowUpDownProperty});
  }

  auto feld = NeueSegmente(k);
  k.Binde<Thickness>(feld.get(), FrameworkElement::MarginProperty,
                     [](Control& c) { return Thickness(FeldLinks(c), 0, 4, 0); });

  auto dock = std::make_shared<DockPanel>();
  // The order decides who gets the edge. The check box takes the left; on the right the popup
  // button is outermost, then the down arrow, then the up arrow. The segments come last and fill
  // what remains.
  for (const std::shared_ptr<UIElement>& e :
       {std::shared_ptr<UIElement>(haken), std::shared_ptr<UIElement>(knopf), std::shared_ptr<UIElement>(runter),
        std::shared_ptr<UIElement>(hoch), std::shared_ptr<UIElement>(feld)})
    Kind(*dock, e);
  Kind(*wurzel, dock);
  Kind(*wurzel, Fokusstrich(k, t.DateTimePickerZustaende, DateTimePicker::SegmentFokusProperty));

  auto flaeche = FluentVorlagen::DatumKlappenflaeche(k);
  // A minimum and not a fixed width, so the popup can grow with content wider than the theme's
  // value. The time field fixes the width.
  k.Binde<double>(flaeche.get(), FrameworkElement::MinWidthProperty, [](Control& c) { return ZeitklappeBreite(c); });
  auto popup = DateTimePicker::Klappe(&k, flaeche);
  SetzeKlappenabstand(k, *popup);
  Kind(*wurzel, popup);
  return wurzel;
}

// Like the date-time field but without a dock: segments and button share one cell. The segments'
// right margin therefore has to equal the button's width, or they would run beneath it.
std::shared_ptr<FrameworkElement> FluentKalender::Zeitfeld(VorlagenKontext& k) {
  const FluentKalenderTabelle& t = Tabelle();
  auto wurzel = std::make_shared<Grid>();
  Feldgrund(k, *wurzel, t.TimePickerZustaende, TimePicker::SegmentFokusProperty);
  auto feld = NeueSegmente(k);
  k.Binde<Thickness>(feld.get(), FrameworkElement::MarginProperty,
                     [](Control& c) { return Thickness(FeldLinks(c), 0, Knopfbreite(c), 0); });
  Kind(*wurzel, feld);
  auto knopf = Klappknopf(k, FluentVorlagen::Tabelle().ZeitKlappknopfVorlage);
  knopf->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Right);
  k.Binde<Thickness>(knopf.get(), FrameworkElement::MarginProperty,
                     [](Control& c) { return Thickness(0, 0, 0, Fokuslinie(c)); });
  Kind(*wurzel, knopf);
  // Comes after segments and button so the line is drawn over both.
  Kind(*wurzel, Fokusstrich(k, t.TimePickerZustaende, TimePicker::SegmentFokusProperty));
  auto flaeche = FluentVorlagen::DatumKlappenflaeche(k);
  k.Binde<double>(flaeche.get(), FrameworkElement::WidthProperty, [](Control& c) { return ZeitklappeBreite(c); });
  auto popup = TimePicker::Klappe(&k, flaeche);
  SetzeKlappenabstand(k, *popup);
  Kind(*wurzel, popup);
  return wurzel;
}

// ---- the table and the registration ----------------------------------------------------

namespace {

// Order matters: the basis table is fetched first because the cell styles derive from one of its
// styles, and each template is assigned before the style that takes it. If building the basis
// table ever asked for this one, the two initialisations would run in a circle.
FluentKalenderTabelle Baue() {
  const FluentTabelle& basis = FluentVorlagen::Tabelle();
  const auto an = UIElement::IsEnabledProperty;
  const auto zeiger = UIElement::IsPointerOverPropertyKey->get_Property();
  const auto gedrueckt = ButtonBase::IsPressedProperty;
  // A cell shows exactly while it holds a value, so its visibility is the signal for
  // that flag, which is no property: without it a cell taking a date in a disabled
  // calendar kept the look of an empty one.
  const auto haelt = Visual::VisibilityProperty;
  FluentKalenderTabelle t;
  t.KalenderUebergang = Blende83();
  // The union of what the day value functions read, shared by the bindings for fill, text, ring,
  // weight and band shape. A new input to one of those functions has to be added here, or the cell
  // goes stale when it changes.
  t.KalendertagZustaende = {an,
                            zeiger,
                            gedrueckt,
                            CalendarDayButton::IsTodayProperty,
                            CalendarDayButton::IsSelectedProperty,
                            CalendarDayButton::IsInactiveProperty,
                            CalendarDayButton::IsBlackedOutProperty,
                            CalendarDayButton::IsHighlightedProperty,
                            CalendarDayButton::IsBoldedProperty,
                            haelt};
  // For the hover layer alone, so a change of selection or range does not run its bindings.
  t.KalendertagSperrZustaende = {an, zeiger, gedrueckt, CalendarDayButton::IsBlackedOutProperty};
  t.KalenderknopfZustaende = {an, zeiger, gedrueckt};
  t.KalenderknopfVorlage = Vorlage<ButtonBase>(&FluentKalender::Navigation);
  t.CalendarDayButtonVorlage = Vorlage<CalendarDayButton>(&FluentKalender::Tag);
  t.CalendarVorlage = Vorlage<Calendar>(&FluentKalender::Kalender);
  t.KalendermonatVorlage = Vorlage<Kalendermonat>(&FluentKalender::Monat);
  // The lambda is called on the spot and reads t by reference, so the template must already be in
  // the table. The same goes for the other styles written this way.
  t.CalendarStil = [&] {
    auto s = std::make_shared<Style>(&Calendar::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.CalendarVorlage)
        .Setze(Control::BackgroundProperty, T().KalenderFlaeche)
        .Setze(Control::BorderBrushProperty, T().KalenderRand)
        .Setze(Control::PaddingProperty, Thickness(8))
        .Setze(Control::BorderThicknessProperty, M().KalenderRandDicke)
        .Setze(Control::ForegroundProperty, T().KalenderTagText);
    return s;
  }();
  t.KalendermonatStil = [&] {
    auto s = std::make_shared<Style>(&Kalendermonat::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.KalendermonatVorlage);
    return s;
  }();
  t.CalendarDayButtonStil = [&] {
    // Derived from the button base style; the entries below replace what does not suit a cell. The
    // empty background leaves all painting to the template's layers.
    auto s = std::make_shared<Style>(&CalendarDayButton::KlassenTyp(), basis.ButtonBaseStil);
    s->Setze(Control::TemplateProperty, t.CalendarDayButtonVorlage)
        .Setze(Control::BackgroundProperty, Pinselwert())
        .Setze(FrameworkElement::WidthProperty, M().KalenderZelle)
        .Setze(FrameworkElement::HeightProperty, M().KalenderZelle)
        .Setze(FrameworkElement::MinHeightProperty, 0.0)
        .Setze(Control::PaddingProperty, Thickness(0))
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center)
        .Setze(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Center);
    return s;
  }();
  t.CalendarButtonZustaende = {an, zeiger, gedrueckt, CalendarButton::IsInactiveProperty,
                               CalendarButton::HasSelectedDaysProperty, haelt};
  t.CalendarButtonVorlage = Vorlage<CalendarButton>(&FluentKalender::Zelle);
  t.CalendarButtonStil = [&] {
    // Unlike a day cell with its size from the theme, a month cell sets no width or height and
    // stretches to fill its place in the raster.
    auto s = std::make_shared<Style>(&CalendarButton::KlassenTyp(), basis.ButtonBaseStil);
    s->Setze(Control::TemplateProperty, t.CalendarButtonVorlage)
        .Setze(Control::BackgroundProperty, Pinselwert())
        .Setze(FrameworkElement::MinHeightProperty, 0.0)
        .Setze(Control::PaddingProperty, Thickness(0))
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Stretch)
        .Setze(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Center);
    return s;
  }();
  t.DatePickerVorlage = Vorlage<DatePicker>(&FluentKalender::Datumsfeld);
  t.DatePickerStil = [&] {
    // Sets no corner radius, since the date field's template does not read it from the control.
    // The two segment fields do, which is why they use the helper further down.
    auto s = std::make_shared<Style>(&DatePicker::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.DatePickerVorlage)
        .Setze(Control::ForegroundProperty, F().TextPrimaer)
        .Setze(FrameworkElement::MinHeightProperty, M().FeldHoehe);
    return s;
  }();
  // Only the text brush; this style sets no template for the segments.
  t.SegmentfeldStil = [] {
    auto s = std::make_shared<Style>(&Segmentfeld::KlassenTyp());
    s->Setze(Control::ForegroundProperty, F().TextPrimaer);
    return s;
  }();
  t.DateTimePickerZustaende = {an, zeiger, DateTimePicker::SegmentFokusProperty};
  t.DateTimePickerVorlage = Vorlage<DateTimePicker>(&FluentKalender::DatumZeitfeld);
  // The common style of the two segment fields; only type and template differ. The corner radius
  // matters here because ground and focus line take theirs from the control.
  const auto feldstil = [](const Typ* typ, const ControlTemplatePtr& vorlage) {
    auto s = std::make_shared<Style>(typ);
    s->Setze(Control::TemplateProperty, vorlage)
        .Setze(Control::ForegroundProperty, F().TextPrimaer)
        .Setze(Control::CornerRadiusProperty, M().FeldRadius)
        .Setze(FrameworkElement::MinHeightProperty, M().FeldHoehe);
    return StylePtr(s);
  };
  t.DateTimePickerStil = feldstil(&DateTimePicker::KlassenTyp(), t.DateTimePickerVorlage);
  t.TimePickerZustaende = {an, zeiger, TimePicker::SegmentFokusProperty};
  t.TimePickerVorlage = Vorlage<TimePicker>(&FluentKalender::Zeitfeld);
  t.TimePickerStil = feldstil(&TimePicker::KlassenTyp(), t.TimePickerVorlage);
  return t;
}

}  // namespace

const FluentKalenderTabelle& FluentKalender::Tabelle() {
  // Concurrent first callers wait for one build. If the build throws, the static stays
  // uninitialised and the next call tries again.
  static const FluentKalenderTabelle tabelle = Baue();
  return tabelle;
}

// Registers the shared style objects under their class types, so calling it for several themes
// builds nothing new after the first time.
void FluentVorlagen::TrageKalenderStile(Theme& theme) {
  const FluentKalenderTabelle& t = FluentKalender::Tabelle();
  theme.SetzeStil(&Calendar::KlassenTyp(), t.CalendarStil);
  theme.SetzeStil(&Kalendermonat::KlassenTyp(), t.KalendermonatStil);
  theme.SetzeStil(&CalendarDayButton::KlassenTyp(), t.CalendarDayButtonStil);
  theme.SetzeStil(&CalendarButton::KlassenTyp(), t.CalendarButtonStil);
}

// The segment style is registered here and not in TrageZeitStile, although the time field uses
// segments as well; a theme that wants that text brush there needs this call too.
void FluentVorlagen::TrageDatumsfeldStile(Theme& theme) {
  const FluentKalenderTabelle& t = FluentKalender::Tabelle();
  theme.SetzeStil(&DatePicker::KlassenTyp(), t.DatePickerStil);
  theme.SetzeStil(&Segmentfeld::KlassenTyp(), t.SegmentfeldStil);
  theme.SetzeStil(&DateTimePicker::KlassenTyp(), t.DateTimePickerStil);
}

void FluentVorlagen::TrageZeitStile(Theme& theme) { theme.SetzeStil(&TimePicker::KlassenTyp(), FluentKalender::Tabelle().TimePickerStil); }

}  // namespace ostrel::ui
