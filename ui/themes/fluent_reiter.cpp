// Headed controls: the tab header with its selection mark, the expander card and the
// group box.
#include <limits>

#include "ui/controls/border.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/tab_control.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_listen.h"
#include "ui/themes/fluent_listen_intern.h"

namespace ostrel::ui {

namespace {

using namespace fluent;

// The mark's thickness, 3 without a resource. A theme that sets 0 switches the selected tab from a
// mark to a filled surface.
double Strich(const Control& c) { return Groesse(c, M().ReiterStrich, 3); }
// A mark width of 0 means the mark runs along the whole edge: `Laenge` then gives no fixed length
// and the alignments below stretch it.
bool MarkeOhneBreite(const Control& c) { return Groesse(c, M().MarkeBreite, 3) == 0; }
TabStripPlacement Lage(const Control& c) { return c.GetValue(TabItem::TabStripPlacementProperty); }

// Only `Up` counts as upwards; any other direction is laid out as opening downwards.
bool Oben(const Control& c) { return c.GetValue(Expander::ExpandDirectionProperty) == ExpandDirection::Up; }
bool Offen(const Control& c) { return c.GetValue(Expander::IsExpandedProperty); }

}  // namespace

bool FluentListen::Reiter::Senkrecht(const Control& item) {
  const TabStripPlacement p = Lage(item);
  return p == TabStripPlacement::Left || p == TabStripPlacement::Right;
}

// The resources are named for an upright mark, so `MarkeHoehe` (16 by default) is the length along
// the edge, also for a strip at the top, where it becomes the mark's width.
double FluentListen::Reiter::Laenge(const Control& item) {
  if (MarkeOhneBreite(item)) return std::numeric_limits<double>::quiet_NaN();
  return Groesse(item, M().MarkeHoehe, 16);
}

std::shared_ptr<FrameworkElement> FluentListen::Reiter::Baue(VorlagenKontext& k) {
  const FluentListenTabelle& t = Tabelle();
  // The states shared by surface, header text and mark visibility. The mark's size and alignment
  // depend on the strip's side instead and list `lage`.
  const Eigenschaftsliste zustaende = {UIElement::IsPointerOverPropertyKey->get_Property(), Selector::IsSelectedProperty,
                                       UIElement::IsEnabledProperty};
  const auto* lage = TabItem::TabStripPlacementProperty;

  auto flaeche = std::make_shared<Border>();
  k.Binde<CornerRadius>(flaeche.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BackgroundProperty,
      [](Control& c) {
        // Asked before the highlight, so a selected tab under the pointer keeps `ZeileGewaehlt`
        // when there is no mark. With a mark, selection leaves the surface alone and the pointer
        // alone decides. Disabled tabs pass both tests by and take `Trefferpinsel`.
        if (An(c) && Gewaehlt(c) && Strich(c) == 0) return Pinsel(c, T().ZeileGewaehlt);
        if (An(c) && Hervorgehoben(c)) return Pinsel(c, T().ZeileUeber);
        return ListBoxItem::Trefferpinsel();
      },
      t.ListenUebergang, zustaende);

  auto kopf = HeaderedContentControl::Kopfdarsteller(&k);
  k.Binde<Thickness>(kopf.get(), FrameworkElement::MarginProperty, Control::PaddingProperty);
  k.Binde<Pinselwert>(
      kopf.get(), Control::ForegroundProperty,
      [](Control& c) {
        if (!An(c)) return Pinsel(c, F().TextAus);
        // Follows the surface: `ZeileGewaehltText` is used exactly when the selected surface is
        // filled, otherwise the text stands on the plain surface and takes `TextPrimaer`.
        if (Gewaehlt(c)) return Pinsel(c, Strich(c) == 0 ? T().ZeileGewaehltText : F().TextPrimaer);
        return Pinsel(c, F().TextSekundaer);
      },
      t.ListenUebergang, zustaende);

  auto marke = std::make_shared<Border>();
  // Height and width swap roles with the strip's side. With the defaults, a strip at the top gives
  // a mark 16 wide and 3 high, one at the left a mark 3 wide and 16 high.
  k.Binde<double>(
      marke.get(), FrameworkElement::HeightProperty,
      [](Control& c) { return Senkrecht(c) ? Laenge(c) : Strich(c); }, nullptr, {lage});
  k.Binde<double>(
      marke.get(), FrameworkElement::WidthProperty, [](Control& c) { return Senkrecht(c) ? Strich(c) : Laenge(c); },
      nullptr, {lage});
  // Half the thickness rounds the ends fully: 1.5 for a thickness of 3.
  k.Binde<CornerRadius>(marke.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return CornerRadius(Strich(c) * 0.5); });
  k.Binde<HorizontalAlignment>(
      marke.get(), FrameworkElement::HorizontalAlignmentProperty,
      [](Control& c) {
        switch (Lage(c)) {
          case TabStripPlacement::Left: return HorizontalAlignment::Left;
          case TabStripPlacement::Right: return HorizontalAlignment::Right;
          default: return MarkeOhneBreite(c) ? HorizontalAlignment::Stretch : HorizontalAlignment::Center;
        }
      },
      nullptr, {lage});
  k.Binde<VerticalAlignment>(
      marke.get(), FrameworkElement::VerticalAlignmentProperty,
      [](Control& c) {
        switch (Lage(c)) {
          // With the strip at the top the content lies below, so the mark sits at the tab's bottom
          // edge; a strip at the bottom mirrors this. For the upright strips this is the direction
          // along the edge, where the mark is centred, or stretched when it has no fixed length.
          case TabStripPlacement::Top: return VerticalAlignment::Bottom;
          case TabStripPlacement::Bottom: return VerticalAlignment::Top;
          default: return MarkeOhneBreite(c) ? VerticalAlignment::Stretch : VerticalAlignment::Center;
        }
      },
      nullptr, {lage});
  k.Binde<Pinselwert>(marke.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, F().Akzent); });
  k.Binde<Visibility>(
      marke.get(), Visual::VisibilityProperty,
      [](Control& c) { return Gewaehlt(c) && Strich(c) != 0 ? Visibility::Visible : Visibility::Hidden; }, nullptr,
      zustaende);

  auto fokus = FluentVorlagen::Fokusrahmen(k);
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(flaeche.get());
  wurzel->get_Children().Add(kopf.get());
  wurzel->get_Children().Add(marke.get());
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

