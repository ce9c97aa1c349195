// The list family's table, its styles and the item row shared by list and tree items.
#include "ui/themes/fluent_listen.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/border.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/items/tree_view.h"
#include "ui/controls/toggle_button.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/layout/grid.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_listen_intern.h"

namespace ostrel::ui {

namespace {

using namespace fluent;

const OstrelProperty<>* ZeigerDarueber() { return UIElement::IsPointerOverPropertyKey->get_Property(); }

double Kappe(double x) { return std::min(x, 1000.0); }

// Adapts a builder that needs only the context to ControlTemplate::Fuer, which passes the typed
// control as well. The builder is captured by value because the template outlives this call, and
// the spelled-out return type lets a builder return a pointer to a derived element.
template <class T, class F>
ControlTemplatePtr Vorlage(F baue) {
  return ControlTemplate::Fuer<T>([baue](T&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return baue(k); });
}

template <class F>
StylePtr Stil(const Typ& typ, F fuelle) {
  auto s = std::make_shared<Style>(&typ);
  fuelle(*s);
  return s;
}

// Fills the table from top to bottom, and the order counts: state lists and templates first, then
// the styles, because a style takes its template pointer while it is being filled. A template
// moved below its style would leave that style with an empty pointer. Seven types get a template
// here; the styles for ListBox, TreeView, TabControl, Menu, ContextMenu and Separator set none.
FluentListenTabelle Baue() {
  FluentListenTabelle t;
  const auto an = UIElement::IsEnabledProperty;
  t.ListenUebergang = Blende83();
  t.EintragZustaende = {ZeigerDarueber(),
                        UIElement::IsFocusedPropertyKey->get_Property(),
                        an,
                        Selector::IsSelectedProperty,
                        ComboBoxItem::IsHighlightedProperty,
                        TreeViewItem::IsSelectedPropertyKey->get_Property(),
                        MenuItem::IsSubmenuOpenProperty};
  // Zeilentext and AufAkzent depend on these. Foreground is included because Zeilentext returns it
  // for rows that are not selected; pointer over is left out because it changes the surface and
  // not the text.
  t.EintragTextZustaende = {an, Selector::IsSelectedProperty, TreeViewItem::IsSelectedPropertyKey->get_Property(),
                            Control::ForegroundProperty, ComboBoxItem::IsHighlightedProperty};
  // ListBoxItem builds its content row first, with the same context, and Eintrag then adds
  // surface, marker and focus frame. Tree items reach the same Eintrag through Baumeintrag.
  t.ListBoxItemVorlage = Vorlage<ListBoxItem>(
      [](VorlagenKontext& k) { return FluentListen::Eintrag(k, ListBoxItem::Zeile(&k)); });
  t.TreeViewItemVorlage = Vorlage<TreeViewItem>(&FluentListen::Baumeintrag);
  t.ComboBoxVorlage = Vorlage<ComboBox>(&FluentListen::Klappfeld);
  t.TabItemVorlage = Vorlage<TabItem>(&FluentListen::Reiter::Baue);
  t.ExpanderKartenVorlage = Vorlage<Expander>(&FluentListen::Karte);
  t.GroupBoxVorlage = Vorlage<GroupBox>(&FluentListen::Gruppe);
  t.MenuItemVorlage = Vorlage<MenuItem>(&FluentListen::MenueEintrag);
  t.ListBoxStil = Stil(ListBox::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::ForegroundProperty, F().TextPrimaer)
      .Setze(Control::PaddingProperty, Thickness(0, 2, 0, 2));
  });
  t.ListBoxItemStil = Stil(ListBoxItem::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::TemplateProperty, t.ListBoxItemVorlage)
      .Setze(Control::PaddingProperty, M().ZeileAbstand)
      .Setze(Control::CornerRadiusProperty, M().ZeileRadius)
      .Setze(FrameworkElement::MinHeightProperty, M().ZeileHoehe)
      .Setze(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Left)
      .Setze(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
  });
  // Left alignment sizes the field to its content instead of stretching it, and the minimum width
  // of 64 keeps an empty one from shrinking to its arrow and padding.
  t.ComboBoxStil = Stil(ComboBox::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::TemplateProperty, t.ComboBoxVorlage)
      .Setze(Control::BackgroundProperty, F().Flaeche)
      .Setze(Control::ForegroundProperty, F().TextPrimaer)
      .Setze(Control::PaddingProperty, M().Innenabstand)
      .Setze(Control::CornerRadiusProperty, M().Eckenradius)
      .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
      .Setze(FrameworkElement::MinHeightProperty, M().Schaltflaechenhoehe)
      .Setze(FrameworkElement::MinWidthProperty, 64.0)
      .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
      .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center)
      .Setze(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Left)
      .Setze(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
  });
  t.TreeViewStil = Stil(TreeView::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::ForegroundProperty, F().TextPrimaer)
      .Setze(TreeView::EinrueckungProperty, M().Einrueckung)
      .Setze(Control::PaddingProperty, Thickness(0, 2, 0, 2));
  });
  t.TreeViewItemStil = Stil(TreeViewItem::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::TemplateProperty, t.TreeViewItemVorlage)
      .Setze(Control::PaddingProperty, M().BaumAbstand)
      .Setze(Control::CornerRadiusProperty, M().ZeileRadius)
      .Setze(FrameworkElement::MinHeightProperty, M().ZeileHoehe)
      .Setze(Control::VerticalContentAlignmentProperty, VerticalAlignment::Center);
  });
  t.TabControlStil = Stil(TabControl::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::BackgroundProperty, F().Flaeche)
      .Setze(Control::BorderBrushProperty, T().Trennlinie)
      .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
      .Setze(Control::CornerRadiusProperty, CornerRadius(4))
      .Setze(Control::PaddingProperty, Thickness(12, 12, 12, 12))
      .Setze(Control::ForegroundProperty, F().TextPrimaer);
  });
  t.TabItemStil = Stil(TabItem::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::TemplateProperty, t.TabItemVorlage)
      .Setze(Control::PaddingProperty, Thickness(12, 6, 12, 9))
      .Setze(Control::CornerRadiusProperty, M().ZeileRadius)
      .Setze(FrameworkElement::MinHeightProperty, M().ReiterHoehe);
  });
  t.ExpanderStil = Stil(Expander::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::TemplateProperty, t.ExpanderKartenVorlage)
      .Setze(Control::BackgroundProperty, F().Flaeche)
      .Setze(Control::BorderBrushProperty, F().Rand)
      .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
      .Setze(Control::CornerRadiusProperty, CornerRadius(4))
      .Setze(Control::PaddingProperty, Thickness(16, 16, 16, 16))
      .Setze(Control::ForegroundProperty, F().TextPrimaer);
  });
  t.GroupBoxStil = Stil(GroupBox::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::TemplateProperty, t.GroupBoxVorlage)
      .Setze(Control::BorderBrushProperty, T().Trennlinie)
      .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
      .Setze(Control::CornerRadiusProperty, CornerRadius(4))
      .Setze(Control::PaddingProperty, Thickness(12, 12, 12, 12))
      .Setze(Control::ForegroundProperty, F().TextPrimaer);
  });
  t.MenuStil = Stil(Menu::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::ForegroundProperty, F().TextPrimaer).Setze(Control::PaddingProperty, Thickness(4, 2, 4, 2));
  });
  t.ContextMenuStil = Stil(ContextMenu::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::BackgroundProperty, T().KlappFlaeche)
      .Setze(Control::BorderBrushProperty, T().KlappRand)
      .Setze(Control::BorderThicknessProperty, Thickness(1, 1, 1, 1))
      .Setze(Control::CornerRadiusProperty, M().KlappRadius)
      .Setze(Control::PaddingProperty, M().KlappAbstand)
      .Setze(FrameworkElement::MinWidthProperty, 120.0)
      .Setze(Control::ForegroundProperty, F().TextPrimaer);
  });
  t.MenuItemStil = Stil(MenuItem::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::TemplateProperty, t.MenuItemVorlage)
      .Setze(Control::PaddingProperty, M().MenueAbstand)
      .Setze(Control::CornerRadiusProperty, M().ZeileRadius)
      .Setze(Control::ForegroundProperty, F().TextPrimaer);
  });
  t.SeparatorStil = Stil(Separator::KlassenTyp(), [&](Style& s) {
    s.Setze(Control::BackgroundProperty, T().Trennlinie)
      .Setze(Control::PaddingProperty, Thickness(0, 2, 0, 2));
  });
  t.MenueZustaende = {an, UIElement::IsFocusedPropertyKey->get_Property(), MenuItem::IsSubmenuOpenProperty,
                      MenuItem::RoleProperty};
  return t;
}

