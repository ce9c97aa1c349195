// Building a snapshot from peers: transparent and hidden elements, images, column
// headers, table order, labels, help as name, text limits, overlays, the node and level
// limits, the focus and its redirections, failing peers and the dialog root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/hosts/barriere_hilfen.h"
#include "ui/controls/text/text_block.h"
#include "ui/input/overlay_ebene.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using test::Baumbank;
using test::NeueProbe;
using test::Probe;
using R = AutomationRolle;

// Copies the ids out of the node's shared list, so that a test can compare them by value with a
// plain vector. The list pointer must not be null here.
std::vector<std::int32_t> Kinder(const BarriereKnoten& k) { return *k.Kinder; }

// Fields without a role get no node: panel and versteckt both vanish, and the buttons inside them
// move up to the next ancestor that has one, here the root.
TEST(BarriereBau, RolelessElementsAreTransparentAndHiddenOnesCutTheirSubtree) {
  auto feld = test::NeuesFeld("feld");
  auto panel = test::NeuesFeld("panel");
  auto knopf = NeueProbe("knopf", R::Schaltflaeche);
  auto versteckt = test::NeuesFeld("versteckt");
  auto darin = NeueProbe("darin", R::Schaltflaeche);
  panel->AddVisualChild(knopf.get());
  versteckt->AddVisualChild(darin.get());
  feld->AddVisualChild(panel.get());
  feld->AddVisualChild(versteckt.get());
  Baumbank b(feld);
  b.baum->Aktiviere();
  const auto& w = b.Stand().get_Wurzel();
  EXPECT_EQ(w.Rolle, R::Fenster);
  // Both buttons appear in visual order as direct children of the root, although each lies one
  // level deeper in the visual tree.
  EXPECT_EQ(Kinder(w), (std::vector{Baumbank::Id(*knopf), Baumbank::Id(*darin)}));
  EXPECT_EQ(b.Knoten(*knopf)->ElternId, w.Id);
  // The second pass goes straight from Collapsed to Hidden, so each value has to cut the subtree
  // by itself. The button darin stays Visible the whole time and disappears only because its
  // parent is hidden.
  for (auto v : {Visibility::Collapsed, Visibility::Hidden}) {
    versteckt->SetValue(Visual::VisibilityProperty, v);
    b.Neu();
    EXPECT_EQ(Kinder(b.Stand().get_Wurzel()), (std::vector{Baumbank::Id(*knopf)}));
    EXPECT_EQ(b.Knoten(*darin), nullptr);
  }
}

// Three images cover the three cases: with neither name nor child an image gets no node, while a
// name alone or a child alone is enough to keep it.
TEST(BarriereBau, AnImageNeedsANameOrChildren) {
  auto feld = test::NeuesFeld("feld");
  auto stumm = NeueProbe("stumm", R::Bild), benannt = NeueProbe("benannt", R::Bild), mit = NeueProbe("mit", R::Bild);
  auto kind = NeueProbe("kind", R::Text);
  benannt->name = u"Logo";
  mit->AddVisualChild(kind.get());
  for (auto* p : {stumm.get(), benannt.get(), mit.get()}) feld->AddVisualChild(p);
  Baumbank b(feld);
  b.baum->Aktiviere();
  EXPECT_EQ(b.Knoten(*stumm), nullptr);
  ASSERT_NE(b.Knoten(*benannt), nullptr);
  ASSERT_NE(b.Knoten(*mit), nullptr);
  EXPECT_EQ(b.Stand().get_Knoten().size(), 4u);  // root, two images, the text
}

