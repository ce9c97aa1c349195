// Bringing the snapshot up to date after a frame that drew: each kind of change (a
// name, a state, bounds, a child added or removed, an element removed) replaces exactly
// the nodes whose content changed, and the result equals a build that reads every peer
// again; a frame that changed nothing publishes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/controls/items/listenbank.h"
#include "tests/ui/hosts/barriere_hilfen.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/slider.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/tool_tip.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using test::Baumbank;

// Two transparent columns of real controls inside the window's content.
struct Szene {
  std::shared_ptr<test::Feld> feld = test::NeuesFeld("feld", 400, 300);
  std::shared_ptr<StackPanel> links = std::make_shared<StackPanel>();
  std::shared_ptr<StackPanel> rechts = std::make_shared<StackPanel>();
  std::shared_ptr<Button> knopf = std::make_shared<Button>();
  std::shared_ptr<TextBlock> text = std::make_shared<TextBlock>();
  std::shared_ptr<CheckBox> haken = std::make_shared<CheckBox>();
  std::shared_ptr<Button> zweiter = std::make_shared<Button>();
  std::shared_ptr<TextBlock> schluss = std::make_shared<TextBlock>();
  std::shared_ptr<Slider> regler = std::make_shared<Slider>();
  std::shared_ptr<TextBlock> neu = std::make_shared<TextBlock>();
  Szene() {
    knopf->set_Content(Wert(std::u16string(u"Weiter")));
    text->set_Text(u"Hallo");
    haken->set_Content(Wert(std::u16string(u"Verknüpfung auf dem Desktop")));
    zweiter->set_Content(Wert(std::u16string(u"Zurück")));
    schluss->set_Text(u"Ende");
    neu->set_Text(u"Neu hier");
    for (UIElement* e : {static_cast<UIElement*>(knopf.get()), static_cast<UIElement*>(text.get()),
                         static_cast<UIElement*>(haken.get())})
      links->get_Children().Add(e);
    for (UIElement* e : {static_cast<UIElement*>(zweiter.get()), static_cast<UIElement*>(schluss.get()),
                         static_cast<UIElement*>(regler.get())})
      rechts->get_Children().Add(e);
    feld->AddVisualChild(links.get());
    feld->AddVisualChild(rechts.get());
    feld->lagen = {{0, 0, 200, 300}, {200, 0, 200, 300}};
  }
};

