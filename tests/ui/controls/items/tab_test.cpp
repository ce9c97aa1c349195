// TabControl through the headless window: selection by keys and clicks, the content
// that follows the selection, the single header tab stop, the strip's placement and
// the drag that rests on a header, timed by scripted frame ticks.
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/items/tab_control.h"
#include "ui/input/drag_drop.h"
#include "ui/input/zieh_vorgang.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using M = ModifierKeys;

// Each header is fixed at 50 by 20, so with the strip at the top, tab i covers x from 50·i up to
// 50·(i+1). The pointer tests rely on this: x = 125 falls on index 2.
std::shared_ptr<TabItem> Tab(std::u16string kopf, Wert inhalt = {}) {
  auto t = std::make_shared<TabItem>();
  t->set_Header(Wert(std::move(kopf)));
  t->set_Content(std::move(inhalt));
  t->SetValue(FrameworkElement::WidthProperty, 50.0);
  t->SetValue(FrameworkElement::HeightProperty, 20.0);
  return t;
}

// The tabs are held here as well as in the control's Items, so a test that removes one must drop
// both references before the tab can die.
struct Tabbank {
  std::shared_ptr<TabControl> tabs = std::make_shared<TabControl>();
  std::vector<std::shared_ptr<TabItem>> t;
  std::shared_ptr<test::Feld> quelle = test::NeuesFeld("quelle", 300, 30);
  std::shared_ptr<DockPanel> wurzel = std::make_shared<DockPanel>();
  std::unique_ptr<test::Fensterbank> bank;
  // One character is added to u'0', so the headers are digits only up to n = 10. All tabs share
  // the content "Inhalt"; the selected index, not the content, tells them apart.
  explicit Tabbank(std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
      t.push_back(Tab(u"T" + std::u16string(1, static_cast<char16_t>(u'0' + i)), Wert(u"Inhalt")));
      tabs->get_Items().Add(Wert(t.back()));
    }
    // The field goes in before the tabs and takes the bottom 30 units of the 300 high window, y
    // 270 to 300. The tabs get the space above it.
    quelle->SetValue(DockPanel::DockProperty, Dock::Bottom);
    wurzel->get_Children().Add(quelle.get());
    wurzel->get_Children().Add(tabs.get());
    bank = std::make_unique<test::Fensterbank>(wurzel, 400, 300);
  }
  // The layout runs after the key, so the checks that follow see the new selection, content and
  // focus. The result is whatever the bench returned for the key itself.
  bool Taste(Key k, M m = M::None) {
    const bool h = bank->Taste(k, m);
    bank->Layout();
    return h;
  }
  // Comparing the result with a one-element list proves two things at once: the expected header is
  // a tab stop, and no other header is.
  std::vector<const UIElement*> TabStopps() const {
    std::vector<const UIElement*> z;
    for (const auto& x : t)
      if (x->GetValue(UIElement::IsTabStopProperty)) z.push_back(x.get());
    return z;
  }
};

TEST(TabControl, EmptyThenFirstEnabledTabSelected) {
  Tabbank b(0);
  EXPECT_EQ(b.tabs->get_SelectedIndex(), -1);
  EXPECT_FALSE(b.tabs->get_SelectedContent());
  EXPECT_FALSE(b.tabs->GetValue(TabControl::SelectedContentTemplateProperty));
  EXPECT_FALSE(b.tabs->GetValue(UIElement::FocusableProperty));
  // No layout runs between Add and the checks, so adding the first tab must select it at once.
  auto erster = Tab(u"A", Wert(u"a"));
  b.tabs->get_Items().Add(Wert(erster));
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 0);
  EXPECT_EQ(b.tabs->get_SelectedContent(), Wert(u"a"));
  EXPECT_THROW(b.tabs->SetValue(TabControl::TabStripPlacementProperty, static_cast<TabStripPlacement>(4)), ArgumentFehler);
}