// The text child goes only when its name equals the header's. "Datum (absteigend)" merely begins
// with "Datum", so it carries more than the header says and stays.
TEST(BarriereBau, AColumnHeaderDropsTheTextChildThatRepeatsItsName) {
  auto feld = test::NeuesFeld("feld");
  auto kopf = NeueProbe("kopf", R::Spaltenkopf), zweiter = NeueProbe("zweiter", R::Spaltenkopf);
  kopf->name = u"Größe";
  zweiter->name = u"Datum";
  auto gleich = NeueProbe("gleich", R::Text), anders = NeueProbe("anders", R::Text);
  gleich->name = u"Größe";
  anders->name = u"Datum (absteigend)";
  kopf->AddVisualChild(gleich.get());
  zweiter->AddVisualChild(anders.get());
  feld->AddVisualChild(kopf.get());
  feld->AddVisualChild(zweiter.get());
  Baumbank b(feld);
  b.baum->Aktiviere();
  EXPECT_TRUE(Kinder(*b.Knoten(*kopf)).empty());
  // Compares the pointers, not the contents: a node without children points to one common list
  // instead of owning an empty one.
  EXPECT_EQ(b.Knoten(*kopf)->Kinder, LeereKennungen());  // the shared empty array
  EXPECT_EQ(b.Knoten(*gleich), nullptr);
  EXPECT_EQ(Kinder(*b.Knoten(*zweiter)), (std::vector{Baumbank::Id(*anders)}));
}

// Expected are the headers first, sorted by position, then the cells by row and, within a row, by
// column: k1, k2, (0,0), (0,1), (1,1).
TEST(BarriereBau, ATableOrdersHeadersByPositionAndCellsByRowThenColumn) {
  auto feld = test::NeuesFeld("feld");
  auto tabelle = NeueProbe("tabelle", R::Tabelle);
  auto k2 = NeueProbe("k2", R::Spaltenkopf), k1 = NeueProbe("k1", R::Spaltenkopf);
  k2->position = 2;
  k1->position = 1;
  auto z11 = NeueProbe("z11", R::Tabellenzelle), z01 = NeueProbe("z01", R::Tabellenzelle),
       z00 = NeueProbe("z00", R::Tabellenzelle);
  const std::pair<Probe*, std::pair<int, int>> zellen[] = {{z11.get(), {1, 1}}, {z01.get(), {0, 1}}, {z00.get(), {0, 0}}};
  for (auto& [z, rc] : zellen) {
    // The probe's peer hands out only patterns listed in muster. Without GridItem the build could
    // not ask the cell for its row and column, and zeile and spalte would have no effect.
    z->muster = {PatternInterface::GridItem};
    z->zeile = rc.first;
    z->spalte = rc.second;
  }
  // Within both groups this is the exact reverse of the expected order, so a build that merely
  // kept the visual order would fail below.
  for (auto* p : {k2.get(), k1.get(), z11.get(), z01.get(), z00.get()}) tabelle->AddVisualChild(p);
  feld->AddVisualChild(tabelle.get());
  Baumbank b(feld);
  b.baum->Aktiviere();
  EXPECT_EQ(Kinder(*b.Knoten(*tabelle)), (std::vector{Baumbank::Id(*k1), Baumbank::Id(*k2), Baumbank::Id(*z00),
                                                      Baumbank::Id(*z01), Baumbank::Id(*z11)}));
  EXPECT_EQ(b.Knoten(*z01)->Zeile, 0);
  EXPECT_EQ(b.Knoten(*z01)->Spalte, 1);
  EXPECT_EQ(b.Knoten(*k2)->PositionImSatz, 2);
}

// Neither probe gets a name of its own. The input field takes the text of the block directly
// before it, without the trailing colon: "Zielordner:" becomes "Zielordner". The button has a
// block before it too, yet stays unnamed.
TEST(BarriereBau, AnUnnamedFieldTakesTheLabelBeforeItAButtonDoesNot) {
  auto feld = test::NeuesFeld("feld");
  auto panel = std::make_shared<StackPanel>();
  auto label = std::make_shared<TextBlock>();
  label->set_Text(u"Zielordner:");
  auto eingabe = NeueProbe("eingabe", R::Eingabefeld);
  auto label2 = std::make_shared<TextBlock>();
  label2->set_Text(u"Weiter:");
  auto knopf = NeueProbe("knopf", R::Schaltflaeche);
  panel->get_Children().Add(label.get());
  panel->get_Children().Add(eingabe.get());
  panel->get_Children().Add(label2.get());
  panel->get_Children().Add(knopf.get());
  feld->AddVisualChild(panel.get());
  Baumbank b(feld);
  b.baum->Aktiviere();
  EXPECT_EQ(b.Knoten(*eingabe)->Name, u"Zielordner");
  EXPECT_EQ(b.Knoten(*knopf)->Name, u"");
}