// Selected, enabled and the surface shows the row colour: the row text brush.
Pinselwert Zeilentext(Control& c) {
  // Both conditions are needed: Eintrag draws no surface for a row that fails An, even a selected
  // one, so such a row must keep its normal Foreground. The selected text brush would otherwise
  // stand on a colour that is not there.
  if (An(c) && FluentListen::Gewaehlt(c)) return Pinsel(c, T().ZeileGewaehltText);
  return c.GetValue(Control::ForegroundProperty);
}

}  // namespace

const FluentListenTabelle& FluentListen::Tabelle() {
  // Built on first use and then shared: Trage, Eintrag and Baumeintrag read this one object, and
  // each theme receives the same style pointers. Code called from Baue must not come back here,
  // since re-entering the initialisation of a static local is undefined.
  static const FluentListenTabelle tabelle = Baue();
  return tabelle;
}

void FluentListen::Trage(Theme& theme) {
  const FluentListenTabelle& t = Tabelle();
  theme.SetzeStil(&ListBox::KlassenTyp(), t.ListBoxStil);
  theme.SetzeStil(&ListBoxItem::KlassenTyp(), t.ListBoxItemStil);
  theme.SetzeStil(&ComboBox::KlassenTyp(), t.ComboBoxStil);
  theme.SetzeStil(&TreeView::KlassenTyp(), t.TreeViewStil);
  theme.SetzeStil(&TreeViewItem::KlassenTyp(), t.TreeViewItemStil);
  theme.SetzeStil(&TabControl::KlassenTyp(), t.TabControlStil);
  theme.SetzeStil(&TabItem::KlassenTyp(), t.TabItemStil);
  theme.SetzeStil(&Expander::KlassenTyp(), t.ExpanderStil);
  theme.SetzeStil(&GroupBox::KlassenTyp(), t.GroupBoxStil);
  theme.SetzeStil(&Menu::KlassenTyp(), t.MenuStil);
  theme.SetzeStil(&ContextMenu::KlassenTyp(), t.ContextMenuStil);
  theme.SetzeStil(&MenuItem::KlassenTyp(), t.MenuItemStil);
  theme.SetzeStil(&Separator::KlassenTyp(), t.SeparatorStil);
}