// The ids whose node is another object in `neu` than in `alt` (or only in one of them).
std::vector<std::int32_t> Ersetzt(const BarriereStand& alt, const BarriereStand& neu) {
  std::vector<std::int32_t> ids;
  for (const auto& [id, k] : neu.get_Knoten())
    if (alt.Finde(id) != k.get()) ids.push_back(id);
  for (const auto& [id, k] : alt.get_Knoten())
    if (!neu.Finde(id)) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The ids whose node content differs between the two snapshots (or only in one).
std::vector<std::int32_t> Verschieden(const BarriereStand& alt, const BarriereStand& neu) {
  std::vector<std::int32_t> ids;
  for (const auto& [id, k] : neu.get_Knoten()) {
    const BarriereKnoten* a = alt.Finde(id);
    if (!a || a->ElternId != k->ElternId || *a->Kinder != *k->Kinder ||
        BarriereKnoten::Unterschiede(*k, *a) != BarriereEigenschaft::Keine)
      ids.push_back(id);
  }
  for (const auto& [id, k] : alt.get_Knoten())
    if (!neu.Finde(id)) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// An element whose node a change replaces; `ganz`: with every node inside it (a
// button's content shows in a text node of its own).
struct Betroffen {
  const UIElement* element;
  bool ganz = false;
};

struct Aenderung {
  const char* name;
  std::function<void(Szene&)> tue;
  std::function<std::vector<Betroffen>(Szene&)> erwartet;
  bool wurzel;  // the root's node is replaced too (its children changed)
};

void Sammle(const Visual& v, bool ganz, const BarriereStand& a, const BarriereStand& b, std::vector<std::int32_t>& ids) {
  if (v.get_IstElement()) {
    const std::int32_t id = Baumbank::Id(static_cast<const UIElement&>(v));
    if (id && (a.Finde(id) || b.Finde(id))) ids.push_back(id);
  }
  if (!ganz) return;
  for (std::int32_t k = 0; k < v.get_Kinderzahl(); ++k)
    if (const Visual* kind = v.GetVisualChild(k)) Sammle(*kind, true, a, b, ids);
}

const Aenderung Aenderungen[] = {
    {"Name", [](Szene& s) { s.knopf->set_Content(Wert(std::u16string(u"Installieren"))); },
     [](Szene& s) { return std::vector<Betroffen>{{s.knopf.get(), true}}; }, false},
    // Stated data alone moves nothing: the one node is read again where it stands.
    {"DatenName", [](Szene& s) { AutomationDaten::Von(s.zweiter.get()).set_Name(u"Zurück zur Auswahl"); },
     [](Szene& s) { return std::vector<Betroffen>{{s.zweiter.get()}}; }, false},
    {"Text", [](Szene& s) { s.schluss->set_Text(u"Fertig"); },
     [](Szene& s) { return std::vector<Betroffen>{{s.schluss.get()}}; }, false},
    // Inherited: the button's content goes inactive with it.
    {"Zustand", [](Szene& s) { s.zweiter->SetValue(UIElement::IsEnabledProperty, false); },
     [](Szene& s) { return std::vector<Betroffen>{{s.zweiter.get(), true}}; }, false},
    {"Angekreuzt", [](Szene& s) { s.haken->set_IsChecked(true); },
     [](Szene& s) { return std::vector<Betroffen>{{s.haken.get()}}; }, false},
    {"Wert", [](Szene& s) { s.regler->SetValue(RangeBase::ValueProperty, 7.0); },
     [](Szene& s) { return std::vector<Betroffen>{{s.regler.get(), true}}; }, false},
    // A transparent column moves: every node inside it has other bounds.
    {"Lage",
     [](Szene& s) {
       s.feld->lagen[1] = {220, 10, 180, 290};
       s.feld->InvalidateArrange();
     },
     [](Szene& s) { return std::vector<Betroffen>{{s.rechts.get(), true}}; }, false},
    {"KindHinzu", [](Szene& s) { s.links->get_Children().Add(s.neu.get()); },
     [](Szene& s) { return std::vector<Betroffen>{{s.neu.get()}}; }, true},
    // The check box below moves up into the text's place.
    {"KindEntfernt", [](Szene& s) { s.links->get_Children().Remove(s.text.get()); },
     [](Szene& s) { return std::vector<Betroffen>{{s.text.get()}, {s.haken.get(), true}}; }, true},
    // The right column goes with every node in it; the root lists fewer children.
    {"ElementEntfernt", [](Szene& s) { s.feld->RemoveVisualChild(s.rechts.get()); },
     [](Szene& s) { return std::vector<Betroffen>{{s.rechts.get(), true}}; }, true},
    {"Verborgen", [](Szene& s) { s.text->SetValue(Visual::VisibilityProperty, Visibility::Collapsed); },
     [](Szene& s) { return std::vector<Betroffen>{{s.text.get()}, {s.haken.get(), true}}; }, true},
    // Read by no peer: the button's node is read again, found equal and kept.
    {"Deckkraft", [](Szene& s) { s.knopf->SetValue(Visual::OpacityProperty, 0.5); },
     [](Szene&) { return std::vector<Betroffen>{}; }, false},
};

void PrintTo(const Aenderung& a, std::ostream* os) { *os << a.name; }

class BarriereAbgleich : public ::testing::TestWithParam<Aenderung> {};

TEST_P(BarriereAbgleich, ReplacesExactlyTheChangedNodesAndEqualsAFullBuild) {
  const Aenderung& a = GetParam();
  Szene s;
  Baumbank b(s.feld);
  b.baum->Aktiviere();
  const BarriereStandPtr erster = b.baum->get_Stand();
  a.tue(s);
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  const bool gebaut = b.baum->Aktualisiere();
  const BarriereStandPtr danach = b.baum->get_Stand();
  std::vector<std::int32_t> erwartet;
  for (const Betroffen& e : a.erwartet(s)) Sammle(*e.element, e.ganz, *erster, *danach, erwartet);
  if (a.wurzel) erwartet.push_back(erster->get_Wurzel().Id);
  std::sort(erwartet.begin(), erwartet.end());
  if (std::string(a.name) != "Deckkraft") {
    EXPECT_FALSE(erwartet.empty());
  }
  EXPECT_EQ(gebaut, !erwartet.empty());
  EXPECT_EQ(Ersetzt(*erster, *danach), erwartet);
  EXPECT_EQ(Verschieden(*erster, *danach), erwartet);
  const auto stapel = b.stapel.size();

  // Every peer read again gives the same nodes and no event.
  b.baum->set_Veraendert(true);
  ASSERT_TRUE(b.baum->Aktualisiere());
  const BarriereStandPtr voll = b.baum->get_Stand();
  EXPECT_TRUE(Verschieden(*danach, *voll).empty());
  EXPECT_EQ(danach->get_Fokus(), voll->get_Fokus());
  EXPECT_EQ(b.stapel.size(), stapel);
}

INSTANTIATE_TEST_SUITE_P(Aenderungen, BarriereAbgleich, ::testing::ValuesIn(Aenderungen),
                         [](const ::testing::TestParamInfo<Aenderung>& i) { return std::string(i.param.name); });

TEST(BarriereAbgleich, AFrameThatChangedNothingPublishesNothing) {
  Szene s;
  Baumbank b(s.feld);
  b.baum->Aktiviere();
  const BarriereStandPtr erster = b.baum->get_Stand();
  const std::int64_t aufbauten = b.baum->get_Aufbauten();
  for (int i = 0; i < 3; ++i) {
    s.knopf->InvalidateVisual();
    b.bank.Layout();
    b.baum->MeldeGezeichnet();
    EXPECT_FALSE(b.baum->Aktualisiere());
  }
  EXPECT_EQ(b.baum->get_Stand(), erster);
  EXPECT_EQ(b.baum->get_Aufbauten(), aufbauten);
  EXPECT_TRUE(b.stapel.empty());
}

// A scroll viewer's offset, extent and viewport are no properties; the viewer reports
// them as it arranges, so an update after a frame finds them without reading the viewer
// on every frame, and equals a build that reads everything.
TEST(BarriereAbgleich, AScrollReachesTheViewersNodeAfterTheFrame) {
  auto feld = test::NeuesFeld("feld", 400, 300);
  auto viewer = std::make_shared<ScrollViewer>();
  auto spalte = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<TextBlock>> zeilen;
  for (int n = 0; n < 40; ++n) {
    zeilen.push_back(std::make_shared<TextBlock>());
    zeilen.back()->set_Text(u"Zeile " + std::u16string(1, static_cast<char16_t>(u'0' + n % 10)));
    spalte->get_Children().Add(zeilen.back().get());
  }
  viewer->set_Content(spalte.get());
  // A viewer is a node only where its data gives it a role.
  AutomationDaten::Von(viewer.get()).set_Rolle(AutomationRolle::Bildlaufbereich);
  feld->AddVisualChild(viewer.get());
  feld->lagen = {{0, 0, 200, 100}};
  Baumbank b(feld);
  b.baum->Aktiviere();
  const BarriereKnoten* vorher = b.Knoten(*viewer);
  ASSERT_NE(vorher, nullptr);
  ASSERT_TRUE(vorher->Bildlauf.RolltSenkrecht);
  EXPECT_EQ(vorher->Bildlauf.Senkrecht, 0);
  const BarriereStandPtr erster = b.baum->get_Stand();
  // Nothing moved: the frame publishes nothing.
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  EXPECT_FALSE(b.baum->Aktualisiere());
  EXPECT_EQ(b.baum->get_Stand(), erster);

  viewer->ScrolleUm(0, 40);
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  b.baum->Aktualisiere();
  const BarriereKnoten* gerollt = b.Knoten(*viewer);
  ASSERT_NE(gerollt, nullptr);
  EXPECT_GT(gerollt->Bildlauf.Senkrecht, 0);
  const BarriereStandPtr nachAenderung = b.baum->get_Stand();
  b.baum->set_Veraendert(true);
  b.baum->Aktualisiere();
  EXPECT_EQ(Verschieden(*nachAenderung, b.Stand()), std::vector<std::int32_t>{});
}

// A text box's text, selection and caret live in its buffer, and its caret rectangle in
// window coordinates moves with the box: each reaches the node after the frame, and the
// snapshot equals a build that reads everything.
TEST(BarriereAbgleich, TypingSelectingAndMovingReachTheTextBoxsNode) {
  auto feld = test::NeuesFeld("feld", 400, 300);
  auto box = std::make_shared<TextBox>();
  box->set_Text(u"Ostrel Studio");
  feld->AddVisualChild(box.get());
  feld->lagen = {{10, 10, 200, 32}};
  Baumbank b(feld);
  b.baum->Aktiviere();
  const auto nachDemBild = [&] {
    b.bank.Layout();
    b.baum->MeldeGezeichnet();
    b.baum->Aktualisiere();
    const BarriereStandPtr gelesen = b.baum->get_Stand();
    b.baum->set_Veraendert(true);
    b.baum->Aktualisiere();
    EXPECT_EQ(Verschieden(*gelesen, b.Stand()), std::vector<std::int32_t>{});
    return gelesen->Finde(Baumbank::Id(*box));
  };
  ASSERT_NE(b.Knoten(*box), nullptr);
  const BarriereStandPtr erster = b.baum->get_Stand();
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  EXPECT_FALSE(b.baum->Aktualisiere());
  EXPECT_EQ(b.baum->get_Stand(), erster);

  box->Select(2, 3);
  const BarriereKnoten* k = nachDemBild();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Text.AuswahlAnfang, 2);
  EXPECT_EQ(k->Text.AuswahlLaenge, 3);
  box->Select(13, 0);
  const double caretX = nachDemBild()->Text.CaretRechteck.X;
  feld->lagen = {{60, 40, 200, 32}};
  feld->InvalidateArrange();
  k = nachDemBild();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Text.CaretRechteck.X, caretX + 50);
}

