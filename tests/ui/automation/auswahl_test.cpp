// Selection peers of list boxes and tab controls and their items.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/automation/hilfen.h"
#include "tests/ui/controls/items/listenbank.h"
#include "ui/controls/peers/auswahl_peers.h"
#include "ui/automation/scroll_viewer_peer.h"
#include "ui/controls/items/tab_control.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Asks the generator anew on each call, so after scrolling and a layout the answer is the
// container that belongs to the index at that moment.
UIElement* Zeile(Listenbank& b, std::int32_t i) { return b.liste->get_ItemContainerGenerator().ContainerFromIndex(i); }
// Expects an element whose peer offers the SelectionItem pattern, since the provider is
// dereferenced right away.
ISelectionItemProvider& Eintrag(UIElement* c) {
  return *Muster<ISelectionItemProvider>(Peer(c)->GetPattern(PatternInterface::SelectionItem));
}

TEST(AuswahlPeers, ListeAlsGitterUndAuswahl) {
  Listenbank b(30, SelectionMode::Multiple);
  auto p = Peer(b.liste.get());
  // Compares the addresses of type descriptions, so the peer has to be exactly this class.
  EXPECT_EQ(&ArtVon(p), &typeid(SelectorAutomationPeer));
  auto* gitter = Muster<IGridProvider>(p->GetPattern(PatternInterface::Grid));
  auto* auswahl = Muster<ISelectionProvider>(p->GetPattern(PatternInterface::Selection));
  ASSERT_TRUE(gitter && auswahl);
  EXPECT_EQ(gitter->get_RowCount(), 30);  // also the items without containers
  EXPECT_EQ(gitter->get_ColumnCount(), 1);
  EXPECT_TRUE(auswahl->get_CanSelectMultiple());
  EXPECT_FALSE(auswahl->get_IsSelectionRequired());
  EXPECT_TRUE(Hat(p->GetZustand(), AutomationZustand::Mehrfachauswahl));
  EXPECT_TRUE(auswahl->GetSelection().empty());

  UIElement* dritte = Zeile(b, 2);
  ASSERT_NE(dritte, nullptr);
  auto q = Peer(dritte);
  auto* zelle = Muster<IGridItemProvider>(q->GetPattern(PatternInterface::GridItem));
  ASSERT_NE(zelle, nullptr);
  // Row and column count from 0 but the position in the set from 1, so item index 2 is row 2 and
  // position 3 of 30.
  EXPECT_EQ(zelle->get_Row(), 2);
  EXPECT_EQ(zelle->get_Column(), 0);
  EXPECT_EQ(zelle->get_ContainingGrid(), b.liste.get());
  EXPECT_EQ(q->GetPositionInSet(), 3);
  EXPECT_EQ(q->GetSizeOfSet(), 30);

  // Index 4 is added before index 2 on purpose: only then can the check below tell panel order
  // from the order of selecting.
  Eintrag(Zeile(b, 4)).AddToSelection();
  Eintrag(dritte).AddToSelection();
  Eintrag(dritte).AddToSelection();  // already selected: fine
  b.bank->Layout();
  EXPECT_EQ(auswahl->GetSelection(), (std::vector<UIElement*>{dritte, Zeile(b, 4)}));  // panel order
  Eintrag(Zeile(b, 4)).RemoveFromSelection();
  Eintrag(Zeile(b, 5)).RemoveFromSelection();  // not selected: nothing
  EXPECT_EQ(auswahl->GetSelection(), std::vector<UIElement*>{dritte});
  // Even in Multiple mode Select replaces what was chosen, so the selection goes from index 2 to
  // index 6 alone.
  Eintrag(Zeile(b, 6)).Select();  // this one alone
  EXPECT_EQ(auswahl->GetSelection(), std::vector<UIElement*>{Zeile(b, 6)});

  // Scroll: the provider of the viewer around the items; a row in view stays put.
  auto* bildlauf = Muster<IScrollProvider>(p->GetPattern(PatternInterface::Scroll));
  ASSERT_NE(bildlauf, nullptr);
  EXPECT_TRUE(bildlauf->get_VerticallyScrollable());
  EXPECT_EQ(bildlauf->get_VerticalScrollPercent(), 0);
  // The horizontal value comes first, and -1 is UI Automation's number for leaving that axis
  // alone. The new vertical position is read after a layout.
  bildlauf->SetScrollPercent(-1, 100);
  b.bank->Layout();
  EXPECT_EQ(bildlauf->get_VerticalScrollPercent(), 100);
  // Index 25 of 30 is close to the end and so already visible at 100 percent; a call that scrolled
  // anyway would change the percentage read below.
  Muster<IScrollItemProvider>(Peer(Zeile(b, 25))->GetPattern(PatternInterface::ScrollItem))->ScrollIntoView();
  b.bank->Layout();
  EXPECT_EQ(bildlauf->get_VerticalScrollPercent(), 100);
}

