// The snapshot's records: equality with NaN, printed forms, the node differences, the
// splitter's orientation, the hit search and the place among siblings.
#include "ui/automation/barriere_stand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "base/fehler.h"

namespace ostrel::ui {
namespace {

// NaN is unequal to itself under ==, so records holding it reveal whether equality falls back to a
// plain comparison of doubles.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::shared_ptr<BarriereKnoten> Knoten(std::int32_t id, std::int32_t eltern, graphics::Rect r,
                                       std::vector<std::int32_t> kinder = {}) {
  auto k = std::make_shared<BarriereKnoten>();
  k->Id = id;
  k->ElternId = eltern;
  k->Rechteck = r;
  // Without children the node keeps the list it was constructed with instead of getting a new
  // empty one.
  if (!kinder.empty()) k->Kinder = std::make_shared<const std::vector<std::int32_t>>(std::move(kinder));
  return k;
}

// The first node becomes the root whatever its id, so the list must not be empty. If an id occurs
// twice, the table keeps the later node.
BarriereStand Stand(std::vector<std::shared_ptr<BarriereKnoten>> knoten) {
  BarriereStand::Knotentabelle t;
  for (auto& k : knoten) t[k->Id] = k;
  return BarriereStand(std::move(t), knoten.front(), 1, 0, false);
}

TEST(BarriereStand, RecordsCompareNaNAsEqualAndPrintInRecordForm) {
  const BarriereBereich a{NaN, 0, 10, 1, 5, false};
  BarriereBereich b = a;
  EXPECT_EQ(a, b);
  // Equal records must have equal hashes, and that includes the NaN both of them hold.
  EXPECT_EQ(a.Hash(), b.Hash());
  b.NurLesen = true;
  EXPECT_NE(a, b);
  // The printed form is fixed to the letter: True and False with capitals, whole doubles without
  // decimals.
  EXPECT_EQ(a.ToString(),
            "BarriereBereich { Wert = NaN, Minimum = 0, Maximum = 10, KleinerSchritt = 1, GrosserSchritt = 5, "
            "NurLesen = False }");
  const BarriereBildlauf l{-1, 50.5, 100, 20, false, true};
  EXPECT_EQ(l, (BarriereBildlauf{-1, 50.5, 100, 20, false, true}));
  EXPECT_EQ(l.ToString(),
            "BarriereBildlauf { Waagrecht = -1, Senkrecht = 50.5, SichtWaagrecht = 100, SichtSenkrecht = 20, "
            "RolltWaagrecht = False, RolltSenkrecht = True }");
  // Here the NaN sits one level down, in the caret's rectangle, so equality and hash must treat
  // nested values the same way. The rectangle prints as four bare numbers between commas.
  const BarriereText t{5, 1, 2, 3, {NaN, 0, 1, 2}};
  EXPECT_EQ(t, (BarriereText{5, 1, 2, 3, {NaN, 0, 1, 2}}));
  EXPECT_EQ(t.Hash(), (BarriereText{5, 1, 2, 3, {NaN, 0, 1, 2}}).Hash());
  EXPECT_EQ(t.ToString(),
            "BarriereText { Laenge = 5, AuswahlAnfang = 1, AuswahlLaenge = 2, Caret = 3, CaretRechteck = NaN,0,1,2 }");
}

TEST(BarriereStand, AnEventWithoutTextPrintsNothingAfterItsName) {
  BarriereEreignis e{BarriereEreignisArt::EigenschaftGeaendert, 7,
                     BarriereEigenschaft::Name | BarriereEigenschaft::Wert};
  // Combined flags are joined by a comma and a space, just like the fields, so "Wert" after "Name"
  // is still part of Eigenschaften. The missing text leaves "Text = " with nothing behind it.
  EXPECT_EQ(e.ToString(),
            "BarriereEreignis { Art = EigenschaftGeaendert, Id = 7, Eigenschaften = Name, Wert, Text = , "
            "Dringlichkeit = Off }");
  e.Art = BarriereEreignisArt::Meldung;
  e.Eigenschaften = BarriereEigenschaft::Keine;
  e.Text = u"Fertig";
  e.Dringlichkeit = AutomationLiveSetting::Assertive;
  EXPECT_EQ(e.ToString(),
            "BarriereEreignis { Art = Meldung, Id = 7, Eigenschaften = Keine, Text = Fertig, Dringlichkeit = Assertive }");
  BarriereEreignis leer = e;
  leer.Text = u"";
  EXPECT_NE(leer, (BarriereEreignis{BarriereEreignisArt::Meldung, 7, BarriereEigenschaft::Keine, std::nullopt,
                                     AutomationLiveSetting::Assertive}));  // empty is not absent
}

// Each row changes a fresh node through its function and names the groups that must be reported.
// Several fields share a group, for example the patterns and the live setting count as Zustand.
// Changes to the children or the parent give Keine, so a caller cannot learn of them from this
// result.
TEST(BarriereStand, DifferencesNameEachGroupAndNeverChildren) {
  struct Fall {
    const char* was;
    void (*aendere)(BarriereKnoten&);
    BarriereEigenschaft erwartet;
  };
  using E = BarriereEigenschaft;
  const Fall faelle[] = {
      {"nothing", [](BarriereKnoten&) {}, E::Keine},
      {"role", [](BarriereKnoten& k) { k.Rolle = AutomationRolle::Schaltflaeche; }, E::Rolle},
      {"message box flag", [](BarriereKnoten& k) { k.IstMeldung = true; }, E::Rolle},
      {"name", [](BarriereKnoten& k) { k.Name = u"a"; }, E::Name},
      {"help", [](BarriereKnoten& k) { k.Hilfetext = u"a"; }, E::Hilfetext},
      {"state", [](BarriereKnoten& k) { k.Zustand = AutomationZustand::Aktiv; }, E::Zustand},
      {"protected", [](BarriereKnoten& k) { k.Geschuetzt = true; }, E::Zustand},
      {"patterns", [](BarriereKnoten& k) { k.Muster = BarriereMuster::Wert; }, E::Zustand},
      {"orientation", [](BarriereKnoten& k) { k.Ausrichtung = AutomationOrientation::Vertical; }, E::Zustand},
      {"live", [](BarriereKnoten& k) { k.Live = AutomationLiveSetting::Polite; }, E::Zustand},
      {"value", [](BarriereKnoten& k) { k.Wert = u"x"; }, E::Wert},
      {"read-only value", [](BarriereKnoten& k) { k.WertNurLesen = true; }, E::Wert},
      {"toggle", [](BarriereKnoten& k) { k.Umschalten = ToggleState::On; }, E::Umschalten},
      {"expand", [](BarriereKnoten& k) { k.Klappen = ExpandCollapseState::Expanded; }, E::Klappen},
      {"range", [](BarriereKnoten& k) { k.Bereich.Maximum = 3; }, E::Bereich},
      {"range NaN on both sides", [](BarriereKnoten& k) { k.Bereich.Wert = NaN; }, E::Bereich},
      {"scroll", [](BarriereKnoten& k) { k.Bildlauf.RolltSenkrecht = true; }, E::Bildlauf},
      {"text", [](BarriereKnoten& k) { k.Text.Caret = 2; }, E::Text},
      {"bounds only", [](BarriereKnoten& k) { k.Rechteck.X = 4; }, E::Rechteck},
      {"level", [](BarriereKnoten& k) { k.Ebene = 2; }, E::Satz},
      {"grid row", [](BarriereKnoten& k) { k.Zeile = 0; }, E::Satz},
      {"grid", [](BarriereKnoten& k) { k.Gitter = 9; }, E::Satz},
      {"column count", [](BarriereKnoten& k) { k.SpaltenAnzahl = 2; }, E::Satz},
      {"multiple", [](BarriereKnoten& k) { k.KannMehrere = true; }, E::Auswahl},
      {"container", [](BarriereKnoten& k) { k.Behaelter = 3; }, E::Auswahl},
      {"selection", [](BarriereKnoten& k) { k.Auswahl = std::make_shared<const std::vector<std::int32_t>>(1, 4); },
       E::Auswahl},
      {"children", [](BarriereKnoten& k) { k.Kinder = std::make_shared<const std::vector<std::int32_t>>(1, 4); },
       E::Keine},
      {"parent", [](BarriereKnoten& k) { k.ElternId = 12; }, E::Keine},
      {"name and value", [](BarriereKnoten& k) { k.Name = u"n"; k.Wert = u"w"; }, E::Name | E::Wert},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    BarriereKnoten alt, neu;
    // This row is recognised by the NaN in its name. Both sides get the value and the expectation
    // is Keine, so the row's own function and expected group are not used.
    if (f.erwartet == E::Bereich && std::string_view(f.was).find("NaN") != std::string_view::npos) {
      alt.Bereich.Wert = NaN;
      neu.Bereich.Wert = NaN;
      EXPECT_EQ(BarriereKnoten::Unterschiede(neu, alt), E::Keine);
      continue;
    }
    // Both nodes are new in each round, so a change from one row cannot leak into the next. The
    // changed node is the first argument, the old one the second.
    f.aendere(neu);
    // Comparing names rather than flags makes a failure readable.
    EXPECT_EQ(NamenVon(BarriereKnoten::Unterschiede(neu, alt)), NamenVon(f.erwartet));
  }
  // An equal selection in another array is no difference.
  BarriereKnoten a, b;
  // Two separate arrays with the same ids: the pointers differ, so the contents have to be
  // compared.
  a.Auswahl = std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{1, 2});
  b.Auswahl = std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{1, 2});
  EXPECT_EQ(BarriereKnoten::Unterschiede(a, b), E::Keine);
}

