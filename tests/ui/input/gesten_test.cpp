// Gesture tracking through the input manager, with scripted host events and explicit
// frame times: taps at the threshold, double and third taps, holding, swipes,
// manipulations with one and two fingers, inertia and every way it stops.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/ui/input/gesten_bank.h"

namespace ostrel::ui::test {
namespace {

using graphics::Point;
using M = ManipulationModes;

// One contact: press at 100, 100, a single move, then the lift. An empty erwartet stands for no
// gesture line.
struct TippFall {
  const char* name;
  double dx, dy;  // a move away from the press, lifted there
  ZeigerArt art;
  std::int64_t halten;  // ms from press to release
  const char* erwartet;
};

TEST(GestenTest, TapsAtTheThresholdAndHeldContacts) {
  // The distance is the straight line from the press: 8 px still taps, while 6 and 6 give √72 ≈
  // 8.49 and do not. Touch and pen lose the tap from 500 ms on; a mouse held for 600 ms keeps it.
  const TippFall faelle[] = {
      {"8 px", 8, 0, ZeigerArt::Touch, 50, "a:Tapped"},
      {"9 px", 9, 0, ZeigerArt::Touch, 50, ""},
      {"8 px down", 0, 8, ZeigerArt::Touch, 50, "a:Tapped"},
      {"6,6 is 8.49 px", 6, 6, ZeigerArt::Touch, 50, ""},
      {"touch held 600 ms", 0, 0, ZeigerArt::Touch, 600, ""},
      {"touch held 499 ms", 0, 0, ZeigerArt::Touch, 499, "a:Tapped"},
      {"pen held 500 ms", 0, 0, ZeigerArt::Stift, 500, ""},
      {"mouse held 600 ms", 0, 0, ZeigerArt::Maus, 600, "a:Tapped"},
      {"mouse moved 9 px", 9, 0, ZeigerArt::Maus, 50, ""},
  };
  for (const TippFall& c : faelle) {
    SCOPED_TRACE(c.name);
    Gestenbank b;
    b.p.Hoere(*b.a, "a");
    b.p.zeilen.clear();
    b.Ab(100, 100, 1000, 7, c.art);
    // The move comes halfway through the contact. In the held cases it goes nowhere, so a move
    // event alone must not cost the tap.
    b.Zu(100 + c.dx, 100 + c.dy, 1000 + c.halten / 2, 7, c.art);
    b.Auf(100 + c.dx, 100 + c.dy, 1000 + c.halten, 7, c.art);
    // "inhalt" hears the bubbling event after "a": only the first line matters here.
    const std::string text = b.p.zeilen.empty() ? "" : b.p.zeilen.front();
    EXPECT_EQ(text, c.erwartet);
    // A tap reports where the press was and when the lift came: in the "8 px" case the position is
    // 100, 100 although the finger left at 108, 100, and the time is 1050.
    if (!b.p.tipps.empty()) {
      EXPECT_EQ(b.p.tipps[0].Position, (Point{100, 100}));
      EXPECT_EQ(b.p.tipps[0].Zeit, 1000 + c.halten);
      EXPECT_EQ(b.p.tipps[0].ZeigerArt, c.art);
    }
    // The slot has to be free again after the lift whether or not a tap came of it.
    for (std::int32_t i = 0; i < Gesten::AnzahlKontakte; ++i) EXPECT_FALSE(b.V()->get_Kontakt(i).Aktiv);
  }
}

TEST(GestenTest, ALiftFarFromThePressIsNoTapEvenWithoutMoves) {
  Gestenbank b;
  b.Ab(100, 100, 0);
  // The release is the first event to show the 50 px, so the distance has to be tested there as
  // well as on moves.
  b.Auf(150, 100, 20);
  EXPECT_EQ(b.p.Text(), "");
}

struct DoppelFall {
  const char* name;
  std::int64_t pause;  // from the first release to the second press
  double versatz;      // of the second press
  bool andersElement;
  const char* erwartet;
};

TEST(GestenTest, DoubleTapsAndTheThirdTap) {
  // Both limits are inclusive. A second tap that pairs up is reported as DoubleTapped in place of
  // Tapped and uses up the pair, so the third is a plain tap. One that does not pair becomes the
  // new first tap, and the third, pressed 100 ms after its release, completes the double.
  const DoppelFall faelle[] = {
      {"400 ms, 10 px", 400, 10, false, "inhalt:Tapped inhalt:DoubleTapped inhalt:Tapped"},
      {"500 ms, 16 px", 500, 16, false, "inhalt:Tapped inhalt:DoubleTapped inhalt:Tapped"},
      {"501 ms", 501, 0, false, "inhalt:Tapped inhalt:Tapped inhalt:DoubleTapped"},
      {"17 px", 100, 17, false, "inhalt:Tapped inhalt:Tapped inhalt:DoubleTapped"},
      {"other element", 100, 0, true, "inhalt:Tapped inhalt:Tapped inhalt:DoubleTapped"},
  };
  for (const DoppelFall& c : faelle) {
    SCOPED_TRACE(c.name);
    Gestenbank b;
    // Tap 1 at x; tap 2 after the pause at x + versatz (or on "b"); tap 3 at once
    // after tap 2 at the same place as tap 2.
    b.Ab(100, 100, 0);
    b.Auf(100, 100, 50);
    const double x2 = c.andersElement ? 390 + 20 : 100 + c.versatz;
    const double x1 = c.andersElement ? 390 : 100;
    if (c.andersElement) {
      // This case needs its first tap close to the border between the fields. The tap at 100 is
      // dropped from the log, and the one at 390 is too far from it to form a double tap.
      b.p.zeilen.clear();
      b.Ab(x1, 100, 100);
      b.Auf(x1, 100, 150);
    }
    // The pause runs from the release of the first tap: at 50, a pause of 400 puts the second
    // press at 450.
    const std::int64_t t2 = (c.andersElement ? 150 : 50) + c.pause;
    b.Ab(x2, 100, t2);
    b.Auf(x2, 100, t2 + 50);
    b.Ab(x2, 100, t2 + 150);
    b.Auf(x2, 100, t2 + 200);
    EXPECT_EQ(b.p.Text(), c.erwartet);
  }
}

struct WischFall {
  const char* name;
  double vx, vy;  // px/s over the last 50 ms
  ZeigerArt art;
  std::int64_t ruhe;  // from the last move to the release
  int richtung;       // -1: no swipe
};

TEST(GestenTest, SwipesNeedTouchSpeedAndAFreshSample) {
  // The larger axis picks the direction: 0 left, 1 right, 2 up, 3 down. Speed is the length of the
  // velocity and 500 px/s is enough: (-300, -400) is exactly 500, (-400, -299) about 499.4.
  const WischFall faelle[] = {
      {"left 600 px/s", -600, 0, ZeigerArt::Touch, 10, 0},
      {"right", 600, 100, ZeigerArt::Touch, 10, 1},
      {"up", 0, -800, ZeigerArt::Stift, 10, 2},
      {"down", 100, 900, ZeigerArt::Touch, 10, 3},
      {"mouse", -600, 0, ZeigerArt::Maus, 10, -1},
      {"too slow", -400, -299, ZeigerArt::Touch, 10, -1},
      {"500 px/s exactly", -300, -400, ZeigerArt::Touch, 10, 2},
      {"rested 101 ms", -600, 0, ZeigerArt::Touch, 101, -1},
      {"rested 100 ms", -600, 0, ZeigerArt::Touch, 100, 0},
  };
  for (const WischFall& c : faelle) {
    SCOPED_TRACE(c.name);
    Gestenbank b;
    b.Ab(200, 300, 0, 7, c.art);
    // Two moves 50 ms apart at constant speed: -600 px/s means -30 px by 50 ms and -60 px by 100
    // ms.
    b.Zu(200 + c.vx * 0.05, 300 + c.vy * 0.05, 50, 7, c.art);
    b.Zu(200 + c.vx * 0.1, 300 + c.vy * 0.1, 100, 7, c.art);
    // The lift repeats the last position, yet the full speed of the moves is expected below. The
    // wait matters only through the age of the last sample, where 100 ms passes and 101 ms does
    // not.
    b.Auf(200 + c.vx * 0.1, 300 + c.vy * 0.1, 100 + c.ruhe, 7, c.art);
    if (c.richtung < 0) {
      EXPECT_EQ(b.p.Text(), "");
      continue;
    }
    // Has to stop on failure, since wische[0] is read next.
    ASSERT_EQ(b.p.Text(), "inhalt:Gewischt");
    EXPECT_EQ(b.p.wische[0].Richtung, c.richtung);
    EXPECT_EQ(b.p.wische[0].Start, (Point{200, 300}));
    EXPECT_NEAR(b.p.wische[0].Geschwindigkeit.X, c.vx, 1e-9);
    EXPECT_NEAR(b.p.wische[0].Geschwindigkeit.Y, c.vy, 1e-9);
  }
}

TEST(GestenTest, AHandledReleaseSwipesNotButStillTaps) {
  Gestenbank b;
  // The handler stays for both contacts. The first, -30 px in 50 ms, has swipe speed and is held
  // back by the handled release; the second shows that a tap ignores that flag.
  b.a->AddHandler(UIElement::PointerReleasedEvent, [](UIElement&, PointerEventArgs& e) { e.set_Handled(true); });
  b.Ab(200, 300, 0);
  b.Zu(170, 300, 50);
  b.Auf(170, 300, 60);
  EXPECT_EQ(b.p.Text(), "");
  b.Ab(200, 300, 1000);
  b.Auf(200, 300, 1050);
  EXPECT_EQ(b.p.Text(), "inhalt:Tapped");
}

TEST(GestenTest, APanStartsPastEightCapturesAndHidesMovesAndTheRelease) {
  Gestenbank b;
  b.Modus(*b.a, M::TranslateX | M::TranslateY);
  std::vector<std::string> gesehen;
  b.a->AddHandler(UIElement::PointerMovedEvent, [&](UIElement&, PointerEventArgs&) { gesehen.push_back("move"); });
  b.a->AddHandler(UIElement::PointerReleasedEvent, [&](UIElement&, PointerEventArgs&) { gesehen.push_back("up"); });
  b.Ab(100, 100, 0);
  b.Zu(108, 100, 10);
  // At exactly 8 px the element is already the candidate target, but nothing is claimed and the
  // move still reaches the handlers.
  EXPECT_FALSE(b.V()->get_Gestartet());
  EXPECT_EQ(b.V()->get_Ziel(), b.a.get());
  EXPECT_EQ(gesehen.size(), 1u);
  EXPECT_TRUE(b.Zu(106, 106, 20));  // 8.49 px from the start: claims; the move is handled
  EXPECT_TRUE(b.V()->get_Gestartet());
  EXPECT_EQ(b.f->eingabe.Fang(7), b.a.get());
  ASSERT_EQ(b.p.starts.size(), 1u);
  EXPECT_EQ(b.p.starts[0].Position, (Point{100, 100}));
  EXPECT_EQ(b.p.starts[0].Fingerzahl, 1);
  ASSERT_EQ(b.p.deltas.size(), 1u);
  // The first delta covers the whole way from the press, 6 and 6, and not the step from the
  // previous move, which would be -2 and 6. The neutral values are scale 1 and rotation 0.
  EXPECT_EQ(b.p.deltas[0].Delta, (ManipulationWerte{6, 6, 1, 0}));
  EXPECT_EQ(b.p.deltas[0].Geschwindigkeiten, ManipulationGeschwindigkeiten{});  // no time since the start
  b.Zu(116, 106, 30);
  EXPECT_EQ(b.p.deltas.back().Kumuliert, (ManipulationWerte{16, 6, 1, 0}));
  // From 106 to 116 in 10 ms is 1000 px/s.
  EXPECT_EQ(b.p.deltas.back().Geschwindigkeiten, (ManipulationGeschwindigkeiten{1000, 0, 0, 0}));
  // Still the one move from before the claim: the claiming move and this one were kept from the
  // element.
  EXPECT_EQ(gesehen.size(), 1u);
  // Lifted after resting: no inertia, and no element sees the release.
  b.Auf(116, 106, 200);
  // Two deltas were raised; the log shows one line for the run.
  EXPECT_EQ(b.p.Text(), "inhalt:Started inhalt:Delta inhalt:Completed");
  EXPECT_EQ(b.p.abschluesse[0].Kumuliert, (ManipulationWerte{16, 6, 1, 0}));
  EXPECT_EQ(gesehen.size(), 1u);
  EXPECT_EQ(b.V()->get_Ziel(), nullptr);
  EXPECT_EQ(b.f->eingabe.Fang(7), nullptr);
}

struct AnspruchFall {
  const char* name;
  M modi;
  double dx, dy;
  bool startet;
};

TEST(GestenTest, ClaimsFollowTheEnabledAxes) {
  // With one axis enabled, its share has to exceed 8 px and be no smaller than the other: 9 by 9
  // claims, 9 by 10 does not. A long sideways drag leaves a vertical target alone. Scale by itself
  // gets nothing from a single finger, however far it moves.
  const AnspruchFall faelle[] = {
      {"X: 9 right", M::TranslateX, 9, 0, true},
      {"X: 8 right", M::TranslateX, 8, 0, false},
      {"X: mostly vertical", M::TranslateX, 9, 10, false},
      {"X: diagonal tie", M::TranslateX, 9, 9, true},
      {"Y: horizontal drag of 20", M::TranslateY, 20, 3, false},
      {"Y: 9 up", M::TranslateY, 0, -9, true},
      {"XY: 8 px", M::TranslateX | M::TranslateY, 0, 8, false},
      {"Scale alone, one finger", M::Scale, 50, 50, false},
  };
  for (const AnspruchFall& c : faelle) {
    SCOPED_TRACE(c.name);
    Gestenbank b;
    b.Modus(*b.a, c.modi);
    b.Ab(100, 100, 0);
    b.Zu(100 + c.dx, 100 + c.dy, 20);
    EXPECT_EQ(b.V()->get_Gestartet(), c.startet);
  }
}

TEST(GestenTest, TheMouseManipulatesOnlyWithMaus) {
  for (const bool maus : {false, true}) {
    SCOPED_TRACE(maus);
    Gestenbank b;
    b.Modus(*b.a, maus ? M::TranslateX | M::Maus : M::TranslateX);
    b.Ab(100, 100, 0, 1, ZeigerArt::Maus);
    b.Zu(150, 100, 20, 1, ZeigerArt::Maus);
    EXPECT_EQ(b.V()->get_Gestartet(), maus);
    b.Auf(150, 100, 30, 1, ZeigerArt::Maus);
    // Without the flag a mouse drag of 50 px leaves no line: it is too far for a tap, and the
    // mouse does not swipe.
    EXPECT_EQ(b.p.Text(), maus ? "inhalt:Started inhalt:Delta inhalt:Completed" : "");
  }
}

TEST(GestenTest, TwoFingersSpreadingFrom100To200ScaleByTwo) {
  Gestenbank b;
  b.Modus(*b.a, M::Scale | M::Rotate);
  b.Ab(150, 300, 0, 1);
  b.Ab(250, 300, 10, 2);
  EXPECT_EQ(b.V()->get_Fingerzahl(), 2);
  b.Zu(100, 300, 20, 1);  // distance 150: claims
  EXPECT_TRUE(b.V()->get_Gestartet());
  // The claim captures both pointers, although only finger 1 has moved so far.
  EXPECT_EQ(b.f->eingabe.Fang(1), b.a.get());
  EXPECT_EQ(b.f->eingabe.Fang(2), b.a.get());
  b.Zu(300, 300, 30, 2);  // distance 200
  ASSERT_FALSE(b.p.deltas.empty());
  // Scale counts from the distance at the second press: 200 / 100 = 2. Counting from the claim at
  // 150 would give 1.33.
  EXPECT_EQ(b.p.deltas.back().Kumuliert.Scale, 2);
  EXPECT_EQ(b.p.deltas.back().Kumuliert.Rotation, 0);
  EXPECT_EQ(b.p.deltas.back().Fingerzahl, 2);
  // A quarter turn around the centre: 90 degrees.
  b.Zu(200, 200, 40, 1);
  b.Zu(200, 400, 50, 2);
  // Finger 1 at 200, 200 turns the line between the fingers to 45 degrees, and finger 2 at 200,
  // 400 brings it to 90. The distance dips to about 141 on the way and returns to 200, so the
  // scale is 2 again at the end.
  EXPECT_DOUBLE_EQ(b.p.deltas.back().Kumuliert.Rotation, 90);
  // Lifting one finger keeps the manipulation without a jump; the other goes on.
  const std::size_t n = b.p.deltas.size();
  b.Auf(200, 400, 60, 2);
  EXPECT_EQ(b.V()->get_Fingerzahl(), 1);
  // The lift raises no delta of its own. The middle of the contacts moves to the remaining finger,
  // and that shift must not be reported as motion.
  EXPECT_EQ(b.p.deltas.size(), n);
  b.Auf(200, 200, 300, 1);
  EXPECT_EQ(b.p.abschluesse.size(), 1u);
  EXPECT_EQ(b.p.abschluesse[0].Kumuliert.Scale, 2);
}

TEST(GestenTest, ARotationClaimsByTheArcAtTheFingers) {
  Gestenbank b;
  b.Modus(*b.a, M::Rotate);
  b.Ab(150, 300, 0, 1);
  b.Ab(250, 300, 10, 2);
  // Finger 2 turns around finger 1 at distance 100: the arc at half the distance is
  // 7.85 px for 9 degrees, 8.73 px for 10.
  const auto dreh = [&](double grad, std::int64_t t) {
    const double w = grad * std::numbers::pi / 180;
    b.Zu(150 + 100 * std::cos(w), 300 + 100 * std::sin(w), t, 2);
  };
  dreh(9, 20);
  EXPECT_FALSE(b.V()->get_Gestartet());
  dreh(10, 30);
  EXPECT_TRUE(b.V()->get_Gestartet());
}

TEST(GestenTest, AFlickCoastsDecaysAndEndsBelowTwenty) {
  Gestenbank b;
  b.Modus(*b.a, M::TranslateX | M::TranslateInertia);
  b.Ab(300, 300, 0);
  b.Zu(290, 300, 10);
  b.Zu(280, 300, 20);  // -1000 px/s
  b.Auf(280, 300, 30);
  // After the lift the target coasts without fingers: the capture is released at once, and the
  // tracker is now registered for frame ticks.
  EXPECT_TRUE(b.V()->get_Traegheit());
  EXPECT_EQ(b.V()->get_Fingerzahl(), 0);
  EXPECT_EQ(b.f->eingabe.get_TaktTeilnehmerZahl(), 1u);
  EXPECT_EQ(b.f->eingabe.Fang(7), nullptr);
  ASSERT_EQ(b.p.Text(), "inhalt:Started inhalt:Delta inhalt:InertiaStarting");
  // The loop recomputes the expected motion. Each tick moves by the speed before decay and then
  // multiplies it by e^(-4·dt): the first goes -1000 · 0.016 = -16 px and leaves about -938 px/s.
  double v = -1000;
  std::int64_t t = 30;
  double x = b.p.deltas.back().Kumuliert.TranslationX;
  while (b.V()->get_Traegheit()) {
    t += 16;
    const std::size_t n = b.p.deltas.size();
    b.f->Rahmen(t);
    // The tick that ends the coasting is not held to the delta checks.
    if (!b.V()->get_Traegheit()) break;
    ASSERT_EQ(b.p.deltas.size(), n + 1);
    const auto& d = b.p.deltas.back();
    EXPECT_TRUE(d.IstTraegheit);
    EXPECT_EQ(d.Fingerzahl, 0);
    EXPECT_NEAR(d.Delta.TranslationX, v * 0.016, 1e-9);
    x += v * 0.016;
    EXPECT_NEAR(d.Kumuliert.TranslationX, x, 1e-9);
    EXPECT_EQ(d.Delta.TranslationY, 0);
    v *= std::exp(-4 * 0.016);
    // Turns inertia that does not end into a failure instead of an endless loop.
    ASSERT_LT(t, 10000);
  }
  EXPECT_EQ(b.p.abschluesse.size(), 1u);
  EXPECT_TRUE(b.p.abschluesse[0].IstTraegheit);
  EXPECT_LT(std::abs(b.p.abschluesse[0].Geschwindigkeiten.X), 20);
  // Dividing by one step of decay gives the speed before the last tick. Together the two checks
  // show that coasting stops on the first tick below 20 px/s: here the 62nd, from about 20.2 to
  // 18.9.
  EXPECT_GE(std::abs(b.p.abschluesse[0].Geschwindigkeiten.X) / std::exp(-4 * 0.016), 20);
  EXPECT_EQ(b.f->eingabe.get_TaktTeilnehmerZahl(), 0u);
  EXPECT_EQ(b.V()->get_Ziel(), nullptr);
}

TEST(GestenTest, InertiaStopsOnATouchOnZeroTicksAndOnAStepLimit) {
  // Leaves the bench coasting to the left at 1000 px/s since time 30. Each block below builds its
  // own bench, so one way of stopping cannot affect the next.
  const auto fliege = [](Gestenbank& b) {
    b.Modus(*b.a, M::TranslateX | M::TranslateY | M::TranslateInertia);
    b.Ab(300, 300, 0);
    b.Zu(290, 300, 10);
    b.Zu(280, 300, 20);
    b.Auf(280, 300, 30);
    ASSERT_TRUE(b.V()->get_Traegheit());
  };
  {
    SCOPED_TRACE("touching the coasting element");
    Gestenbank b;
    fliege(b);
    b.f->Rahmen(46);
    // The touch lands 180 px from where the flick was released. It stops the coasting because it
    // hits the same element, not because it is near the finger's last place.
    b.Ab(100, 100, 50, 8);
    EXPECT_EQ(b.p.zeilen.back(), "inhalt:Completed(t)");
    EXPECT_FALSE(b.V()->get_Traegheit());
    EXPECT_EQ(b.V()->get_Ziel(), b.a.get());  // the touch is the next candidate
    EXPECT_EQ(b.f->eingabe.get_TaktTeilnehmerZahl(), 0u);
  }
  {
    SCOPED_TRACE("a touch elsewhere");
    Gestenbank b;
    fliege(b);
    // x = 500 lies in b, so the coasting of a goes on.
    b.Ab(500, 100, 50, 8);
    EXPECT_TRUE(b.V()->get_Traegheit());
  }
  {
    SCOPED_TRACE("17 ticks without time");
    Gestenbank b;
    fliege(b);
    // Time 30 is the moment of release, so no time passes in these ticks. Sixteen are tolerated
    // and the next ends the inertia, so a clock that stands still cannot keep frames coming for
    // ever. Takt is called directly to see its result.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(b.V()->Takt(30));
    EXPECT_TRUE(b.V()->get_Traegheit());
    EXPECT_FALSE(b.V()->Takt(30));
    EXPECT_EQ(b.p.zeilen.back(), "inhalt:Completed(t)");
  }
  {
    SCOPED_TRACE("a long frame steps 0.1 s");
    Gestenbank b;
    fliege(b);
    b.f->Rahmen(5030);
    // 5000 ms have passed, but a step counts for at most 0.1 s: -1000 · 0.1 = -100 px instead of
    // -5000.
    EXPECT_NEAR(b.p.deltas.back().Delta.TranslationX, -100, 1e-9);
  }
  {
    SCOPED_TRACE("the target turns disabled");
    Gestenbank b;
    fliege(b);
    b.a->SetValue(UIElement::IsEnabledProperty, false);
    // The tick after the change has to notice that the target can no longer take input.
    b.f->Rahmen(46);
    EXPECT_EQ(b.p.zeilen.back(), "inhalt:Completed(t)");
    EXPECT_EQ(b.f->eingabe.get_TaktTeilnehmerZahl(), 0u);
  }
}

TEST(GestenTest, HandlersChangeTheInertiaOrRefuseIt) {
  struct Fall {
    const char* name;
    double vx, verz;
    bool traege;
    double erwartetVerz;
  };
  // What the handler leaves in the arguments is used after a check: a value that is not finite
  // falls back to 4, 1000 is cut to 100, and a speed of zero means that no inertia starts.
  const Fall faelle[] = {
      {"slower deceleration", -1000, 1, true, 1},
      {"not finite", -1000, NAN, true, 4},
      {"clamped", -1000, 1000, true, 100},
      {"stopped", 0, 4, false, 4},
  };
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.name);
    Gestenbank b;
    b.Modus(*b.a, M::TranslateX | M::TranslateInertia);
    b.a->AddHandler(UIElement::ManipulationInertiaStartingEvent,
                    [&](UIElement&, ManipulationInertiaStartingEventArgs& e) {
                      EXPECT_EQ(e.Verzoegerung, 4);
                      EXPECT_EQ(e.Geschwindigkeiten, (ManipulationGeschwindigkeiten{-1000, 0, 0, 0}));
                      e.Geschwindigkeiten.X = c.vx;
                      e.Verzoegerung = c.verz;
                    });
    b.Ab(300, 300, 0);
    b.Zu(290, 300, 10);
    b.Zu(280, 300, 20);
    b.Auf(280, 300, 30);
    EXPECT_EQ(b.V()->get_Traegheit(), c.traege);
    EXPECT_EQ(b.V()->get_Verzoegerung(), c.erwartetVerz);
  }
}

