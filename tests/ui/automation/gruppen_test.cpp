// Peers of chips and chip groups, segments and segmented controls, the tool bar's
// overflow, the status bar and the notifications: roles, patterns and the selection
// actions with their refusals, through a window of the headless stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/automation/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/peers/gruppen_peers.h"
#include "ui/controls/benachrichtigung.h"
#include "ui/controls/button.h"
#include "ui/controls/chips.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/leisten.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Checks how grouped controls, bars and notifications present themselves to automation, and how
// selection through item peers changes the group. Items sit in a group inside a window, and the
// tests act on an item's provider and then compare the group's selection and the items' own marks.
// Patterns are asked for again where a property changes what a peer offers, since the answer
// depends on the current state. Refused actions are compared by their message.
template <class T>
T* Als(const std::shared_ptr<AutomationPeer>& p, PatternInterface art) {
  return Muster<T>(p->GetPattern(art));
}

// A group of three items in a window, each its own container.
template <class G, class E>
struct Gruppenfenster {
  // The outer element gives the group its place; its single rectangle is where the group is laid
  // out.
  std::shared_ptr<Feld> wurzel = NeuesFeld("w");
  std::shared_ptr<G> gruppe = std::make_shared<G>();
  // Kept here so that tests can reach an item by index and compare its address with the reported
  // selection.
  std::vector<std::shared_ptr<E>> eintraege;
  std::unique_ptr<Fensterbank> w;
  Gruppenfenster() {
    wurzel->lagen = {Rect{0, 0, 300, 40}};
    wurzel->AddVisualChild(gruppe.get());
    for (auto t : {u"Tag", u"Woche", u"Monat"}) {
      eintraege.push_back(std::make_shared<E>());
      eintraege.back()->set_Content(Wert(t));
      gruppe->get_Items().Add(Wert(eintraege.back()));
    }
    w = std::make_unique<Fensterbank>(wurzel, 400, 100);
    // Laid out before any test body runs, so the tests start from a finished window.
    w->Layout();
  }
  // Dereferences the provider unchecked, so it may be used only for items that offer the selection
  // pattern. Items of a group do.
  ISelectionItemProvider& Eintrag(std::size_t i) {
    return *Als<ISelectionItemProvider>(Peer(eintraege[i].get()), PatternInterface::SelectionItem);
  }
  // Asks the group's peer anew on each call, so the result reflects the selection at that moment.
  std::vector<UIElement*> Auswahl() {
    return Als<ISelectionProvider>(Peer(gruppe.get()), PatternInterface::Selection)->GetSelection();
  }
};

TEST(GruppenPeers, ChipsInEinerGruppe) {
  Gruppenfenster<ChipGroup, Chip> g;
  auto p = Peer(g.gruppe.get());
  EXPECT_EQ(&ArtVon(p), &typeid(AuswahlgruppeAutomationPeer));
  EXPECT_EQ(p->GetRolle(), AutomationRolle::Liste);
  auto* auswahl = Als<ISelectionProvider>(p, PatternInterface::Selection);
  ASSERT_NE(auswahl, nullptr);
  EXPECT_FALSE(auswahl->get_CanSelectMultiple());
  EXPECT_FALSE(auswahl->get_IsSelectionRequired());

  auto c = Peer(g.eintraege[1].get());
  EXPECT_EQ(&ArtVon(c), &typeid(ChipAutomationPeer));
  EXPECT_EQ(c->GetRolle(), AutomationRolle::Listeneintrag);
  // Inside a group a chip is chosen, not toggled or clicked, so those two patterns are withheld.
  EXPECT_EQ(c->GetPattern(PatternInterface::Toggle), nullptr);
  EXPECT_EQ(c->GetPattern(PatternInterface::Invoke), nullptr);
  // Index 1 of three items, told as position 2 of 3.
  EXPECT_EQ(c->GetPositionInSet(), 2);
  EXPECT_EQ(c->GetSizeOfSet(), 3);
  EXPECT_EQ(g.Eintrag(1).get_SelectionContainer(), g.gruppe.get());

  g.Eintrag(1).Select();
  EXPECT_EQ(g.gruppe->get_SelectedIndex(), 1);
  EXPECT_EQ(g.eintraege[1]->get_IsChecked(), std::optional<bool>(true));  // the check mark follows
  // In single mode adding a second item is refused rather than replacing the first; replacing is
  // what Select does.
  EXPECT_EQ(Meldung([&] { g.Eintrag(2).AddToSelection(); }), "Die Liste erlaubt nur eine Auswahl.");
  g.Eintrag(1).AddToSelection();  // already selected: fine
  g.Eintrag(2).Select();
  EXPECT_EQ(g.Auswahl(), std::vector<UIElement*>{g.eintraege[2].get()});
  EXPECT_EQ(g.eintraege[1]->get_IsChecked(), std::optional<bool>(false));

  // Item 2 is still selected from the single mode, and the switch to multiple must keep it.
  g.gruppe->SetValue(ChipGroup::SelectionModeProperty, SelectionMode::Multiple);
  g.gruppe->SetValue(ChipGroup::IsSelectionRequiredProperty, true);
  EXPECT_TRUE(auswahl->get_CanSelectMultiple());
  EXPECT_TRUE(Hat(p->GetZustand(), AutomationZustand::Mehrfachauswahl));
  EXPECT_TRUE(auswahl->get_IsSelectionRequired());
  g.Eintrag(0).AddToSelection();
  // The selection is listed in item order: item 0 was added last and still comes first.
  EXPECT_EQ(g.Auswahl(), (std::vector<UIElement*>{g.eintraege[0].get(), g.eintraege[2].get()}));
  g.Eintrag(0).RemoveFromSelection();
  // Item 0 has just been removed, so item 2 is the last one left and a required selection holds on
  // to it.
  EXPECT_EQ(Meldung([&] { g.Eintrag(2).RemoveFromSelection(); }), "Hier muss ein Eintrag gewählt bleiben.");
  g.Eintrag(1).RemoveFromSelection();  // not selected: nothing
  EXPECT_EQ(g.Auswahl(), std::vector<UIElement*>{g.eintraege[2].get()});
  EXPECT_EQ(g.eintraege[2]->get_IsChecked(), std::optional<bool>(true));

  // Disabled last, because the steps above still act on this item.
  g.eintraege[0]->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(Meldung([&] { g.Eintrag(0).Select(); }), "Wählen ist nicht möglich: Das Element ist nicht aktiv.");
}