// A list's selection lives in its containers, its count in its items and its scroll
// position in its viewer: each reaches the list's node after the frame, and the
// snapshot equals a build that reads everything.
TEST(BarriereAbgleich, SelectingAddingAndScrollingReachTheListsNode) {
  test::Listenbank lb(30, SelectionMode::Multiple);
  // A list and its rows are nodes where their data give them roles; a row's change
  // then notes the row's node, not the list's.
  AutomationDaten::Von(lb.liste.get()).set_Rolle(AutomationRolle::Liste);
  for (std::int32_t i = 0; i < 10; ++i)
    if (UIElement* c = lb.liste->get_ItemContainerGenerator().ContainerFromIndex(i))
      AutomationDaten::Von(c).set_Rolle(AutomationRolle::Listeneintrag);
  auto baum = std::make_shared<Barrierebaum>(lb.bank->wurzel);
  baum->Aktiviere();
  const auto nachDemBild = [&] {
    lb.bank->Layout();
    baum->MeldeGezeichnet();
    baum->Aktualisiere();
    const BarriereStandPtr gelesen = baum->get_Stand();
    baum->set_Veraendert(true);
    baum->Aktualisiere();
    EXPECT_EQ(Verschieden(*gelesen, *baum->get_Stand()), std::vector<std::int32_t>{});
    return gelesen->Finde(Baumbank::Id(*lb.liste));
  };
  const BarriereKnoten* k = baum->get_Stand()->Finde(Baumbank::Id(*lb.liste));
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->ZeilenAnzahl, 30);
  EXPECT_TRUE(k->Auswahl->empty());

  UIElement* dritte = lb.liste->get_ItemContainerGenerator().ContainerFromIndex(2);
  ASSERT_NE(dritte, nullptr);
  Selector::SetIsSelected(dritte, true);
  k = nachDemBild();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(*k->Auswahl, std::vector<std::int32_t>{Baumbank::Id(*dritte)});
  lb.quelle->Add(Wert(std::u16string(u"Zeile 30")));
  k = nachDemBild();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->ZeilenAnzahl, 31);
  // A row in front moves every row behind it: their places follow their list's report.
  const std::int32_t zweite = Baumbank::Id(*lb.liste->get_ItemContainerGenerator().ContainerFromIndex(1));
  lb.quelle->Insert(0, Wert(std::u16string(u"Zeile davor")));
  k = nachDemBild();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->ZeilenAnzahl, 32);
  if (const BarriereKnoten* z = baum->get_Stand()->Finde(zweite)) {
    EXPECT_EQ(z->GroesseDesSatzes, 32);
  }
  const double oben = k->Bildlauf.Senkrecht;
  lb.liste->BringIndexIntoView(25);
  k = nachDemBild();
  ASSERT_NE(k, nullptr);
  EXPECT_GT(k->Bildlauf.Senkrecht, oben);
  baum->Deaktiviere();
}