// Only the role Teiler gets an orientation. What its peer reports comes first; without a report
// the shape decides.
TEST(BarriereStand, TheSplitterOrientationFollowsItsPeerElseItsShape) {
  struct Fall {
    AutomationRolle rolle;
    AutomationOrientation gemeldet;
    double w, h;
    AutomationOrientation erwartet;
  };
  using O = AutomationOrientation;
  // Without a report, 4 by 200 is taller than wide and so Vertical, and the tie 5 by 5 goes to
  // Vertical as well. With a width of 0 there is no shape to judge, which gives None. A Trennlinie
  // gets None even though its peer reports Vertical.
  const Fall faelle[] = {
      {AutomationRolle::Teiler, O::None, 4, 200, O::Vertical},
      {AutomationRolle::Teiler, O::None, 200, 4, O::Horizontal},
      {AutomationRolle::Teiler, O::None, 5, 5, O::Vertical},
      {AutomationRolle::Teiler, O::None, 0, 200, O::None},
      {AutomationRolle::Teiler, O::Horizontal, 4, 200, O::Horizontal},
      {AutomationRolle::Trennlinie, O::Vertical, 4, 200, O::None},
      {AutomationRolle::Schaltflaeche, O::None, 4, 200, O::None},
  };
  for (const Fall& f : faelle) {
    BarriereKnoten k;
    k.Rolle = f.rolle;
    k.Ausrichtung = f.gemeldet;
    k.Rechteck = {0, 0, f.w, f.h};
    EXPECT_EQ(k.get_TeilerAusrichtung(), f.erwartet) << static_cast<int>(f.rolle) << " " << f.w << "x" << f.h;
  }
}

