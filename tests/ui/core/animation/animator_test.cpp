// The animator: runs per element, property and level, retargeting in place, kept
// runs, the levels an ending run leaves behind, handlers that restart or stop a run
// during its own step, a throwing step, and detached subtrees.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/core/animation/fenster.h"
#include "tests/ui/core/hilfen.h"
#include "ui/core/animation/animator.h"

namespace ostrel::ui {
namespace {

using graphics::BrushPtr;
using graphics::Color;
using graphics::SolidColorBrush;

// The animated element of these tests, with one property for each kind of value they need: number,
// thickness, brush and a read-only number.
class Tafel : public test::Element {
  OSTREL_KLASSE(Tafel, test::Element)

 public:
  static inline OstrelProperty<double>* const WertProperty = OstrelProperty<>::Register<Tafel, double>(u"Wert");
  static inline OstrelProperty<Thickness>* const RandProperty =
      OstrelProperty<>::Register<Tafel, Thickness>(u"Rand");
  static inline OstrelProperty<BrushPtr>* const FarbeProperty = OstrelProperty<>::Register<Tafel, BrushPtr>(u"Farbe");
  // A read-only registration hands out a key instead of the property. AnfragenWerdenGeprueft gets
  // the property from it to show that it can't be animated.
  static inline const OstrelPropertyKey<double>* const FestKey =
      OstrelProperty<>::RegisterReadOnly<Tafel, double>(u"Fest");
};

// Registers Neun0 to Neun8 on the first call only; the static vector hands the same nine
// properties to later calls, so no name is registered twice.
std::vector<OstrelProperty<double>*> NeunEigenschaften() {
  static const std::vector<OstrelProperty<double>*> alle = [] {
    std::vector<OstrelProperty<double>*> v;
    for (int i = 0; i < 9; ++i)
      v.push_back(OstrelProperty<>::Register<Tafel, double>(u"Neun" + std::u16string(1, char16_t(u'0' + i))));
    return v;
  }();
  return alle;
}

// A number transition of the given length; without a curve it runs linearly. One millisecond is
// 10'000 ticks, so 10.5 becomes 105'000 ticks and the fraction survives the cast to whole ticks.
UebergangPtr<double> Ms(double ms, Beschleunigung b = nullptr) {
  return std::make_shared<Uebergang<double>>(Zeitspanne(static_cast<std::int64_t>(ms * 10'000)),
                                             Interpolationen::Zahl(), std::move(b));
}

// Hangs a fresh Tafel under the root of a test window whose ticks are given by hand through Takt.
// Takt returns whether further ticks are wanted.
struct AnimatorTest : ::testing::Test {
  test::Fenster fenster;
  std::shared_ptr<Tafel> tafel = std::make_shared<Tafel>();
  test::Meldungen meldungen;

  AnimatorTest() { fenster.wurzel->AddVisualChild(tafel.get()); }
  ~AnimatorTest() override {
    // Some tests take the element out of the tree themselves, so it is removed only if it still
    // has a parent.
    if (tafel->get_VisualParent()) fenster.wurzel->RemoveVisualChild(tafel.get());
  }
  // ListenVon returns null for an element that never had a run, so call this only after one has
  // started.
  const Animationslisten& Listen() { return *Animator::ListenVon(*tafel); }
  // Throws if there is no run at that index, and returns null if the run there animates something
  // other than a double.
  std::shared_ptr<Animator::Lauf<double>> Laufend(std::size_t i = 0) {
    return std::dynamic_pointer_cast<Animator::Lauf<double>>(Listen().laufend.at(i));
  }
};

TEST_F(AnimatorTest, EinLaufSchreibtJedenTaktUndWirdAmEndeBehalten) {
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 100, Ms(100), Vorrang::Lokal);
  ASSERT_EQ(Listen().laufend.size(), 1u);
  // The element takes part in the window's ticks while it has a run, and drops out again when the
  // last run ends.
  EXPECT_EQ(fenster.takte.get_Anzahl(), 1u);
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 0);  // nothing before the first tick
  EXPECT_TRUE(fenster.Takt(1000));                       // the clock starts here
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 0);
  // 25 ms after the tick at 1000, a quarter of the way from 0 to 100. The time of the request
  // plays no part.
  EXPECT_TRUE(fenster.Takt(1025));
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 25);
  EXPECT_FALSE(fenster.Takt(1100));
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 100);
  EXPECT_TRUE(Listen().laufend.empty());
  // A finished run is not thrown away but moved from laufend to behalten, ready for the next
  // request.
  ASSERT_EQ(Listen().behalten.size(), 1u);
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
  // A later request takes the kept run again.
  const auto behalten = Listen().behalten[0];
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 0, Ms(100), Vorrang::Lokal);
  EXPECT_EQ(Listen().laufend.at(0), behalten);
  EXPECT_TRUE(Listen().behalten.empty());
  // A new run has generation 0; taking it up again for a new target raises it to 1.
  EXPECT_EQ(behalten->get_Generation(), 1u);
}