// An unnamed button that can be invoked takes its help text as its name, while a plain text with
// the same help text keeps it as help and stays without a name.
TEST(BarriereBau, AnOperableElementWithoutNameSpeaksItsHelpText) {
  auto feld = test::NeuesFeld("feld");
  auto knopf = NeueProbe("knopf", R::Schaltflaeche), text = NeueProbe("text", R::Text);
  knopf->muster = {PatternInterface::Invoke};
  for (auto* p : {knopf.get(), text.get()}) {
    AutomationDaten::Von(p).set_Hilfetext(u"Öffnet die Einstellungen");
    // With focusability switched off on both, being focusable cannot be what makes the button
    // operable; role and Invoke pattern are left to tell the two apart.
    p->SetValue(UIElement::FocusableProperty, false);
    feld->AddVisualChild(p);
  }
  Baumbank b(feld);
  b.baum->Aktiviere();
  EXPECT_EQ(b.Knoten(*knopf)->Name, u"Öffnet die Einstellungen");
  // The text moves instead of being copied. Were it left in both properties, a screen reader could
  // speak the same sentence twice.
  EXPECT_EQ(b.Knoten(*knopf)->Hilfetext, u"");
  EXPECT_EQ(b.Knoten(*text)->Name, u"");
  EXPECT_EQ(b.Knoten(*text)->Hilfetext, u"Öffnet die Einstellungen");
}

TEST(BarriereBau, LongTextsAreCutWithoutSplittingAPair) {
  EXPECT_EQ(Barrierebaum::Begrenze(u"abc", 3), u"abc");
  // The ellipsis counts towards the limit: of four characters with a limit of 3, two are kept and
  // the third place goes to the ellipsis.
  EXPECT_EQ(Barrierebaum::Begrenze(u"abcd", 3), u"ab…");
  auto feld = test::NeuesFeld("feld");
  auto lang = NeueProbe("lang", R::Text), paar = NeueProbe("paar", R::Text);
  lang->name = std::u16string(5000, u'x');
  std::u16string mit(5000, u'y');
  // The surrogate pair lies at 4094 and 4095. A plain cut to 4096 units keeps the indices 0 to
  // 4094 and adds the ellipsis, which would leave the high half without its low half.
  mit[4094] = u'\xD83D';
  mit[4095] = u'\xDE00';
  paar->name = mit;
  feld->AddVisualChild(lang.get());
  feld->AddVisualChild(paar.get());
  Baumbank b(feld);
  b.baum->Aktiviere();
  const auto& l = b.Knoten(*lang)->Name;
  EXPECT_EQ(l.size(), 4096u);
  EXPECT_EQ(l.back(), u'…');
  const auto& p = b.Knoten(*paar)->Name;
  // The cut moves one unit forward to spare the pair: 4094 units of y plus the ellipsis give 4095,
  // one less than the limit. The last y is at index 4093.
  EXPECT_EQ(p.size(), 4095u);
  EXPECT_EQ(p.substr(4093), u"y…");
}