// With every tab disabled there is nothing to select. An enabled item added behind the three
// disabled ones is picked at index 3, and removing it leads back to -1.
TEST(TabControl, AllDisabledSelectsNothing) {
  Tabbank b(0);
  for (int i = 0; i < 3; ++i) {
    auto x = Tab(u"x");
    x->SetValue(UIElement::IsEnabledProperty, false);
    b.tabs->get_Items().Add(Wert(x));
  }
  b.bank->Layout();
  b.tabs->set_SelectedIndex(-1);
  b.tabs->get_Items().Add(Wert(u"spaeter"));  // realised and enabled? a data item gets a tab
  b.bank->Layout();
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 3);
  b.tabs->get_Items().RemoveAt(3);
  b.bank->Layout();
  EXPECT_EQ(b.tabs->get_SelectedIndex(), -1);
  // The search for an enabled tab must end with -1 when there is none, both from no selection and
  // from an existing index.
  EXPECT_EQ(b.tabs->Naechster(-1, +1, false), -1);
  EXPECT_EQ(b.tabs->Naechster(0, +1, true), -1);
}

TEST(TabControl, KeysMoveBetweenEnabledTabs) {
  // Tab von is selected and focused before the key, and nach is the index expected after it. With
  // only 1, 2 and 3 enabled, Right from 3 skips 4 and 0 and lands on 1. Right to left swaps the
  // two horizontal arrows, and Shift+Right does nothing.
  struct Fall {
    std::int32_t von;
    Key taste;
    M m;
    std::int32_t nach;
    bool rtl;
  };
  // Tabs 0 and 4 of five are disabled.
  const Fall faelle[] = {
      {3, Key::Right, M::None, 1, false},          {1, Key::Left, M::None, 3, false},
      {2, Key::Down, M::None, 3, false},           {2, Key::Up, M::None, 1, false},
      {2, Key::Home, M::None, 1, false},           {2, Key::End, M::None, 3, false},
      {3, Key::Tab, M::Control, 1, false},         {1, Key::Tab, M::Control | M::Shift, 3, false},
      {2, Key::Right, M::None, 1, true},           {2, Key::Left, M::None, 3, true},
      {2, Key::Right, M::Shift, 2, false},         {2, Key::A, M::None, 2, false},
  };
  for (const auto& f : faelle) {
    // Every case gets its own bench, so no selection, focus or flow direction carries over to the
    // next.
    Tabbank b(5);
    b.t[0]->SetValue(UIElement::IsEnabledProperty, false);
    b.t[4]->SetValue(UIElement::IsEnabledProperty, false);
    if (f.rtl) b.tabs->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
    b.bank->Layout();
    b.tabs->set_SelectedIndex(f.von);
    // The arrow keys act on a focused header, so selecting the tab is not enough; the focus has to
    // be put there too.
    b.t[static_cast<std::size_t>(f.von)]->Focus();
    b.bank->Layout();
    b.Taste(f.taste, f.m);
    EXPECT_EQ(b.tabs->get_SelectedIndex(), f.nach) << f.von << " " << static_cast<int>(f.taste);
    // Selection, keyboard focus and the single tab stop must move together, also in the cases
    // where the key changes nothing.
    EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.t[static_cast<std::size_t>(f.nach)].get());
    EXPECT_EQ(b.TabStopps(), std::vector<const UIElement*>{b.t[static_cast<std::size_t>(f.nach)].get()});
  }
}

TEST(TabControl, WrappingAndKeysFromTheContent) {
  Tabbank b(3);
  auto feld = test::NeuesFeld("feld", 20, 20);
  // Without this the field could not take the focus, and the later key presses would still come
  // from the header.
  feld->SetValue(UIElement::FocusableProperty, true);
  b.t[2]->set_Content(Wert(std::static_pointer_cast<UIElement>(feld)));
  // Tab 2 is selected before the layout so that its content, the field, is in the window by the
  // time it is focused.
  b.tabs->set_SelectedIndex(2);
  b.t[2]->Focus();
  b.bank->Layout();
  b.Taste(Key::Right);
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 0);
  // Left from index 0 wraps back to 2. That also brings the field back as the shown content, which
  // the focus call below needs.
  b.Taste(Key::Left);
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 2);
  feld->Focus();
  b.Taste(Key::Right);  // from the content: nothing
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 2);
  b.Taste(Key::Tab, M::Control);  // Ctrl+Tab works anywhere inside
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 0);
}

