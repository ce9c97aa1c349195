// The Fluent table and the builders of buttons, check boxes, radio buttons, the scroll
// bar, tool tips and plain content. Nothing here holds a colour or a size: every value
// is a binding to a value function of the templated control.
#include <cmath>
#include <limits>
#include <mutex>

#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/button_base.h"
#include "ui/controls/content_control.h"
#include "ui/controls/drop_down_button.h"
#include "ui/controls/fenster/window.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/fluent_naht.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/split_container.h"
#include "ui/controls/stilziele.h"
#include "ui/controls/chips.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/range_slider.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/leisten.h"
#include "ui/controls/items/selector.h"
#include "ui/controls/schliessknopf.h"
#include "ui/controls/text/text_element.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/thumb.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/tool_tip.h"
#include "ui/controls/track.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/layout/stack_panel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_gitter.h"
#include "ui/themes/fluent_karten.h"
#include "ui/themes/fluent_listen.h"
#include "ui/themes/fluent_rand.h"
#include "ui/themes/fluent_vorlagen.h"
#include "ui/themes/fluent_vorschlag.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {

namespace {

using fluent::Groesse;
using fluent::Pinsel;
using Pinselwert = graphics::BrushPtr;

// The members of these three sets are keys, not finished values. Pinsel, Groesse and Flagge look a
// key up for the control they are given, and a style can store the key itself, so no colour or
// measure is fixed when the table is built.
const FluentFarben& F() { return Fluent::Farben::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }

// Stands for "no fixed size" in the width and height bindings of the scroll bar. NaN compares
// unequal to everything, itself included, so a test against it needs std::isnan and not ==.
constexpr double Auto = std::numeric_limits<double>::quiet_NaN();

// Makes a new transition object at each call. Baue() calls it once for DatumsUebergang and once
// for FlaechenUebergang, and the builders then pass those stored objects on instead of creating
// one for each control.
PinselUebergang Blende() {
  return std::make_shared<const Uebergang<Pinselwert>>(Zeitspanne(830'000), Interpolationen::Pinsel());
}

// The hover state is held behind a property key, and this unwraps the property that belongs to it,
// which is the form the state lists and GetValue need.
const OstrelProperty<>* ZeigerDarueber() { return UIElement::IsPointerOverPropertyKey->get_Property(); }

// IsChecked has three values: true, false and empty. The comparison with true holds for the first
// alone, so an undecided toggle counts as not marked, and so does a control that is no
// ToggleButton.
bool Markiert(const Control& c) {
  const auto* t = dynamic_cast<const ToggleButton*>(&c);
  return t && t->get_IsChecked() == true;
}

// The control's own Foreground when set to a brush, else "Fluent.TextPrimaer".
Pinselwert EigenerText(const Control& c) {
  // The test is on the brush and not on whether the property was set, so a Foreground holding a
  // null brush also falls through to the theme's text colour.
  if (auto p = c.GetValue(Control::ForegroundProperty)) return p;
  return Pinsel(c, F().TextPrimaer);
}

// T is named explicitly at each call, so the builder's first parameter must be exactly T&: a
// builder taking ButtonBase& fits Vorlage<ButtonBase> but not Vorlage<Button>. Only the function
// pointer is stored here; the builder does not run yet.
template <class T>
std::shared_ptr<const ControlTemplate> Vorlage(std::shared_ptr<FrameworkElement> (*baue)(T&, VorlagenKontext&)) {
  return ControlTemplate::Fuer<T>(baue);
}

// The short builders from here to the scroll bar give the shared FluentVorlagen functions the
// signature that Vorlage() expects. The control argument stays unnamed because its values are read
// later, through the bindings. The two flags are accent and arrow.
std::shared_ptr<FrameworkElement> Knopf(ButtonBase&, VorlagenKontext& k) { return FluentVorlagen::Schaltflaeche(k, false, false); }
std::shared_ptr<FrameworkElement> Akzentknopf(ButtonBase&, VorlagenKontext& k) {
  return FluentVorlagen::Schaltflaeche(k, true, false);
}
// The flag selects the mark: false gives the glyph with its three forms, true gives the round dot.
std::shared_ptr<FrameworkElement> Kaestchen(ToggleButton&, VorlagenKontext& k) { return FluentVorlagen::Auswahl(k, false); }
std::shared_ptr<FrameworkElement> Kreis(ToggleButton&, VorlagenKontext& k) { return FluentVorlagen::Auswahl(k, true); }
std::shared_ptr<FrameworkElement> Leistenvorlage(ScrollBar&, VorlagenKontext& k) { return FluentVorlagen::Leiste(k); }

// Puts the tool tip's text presenter in one border that takes brushes, thickness and corners
// straight from the control. There are no state functions, so the look follows whatever
// ToolTipStil or the user sets.
std::shared_ptr<FrameworkElement> Quickinfo(ToolTip&, VorlagenKontext& k) {
  auto rahmen = std::make_shared<Border>();
  rahmen->set_Child(ToolTip::Textdarsteller(k));
  k.Binde<Pinselwert>(rahmen.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k.Binde<Pinselwert>(rahmen.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k.Binde<Thickness>(rahmen.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k.Binde<CornerRadius>(rahmen.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  return rahmen;
}

// The plainest template: a background behind the content presenter, without border, corners or
// focus frame. Pfeil() also gives it to the scroll bar's arrow buttons, which is why they show
// nothing but their glyph.
std::shared_ptr<FrameworkElement> Inhalt(ContentControl&, VorlagenKontext& k) {
  auto rahmen = std::make_shared<Border>();
  rahmen->set_Child(ContentControl::Darsteller(&k));
  k.Binde<Pinselwert>(rahmen.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  return rahmen;
}

// The splitters: surface by state, a grip that never takes the pointer, the focus frame.
template <bool Gitter>
std::shared_ptr<FrameworkElement> Teiler(Thumb&, VorlagenKontext& k) {
  // Both splitter kinds share this body, and Gitter picks the differences at compile time. The
  // table can be read here because a builder runs when a control gets its template, not while
  // Baue() is still filling the table.
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  auto flaeche = k.Teil(u"PART_Flaeche", std::make_shared<Border>());
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BackgroundProperty,
      [](Control& c) {
        // Disabled is tested first, so a disabled splitter under the pointer keeps its resting
        // colour instead of lighting up.
        if (!c.GetValue(UIElement::IsEnabledProperty)) return Pinsel(c, T().TeilerFlaeche);
        // For the strip splitter Gitter is false and the drag state is not even read: while
        // dragged it shows the hover colour if the pointer is over it, otherwise the resting one.
        if (Gitter && c.GetValue(Thumb::IsDraggingProperty)) return Pinsel(c, T().TeilerGedrueckt);
        if (c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property())) return Pinsel(c, T().TeilerUeber);
        return Pinsel(c, T().TeilerFlaeche);
      },
      nullptr, t.ThumbZustaende);
  auto griff = std::make_shared<Border>();
  griff->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
  griff->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  // Without this the grip in the middle would be hit instead of the surface beneath it.
  griff->SetValue(Visual::IsHitTestVisibleProperty, false);
  k.Binde<Pinselwert>(griff.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().TeilerGriff); });
  // Makes the value function for one dimension of the grip: true is used for the width, false for
  // the height. The returned lambda captures the flag by value because it runs long after this
  // builder has returned.
  const auto seite = [](bool richtung) {
    return [richtung](Control& c) {
      return Gitter ? FluentVorlagen::Griff(c, richtung) : FluentVorlagen::SplitterGriff(c, richtung);
    };
  };
  // The size of the grip depends on the splitter's direction, and the two kinds learn it from
  // different properties: the grid splitter from IstSpaltenTeiler, the strip from the side it is
  // docked to. Each list names the property that must trigger a new calculation.
  if constexpr (Gitter) {
    k.Binde<double>(griff.get(), FrameworkElement::WidthProperty, seite(true), nullptr, t.GridSplitterZustaende);
    k.Binde<double>(griff.get(), FrameworkElement::HeightProperty, seite(false), nullptr, t.GridSplitterZustaende);
    k.Binde<CornerRadius>(griff.get(), Border::CornerRadiusProperty, [](Control& c) {
      // Half the grip's thickness, with the thickness capped at 4. A TeilerBreite of 4 or 10 gives
      // a radius of 2, and a TeilerBreite of 2 gives 1.
      return CornerRadius(std::min(Groesse(c, M().TeilerBreite, 4), 4.0) / 2);
    });
  } else {
    k.Binde<double>(griff.get(), FrameworkElement::WidthProperty, seite(true), nullptr, {DockPanel::DockProperty});
    k.Binde<double>(griff.get(), FrameworkElement::HeightProperty, seite(false), nullptr, {DockPanel::DockProperty});
  }
  // A theme switches the grip off by giving it a length of zero; the surface and its state colours
  // stay.
  k.Binde<Visibility>(griff.get(), Visual::VisibilityProperty, [](Control& c) {
    return Groesse(c, M().TeilerGriffLaenge, 0) > 0 ? Visibility::Visible : Visibility::Collapsed;
  });
  // The grid has no rows or columns, so its children share one cell and the order of adding is the
  // order of painting: surface, grip, then the focus frame on top.
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(flaeche.get());
  wurzel->get_Children().Add(griff.get());
  auto fokus = FluentVorlagen::Fokusrahmen(k);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

// These two wrappers exist because Vorlage() needs the exact control type in the signature, while
// Teiler takes the common base Thumb.
std::shared_ptr<FrameworkElement> Gitterteiler(GridSplitter& g, VorlagenKontext& k) { return Teiler<true>(g, k); }
std::shared_ptr<FrameworkElement> Streifenteiler(Splitter& s, VorlagenKontext& k) { return Teiler<false>(s, k); }

// A fill part under the content and the focus frame: the toolbar and text buttons.
std::shared_ptr<FrameworkElement> Flaechenknopf(VorlagenKontext& k, Pinselwert (*fuellung)(Control&),
                                                Pinselwert (*text)(Control&), const PinselUebergang& uebergang,
                                                const Eigenschaftsliste& zustaende) {
  // The surface is a named part in a layer of its own beneath the content, so its brush can fade
  // without touching the presenter.
  auto flaeche = k.Teil(u"PART_Flaeche", std::make_shared<Border>());
  k.Binde<CornerRadius>(flaeche.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  // The fill and the text below receive the same transition and the same state list, so they
  // change together. A null transition makes both switch at once.
  k.Binde<Pinselwert>(flaeche.get(), Border::BackgroundProperty, fuellung, uebergang, zustaende);
  auto darsteller = ContentControl::Darsteller(&k);
  k.Binde<Pinselwert>(darsteller.get(), Control::ForegroundProperty, text, uebergang, zustaende);
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(flaeche.get());
  wurzel->get_Children().Add(darsteller.get());
  auto fokus = FluentVorlagen::Fokusrahmen(k);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

// The toolbar button: a quiet fill by state; the content fades with it.
std::shared_ptr<FrameworkElement> Leistenknopf(ButtonBase&, VorlagenKontext& k) {
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  // The lambdas must stay free of captures, since Flaechenknopf takes plain function pointers and
  // a capturing lambda does not convert to one.
  return Flaechenknopf(
      k, [](Control& c) { return FluentVorlagen::Leistenflaeche(c); },
      [](Control& c) { return FluentVorlagen::Von(c) == FluentVorlagen::Aus ? Pinsel(c, F().TextAus) : EigenerText(c); },
      t.FlaechenUebergang, t.LeistenknopfZustaende);
}

// The text button of message and task cards: an accent wash, accent text, no fade.
std::shared_ptr<FrameworkElement> Textknopf(ButtonBase&, VorlagenKontext& k) {
  // Borrows the state list of the ordinary button. The null transition is what makes the colours
  // jump rather than fade.
  return Flaechenknopf(
      k, [](Control& c) { return FluentVorlagen::Textflaeche(c); },
      [](Control& c) { return Pinsel(c, FluentVorlagen::Von(c) == FluentVorlagen::Aus ? F().TextAus : F().Akzent); },
      nullptr, FluentVorlagen::Tabelle().SchaltflaechenZustaende);
}

// The ordinary button body with the arrow flag set, so a drop-down button keeps the same fill,
// edge and text rules as a plain one.
std::shared_ptr<FrameworkElement> Klappknopf(ButtonBase&, VorlagenKontext& k) {
  return FluentVorlagen::Schaltflaeche(k, false, true);
}

// The hyperlink button: its own background, link-coloured content and underline.
std::shared_ptr<FrameworkElement> Verweisknopf(HyperlinkButton&, VorlagenKontext& k) {
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  auto grund = std::make_shared<Border>();
  k.Binde<Pinselwert>(grund.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k.Binde<CornerRadius>(grund.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  auto darsteller = ContentControl::Darsteller(&k);
  // Text and underline use this one function with the same transition and states, so the line
  // cannot differ in colour from the words above it, not even in the middle of a fade.
  const auto farbe = [](Control& c) { return FluentVorlagen::VerweisFarbe(c); };
  k.Binde<Pinselwert>(darsteller.get(), Control::ForegroundProperty, farbe, t.FlaechenUebergang,
                      t.HyperlinkButtonZustaende);
  auto linie = k.Teil(u"PART_Linie", std::make_shared<Border>());
  linie->SetValue(FrameworkElement::HeightProperty, 1.0);
  linie->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Bottom);
  // The line lies above the content in the same cell and would otherwise take pointer hits meant
  // for the button.
  linie->SetValue(Visual::IsHitTestVisibleProperty, false);
  k.Binde<Pinselwert>(linie.get(), Border::BackgroundProperty, farbe, t.FlaechenUebergang, t.HyperlinkButtonZustaende);
  // The underline is decided by the theme flag and not by hover; with the flag unset the line
  // takes no part in the layout.
  k.Binde<Visibility>(linie.get(), Visual::VisibilityProperty, [](Control& c) {
    return fluent::Flagge(c, M().VerweisKnopfUnterstrichen, false) ? Visibility::Visible : Visibility::Collapsed;
  });
  // Insets the line by the control's padding so that it runs under the text and not across the
  // whole button. With the style's padding of 4, 2, 4, 3 the margin is 4, 0, 4, 3: the line stops
  // 4 short of either side and lies 3 above the bottom edge. The top stays 0 because the line is
  // aligned to the bottom.
  k.Binde<Thickness>(
      linie.get(), FrameworkElement::MarginProperty,
      [](Control& c) {
        const Thickness p = c.GetValue(Control::PaddingProperty);
        return Thickness(p.Left, 0, p.Right, p.Bottom);
      },
      nullptr, {Control::PaddingProperty});
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(grund.get());
  wurzel->get_Children().Add(darsteller.get());
  wurzel->get_Children().Add(linie.get());
  auto fokus = FluentVorlagen::Fokusrahmen(k);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

// The split button: two halves with their own corners, a divider or gap between them.
std::shared_ptr<FrameworkElement> Teilknopf(SplitButton&, VorlagenKontext& k) {
  // Creates one half as a real Button registered as a named part. The reference to k is good only
  // during this build, so the lambda must not be stored; the binding inside captures nothing but
  // the flag for the side.
  const auto haelfte = [&k](std::u16string_view name, bool links) {
    auto b = k.Teil(name, std::make_shared<Button>());
    // ButtonBaseStil aligns buttons to the left and centres them vertically. Set directly on the
    // half, Stretch makes it fill its grid cell, so both halves are equally high.
    b->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
    b->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Stretch);
    // Each half gets its own set of corners derived from the control's CornerRadius and its side,
    // and the list makes both follow when that radius changes.
    k.Binde<CornerRadius>(
        b.get(), Control::CornerRadiusProperty, [links](Control& c) { return FluentVorlagen::Teilecken(c, links); },
        nullptr, {Control::CornerRadiusProperty});
    return b;
  };
  auto primaer = haelfte(u"PART_PrimaryButton", true);
  // The split button's own content is shown by the primary half, and the next binding hands over
  // its padding as well. The secondary half gets a fixed arrow instead.
  k.Binde<Wert>(primaer.get(), ContentControl::ContentProperty, ContentControl::ContentProperty);
  k.Binde<Thickness>(primaer.get(), Control::PaddingProperty, Control::PaddingProperty);
  auto pfeil = std::make_shared<PathIcon>();
  pfeil->SetValue(PathIcon::DataProperty, Symbole::ChevronUnten());
  pfeil->SetValue(FrameworkElement::WidthProperty, 12.0);
  pfeil->SetValue(FrameworkElement::HeightProperty, 12.0);
  auto sekundaer = haelfte(u"PART_SecondaryButton", false);
  // The arrow is moved into the content value, so pfeil is empty from here on and must not be used
  // again.
  sekundaer->set_Content(Wert(std::move(pfeil)));
  // The width of this half comes from the binding below, so padding would only take space from the
  // 12 wide arrow.
  sekundaer->SetValue(Control::PaddingProperty, Thickness(0, 0, 0, 0));
  k.Binde<double>(sekundaer.get(), FrameworkElement::WidthProperty,
                  [](Control& c) { return Groesse(c, M().KlappknopfPfeilBreite, 36); });
  // Both halves get the same two bindings, so they switch together when the split button is
  // checked. The values are computed from the split button, the templated control, and not from
  // the half they are written to.
  for (const auto& b : {primaer, sekundaer}) {
    k.Binde<Pinselwert>(
        b.get(), Control::BackgroundProperty,
        [](Control& c) { return Pinsel(c, FluentVorlagen::An(c) ? T().UmschaltknopfAn : F().Flaeche); }, nullptr,
        {ToggleSplitButton::IsCheckedProperty});
    k.Binde<Pinselwert>(
        b.get(), Control::ForegroundProperty,
        [](Control& c) { return Pinsel(c, FluentVorlagen::An(c) ? F().TextAufAkzent : T().SchaltflaecheText); },
        nullptr, {ToggleSplitButton::IsCheckedProperty});
  }
  auto trenner = std::make_shared<Border>();
  // One measure decides between the two looks of the middle column, and both bindings below ask
  // this function so that width and colour always agree.
  const auto abstand = [](Control& c) { return Groesse(c, M().KlappknopfTrennerAbstand, 0); };
  k.Binde<double>(trenner.get(), FrameworkElement::WidthProperty, [=](Control& c) {
    const double g = abstand(c);
    return g > 0 ? g : 1.0;
  });
  k.Binde<Pinselwert>(trenner.get(), Border::BackgroundProperty, [=](Control& c) {
    return abstand(c) > 0 ? nullptr : Pinsel(c, T().KlappknopfTrenner);
  });
  auto wurzel = std::make_shared<Grid>();
  // The primary half takes the space that is left over, while the divider and the arrow half are
  // as wide as their own width bindings say.
  for (const GridLength& l : {GridLength::Star(1), GridLength::Auto, GridLength::Auto}) {
    auto spalte = std::make_shared<ColumnDefinition>();
    spalte->set_Length(l);
    wurzel->get_ColumnDefinitions().Add(spalte);
  }
  primaer->SetValue(Grid::ColumnProperty, 0);
  trenner->SetValue(Grid::ColumnProperty, 1);
  sekundaer->SetValue(Grid::ColumnProperty, 2);
  wurzel->get_Children().Add(primaer.get());
  wurzel->get_Children().Add(trenner.get());
  wurzel->get_Children().Add(sekundaer.get());
  auto fokus = FluentVorlagen::Fokusrahmen(k);
  fokus->SetValue(Grid::ColumnProperty, 0);
  // The frame has to span the three columns to surround the whole control; without the span it
  // would enclose the primary half alone.
  fokus->SetValue(Grid::ColumnSpanProperty, 3);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

// The chip on its own base tree: fill by state (fading), border and text by selection.
std::shared_ptr<FrameworkElement> Chipvorlage(Chip&, VorlagenKontext& k) {
  // Chip::Baue supplies the tree and its outermost border, and this builder adds the colours to
  // that border. Only the fill gets a transition; border and text switch at once.
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  auto rand = Chip::Baue(&k);
  k.Binde<Pinselwert>(
      rand.get(), Border::BackgroundProperty,
      [](Control& c) {
        // Selection is tested before the pointer state, so a selected chip keeps its fill while
        // hovered, pressed or disabled.
        if (FluentVorlagen::Gewaehlt(c)) return Pinsel(c, T().ChipFlaecheGewaehlt);
        switch (FluentVorlagen::Von(c)) {
          case FluentVorlagen::Ueber: return Pinsel(c, F().FlaecheUeber);
          case FluentVorlagen::Gedrueckt: return Pinsel(c, F().FlaecheGedrueckt);
          // Covers both the resting and the disabled state; a disabled chip that is not selected
          // differs from a resting one by its text colour alone.
          default: return Pinsel(c, T().ChipFlaeche);
        }
      },
      t.FlaechenUebergang, t.ChipZustaende);
  k.Binde<Pinselwert>(
      rand.get(), Border::BorderBrushProperty,
      [](Control& c) { return Pinsel(c, FluentVorlagen::Gewaehlt(c) ? T().ChipRandGewaehlt : T().ChipRand); }, nullptr,
      t.ChipZustaende);
  k.Binde<Pinselwert>(
      rand.get(), TextElement::ForegroundProperty,
      [](Control& c) {
        // Here disabled comes before selection, the reverse of the fill above: a chip that is both
        // keeps the selected fill and border but shows the disabled text colour.
        if (!c.GetValue(UIElement::IsEnabledProperty)) return Pinsel(c, F().TextAus);
        return Pinsel(c, FluentVorlagen::Gewaehlt(c) ? T().ChipTextGewaehlt : T().ChipText);
      },
      nullptr, t.ChipZustaende);
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(rand.get());
  auto fokus = FluentVorlagen::Fokusrahmen(k);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

// The segmented control: its own fill and padding only with the sliding marker.
std::shared_ptr<FrameworkElement> Segmentreihenvorlage(SegmentedControl&, VorlagenKontext& k) {
  // The outer frame of the row. The segments inside are controls with a template of their own,
  // Segmentvorlage, which reads the same SegmentSchieber flag, so row and segments always choose
  // the same look.
  auto rand = SegmentedControl::Baue(&k);
  const auto schieber = [](const Control& c) { return fluent::Flagge(c, M().SegmentSchieber, false); };
  // Without the marker the row gets a null brush and paints no ground of its own, leaving the
  // segments to fill the area.
  k.Binde<Pinselwert>(rand.get(), Border::BackgroundProperty,
                      [=](Control& c) { return schieber(c) ? Pinsel(c, T().SegmentFlaeche) : nullptr; });
  k.Binde<Pinselwert>(rand.get(), Border::BorderBrushProperty, [](Control& c) { return Pinsel(c, T().SegmentRand); });
  // The 2 on each side keeps the marker off the border. Without a marker the segments reach right
  // up to the edge.
  k.Binde<Thickness>(rand.get(), Border::PaddingProperty,
                     [=](Control& c) { return schieber(c) ? Thickness(2) : Thickness(0); });
  return rand;
}

// One segment: fill and corners by its state, a divider on the left of all but the first.
std::shared_ptr<FrameworkElement> Segmentvorlage(SegmentedControlItem&, VorlagenKontext& k) {
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  auto rand = SegmentedControlItem::Baue(&k);
  // Fill and corners depend on the segment's position as well as its state, which is why
  // LageProperty is part of the state list. A segment that becomes the last one after an insertion
  // or removal is restyled through it.
  k.Binde<Pinselwert>(
      rand.get(), Border::BackgroundProperty, [](Control& c) { return FluentVorlagen::SegmentFuellung(c); }, nullptr,
      t.SegmentZustaende);
  k.Binde<CornerRadius>(
      rand.get(), Border::CornerRadiusProperty, [](Control& c) { return FluentVorlagen::SegmentEcken(c); }, nullptr,
      t.SegmentZustaende);
  k.Binde<Thickness>(
      rand.get(), Border::BorderThicknessProperty,
      [](Control& c) {
        // The divider is simply the left border of a segment. In a row of three the first has none
        // and the second and third have one each, which gives two lines. A single segment has
        // none, and neither does any segment when the sliding marker is on.
        const SegmentLage l = c.GetValue(SegmentedControlItem::LageProperty);
        if (fluent::Flagge(c, M().SegmentSchieber, false) || l == SegmentLage::Einzeln || l == SegmentLage::Erstes)
          return Thickness(0);
        return Thickness(1, 0, 0, 0);
      },
      nullptr, t.SegmentZustaende);
  k.Binde<Pinselwert>(rand.get(), Border::BorderBrushProperty, [](Control& c) { return Pinsel(c, T().SegmentTrenner); });
  k.Binde<Pinselwert>(
      rand.get(), TextElement::ForegroundProperty,
      [](Control& c) {
        // Disabled wins over selected for the text, as with the chip.
        if (!c.GetValue(UIElement::IsEnabledProperty)) return Pinsel(c, F().TextAus);
        return Pinsel(c, c.GetValue(Selector::IsSelectedProperty) ? T().SegmentTextGewaehlt : T().SegmentText);
      },
      nullptr, t.SegmentZustaende);
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(rand.get());
  auto fokus = FluentVorlagen::Fokusrahmen(k);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

// The details view's expander: the header row alone (the view shows the text itself).
std::shared_ptr<FrameworkElement> Aufklappkopf(Expander&, VorlagenKontext& k) {
  auto glyphe = std::make_shared<FluentGlyphe>();
  glyphe->SetValue(FrameworkElement::WidthProperty, 12.0);
  glyphe->SetValue(FrameworkElement::HeightProperty, 12.0);
  // The arrow shows what a click will do: up while the section is open, down while it is closed.
  k.Binde<GlyphenForm>(
      glyphe.get(), FluentGlyphe::FormProperty,
      [](Control& c) {
        // The cast to a reference throws std::bad_cast for any other type. That cannot happen
        // while this builder is registered for Expander alone, as Baue() does.
        return dynamic_cast<Expander&>(c).GetValue(Expander::IsExpandedProperty) ? GlyphenForm::PfeilOben
                                                                                 : GlyphenForm::PfeilUnten;
      },
      nullptr, {Expander::IsExpandedProperty});
  k.Binde<Pinselwert>(glyphe.get(), FluentGlyphe::FuellungProperty, Control::ForegroundProperty);
  auto zeile = std::make_shared<StackPanel>();
  zeile->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
  zeile->SetValue(StackPanel::SpacingProperty, 8.0);
  zeile->get_Children().Add(glyphe.get());
  auto kopf = HeaderedContentControl::Kopfdarsteller(&k);
  zeile->get_Children().Add(kopf.get());
  // The padded border makes the whole row a named part, so the part is larger than the arrow and
  // the text by 4 above and below.
  auto rand = k.Teil(u"PART_Kopfzeile", std::make_shared<Border>());
  rand->SetValue(Border::PaddingProperty, Thickness(0, 4, 0, 4));
  rand->set_Child(zeile);
  return rand;
}

// The thumb template is fetched from the other table when a slider is built and not in Baue(), so
// filling this table does not depend on that one being ready.
std::shared_ptr<FrameworkElement> Bereichsregler(RangeSlider&, VorlagenKontext& k) {
  return RangeSlider::Baue(&k, FluentEingabe::Tabelle().GriffVorlage);
}

// A style that carries a target type and no setters. Registering it gives the type an entry of its
// own in the theme without setting a single property.
StylePtr Leer(const Typ& typ) { return std::make_shared<Style>(&typ); }

// One flag for the two directions: true makes a lying line, 1 high with 4 above and below, and
// false an upright one, 1 wide with 4 on either side. Either way the separator takes up 9 across
// its direction.
StylePtr Trenner(bool quer) {
  auto s = std::make_shared<Style>(&Separator::KlassenTyp());
  if (quer)
    s->Setze(FrameworkElement::HeightProperty, 1.0).Setze(FrameworkElement::MarginProperty, Thickness(6, 4, 6, 4));
  else
    s->Setze(FrameworkElement::WidthProperty, 1.0).Setze(FrameworkElement::MarginProperty, Thickness(4, 6, 4, 6));
  // The key is stored and not a brush, so the line takes its colour from the theme in force for
  // the separator.
  s->Setze(Control::BackgroundProperty, F().Rand);
  return s;
}

// Fills the table from top to bottom, and the order counts: a style copies its template pointer at
// once, so each template must be assigned before the style that uses it, and a base style before
// the derived one. Nothing called from here may use Tabelle(), since this function runs inside the
// initialisation of that static and entering it again is undefined behaviour.
FluentTabelle Baue() {
  FluentTabelle t;
  const auto zeiger = ZeigerDarueber();
  const auto an = UIElement::IsEnabledProperty;
  const auto gedrueckt = ButtonBase::IsPressedProperty;
  const auto haken = ToggleButton::IsCheckedProperty;
  t.ExpanderVorlage = Vorlage<Expander>(&Aufklappkopf);
  // The state lists name the properties whose change makes a binding run its value function again.
  // A value function that starts to read another property needs that property added here, or the
  // part keeps its old look.
  t.ChipZustaende = {an, zeiger, gedrueckt, haken, Chip::IsCheckableProperty};
  t.ChipVorlage = Vorlage<Chip>(&Chipvorlage);
  // The lambda is called on the spot. It keeps s local and lets the finished style go into the
  // table in one assignment. Those that need a template from t capture by reference; the others
  // capture nothing.
  t.ChipStil = [&] {
    auto s = std::make_shared<Style>(&Chip::KlassenTyp());
    // The template must already be set at this point: the pointer is copied, so an empty one would
    // stay empty in the style.
    s->Setze(Control::TemplateProperty, t.ChipVorlage)
        .Setze(Control::CornerRadiusProperty, M().ChipRadius)
        .Setze(FrameworkElement::MinHeightProperty, M().ChipHoehe)
        .Setze(Control::PaddingProperty, Thickness(10, 2, 10, 2))
        .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
    return s;
  }();
  t.SchliessknopfStil = Leer(Schliessknopf::KlassenTyp());
  t.ChipGroupStil = [] {
    auto s = std::make_shared<Style>(&ChipGroup::KlassenTyp());
    s->Setze(ChipGroup::ChipSpacingProperty, M().ChipAbstand);
    return s;
  }();
  // Besides the usual states this holds the segment's position, since corners and divider change
  // with it even when nothing is clicked.
  t.SegmentZustaende = {an, zeiger, SegmentedControlItem::IsPressedProperty, Selector::IsSelectedProperty,
                        SegmentedControlItem::LageProperty};
  t.SegmentedControlVorlage = Vorlage<SegmentedControl>(&Segmentreihenvorlage);
  t.SegmentedControlItemVorlage = Vorlage<SegmentedControlItem>(&Segmentvorlage);
  t.SegmentedControlStil = [&] {
    auto s = std::make_shared<Style>(&SegmentedControl::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.SegmentedControlVorlage)
        .Setze(Control::CornerRadiusProperty, M().SegmentRadius)
        .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
        .Setze(FrameworkElement::MinHeightProperty, M().SegmentHoehe)
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
    return s;
  }();
  t.SegmentedControlItemStil = [&] {
    auto s = std::make_shared<Style>(&SegmentedControlItem::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.SegmentedControlItemVorlage).Setze(Control::PaddingProperty, Thickness(12, 4, 12, 4));
    return s;
  }();
  t.RangeSliderVorlage = Vorlage<RangeSlider>(&Bereichsregler);
  t.RangeSliderStil = [&] {
    auto s = std::make_shared<Style>(&RangeSlider::KlassenTyp());
    // Track and selected span get their colours through Background and Foreground, so a user can
    // override either on a single slider.
    s->Setze(Control::TemplateProperty, t.RangeSliderVorlage)
        .Setze(Control::BackgroundProperty, T().BereichsreglerBahn)
        .Setze(Control::ForegroundProperty, T().BereichsreglerSpur);
    return s;
  }();
  t.RatingBarStil = [] {
    auto s = std::make_shared<Style>(&RatingBar::KlassenTyp());
    s->Setze(Control::PaddingProperty, Thickness(3, 3, 3, 3))
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
    return s;
  }();
  t.DatumsUebergang = Blende();
  t.KlappknopfZustaende = {an, zeiger, gedrueckt};
  // The calendar shape is the replacement used when the theme has no symbol under the key. The
  // template for the time field at the end of this function is made the same way with a clock.
  t.DatumsKlappknopfVorlage = FluentVorlagen::KlappKnopfVorlage(M().DatumsfeldKnopfSymbol, Symbole::Kalender());
  t.MeldungsknopfVorlage = Vorlage<ButtonBase>(&Textknopf);
  t.ButtonSpinnerStil = [] {
    auto s = std::make_shared<Style>(&ButtonSpinner::KlassenTyp());
    // Uses the field keys for radius, padding and height and not the button ones, so the spinner
    // changes along with the theme's input field measures.
    s->Setze(Control::BackgroundProperty, F().Flaeche)
        .Setze(Control::BorderBrushProperty, F().Rand)
        .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
        .Setze(Control::CornerRadiusProperty, M().FeldRadius)
        .Setze(Control::PaddingProperty, M().FeldAbstand)
        .Setze(Control::ForegroundProperty, F().TextPrimaer)
        .Setze(FrameworkElement::MinHeightProperty, M().FeldHoehe)
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
    return s;
  }();
  t.DrehknopfStil = Leer(Drehknopf::KlassenTyp());
  t.ColorSliderStil = Leer(ColorSlider::KlassenTyp());
  // Only the template is stored here. The matching style is made on demand in
  // get_DropDownButtonStil(), which reads the finished table.
  t.DropDownButtonVorlage = Vorlage<ButtonBase>(&Klappknopf);
  t.SplitButtonVorlage = Vorlage<SplitButton>(&Teilknopf);
  t.SplitButtonStil = [&] {
    auto s = std::make_shared<Style>(&SplitButton::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.SplitButtonVorlage)
        .Setze(Control::PaddingProperty, M().Innenabstand)
        .Setze(Control::CornerRadiusProperty, M().Eckenradius)
        .Setze(FrameworkElement::MinHeightProperty, M().Schaltflaechenhoehe)
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
    return s;
  }();
  // One list serves buttons and toggle buttons alike, as haken is simply a property that a plain
  // button does not use.
  t.LeistenknopfZustaende = {zeiger, gedrueckt, an, haken};
  t.LeistenknopfVorlage = Vorlage<ButtonBase>(&Leistenknopf);
  t.TrennerStil = Trenner(false);
  t.QuerTrennerStil = Trenner(true);
  t.ThumbZustaende = {an, zeiger, Thumb::IsDraggingProperty};
  // The width and height of the grip depend on the direction alone, so hover and drag are left out
  // and do not recompute them.
  t.GridSplitterZustaende = {GridSplitter::IstSpaltenTeilerProperty};
  t.GridSplitterVorlage = Vorlage<GridSplitter>(&Gitterteiler);
  t.GridSplitterStil = [&] {
    auto s = std::make_shared<Style>(&GridSplitter::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.GridSplitterVorlage);
    return s;
  }();
  t.SplitterVorlage = Vorlage<Splitter>(&Streifenteiler);
  t.SplitterStil = [&] {
    auto s = std::make_shared<Style>(&Splitter::KlassenTyp());
    // The width comes from the same key that SplitContainerStil uses and that rounds the grip in
    // Teiler, so one theme value keeps the splitters consistent.
    s->Setze(Control::TemplateProperty, t.SplitterVorlage).Setze(Splitter::SplitterWidthProperty, M().TeilerBreite);
    return s;
  }();
  t.SplitContainerStil = [&] {
    auto s = std::make_shared<Style>(&SplitContainer::KlassenTyp());
    s->Setze(SplitContainer::SplitterWidthProperty, M().TeilerBreite);
    return s;
  }();
  // Foreground is listed because the style sets the link colour through it; a change to it must
  // recolour both text and underline.
  t.HyperlinkButtonZustaende = {an, zeiger, gedrueckt, HyperlinkButton::IsVisitedProperty, Control::ForegroundProperty};
  t.HyperlinkButtonVorlage = Vorlage<HyperlinkButton>(&Verweisknopf);
  t.HyperlinkButtonStil = [&] {
    auto s = std::make_shared<Style>(&HyperlinkButton::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.HyperlinkButtonVorlage)
        .Setze(Control::BackgroundProperty, Border::Trefferpinsel())
        .Setze(Control::ForegroundProperty, T().Verweis)
        .Setze(Control::PaddingProperty, Thickness(4, 2, 4, 3))
        .Setze(Control::CornerRadiusProperty, M().Eckenradius)
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center)
        .Setze(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Center)
        .Setze(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
    return s;
  }();
  t.LinkLabelStil = [] {
    auto s = std::make_shared<Style>(&LinkLabel::KlassenTyp());
    s->Setze(Control::ForegroundProperty, F().TextPrimaer);
    return s;
  }();
  // Assigned after several templates whose builders use it. That is harmless because the builders
  // read the table when a control is templated, long after this function has returned.
  t.FlaechenUebergang = Blende();
  // Background and Foreground are in the list because a button's own brushes enter into its look:
  // a new Foreground, for example, has to reach the content through EigenerText.
  t.SchaltflaechenZustaende = {an, zeiger, gedrueckt, haken, Control::BackgroundProperty, Control::ForegroundProperty};
  t.SchaltflaecheVorlage = Vorlage<ButtonBase>(&Knopf);
  t.AkzentknopfVorlage = Vorlage<ButtonBase>(&Akzentknopf);
  t.CheckBoxVorlage = Vorlage<ToggleButton>(&Kaestchen);
  t.RadioButtonVorlage = Vorlage<ToggleButton>(&Kreis);
  // The common ground for buttons. ButtonStil, the drop-down style and the toolbar style are based
  // on it and replace single setters, so a change here reaches those as well.
  t.ButtonBaseStil = [&] {
    auto s = std::make_shared<Style>(&ButtonBase::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.SchaltflaecheVorlage)
        .Setze(Control::BackgroundProperty, F().Flaeche)
        .Setze(Control::ForegroundProperty, T().SchaltflaecheText)
        .Setze(Control::PaddingProperty, M().Innenabstand)
        .Setze(Control::CornerRadiusProperty, M().Eckenradius)
        .Setze(Control::BorderThicknessProperty, M().Randdicke)
        .Setze(FrameworkElement::MinHeightProperty, M().Schaltflaechenhoehe)
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center)
        .Setze(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Center)
        .Setze(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
    return s;
  }();
  t.ButtonStil = [&] {
    // Based on the style just built, so ButtonBaseStil must be assigned first. Template,
    // background and foreground are replaced; padding, corners, height and alignment are
    // inherited.
    auto s = std::make_shared<Style>(&Button::KlassenTyp(), t.ButtonBaseStil);
    s->Setze(Control::TemplateProperty, t.AkzentknopfVorlage)
        .Setze(Control::BackgroundProperty, F().Akzent)
        .Setze(Control::ForegroundProperty, F().TextAufAkzent);
    return s;
  }();
  // Check box and radio button share one style builder and differ in the template and the corner
  // key. That key becomes the control's CornerRadius, which Auswahl() binds to the small box and
  // not to the whole control.
  t.CheckBoxStil = FluentVorlagen::Auswahlstil(&CheckBox::KlassenTyp(), t.CheckBoxVorlage, M().KaestchenRadius);
  t.RadioButtonStil = FluentVorlagen::Auswahlstil(&RadioButton::KlassenTyp(), t.RadioButtonVorlage, M().KreisRadius);
  t.ScrollBarVorlage = Vorlage<ScrollBar>(&Leistenvorlage);
  t.ToolTipVorlage = Vorlage<ToolTip>(&Quickinfo);
  t.ScrollBarStil = [&] {
    auto s = std::make_shared<Style>(&ScrollBar::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.ScrollBarVorlage)
        .Setze(Control::ForegroundProperty, T().LeisteGriff)
        .Setze(Control::CornerRadiusProperty, M().GriffRadius);
    return s;
  }();
  t.ToolTipStil = [&] {
    auto s = std::make_shared<Style>(&ToolTip::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.ToolTipVorlage)
        .Setze(Control::BackgroundProperty, F().ToolTipFlaeche)
        .Setze(Control::BorderBrushProperty, F().ToolTipRand)
        .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
        .Setze(Control::CornerRadiusProperty, M().QuickInfoRadius)
        .Setze(Control::PaddingProperty, M().QuickInfoAbstand)
        .Setze(Control::ForegroundProperty, T().QuickInfoText)
        .Setze(Control::FontSizeProperty, M().QuickInfoSchrift)
        .Setze(FrameworkElement::MaxWidthProperty, M().QuickInfoBreite);
    return s;
  }();
  t.WindowStil = [&] {
    auto s = std::make_shared<Style>(&Window::KlassenTyp());
    s->Setze(Control::BackgroundProperty, F().FensterHintergrund).Setze(Control::ForegroundProperty, F().TextPrimaer);
    return s;
  }();
  // Pfeil() takes this template from the table for the scroll bar's arrow buttons, so a change to
  // Inhalt shows there too.
  t.ContentControlVorlage = Vorlage<ContentControl>(&Inhalt);
  t.ZeitKlappknopfVorlage = FluentVorlagen::KlappKnopfVorlage(M().ZeitfeldKnopfSymbol, Symbole::Uhrzeit());
  return t;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to it stay
// valid. The language makes this initialisation safe when several threads arrive at once: the
// others wait for the first. Afterwards the table is const and is read without a lock.
const FluentTabelle& FluentVorlagen::Tabelle() {
  static const FluentTabelle tabelle = Baue();
  return tabelle;
}

// Works from its arguments and the theme keys alone, without Tabelle(), because Baue() calls it
// while the table is still being filled. The corners come in as a key, so the theme can still
// change them later.
StylePtr FluentVorlagen::Auswahlstil(const Typ* ziel, ControlTemplatePtr vorlage, const Schluessel<CornerRadius>& ecken) {
  auto s = std::make_shared<Style>(ziel);
  s->Setze(Control::TemplateProperty, std::move(vorlage))
      .Setze(Control::ForegroundProperty, F().TextPrimaer)
      .Setze(Control::PaddingProperty, M().AuswahlAbstand)
      .Setze(Control::CornerRadiusProperty, ecken)
      .Setze(Control::BorderThicknessProperty, M().KaestchenRand)
      .Setze(FrameworkElement::MinHeightProperty, M().Schaltflaechenhoehe)
      .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
      .Setze(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Left)
      .Setze(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
  return s;
}

namespace {
// The two slots filled on first use; a lock keeps the one object also when a build on
// another thread asks at the same moment.
std::mutex slotSperre;
}  // namespace

// The slot sits outside the table because its style is based on members of the finished table. The
// lock covers check and build together, so two threads cannot make two objects. The mutex is not
// recursive: code that runs under it must call neither this getter nor get_LeistenknopfStil().
StylePtr FluentVorlagen::get_DropDownButtonStil() {
  static StylePtr stil;
  std::lock_guard lock(slotSperre);
  if (!stil) {
    auto s = std::make_shared<Style>(&DropDownButton::KlassenTyp(), Tabelle().ButtonBaseStil);
    // Only the template differs from the base button; colours, padding and height come from
    // ButtonBaseStil.
    s->Setze(Control::TemplateProperty, Tabelle().DropDownButtonVorlage);
    // The slot is filled after the last setter. If building throws, it stays empty and the next
    // call tries again.
    stil = s;
  }
  return stil;
}

StylePtr FluentVorlagen::get_LeistenknopfStil() {
  static StylePtr stil;
  std::lock_guard lock(slotSperre);
  if (!stil) {
    // The target type is ButtonBase and not Button, so the same style fits the toolbar's buttons
    // and its toggle buttons.
    auto s = std::make_shared<Style>(&ButtonBase::KlassenTyp(), Tabelle().ButtonBaseStil);
    // The values set here replace those of ButtonBaseStil to make the button flat and compact: no
    // border, smaller padding and a fixed minimum height of 28 instead of the theme's button
    // height. The margin of 1 leaves 2 between neighbours.
    s->Setze(Control::TemplateProperty, Tabelle().LeistenknopfVorlage)
        .Setze(Control::PaddingProperty, Thickness(8, 4, 8, 4))
        .Setze(Control::BorderThicknessProperty, Thickness(0, 0, 0, 0))
        .Setze(FrameworkElement::MarginProperty, Thickness(1, 1, 1, 1))
        .Setze(FrameworkElement::MinHeightProperty, 28.0);
    stil = s;
  }
  return stil;
}

// The Trage functions enter styles under the control type they are meant for. The styles are
// shared objects from the table, so filling a second theme hands out the same ones.
void FluentVorlagen::TrageTeilerStile(Theme& theme) {
  const FluentTabelle& t = Tabelle();
  theme.SetzeStil(&GridSplitter::KlassenTyp(), t.GridSplitterStil);
  theme.SetzeStil(&SplitContainer::KlassenTyp(), t.SplitContainerStil);
  theme.SetzeStil(&Splitter::KlassenTyp(), t.SplitterStil);
}

// One style comes from the table and the other from its slot, because the drop-down style is not a
// table member.
void FluentVorlagen::TrageKlappknopfStile(Theme& theme) {
  theme.SetzeStil(&SplitButton::KlassenTyp(), Tabelle().SplitButtonStil);
  theme.SetzeStil(&DropDownButton::KlassenTyp(), get_DropDownButtonStil());
}

void FluentVorlagen::TrageAuswahlknopfStile(Theme& theme) {
  const FluentTabelle& t = Tabelle();
  theme.SetzeStil(&SegmentedControl::KlassenTyp(), t.SegmentedControlStil);
  theme.SetzeStil(&SegmentedControlItem::KlassenTyp(), t.SegmentedControlItemStil);
  theme.SetzeStil(&Chip::KlassenTyp(), t.ChipStil);
  theme.SetzeStil(&ChipGroup::KlassenTyp(), t.ChipGroupStil);
  theme.SetzeStil(&Schliessknopf::KlassenTyp(), t.SchliessknopfStil);
}

void FluentVorlagen::TrageVerweisStile(Theme& theme) {
  theme.SetzeStil(&HyperlinkButton::KlassenTyp(), Tabelle().HyperlinkButtonStil);
  theme.SetzeStil(&LinkLabel::KlassenTyp(), Tabelle().LinkLabelStil);
}

void FluentVorlagen::TrageDrehknopfStile(Theme& theme) {
  theme.SetzeStil(&ButtonSpinner::KlassenTyp(), Tabelle().ButtonSpinnerStil);
  theme.SetzeStil(&Drehknopf::KlassenTyp(), Tabelle().DrehknopfStil);
}

void FluentVorlagen::TrageBereichsreglerStile(Theme& theme) {
  theme.SetzeStil(&RangeSlider::KlassenTyp(), Tabelle().RangeSliderStil);
}

void FluentVorlagen::TrageBewertungStile(Theme& theme) {
  theme.SetzeStil(&RatingBar::KlassenTyp(), Tabelle().RatingBarStil);
}

void FluentVorlagen::TrageFarbwahlStile(Theme& theme) {
  theme.SetzeStil(&ColorSlider::KlassenTyp(), Tabelle().ColorSliderStil);
}

// These empty styles are created afresh at each call and not taken from the table, so two themes
// get separate objects here.
void FluentVorlagen::TrageAndockStile(Theme& theme) {
  theme.SetzeStil(&DockTabHeader::KlassenTyp(), Leer(DockTabHeader::KlassenTyp()));
  theme.SetzeStil(&DockAutoHideTab::KlassenTyp(), Leer(DockAutoHideTab::KlassenTyp()));
  theme.SetzeStil(&DockSymbolKnopf::KlassenTyp(), Leer(DockSymbolKnopf::KlassenTyp()));
}

// Fills two places: type styles for the bars themselves, and dictionary entries under the keys
// that ToolBar and StatusBar name for their children. Buttons outside a bar are not touched by the
// keyed entries.
void FluentVorlagen::TrageLeistenStile(Theme& theme) {
  auto leiste = std::make_shared<Style>(&ToolBar::KlassenTyp());
  leiste->Setze(Control::BackgroundProperty, F().Flaeche)
      .Setze(Control::PaddingProperty, Thickness(2, 2, 2, 2))
      .Setze(Control::CornerRadiusProperty, M().LeisteRadius);
  theme.SetzeStil(&ToolBar::KlassenTyp(), leiste);
  auto& d = theme.get_Woerterbuch();
  // The same object goes under both button keys, so buttons and toggle buttons in a bar cannot
  // drift apart.
  const StylePtr knopf = get_LeistenknopfStil();
  d.Setze<const Style>(ToolBar::ButtonStilSchluessel(), knopf);
  d.Setze<const Style>(ToolBar::ToggleButtonStilSchluessel(), knopf);
  // The ordinary separator key gets the upright line and the vertical one the lying line: a
  // separator runs across the direction of its bar.
  d.Setze<const Style>(ToolBar::SeparatorStilSchluessel(), Tabelle().TrennerStil);
  d.Setze<const Style>(ToolBar::VerticalSeparatorStilSchluessel(), Tabelle().QuerTrennerStil);
  auto zeile = std::make_shared<Style>(&StatusBar::KlassenTyp());
  zeile->Setze(Control::BackgroundProperty, F().Flaeche)
      .Setze(Control::BorderBrushProperty, F().Rand)
      .Setze(Control::BorderThicknessProperty, Thickness(0, 1, 0, 0))
      .Setze(Control::PaddingProperty, Thickness(4, 2, 4, 2));
  theme.SetzeStil(&StatusBar::KlassenTyp(), zeile);
  auto eintrag = std::make_shared<Style>(&StatusBarItem::KlassenTyp());
  eintrag->Setze(Control::PaddingProperty, Thickness(6, 2, 6, 2))
      .Setze(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
  theme.SetzeStil(&StatusBarItem::KlassenTyp(), eintrag);
  d.Setze<const Style>(StatusBar::SeparatorStilSchluessel(), Tabelle().TrennerStil);
}

// The entry point that applies the styles to one theme. The steps defined in FluentVorlagen here
// register different control types from one another, so none of them overwrites another. A new
// group of controls needs its own call in this list, or its styles never reach the theme.
void FluentVorlagen::Trage(Theme& theme) {
  TrageGrundstile(theme);
  FluentListen::Trage(theme);
  FluentGitter::Trage(theme);
  TrageTeilerStile(theme);
  TrageVerweisStile(theme);
  FluentKarten::TrageDialogStile(theme);
  TrageKalenderStile(theme);
  TrageDatumsfeldStile(theme);
  TrageZeitStile(theme);
  FluentVorschlag::Trage(theme);
  FluentKarten::TrageBenachrichtigungsStile(theme);
  TrageKlappknopfStile(theme);
  TrageAuswahlknopfStile(theme);
  TrageDrehknopfStile(theme);
  TrageBereichsreglerStile(theme);
  TrageBewertungStile(theme);
  TrageFarbwahlStile(theme);
  TrageLeistenStile(theme);
  TrageAndockStile(theme);
}

void FluentVorlagen::TrageGrundstile(Theme& theme) {
  const FluentTabelle& t = Tabelle();
  // Registered under the common base type, while check box and radio button, which are toggles
  // with a look of their own, get separate entries below.
  theme.SetzeStil(&ButtonBase::KlassenTyp(), t.ButtonBaseStil);
  theme.SetzeStil(&CheckBox::KlassenTyp(), t.CheckBoxStil);
  theme.SetzeStil(&RadioButton::KlassenTyp(), t.RadioButtonStil);
  theme.SetzeStil(&ScrollBar::KlassenTyp(), t.ScrollBarStil);
  theme.SetzeStil(&ToolTip::KlassenTyp(), t.ToolTipStil);
  theme.SetzeStil(&Window::KlassenTyp(), t.WindowStil);
}

// The body shared by plain, accent and drop-down buttons. It stacks fill, edge, content and focus
// frame in one cell and leaves each colour to a function of the control's state. akzent is
// captured by value in those functions because they run long after the build.
std::shared_ptr<FrameworkElement> FluentVorlagen::Schaltflaeche(VorlagenKontext& k, bool akzent, bool pfeil) {
  const FluentTabelle& t = Tabelle();
  const auto& zustaende = t.SchaltflaechenZustaende;
  auto flaeche = k.Teil(u"PART_Flaeche", std::make_shared<Border>());
  k.Binde<CornerRadius>(flaeche.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BackgroundProperty, [akzent](Control& c) { return Fuellung(c, akzent); },
      t.FlaechenUebergang, zustaende);

  auto rand = k.Teil(u"PART_Rand", std::make_shared<FluentRand>());
  k.Binde<CornerRadius>(rand.get(), FluentRand::CornerRadiusProperty, Control::CornerRadiusProperty);
  // FluentRand has a single thickness, and the top side stands for all four: a BorderThickness of
  // 2, 1, 2, 1 draws an edge of 1.
  k.Binde<double>(
      rand.get(), FluentRand::DickeProperty,
      [](Control& c) { return c.GetValue(Control::BorderThicknessProperty).Top; }, nullptr,
      {Control::BorderThicknessProperty});
  // Picks a key first and resolves it afterwards. The edge has no transition, so it switches at
  // once while the fill beneath it is still fading.
  k.Binde<Pinselwert>(
      rand.get(), FluentRand::RandProperty,
      [akzent](Control& c) { return Pinsel(c, Hervorgehoben(c, akzent) ? F().AkzentRand : RandFuer(c)); }, nullptr,
      zustaende);
  k.Binde<Pinselwert>(
      rand.get(), FluentRand::UntenProperty,
      [akzent](Control& c) {
        const bool h = Hervorgehoben(c, akzent);
        // The lower edge normally has its own brush. From Gedrueckt upwards it falls back to the
        // plain edge brush. The comparison relies on the numeric order of the state constants, so
        // reordering them changes which states lose the separate lower edge.
        if (Von(c) >= Gedrueckt) return Pinsel(c, h ? F().AkzentRand : F().Rand);
        return h ? Pinsel(c, F().AkzentRandUnten) : UntenFuer(c);
      },
      nullptr, zustaende);

  std::shared_ptr<FrameworkElement> inhalt = ContentControl::Darsteller(&k);
  // Replaces the presenter with the element that also carries the arrow. This has to come before
  // the binding below, so that the text colour is set on the outer element.
  if (pfeil) inhalt = DropDownButton::MitPfeil(inhalt);
  k.Binde<Pinselwert>(
      inhalt.get(), Control::ForegroundProperty,
      [akzent](Control& c) {
        const int s = Von(c);
        // The highlighted case is settled first and knows only disabled and not disabled. A
        // highlighted button therefore ignores its own Foreground and keeps its text colour while
        // pressed.
        if (Hervorgehoben(c, akzent)) return Pinsel(c, s == Aus ? F().TextAufAkzentAus : F().TextAufAkzent);
        if (s == Gedrueckt) {
          // The pressed text colour is optional in a theme. When the lookup gives no brush, the
          // secondary text colour is used.
          if (auto p = Pinsel(c, T().TextGedrueckt)) return p;
          return Pinsel(c, F().TextSekundaer);
        }
        if (s == Aus) return Pinsel(c, F().TextAus);
        // The control's own Foreground counts just in the resting and hover states; pressed and
        // disabled have returned above.
        return EigenerText(c);
      },
      t.FlaechenUebergang, zustaende);

  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(flaeche.get());
  wurzel->get_Children().Add(rand.get());
  wurzel->get_Children().Add(inhalt.get());
  auto fokus = Fokusrahmen(k);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

// Shared by check box and radio button: a square box with a mark over it on the left and the
// content beside it. The states are those of the ordinary button, whose list also contains
// IsChecked.
std::shared_ptr<FrameworkElement> FluentVorlagen::Auswahl(VorlagenKontext& k, bool rund) {
  const FluentTabelle& t = Tabelle();
  const auto& zustaende = t.SchaltflaechenZustaende;
  // Width and height use the same function, for the box and for the grid around it, so the box
  // stays square and the mark gets exactly its area.
  const auto seite = [](Control& c) { return Groesse(c, M().Kaestchen, 20); };
  auto kasten = k.Teil(u"PART_Kaestchen", std::make_shared<Border>());
  k.Binde<double>(kasten.get(), FrameworkElement::WidthProperty, seite);
  k.Binde<double>(kasten.get(), FrameworkElement::HeightProperty, seite);
  k.Binde<CornerRadius>(kasten.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Thickness>(kasten.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  // One function delivers both box colours: true asks for the fill, false for the border. They
  // share transition and states and so fade together.
  k.Binde<Pinselwert>(
      kasten.get(), Border::BackgroundProperty, [](Control& c) { return KaestchenFarbe(c, true); },
      t.FlaechenUebergang, zustaende);
  k.Binde<Pinselwert>(
      kasten.get(), Border::BorderBrushProperty, [](Control& c) { return KaestchenFarbe(c, false); },
      t.FlaechenUebergang, zustaende);
  const auto aufAkzent = [](Control& c) {
    return Pinsel(c, Von(c) == Aus ? F().TextAufAkzentAus : F().TextAufAkzent);
  };

  std::shared_ptr<FrameworkElement> zeichen;
  if (!rund) {
    auto glyphe = std::make_shared<FluentGlyphe>();
    k.Binde<GlyphenForm>(
        glyphe.get(), FluentGlyphe::FormProperty,
        [](Control& c) {
          const auto* tb = dynamic_cast<const ToggleButton*>(&c);
          // An empty IsChecked is the undecided state and shows a dash. The test has to come
          // before the next line, which dereferences the optional. True then gives the tick and
          // false no glyph at all.
          if (!tb || !tb->get_IsChecked().has_value()) return GlyphenForm::Strich;
          return *tb->get_IsChecked() ? GlyphenForm::Haken : GlyphenForm::Keine;
        },
        nullptr, zustaende);
    k.Binde<Pinselwert>(glyphe.get(), FluentGlyphe::FuellungProperty, aufAkzent, nullptr, zustaende);
    zeichen = glyphe;
  } else {
    auto punkt = std::make_shared<Border>();
    punkt->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
    punkt->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
    // The dot's diameter depends on the state, so width, height and radius all go through Punkt()
    // with the same list. The radius is half of it: a diameter of 10 with a radius of 5 gives a
    // circle at any size.
    const auto d = [](Control& c) { return Punkt(c); };
    k.Binde<double>(punkt.get(), FrameworkElement::WidthProperty, d, nullptr, zustaende);
    k.Binde<double>(punkt.get(), FrameworkElement::HeightProperty, d, nullptr, zustaende);
    k.Binde<CornerRadius>(
        punkt.get(), Border::CornerRadiusProperty, [](Control& c) { return CornerRadius(Punkt(c) / 2); }, nullptr,
        zustaende);
    k.Binde<Pinselwert>(punkt.get(), Border::BackgroundProperty, aufAkzent, nullptr, zustaende);
    // Unlike the glyph, the dot has no form for the undecided state: Markiert is false for an
    // empty value, so it is hidden just as for false.
    k.Binde<Visibility>(
        punkt.get(), Visual::VisibilityProperty,
        [](Control& c) { return Markiert(c) ? Visibility::Visible : Visibility::Collapsed; }, nullptr, zustaende);
    zeichen = punkt;
  }

  auto box = std::make_shared<Grid>();
  box->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  k.Binde<double>(box.get(), FrameworkElement::WidthProperty, seite);
  k.Binde<double>(box.get(), FrameworkElement::HeightProperty, seite);
  // The box goes in first and the mark second, so the mark is painted over the fill.
  box->get_Children().Add(kasten.get());
  box->get_Children().Add(zeichen.get());

  auto darsteller = ContentControl::Darsteller(&k);
  k.Binde<Pinselwert>(
      darsteller.get(), Control::ForegroundProperty,
      [](Control& c) { return Von(c) == Aus ? Pinsel(c, F().TextAus) : EigenerText(c); }, t.FlaechenUebergang,
      zustaende);

  auto reihe = std::make_shared<DockPanel>();
  // The box is docked to the left and added first; the presenter comes last and gets the remaining
  // width.
  DockPanel::SetDock(box.get(), Dock::Left);
  reihe->get_Children().Add(box.get());
  reihe->get_Children().Add(darsteller.get());

  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(reihe.get());
  // The frame is a sibling of the row and not of the box, so it surrounds the mark and the text
  // together.
  auto fokus = Fokusrahmen(k);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

ControlTemplatePtr FluentVorlagen::KlappKnopfVorlage(const Schluessel<const graphics::PathGeometry>& symbol,
                                                    graphics::GeometryPtr ersatz) {
  // Key and replacement shape are captured by copy because the template outlives this call and
  // builds a tree for each button it is applied to. Tabelle() is called inside the lambda on
  // purpose: Baue() calls this function while the table is not yet finished.
  return ControlTemplate::Fuer<ButtonBase>(
      [symbol, ersatz](ButtonBase&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        const FluentTabelle& t = Tabelle();
        auto flaeche = std::make_shared<Border>();
        // The inset of 3 and the corners of 4 are fixed, so the highlight appears as a small
        // rounded field inside the button and does not touch its edges.
        flaeche->SetValue(FrameworkElement::MarginProperty, Thickness(3));
        flaeche->SetValue(Border::CornerRadiusProperty, CornerRadius(4));
        k.Binde<Pinselwert>(
            flaeche.get(), Border::BackgroundProperty,
            [](Control& c) -> Pinselwert {
              const bool an = c.GetValue(UIElement::IsEnabledProperty);
              const auto* b = dynamic_cast<const ButtonBase*>(&c);
              // Pressed is tested before hover, as a pressed button normally has the pointer over
              // it as well. Both need the button to be enabled; a disabled one goes straight to
              // the resting brush.
              if (an && b && b->get_IsPressed()) return Pinsel(c, T().ZeileGewaehltUeber);
              if (an && c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property())) return Pinsel(c, T().ZeileUeber);
              return Border::Trefferpinsel();
            },
            t.DatumsUebergang, t.KlappknopfZustaende);
        auto bild = std::make_shared<PathIcon>();
        bild->SetValue(FrameworkElement::WidthProperty, 16.0);
        bild->SetValue(FrameworkElement::HeightProperty, 16.0);
        bild->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
        bild->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        // The symbol is looked up when the value is computed and not when the template is made, so
        // a theme can bring its own shape.
        k.Binde<graphics::GeometryPtr>(bild.get(), PathIcon::DataProperty, [symbol, ersatz](Control& c) {
          RessourcenWert<const graphics::PathGeometry> form;
          // Both conditions are needed: the key may be missing, or it may be present with an empty
          // pointer. In either case the replacement shape is drawn.
          if (fluent::Suche(c, symbol, form) && form) return graphics::GeometryPtr(form);
          return ersatz;
        });
        k.Binde<Pinselwert>(
            bild.get(), Control::ForegroundProperty,
            [](Control& c) {
              return Pinsel(c, c.GetValue(UIElement::IsEnabledProperty) ? F().TextSekundaer : F().TextAus);
            },
            nullptr, {UIElement::IsEnabledProperty});
        auto wurzel = std::make_shared<Grid>();
        wurzel->get_Children().Add(flaeche.get());
        wurzel->get_Children().Add(bild.get());
        return wurzel;
      });
}

// Builds the bar for both directions. Orientation is read in the bindings and not here, so a bar
// that is turned later rearranges itself without a new template.
std::shared_ptr<FrameworkElement> FluentVorlagen::Leiste(VorlagenKontext& k) {
  const FluentTabelle& t = Tabelle();
  const auto dicke = [](const Control& c) { return Groesse(c, M().Leistendicke, 12); };
  const auto senkrecht = [](const Control& c) {
    return c.GetValue(ScrollBar::OrientationProperty) == Orientation::Vertical;
  };
  const auto zeiger = ZeigerDarueber();
  // One list for the bindings below. Some of them read just a part of it and are then recomputed
  // once more than needed, with the same result.
  const Eigenschaftsliste d = {zeiger, ScrollBar::OrientationProperty, UIElement::IsEnabledProperty};

  auto bahn = ScrollBar::Bahn(&k);
  // The track may come without a thumb; the bindings are then skipped.
  if (const auto& griff = bahn->get_Thumb()) {
    k.Binde<Thickness>(
        griff.get(), FrameworkElement::MarginProperty,
        [=](Control& c) {
          const bool ueber = c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property());
          const double g = ueber ? Groesse(c, M().GriffdickeUeber, 8) : Groesse(c, M().Griffdicke, 6);
          // The thumb gets its thickness indirectly, from the margin on both sides. With a bar of
          // 12 and a thumb of 6 the margin is 3; under the pointer a thumb of 8 leaves 2, so it
          // grows evenly from the centre. The limit of 0 keeps a thumb thicker than the bar from
          // producing a negative margin.
          const double m = std::max(0.0, (dicke(c) - g) / 2);
          return senkrecht(c) ? Thickness(m, 0, m, 0) : Thickness(0, m, 0, m);
        },
        nullptr, d);
    k.Binde<Visibility>(
        griff.get(), Visual::VisibilityProperty,
        [](Control& c) {
          // Hidden keeps the thumb's place in the layout, where Collapsed would give it up.
          return c.GetValue(UIElement::IsEnabledProperty) ? Visibility::Visible : Visibility::Hidden;
        },
        nullptr, d);
  }
  auto zurueck = k.Teil(u"PART_ZeileZurueck", Pfeil(k, false));
  auto vor = k.Teil(u"PART_ZeileVor", Pfeil(k, true));
  // Back goes to the top or left end and forward to the bottom or right, following the
  // orientation.
  k.Binde<Dock>(
      zurueck.get(), DockPanel::DockProperty, [=](Control& c) { return senkrecht(c) ? Dock::Top : Dock::Left; },
      nullptr, d);
  k.Binde<Dock>(
      vor.get(), DockPanel::DockProperty, [=](Control& c) { return senkrecht(c) ? Dock::Bottom : Dock::Right; },
      nullptr, d);
  // The two arrows come before the track, so they take their ends first and the track gets what is
  // left between them.
  auto reihe = std::make_shared<DockPanel>();
  reihe->get_Children().Add(zurueck.get());
  reihe->get_Children().Add(vor.get());
  reihe->get_Children().Add(bahn.get());

  auto rahmen = std::make_shared<Border>();
  rahmen->set_Child(reihe);
  k.Binde<Pinselwert>(
      rahmen.get(), Border::BackgroundProperty,
      [](Control& c) {
        const bool ueber = c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property());
        // At rest, and always when disabled, the bar has no ground of its own and just the thumb
        // is seen.
        return ueber && c.GetValue(UIElement::IsEnabledProperty) ? Pinsel(c, F().LeisteFlaeche) : nullptr;
      },
      t.FlaechenUebergang, d);
  // Half the thickness rounds the ends completely: a bar of 12 gets a radius of 6.
  k.Binde<CornerRadius>(rahmen.get(), Border::CornerRadiusProperty,
                        [=](Control& c) { return CornerRadius(dicke(c) / 2); });
  // Fixes the size across the bar and leaves the length open: a vertical bar is 12 wide with
  // automatic height, a horizontal one the other way round.
  k.Binde<double>(
      rahmen.get(), FrameworkElement::WidthProperty, [=](Control& c) { return senkrecht(c) ? dicke(c) : Auto; },
      nullptr, d);
  k.Binde<double>(
      rahmen.get(), FrameworkElement::HeightProperty, [=](Control& c) { return senkrecht(c) ? Auto : dicke(c); },
      nullptr, d);
  return rahmen;
}

// Makes one arrow button for Leiste(), which registers it as a part and docks it. vor tells
// forward from back; the direction of the glyph also depends on the orientation and is therefore
// bound.
std::shared_ptr<FrameworkElement> FluentVorlagen::Pfeil(VorlagenKontext& k, bool vor) {
  const auto dicke = [](Control& c) { return Groesse(c, M().Leistendicke, 12); };
  const auto senkrecht = [](const Control& c) {
    return c.GetValue(ScrollBar::OrientationProperty) == Orientation::Vertical;
  };
  auto knopf = ScrollBar::Schaltflaeche();
  // Replaces the usual button look by the plain content template, so the arrow has no fill states,
  // edge or focus frame.
  knopf->SetValue(Control::TemplateProperty, Tabelle().ContentControlVorlage);
  auto glyphe = std::make_shared<FluentGlyphe>();
  k.Binde<double>(glyphe.get(), FrameworkElement::WidthProperty, dicke);
  k.Binde<double>(glyphe.get(), FrameworkElement::HeightProperty, dicke);
  k.Binde<GlyphenForm>(
      glyphe.get(), FluentGlyphe::FormProperty,
      [=](Control& c) {
        if (senkrecht(c)) return vor ? GlyphenForm::PfeilUnten : GlyphenForm::PfeilOben;
        return vor ? GlyphenForm::PfeilRechts : GlyphenForm::PfeilLinks;
      },
      nullptr, {ScrollBar::OrientationProperty});
  k.Binde<Pinselwert>(glyphe.get(), FluentGlyphe::FuellungProperty,
                      [](Control& c) { return Pinsel(c, F().TextSekundaer); });
  // The glyph is moved into the content, after which glyphe is empty. Its bindings therefore have
  // to be made above this line.
  knopf->set_Content(Wert(std::move(glyphe)));
  // The glyph is bound by this template, so it must hang below the root before the build
  // ends: the button shows its content now rather than at the first layout.
  knopf->ApplyTemplate();
  // The size does not matter here; the measuring pass is what makes the presenter take up its
  // content. It has to follow set_Content and ApplyTemplate, since before them there is nothing to
  // take up.
  knopf->Measure(0, 0);
  k.Binde<Visibility>(
      knopf.get(), Visual::VisibilityProperty,
      [](Control& c) {
        const bool ueber = c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property());
        // Hidden and not Collapsed: the arrows keep their space while the pointer is away, so the
        // track does not change length and the thumb does not jump on hover.
        return ueber && c.GetValue(UIElement::IsEnabledProperty) ? Visibility::Visible : Visibility::Hidden;
      },
      nullptr, {ZeigerDarueber(), UIElement::IsEnabledProperty});
  // The reverse of the bar's own size bindings: the arrow is fixed along the bar and open across
  // it. In a vertical bar of 12 it is 12 high and takes the width it is given.
  k.Binde<double>(
      knopf.get(), FrameworkElement::WidthProperty, [=](Control& c) { return senkrecht(c) ? Auto : dicke(c); },
      nullptr, {ScrollBar::OrientationProperty});
  k.Binde<double>(
      knopf.get(), FrameworkElement::HeightProperty, [=](Control& c) { return senkrecht(c) ? dicke(c) : Auto; },
      nullptr, {ScrollBar::OrientationProperty});
  return knopf;
}

}  // namespace ostrel::ui