TEST(GestenTest, InertiaNeedsItsFlagAndAFreshSample) {
  struct Fall {
    const char* name;
    M modi;
    std::int64_t ruhe;
    bool traege;
  };
  // A sample 100 ms old still counts and one of 101 ms does not, the same limit as for swipes.
  const Fall faelle[] = {
      {"no inertia flag", M::TranslateX, 10, false},
      {"rested 101 ms", M::TranslateX | M::TranslateInertia, 101, false},
      {"rested 100 ms", M::TranslateX | M::TranslateInertia, 100, true},
      {"inertia on the other axis only", M::TranslateX | M::TranslateY | M::TranslateInertia, 10, true},
  };
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.name);
    Gestenbank b;
    b.Modus(*b.a, c.modi);
    b.Ab(300, 300, 0);
    b.Zu(290, 300, 10);
    b.Zu(280, 300, 20);
    b.Auf(280, 300, 20 + c.ruhe);
    EXPECT_EQ(b.V()->get_Traegheit(), c.traege);
    // No frame has run yet, so the start of the inertia is the last line.
    EXPECT_EQ(b.p.zeilen.back(), c.traege ? "inhalt:InertiaStarting" : "inhalt:Completed");
  }
}

TEST(GestenTest, AScaleFlickCoastsToo) {
  Gestenbank b;
  b.Modus(*b.a, M::Scale | M::ScaleInertia);
  b.Ab(150, 300, 0, 1);
  b.Ab(250, 300, 10, 2);
  b.Zu(300, 300, 20, 2);  // distance 150
  b.Zu(350, 300, 30, 2);  // 200: ln(4/3) per 10 ms
  // The fingers lift 5 ms apart. The scale speed measured with both has to outlast the short time
  // with one, or nothing would be left to coast with.
  b.Auf(150, 300, 35, 1);
  b.Auf(350, 300, 40, 2);
  ASSERT_TRUE(b.V()->get_Traegheit());
  const double vorher = b.V()->get_Kumuliert().Scale;
  b.f->Rahmen(56);
  // A scale delta is a factor per step, so continued spreading shows as more than 1.
  EXPECT_GT(b.p.deltas.back().Delta.Scale, 1);
  EXPECT_GT(b.V()->get_Kumuliert().Scale, vorher);
}

