// ListBox through the headless window: clicks, keys, the single tab stop, the pending
// focus of a row that is not realised yet, and handlers that tear the list down.
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/ui/controls/items/listenbank.h"
#include "tests/ui/controls/items/meldungen.h"
#include "ui/controls/button.h"
#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {
namespace {

using test::Listenbank;
using M = ModifierKeys;
using Z = std::vector<std::int32_t>;

TEST(ListBox, TemplatePanelAndRow) {
  auto l = std::make_shared<ListBox>();
  EXPECT_EQ(l->GetValue(ItemsControl::ItemsPanelProperty), ListBox::Panelvorlage());
  EXPECT_THROW(ListBox::Rahmen(nullptr), NullArgumentFehler);
  EXPECT_THROW(ListBoxItem::Zeile(nullptr), NullArgumentFehler);
  // The value 3 lies outside the enumeration and is refused before it can reach the selection.
  EXPECT_THROW(l->set_SelectionMode(static_cast<SelectionMode>(3)), ArgumentFehler);
  l->set_SelectionMode(SelectionMode::Multiple);
  // The mode set on the list has to arrive in its selection object, which holds the rules for
  // clicks and keys.
  EXPECT_EQ(l->get_Auswahl().get_Modus(), SelectionMode::Multiple);
  ListBoxItem r;
  EXPECT_EQ(r.GetValue(Control::BackgroundProperty), ListBoxItem::Trefferpinsel());
  EXPECT_EQ(ListBoxItem::Trefferpinsel(), Border::Trefferpinsel());
  EXPECT_TRUE(l->IsItemItsOwnContainerOverride(Wert(std::make_shared<ListBoxItem>())));
  EXPECT_FALSE(l->IsItemItsOwnContainerOverride(Wert(u"a")));

  Listenbank b(3);
  auto* viewer = b.liste->GetTemplateChild<ScrollViewer>(u"PART_ScrollViewer").get();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->get_Content(), b.liste->get_ItemsHost());
  EXPECT_NE(dynamic_cast<ListBoxItem*>(b.Zeile(0)), nullptr);
  // The template passes the list's padding on as the margin of its scroll viewer.
  b.liste->SetValue(Control::PaddingProperty, Thickness(3));
  EXPECT_EQ(viewer->GetValue(FrameworkElement::MarginProperty), Thickness(3));
}

TEST(ListBox, ClicksAndKeysInExtendedMode) {
  Listenbank b(20);
  b.Klicke(2);
  EXPECT_EQ(b.Gewaehlt(), Z{2});
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.Zeile(2));
  // Shift extends the range from the anchor at 2 while the current row moves to 3 and then 4. The
  // anchor itself stays put.
  b.Taste(Key::Down, M::Shift);
  b.Taste(Key::Down, M::Shift);
  EXPECT_EQ(b.Gewaehlt(), (Z{2, 3, 4}));
  EXPECT_EQ(b.liste->get_Auswahl().get_Anker(), 2);
  // Control moves the current row and the focus to 5 but leaves the selection alone, so the two
  // now differ.
  b.Taste(Key::Down, M::Control);
  EXPECT_EQ(b.liste->get_Auswahl().get_Aktuell(), 5);
  EXPECT_EQ(b.Gewaehlt(), (Z{2, 3, 4}));
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.Zeile(5));
  // Adds the current row 5 to the selection and also makes it the anchor, as the Shift click on 9
  // shows: it selects 5 to 9 and not 2 to 9.
  EXPECT_TRUE(b.Taste(Key::Space, M::Control));
  EXPECT_EQ(b.Gewaehlt(), (Z{2, 3, 4, 5}));
  EXPECT_FALSE(b.Taste(Key::Space, M::Shift));  // not handled, nothing changes
  EXPECT_EQ(b.Gewaehlt(), (Z{2, 3, 4, 5}));
  EXPECT_FALSE(b.Taste(Key::Left));
  EXPECT_FALSE(b.Taste(Key::F));  // no type-to-find
  b.Klicke(9, M::Shift);
  EXPECT_EQ(b.Gewaehlt(), (Z{5, 6, 7, 8, 9}));
  // A Control click adds row 1 and keeps the other rows.
  b.Klicke(1, M::Control);
  EXPECT_EQ(b.Gewaehlt(), (Z{1, 5, 6, 7, 8, 9}));
}

