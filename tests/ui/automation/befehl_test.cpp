// Command peers: buttons, toggles, radio buttons, menu items, expanders, close buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/fehler.h"
#include "tests/ui/automation/hilfen.h"
#include "ui/controls/peers/befehl_peers.h"
#include "ui/controls/button.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/schliessknopf.h"
#include "ui/controls/toggle_button.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Drives command controls the way an automation client does. A test builds a control, takes its
// peer, asks the peer for a pattern and calls it, then looks at the control itself; where the
// control is changed directly, the pattern is read back instead. Patterns a peer must not offer
// are expected as null. Refusals are compared with their full text through Meldung, so a changed
// wording in a peer breaks these tests too.
TEST(BefehlPeers, JederTypSeineKlasse) {
  struct Fall {
    std::shared_ptr<UIElement> e;
    // A reference, not a copy: the comparison below is by address, so it has to point at the type
    // object that KlassenTyp returns.
    const Typ& typ;
  };
  // Button gets the ButtonBase peer and CheckBox shares the one of ToggleButton, while RadioButton
  // must not fall back to that shared peer.
  const Fall faelle[] = {
      {std::make_shared<Button>(), ButtonBaseAutomationPeer::KlassenTyp()},
      {std::make_shared<Schliessknopf>(), SchliessknopfAutomationPeer::KlassenTyp()},
      {std::make_shared<ToggleButton>(), ToggleButtonAutomationPeer::KlassenTyp()},
      {std::make_shared<CheckBox>(), ToggleButtonAutomationPeer::KlassenTyp()},
      {std::make_shared<RadioButton>(), RadioButtonAutomationPeer::KlassenTyp()},
      {std::make_shared<MenuItem>(), MenuItemAutomationPeer::KlassenTyp()},
      {std::make_shared<Expander>(), ExpanderAutomationPeer::KlassenTyp()},
  };
  // Comparing addresses demands the exact peer class; a peer of a base or derived class would
  // fail. The control's type name tells which row broke.
  for (const Fall& f : faelle) EXPECT_EQ(&Peer(f.e.get())->get_Typ(), &f.typ) << f.e->get_Typ().Name();
}

TEST(BefehlPeers, KnopfLoestAus) {
  auto b = std::make_shared<Button>();
  int klicks = 0;
  b->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  auto p = Peer(b.get());
  auto* aus = Muster<IInvokeProvider>(p->GetPattern(PatternInterface::Invoke));
  // ASSERT rather than EXPECT, as the pointer is dereferenced next and the test has to stop on
  // null.
  ASSERT_NE(aus, nullptr);
  aus->Invoke();
  EXPECT_EQ(klicks, 1);
  // The provider fetched before stays in use, so the refusal shows that the enabled state is
  // looked up at the call, not when the pattern is handed out.
  b->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(Meldung([&] { aus->Invoke(); }), "Auslösen ist nicht möglich: Das Element ist nicht aktiv.");
  // Still one click: the refusal comes before the event is raised.
  EXPECT_EQ(klicks, 1);
}

TEST(BefehlPeers, UmschalterUndKontrollkaestchen) {
  auto c = std::make_shared<CheckBox>();
  // With three states the cycle runs Off, On, Indeterminate, and the two toggles below walk it to
  // its end.
  c->SetValue(ToggleButton::IsThreeStateProperty, true);
  auto p = Peer(c.get());
  // A toggling control offers no Invoke; a client has to use Toggle.
  EXPECT_EQ(p->GetPattern(PatternInterface::Invoke), nullptr);
  auto* t = Muster<IToggleProvider>(p->GetPattern(PatternInterface::Toggle));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->get_ToggleState(), ToggleState::Off);
  t->Toggle();
  EXPECT_EQ(t->get_ToggleState(), ToggleState::On);
  t->Toggle();
  EXPECT_EQ(t->get_ToggleState(), ToggleState::Indeterminate);
  // Writes the empty optional straight to the control, which pins down that it is what the peer
  // reports as Indeterminate.
  c->set_IsChecked(std::nullopt);
  EXPECT_EQ(t->get_ToggleState(), ToggleState::Indeterminate);
  c->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(Meldung([&] { t->Toggle(); }), "Umschalten ist nicht möglich: Das Element ist nicht aktiv.");
  // The refused toggle must not have moved the cycle on.
  EXPECT_EQ(c->get_IsChecked(), std::nullopt);
}

