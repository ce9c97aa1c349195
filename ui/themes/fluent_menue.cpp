// The controls that open a drop-down: the combo box, the menu item, and the bordered
// surface both put into their pop-up.
#include <vector>

#include "base/fehler.h"
#include "ui/controls/border.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/popup.h"
#include "ui/controls/text/text_block.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_listen.h"
#include "ui/themes/fluent_rand.h"
#include "ui/themes/fluent_listen_intern.h"

namespace ostrel::ui {

namespace {

using namespace fluent;

bool Fokussiert(const Control& c) { return c.GetValue(UIElement::IsFocusedPropertyKey->get_Property()); }

// An open submenu of a top-level header: the header shows as the selected row.
bool KopfOffen(const Control& c) {
  // An open submenu header inside a drop-down fails the role test; the row surface handles it in
  // its hover branch instead.
  return c.GetValue(MenuItem::IsSubmenuOpenProperty) &&
         c.GetValue(MenuItem::RoleProperty) == MenuItemRole::TopLevelHeader;
}

// The submenu surface lives in the overlay, outside the template's tree, where no template
// binding may reach. One binding on the pop-up (inside the tree) carries the surface's
// values over whenever the item's theme changes; its own value only counts the runs.
OstrelProperty<std::int32_t>* const UntermenueStand =
    OstrelProperty<>::RegisterAttached<Popup, std::int32_t>(u"FluentUntermenueStand");

// The row's surface reads the role too, which the item states do not list: a header that
// becomes top-level while its submenu is open must change its surface.
const Eigenschaftsliste& Zeilenzustaende() {
  static const Eigenschaftsliste liste = [] {
    Eigenschaftsliste l = FluentListen::Tabelle().EintragZustaende;
    l.push_back(MenuItem::RoleProperty);
    return l;
  }();
  return liste;
}

// Writes straight onto the surface the four values that `Flyout` binds for the combo box. The keys
// and defaults (radius 8, padding 0, 2, 0, 2) stand in both places, so a change to one has to be
// made in the other, or submenus and combo box drop-downs drift apart.
void Flaechenwerte(Border& rand, const Control& c) {
  rand.SetValue(Border::CornerRadiusProperty, FluentListen::Radius(c, M().KlappRadius, 8, 8, 8, 8));
  rand.SetValue(Border::PaddingProperty, FluentListen::Abstand(c, M().KlappAbstand, 0, 2, 0, 2));
  rand.SetValue(Border::BackgroundProperty, Pinsel(c, T().KlappFlaeche));
  rand.SetValue(Border::BorderBrushProperty, Pinsel(c, T().KlappRand));
}

}  // namespace

// Edge thickness and minimum width are set once and do not follow the control. The other four
// values are bindings and need a surface the template can reach, which is why the menu row builds
// its own.
std::shared_ptr<Border> FluentListen::Flyout(VorlagenKontext& k, double minBreite) {
  auto rand = std::make_shared<Border>();
  rand->SetValue(Border::BorderThicknessProperty, Thickness(1));
  rand->SetValue(FrameworkElement::MinWidthProperty, minBreite);
  k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return Radius(c, M().KlappRadius, 8, 8, 8, 8); });
  k.Binde<Thickness>(rand.get(), Border::PaddingProperty,
                     [](Control& c) { return Abstand(c, M().KlappAbstand, 0, 2, 0, 2); });
  k.Binde<Pinselwert>(rand.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().KlappFlaeche); });
  k.Binde<Pinselwert>(rand.get(), Border::BorderBrushProperty, [](Control& c) { return Pinsel(c, T().KlappRand); });
  return rand;
}