TEST(GestenTest, AbbrechenAbschliessenAndCaptureLossEndAtOnce) {
  {
    SCOPED_TRACE("Abbrechen");
    Gestenbank b;
    b.Modus(*b.a, M::TranslateX);
    // Cancelling in the start event skips the delta of the claiming move: Completed follows
    // Started directly.
    b.a->AddHandler(UIElement::ManipulationStartedEvent,
                    [](UIElement&, ManipulationStartedEventArgs& e) { e.Abbrechen = true; });
    b.Ab(100, 100, 0);
    b.Zu(120, 100, 10);
    EXPECT_EQ(b.p.Text(), "inhalt:Started inhalt:Completed");
    EXPECT_EQ(b.f->eingabe.Fang(7), nullptr);
    EXPECT_EQ(b.V()->get_Ziel(), nullptr);
    // The finger stays out of taps and the candidate search until it lifts.
    b.Zu(130, 100, 20);
    b.Auf(130, 100, 30);
    EXPECT_EQ(b.p.Text(), "inhalt:Started inhalt:Completed");
  }
  {
    SCOPED_TRACE("Abschliessen");
    Gestenbank b;
    b.Modus(*b.a, M::TranslateX);
    // The total is 20 after the first move and 40 after the second, which passes 30 and completes.
    // The third move raises nothing, hence two deltas.
    b.a->AddHandler(UIElement::ManipulationDeltaEvent, [](UIElement&, ManipulationDeltaEventArgs& e) {
      if (e.Kumuliert.TranslationX > 30) e.Abschliessen = true;
    });
    b.Ab(100, 100, 0);
    b.Zu(120, 100, 10);
    b.Zu(140, 100, 20);
    b.Zu(160, 100, 30);
    EXPECT_EQ(b.p.Text(), "inhalt:Started inhalt:Delta inhalt:Completed");
    EXPECT_EQ(b.p.deltas.size(), 2u);
    EXPECT_EQ(b.f->eingabe.Fang(7), nullptr);
  }
  {
    SCOPED_TRACE("capture taken by another element");
    Gestenbank b;
    b.Modus(*b.a, M::TranslateX);
    b.Ab(100, 100, 0);
    b.Zu(120, 100, 10);
    // Taking the capture away completes the manipulation of a, and the new owner keeps the
    // pointer: the clean-up must not release a capture that now belongs to b.
    EXPECT_TRUE(b.f->eingabe.Fange(b.b.get(), 7));
    EXPECT_EQ(b.p.zeilen.back(), "inhalt:Completed");
    EXPECT_EQ(b.f->eingabe.Fang(7), b.b.get());
  }
  {
    SCOPED_TRACE("a cancelled touch");
    Gestenbank b;
    b.Modus(*b.a, M::TranslateX);
    b.Ab(100, 100, 0);
    b.Zu(120, 100, 10);
    b.Abbruch(20);
    EXPECT_EQ(b.p.zeilen.back(), "inhalt:Completed");
    EXPECT_EQ(b.V()->get_Ziel(), nullptr);
  }
}