// In Single mode the result of AddToSelection depends on what is selected: with nothing selected
// it selects, for the selected row it does nothing, and for another row it is refused.
TEST(AuswahlPeers, EinzelauswahlErlaubtNurEine) {
  Listenbank b(5, SelectionMode::Single);
  auto p = Peer(b.liste.get());
  EXPECT_FALSE(Muster<ISelectionProvider>(p->GetPattern(PatternInterface::Selection))->get_CanSelectMultiple());
  EXPECT_FALSE(Hat(p->GetZustand(), AutomationZustand::Mehrfachauswahl));
  Eintrag(Zeile(b, 1)).AddToSelection();  // nothing selected yet: selects
  EXPECT_TRUE(Selector::GetIsSelected(Zeile(b, 1)));
  // Index 1 is selected by now. Adding index 2 must not quietly replace it, and the refused call
  // must leave index 2 unselected.
  EXPECT_EQ(Meldung([&] { Eintrag(Zeile(b, 2)).AddToSelection(); }), "Die Liste erlaubt nur eine Auswahl.");
  EXPECT_FALSE(Selector::GetIsSelected(Zeile(b, 2)));
  EXPECT_NO_THROW(Eintrag(Zeile(b, 1)).AddToSelection());
  Zeile(b, 3)->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(Meldung([&] { Eintrag(Zeile(b, 3)).Select(); }), "Wählen ist nicht möglich: Das Element ist nicht aktiv.");
  // Index 1 is still selected, so this call breaks two rules at once. The message shows that the
  // check for an enabled element comes before the one for a single selection.
  EXPECT_EQ(Meldung([&] { Eintrag(Zeile(b, 3)).AddToSelection(); }),
            "Zur Auswahl hinzufügen ist nicht möglich: Das Element ist nicht aktiv.");
  // Index 3 was never selected, and removing an unselected row is otherwise a quiet no-op. A
  // disabled row is refused even then.
  EXPECT_EQ(Meldung([&] { Eintrag(Zeile(b, 3)).RemoveFromSelection(); }),
            "Aus der Auswahl entfernen ist nicht möglich: Das Element ist nicht aktiv.");
}

// An item outside a list still answers questions, with -1, 0 or null, while the actions that would
// change a selection throw.
TEST(AuswahlPeers, EintragOhneListe) {
  auto allein = std::make_shared<ListBoxItem>();
  auto q = Peer(allein.get());
  auto* zelle = Muster<IGridItemProvider>(q->GetPattern(PatternInterface::GridItem));
  EXPECT_EQ(zelle->get_Row(), -1);
  EXPECT_EQ(q->GetPositionInSet(), 0);
  EXPECT_EQ(q->GetSizeOfSet(), 0);
  EXPECT_EQ(zelle->get_ContainingGrid(), nullptr);
  // The loop runs over pointers to member functions, which lets one check cover all three actions;
  // they share a signature, as the braced list requires.
  for (auto tu : {&ISelectionItemProvider::Select, &ISelectionItemProvider::AddToSelection,
                  &ISelectionItemProvider::RemoveFromSelection})
    EXPECT_EQ(Meldung([&] { (Eintrag(allein.get()).*tu)(); }), "Der Eintrag gehört zu keiner Liste.");
  // Scrolling has nothing to act on here and stays quiet, unlike the selection actions.
  EXPECT_NO_THROW(Muster<IScrollItemProvider>(q->GetPattern(PatternInterface::ScrollItem))->ScrollIntoView());
}

// A tab control requires a selection, so compared with the list boxes above the rule is turned
// round: one entry must remain, and no second one can join it.
TEST(AuswahlPeers, Registerkarten) {
  auto tabs = std::make_shared<TabControl>();
  std::vector<std::shared_ptr<TabItem>> t;
  for (const char16_t* kopf : {u"Allgemein", u"Erweitert"}) {
    t.push_back(std::make_shared<TabItem>());
    t.back()->set_Header(Wert(kopf));
    tabs->get_Items().Add(Wert(t.back()));
  }
  Fensterbank bank(tabs, 400, 300);
  auto p = Peer(tabs.get());
  EXPECT_EQ(&ArtVon(p), &typeid(TabControlAutomationPeer));
  auto* auswahl = Muster<ISelectionProvider>(p->GetPattern(PatternInterface::Selection));
  EXPECT_TRUE(auswahl->get_IsSelectionRequired());
  EXPECT_FALSE(auswahl->get_CanSelectMultiple());
  EXPECT_FALSE(Hat(p->GetZustand(), AutomationZustand::Mehrfachauswahl));
  EXPECT_EQ(p->GetRolle(), AutomationRolle::Registerliste);
  auto q = Peer(t[0].get());
  EXPECT_EQ(&ArtVon(q), &typeid(TabItemAutomationPeer));
  EXPECT_EQ(q->GetName(), u"Allgemein");
  // No call has selected anything yet, so the control chose the first tab itself. The rest of the
  // test builds on that, hence ASSERT.
  ASSERT_TRUE(Selector::GetIsSelected(t[0].get()));
  // Without the tab role a reader met the headers as plain texts it could not select.
  for (const auto& tab : t) {
    EXPECT_EQ(Peer(tab.get())->GetRolle(), AutomationRolle::Registerkarte);
    // Compares for equality, so selecting must be the one action offered.
    EXPECT_EQ(AutomationDaten::Von(tab.get()).get_Aktionen(), AutomationAktionen::Auswaehlen);
  }
  // Fetches the peer's state on every call, which gives a second view of the selection beside
  // Selector::GetIsSelected. Both have to agree after a change.
  const auto gewaehlt = [&](std::size_t i) { return Hat(Peer(t[i].get())->GetZustand(), AutomationZustand::Ausgewaehlt); };
  EXPECT_TRUE(gewaehlt(0));
  EXPECT_FALSE(gewaehlt(1));
  // Removing the first tab would leave none selected and is refused. The second tab is not
  // selected, so the same call on it has nothing to do and passes.
  EXPECT_EQ(Meldung([&] { Eintrag(t[0].get()).RemoveFromSelection(); }), "Hier muss ein Eintrag gewählt bleiben.");
  EXPECT_NO_THROW(Eintrag(t[1].get()).RemoveFromSelection());
  Eintrag(t[1].get()).Select();
  EXPECT_TRUE(Selector::GetIsSelected(t[1].get()));
  EXPECT_FALSE(Selector::GetIsSelected(t[0].get()));
  EXPECT_TRUE(gewaehlt(1));
  EXPECT_FALSE(gewaehlt(0));
}

}  // namespace
}  // namespace ostrel::ui