TEST_F(AnimatorTest, BruchteileVonMillisekundenBleiben) {
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 21, Ms(10.5), Vorrang::Lokal);
  EXPECT_EQ(Laufend()->get_DauerMs(), 10.5);
  fenster.Takt(0);
  EXPECT_TRUE(fenster.Takt(10));
  // Written in the shape target minus start, times progress, plus start, because the comparison is
  // exact and another order of operations could round differently. The value is about 20.
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), (21.0 - 0) * (10 / 10.5) + 0);
  // 11 lies past the 10.5 ms, so this tick is the last.
  EXPECT_FALSE(fenster.Takt(11));
}

TEST_F(AnimatorTest, OhneFensterOderOhneDauerGiltDasZielSofort) {
  auto allein = std::make_shared<Tafel>();
  Animator::Animiere(allein.get(), Tafel::WertProperty, 5, Ms(100), Vorrang::Lokal);
  EXPECT_EQ(allein->GetValue(Tafel::WertProperty), 5);
  // Not even the lists are created when the target is written straight away.
  EXPECT_EQ(Animator::ListenVon(*allein), nullptr);
  // A duration of zero takes the same shortcut for an element inside a window. The 7 written at
  // level Style is what shows through at the end of this test.
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 7, Ms(0), Vorrang::Style);
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 7);
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
  // Without a run the Animation level is cleared, not set.
  tafel->SetValue(Tafel::WertProperty, 9, Vorrang::Animation);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 1, Ms(0), Vorrang::Animation);
  // Neither the 9 that stood at level Animation nor the requested 1: clearing that level uncovers
  // the 7 from Style.
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 7);
}

TEST_F(AnimatorTest, ZumSchonGeltendenWertEinmalSetzenOhneLauf) {
  tafel->SetValue(Tafel::WertProperty, 3.0);
  int aenderungen = 0;
  // Counts change notifications, to tell a silent write of the same value from a real change.
  auto abo = tafel->Abonniere(Tafel::WertProperty, [&](OstrelObject&, const double&, const double&) { ++aenderungen; });
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 3, Ms(100), Vorrang::Lokal);
  EXPECT_EQ(aenderungen, 0);
  EXPECT_TRUE(tafel->HasLocalValue(Tafel::WertProperty));
  // Both outcomes are fine: lists that were never created, or lists without a run.
  EXPECT_TRUE(Animator::ListenVon(*tafel) == nullptr || Listen().laufend.empty());
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
  // At level Animation the same value changes nothing at all.
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 3, Ms(100), Vorrang::Animation);
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
}

TEST_F(AnimatorTest, GleichesZielLaeuftWeiterNeuesZielVomAktuellenWertMitVollerDauer) {
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 100, Ms(100), Vorrang::Lokal);
  const auto lauf = Laufend();
  fenster.Takt(0);
  fenster.Takt(50);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 100, Ms(400), Vorrang::Lokal);
  // The request for the same target is dropped whole: the generation stays at 0 and the 400 ms do
  // not replace the 100 ms.
  EXPECT_EQ(lauf->get_Generation(), 0u);
  EXPECT_EQ(lauf->get_DauerMs(), 100);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 0, Ms(200), Vorrang::Lokal);
  EXPECT_EQ(Laufend(), lauf);  // in place
  EXPECT_EQ(lauf->get_Generation(), 1u);
  // The new start is the value reached at tick 50, not the original 0, so the value does not jump.
  EXPECT_EQ(lauf->get_Von(), 50);
  EXPECT_EQ(lauf->get_Bis(), 0);
  // -1 means that the clock has not started; the next tick supplies the start time.
  EXPECT_EQ(lauf->get_Start(), -1);
  fenster.Takt(60);  // restarts the clock
  // 100 of the new 200 ms have passed since tick 60, so the value is halfway from 50 to 0.
  fenster.Takt(160);
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 25);
  // Back to where it stands now at a level other than Animation: the run ends there.
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 25, Ms(200), Vorrang::Lokal);
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
  // The run ends within the request itself, without waiting for another tick.
  EXPECT_TRUE(lauf->get_Beendet());
}

