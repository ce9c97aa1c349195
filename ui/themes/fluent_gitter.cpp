/*
 * Builds, once per process, a table holding the styles of the grid, its column headers and its
 * rows, and registers those three styles with a theme. The header's template is a Grid of four
 * overlapping layers: state surface, content, sort glyph and divider. What depends on state is
 * bound to functions that read the header, and the property list given with a binding names the
 * changes that make it run again. The table holds the template and the template's builder reads
 * the table, so the builder may only run once the table is complete.
 */
#include "ui/themes/fluent_gitter.h"

#include <algorithm>

#include "ui/controls/border.h"
#include "ui/controls/button_base.h"
#include "ui/controls/items/data_grid.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/core/trigger.h"
#include "ui/layout/grid.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent_listen_intern.h"

namespace ostrel::ui {

namespace {

using namespace fluent;

// False for a control that is no ButtonBase, so the value functions below can pass whatever
// control they are given.
bool Gedrueckt(const Control& c) {
  const auto* b = dynamic_cast<const ButtonBase*>(&c);
  return b && b->get_IsPressed();
}
// Empty for an unsorted column; the content padding, the glyph's shape and its visibility all hang
// on that one test.
std::optional<ListSortDirection> Sortierung(const Control& c) {
  return c.GetValue(DataGridColumnHeader::SortDirectionPropertyKey->get_Property());
}

// The template goes into the table before the header style that takes it. Its lambda only defers
// the call to Kopf: running Kopf in here would ask for the table while its static is still being
// initialised.
FluentGitterTabelle Baue() {
  FluentGitterTabelle t;
  t.GitterUebergang = Blende83();
  // Foreground belongs in this list because an inactive header's text falls back to the header's
  // own Foreground; without it a later change of that property would not reach the content.
  t.KopfZustaende = {UIElement::IsEnabledProperty, UIElement::IsPointerOverPropertyKey->get_Property(),
                     ButtonBase::IsPressedProperty, Control::ForegroundProperty};
  t.DataGridColumnHeaderVorlage = ControlTemplate::Fuer<DataGridColumnHeader>(
      [](DataGridColumnHeader&, VorlagenKontext& k) { return FluentGitter::Kopf(k); });
  {
    auto s = std::make_shared<Style>(&DataGrid::KlassenTyp());
    s->Setze(Control::BackgroundProperty, T().GitterFlaeche)
        .Setze(Control::BorderBrushProperty, T().Trennlinie)
        .Setze(Control::BorderThicknessProperty, Thickness(1))
        .Setze(Control::CornerRadiusProperty, M().ZeileRadius)
        .Setze(Control::ForegroundProperty, F().TextPrimaer);
    t.DataGridStil = s;
  }
  {
    auto s = std::make_shared<Style>(&DataGridColumnHeader::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.DataGridColumnHeaderVorlage)
        .Setze(Control::ForegroundProperty, T().GitterKopfText)
        .Setze(Control::FontWeightProperty, 600)
        .Setze(FrameworkElement::MinHeightProperty, M().GitterKopfHoehe)
        .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch)
        .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Stretch)
        .Setze(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Left)
        .Setze(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
    t.DataGridColumnHeaderStil = s;
  }
  {
    auto s = std::make_shared<Style>(&DataGridRow::KlassenTyp());
    auto wahl = std::make_shared<Trigger>();
    // Selection changes only the text brush in this style; it sets no fill for the row.
    wahl->Und(DataGridRow::IsSelectedPropertyKey->get_Property(), true).Setze(Control::ForegroundProperty, T().ZeileGewaehltText);
    s->get_Triggers().Add(wahl);
    t.DataGridRowStil = s;
  }
  return t;
}

}  // namespace

const FluentGitterTabelle& FluentGitter::Tabelle() {
  // A function-local static is initialised once even when several threads get here first, and the
  // reference stays good afterwards.
  static const FluentGitterTabelle tabelle = Baue();
  return tabelle;
}

void FluentGitter::Trage(Theme& theme) {
  const FluentGitterTabelle& t = Tabelle();
  theme.SetzeStil(&DataGrid::KlassenTyp(), t.DataGridStil);
  theme.SetzeStil(&DataGridColumnHeader::KlassenTyp(), t.DataGridColumnHeaderStil);
  theme.SetzeStil(&DataGridRow::KlassenTyp(), t.DataGridRowStil);
}