std::shared_ptr<FrameworkElement> FluentListen::Klappfeld(VorlagenKontext& k) {
  const FluentListenTabelle& t = Tabelle();
  // Names the properties the surface function below reads. `Control::BackgroundProperty` belongs
  // here because the resting state returns it; left out, a background set later would not be
  // picked up by a box at rest.
  const Eigenschaftsliste zustaende = {UIElement::IsPointerOverPropertyKey->get_Property(), UIElement::IsEnabledProperty,
                                       ComboBox::IsDropDownOpenProperty, Control::BackgroundProperty};
  auto flaeche = k.Teil(u"PART_Flaeche", std::make_shared<Border>());
  k.Binde<CornerRadius>(flaeche.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(
      flaeche.get(), Border::BackgroundProperty,
      [](Control& c) {
        // The first match wins: disabled, open, hovered, resting. An enabled box that is open with
        // the pointer over it shows `FlaecheGedrueckt`, since open is asked before hover.
        if (!An(c)) return Pinsel(c, F().FlaecheAus);
        if (c.GetValue(ComboBox::IsDropDownOpenProperty)) return Pinsel(c, F().FlaecheGedrueckt);
        if (Ueber(c)) return Pinsel(c, F().FlaecheUeber);
        return c.GetValue(Control::BackgroundProperty);
      },
      t.ListenUebergang, zustaende);

  auto rand = std::make_shared<FluentRand>();
  k.Binde<CornerRadius>(rand.get(), FluentRand::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(rand.get(), FluentRand::RandProperty, [](Control& c) { return Pinsel(c, F().Rand); });
  k.Binde<Pinselwert>(rand.get(), FluentRand::UntenProperty, [](Control& c) { return Pinsel(c, F().RandUnten); });

  auto pfeil = std::make_shared<FluentGlyphe>();
  pfeil->SetValue(FrameworkElement::WidthProperty, 12.0);
  pfeil->SetValue(FrameworkElement::HeightProperty, 12.0);
  pfeil->SetValue(FluentGlyphe::FormProperty, GlyphenForm::PfeilUnten);
  pfeil->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 11, 0));
  pfeil->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  pfeil->SetValue(DockPanel::DockProperty, Dock::Right);
  k.Binde<Pinselwert>(
      pfeil.get(), FluentGlyphe::FuellungProperty,
      [](Control& c) { return Pinsel(c, An(c) ? F().TextSekundaer : F().TextAus); }, nullptr,
      {UIElement::IsEnabledProperty});

  auto box = ComboBox::Box(&k);
  // Cleared so that the box paints no background of its own over the state-dependent surface.
  box->SetValue(Border::BackgroundProperty, Pinselwert());
  auto reihe = std::make_shared<DockPanel>();
  // The arrow is docked right and goes in before the box, so its strip is taken off first and the
  // box gets the width that remains.
  reihe->get_Children().Add(pfeil.get());
  reihe->get_Children().Add(box.get());

  auto fokus = FluentVorlagen::Fokusrahmen(k);
  auto klappe = ComboBox::Klappe(&k, Flyout(k, 0));
  klappe->SetValue(Popup::VerticalOffsetProperty, 4.0);

  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(flaeche.get());
  wurzel->get_Children().Add(rand.get());
  wurzel->get_Children().Add(reihe.get());
  wurzel->get_Children().Add(fokus.get());
  wurzel->get_Children().Add(klappe.get());
  return wurzel;
}

// Asks open header before focus, as the row surface does, so text and surface change as a pair: an
// open, focused top-level header takes `ZeileGewaehltText` on `ZeileGewaehltUeber`. Hover has no
// text colour of its own and keeps `TextPrimaer`. The disabled test precedes the cast, so a
// disabled control of another type still gets an answer.
graphics::BrushPtr FluentListen::MenueTextFarbe(const Control& item) {
  if (!An(item)) return Pinsel(item, F().TextAus);
  const auto& m = dynamic_cast<const MenuItem&>(item);
  if (KopfOffen(m)) return Pinsel(m, T().ZeileGewaehltText);
  if (Fokussiert(m)) return Pinsel(m, T().ZeileFokusText);
  return Pinsel(m, F().TextPrimaer);
}