TEST(BefehlPeers, Optionsfeld) {
  auto r = std::make_shared<RadioButton>();
  auto p = Peer(r.get());
  EXPECT_EQ(p->GetPattern(PatternInterface::Toggle), nullptr);
  EXPECT_EQ(p->GetPattern(PatternInterface::Invoke), nullptr);
  auto* s = Muster<ISelectionItemProvider>(p->GetPattern(PatternInterface::SelectionItem));
  ASSERT_NE(s, nullptr);
  // The button stands alone without a parent, and the peer answers with null instead of failing.
  EXPECT_EQ(s->get_SelectionContainer(), nullptr);
  EXPECT_NO_THROW(s->RemoveFromSelection());  // not selected: nothing
  // Adding is refused while the button is unselected, yet passes quietly further down once it is
  // selected, since nothing would change then.
  EXPECT_EQ(Meldung([&] { s->AddToSelection(); }),
            "Ein Optionsfeld lässt sich nur wählen, nicht zur Auswahl hinzufügen.");
  s->Select();
  EXPECT_EQ(r->get_IsChecked(), true);
  EXPECT_NO_THROW(s->AddToSelection());
  // The mirror image of adding: removing does nothing on an unselected button and is refused on a
  // selected one.
  EXPECT_EQ(Meldung([&] { s->RemoveFromSelection(); }),
            "Ein gewähltes Optionsfeld lässt sich nicht abwählen; ein anderes wählen.");
  r->SetValue(UIElement::IsEnabledProperty, false);
  // The control can still be changed directly while disabled. It has to be unselected here,
  // because adding to a selected button raises no error.
  r->set_IsChecked(false);
  EXPECT_EQ(Meldung([&] { s->Select(); }), "Wählen ist nicht möglich: Das Element ist nicht aktiv.");
  EXPECT_EQ(Meldung([&] { s->AddToSelection(); }),  // does not check IsEnabled
            "Ein Optionsfeld lässt sich nur wählen, nicht zur Auswahl hinzufügen.");
}