// One probe offers eight patterns at once, and its node has to carry the values of each. The
// second probe shows what a node holds when a pattern is absent.
TEST(BarriereBau, ValuesOfEveryPatternAreRead) {
  auto feld = test::NeuesFeld("feld");
  auto p = NeueProbe("alles", R::Liste, 30, 20);
  p->muster = {PatternInterface::Value,  PatternInterface::RangeValue, PatternInterface::Toggle,
               PatternInterface::Scroll, PatternInterface::Selection,  PatternInterface::Grid,
               PatternInterface::Text,   PatternInterface::ExpandCollapse};
  p->wert = u"Wert";
  p->bereich = 4;
  p->umschalten = ToggleState::Indeterminate;
  auto gewaehlt = NeueProbe("gewählt", R::Listeneintrag);
  auto fremd = test::NeuesFeld("ohne Peer");
  p->gewaehlt = {gewaehlt.get(), fremd.get()};
  p->AddVisualChild(gewaehlt.get());
  feld->AddVisualChild(p.get());
  feld->lagen = {{5, 6, 30, 20}};
  Baumbank b(feld);
  b.baum->Aktiviere();
  const BarriereKnoten& k = *b.Knoten(*p);
  using M = BarriereMuster;
  EXPECT_EQ(NamenVon(k.Muster), NamenVon(M::Umschalten | M::Klappen | M::Auswahl | M::Wert | M::Bereich | M::Text |
                                         M::Bildlauf | M::Gitter));
  EXPECT_EQ(k.Wert, u"Wert");
  EXPECT_FALSE(k.WertNurLesen);
  EXPECT_EQ(k.Umschalten, ToggleState::Indeterminate);
  EXPECT_EQ(k.Klappen, ExpandCollapseState::Collapsed);
  // Only the 4 is set in this test; the other numbers come from the defaults of the probe and its
  // range object.
  EXPECT_EQ(k.Bereich, (BarriereBereich{4, 0, 10, 1, 10, false}));
  EXPECT_EQ(k.Bildlauf, (BarriereBildlauf{-1, 100, 100, 40, false, true}));
  // The peer reports the size of wert as its text length, so "Wert" gives 4.
  EXPECT_EQ(k.Text.Laenge, 4);
  EXPECT_EQ(k.Text.AuswahlAnfang, 1);
  EXPECT_EQ(k.ZeilenAnzahl, 3);
  EXPECT_EQ(k.SpaltenAnzahl, 0);  // negative counts read as 0
  EXPECT_TRUE(k.KannMehrere);
  EXPECT_EQ(*k.Auswahl, (std::vector{Baumbank::Id(*gewaehlt)}));  // the element without a peer is skipped
  EXPECT_EQ(k.Rechteck, (graphics::Rect{5, 6, 30, 20}));
  // No pattern is set for this probe here, so its node shows the values for absent patterns:
  // LeafNode, and -1 as the row, which cannot be mistaken for the first row, 0.
  EXPECT_EQ(b.Knoten(*gewaehlt)->Klappen, ExpandCollapseState::LeafNode);
  EXPECT_EQ(b.Knoten(*gewaehlt)->Zeile, -1);
}

// Overlay content lies outside the owner's visual subtree and is attached through the owner. The
// first owner has no role, so its menu goes to the list entry around it; the second has no
// ancestor with a node below the root, so its hint goes to the root.
TEST(BarriereBau, APopupHangsFromItsOwnersNearestNodeOrTheRoot) {
  auto feld = test::NeuesFeld("feld");
  auto liste = NeueProbe("liste", R::Liste, 100, 100);
  auto eintrag = NeueProbe("eintrag", R::Listeneintrag);
  auto knopf = test::NeuesFeld("knopf ohne Rolle", 10, 10);
  eintrag->AddVisualChild(knopf.get());
  liste->AddVisualChild(eintrag.get());
  auto draussen = test::NeuesFeld("draussen", 10, 10);
  feld->AddVisualChild(liste.get());
  feld->AddVisualChild(draussen.get());
  Baumbank b(feld);
  auto popup = std::make_shared<OverlayEintrag>(knopf.get());
  auto menue = NeueProbe("menü", R::Menue);
  popup->set_Child(menue);
  auto zweites = std::make_shared<OverlayEintrag>(draussen.get());
  auto hinweis = NeueProbe("hinweis", R::QuickInfo);
  zweites->set_Child(hinweis);
  b.bank.wurzel->get_Ebene().Oeffne(popup);
  b.bank.wurzel->get_Ebene().Oeffne(zweites);
  b.bank.Layout();
  b.baum->Aktiviere();
  EXPECT_EQ(Kinder(*b.Knoten(*eintrag)), (std::vector{Baumbank::Id(*menue)}));
  EXPECT_EQ(b.Knoten(*menue)->ElternId, Baumbank::Id(*eintrag));
  // The hint follows the ordinary content in the root's child list.
  EXPECT_EQ(Kinder(b.Stand().get_Wurzel()), (std::vector{Baumbank::Id(*liste), Baumbank::Id(*hinweis)}));
  b.bank.wurzel->get_Ebene().SchliesseAlle();
}