TEST(ListBox, NavigationTargets) {
  struct Fall {
    std::int32_t von;
    Key taste;
    std::int32_t nach;
  };
  // A page moves by nine rows: 0 goes to 9 and 15 goes to 6. Targets beyond either end are
  // clamped, so 15 + 9 = 24 becomes 19 and 3 - 9 becomes 0. At the ends the key still counts as
  // handled.
  const Fall faelle[] = {
      {0, Key::PageDown, 9}, {19, Key::Down, 19}, {0, Key::Up, 0},    {5, Key::End, 19},
      {15, Key::Home, 0},    {15, Key::PageUp, 6}, {3, Key::PageUp, 0}, {15, Key::PageDown, 19},
  };
  for (const auto& f : faelle) {
    // Every case gets a new list, so no selection, scroll offset or focus carries over from the
    // one before.
    Listenbank b(20);
    b.liste->get_Auswahl().Klicke(f.von, 0);
    b.bank->Layout();
    b.liste->Focus();
    b.bank->Layout();
    EXPECT_TRUE(b.Taste(f.taste)) << f.von;
    EXPECT_EQ(b.liste->get_Auswahl().get_Aktuell(), f.nach) << f.von;
    EXPECT_EQ(b.Gewaehlt(), Z{f.nach}) << f.von;
    EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.Zeile(f.nach)) << f.von;
    // The tab stop moves along with the current row, and no second one may be left behind.
    EXPECT_EQ(b.TabStopps(), std::vector<const UIElement*>{b.Zeile(f.nach)}) << f.von;
  }
}

TEST(ListBox, SpaceAndControlAPerMode) {
  struct Fall {
    SelectionMode modus;
    bool alle;
  };
  for (const Fall f : {Fall{SelectionMode::Single, false}, Fall{SelectionMode::Multiple, true},
                       Fall{SelectionMode::Extended, true}}) {
    Listenbank b(6, f.modus);
    b.Klicke(1);
    // In Single mode the key is not handled and the one clicked row stays selected; the other two
    // modes select all six.
    EXPECT_EQ(b.Taste(Key::A, M::Control), f.alle) << NameVon(f.modus);
    EXPECT_EQ(b.Gewaehlt().size(), f.alle ? 6u : 1u) << NameVon(f.modus);
    EXPECT_FALSE(b.Taste(Key::A, M::Control | M::Shift));
  }
  Listenbank b(6, SelectionMode::Single);
  b.Klicke(1);
  // Control+Down leaves row 1 selected and only makes row 2 current. Control+Space then has to
  // drop row 1, since Single allows one row.
  b.Taste(Key::Down, M::Control);
  EXPECT_TRUE(b.Taste(Key::Space, M::Control));
  EXPECT_EQ(b.Gewaehlt(), Z{2});  // the current row alone
}

TEST(ListBox, RightClicks) {
  Listenbank b(8);
  // A right click on an unselected row selects it and sets the anchor, from which the following
  // Shift click reaches to 5.
  b.Klicke(3, M::None, ZeigerTasten::Rechts);
  EXPECT_EQ(b.Gewaehlt(), Z{3});
  b.Klicke(5, M::Shift);
  EXPECT_EQ(b.Gewaehlt(), (Z{3, 4, 5}));
  // Row 4 is already part of the selection, so all three rows stay selected for the menu and only
  // the current row changes.
  EXPECT_FALSE(b.Klicke(4, M::None, ZeigerTasten::Rechts));  // not handled: the menu may open
  EXPECT_EQ(b.Gewaehlt(), (Z{3, 4, 5}));
  EXPECT_EQ(b.liste->get_Auswahl().get_Aktuell(), 4);
  b.Klicke(7, M::None, ZeigerTasten::Rechts);
  EXPECT_EQ(b.Gewaehlt(), Z{7});
}

TEST(ListBox, DeferredPressOnASelectedRow) {
  Listenbank b(8);
  // When rows can be reordered, a press on a selected row may be the start of a drag. Reducing the
  // selection to that row therefore waits for the release.
  b.liste->SetValue(ItemsControl::CanReorderItemsProperty, true);
  b.Klicke(1);
  b.Klicke(3, M::Shift);
  ASSERT_EQ(b.Gewaehlt(), (Z{1, 2, 3}));
  // Rows are 20 high, so y = 50 hits the middle of row 2.
  b.bank->Druecke(50, 2 * 20 + 10);
  EXPECT_EQ(b.liste->get_AufgeschobenerKlick(), 2);
  EXPECT_EQ(b.Gewaehlt(), (Z{1, 2, 3}));
  b.bank->Lasse(50, 2 * 20 + 10);
  // With -1 no click is pending; the release has carried it out and reset it.
  EXPECT_EQ(b.liste->get_AufgeschobenerKlick(), -1);
  EXPECT_EQ(b.Gewaehlt(), Z{2});
}