TEST(BefehlPeers, MenueeintragOhneUndMitUntermenue) {
  auto m = std::make_shared<MenuItem>();
  // Makes the entry checkable before its patterns are asked for; it then offers Toggle and Invoke
  // side by side, unlike the toggle buttons.
  m->SetValue(MenuItem::IsCheckableProperty, true);
  auto p = Peer(m.get());
  auto* k = Muster<IExpandCollapseProvider>(p->GetPattern(PatternInterface::ExpandCollapse));
  EXPECT_EQ(k, nullptr);  // a leaf: the base rule, which its data does not offer
  auto* t = Muster<IToggleProvider>(p->GetPattern(PatternInterface::Toggle));
  ASSERT_NE(t, nullptr);
  ASSERT_NE(p->GetPattern(PatternInterface::Invoke), nullptr);
  t->Toggle();
  EXPECT_TRUE(m->get_IsChecked());
  EXPECT_EQ(t->get_ToggleState(), ToggleState::On);
  t->Toggle();
  EXPECT_FALSE(m->get_IsChecked());
  // GetPattern gave no expand provider for the leaf, so the peer class is addressed directly to
  // reach its state and its refusal.
  auto* blatt = dynamic_cast<MenuItemAutomationPeer*>(p.get());
  EXPECT_EQ(blatt->get_ExpandCollapseState(), ExpandCollapseState::LeafNode);
  EXPECT_EQ(Meldung([&] { blatt->Expand(); }), "Der Eintrag hat kein Untermenü.");
  EXPECT_FALSE(Hat(p->GetZustand(), AutomationZustand::HatPopup));

  auto kopf = std::make_shared<MenuItem>();
  // One child entry is enough to turn the leaf into a header with a popup.
  kopf->get_Items().Add(Wert(std::make_shared<MenuItem>()));
  auto q = Peer(kopf.get());
  EXPECT_TRUE(Hat(q->GetZustand(), AutomationZustand::HatPopup));
  auto* offen = Muster<IExpandCollapseProvider>(q->GetPattern(PatternInterface::ExpandCollapse));
  ASSERT_NE(offen, nullptr);
  EXPECT_EQ(offen->get_ExpandCollapseState(), ExpandCollapseState::Collapsed);
  // Opened on the control and read through the peer, then closed through the peer and read on the
  // control, so both directions are covered.
  kopf->set_IsSubmenuOpen(true);
  EXPECT_EQ(offen->get_ExpandCollapseState(), ExpandCollapseState::Expanded);
  offen->Collapse();
  EXPECT_FALSE(kopf->get_IsSubmenuOpen());
  kopf->SetValue(UIElement::IsEnabledProperty, false);
  // The submenu is already closed, and Collapse is refused all the same: the enabled check comes
  // before any look at the current state.
  EXPECT_EQ(Meldung([&] { offen->Collapse(); }), "Zuklappen ist nicht möglich: Das Element ist nicht aktiv.");
  EXPECT_EQ(Meldung([&] { offen->Expand(); }), "Aufklappen ist nicht möglich: Das Element ist nicht aktiv.");
}

TEST(BefehlPeers, Expander) {
  auto x = std::make_shared<Expander>();
  x->set_Header(Wert(u"Mehr"));
  auto p = Peer(x.get());
  // Without a name of its own the expander is called by its header; a name in the automation data
  // takes precedence, as the next step shows.
  EXPECT_EQ(p->GetName(), u"Mehr");
  AutomationDaten::Von(x.get()).set_Name(u"Eigen");
  EXPECT_EQ(p->GetName(), u"Eigen");
  auto* k = Muster<IExpandCollapseProvider>(p->GetPattern(PatternInterface::ExpandCollapse));
  ASSERT_NE(k, nullptr);
  k->Collapse();  // already collapsed: stays, no error
  EXPECT_FALSE(x->get_IsExpanded());
  k->Expand();
  EXPECT_EQ(k->get_ExpandCollapseState(), ExpandCollapseState::Expanded);
  // Expanding twice is no error and does not flip the state back.
  k->Expand();
  EXPECT_TRUE(x->get_IsExpanded());
}

TEST(BefehlPeers, SchliessknopfName) {
  auto knopf = std::make_shared<Schliessknopf>();
  auto p = Peer(knopf.get());
  EXPECT_EQ(p->GetName(), u"");  // no target
  auto ziel = std::make_shared<Button>();
  ziel->set_Content(Wert(u"Chip"));
  // An empty name counts as none, so the target's content "Chip" is used.
  AutomationDaten::Von(ziel.get()).set_Name(u"");
  knopf->set_Ziel(ziel);
  EXPECT_EQ(p->GetName(), Standardtexte::Text(Standardtext::Entfernen) + u": Chip");
  // A real name on the target wins over its content. The same peer gives the new text, so the name
  // is worked out at each call.
  AutomationDaten::Von(ziel.get()).set_Name(u"Etikett");
  EXPECT_EQ(p->GetName(), Standardtexte::Text(Standardtext::Entfernen) + u": Etikett");
  // A name on the close button itself replaces the whole composed text, prefix included.
  AutomationDaten::Von(knopf.get()).set_Name(u"Schließen");
  EXPECT_EQ(p->GetName(), u"Schließen");
}

}  // namespace
}  // namespace ostrel::ui