TEST_F(AnimatorTest, StufenLaufenNebeneinanderUndAnimationHinterlaesstNichts) {
  tafel->SetValue(Tafel::WertProperty, 1.0, Vorrang::Style);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 10, Ms(100), Vorrang::Animation);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 3, Ms(100), Vorrang::Trigger);
  // One property, two runs: a request replaces only a run at the same level.
  EXPECT_EQ(Listen().laufend.size(), 2u);
  fenster.Takt(0);
  fenster.Takt(50);
  // Halfway from 1 to 10. The Trigger run advances as well, but its value is hidden beneath.
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 5.5);  // Animation over Trigger
  fenster.Takt(100);
  // Both runs end on this tick. The 10 vanishes with its level, while the 3 stays as the Trigger
  // value.
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 3);  // Animation cleared, Trigger stays
  EXPECT_EQ(Listen().behalten.size(), 2u);
  // Stoppe clears the Animation level at once and keeps what Lokal wrote.
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 20, Ms(100), Vorrang::Animation);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 30, Ms(100), Vorrang::Lokal);
  fenster.Takt(200);
  fenster.Takt(250);
  // Stops the runs of both levels in one call; the result tells whether there was anything to
  // stop.
  EXPECT_TRUE(Animator::Stoppe(tafel.get(), Tafel::WertProperty));
  // Halfway from 3 to 30. Until now it was covered by the Animation run on its way from 3 to 20.
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 16.5);  // the Lokal run's last value
  EXPECT_TRUE(Listen().laufend.empty());
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
  EXPECT_FALSE(Animator::Stoppe(tafel.get(), Tafel::WertProperty));
}

TEST_F(AnimatorTest, AchtBehalteneLaeufeDerNeunteDraengtDenAeltestenHinaus) {
  const auto neun = NeunEigenschaften();
  for (auto* p : neun) Animator::Animiere(tafel.get(), p, 1, Ms(10), Vorrang::Lokal);
  // Raw addresses, only ever compared: a run pushed out of the kept list may already be destroyed,
  // so these must not be dereferenced.
  std::vector<const void*> erste;
  for (const auto& l : Listen().laufend) erste.push_back(l.get());
  fenster.Takt(0);
  // All nine runs end on this one tick, but only eight are kept.
  fenster.Takt(10);
  ASSERT_EQ(Listen().behalten.size(), 8u);
  // Ticks run last first, so the first registered finished last; the oldest kept
  // (the last registered, finished first) is gone.
  for (const auto& l : Listen().behalten) EXPECT_NE(l.get(), erste.back());
  EXPECT_EQ(Listen().behalten.back().get(), erste.front());
}

// A handler asks for a new target from within the write that would have ended the run. The run
// must then go on and must not be put away as finished.
TEST_F(AnimatorTest, EinHandlerZieltWaehrendDesLetztenSchrittsNeu) {
  bool einmal = true;
  auto abo = tafel->Abonniere(Tafel::WertProperty, [&](OstrelObject&, const double&, const double& neu) {
    // The flag limits the handler to a single restart.
    if (neu == 100 && einmal) {
      einmal = false;
      Animator::Animiere(tafel.get(), Tafel::WertProperty, 0, Ms(100), Vorrang::Lokal);
    }
  });
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 100, Ms(100), Vorrang::Lokal);
  const auto lauf = Laufend();
  fenster.Takt(0);
  EXPECT_TRUE(fenster.Takt(100));  // finished, but restarted inside: more ticks
  // The same object goes on running, so ending the step must not overwrite what the handler just
  // set up.
  EXPECT_EQ(Laufend(), lauf);
  EXPECT_FALSE(lauf->get_Beendet());
  EXPECT_TRUE(Listen().behalten.empty());
  EXPECT_EQ(fenster.takte.get_Anzahl(), 1u);
  // From where it stood when the handler ran, timed from the next tick.
  EXPECT_EQ(lauf->get_Von(), 100);
  // This tick only starts the clock again and so writes the start value 100; 50 ms later the value
  // is halfway down, and after 100 ms it is 0.
  fenster.Takt(150);
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 100);
  fenster.Takt(200);
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 50);
  EXPECT_FALSE(fenster.Takt(250));
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 0);
}