// A field without a name of its own takes its label's, which may change without the
// field: it follows the label after every frame, keeps its own name while it has one,
// and takes the label's again once its own is gone; always as a full build reads it.
TEST(BarriereAbgleich, AFieldFollowsItsLabelOnlyWhileItHasNoNameOfItsOwn) {
  auto feld = test::NeuesFeld("feld", 400, 300);
  auto panel = std::make_shared<StackPanel>();
  auto label = std::make_shared<TextBlock>();
  label->set_Text(u"Zielordner:");
  auto box = std::make_shared<TextBox>();
  panel->get_Children().Add(label.get());
  panel->get_Children().Add(box.get());
  feld->AddVisualChild(panel.get());
  feld->lagen = {{0, 0, 300, 100}};
  Baumbank b(feld);
  b.baum->Aktiviere();
  const auto name = [&] {
    b.bank.Layout();
    b.baum->MeldeGezeichnet();
    b.baum->Aktualisiere();
    const BarriereStandPtr gelesen = b.baum->get_Stand();
    b.baum->set_Veraendert(true);
    b.baum->Aktualisiere();
    EXPECT_EQ(Verschieden(*gelesen, b.Stand()), std::vector<std::int32_t>{});
    const BarriereKnoten* k = gelesen->Finde(Baumbank::Id(*box));
    return k ? k->Name : std::u16string(u"(kein Knoten)");
  };
  EXPECT_EQ(b.Knoten(*box)->Name, u"Zielordner");
  label->set_Text(u"Installationsordner:");
  EXPECT_EQ(name(), u"Installationsordner");
  AutomationDaten::Von(box.get()).set_Name(u"Pfad");
  EXPECT_EQ(name(), u"Pfad");
  label->set_Text(u"Ordner:");
  EXPECT_EQ(name(), u"Pfad");
  AutomationDaten::Von(box.get()).set_Name(u"");
  EXPECT_EQ(name(), u"Ordner");
  label->set_Text(u"Ziel:");
  EXPECT_EQ(name(), u"Ziel");
}

