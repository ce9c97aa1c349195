// Client actions: the pattern check, every action's operation and arguments, refusals
// spoken with the next update, posting from other threads with its limit, and a
// refused post that takes its count back.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/hosts/barriere_hilfen.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {
namespace {

using test::Baumbank;
using test::NeueProbe;
using test::Probe;
using R = AutomationRolle;
using B = BarriereAktion;
using P = PatternInterface;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Puts one focusable probe into a field and activates a tree over it. The visual tree gets a raw
// pointer, so the fixture's shared pointers keep field and probe alive. `b` is declared last and
// is therefore destroyed first, while the elements it looks at still exist.
struct Einer {
  std::shared_ptr<test::Feld> feld = test::NeuesFeld("feld");
  std::shared_ptr<Probe> p = NeueProbe("p", R::Schaltflaeche);
  std::unique_ptr<Baumbank> b;
  // The patterns must be set before Aktiviere(), because the tree checks an action against its
  // snapshot. A later change to `muster` goes unseen there until the tree is rebuilt.
  explicit Einer(std::set<PatternInterface> muster) {
    p->muster = std::move(muster);
    p->SetValue(UIElement::FocusableProperty, true);
    feld->AddVisualChild(p.get());
    b = std::make_unique<Baumbank>(feld);
    b->baum->Aktiviere();
  }
  std::int32_t Id() const { return Baumbank::Id(*p); }
  // Reads the id from the probe on every call, so it can't be used once `p` has been reset; a test
  // that drops the probe saves the id first and calls FuehreAus itself.
  bool Tue(B a, std::u16string_view text = {}, double x = 0, double y = 0) {
    return b->baum->FuehreAus(Id(), a, text, x, y);
  }
};

TEST(BarriereAktionen, EveryActionNeedsItsPatternButTheFocus) {
  struct Fall {
    B aktion;
    BarriereMuster noetig;
  };
  using M = BarriereMuster;
  const Fall faelle[] = {
      {B::Ausloesen, M::Ausloesen},     {B::Umschalten, M::Umschalten},  {B::Aufklappen, M::Klappen},
      {B::Zuklappen, M::Klappen},       {B::Waehlen, M::Waehlbar},       {B::Hinzuwaehlen, M::Waehlbar},
      {B::Abwaehlen, M::Waehlbar},      {B::WertSetzen, M::Wert},        {B::BereichSetzen, M::Bereich},
      {B::Erhoehen, M::Bereich},        {B::Verringern, M::Bereich},     {B::Blaettern, M::Bildlauf},
      {B::BlaetternAuf, M::Bildlauf},   {B::Sichtbarmachen, M::Sichtbarmachen}, {B::TextWaehlen, M::Text},
      {B::Verschieben, M::Verschieben}, {B::Fokussieren, M::Keine},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(NameVon(f.aktion));
    // Without a pattern only Fokussieren passes, the one row with M::Keine.
    EXPECT_EQ(Barrierebaum::Passt(M::Keine, f.aktion), f.noetig == M::Keine);
    EXPECT_TRUE(Barrierebaum::Passt(f.noetig, f.aktion));
    // Further patterns on the element must not block an action: the needed bit has to be present,
    // not alone.
    EXPECT_TRUE(Barrierebaum::Passt(static_cast<M>(0x7FFF), f.aktion));
  }
  // The table has 17 rows; the numbers from 17 to 255 must fail even with all sixteen pattern bits
  // set, so a raw number cast to the enum can't slip through.
  for (int a = 17; a < 256; ++a) EXPECT_FALSE(Barrierebaum::Passt(static_cast<M>(0xFFFF), static_cast<B>(a)));
  Einer e({});
  EXPECT_FALSE(e.Tue(B::Ausloesen));
  EXPECT_TRUE(e.p->protokoll.empty());
  EXPECT_TRUE(e.Tue(B::Fokussieren));
  EXPECT_TRUE(e.p->GetValue(UIElement::IsFocusedPropertyKey->get_Property()));
  EXPECT_FALSE(e.b->baum->FuehreAus(999'999, B::Fokussieren, {}, 0, 0));  // not in the snapshot
}

TEST(BarriereAktionen, EachActionRunsItsOperationWithItsArguments) {
  struct Fall {
    B aktion;
    double x, y;
    const char* erwartet;
  };
  // Odd arguments still run the operation, but with a usable value. For Blaettern 3.9 is cut to 3,
  // while 7, -1, NaN and Inf lie outside 0 to 4 and become 2, no movement. For TextWaehlen -3 and
  // NaN become 0, and 1e12 stops at the largest 32-bit integer.
  const Fall faelle[] = {
      {B::Ausloesen, 0, 0, "Ausloesen"},
      {B::Umschalten, 0, 0, "Umschalten"},
      {B::Aufklappen, 0, 0, "Aufklappen"},
      {B::Zuklappen, 0, 0, "Zuklappen"},
      {B::Waehlen, 0, 0, "Waehlen"},
      {B::Hinzuwaehlen, 0, 0, "Hinzuwaehlen"},
      {B::Abwaehlen, 0, 0, "Abwaehlen"},
      {B::BereichSetzen, 7.25, 0, "BereichSetzen 7.25"},
      {B::Blaettern, 7, 4, "Blaettern 2 4"},
      {B::Blaettern, 3.9, -1, "Blaettern 3 2"},
      {B::Blaettern, NaN, Inf, "Blaettern 2 2"},
      {B::BlaetternAuf, 10, 90, "BlaetternAuf 10 90"},
      {B::TextWaehlen, -3, 1e12, "TextWaehlen 0 2147483647"},
      {B::TextWaehlen, 2.9, NaN, "TextWaehlen 2 0"},
  };
  Einer e({P::Invoke, P::Toggle, P::ExpandCollapse, P::SelectionItem, P::RangeValue, P::Scroll, P::Text});
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.erwartet);
    e.p->protokoll.clear();
    EXPECT_TRUE(e.Tue(f.aktion, {}, f.x, f.y));
    // Comparing the whole log, cleared before each row, also shows that no second operation ran.
    EXPECT_EQ(e.p->protokoll, (std::vector<std::string>{f.erwartet}));
  }
}

TEST(BarriereAktionen, StepsStayInsideTheRange) {
  struct Fall {
    B aktion;
    double wert, klein, minimum, maximum;
    const char* erwartet;
  };
  // The step is added or subtracted, then held inside the range: 9.5 + 1 = 10.5 gives 10, and 0 -
  // 1 = -1 gives 0. A step of zero or below counts as 1, so 2 becomes 3 with both 0 and -4.
  const Fall faelle[] = {
      {B::Erhoehen, 9.5, 1, 0, 10, "BereichSetzen 10"},
      {B::Erhoehen, 2, 0, 0, 10, "BereichSetzen 3"},
      {B::Erhoehen, 2, -4, 0, 10, "BereichSetzen 3"},
      {B::Verringern, 0, 1, 0, 10, "BereichSetzen 0"},
      {B::Verringern, 5, 0.5, 0, 10, "BereichSetzen 4.5"},
  };
  Einer e({P::RangeValue});
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.erwartet);
    e.p->protokoll.clear();
    // These values change after activation with no rebuild in between, so the expected results
    // need a step computed from the probe's current values and not from the snapshot.
    e.p->bereich = f.wert;
    e.p->klein = f.klein;
    e.p->minimum = f.minimum;
    e.p->maximum = f.maximum;
    EXPECT_TRUE(e.Tue(f.aktion));
    EXPECT_EQ(e.p->protokoll, (std::vector<std::string>{f.erwartet}));
  }
  // A minimum above the maximum is an argument error, spoken.
  e.p->protokoll.clear();
  e.p->minimum = 5;
  e.p->maximum = 1;
  EXPECT_FALSE(e.Tue(B::Erhoehen));
  EXPECT_TRUE(e.p->protokoll.empty());
  // The refused call only queues its message; this update delivers it as a batch.
  e.b->baum->Aktualisiere();
  ASSERT_EQ(e.b->stapel.size(), 1u);
  EXPECT_EQ(e.b->stapel[0][0].Art, BarriereEreignisArt::Meldung);
}