TEST_F(AnimatorTest, EinHandlerStopptDenLaufWaehrendSeinesSchritts) {
  // The run goes from 0 to 100 in 100 ms, so time and value carry the same number. One case stops
  // it midway, the other in the very step that reaches the target.
  struct Fall {
    const char* name;
    double stoppBei;  // the value whose change stops the run
    std::int64_t takt;
  };
  const Fall faelle[] = {{"mitten", 50, 50}, {"am Ende", 100, 100}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The first case leaves 50 behind as a local value; without clearing it the second run would
    // start there instead of at 0.
    tafel->ClearValue(Tafel::WertProperty);
    auto abo = tafel->Abonniere(Tafel::WertProperty, [&](OstrelObject&, const double&, const double& neu) {
      if (neu == f.stoppBei) Animator::Stoppe(tafel.get(), Tafel::WertProperty);
    });
    // In the first pass the element has no lists yet, so Listen() may not be called unchecked.
    const std::size_t behaltenVorher = Animator::ListenVon(*tafel) ? Listen().behalten.size() : 0;
    Animator::Animiere(tafel.get(), Tafel::WertProperty, 100, Ms(100), Vorrang::Lokal);
    const auto lauf = Laufend();
    fenster.Takt(0);
    fenster.Takt(f.takt);
    // Readable because the test holds the run itself; the animator's lists no longer contain it.
    EXPECT_TRUE(lauf->get_Beendet());
    EXPECT_TRUE(Listen().laufend.empty());
    EXPECT_EQ(Listen().behalten.size(), behaltenVorher);  // stopped runs are not kept
    EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
    EXPECT_FALSE(fenster.Takt(f.takt + 10));
    // A stopped Lokal run leaves its last written value, and the later tick above does not move it
    // any further.
    EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), f.stoppBei);
  }
}

// Each frame's value passes the property's validation, also once the run writes its
// store directly; a refused value ends the run like any throwing step.
TEST_F(AnimatorTest, JederSchrittWirdValidiert) {
  // Static, so the name is registered just once. The check accepts values up to 50, which the run
  // from 0 to 100 exceeds in its second half.
  static OstrelProperty<double>* const Begrenzt = OstrelProperty<>::Register<Tafel, double>(
      u"Begrenzt", PropertyMetadata<double>{.Pruefe = [](const double& w) { return w <= 50; }});
  Animator::Animiere(tafel.get(), Begrenzt, 100, Ms(100), Vorrang::Lokal);
  fenster.Takt(0);
  EXPECT_TRUE(fenster.Takt(25));  // 25: accepted, the store exists now
  EXPECT_EQ(tafel->GetValue(Begrenzt), 25);
  try {
    // 75 is refused, and the error comes out of Takt to whoever drives the ticks.
    fenster.Takt(75);
    ADD_FAILURE() << "nichts geworfen";
  } catch (const ArgumentFehler& e) {
    EXPECT_STREQ(e.what(), "Der Wert „75“ ist für Tafel.Begrenzt ungültig.");
  }
  EXPECT_TRUE(Listen().laufend.empty());
  // The last accepted value remains, because the run wrote at level Lokal.
  EXPECT_EQ(tafel->GetValue(Begrenzt), 25);
}

TEST_F(AnimatorTest, EinWerfenderSchrittBeendetDenLaufUndLeertSeineStufe) {
  tafel->SetValue(Tafel::WertProperty, 1.0, Vorrang::Style);
  auto abo = tafel->Abonniere(Tafel::WertProperty, [&](OstrelObject&, const double&, const double& neu) {
    // Hits the 5.5 written at tick 50. Clearing the level afterwards changes the value back to 1,
    // which lies outside the range, so the clean-up does not throw again.
    if (neu > 1 && neu < 10) throw std::runtime_error("Schritt");
  });
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 10, Ms(100), Vorrang::Animation);
  const auto lauf = Laufend();
  fenster.Takt(0);  // writes 1: no change
  try {
    fenster.Takt(50);
    ADD_FAILURE() << "nichts geworfen";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Schritt");
  }
  EXPECT_TRUE(lauf->get_Beendet());
  EXPECT_TRUE(Listen().laufend.empty());
  // A run that ended by an error is not kept for reuse, unlike one that reached its target.
  EXPECT_TRUE(Listen().behalten.empty());
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 1);  // the Animation level is gone
}