// Disabled beats both other states. Pressed counts on its own, so a press that outlasts the hover
// keeps the text active.
bool FluentGitter::Aktiv(const Control& kopf) {
  return An(kopf) && (kopf.GetValue(UIElement::IsPointerOverPropertyKey->get_Property()) || Gedrueckt(kopf));
}

std::shared_ptr<FrameworkElement> FluentGitter::Kopf(VorlagenKontext& k) {
  const FluentGitterTabelle& t = Tabelle();
  const auto* sortierung = DataGridColumnHeader::SortDirectionPropertyKey->get_Property();
  auto flaeche = k.Teil(u"PART_Flaeche", std::make_shared<Border>());
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BackgroundProperty,
      [](Control& c) {
        // Pressed is tested before the pointer because a pressed header is usually under the
        // pointer too, and the hover brush would otherwise win.
        if (An(c) && Gedrueckt(c)) return Pinsel(c, T().GitterKopfGedrueckt);
        if (An(c) && c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property())) return Pinsel(c, T().GitterKopfUeber);
        return ListBoxItem::Trefferpinsel();
      },
      t.GitterUebergang, t.KopfZustaende);

  auto darsteller = ContentControl::Darsteller(&k);
  k.Binde<Pinselwert>(
      darsteller.get(), Control::ForegroundProperty,
      [](Control& c) { return Aktiv(c) ? Pinsel(c, T().ZeileFokusText) : c.GetValue(Control::ForegroundProperty); },
      t.GitterUebergang, t.KopfZustaende);
  auto box = std::make_shared<Border>();
  box->set_Child(darsteller);
  // A sorted column keeps 20 free on the right: the glyph's width of 12 plus its largest margin of
  // 8. Text therefore ends before the chevron, and an unsorted column gives the space back.
  k.Binde<Thickness>(
      box.get(), Border::PaddingProperty,
      [](Control& c) { return Sortierung(c) ? Thickness(0, 0, 20, 0) : Thickness(0); }, nullptr, {sortierung});

  auto glyphe = std::make_shared<PathIcon>();
  glyphe->SetValue(FrameworkElement::WidthProperty, 12.0);
  glyphe->SetValue(FrameworkElement::HeightProperty, 12.0);
  glyphe->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Right);
  glyphe->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  glyphe->SetValue(Visual::IsHitTestVisibleProperty, false);
  // The glyph follows the header's right padding up to 8: a padding of 5 gives 5, one of 12 gives
  // 8. A larger margin would push it into the content, which leaves only 20.
  k.Binde<Thickness>(
      glyphe.get(), FrameworkElement::MarginProperty,
      [](Control& c) { return Thickness(0, 0, std::min(c.GetValue(Control::PaddingProperty).Right, 8.0), 0); }, nullptr,
      {Control::PaddingProperty});
  k.Binde<graphics::GeometryPtr>(
      glyphe.get(), PathIcon::DataProperty,
      [](Control& c) -> graphics::GeometryPtr {
        const auto s = Sortierung(c);
        if (!s) return nullptr;
        return *s == ListSortDirection::Ascending ? Symbole::ChevronOben() : Symbole::ChevronUnten();
      },
      nullptr, {sortierung});
  k.Binde<Visibility>(
      glyphe.get(), Visual::VisibilityProperty,
      [](Control& c) { return Sortierung(c) ? Visibility::Visible : Visibility::Collapsed; }, nullptr, {sortierung});

  auto trenner = std::make_shared<Border>();
  trenner->SetValue(FrameworkElement::WidthProperty, 1.0);
  trenner->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Right);
  trenner->SetValue(FrameworkElement::MarginProperty, Thickness(0, 6, 0, 6));
  trenner->SetValue(Visual::IsHitTestVisibleProperty, false);
  // No state list here, since the divider's brush does not depend on the header's state.
  k.Binde<Pinselwert>(trenner.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().GitterLinie); });

  auto wurzel = std::make_shared<Grid>();
  // The layers share one cell, so this order puts the surface at the back and the divider in
  // front.
  wurzel->get_Children().Add(flaeche.get());
  wurzel->get_Children().Add(box.get());
  wurzel->get_Children().Add(glyphe.get());
  wurzel->get_Children().Add(trenner.get());
  return wurzel;
}

}  // namespace ostrel::ui
