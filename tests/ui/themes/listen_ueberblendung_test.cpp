// Random sequences of selection, focus, pointer, submenu, role, placement, direction,
// sort and drop-down changes on the list family, run until the fades settle, leave
// exactly the pixels of a fresh control built in the final state; a dependency a binding
// misses shows here as a stale colour or a misplaced mark.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <optional>
#include <vector>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/items/tree_view.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/zelltext.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_gitter.h"
#include "ui/themes/fluent_listen.h"

namespace ostrel::ui {
namespace {

// Walks one control through random states and compares its drawing with that of a second control
// given only the last state. A Stand holds the whole wanted state: AendereEines alters a field of
// it, Setze writes all of it to a control, and the test runs frames in between so that changes can
// meet running fades. Neu builds both controls from the same kind, so they differ only in their
// history. Bild with a bench draws each into a pixel vector, and the two vectors must match.
struct Stand {
  bool an = true, ueber = false, fokus = false, fokussiert = false, gewaehlt = false, baumGewaehlt = false;
  bool offen = false;  // submenu, drop-down or expander
  // The first three run from 0 to 3 and are cast straight to their enums. sortierung runs from 0
  // to 2, where 0 means unsorted.
  int rolle = 0, lage = 0, richtung = 0, sortierung = 0;
};

// Arten must stay last: it is the exclusive upper bound when the test draws a kind. Kopf has no
// case in Neu and is built by its default branch.
enum Art { Liste, Baum, Menue, Reiter, Karte, Klappfeld, Kopf, Arten };

// Makes a new icon on each call, since Karte needs one for its header and another for its content.
// The overload taking a bench draws a control instead.
Wert Bild() {
  auto p = std::make_shared<PathIcon>();
  p->SetValue(PathIcon::DataProperty, Symbole::PfeilRechts());
  p->SetValue(FrameworkElement::WidthProperty, 16.0);
  p->SetValue(FrameworkElement::HeightProperty, 16.0);
  return Wert(std::move(p));
}

std::shared_ptr<Control> Neu(int art) {
  const FluentListenTabelle& t = FluentListen::Tabelle();
  std::shared_ptr<Control> c;
  switch (art) {
    case Liste: {
      auto i = std::make_shared<ListBoxItem>();
      i->set_Content(Bild());
      i->SetValue(FrameworkElement::StyleProperty, t.ListBoxItemStil);
      c = i;
      break;
    }
    case Baum: {
      auto i = std::make_shared<TreeViewItem>();
      i->set_Content(Bild());
      // The item gets no children here, so the flag is written directly through its key.
      i->SetValue(TreeViewItem::HatKinderPropertyKey, true);
      i->SetValue(FrameworkElement::StyleProperty, t.TreeViewItemStil);
      c = i;
      break;
    }
    case Menue: {
      auto i = std::make_shared<MenuItem>();
      i->set_Header(Bild());
      i->SetValue(FrameworkElement::StyleProperty, t.MenuItemStil);
      c = i;
      break;
    }
    case Reiter: {
      auto i = std::make_shared<TabItem>();
      i->set_Header(Bild());
      i->SetValue(FrameworkElement::StyleProperty, t.TabItemStil);
      c = i;
      break;
    }
    case Karte: {
      auto e = std::make_shared<Expander>();
      e->set_Header(Bild());
      e->set_Content(Bild());
      e->SetValue(FrameworkElement::StyleProperty, t.ExpanderStil);
      c = e;
      break;
    }
    case Klappfeld:
      c = std::make_shared<ComboBox>();
      c->SetValue(FrameworkElement::StyleProperty, t.ComboBoxStil);
      break;
    default:
      c = std::make_shared<DataGridColumnHeader>();
      c->SetValue(FrameworkElement::StyleProperty, FluentGitter::Tabelle().DataGridColumnHeaderStil);
      c->SetValue(Control::PaddingProperty, Thickness(8, 0, 8, 0));
  }
  c->SetValue(FrameworkElement::WidthProperty, 96.0);
  // The expander needs height for its content as well as its header.
  c->SetValue(FrameworkElement::HeightProperty, art == Karte ? 96.0 : 40.0);
  return c;
}

// Role last: an item without a menu bar settles its role when its template is applied.
void Setze(Control& c, const Stand& s, bool rolle) {
  c.SetValue(UIElement::IsEnabledProperty, s.an);
  c.SetValue(UIElement::IsPointerOverPropertyKey, s.ueber);
  c.SetValue(Control::IsFocusVisiblePropertyKey, s.fokus);
  c.SetValue(UIElement::IsFocusedPropertyKey, s.fokussiert);
  // Written to every kind, also to the tree item, whose own selection flag below varies
  // independently of this one.
  c.SetValue(Selector::IsSelectedProperty, s.gewaehlt);
  if (dynamic_cast<TreeViewItem*>(&c)) {
    c.SetValue(TreeViewItem::IsSelectedPropertyKey, s.baumGewaehlt);
    c.SetValue(TreeViewItem::IsExpandedProperty, s.offen);
  }
  if (dynamic_cast<MenuItem*>(&c)) {
    c.SetValue(MenuItem::IsSubmenuOpenProperty, s.offen);
    if (rolle) c.SetValue(MenuItem::RolePropertyKey, static_cast<MenuItemRole>(s.rolle));
  }
  if (dynamic_cast<TabItem*>(&c)) c.SetValue(TabItem::TabStripPlacementPropertyKey, static_cast<TabStripPlacement>(s.lage));
  if (dynamic_cast<Expander*>(&c)) {
    c.SetValue(Expander::ExpandDirectionProperty, static_cast<ExpandDirection>(s.richtung));
    c.SetValue(Expander::IsExpandedProperty, s.offen);
  }
  if (dynamic_cast<ComboBox*>(&c)) c.SetValue(ComboBox::IsDropDownOpenProperty, s.offen);
  // The value is shifted by one to make room for unsorted: 0 gives no direction, 1 gives enum
  // value 0 and 2 gives enum value 1.
  if (dynamic_cast<DataGridColumnHeader*>(&c))
    c.SetValue(DataGridColumnHeader::SortDirectionPropertyKey,
               s.sortierung == 0 ? std::nullopt : std::optional(static_cast<ListSortDirection>(s.sortierung - 1)));
}

std::vector<std::uint32_t> Bild(test::Fensterbank& bank, Control& c) {
  bank.Layout();
  raster::PixelFlaeche bild(112, 112);
  // An opaque ground, so translucent fills blend with the same known colour in both drawings.
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  // Leaves a margin of 8 around the control, 8 + 96 + 8 = 112, so marks drawn slightly outside its
  // bounds are compared too.
  dc.PushTransform(graphics::Matrix::CreateTranslation(8, 8));
  c.Zeichne(&dc);
  dc.Pop();
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

void AendereEines(Stand& s) {
  // Draws 0 to 10, with 10 falling to the default. A step may pick a field this kind ignores or
  // redraw the value it already had.
  switch (*rc::gen::inRange(0, 11)) {
    case 0: s.an = !s.an; break;
    case 1: s.ueber = !s.ueber; break;
    case 2: s.fokus = !s.fokus; break;
    case 3: s.fokussiert = !s.fokussiert; break;
    case 4: s.gewaehlt = !s.gewaehlt; break;
    case 5: s.baumGewaehlt = !s.baumGewaehlt; break;
    case 6: s.offen = !s.offen; break;
    case 7: s.rolle = *rc::gen::inRange(0, 4); break;
    case 8: s.lage = *rc::gen::inRange(0, 4); break;
    case 9: s.richtung = *rc::gen::inRange(0, 4); break;
    default: s.sortierung = *rc::gen::inRange(0, 3); break;
  }
}

RC_GTEST_PROP(FluentListenUeberblendung, SettledEqualsFresh, ()) {
  Fluent::Installiere();
  const int art = *rc::gen::inRange(0, static_cast<int>(Arten));
  const int schritte = *rc::gen::inRange(1, 16);
  auto c = Neu(art);
  test::Fensterbank bank(c, 112, 112);
  std::int64_t zeit = 1000;
  bank.Rahmen(zeit);
  Stand s;
  for (int i = 0; i < schritte; ++i) {
    AendereEines(s);
    Setze(*c, s, true);
    // With 0 frames the next change lands before anything is drawn; with 1 or 2 it comes 30 or 60
    // later on the clock.
    const int takte = *rc::gen::inRange(0, 3);
    for (int k = 0; k < takte; ++k) bank.Rahmen(zeit += 30);
  }
  // Advances the clock by 20 * 50 = 1000 after the last change. A fade lasting longer would still
  // be running when the pixels are taken.
  for (int k = 0; k < 20; ++k) bank.Rahmen(zeit += 50);
  const auto gelaufen = Bild(bank, *c);

  auto frisch = Neu(art);
  // Everything but the role is in place before the first frame, so this control starts in the
  // final state instead of changing into it.
  Setze(*frisch, s, false);
  test::Fensterbank frischeBank(frisch, 112, 112);
  std::int64_t t2 = 1000;
  frischeBank.Rahmen(t2);
  // Now that a frame has run, the role can be set and stays; the other values are merely written
  // again.
  Setze(*frisch, s, true);
  for (int k = 0; k < 20; ++k) frischeBank.Rahmen(t2 += 50);
  RC_ASSERT(Bild(frischeBank, *frisch) == gelaufen);
}

}  // namespace
}  // namespace ostrel::ui