TEST_F(AnimatorTest, EinPinsellaufWechseltZwischenZweiKratzpinseln) {
  const BrushPtr schwarz = std::make_shared<SolidColorBrush>(Color{255, 0, 0, 0});
  const BrushPtr weiss = std::make_shared<SolidColorBrush>(Color{255, 255, 255, 255});
  tafel->SetValue(Tafel::FarbeProperty, schwarz);
  auto u = std::make_shared<Uebergang<BrushPtr>>(Zeitspanne::AusMillisekunden(100), Interpolationen::Pinsel());
  Animator::Animiere(tafel.get(), Tafel::FarbeProperty, weiss, u, Vorrang::Lokal);
  auto lauf = std::dynamic_pointer_cast<Animator::Lauf<BrushPtr>>(Listen().laufend.at(0));
  // The run has a buffer of its own that supplies the brushes for the frames in between; Gehoert
  // tells whether a brush came from it.
  ASSERT_NE(lauf->get_Puffer(), nullptr);
  fenster.Takt(0);
  std::vector<BrushPtr> gezeigt;
  std::vector<Color> farben;
  for (std::int64_t t = 10; t < 100; t += 10) {
    fenster.Takt(t);
    gezeigt.push_back(tafel->GetValue(Tafel::FarbeProperty));
    // The colour is copied at once, because a later frame recolours the same brush object.
    farben.push_back(dynamic_cast<const SolidColorBrush&>(*gezeigt.back()).get_Color());
    EXPECT_TRUE(lauf->get_Puffer()->Gehoert(gezeigt.back()));
    if (gezeigt.size() > 1) {
      // Neighbouring frames show different objects, so the property gets a new pointer each time.
      EXPECT_NE(gezeigt.back(), gezeigt[gezeigt.size() - 2]);
    }
  }
  // Index 4 is the tick at 50: half of 255 is 127.5, rounded up to 128.
  EXPECT_EQ(farben[4], (Color{255, 128, 128, 128}));
  EXPECT_EQ(gezeigt[2], gezeigt[4]);  // two brushes in turn, recoloured in place
  // Retargeting from a scratch brush starts from a stable copy of it.
  const BrushPtr rot = std::make_shared<SolidColorBrush>(Color{255, 255, 0, 0});
  Animator::Animiere(tafel.get(), Tafel::FarbeProperty, rot, u, Vorrang::Lokal);
  EXPECT_TRUE(lauf->get_Puffer()->Gehoert(lauf->get_Von()));
  // Had the run kept the brush shown last as its start, a later frame would recolour it and so
  // shift the start colour during the run.
  EXPECT_NE(lauf->get_Von(), gezeigt.back());
  fenster.Takt(200);
  EXPECT_FALSE(fenster.Takt(300));
  // The end shows the brush that was requested, not one from the buffer, so nothing recolours it
  // later.
  EXPECT_EQ(tafel->GetValue(Tafel::FarbeProperty), rot);  // the target itself
  // Solid brushes of equal colour are the same target.
  Animator::Animiere(tafel.get(), Tafel::FarbeProperty, std::make_shared<SolidColorBrush>(Color{255, 255, 0, 0}), u,
                     Vorrang::Lokal);
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
}

TEST_F(AnimatorTest, DickeMitAuslaufenderKurve) {
  auto u = std::make_shared<Uebergang<Thickness>>(Zeitspanne::AusMillisekunden(100), Interpolationen::Dicke(),
                                                  Beschleunigungen::Auslaufend());
  Animator::Animiere(tafel.get(), Tafel::RandProperty, Thickness(8), u, Vorrang::Lokal);
  fenster.Takt(0);
  fenster.Takt(50);
  // Half of the time already covers seven eighths of the way; a linear run would stand at 4.
  EXPECT_EQ(tafel->GetValue(Tafel::RandProperty), Thickness(7));  // 8 × 0.875
}