TEST(BarriereAktionen, ASetValueTextIsCutToItsLimit) {
  Einer e({P::Value});
  // 70,000 units are cut to 65,536 with the ellipsis counted in: 65,535 times z, then the
  // ellipsis. That is why the last two units read "z…" below.
  EXPECT_TRUE(e.Tue(B::WertSetzen, std::u16string(70'000, u'z')));
  EXPECT_EQ(e.p->protokoll.back(), "WertSetzen 65536 …");
  EXPECT_EQ(e.p->wert.size(), 65'536u);
  EXPECT_EQ(e.p->wert.substr(65'534), u"z…");
  // An empty text is a valid value and still reaches the element.
  EXPECT_TRUE(e.Tue(B::WertSetzen, {}));
  EXPECT_EQ(e.p->protokoll.back(), "WertSetzen 0");
}

TEST(BarriereAktionen, ARefusalIsSpokenWithTheNextUpdate) {
  Einer e({P::Invoke});
  e.p->SetValue(UIElement::IsEnabledProperty, false);
  // Takes the disabled state into the tree first; clearing the batches afterwards leaves the
  // refusal as the only thing the next update can bring.
  e.b->Neu();
  e.b->stapel.clear();
  const int vorher = e.b->anforderungen;
  EXPECT_FALSE(e.Tue(B::Ausloesen));
  // The refusal asks for exactly one update, otherwise its message would wait for some unrelated
  // change.
  EXPECT_EQ(e.b->anforderungen, vorher + 1);
  e.b->baum->Aktualisiere();
  ASSERT_EQ(e.b->stapel.size(), 1u);
  BarriereEreignis m{BarriereEreignisArt::Meldung, e.Id()};
  m.Text = u"Auslösen ist nicht möglich: Das Element ist nicht aktiv.";
  m.Dringlichkeit = AutomationLiveSetting::Assertive;
  EXPECT_EQ(e.b->stapel[0], (std::vector{m}));
  EXPECT_TRUE(e.b->meldungen.empty());  // a refusal is not an application error
}

TEST(BarriereAktionen, ALostPatternIsSpoken) {
  Einer e({P::Toggle});
  e.p->muster.clear();  // the snapshot still offers it
  // The action passes the check against the snapshot and fails only when the element itself is
  // asked for the pattern.
  EXPECT_FALSE(e.Tue(B::Umschalten));
  e.b->baum->Aktualisiere();
  ASSERT_FALSE(e.b->stapel.empty());
  // Looks at the last event of the last batch, since the same update may carry other events too.
  EXPECT_EQ(*e.b->stapel.back().back().Text, u"Das Element bietet diese Aktion nicht mehr an.");
}

TEST(BarriereAktionen, OtherErrorsAreReportedAndPropagateUnhandled) {
  Einer e({P::Invoke});
  // A plain runtime_error is no refusal: it goes to `meldungen` instead of being spoken. While
  // `behandeln` is true the call ends with false; once it is false the exception reaches the
  // caller of FuehreAus.
  e.p->aktion = [](const char*) { throw std::runtime_error("kaputt"); };
  EXPECT_FALSE(e.Tue(B::Ausloesen));
  EXPECT_EQ(e.b->meldungen, (std::vector<std::string>{"kaputt"}));
  e.b->behandeln = false;
  EXPECT_THROW(e.Tue(B::Ausloesen), std::runtime_error);
}

TEST(BarriereAktionen, AnActionThatClosesTheWindowEndsCleanly) {
  Einer e({P::Invoke});
  // Both calls happen while FuehreAus is still running, so it must not rely on the node or the
  // tree's state after the action returns. The result is still true, because the action did run.
  e.p->aktion = [&](const char*) {
    e.b->baum->Deaktiviere();
    e.feld->RemoveVisualChild(e.p.get());
  };
  std::weak_ptr<Probe> schwach = e.p;
  // Saved now because Id() reads through `p`, which is reset below.
  const std::int32_t id = e.Id();
  EXPECT_TRUE(e.Tue(B::Ausloesen));
  e.p.reset();  // the element goes while the tree no longer holds its peer
  // The fixture held the last owner, so an expired pointer proves that neither tree nor field
  // keeps the element alive.
  EXPECT_TRUE(schwach.expired());
  EXPECT_FALSE(e.b->baum->FuehreAus(id, B::Ausloesen, {}, 0, 0));
}

// A link inside a text block is no element; its area is what a reader finds and presses,
// and a press activates the link as a click does, unless the link is disabled (the area
// follows the link's flag at once) or has left its block.
TEST(BarriereAktionen, ALinkAreaAnswersPress) {
  struct Fall {
    const char* name;
    bool aktivAmAnfang;  // before the first layout made the area
    bool aktiv;          // set afterwards, no layout between
    bool entfernt;       // the link left its block, the tree not yet rebuilt
    bool ausgefuehrt;
    int klicks;
  };
  // In the last case the node is still in the tree, so the action counts as carried out, yet the
  // link has left its block and no click is raised: true with 0 clicks.
  for (const Fall f : {Fall{"aktiv", true, true, false, true, 1}, Fall{"gesperrt", true, false, false, false, 0},
                       Fall{"von Anfang an gesperrt", false, false, false, false, 0},
                       Fall{"wieder aktiv", false, true, false, true, 1}, Fall{"entfernt", true, true, true, true, 0}}) {
    SCOPED_TRACE(f.name);
    auto feld = test::NeuesFeld("feld");
    auto block = std::make_shared<TextBlock>();
    auto link = std::make_shared<Hyperlink>(u"Verweis", u"https://ostrel.de/");
    block->get_Inlines().Add(std::make_shared<ui::Run>(u"Siehe "));
    block->get_Inlines().Add(link);
    link->set_IsEnabled(f.aktivAmAnfang);
    feld->AddVisualChild(block.get());
    int klicks = 0;
    Abo abo = link->Click.Abonniere([&](Hyperlink&) { ++klicks; });
    Baumbank b(feld);
    b.baum->Aktiviere();
    b.Neu();
    ASSERT_EQ(block->get_Verweise().size(), 1u);
    // The reference is used again after the link is removed, so the area has to outlive RemoveAt
    // until FuehreAus has run.
    const UIElement& flaeche = *block->get_Verweise()[0];
    const BarriereKnoten* k = b.Knoten(flaeche);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Rolle, R::Verweis);
    EXPECT_TRUE(Hat(k->Muster, BarriereMuster::Ausloesen));
    EXPECT_EQ(flaeche.GetValue(UIElement::IsEnabledProperty), f.aktivAmAnfang);
    link->set_IsEnabled(f.aktiv);
    EXPECT_EQ(flaeche.GetValue(UIElement::IsEnabledProperty), f.aktiv);
    // Index 1 is the link; the text run before it has index 0.
    if (f.entfernt) block->get_Inlines().RemoveAt(1);
    EXPECT_EQ(b.baum->FuehreAus(Baumbank::Id(flaeche), B::Ausloesen, {}, 0, 0), f.ausgefuehrt);
    EXPECT_EQ(klicks, f.klicks);
    // Visited follows the click, not the result of FuehreAus: the removed link stays unvisited
    // although the action returned true.
    EXPECT_EQ(link->get_IsVisited(), f.klicks > 0);
  }
}

TEST(BarriereAktionen, FromAnotherThreadActionsArePostedAtMost64AtATime) {
  auto dispatcher = Dispatcher::Erzeuge();
  {
    // The inner block destroys the fixture before the dispatcher is disposed.
    Einer e({P::Invoke});
    std::atomic<int> wahr{0};
    // Here true means accepted, not carried out. Of 70 attempts 64 are accepted and 6 refused, and
    // those 6 give a single message. The test thread waits in join() meanwhile, so the probe isn't
    // touched from two threads at once.
    std::thread([&] {
      for (int i = 0; i < 70; ++i)
        if (e.Tue(B::Ausloesen)) ++wahr;
    }).join();
    EXPECT_EQ(wahr.load(), 64);
    EXPECT_EQ(e.b->baum->get_WartendeAktionen(), 64);
    EXPECT_EQ(e.b->meldungen, (std::vector<std::string>{Barrierebaum::MeldungUeberlauf}));  // once per tree
    EXPECT_TRUE(e.p->protokoll.empty());
    // Runs the waiting actions on this thread and brings their count back to 0, which is what lets
    // the next post through.
    dispatcher->Abarbeiten();
    EXPECT_EQ(e.p->protokoll.size(), 64u);
    EXPECT_EQ(e.b->baum->get_WartendeAktionen(), 0);
    std::thread([&] { EXPECT_TRUE(e.Tue(B::Ausloesen)); }).join();
    // A posted action whose node went does nothing.
    e.p->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
    // The rebuild drops the collapsed probe's node while its action is still waiting. The id is
    // therefore looked up when the action runs, and a miss stays silent: the log keeps 64 entries
    // and the overflow remains the only message.
    e.b->Neu();
    dispatcher->Abarbeiten();
    EXPECT_EQ(e.p->protokoll.size(), 64u);
    EXPECT_EQ(e.b->meldungen.size(), 1u);
  }
  dispatcher->Dispose();
}

TEST(BarriereAktionen, ARefusedPostTakesItsCountBack) {
  auto dispatcher = Dispatcher::Erzeuge();
  Einer e({P::Invoke});
  dispatcher->Dispose();  // ended: every post is refused
  std::thread([&] {
    // 70 attempts exceed the limit of 64 on purpose. If refused posts kept their count, the 65th
    // would meet the limit, and as that is reported once per tree there would be 65 messages
    // instead of 70.
    for (int i = 0; i < 70; ++i) EXPECT_FALSE(e.Tue(B::Ausloesen));
  }).join();
  EXPECT_EQ(e.b->baum->get_WartendeAktionen(), 0);
  ASSERT_EQ(e.b->meldungen.size(), 70u);
  EXPECT_EQ(e.b->meldungen[0], "Der Dispatcher ist beendet.");
}

TEST(BarriereAktionen, WithoutADispatcherOtherThreadsAreRefused) {
  Einer e({P::Invoke});
  // With no dispatcher there is nowhere to post to, and the action must not run on the calling
  // thread instead.
  std::thread([&] { EXPECT_FALSE(e.Tue(B::Ausloesen)); }).join();
  e.b->baum->Deaktiviere();
  // Focus needs no pattern, so this refusal comes from the deactivated tree alone, by way of
  // FuehreAus as well as FuehreAusHier.
  EXPECT_FALSE(e.Tue(B::Fokussieren));
  EXPECT_FALSE(e.b->baum->FuehreAusHier(e.Id(), B::Fokussieren, {}, 0, 0));
}

// The edges of the number conversions. Menge checks the range before it cuts, so 4.5 is no
// movement and not 4. Ganz holds 2147483647.5 at the largest integer and turns negative infinity
// into 0. Prozent gives -1 for NaN and for -1.5, and holds 100.5 at 100.
TEST(BarriereAktionen, NumberHelpers) {
  EXPECT_EQ(Barrierebaum::Menge(0), ScrollAmount::LargeDecrement);
  EXPECT_EQ(Barrierebaum::Menge(4), ScrollAmount::SmallIncrement);
  EXPECT_EQ(Barrierebaum::Menge(4.5), ScrollAmount::NoAmount);
  EXPECT_EQ(Barrierebaum::Menge(5), ScrollAmount::NoAmount);
  EXPECT_EQ(Barrierebaum::Menge(-0.5), ScrollAmount::NoAmount);
  EXPECT_EQ(Barrierebaum::Ganz(-0.0), 0);
  EXPECT_EQ(Barrierebaum::Ganz(2147483647.5), 2147483647);
  EXPECT_EQ(Barrierebaum::Ganz(-Inf), 0);
  EXPECT_EQ(Barrierebaum::Prozent(-1.5), -1);
  EXPECT_EQ(Barrierebaum::Prozent(NaN), -1);
  EXPECT_EQ(Barrierebaum::Prozent(100.5), 100);
  EXPECT_EQ(Barrierebaum::Endlich(Inf), 0);
}

}  // namespace
}  // namespace ostrel::ui