// isfinite turns away NaN and both infinities, the comparison negative values; zero passes. An
// infinite value is therefore rejected and not cut down to 1000.
bool FluentListen::Brauchbar(double x) noexcept { return std::isfinite(x) && x >= 0; }

// A theme value counts only as a whole: one unusable corner discards all four, and the defaults a
// to d apply. A found (8, 8, 2000, 8) becomes (8, 8, 1000, 8), while (8, -1, 8, 8) gives (a, b, c,
// d). The defaults are neither checked nor limited, so the caller answers for them.
CornerRadius FluentListen::Radius(const FrameworkElement& e, const Schluessel<CornerRadius>& k, double a, double b,
                                  double c, double d) {
  CornerRadius r;
  if (fluent::Suche(e, k, r) && Brauchbar(r.TopLeft) && Brauchbar(r.TopRight) && Brauchbar(r.BottomRight) &&
      Brauchbar(r.BottomLeft))
    return CornerRadius(Kappe(r.TopLeft), Kappe(r.TopRight), Kappe(r.BottomRight), Kappe(r.BottomLeft));
  return CornerRadius(a, b, c, d);
}

// Follows the same rule as Radius, in the order left, top, right, bottom. A negative margin from
// the theme is thus refused, but a negative default passes through unchanged.
Thickness FluentListen::Abstand(const FrameworkElement& e, const Schluessel<Thickness>& k, double a, double b, double c,
                                double d) {
  Thickness r;
  if (fluent::Suche(e, k, r) && Brauchbar(r.Left) && Brauchbar(r.Top) && Brauchbar(r.Right) && Brauchbar(r.Bottom))
    return Thickness(Kappe(r.Left), Kappe(r.Top), Kappe(r.Right), Kappe(r.Bottom));
  return Thickness(a, b, c, d);
}