TEST_F(AnimatorTest, EineKurveOhneEndlichenWertGiltAlsEins) {
  // This curve gives NaN for any progress, which would otherwise end up in the property.
  auto nan = std::make_shared<const std::function<double(double)>>([](double) { return std::nan(""); });
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 40, Ms(100, nan), Vorrang::Lokal);
  fenster.Takt(0);
  EXPECT_TRUE(fenster.Takt(10));
  // Taken as progress 1, the value is at the target after 10 ms, yet the run goes on until its 100
  // ms are over, as the true from Takt shows.
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 40);
}

TEST_F(AnimatorTest, AushaengenBeendetDieLaeufeDesTeilbaums) {
  auto kind = std::make_shared<Tafel>();
  tafel->AddVisualChild(kind.get());
  // Child and parent run at different levels, so that one detachment shows both ways a run can
  // end.
  Animator::Animiere(kind.get(), Tafel::WertProperty, 10, Ms(100), Vorrang::Animation);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 10, Ms(100), Vorrang::Lokal);
  fenster.Takt(0);
  fenster.Takt(50);
  EXPECT_EQ(kind->GetValue(Tafel::WertProperty), 5);
  // Only the parent is taken out, but the runs of everything beneath it end too.
  fenster.wurzel->RemoveVisualChild(tafel.get());
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
  EXPECT_EQ(kind->GetValue(Tafel::WertProperty), 0);    // Animation cleared
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 5);   // Lokal stays
  EXPECT_TRUE(Animator::ListenVon(*kind)->laufend.empty());
  // The fixture's tafel outlives kind, so the child is taken out before it is destroyed.
  tafel->RemoveVisualChild(kind.get());
}

TEST_F(AnimatorTest, FehlerBeimAushaengenWerdenGemeldetUndDerErsteKommtZurueck) {
  auto a = std::make_shared<Tafel>(), b = std::make_shared<Tafel>();
  tafel->AddVisualChild(a.get());
  tafel->AddVisualChild(b.get());
  for (auto* e : {a.get(), b.get()})
    Animator::Animiere(e, Tafel::WertProperty, 10, Ms(100), Vorrang::Animation);
  fenster.Takt(0);
  fenster.Takt(50);
  // Subscribed only now, with both values at 5, so the handlers stay quiet during the ticks and
  // throw when the detachment clears the level.
  auto abo1 = a->Abonniere(Tafel::WertProperty, [](OstrelObject&, const double&, const double&) {
    throw std::runtime_error("a");
  });
  auto abo2 = b->Abonniere(Tafel::WertProperty, [](OstrelObject&, const double&, const double&) {
    throw std::runtime_error("b");
  });
  try {
    fenster.wurzel->RemoveVisualChild(tafel.get());
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // The error of the child added first comes back; that of the second shows up only among the
    // reports.
    EXPECT_STREQ(e.what(), "a");
  }
  EXPECT_EQ(meldungen.gesehen.size(), 2u);  // each once
  // Both levels are cleared although a handler threw each time, so one failing element does not
  // keep the next from being cleaned up.
  EXPECT_EQ(a->GetValue(Tafel::WertProperty), 0);
  EXPECT_EQ(b->GetValue(Tafel::WertProperty), 0);
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
  tafel->RemoveVisualChild(a.get());
  tafel->RemoveVisualChild(b.get());
}

TEST_F(AnimatorTest, EinVerschwundenesElementLaesstSeinenLaufEnden) {
  auto kind = std::make_shared<Tafel>();
  tafel->AddVisualChild(kind.get());
  Animator::Animiere(kind.get(), Tafel::WertProperty, 10, Ms(100), Vorrang::Lokal);
  // Out of the tree behind the animator's back (no input manager to report to).
  auto* zahl = Nahtstellen::TaktTeilnehmerZahl;
  // With this hook empty the removal cannot find the runs to end, so the run stays in the ticks.
  // The hook is global and is put back right after the removal.
  Nahtstellen::TaktTeilnehmerZahl = nullptr;
  tafel->RemoveVisualChild(kind.get());
  Nahtstellen::TaktTeilnehmerZahl = zahl;
  // Drops the test's last reference, so the next tick meets a run whose element is gone. It has to
  // end quietly and leave the ticks.
  kind.reset();
  EXPECT_FALSE(fenster.Takt(0));
  EXPECT_EQ(fenster.takte.get_Anzahl(), 0u);
}