// A tooltip object lives outside the tree, so a change of its content reaches no tree:
// its owner's node reads it again after every frame.
TEST(BarriereAbgleich, ATooltipsContentReachesItsOwnersNodeAfterTheFrame) {
  Szene s;
  auto tip = std::make_shared<ToolTip>();
  tip->set_Content(Wert(std::u16string(u"Startet die Installation")));
  s.knopf->SetValue(ToolTipService::ToolTipProperty, Wert(tip));
  Baumbank b(s.feld);
  b.baum->Aktiviere();
  EXPECT_EQ(b.Knoten(*s.knopf)->Hilfetext, u"Startet die Installation");
  tip->set_Content(Wert(std::u16string(u"Installiert Ostrel Studio")));
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  b.baum->Aktualisiere();
  EXPECT_EQ(b.Knoten(*s.knopf)->Hilfetext, u"Installiert Ostrel Studio");
  auto text = std::make_shared<TextBlock>();
  text->set_Text(u"als Block");
  tip->set_Content(Wert(text));
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  b.baum->Aktualisiere();
  EXPECT_EQ(b.Knoten(*s.knopf)->Hilfetext, u"als Block");
  text->set_Text(u"geändert");
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  b.baum->Aktualisiere();
  EXPECT_EQ(b.Knoten(*s.knopf)->Hilfetext, u"geändert");
}