TEST(GestenTest, ACancelledCandidateDoesNotLinger) {
  // Three ways for a contact to go without a lift over an element, while the target is still a
  // mere candidate.
  enum class Ende { Abbruch, Schweben, UeberNichts };
  for (const Ende ende : {Ende::Abbruch, Ende::Schweben, Ende::UeberNichts}) {
    SCOPED_TRACE(static_cast<int>(ende));
    Gestenbank b;
    b.Modus(*b.a, M::TranslateX);
    b.Ab(100, 100, 0);
    if (ende == Ende::UeberNichts) {
      b.Auf(900, 100, 10);  // outside the window: no element hears the release
    } else {
      // A hover of the same pointer follows a cancel that the tracker did not see;
      // the cancel itself is seen.
      if (ende == Ende::Schweben) {
        // A move with no button held shows that this pointer's contact is over, so the stale
        // candidate has to go.
        b.Schwebe(150, 100, 20);
      } else {
        b.Abbruch(10);
      }
    }
    EXPECT_EQ(b.V()->get_Ziel(), nullptr);
    EXPECT_FALSE(b.V()->get_Kontakt(0).Aktiv);
    // A new finger starts its own manipulation.
    b.Ab(200, 100, 30, 9);
    // 30 px is well past the threshold, so a candidate left behind would show up here by blocking
    // the new finger.
    b.Zu(230, 100, 40, 9);
    EXPECT_TRUE(b.V()->get_Gestartet());
    EXPECT_EQ(b.f->eingabe.Fang(9), b.a.get());
  }
}