TEST_F(AnimatorTest, AufDerStufeAnimationHaltenStoryboardsDerEigenschaftAn) {
  // Claims exactly one property and counts how often it is stopped.
  struct Buehne final : Storyboard {
    const OstrelProperty<>* treibt;
    int gestoppt = 0;
    explicit Buehne(const OstrelProperty<>* p) : treibt(p) {}
    bool Treibt(const OstrelProperty<>* p) const override { return p == treibt; }
    void Stoppe() override { ++gestoppt; }
  };
  auto wert = std::make_shared<Buehne>(Tafel::WertProperty), rand = std::make_shared<Buehne>(Tafel::RandProperty);
  auto& liste = tafel->HoleAnimationen().storyboards;
  // Entered directly into the element's list, as if both storyboards were running there.
  liste = {wert, rand};
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 1, Ms(10), Vorrang::Lokal);
  // At level Lokal the storyboards are left alone, even the one that drives the same property.
  EXPECT_EQ(liste.size(), 2u);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 2, Ms(10), Vorrang::Animation);
  EXPECT_EQ(wert->gestoppt, 1);
  EXPECT_EQ(rand->gestoppt, 0);
  // The storyboard that was stopped also leaves the list; the one for the other property stays.
  EXPECT_EQ(liste, (std::vector<std::shared_ptr<Storyboard>>{rand}));
}

TEST_F(AnimatorTest, AnfragenWerdenGeprueft) {
  auto u = Ms(10);
  // Expects the call to throw and the error to name exactly the given parameter. A call that goes
  // through is a failure too.
  auto nullArgument = [](auto&& f, const char* name) {
    try {
      f();
      ADD_FAILURE() << name;
    } catch (const NullArgumentFehler& e) {
      EXPECT_EQ(e.Parameter(), name);
    }
  };
  // The type double is spelled out because a null pointer gives template deduction nothing to work
  // with.
  nullArgument([&] { Animator::Animiere<double>(nullptr, Tafel::WertProperty, 1, u, Vorrang::Lokal); }, "ziel");
  nullArgument([&] { Animator::Animiere<double>(tafel.get(), nullptr, 1, u, Vorrang::Lokal); }, "eigenschaft");
  nullArgument([&] { Animator::Animiere<double>(tafel.get(), Tafel::WertProperty, 1, nullptr, Vorrang::Lokal); },
               "uebergang");
  nullArgument([&] { Animator::Stoppe(nullptr, Tafel::WertProperty); }, "ziel");
  nullArgument([&] { Animator::Stoppe(tafel.get(), nullptr); }, "eigenschaft");
  try {
    Animator::Animiere(tafel.get(), Tafel::FestKey->get_Property(), 1, u, Vorrang::Lokal);
    ADD_FAILURE();
  } catch (const ArgumentFehler& e) {
    EXPECT_STREQ(e.what(), "Tafel.Fest ist nur lesbar und kann nicht animiert werden.");
    EXPECT_EQ(e.Parameter(), "eigenschaft");
  }
  // Levels outside the permitted range, made by casting raw numbers. The error reports the number
  // itself as text, for instance "7".
  for (std::uint8_t stufe : {0, 1, 7}) {
    try {
      Animator::Animiere(tafel.get(), Tafel::WertProperty, 1, u, static_cast<Vorrang>(stufe));
      ADD_FAILURE() << int(stufe);
    } catch (const BereichsFehler& e) {
      EXPECT_STREQ(e.what(), "Animierbar sind die Stufen Theme bis Lokal.");
      EXPECT_EQ(e.Parameter(), "stufe");
      EXPECT_EQ(e.Istwert(), std::to_string(stufe));
    }
  }
  // A non-null result means that the call threw: animating is refused on a thread other than the
  // element's own.
  EXPECT_NE(test::AufAnderemThread([&] { Animator::Animiere(tafel.get(), Tafel::WertProperty, 1, u, Vorrang::Lokal); }),
            nullptr);
}

}  // namespace
}  // namespace ostrel::ui