TEST(GruppenPeers, ChipAllein) {
  auto chip = std::make_shared<Chip>();
  auto p = Peer(chip.get());
  EXPECT_EQ(p->GetRolle(), AutomationRolle::Schaltflaeche);
  // A plain chip outside a group behaves like a button: one Invoke raises one Click.
  EXPECT_EQ(p->GetPattern(PatternInterface::Toggle), nullptr);
  EXPECT_EQ(p->GetPattern(PatternInterface::SelectionItem), nullptr);
  int klicks = 0;
  chip->AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  auto* ausloesen = Als<IInvokeProvider>(p, PatternInterface::Invoke);
  ASSERT_NE(ausloesen, nullptr);
  ausloesen->Invoke();
  EXPECT_EQ(klicks, 1);

  // The same peer must change its role and swap Invoke for Toggle as soon as the chip becomes
  // checkable.
  chip->SetValue(Chip::IsCheckableProperty, true);
  EXPECT_EQ(p->GetRolle(), AutomationRolle::Umschaltflaeche);
  EXPECT_EQ(p->GetPattern(PatternInterface::Invoke), nullptr);
  auto* umschalten = Als<IToggleProvider>(p, PatternInterface::Toggle);
  ASSERT_NE(umschalten, nullptr);
  umschalten->Toggle();
  EXPECT_EQ(umschalten->get_ToggleState(), ToggleState::On);
}

TEST(GruppenPeers, Segmente) {
  Gruppenfenster<SegmentedControl, SegmentedControlItem> g;
  auto p = Peer(g.gruppe.get());
  EXPECT_EQ(p->GetRolle(), AutomationRolle::Optionsgruppe);
  auto* auswahl = Als<ISelectionProvider>(p, PatternInterface::Selection);
  ASSERT_NE(auswahl, nullptr);
  EXPECT_TRUE(auswahl->get_IsSelectionRequired());  // the control's default
  auto s = Peer(g.eintraege[0].get());
  EXPECT_EQ(&ArtVon(s), &typeid(SegmentedControlItemAutomationPeer));
  EXPECT_EQ(s->GetRolle(), AutomationRolle::Optionsfeld);
  EXPECT_EQ(Peer(g.eintraege[2].get())->GetPositionInSet(), 3);
  // A required selection does not pick an item by itself. It shows when the last selected item is
  // to be removed.
  EXPECT_FALSE(Hat(s->GetZustand(), AutomationZustand::Ausgewaehlt));
  g.Eintrag(0).Select();
  EXPECT_TRUE(Hat(s->GetZustand(), AutomationZustand::Ausgewaehlt));
  EXPECT_EQ(Meldung([&] { g.Eintrag(0).RemoveFromSelection(); }), "Hier muss ein Eintrag gewählt bleiben.");
  g.Eintrag(1).Select();
  EXPECT_EQ(g.Auswahl(), std::vector<UIElement*>{g.eintraege[1].get()});

  // An element gone: the peer refuses.
  auto segment = std::make_shared<SegmentedControlItem>();
  // A segment outside any control still offers the pattern, and Select is what refuses.
  auto weg = Peer(segment.get());
  EXPECT_EQ(Meldung([&] { Als<ISelectionItemProvider>(weg, PatternInterface::SelectionItem)->Select(); }),
            "Der Eintrag gehört zu keiner Liste.");
  // Ends the element while weg keeps its peer alive.
  segment.reset();
  // Called on the concrete type, so the refusal comes from Select itself and not from a missing
  // pattern.
  EXPECT_EQ(Meldung([&] { static_cast<SegmentedControlItemAutomationPeer&>(*weg).Select(); }),
            "Das Element gibt es nicht mehr.");
}