TEST(GestenTest, SixteenContactsAndMore) {
  Gestenbank b;
  // The presses lie 10 px apart from x = 10 to 170, all within a, and all are down before the
  // first release.
  for (std::uint32_t id = 1; id <= 17; ++id) b.Ab(10.0 * id, 100, id, id);
  for (std::int32_t i = 0; i < Gesten::AnzahlKontakte; ++i) EXPECT_TRUE(b.V()->get_Kontakt(i).Aktiv);
  // The manager keeps only 16 pointers too; the 17th is not tracked and taps nothing.
  for (std::uint32_t id = 1; id <= 17; ++id) b.Auf(10.0 * id, 100, 20 + id, id);
  // Double taps also land in tipps, one entry per lift, so pairs formed by neighbouring contacts
  // do not change the count.
  EXPECT_EQ(b.p.tipps.size(), 16u);
  for (std::int32_t i = 0; i < Gesten::AnzahlKontakte; ++i) EXPECT_FALSE(b.V()->get_Kontakt(i).Aktiv);
}

TEST(GestenTest, ATargetRemovedFromTheTreeEndsItsManipulation) {
  Gestenbank b;
  b.Modus(*b.a, M::TranslateX);
  // Heard at a itself as well, because after the removal nothing bubbles to inhalt any more.
  b.p.Hoere(*b.a, "a");
  b.Ab(100, 100, 0);
  b.Zu(120, 100, 10);
  b.inhalt->RemoveVisualChild(b.a.get());
  // The removal itself ends the manipulation, with no further input or tick.
  EXPECT_EQ(b.V()->get_Ziel(), nullptr);
  // The element hears its completion; its old parent is no longer on the route.
  EXPECT_EQ(b.p.Text(), "a:Started inhalt:Started a:Delta a:Completed");  // deltas: one line per run
  // Put back because the destructor of Gestenbank removes both fields.
  b.inhalt->AddVisualChild(b.a.get());
}

TEST(GestenTest, AHandlerThatThrowsLeavesAConsistentTracker) {
  Gestenbank b;
  b.Modus(*b.a, M::TranslateX);
  int n = 0;
  // Throws on the first delta only; n counts the calls, so the second move shows whether deltas
  // still arrive.
  b.a->AddHandler(UIElement::ManipulationDeltaEvent, [&](UIElement&, ManipulationDeltaEventArgs&) {
    if (++n == 1) throw UngueltigeOperation("Testfehler");
  });
  b.Ab(100, 100, 0);
  EXPECT_ANY_THROW(b.Zu(120, 100, 10));
  // The exception reaches the sender, but the manipulation was marked as started before the delta
  // went out. It therefore goes on with the next move and ends normally with the lift.
  EXPECT_TRUE(b.V()->get_Gestartet());
  b.Zu(130, 100, 20);
  EXPECT_EQ(n, 2);
  b.Auf(130, 100, 200);
  EXPECT_EQ(b.V()->get_Ziel(), nullptr);
  EXPECT_EQ(b.f->eingabe.Fang(7), nullptr);
}

}  // namespace
}  // namespace ostrel::ui::test