// The events of an update by change are those of a build that reads everything: one
// name change gives one property event for the one node.
TEST(BarriereAbgleich, ANameChangeGivesTheSameEventsAsAFullBuild) {
  std::vector<std::vector<BarriereEreignis>> ereignisse[2];
  for (int voll = 0; voll < 2; ++voll) {
    Szene s;
    Baumbank b(s.feld);
    b.baum->Aktiviere();
    s.knopf->set_Content(Wert(std::u16string(u"Los")));
    s.haken->set_IsChecked(true);
    b.bank.Layout();
    if (voll)
      b.baum->set_Veraendert(true);
    else
      b.baum->MeldeGezeichnet();
    b.baum->Aktualisiere();
    ereignisse[voll] = b.stapel;
    // The ids differ between the two runs: compare kinds and properties.
    for (auto& stapel : ereignisse[voll])
      for (auto& e : stapel) e.Id = e.Id == Baumbank::Id(*s.knopf) ? 1 : e.Id == Baumbank::Id(*s.haken) ? 2 : -1;
  }
  EXPECT_EQ(ereignisse[0], ereignisse[1]);
  // The button, the text its content shows and the check box.
  ASSERT_EQ(ereignisse[0].size(), 1u);
  EXPECT_EQ(ereignisse[0][0].size(), 3u);
}

// A window of many nodes: one name change replaces that one node, keeps the list's order
// and copies at most the block that holds it (not the table), speaks one event, and the
// result equals a build that reads every peer.
TEST(BarriereAbgleich, ANameChangeInALargeWindowTouchesOneNode) {
  auto feld = test::NeuesFeld("feld", 400, 3000);
  auto spalte = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<TextBlock>> texte;
  for (int n = 0; n < 300; ++n) {
    texte.push_back(std::make_shared<TextBlock>());
    texte.back()->set_Text(u"Zeile " + std::u16string(1, static_cast<char16_t>(u'0' + n % 10)));
    spalte->get_Children().Add(texte.back().get());
  }
  feld->AddVisualChild(spalte.get());
  feld->lagen = {{0, 0, 400, 3000}};
  Baumbank b(feld, 400, 3000);
  b.baum->Aktiviere();
  const BarriereStandPtr erster = b.baum->get_Stand();
  ASSERT_EQ(erster->get_Knoten().size(), 301u);
  const std::int32_t id = Baumbank::Id(*texte[157]);
  AutomationDaten::Von(texte[157].get()).set_Name(u"Zielordner");
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  ASSERT_TRUE(b.baum->Aktualisiere());
  const BarriereStandPtr danach = b.baum->get_Stand();
  EXPECT_EQ(Ersetzt(*erster, *danach), std::vector<std::int32_t>{id});
  EXPECT_EQ(danach->Finde(id)->Name, u"Zielordner");
  EXPECT_TRUE(danach->get_Knoten().GleicheOrdnung(erster->get_Knoten()));
  std::size_t kopiert = 0;
  for (const auto& [k, knoten] : erster->get_Knoten())
    if (danach->get_Knoten().Platz(k) != erster->get_Knoten().Platz(k)) ++kopiert;
  EXPECT_LE(kopiert, BarriereKnotenliste::Blockgroesse);
  ASSERT_EQ(b.stapel.size(), 1u);
  const std::vector<BarriereEreignis> erwartet{{BarriereEreignisArt::EigenschaftGeaendert, id, BarriereEigenschaft::Name}};
  EXPECT_EQ(b.stapel[0], erwartet);

  b.baum->set_Veraendert(true);
  ASSERT_TRUE(b.baum->Aktualisiere());
  const BarriereStandPtr voll = b.baum->get_Stand();
  EXPECT_TRUE(Verschieden(*danach, *voll).empty());
  EXPECT_EQ(b.stapel.size(), 1u);
}

}  // namespace
}  // namespace ostrel::ui