TEST(BarriereStand, TheHitSearchTakesTheDeepestLaterChildWithLeftAndTopEdgesInside) {
  // root 1 → 2 (0,0,100,100) → 4 (10,10,20,20); 3 (50,50,100,100) overlaps 2 and comes later.
  const auto stand = Stand({Knoten(1, 0, {0, 0, 300, 300}, {2, 3, 99}), Knoten(2, 1, {0, 0, 100, 100}, {4}),
                            Knoten(3, 1, {50, 50, 100, 100}), Knoten(4, 2, {10, 10, 20, 20})});
  struct Fall {
    double x, y;
    std::int32_t erwartet;
  };
  // Node 4 covers 10 up to but not including 30 on both axes, so (29.999, 29.999) hits it while
  // (30, 15) falls back to node 2. At (60, 60) nodes 2 and 3 overlap and the later child 3 wins;
  // at (150, 60) node 3 has just ended and the root remains. The root also answers for points
  // outside itself and for NaN, which fails every comparison. Its child id 99 has no node and must
  // not disturb the search.
  const Fall faelle[] = {
      {15, 15, 4},    {10, 10, 4},      {30, 15, 2},    {15, 30, 2},  {29.999, 29.999, 4},
      {60, 60, 3},    {99, 99, 3},      {150, 60, 1},   {49, 49, 2},  {250, 250, 1},
      {-1, -1, 1},    {NaN, 10, 1},
  };
  for (const Fall& f : faelle) EXPECT_EQ(stand.KnotenBei(f.x, f.y).Id, f.erwartet) << f.x << "," << f.y;
}

TEST(BarriereStand, TheHitSearchStopsAfter256Descents) {
  std::vector<std::shared_ptr<BarriereKnoten>> kette;
  // All nodes have the same rectangle, so each descent raises the id by exactly one.
  for (std::int32_t id = 1; id <= 258; ++id)
    kette.push_back(Knoten(id, id - 1, {0, 0, 10, 10}, id < 258 ? std::vector<std::int32_t>{id + 1} : std::vector<std::int32_t>{}));
  const auto stand = Stand(kette);  // 257 levels below the root
  // Starting at id 1, 256 descents end at 257, and node 258 stays out of reach although it holds
  // the point too.
  EXPECT_EQ(stand.KnotenBei(1, 1).Id, 257);
  // These are the ids 2 to 5 with 2 as root. Node 5 still lists 6, which this snapshot lacks, so
  // the search ends at 5.
  const auto kurz = Stand(std::vector(kette.begin() + 1, kette.begin() + 5));
  EXPECT_EQ(kurz.KnotenBei(1, 1).Id, 5);
}