std::shared_ptr<FrameworkElement> FluentListen::MenueEintrag(VorlagenKontext& k) {
  const FluentListenTabelle& t = Tabelle();
  auto zeile = std::make_shared<Border>();
  k.Binde<CornerRadius>(zeile.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Thickness>(zeile.get(), Border::PaddingProperty, Control::PaddingProperty);
  k.Binde<Thickness>(
      zeile.get(), FrameworkElement::MarginProperty,
      [](Control& c) {
        // Rows inside a drop-down get 4 at the sides and 2 above and below; the other roles get 2
        // at the sides and nothing vertically. The reference cast throws std::bad_cast for a
        // control that is no MenuItem.
        const MenuItemRole r = dynamic_cast<const MenuItem&>(c).get_Role();
        return r == MenuItemRole::SubmenuItem || r == MenuItemRole::SubmenuHeader ? Thickness(4, 2, 4, 2)
                                                                                   : Thickness(2, 0, 2, 0);
      },
      nullptr, {MenuItem::RoleProperty});
  k.Binde<Pinselwert>(
      zeile.get(), Border::BackgroundProperty,
      [](Control& c) {
        if (An(c)) {
          if (KopfOffen(c)) return Pinsel(c, T().ZeileGewaehltUeber);
          if (Fokussiert(c)) return Pinsel(c, T().ZeileFokus);
          // Keeps an open submenu header marked after the pointer has left it for the submenu. A
          // disabled row skips all three tests and takes `Trefferpinsel`.
          if (Ueber(c) || c.GetValue(MenuItem::IsSubmenuOpenProperty)) return Pinsel(c, T().ZeileUeber);
        }
        return Border::Trefferpinsel();
      },
      t.ListenUebergang, Zeilenzustaende());

  const auto text = [](Control& c) { return MenueTextFarbe(c); };
  auto haken = std::make_shared<FluentGlyphe>();
  haken->SetValue(FrameworkElement::WidthProperty, 16.0);
  haken->SetValue(FrameworkElement::HeightProperty, 16.0);
  haken->SetValue(FluentGlyphe::FormProperty, GlyphenForm::Haken);
  k.Binde<Pinselwert>(haken.get(), FluentGlyphe::FuellungProperty, text, nullptr, t.MenueZustaende);
  auto pfeil = std::make_shared<FluentGlyphe>();
  pfeil->SetValue(FrameworkElement::WidthProperty, 12.0);
  pfeil->SetValue(FrameworkElement::HeightProperty, 12.0);
  pfeil->SetValue(FluentGlyphe::FormProperty, GlyphenForm::PfeilRechts);
  k.Binde<Pinselwert>(pfeil.get(), FluentGlyphe::FuellungProperty,
                      [](Control& c) { return Pinsel(c, F().TextSekundaer); });
  // Must run before the steps below: they dereference the row's child and cast it to a DockPanel,
  // with std::bad_cast for another type.
  MenuItem::Zeile(&k, zeile.get(), haken, pfeil);

  auto& reihe = dynamic_cast<DockPanel&>(*zeile->get_Child());
  k.Binde<Pinselwert>(&reihe, Control::ForegroundProperty, text, nullptr, t.MenueZustaende);
  TextBlock* geste = nullptr;
  auto& kinder = reihe.get_Children();
  // Looks at the panel's direct children and runs to the end instead of stopping at the first hit,
  // because that is how a second text is noticed. The one text found gets the secondary colour in
  // place of the row's text colour.
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
    auto* tb = dynamic_cast<TextBlock*>(kinder.get_Item(i));
    if (!tb) continue;
    if (geste) throw UngueltigeOperation(MehrereGesten);
    geste = tb;
  }
  if (!geste) throw UngueltigeOperation(KeineGeste);
  k.Binde<Pinselwert>(geste, Control::ForegroundProperty, [](Control& c) { return Pinsel(c, F().TextSekundaer); });

  auto flaeche = std::make_shared<Border>();
  flaeche->SetValue(Border::BorderThicknessProperty, Thickness(1));
  flaeche->SetValue(FrameworkElement::MinWidthProperty, 120.0);
  // Comes before the look-up of `PART_Popup`. When that finds no Popup, the row is returned
  // without one and the theme values are not written to the surface.
  MenuItem::Klappe(&k, flaeche);
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(zeile.get());
  if (auto klappe = std::dynamic_pointer_cast<Popup>(k.FindeTeil(u"PART_Popup"))) {
    wurzel->get_Children().Add(klappe.get());
    std::weak_ptr<Border> schwach = flaeche;
    // The weak pointer keeps the binding from prolonging the surface's life; once the surface is
    // gone, a run writes nothing. `n` starts at 0 for each row built, so the runs return 1, 2, 3
    // and so on, each differing from the one before.
    k.Binde<std::int32_t>(klappe.get(), UntermenueStand, [schwach, n = std::int32_t{0}](Control& c) mutable {
      if (auto f = schwach.lock()) Flaechenwerte(*f, c);
      return ++n;
    });
  }
  return wurzel;
}

}  // namespace ostrel::ui