// Tree items have a selected flag of their own beside Selector's, and either one counts. The type
// test comes first so that the second flag is read only from a TreeViewItem.
bool FluentListen::Gewaehlt(const Control& item) {
  if (item.GetValue(Selector::IsSelectedProperty)) return true;
  return dynamic_cast<const TreeViewItem*>(&item) && item.GetValue(TreeViewItem::IsSelectedPropertyKey->get_Property());
}

// Highlighted means pointer over here; keyboard focus and the highlight flag of ComboBoxItem do
// not count.
bool FluentListen::Hervorgehoben(const Control& item) {
  return item.GetValue(UIElement::IsPointerOverPropertyKey->get_Property());
}

bool FluentListen::AufAkzent(const Control& item) {
  if (!An(item) || !Gewaehlt(item)) return false;
  const auto* zeile = dynamic_cast<const graphics::SolidColorBrush*>(Pinsel(item, T().ZeileGewaehlt).get());
  const auto akzent = Pinsel(item, F().Akzent);
  const auto* a = dynamic_cast<const graphics::SolidColorBrush*>(akzent.get());
  return zeile && a && zeile->get_Color() == a->get_Color();
}

// Stacks surface, marker, content and focus frame in one grid cell, later ones over earlier ones.
// inhalt must not be null, and its margin, background and foreground are replaced here, so values
// the caller set for these are lost. Only the surface passes ListenUebergang; marker and text pass
// no transition.
std::shared_ptr<FrameworkElement> FluentListen::Eintrag(VorlagenKontext& k, std::shared_ptr<FrameworkElement> inhalt) {
  const FluentListenTabelle& t = Tabelle();
  auto flaeche = k.Teil(u"PART_Flaeche", std::make_shared<Border>());
  flaeche->SetValue(FrameworkElement::MarginProperty, Thickness(4, 2, 4, 2));
  k.Binde<CornerRadius>(flaeche.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BackgroundProperty,
      [](Control& c) -> Pinselwert {
        if (!An(c)) return nullptr;
        // Selection ranks above the pointer: selected and pointed at gives ZeileGewaehltUeber,
        // selected alone ZeileGewaehlt, pointer alone ZeileUeber. A row at rest gets
        // ListBoxItem::Trefferpinsel() and not null; null is left to rows for which An is false.
        const bool ueber = Hervorgehoben(c);
        if (Gewaehlt(c)) return Pinsel(c, ueber ? T().ZeileGewaehltUeber : T().ZeileGewaehlt);
        return ueber ? Pinsel(c, T().ZeileUeber) : ListBoxItem::Trefferpinsel();
      },
      t.ListenUebergang, t.EintragZustaende);

  auto marke = k.Teil(u"PART_Auswahl", std::make_shared<Border>());
  marke->SetValue(FrameworkElement::MarginProperty, Thickness(4, 0, 0, 0));
  marke->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  marke->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  // One function supplies the width to three bindings so that they cannot disagree: a width of 3
  // gives a radius of 1.5 and thus fully rounded ends, and a width of 0 hides the marker even on a
  // selected row.
  const auto breite = [](Control& c) { return Groesse(c, M().MarkeBreite, 3); };
  k.Binde<double>(marke.get(), FrameworkElement::WidthProperty, breite);
  k.Binde<double>(marke.get(), FrameworkElement::HeightProperty,
                  [](Control& c) { return Groesse(c, M().MarkeHoehe, 16); });
  k.Binde<CornerRadius>(marke.get(), Border::CornerRadiusProperty,
                        [breite](Control& c) { return CornerRadius(breite(c) / 2); });
  k.Binde<Pinselwert>(marke.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().ZeileMarke); });
  k.Binde<Visibility>(
      marke.get(), Visual::VisibilityProperty,
      [breite](Control& c) { return Gewaehlt(c) && breite(c) != 0 ? Visibility::Visible : Visibility::Hidden; },
      nullptr, t.EintragZustaende);

  // The same margin as the surface puts the content exactly on it. The empty background lets the
  // surface show through, where a background brought along by inhalt would cover the hover and
  // selection colours.
  inhalt->SetValue(FrameworkElement::MarginProperty, Thickness(4, 2, 4, 2));
  inhalt->SetValue(Border::BackgroundProperty, Pinselwert());
  k.Binde<Pinselwert>(inhalt.get(), Control::ForegroundProperty, &Zeilentext, nullptr, t.EintragTextZustaende);

  auto fokus = FluentVorlagen::Fokusrahmen(k);
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(flaeche.get());
  wurzel->get_Children().Add(marke.get());
  wurzel->get_Children().Add(inhalt.get());
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