// Root and texts together would need 10,001 nodes, one more than allowed, so exactly the last text
// is left out. The notice is raised when builds go from complete to truncated, not for each
// truncated build.
TEST(BarriereBau, TheNodeAndLevelLimitsCutTheTreeAndReportOncePerRun) {
  auto feld = test::NeuesFeld("feld");
  std::vector<std::shared_ptr<Probe>> viele;
  for (int i = 0; i < 10'000; ++i) {
    viele.push_back(NeueProbe("p", R::Text));
    feld->AddVisualChild(viele.back().get());
  }
  Baumbank b(feld, 10, 10);
  b.baum->Aktiviere();
  EXPECT_TRUE(b.Stand().get_Gekuerzt());
  EXPECT_EQ(b.Stand().get_Knoten().size(), 10'000u);  // the root and 9,999 texts
  EXPECT_EQ(b.Knoten(*viele.back()), nullptr);
  const std::vector<std::string> gekuerzt{Barrierebaum::MeldungGekuerzt};
  EXPECT_EQ(b.meldungen, gekuerzt);
  b.Neu();
  EXPECT_EQ(b.meldungen, gekuerzt);  // still truncated: not again
  // Hiding two texts leaves the root and 9,998 others, 9,999 nodes in all. That build is complete
  // and ends the run, so the next truncated one is reported again.
  viele.back()->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  viele[0]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  b.Neu();
  EXPECT_FALSE(b.Stand().get_Gekuerzt());
  viele.back()->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  viele[0]->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  b.Neu();
  EXPECT_TRUE(b.Stand().get_Gekuerzt());
  EXPECT_EQ(b.meldungen.size(), 2u);  // a new run of truncated builds
  // Unhandled, the truncated build publishes nothing; the next one does.
  b.behandeln = false;
  // The tree first has to fit again: a notice is due only at the start of a new run, and without
  // one the build further down would have nothing to throw.
  viele.back()->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  viele[0]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  b.Neu();
  viele.back()->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  viele[0]->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  const auto vorher = b.baum->get_Stand();
  EXPECT_THROW(b.Neu(), UngueltigeOperation);
  // This compares the snapshot pointers: the very same object is still published, not an equal one
  // built anew.
  EXPECT_EQ(b.baum->get_Stand(), vorher);
  EXPECT_FALSE(b.baum->get_Veraendert());
  // behandeln is still false, yet this build goes through, because the notice for this run was
  // already raised by the build that threw.
  EXPECT_TRUE(b.Neu());
  EXPECT_TRUE(b.Stand().get_Gekuerzt());
}

// The chain elements have no role and make no nodes, yet each of them uses up a level. Depth is
// counted in the visual tree, not in the finished snapshot.
TEST(BarriereBau, NestingBeyond255LevelsIsCut) {
  auto feld = test::NeuesFeld("feld");
  std::vector<std::shared_ptr<test::Feld>> kette;
  test::Feld* oben = feld.get();
  for (int i = 0; i < 300; ++i) {
    kette.push_back(test::NeuesFeld("ebene"));
    oben->AddVisualChild(kette.back().get());
    oben = kette.back().get();
  }
  // The content is the root's child: level 1; element k of the chain is at level k + 2.
  auto oberster = NeueProbe("oben", R::Text), unterster = NeueProbe("unten", R::Text);
  kette[252]->AddVisualChild(oberster.get());  // level 255: kept
  kette[253]->AddVisualChild(unterster.get());  // level 256: cut
  Baumbank b(feld, 10, 10);
  b.baum->Aktiviere();
  EXPECT_NE(b.Knoten(*oberster), nullptr);
  EXPECT_EQ(b.Knoten(*unterster), nullptr);
  // The snapshot holds only a handful of nodes, so the flag is set by the level limit alone.
  EXPECT_TRUE(b.Stand().get_Gekuerzt());
}

// The focused element has no role, so the focus is reported on the list entry around it. From
// there the build follows GetFokusNachfahre from peer to peer, up to a fixed number of hops.
TEST(BarriereBau, TheFocusIsTheNearestNodeAndFollowsAtMostFourRedirections) {
  auto feld = test::NeuesFeld("feld");
  auto liste = NeueProbe("liste", R::Liste, 100, 100);
  auto eintrag = NeueProbe("eintrag", R::Listeneintrag, 50, 50);
  auto innen = test::NeuesFeld("fokussiert", 10, 10);
  innen->SetValue(UIElement::FocusableProperty, true);
  eintrag->AddVisualChild(innen.get());
  liste->AddVisualChild(eintrag.get());
  std::vector<std::shared_ptr<Probe>> ziele;
  for (int i = 0; i < 6; ++i) {
    ziele.push_back(NeueProbe("ziel", R::Listeneintrag));
    liste->AddVisualChild(ziele.back().get());
  }
  feld->AddVisualChild(liste.get());
  Baumbank b(feld);
  ASSERT_TRUE(innen->Focus());
  b.baum->Aktiviere();
  EXPECT_EQ(b.Stand().get_Fokus(), Baumbank::Id(*eintrag));
  // eintrag → z0 → z1 → z2 → z3 → z4: the fifth hop is not taken.
  eintrag->fokusNachfahre = UIElementAutomationPeer::CreatePeerForElement(ziele[0].get()).get();
  for (int i = 0; i < 5; ++i)
    ziele[i]->fokusNachfahre = UIElementAutomationPeer::CreatePeerForElement(ziele[i + 1].get()).get();
  b.Neu();
  // The four hops lead to z0, z1, z2 and z3. When the limit is reached, the last target counts;
  // the focus does not fall back to the entry.
  EXPECT_EQ(b.Stand().get_Fokus(), Baumbank::Id(*ziele[3]));
  // The way is now entry, z0, z1, and z1 names itself. That ends the search at z1 instead of using
  // up the remaining hops.
  ziele[1]->fokusNachfahre = UIElementAutomationPeer::CreatePeerForElement(ziele[1].get()).get();  // to itself: stop
  b.Neu();
  EXPECT_EQ(b.Stand().get_Fokus(), Baumbank::Id(*ziele[1]));
}

// When GetName throws, the build carries on and takes the name from the element's AutomationDaten.
// The error is reported for the first of a series of failing builds only.
TEST(BarriereBau, APeerFailingInEveryBuildIsReportedOnceAndGetsItsDataName) {
  auto feld = test::NeuesFeld("feld");
  auto p = NeueProbe("kaputt", R::Schaltflaeche);
  AutomationDaten::Von(p.get()).set_Name(u"Aus den Daten");
  p->beimNamen = [] { throw UngueltigeOperation("Name kaputt."); };
  feld->AddVisualChild(p.get());
  Baumbank b(feld);
  b.baum->Aktiviere();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.Knoten(*p)->Name, u"Aus den Daten");
    b.Neu();
  }
  // By now four builds have failed, Aktiviere and three calls of Neu, and one message has come of
  // them.
  EXPECT_EQ(b.meldungen, (std::vector<std::string>{"Name kaputt."}));
  p->beimNamen = nullptr;
  b.Neu();  // one build without a failure
  p->beimNamen = [] { throw UngueltigeOperation("Name kaputt."); };
  b.Neu();
  EXPECT_EQ(b.meldungen.size(), 2u);
  // Unhandled, the failure leaves the update and the old snapshot stays.
  p->beimNamen = nullptr;
  // This build without a failure ends the series. Otherwise the next throw would count as already
  // reported and would not leave the update.
  b.Neu();
  b.behandeln = false;
  p->beimNamen = [] { throw UngueltigeOperation("Name kaputt."); };
  const auto vorher = b.baum->get_Stand();
  EXPECT_THROW(b.Neu(), UngueltigeOperation);
  EXPECT_EQ(b.baum->get_Stand(), vorher);
}