// The place is the index in the parent's child list, not a rank by id: with {5, 2} node 5 is at 0
// and node 2 at 1. If no place can be found the answer is -1, as for the root, whose parent id 0
// has no node.
TEST(BarriereStand, ThePlaceAmongSiblings) {
  const auto stand = Stand({Knoten(1, 0, {}, {5, 2}), Knoten(2, 1, {}), Knoten(5, 1, {}), Knoten(6, 1, {}),
                            Knoten(7, 40, {})});
  EXPECT_EQ(stand.StelleImEltern(*stand.Finde(2)), 1);
  EXPECT_EQ(stand.StelleImEltern(*stand.Finde(5)), 0);
  EXPECT_EQ(stand.StelleImEltern(*stand.Finde(6)), -1);  // not listed by its parent
  EXPECT_EQ(stand.StelleImEltern(*stand.Finde(7)), -1);  // parent missing
  EXPECT_EQ(stand.StelleImEltern(stand.get_Wurzel()), -1);
  EXPECT_EQ(stand.Finde(3), nullptr);
}

// The node list keeps the enumeration order of the table it was taken from (the order
// of a batch's events); a replacement shares the order and every block but the one it
// writes, and refuses an id the list does not hold.
TEST(BarriereStand, ANodeListKeepsItsTablesOrderAndAReplacementCopiesOneBlock) {
  BarriereStand::Knotentabelle t;
  // The ids are the multiples of 7 up to 2100, so 700 is present and 701 is a gap, as the checks
  // below need.
  for (std::int32_t id = 1; id <= 300; ++id) t[id * 7] = Knoten(id * 7, 0, {});
  const BarriereKnotenliste liste(t);
  ASSERT_EQ(liste.size(), t.size());
  // Walks table and list side by side. This works because the table is not changed after the list
  // was taken, so its order of enumeration stays the same.
  auto it = t.begin();
  for (const auto& [id, k] : liste) {
    ASSERT_NE(it, t.end());
    EXPECT_EQ(id, it->first);
    EXPECT_EQ(k, it->second);
    ++it;
  }
  EXPECT_EQ(liste.at(700), t.at(700));
  EXPECT_FALSE(liste.contains(701));
  EXPECT_THROW(liste.at(701), std::out_of_range);

  // Same id as an existing entry but another node object, so the pointers tell old from new.
  const BarriereKnotenPtr neu = Knoten(700, 0, {1, 2, 3, 4});
  const BarriereKnotenliste danach = liste.Ersetzt(std::span(&neu, 1));
  EXPECT_TRUE(danach.GleicheOrdnung(liste));
  EXPECT_EQ(danach.at(700), neu);
  EXPECT_EQ(liste.at(700), t.at(700));  // the old list stays as it was
  // Platz tells where a list stores an entry, so a differing place means the entry was copied.
  std::size_t kopiert = 0;
  for (const auto& [id, k] : liste) {
    if (id != 700) {
      // The neighbours copied along with 700 still refer to the same nodes as before.
      EXPECT_EQ(danach.at(id), k);
    }
    if (danach.Platz(id) != liste.Platz(id)) ++kopiert;
  }
  // The whole block around 700 moves, so the count may reach the block size but not exceed it. It
  // must not be zero either, since the old list would then have been written to.
  EXPECT_LE(kopiert, BarriereKnotenliste::Blockgroesse);
  EXPECT_GT(kopiert, 0u);
  std::vector<std::int32_t> verschieden;
  // Entries are reported by differing node, not by differing place, so the neighbours in the
  // copied block are left out and 700 alone remains.
  danach.FuerVerschiedene(liste, [&](const auto& hier, const auto&) { verschieden.push_back(hier.first); });
  EXPECT_EQ(verschieden, std::vector<std::int32_t>{700});

  const BarriereKnotenPtr fremd = Knoten(701, 0, {});
  // An unknown id is refused rather than inserted, because a new entry would have no place in the
  // shared order.
  EXPECT_THROW(liste.Ersetzt(std::span(&fremd, 1)), ArgumentFehler);
  // The same nodes in the same order share every block.
  const BarriereKnotenliste gleich =
      danach.InGleicherOrdnung([&](std::int32_t id) -> const BarriereKnotenPtr& { return danach.at(id); });
  // Equal places for every id show that nothing was copied, even though each node was handed in
  // again through the callback.
  for (const auto& [id, k] : danach) EXPECT_EQ(gleich.Platz(id), danach.Platz(id));
}

}  // namespace
}  // namespace ostrel::ui