TEST(TabControl, ClickSelectsAndContentFollows) {
  Tabbank b(3);
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 0);
  // x = 125 lies between 100 and 150, the third header, and y = 10 is the middle of the 20 high
  // strip.
  EXPECT_TRUE(b.bank->Druecke(125, 10));
  b.bank->Lasse(125, 10);
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 2);
  EXPECT_EQ(b.tabs->get_SelectedContent(), Wert(u"Inhalt"));
  auto vorlage = std::make_shared<const DataTemplate>(nullptr, [](const Wert&) -> std::shared_ptr<UIElement> { return std::make_shared<StackPanel>(); });
  // Template and content are changed on the tab that is already selected, with no layout in
  // between: the control must pass on such changes at once, not only when the selection moves.
  b.t[2]->SetValue(ContentControl::ContentTemplateProperty, vorlage);
  EXPECT_EQ(b.tabs->GetValue(TabControl::SelectedContentTemplateProperty), vorlage);
  b.t[2]->set_Content(Wert(u"neu"));
  EXPECT_EQ(b.tabs->get_SelectedContent(), Wert(u"neu"));
  auto inhalt = b.tabs->GetTemplateChild<Border>(u"PART_Inhalt");
  ASSERT_NE(inhalt, nullptr);
  EXPECT_NE(dynamic_cast<ContentPresenter*>(inhalt->get_Child().get()), nullptr);
}

TEST(TabControl, DataItemsShowAsHeaderAndContent) {
  Tabbank b(0);
  // Both templates build the same kind of panel but are separate objects, so the comparisons below
  // show which of them arrived at the header and which at the content.
  auto kopf = std::make_shared<const DataTemplate>(nullptr, [](const Wert&) -> std::shared_ptr<UIElement> { return std::make_shared<StackPanel>(); });
  auto inhalt = std::make_shared<const DataTemplate>(nullptr, [](const Wert&) -> std::shared_ptr<UIElement> { return std::make_shared<StackPanel>(); });
  b.tabs->SetValue(ItemsControl::ItemTemplateProperty, kopf);
  b.tabs->SetValue(TabControl::ContentTemplateProperty, inhalt);
  b.tabs->get_Items().Add(Wert(u"daten"));
  b.bank->Layout();
  auto* tab = dynamic_cast<TabItem*>(b.tabs->get_ItemContainerGenerator().ContainerFromIndex(0));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->get_Header(), Wert(u"daten"));
  EXPECT_EQ(tab->GetValue(HeaderedContentControl::HeaderTemplateProperty), kopf);
  // The generated tab carries the data item as its header only. Its own Content stays empty, while
  // the control reports the item itself as the selected content.
  EXPECT_FALSE(tab->GetValue(ContentControl::ContentProperty));
  EXPECT_EQ(b.tabs->get_SelectedContent(), Wert(u"daten"));
  EXPECT_EQ(b.tabs->GetValue(TabControl::SelectedContentTemplateProperty), inhalt);
}

TEST(TabControl, PlacementDocksAndStacksTheStrip) {
  Tabbank b(3);
  struct Fall {
    TabStripPlacement p;
    Dock d;
    Orientation o;
  };
  // One bench runs through all four placements, so each step also checks the change away from the
  // one before, such as from Bottom back to Top.
  for (const Fall f : {Fall{TabStripPlacement::Left, Dock::Left, Orientation::Vertical},
                       Fall{TabStripPlacement::Right, Dock::Right, Orientation::Vertical},
                       Fall{TabStripPlacement::Bottom, Dock::Bottom, Orientation::Horizontal},
                       Fall{TabStripPlacement::Top, Dock::Top, Orientation::Horizontal}}) {
    b.tabs->SetValue(TabControl::TabStripPlacementProperty, f.p);
    b.bank->Layout();
    Panel* host = b.tabs->get_ItemsHost();
    EXPECT_EQ(host->GetValue(DockPanel::DockProperty), f.d) << NameVon(f.p);
    EXPECT_EQ(host->GetValue(StackPanel::OrientationProperty), f.o) << NameVon(f.p);
    for (const auto& t : b.t) EXPECT_EQ(t->get_TabStripPlacement(), f.p);
  }
}

TEST(TabControl, RemovingTheFocusedTabFocusesTheNewSelection) {
  Tabbank b(3);
  b.tabs->set_SelectedIndex(1);
  b.t[1]->Focus();
  b.bank->Layout();
  b.tabs->get_Items().RemoveAt(1);
  b.bank->Layout();
  // Which neighbour takes over is left open; the test asks only that some tab is selected and that
  // its container has the focus.
  const std::int32_t s = b.tabs->get_SelectedIndex();
  ASSERT_GE(s, 0);
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.tabs->get_ItemContainerGenerator().ContainerFromIndex(s));
}