// The build calls into element code when it reads names, and that code may change the tree being
// read. An element removed this way must neither be listed nor be touched afterwards.
TEST(BarriereBau, AGetNameThatRemovesElementsMidBuildLeavesThemOut) {
  auto feld = test::NeuesFeld("feld");
  auto erster = NeueProbe("erster", R::Schaltflaeche);
  auto zweiter = std::make_shared<Probe>("zweiter", 10, 10);
  zweiter->rolle = R::Schaltflaeche;
  feld->AddVisualChild(erster.get());
  feld->AddVisualChild(zweiter.get());
  Baumbank b(feld);
  b.baum->Aktiviere();
  erster->beimNamen = [&] {
    // GetName can be called more than once. After the first call zweiter is null, and there is
    // nothing left to remove.
    if (!zweiter) return;
    feld->RemoveVisualChild(zweiter.get());
    zweiter.reset();
  };
  b.Neu();
  // What remains is the root and erster; zweiter was still a child of feld when the build began.
  EXPECT_EQ(b.Stand().get_Knoten().size(), 2u);
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

// A window element as the root's content: the root node stands for it.
class Dialogfenster final : public test::Feld, public IBarriereFenster {
 public:
  Dialogfenster() : Feld("fenster") { AutomationDaten::Von(this).set_Rolle(AutomationRolle::Fenster); }
  // The tests write these flags directly and nothing announces the change, so a build must follow
  // before the snapshot shows them.
  bool dialog = false, meldung = false;
  bool get_IstOffenerDialog() const noexcept override { return dialog; }
  bool get_IstMeldungsfenster() const noexcept override { return meldung; }
};

// A window as content merges into the root, which takes over its name. While it is an open dialog,
// the root also takes the dialog role, the message flag and the help text.
TEST(BarriereBau, TheWindowIsTheRootAndAnOpenDialogGivesItsRole) {
  auto fenster = std::make_shared<Dialogfenster>();
  AutomationDaten::Von(fenster.get()).set_Name(u"Ostrel Studio installieren");
  AutomationDaten::Von(fenster.get()).set_Hilfetext(u"Hilfe");
  auto knopf = test::NeueProbe("knopf", AutomationRolle::Schaltflaeche);
  fenster->AddVisualChild(knopf.get());
  test::Baumbank b(fenster, 300, 200);
  b.baum->Aktiviere();
  // Fetches the snapshot anew on each call, since each build publishes another one. The parameters
  // are the three properties that differ between window and dialog; the rest must be the same in
  // both states.
  const auto pruefe = [&](AutomationRolle rolle, bool meldung, const char16_t* hilfe) {
    const BarriereKnoten& w = b.Stand().get_Wurzel();
    EXPECT_EQ(w.Rolle, rolle);
    EXPECT_EQ(w.IstMeldung, meldung);
    EXPECT_EQ(w.Name, u"Ostrel Studio installieren");
    EXPECT_EQ(w.Hilfetext, hilfe);
    EXPECT_EQ(w.Zustand, AutomationZustand::Aktiv);
    EXPECT_EQ(w.Rechteck, (graphics::Rect{0, 0, 300, 200}));
    EXPECT_EQ(*w.Kinder, (std::vector{Baumbank::Id(*knopf)}));  // the window has no node of its own
    EXPECT_EQ(b.Stand().get_Knoten().size(), 2u);
  };
  // The help text has been set from the start, but reads as empty as long as the window is not an
  // open dialog.
  pruefe(AutomationRolle::Fenster, false, u"");
  fenster->dialog = true;
  fenster->meldung = true;
  b.Neu();
  pruefe(AutomationRolle::Dialog, true, u"Hilfe");
  // Activation delivers no batch of its own, so the single one here comes from Neu.
  ASSERT_EQ(b.stapel.size(), 1u);
  // The mask must match exactly: role and help text. The message flag changed as well, but does
  // not show up in it.
  EXPECT_EQ(b.stapel[0][0].Eigenschaften, BarriereEigenschaft::Rolle | BarriereEigenschaft::Hilfetext);
}

}  // namespace
}  // namespace ostrel::ui
