/*
 * Builds the templates and styles of the suggestion box and the search box once and hands them to
 * themes. Baue wires each template to a builder function here, so Vorschlagsbox and Suchbox
 * produce the element tree while the table holds only templates and styles. Both trees take their
 * drop-down from Klappe, which wraps the surface made by Vorschlagsflaeche. Colours, radii and the
 * suggestion border's widths are bound as functions of the control, so they come from that
 * control's theme and not from the shared table.
 */
#include "ui/themes/fluent_vorschlag.h"

#include "ui/controls/border.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/controls/popup.h"
#include "ui/layout/grid.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent_listen_intern.h"

namespace ostrel::ui {

namespace {

using namespace fluent;

std::shared_ptr<Popup> Klappe(VorlagenKontext& k) {
  auto klappe = AutoCompleteBox::Klappe(&k, FluentVorschlag::Vorschlagsflaeche(k));
  klappe->SetValue(Popup::VerticalOffsetProperty, 4.0);
  return klappe;
}

// In each block the template is stored before its style is filled, because the setter takes the
// pointer as it is at that moment; in the other order the style would carry an empty template.
FluentVorschlagTabelle Baue() {
  FluentVorschlagTabelle t;
  t.AutoCompleteBoxVorlage = ControlTemplate::Fuer<AutoCompleteBox>(
      [](AutoCompleteBox&, VorlagenKontext& k) { return FluentVorschlag::Vorschlagsbox(k); });
  {
    auto s = std::make_shared<Style>(&AutoCompleteBox::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.AutoCompleteBoxVorlage);
    t.AutoCompleteBoxStil = s;
  }
  t.SearchBoxVorlage =
      ControlTemplate::Fuer<SearchBox>([](SearchBox&, VorlagenKontext& k) { return FluentVorschlag::Suchbox(k); });
  {
    auto s = std::make_shared<Style>(&SearchBox::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.SearchBoxVorlage).Setze(FrameworkElement::MinHeightProperty, 32.0);
    t.SearchBoxStil = s;
  }
  return t;
}

}  // namespace

const FluentVorschlagTabelle& FluentVorschlag::Tabelle() {
  // A function-local static is initialised once even when several threads arrive together, and
  // later calls return the same object, so themes registered through Trage share these style
  // pointers.
  static const FluentVorschlagTabelle tabelle = Baue();
  return tabelle;
}

void FluentVorschlag::Trage(Theme& theme) {
  theme.SetzeStil(&AutoCompleteBox::KlassenTyp(), Tabelle().AutoCompleteBoxStil);
  theme.SetzeStil(&SearchBox::KlassenTyp(), Tabelle().SearchBoxStil);
}

bool FluentVorschlag::SymbolRechts(const Control& c) { return fluent::Flagge(c, M().SuchsymbolRechts, false); }

graphics::BrushPtr FluentVorschlag::SymbolFarbe(const Control& c) { return Pinsel(c, T().SuchsymbolFarbe); }

std::shared_ptr<Border> FluentVorschlag::Vorschlagsflaeche(VorlagenKontext& k) {
  auto rand = std::make_shared<Border>();
  rand->SetValue(Border::PaddingProperty, Thickness(0, 2, 0, 2));
  k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return Ecken(c, M().VorschlagEckenRadius, 8); });
  // A theme without the flag counts as having it set: the bottom edge is then 2 wide and the
  // others 1. Only an explicit false gives 1 on every side.
  k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, [](Control& c) {
    return fluent::Flagge(c, M().VorschlagSchatten, true) ? Thickness(1, 1, 1, 2) : Thickness(1);
  });
  k.Binde<Pinselwert>(rand.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().VorschlagFlaeche); });
  k.Binde<Pinselwert>(rand.get(), Border::BorderBrushProperty, [](Control& c) { return Pinsel(c, T().VorschlagRand); });
  return rand;
}

std::shared_ptr<FrameworkElement> FluentVorschlag::Vorschlagsbox(VorlagenKontext& k) {
  auto wurzel = std::make_shared<Grid>();
  auto feld = k.Teil(u"PART_TextBox", AutoCompleteBox::NeuesTextfeld(false));
  wurzel->get_Children().Add(feld.get());
  // The pointer returned by Klappe ends with this statement, so the pop-up lives on only through
  // its other owners.
  wurzel->get_Children().Add(Klappe(k).get());
  return wurzel;
}

std::shared_ptr<FrameworkElement> FluentVorschlag::Suchbox(VorlagenKontext& k) {
  auto rahmen = std::make_shared<Border>();
  rahmen->SetValue(Border::BorderThicknessProperty, Thickness(1));
  k.Binde<CornerRadius>(rahmen.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return Ecken(c, M().SuchfeldEckenRadius, 4); });
  k.Binde<Pinselwert>(rahmen.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().SuchfeldFlaeche); });
  // This brush depends on control state as well as on the theme, so the focus property is listed
  // as a dependency of the binding; without it a focus change alone would not refresh the border.
  k.Binde<Pinselwert>(
      rahmen.get(), Border::BorderBrushProperty,
      [](Control& c) { return Pinsel(c, c.GetValue(SearchBox::FeldFokussiertProperty) ? F().Akzent : T().SuchfeldRand); },
      nullptr, {SearchBox::FeldFokussiertProperty});
  auto klappe = Klappe(k);
  // Side and colour are passed as functions, not as values. No PART_TextBox is registered in this
  // function itself, so the lookup below relies on this call having run first.
  auto wurzel = SearchBox::Baue(&k, rahmen, &SymbolRechts, &SymbolFarbe, klappe);
  // With the symbol at the right nothing stands between the frame's left edge and the
  // text, which would start on the frame: the field keeps the symbol's outer distance.
  if (SymbolRechts(k.get_Control()))
    if (auto feld = std::dynamic_pointer_cast<FrameworkElement>(k.FindeTeil(u"PART_TextBox")))
      feld->SetValue(FrameworkElement::MarginProperty, Thickness(10, 0, 0, 0));
  return wurzel;
}

}  // namespace ostrel::ui