// A fixed size makes the overflow predictable: three buttons need at least 150, which fits into
// 400 but not into 90.
std::shared_ptr<Button> Knopf(std::u16string text) {
  auto b = std::make_shared<Button>();
  b->set_Content(Wert(std::move(text)));
  b->SetValue(FrameworkElement::WidthProperty, 50.0);
  b->SetValue(FrameworkElement::HeightProperty, 20.0);
  return b;
}

TEST(GruppenPeers, LeistenUndBenachrichtigungen) {
  auto wurzel = NeuesFeld("w");
  auto leiste = std::make_shared<ToolBar>();
  wurzel->lagen = {Rect{0, 0, 400, 30}};
  leiste->SetValue(FrameworkElement::WidthProperty, 400.0);
  wurzel->AddVisualChild(leiste.get());
  for (auto t : {u"A", u"B", u"C"}) leiste->get_Items().Add(Wert(Knopf(t)));
  Fensterbank w(wurzel, 400, 300);
  w.Layout();
  auto p = Peer(leiste.get());
  EXPECT_EQ(p->GetRolle(), AutomationRolle::Werkzeugleiste);
  EXPECT_EQ(p->GetOrientation(), AutomationOrientation::Horizontal);
  EXPECT_EQ(p->GetPattern(PatternInterface::ExpandCollapse), nullptr);  // nothing in the overflow
  // The pattern is withheld here, so Expand is called directly to reach its own refusal.
  EXPECT_EQ(Meldung([&] { static_cast<ToolBarAutomationPeer&>(*p).Expand(); }),
            "Die Werkzeugleiste hat keinen Überlauf.");
  leiste->SetValue(FrameworkElement::WidthProperty, 90.0);
  // The bar sorts its items into the overflow during layout, so the new width must be laid out
  // before the overflow is read.
  w.Layout();
  ASSERT_TRUE(leiste->get_HasOverflowItems());
  auto* klappe = Als<IExpandCollapseProvider>(p, PatternInterface::ExpandCollapse);
  ASSERT_NE(klappe, nullptr);
  EXPECT_EQ(klappe->get_ExpandCollapseState(), ExpandCollapseState::Collapsed);
  // Expanding and collapsing must move the bar's own property, not just the state that the peer
  // reports.
  klappe->Expand();
  EXPECT_TRUE(leiste->get_IsOverflowOpen());
  EXPECT_EQ(klappe->get_ExpandCollapseState(), ExpandCollapseState::Expanded);
  klappe->Collapse();
  EXPECT_FALSE(leiste->get_IsOverflowOpen());
  // The peer's orientation follows the bar without a new layout.
  leiste->SetValue(ToolBar::OrientationProperty, Orientation::Vertical);
  EXPECT_EQ(p->GetOrientation(), AutomationOrientation::Vertical);

  StatusBar status;
  EXPECT_EQ(Peer(&status)->GetRolle(), AutomationRolle::Statusleiste);
  auto karte = std::make_shared<NotificationCard>();
  karte->set_Title(u"Aktualisierung");
  auto k = Peer(karte.get());
  EXPECT_EQ(k->GetRolle(), AutomationRolle::Benachrichtigung);
  // Nothing but the title was set on the card, so the name must come from it.
  EXPECT_EQ(k->GetName(), u"Aktualisierung");
  EXPECT_EQ(k->GetPattern(PatternInterface::Invoke), nullptr);  // a click does nothing
  Snackbar leistchen;
  EXPECT_EQ(Peer(&leistchen)->GetRolle(), AutomationRolle::Benachrichtigung);
}

}  // namespace
}  // namespace ostrel::ui