TEST(ListBox, TabIntoTheSelectedRowRealisingItFirst) {
  auto vor = std::make_shared<Button>();
  auto stapel = std::make_shared<DockPanel>();
  auto l = std::make_shared<ListBox>();
  l->SetValue(ItemsControl::ItemsPanelProperty, test::Zwanzigerzeilen());
  l->get_Items().Add(Wert(u"x"));
  for (const Wert& w : test::Texte(40)) l->get_Items().Add(w);
  // The button is docked first and takes 20 of the 120, which leaves the list a viewport of 100.
  stapel->get_Children().Add(vor.get());
  vor->SetValue(DockPanel::DockProperty, Dock::Top);
  vor->SetValue(FrameworkElement::HeightProperty, 20.0);
  stapel->get_Children().Add(l.get());
  test::Fensterbank f(stapel, 200, 120);
  l->set_SelectedIndex(30);  // far below the viewport: no container yet
  f.Layout();
  EXPECT_EQ(l->get_ItemContainerGenerator().ContainerFromIndex(30), nullptr);
  EXPECT_TRUE(l->GetValue(UIElement::IsTabStopProperty));  // the list is the tab stop meanwhile
  vor->Focus();
  f.Taste(Key::Tab);
  // Tab reached the list itself, because row 30 has no container to take the focus. The list
  // remembers the index until a layout creates the row.
  EXPECT_EQ(l->get_AusstehenderFokus(), 30);
  f.Layout();
  UIElement* c = l->get_ItemContainerGenerator().ContainerFromIndex(30);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(f.eingabe.get_Fokus(), c);
  EXPECT_EQ(l->get_AusstehenderFokus(), -1);
  // Once the row exists it takes over the tab stop and the list gives it up, so there is still
  // exactly one.
  EXPECT_TRUE(c->GetValue(UIElement::IsTabStopProperty));
  EXPECT_FALSE(l->GetValue(UIElement::IsTabStopProperty));
}

TEST(ListBox, TabStopWithoutRealisedCurrentRow) {
  Listenbank b(100);
  b.Klicke(1);
  b.liste->get_Auswahl().SetzeAktuell(80);  // not realised
  // Moving the current row directly goes past the input path; this makes sure the next layout
  // arranges the list again and assigns the tab stop anew.
  b.liste->InvalidateArrange();
  b.bank->Layout();
  EXPECT_EQ(b.TabStopps(), std::vector<const UIElement*>{b.liste.get()});
  // An empty list has no row to focus, so it reports -1 and leaves the arrow key unhandled.
  Listenbank leer(0);
  EXPECT_EQ(leer.liste->FokusIndex(), -1);
  EXPECT_FALSE(leer.Taste(Key::Down));
}

// A row whose content is a button: the button's press does not select the row.
TEST(ListBox, PressHandledByAButtonInARow) {
  Listenbank b(0);
  auto knopf = std::make_shared<Button>();
  // The button covers the whole row area that the click aims at, and its brush, bound to the
  // border in the template, gives it a surface to hit.
  knopf->SetValue(FrameworkElement::WidthProperty, 200.0);
  knopf->SetValue(FrameworkElement::HeightProperty, 20.0);
  knopf->SetValue(Control::BackgroundProperty, ListBoxItem::Trefferpinsel());
  knopf->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Button>([](Button&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
    auto r = std::make_shared<Border>();
    k.Binde<graphics::BrushPtr>(r.get(), Border::BackgroundProperty, Control::BackgroundProperty);
    return r;
  }));
  auto zeile = std::make_shared<ListBoxItem>();
  zeile->set_Content(Wert(knopf));
  b.quelle->Add(Wert(zeile));
  b.quelle->Add(Wert(u"zwei"));
  b.bank->Layout();
  int klicks = 0;
  knopf->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  b.Klicke(0);
  EXPECT_EQ(klicks, 1);
  EXPECT_TRUE(b.Gewaehlt().empty());
  // The plain second row is the counter-check: the same kind of click does select when no button
  // handles the press.
  b.Klicke(1);
  EXPECT_EQ(b.Gewaehlt(), Z{1});
}

TEST(ListBox, SelectionChangedHandlerRemovesTheListMidClick) {
  Listenbank b(5);
  // The root is fetched before the click so that the handler can detach the content without going
  // through the list it is about to release.
  auto* wurzel = b.bank->wurzel.get();
  bool gelaufen = false;
  b.liste->AddHandler(Selector::SelectionChangedEvent, [&](UIElement&, SelectionChangedEventArgs&) {
    gelaufen = true;
    wurzel->LoeseInhalt();
    // This drops the fixture's own reference while the list is still raising the event. The click
    // has to finish without relying on the list being held from outside.
    b.liste.reset();
  });
  b.Klicke(2);
  EXPECT_TRUE(gelaufen);
  EXPECT_EQ(b.liste, nullptr);
}

}  // namespace
}  // namespace ostrel::ui