// Makes the tree's own pieces, the arrow and the framed check box, lets TreeViewItem::Zeile build
// the row from them, and passes that row to Eintrag. Tree rows therefore get their surface, marker
// and focus frame from the same code as list rows.
std::shared_ptr<FrameworkElement> FluentListen::Baumeintrag(VorlagenKontext& k) {
  const FluentListenTabelle& t = Tabelle();
  auto pfeil = std::make_shared<FluentGlyphe>();
  pfeil->SetValue(FrameworkElement::WidthProperty, 12.0);
  pfeil->SetValue(FrameworkElement::HeightProperty, 12.0);
  k.Binde<GlyphenForm>(
      pfeil.get(), FluentGlyphe::FormProperty,
      [](Control& c) {
        return c.GetValue(TreeViewItem::IsExpandedProperty) ? GlyphenForm::PfeilUnten : GlyphenForm::PfeilRechts;
      },
      nullptr, {TreeViewItem::IsExpandedProperty});
  k.Binde<Pinselwert>(pfeil.get(), FluentGlyphe::FuellungProperty, [](Control& c) { return Pinsel(c, F().TextSekundaer); });

  // The frame around the check box has an outline only while AufAkzent holds. The four bindings
  // below ask the same question and have to change together, because the margin makes up for the
  // border thickness.
  auto rahmen = TreeViewItem::Kaestchen(&k, std::make_shared<CheckBox>());
  k.Binde<Pinselwert>(
      rahmen.get(), Border::BorderBrushProperty,
      [](Control& c) { return AufAkzent(c) ? Pinsel(c, T().ZeileGewaehltText) : nullptr; }, nullptr,
      t.EintragTextZustaende);
  // For a check box 16 wide, the outlined frame takes 16 + 2 for the border, with margins of -1
  // and 3, which makes 20; the plain one takes 16 and a margin of 4, again 20. Another thickness
  // needs other margins, or the row's content would shift on selection.
  k.Binde<Thickness>(
      rahmen.get(), Border::BorderThicknessProperty, [](Control& c) { return Thickness(AufAkzent(c) ? 1 : 0); },
      nullptr, t.EintragTextZustaende);
  k.Binde<CornerRadius>(
      rahmen.get(), Border::CornerRadiusProperty, [](Control& c) { return CornerRadius(AufAkzent(c) ? 5 : 0); },
      nullptr, t.EintragTextZustaende);
  // The frame keeps its outer size when the 1-unit border is drawn.
  k.Binde<Thickness>(
      rahmen.get(), FrameworkElement::MarginProperty,
      [](Control& c) { return AufAkzent(c) ? Thickness(-1, -1, 3, -1) : Thickness(0, 0, 4, 0); }, nullptr,
      t.EintragTextZustaende);

  auto zeile = TreeViewItem::Zeile(&k, pfeil, {rahmen});
  return Eintrag(k, zeile);
}

}  // namespace ostrel::ui
