// The accessibility tree's cycle: activation, the diff of two snapshots, the batch
// limit, live regions, announcements, the text queries and the owner thread.
#include "ui/hosts/barrierebaum.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/hosts/barriere_hilfen.h"
#include "ui/core/automation_daten.h"

namespace ostrel::ui {
namespace {

using test::Baumbank;
using test::NeueProbe;
using test::Probe;

using A = BarriereEreignisArt;
using E = BarriereEigenschaft;

// Text and Dringlichkeit keep their defaults, which suits the events that speak nothing: property
// changes, removals, rebuilds and focus moves.
BarriereEreignis Ereignis(A art, std::int32_t id, E e = E::Keine) { return {art, id, e}; }

// An announcement names no property, so Eigenschaften is left alone; a live region's event does
// name one and is built apart in its own test.
BarriereEreignis Meldung(std::int32_t id, std::u16string text, AutomationLiveSetting d) {
  BarriereEreignis e{A::Meldung, id};
  e.Text = std::move(text);
  e.Dringlichkeit = d;
  return e;
}

// A window of `n` named probes in one transparent panel.
struct Reihe {
  // The panel has no role and so gets no node of its own: the probes appear directly beneath the
  // tree's root, which is why events about the panel's children name the root.
  std::shared_ptr<test::Feld> feld = test::NeuesFeld("feld");
  // The panel is handed raw pointers, so these shared ones keep the probes alive for as long as
  // the row exists.
  std::vector<std::shared_ptr<Probe>> probes;
  explicit Reihe(int n) {
    for (int i = 0; i < n; ++i) {
      probes.push_back(NeueProbe("p" + std::to_string(i), AutomationRolle::Schaltflaeche));
      // The letters repeat after 26 probes (probe 26 is "Knopf A" again), so tests tell probes
      // apart by their peer's id and not by name.
      AutomationDaten::Von(probes.back().get()).set_Name(u"Knopf " + std::u16string(1, char16_t(u'A' + i % 26)));
      feld->AddVisualChild(probes.back().get());
      // Twenty slots of 10 × 10 to a row, pushed in the order the children are added, because a
      // slot belongs to the child of the same index. The row comes from an integer division before
      // the cast: probe 64 lies at (40, 30).
      feld->lagen.push_back({double(i % 20) * 10, double(i / 20) * 10, 10, 10});
    }
  }
};

// Walks one tree through off, on, on again, changed, off and on, checking at each switch what is
// observable from outside: the snapshot, the root's observer and the global count of observers.
// All three must come and go together, or a window nobody reads would keep paying for being
// watched.
TEST(Barrierebaum, TheFirstActivationBuildsSilentlyAndBothSwitchesAreIdempotent) {
  Reihe r(2);
  Baumbank b(r.feld);
  EXPECT_FALSE(b.baum->get_Aktiv());
  EXPECT_EQ(b.baum->get_Stand(), nullptr);
  EXPECT_FALSE(b.baum->Aktualisiere());  // inactive: nothing
  b.baum->Deaktiviere();                  // inactive: nothing
  EXPECT_EQ(AutomationBeobachtung::get_Anzahl(), 0);
  b.baum->Aktiviere();
  EXPECT_TRUE(b.baum->get_Aktiv());
  EXPECT_EQ(b.bank.wurzel->get_Beobachter(), b.baum.get());
  EXPECT_EQ(AutomationBeobachtung::get_Anzahl(), 1);
  ASSERT_NE(b.baum->get_Stand(), nullptr);
  // Holding the snapshot keeps its address from being reused, so the later pointer comparison
  // proves that no new one was built.
  const auto erster = b.baum->get_Stand();
  EXPECT_EQ(erster->get_Nummer(), 1);
  // The root and the two probes; the panel between them adds none.
  EXPECT_EQ(erster->get_Knoten().size(), 3u);
  EXPECT_TRUE(b.stapel.empty());
  b.baum->Aktiviere();  // active: nothing
  EXPECT_EQ(b.baum->get_Stand(), erster);
  EXPECT_FALSE(b.baum->Aktualisiere());  // nothing marked, nothing announced
  EXPECT_TRUE(b.stapel.empty());
  // A change of the automation data marks the tree and asks once for an update.
  AutomationDaten::Von(r.probes[0].get()).set_Name(u"Neu");
  // The second change finds the tree already marked, so it asks for nothing more and both names
  // are picked up by the one update.
  AutomationDaten::Von(r.probes[1].get()).set_Name(u"Neu auch");
  EXPECT_TRUE(b.baum->get_Veraendert());
  EXPECT_EQ(b.anforderungen, 1);
  EXPECT_TRUE(b.baum->Aktualisiere());
  ASSERT_EQ(b.stapel.size(), 1u);
  EXPECT_EQ(b.stapel[0].size(), 2u);
  EXPECT_EQ(b.staende[0]->get_Nummer(), 2);
  b.baum->Deaktiviere();
  EXPECT_EQ(b.baum->get_Stand(), nullptr);
  EXPECT_EQ(b.bank.wurzel->get_Beobachter(), nullptr);
  EXPECT_EQ(AutomationBeobachtung::get_Anzahl(), 0);
  b.baum->Aktiviere();  // the numbering goes on; the re-activation is silent again
  // Snapshot 1 came from the first activation and 2 from the update. Deactivating drops the
  // snapshot but not the counter, so two different snapshots of one tree do not share a number.
  EXPECT_EQ(b.Stand().get_Nummer(), 3);
  EXPECT_EQ(b.stapel.size(), 1u);
}

// An announcement does not mark the tree as changed. The update therefore returns false and keeps
// the very same snapshot, yet still delivers a batch: the return value speaks of the snapshot, not
// of whether events were raised.
TEST(Barrierebaum, OnlyAnnouncementsRaiseTheirEventsAgainstTheSameSnapshot) {
  Reihe r(1);
  Baumbank b(r.feld);
  b.baum->Aktiviere();
  const auto stand = b.baum->get_Stand();
  b.baum->NimmMeldung(r.probes[0].get(), u"Gespeichert", AutomationLiveSetting::Polite);
  EXPECT_FALSE(b.baum->Aktualisiere());  // no new snapshot
  EXPECT_EQ(b.baum->get_Stand(), stand);
  ASSERT_EQ(b.stapel.size(), 1u);
  EXPECT_EQ(b.stapel[0], (std::vector{Meldung(Baumbank::Id(*r.probes[0]), u"Gespeichert", AutomationLiveSetting::Polite)}));
  EXPECT_EQ(b.staende[0], stand);
}

TEST(Barrierebaum, SixtyFourChangesAreListedSixtyFiveCollapseIntoARebuild) {
  for (const int n : {64, 65}) {
    SCOPED_TRACE(n);
    Reihe r(n);
    Baumbank b(r.feld);
    b.baum->Aktiviere();
    // Each probe gives exactly one event, as just its name differs, so the number of probes is the
    // number of changes the limit is measured against.
    for (auto& p : r.probes) AutomationDaten::Von(p.get()).set_Name(u"anders");
    // Without an element the announcement hangs from the root. It shows that announcements neither
    // count towards the limit of 64 nor are swallowed by the rebuild.
    b.baum->NimmMeldung(nullptr, u"dazu", AutomationLiveSetting::Off);
    EXPECT_TRUE(b.baum->Aktualisiere());
    ASSERT_EQ(b.stapel.size(), 1u);
    const auto& s = b.stapel[0];
    const std::int32_t wurzel = b.Stand().get_Wurzel().Id;
    if (n == 64) {
      // 64 name changes and the announcement. One probe more, and the 65 changes shrink to a
      // single rebuild event on the root, so that batch has just two entries.
      ASSERT_EQ(s.size(), 65u);
      for (int i = 0; i < 64; ++i) EXPECT_EQ(s[i].Art, A::EigenschaftGeaendert);
      EXPECT_EQ(s[0].Eigenschaften, E::Name);
    } else {
      ASSERT_EQ(s.size(), 2u);
      EXPECT_EQ(s[0], Ereignis(A::Neuaufbau, wurzel));
    }
    EXPECT_EQ(s.back(), Meldung(wurzel, u"dazu", AutomationLiveSetting::Off));  // added after the cap
  }
}

// A page change moves the focus and changes far more than one batch lists: the rebuild
// stands for the changes, and the focus move still follows it, or a reader would not
// announce the newly focused element.
TEST(Barrierebaum, AFocusMoveSurvivesTheCollapseIntoARebuild) {
  // Seventy renamed probes are safely past the limit of 64.
  Reihe r(70);
  for (auto& p : r.probes) p->SetValue(UIElement::FocusableProperty, true);
  Baumbank b(r.feld);
  b.baum->Aktiviere();
  ASSERT_TRUE(r.probes[0]->Focus());
  // This update puts the first focus into a snapshot and raises batch 0. The next focus move is
  // then a change from one probe to another and not from no focus at all.
  EXPECT_TRUE(b.Neu());
  for (auto& p : r.probes) AutomationDaten::Von(p.get()).set_Name(u"anders");
  ASSERT_TRUE(r.probes[69]->Focus());
  EXPECT_TRUE(b.Neu());
  const std::int32_t wurzel = b.Stand().get_Wurzel().Id;
  ASSERT_EQ(b.stapel.size(), 2u);
  EXPECT_EQ(b.stapel[1], (std::vector{Ereignis(A::Neuaufbau, wurzel), Ereignis(A::FokusGeaendert, Baumbank::Id(*r.probes[69]))}));
  // Without a focus move the rebuild stays alone.
  for (auto& p : r.probes) AutomationDaten::Von(p.get()).set_Name(u"wieder anders");
  EXPECT_TRUE(b.Neu());
  ASSERT_EQ(b.stapel.size(), 3u);
  EXPECT_EQ(b.stapel[2], (std::vector{Ereignis(A::Neuaufbau, wurzel)}));
}

// Both probes are polite live regions, but just the first offers the Value pattern. A change of
// its value is spoken as the value, while the other has nothing but its name to speak.
TEST(Barrierebaum, ALiveRegionSpeaksItsNewValueElseItsName) {
  auto feld = test::NeuesFeld("feld");
  auto wert = NeueProbe("wert", AutomationRolle::Text);
  wert->muster = {PatternInterface::Value};
  wert->wert = u"10 %";
  auto name = NeueProbe("name", AutomationRolle::Text);
  for (auto* p : {wert.get(), name.get()}) {
    AutomationDaten::Von(p).set_LiveSetting(AutomationLiveSetting::Polite);
    feld->AddVisualChild(p);
  }
  Baumbank b(feld);
  b.baum->Aktiviere();
  // A plain field that reports nothing. It is the name change on the next line that marks the
  // tree, and the update then reads both probes again.
  wert->wert = u"20 %";
  AutomationDaten::Von(name.get()).set_Name(u"Fertig");
  EXPECT_TRUE(b.baum->Aktualisiere());
  ASSERT_EQ(b.stapel.size(), 1u);
  auto live = [](std::int32_t id, E e, std::u16string text) {
    BarriereEreignis l{A::LiveGeaendert, id, e};
    l.Text = std::move(text);
    l.Dringlichkeit = AutomationLiveSetting::Polite;
    return l;
  };
  // A copy, since the two pairs may have to be swapped into the order expected below; within a
  // pair the property change comes before the live event.
  std::vector<BarriereEreignis> s = b.stapel[0];
  // Node order is the table's; each node's two events keep theirs.
  if (s[0].Id != Baumbank::Id(*wert)) std::swap_ranges(s.begin(), s.begin() + 2, s.begin() + 2);
  EXPECT_EQ(s, (std::vector{Ereignis(A::EigenschaftGeaendert, Baumbank::Id(*wert), E::Wert),
                            live(Baumbank::Id(*wert), E::Wert, u"20 %"),
                            Ereignis(A::EigenschaftGeaendert, Baumbank::Id(*name), E::Name),
                            live(Baumbank::Id(*name), E::Name, u"Fertig")}));
}

// A removed subtree is reported by its topmost node alone: the three entries vanish with the list
// and get no events, and the nearest remaining parent, here the root, is told that its children
// changed. A move updates the rectangle in the snapshot without an event.
TEST(Barrierebaum, ARemovedListIsOneEventAndAMovedButtonNone) {
  auto feld = test::NeuesFeld("feld");
  auto liste = NeueProbe("liste", AutomationRolle::Liste, 100, 60);
  std::vector<std::shared_ptr<Probe>> eintraege;
  for (int i = 0; i < 3; ++i) {
    eintraege.push_back(NeueProbe("e", AutomationRolle::Listeneintrag));
    liste->AddVisualChild(eintraege.back().get());
  }
  auto knopf = NeueProbe("knopf", AutomationRolle::Schaltflaeche, 40, 20);
  feld->AddVisualChild(liste.get());
  feld->AddVisualChild(knopf.get());
  feld->lagen = {{0, 0, 100, 60}, {0, 70, 40, 20}};
  Baumbank b(feld);
  b.baum->Aktiviere();
  const std::int32_t wurzel = b.Stand().get_Wurzel().Id;
  feld->lagen[1] = {50, 70, 40, 20};  // moved, same size
  // The slots are plain data, so the panel has to be told to arrange again, or the layout in Neu()
  // would leave the button where it was.
  feld->InvalidateArrange();
  EXPECT_TRUE(b.Neu());
  EXPECT_EQ(b.Knoten(*knopf)->Rechteck.X, 50);
  EXPECT_TRUE(b.stapel.empty());
  liste->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  EXPECT_TRUE(b.Neu());
  ASSERT_EQ(b.stapel.size(), 1u);
  EXPECT_EQ(b.stapel[0], (std::vector{Ereignis(A::Entfernt, Baumbank::Id(*liste)), Ereignis(A::KinderGeaendert, wurzel)}));
}

// The queue receives 1 + 1 + 15 = 17 distinct announcements and keeps 16, which go out in 16 / 4 =
// 4 updates. Two entries are the same when element and text agree; the urgency does not tell them
// apart.
TEST(Barrierebaum, AnnouncementsAreQueuedOnceKeptSixteenAndSpreadFourPerUpdate) {
  Reihe r(1);
  Baumbank b(r.feld);
  b.baum->Aktiviere();
  UIElement* e = r.probes[0].get();
  b.baum->NimmMeldung(e, u"doppelt", AutomationLiveSetting::Polite);
  b.baum->NimmMeldung(e, u"doppelt", AutomationLiveSetting::Assertive);  // queued once
  b.baum->NimmMeldung(nullptr, u"doppelt", AutomationLiveSetting::Polite);  // another element
  for (int i = 0; i < 15; ++i) b.baum->NimmMeldung(e, u"m" + std::u16string(1, char16_t(u'a' + i)), AutomationLiveSetting::Polite);
  // 17 queued: the oldest went.
  std::vector<std::u16string> gehoert;
  for (int runde = 0; runde < 4; ++runde) {
    const int vorher = b.anforderungen;
    b.baum->Aktualisiere();
    ASSERT_EQ(b.stapel.size(), std::size_t(runde + 1));
    EXPECT_EQ(b.stapel.back().size(), 4u);
    for (const auto& m : b.stapel.back()) gehoert.push_back(*m.Text);
    // Rounds 0 to 2 leave 12, 8 and 4 waiting and each asks for one more update; round 3 empties
    // the queue and asks for none. Without the request the rest would wait until something else
    // caused an update.
    EXPECT_EQ(b.anforderungen, vorher + (runde < 3 ? 1 : 0));  // another update asked for while some wait
  }
  ASSERT_EQ(gehoert.size(), 16u);
  // The dropped entry was the first "doppelt", the one on the probe. This is the one without an
  // element, as the root's id below shows.
  EXPECT_EQ(gehoert[0], u"doppelt");
  EXPECT_EQ(b.stapel[0][0].Id, b.Stand().get_Wurzel().Id);  // the one without an element
  EXPECT_EQ(gehoert[1], u"ma");
  EXPECT_EQ(gehoert[15], u"mo");
  EXPECT_FALSE(b.baum->Aktualisiere());
  EXPECT_EQ(b.stapel.size(), 4u);
}

TEST(Barrierebaum, AnAnnouncementHangsFromTheNearestNodeOrTheRoot) {
  auto feld = test::NeuesFeld("feld");
  auto gruppe = NeueProbe("gruppe", AutomationRolle::Gruppe, 100, 100);
  // No role, so no node: an announcement from here climbs to the group around it.
  auto innen = test::NeuesFeld("ohne Rolle", 10, 10);
  gruppe->AddVisualChild(innen.get());
  feld->AddVisualChild(gruppe.get());
  auto fremd = test::NeuesFeld("fremd");
  auto weg = test::NeuesFeld("weg");
  Baumbank b(feld);
  b.baum->Aktiviere();
  b.baum->NimmMeldung(innen.get(), u"innen", AutomationLiveSetting::Polite);
  b.baum->NimmMeldung(fremd.get(), u"fremd", AutomationLiveSetting::Polite);
  b.baum->NimmMeldung(weg.get(), u"weg", AutomationLiveSetting::Polite);
  weg.reset();  // the queue does not keep it alive; its announcement hangs from the root
  b.baum->Aktualisiere();
  const std::int32_t wurzel = b.Stand().get_Wurzel().Id;
  ASSERT_EQ(b.stapel.size(), 1u);
  EXPECT_EQ(b.stapel[0][0].Id, Baumbank::Id(*gruppe));
  EXPECT_EQ(b.stapel[0][1].Id, wurzel);
  EXPECT_EQ(b.stapel[0][2].Id, wurzel);
}

TEST(Barrierebaum, AFocusMoveIsAnEvent) {
  auto feld = test::NeuesFeld("feld");
  auto a = NeueProbe("a", AutomationRolle::Schaltflaeche), c = NeueProbe("c", AutomationRolle::Schaltflaeche);
  for (auto* p : {a.get(), c.get()}) {
    p->SetValue(UIElement::FocusableProperty, true);
    feld->AddVisualChild(p);
  }
  Baumbank b(feld);
  b.baum->Aktiviere();
  // An id of 0 stands for no focus.
  EXPECT_EQ(b.Stand().get_Fokus(), 0);
  ASSERT_TRUE(c->Focus());
  EXPECT_TRUE(b.Neu());
  EXPECT_EQ(b.Stand().get_Fokus(), Baumbank::Id(*c));
  ASSERT_EQ(b.stapel.size(), 1u);
  // Just the last event is compared, which leaves room for others before it; the focus move closes
  // the batch.
  EXPECT_EQ(b.stapel[0].back(), Ereignis(A::FokusGeaendert, Baumbank::Id(*c)));
}

TEST(Barrierebaum, TextQueriesAnswerOnTheUIThreadOnly) {
  auto feld = test::NeuesFeld("feld");
  auto t = NeueProbe("text", AutomationRolle::Eingabefeld);
  t->muster = {PatternInterface::Text, PatternInterface::Value};
  t->wert = u"Zeile eins";
  feld->AddVisualChild(t.get());
  Baumbank b(feld);
  b.baum->Aktiviere();
  const std::int32_t id = Baumbank::Id(*t);
  // Values no query gives, so that every answer below shows it was written.
  std::int32_t anfang = -1, ende = -1;
  const auto a = b.baum->TextAttribute(id, 5, anfang, ende);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->Schriftfamilie, u"Segoe");
  EXPECT_TRUE(a->Fett);
  EXPECT_EQ(anfang, 4);
  EXPECT_EQ(ende, 8);
  EXPECT_EQ(b.baum->TextZeile(id, 13), (std::pair<std::int32_t, std::int32_t>{10, 20}));
  EXPECT_FALSE(b.baum->TextAttribute(b.Stand().get_Wurzel().Id, 5, anfang, ende).has_value());  // no provider
  // A query that finds no text provider still writes its bounds, collapsing them onto the asked
  // index instead of leaving the 4 and 8 of the query before.
  EXPECT_EQ(anfang, 5);
  EXPECT_FALSE(b.baum->TextAttribute(999'999, 5, anfang, ende).has_value());
  // Off the owner thread the text queries decline quietly with an empty answer and collapsed
  // bounds, while the calls that change the tree throw.
  std::thread([&] {
    std::int32_t x = -1, y = -1;
    EXPECT_FALSE(b.baum->TextAttribute(id, 7, x, y).has_value());
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    EXPECT_FALSE(b.baum->TextZeile(id, 7).has_value());
    // The owner-thread guard of the cycle.
    EXPECT_THROW(b.baum->Aktualisiere(), UngueltigeOperation);
    EXPECT_THROW(b.baum->Deaktiviere(), UngueltigeOperation);
  }).join();
  EXPECT_TRUE(b.baum->get_Aktiv());
  // One entry for the one attribute query that was answered: the refused ones did not reach the
  // peer. Line queries leave no entry.
  EXPECT_EQ(t->protokoll, (std::vector<std::string>{"Attribute 5"}));
}

TEST(Barrierebaum, ASubscriberMayDeactivateTheTreeAndItsFailureIsReported) {
  Reihe r(1);
  Baumbank b(r.feld);
  b.baum->Aktiviere();
  int gerufen = 0;
  // Deactivates the tree in the middle of its own delivery and then throws, so the update has to
  // cope with both: its snapshot is gone and its subscriber has failed.
  Abo abo = b.baum->add_Ereignisse([&](const BarriereStandPtr&, std::span<const BarriereEreignis>) {
    ++gerufen;
    b.baum->Deaktiviere();
    throw UngueltigeOperation("Abonnent kaputt.");
  });
  b.baum->NimmMeldung(nullptr, u"a", AutomationLiveSetting::Polite);
  EXPECT_NO_THROW(b.baum->Aktualisiere());  // handled: the update ends normally
  EXPECT_EQ(gerufen, 1);
  EXPECT_EQ(b.meldungen, (std::vector<std::string>{"Abonnent kaputt."}));
  EXPECT_FALSE(b.baum->get_Aktiv());
  b.behandeln = false;
  // The subscriber switched the tree off in the first round, so it must be activated again before
  // it accepts an announcement. This time the handler leaves the exception unhandled, and it comes
  // out of the update.
  b.baum->Aktiviere();
  b.baum->NimmMeldung(nullptr, u"b", AutomationLiveSetting::Polite);
  EXPECT_THROW(b.baum->Aktualisiere(), UngueltigeOperation);
  abo.Dispose();
}

TEST(Barrierebaum, TheRootIsRequired) { EXPECT_THROW(Barrierebaum(nullptr), NullArgumentFehler); }

}  // namespace
}  // namespace ostrel::ui