std::shared_ptr<FrameworkElement> FluentListen::Karte(VorlagenKontext& k) {
  const Eigenschaftsliste zustaende = {Expander::IsExpandedProperty, Expander::ExpandDirectionProperty};
  auto pfeil = std::make_shared<FluentGlyphe>();
  pfeil->SetValue(FrameworkElement::WidthProperty, 12.0);
  pfeil->SetValue(FrameworkElement::HeightProperty, 12.0);
  pfeil->SetValue(FrameworkElement::MarginProperty, Thickness(16, 0, 0, 0));
  pfeil->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  pfeil->SetValue(DockPanel::DockProperty, Dock::Right);
  // Closed and opening downwards compares false with false and points down; once open it points
  // up. For an expander opening upwards it is the reverse: up while closed, down while open.
  k.Binde<GlyphenForm>(
      pfeil.get(), FluentGlyphe::FormProperty,
      [](Control& c) {
        // Opening upwards turns the chevron round.
        return Offen(c) != Oben(c) ? GlyphenForm::PfeilOben : GlyphenForm::PfeilUnten;
      },
      nullptr, zustaende);
  k.Binde<Pinselwert>(pfeil.get(), FluentGlyphe::FuellungProperty, [](Control& c) { return Pinsel(c, F().TextSekundaer); });

  auto reihe = std::make_shared<DockPanel>();
  // Added ahead of the header so that the arrow takes its strip at the right first and the header
  // fills the rest.
  reihe->get_Children().Add(pfeil.get());
  auto kopf = HeaderedContentControl::Kopfdarsteller(&k);
  kopf->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  reihe->get_Children().Add(kopf.get());

  auto zeile = k.Teil(u"PART_Kopfzeile", std::make_shared<Border>());
  zeile->SetValue(FrameworkElement::MinHeightProperty, 48.0);
  zeile->SetValue(Border::PaddingProperty, Thickness(16, 0, 16, 0));
  zeile->set_Child(reihe);
  k.Binde<Pinselwert>(zeile.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k.Binde<Pinselwert>(zeile.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k.Binde<Thickness>(zeile.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k.Binde<CornerRadius>(
      zeile.get(), Border::CornerRadiusProperty,
      [](Control& c) {
        // A closed card is the header row alone and shows the control's own radius on all corners.
        // Once open, the two corners touching the content become square and the outer two get a
        // fixed 4, whatever the control's radius is. The control's radius is in the list below
        // because of the closed case.
        if (!Offen(c)) return c.GetValue(Control::CornerRadiusProperty);
        return Oben(c) ? CornerRadius(0, 0, 4, 4) : CornerRadius(4, 4, 0, 0);
      },
      nullptr, {Expander::IsExpandedProperty, Expander::ExpandDirectionProperty, Control::CornerRadiusProperty});
  // Opening upwards puts the header row at the bottom, which leaves the space above it to the
  // content.
  k.Binde<Dock>(
      zeile.get(), DockPanel::DockProperty, [](Control& c) { return Oben(c) ? Dock::Bottom : Dock::Top; }, nullptr,
      zustaende);

  auto inhalt = std::make_shared<Border>();
  inhalt->set_Child(ContentControl::Darsteller(&k));
  k.Binde<Pinselwert>(inhalt.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, F().AltFlaeche); });
  k.Binde<Pinselwert>(inhalt.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  // The side that meets the header row has no line, since the row brings its own border and the
  // seam would otherwise be drawn twice. Opening downwards that is the top: 1, 0, 1, 1.
  k.Binde<Thickness>(
      inhalt.get(), Border::BorderThicknessProperty,
      [](Control& c) { return Oben(c) ? Thickness(1, 1, 1, 0) : Thickness(1, 0, 1, 1); }, nullptr, zustaende);
  k.Binde<CornerRadius>(
      inhalt.get(), Border::CornerRadiusProperty,
      [](Control& c) { return Oben(c) ? CornerRadius(4, 4, 0, 0) : CornerRadius(0, 0, 4, 4); }, nullptr, zustaende);
  // Collapsed rather than Hidden, so a closed card takes up no more room than its header row.
  k.Binde<Visibility>(
      inhalt.get(), Visual::VisibilityProperty,
      [](Control& c) { return Offen(c) ? Visibility::Visible : Visibility::Collapsed; }, nullptr, zustaende);

  auto wurzel = std::make_shared<DockPanel>();
  // The header row must go in first: it is docked to its side, and the content, added last without
  // a side, takes what is left.
  wurzel->get_Children().Add(zeile.get());
  wurzel->get_Children().Add(inhalt.get());
  return wurzel;
}

std::shared_ptr<FrameworkElement> FluentListen::Gruppe(VorlagenKontext& k) {
  auto panel = GroupBox::Aufbau(&k);
  // Relies on `GroupBox::Aufbau` putting the header at index 0; if that order changes, the weight
  // lands on another element. The 600 is set on the element and does not follow the control.
  panel->get_Children().get_Item(0)->SetValue(Control::FontWeightProperty, 600);
  return panel;
}

}  // namespace ostrel::ui