// A drag from the field below rests on a header; ticks come with scripted times.
struct Ziehbank : Tabbank {
  std::shared_ptr<ZiehVorgang> zug;
  // The layout comes first so that the press at y = 285 hits the field, and the button must be
  // down before the drag is started from it.
  Ziehbank() : Tabbank(3) {
    tabs->SetValue(TabControl::WaehleBeimZiehenProperty, true);
    bank->Layout();
    bank->Druecke(10, 285);
    zug = DragDrop::DoDragDrop(quelle.get(), std::make_shared<DataObject>(), DragDropEffects::Copy);
  }
  // The move keeps the left button held, as a running drag needs. y stays in the header row, so x
  // alone picks the header; from 150 on there is none.
  void Ueber(double x) { bank->Bewege(x, 10, 1, ZeigerArt::Maus, ZeigerTasten::Links); }
};

TEST(TabControl, DragRestingOnAHeader) {
  struct Fall {
    std::int64_t ruhe;
    bool verlassen;  // the drag moves on to the content area after the first tick
    bool gesperrt;
    std::int32_t erwartet;
  };
  // 599 is one short of the needed rest and 600 just enough. The last two cases wait 900, long
  // enough, but the drag has left the header or the tab is disabled, so index 0 stays selected.
  const Fall faelle[] = {{599, false, false, 0}, {600, false, false, 2}, {900, true, false, 0}, {900, false, true, 0}};
  for (const auto& f : faelle) {
    Ziehbank b;
    ASSERT_TRUE(b.zug);
    if (f.gesperrt) b.t[2]->SetValue(UIElement::IsEnabledProperty, false);
    EXPECT_TRUE(b.t[0]->GetValue(UIElement::AllowDropProperty));
    b.Ueber(125);
    EXPECT_EQ(b.zug->get_Effekt(), DragDropEffects::None);  // a header never takes the drop
    // The resting time counts from this first tick, not from the pointer move before it.
    b.bank->Rahmen(1000);
    if (f.verlassen) b.Ueber(200);
    b.bank->Rahmen(1000 + f.ruhe);
    EXPECT_EQ(b.tabs->get_SelectedIndex(), f.erwartet) << f.ruhe << f.verlassen << f.gesperrt;
    // The release away from the headers ends the drag before the bench is destroyed.
    b.bank->Lasse(200, 200);
  }
}

TEST(TabControl, HoverTimedAt599And600) {
  for (const std::int64_t ruhe : {599, 600}) {
    Ziehbank b;
    b.Ueber(125);
    b.bank->Rahmen(1000);         // the first tick stores the start
    b.bank->Rahmen(1000 + ruhe);  // then the time that passed
    EXPECT_EQ(b.tabs->get_SelectedIndex(), ruhe >= 600 ? 2 : 0) << ruhe;
    b.bank->Lasse(200, 200);
  }
}

TEST(TabControl, WithoutSelectOnDragHeadersTakeNoDrag) {
  Ziehbank b;
  // The switch is turned off with the drag already running, and the existing headers must stop
  // accepting drops at once. The ticks then lie 1000 apart, well over 600, and still select
  // nothing.
  b.tabs->SetValue(TabControl::WaehleBeimZiehenProperty, false);
  for (const auto& t : b.t) EXPECT_FALSE(t->GetValue(UIElement::AllowDropProperty));
  b.Ueber(125);
  b.bank->Rahmen(1000);
  b.bank->Rahmen(2000);
  EXPECT_EQ(b.tabs->get_SchwebenderKopf(), nullptr);
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 0);
}

TEST(TabControl, TabRemovedDuringItsHover) {
  Ziehbank b;
  b.Ueber(125);
  b.bank->Rahmen(1000);
  b.tabs->get_Items().RemoveAt(2);
  b.t.pop_back();  // the last reference to the hovered tab
  // The rest began at 1000, so by this tick 700 have passed and the hover would be due. The
  // control must notice that its header is gone instead of selecting or touching it.
  b.bank->Rahmen(1700);
  b.bank->Rahmen(1800);
  EXPECT_EQ(b.tabs->get_SelectedIndex(), 0);
  b.bank->Lasse(200, 200);
}

}  // namespace
}  // namespace ostrel::ui
