// The value side of animations: transitions and their limits, the standard
// interpolations and easings, brush mixing and the scratch brushes, reduced motion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "tests/ui/core/baum/elemente.h"
#include "ui/core/animation/bewegung.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/core/animation/pinsel_puffer.h"
#include "ui/core/animation/uebergang.h"

namespace ostrel::ui {
namespace {

using graphics::BrushPtr;
using graphics::Color;
using graphics::SolidColorBrush;

// Checks on plain values, without running frames, what an animation computes from two ends and a
// position. Brushes are compared by pointer where it matters which object comes back, and by
// colour where a mixed or copied one is expected. The buffer tests depend on their call order,
// since each in-between brush moves the buffer's turn on. The last test works on a chain of
// elements and needs a layout pass first, so that the mark it looks for starts out cleared.
BrushPtr Fest(Color c, bool veraenderlich = false) { return std::make_shared<SolidColorBrush>(c, veraenderlich); }
// The brush must be present and solid: a gradient makes the reference cast throw std::bad_cast,
// which fails the test.
Color FarbeVon(const BrushPtr& p) { return dynamic_cast<const SolidColorBrush&>(*p).get_Color(); }
BrushPtr Verlauf() {
  const graphics::GradientStop stops[] = {{0, {255, 0, 0, 0}}, {1, {255, 255, 255, 255}}};
  return std::make_shared<graphics::LinearGradientBrush>(stops, graphics::Point{0, 0}, graphics::Point{1, 0});
}

TEST(Uebergang, DauerVonNullBisEinerMinute) {
  struct Fall {
    std::int64_t ticks;
    bool gut;
    // Expected text of the rejected value; null leaves it unchecked, and accepted cases never read
    // it.
    const char* istwert;
  };
  // A tick is 100 ns, so 600'000'000 ticks are exactly one minute, the last accepted length. One
  // tick more reads as 00:01:00.0000001.
  const Fall faelle[] = {
      {0, true, ""},
      {600'000'000, true, ""},
      {600'000'001, false, "00:01:00.0000001"},
      {-1, false, "-00:00:00.0000001"},
      {std::numeric_limits<std::int64_t>::min(), false, nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ticks);
    if (f.gut) {
      Uebergang<double> u(Zeitspanne(f.ticks), Interpolationen::Zahl());
      EXPECT_EQ(u.get_Dauer().get_Ticks(), f.ticks);
      // No easing was passed, so this is the default.
      EXPECT_EQ(u.get_Beschleunigung(), Beschleunigungen::Linear());
      continue;
    }
    try {
      Uebergang<double> u(Zeitspanne(f.ticks), Interpolationen::Zahl());
      // Reached only when the constructor accepts the value; this records a failure but throws
      // nothing, so the loop goes on to the next case.
      ADD_FAILURE() << "angenommen";
    } catch (const BereichsFehler& e) {
      EXPECT_STREQ(e.what(), "Die Dauer muss zwischen 0 und 00:01:00 liegen.");
      EXPECT_EQ(e.Parameter(), "dauer");
      if (f.istwert) {
        EXPECT_EQ(e.Istwert(), f.istwert);
      }
    }
  }
  try {
    // One tick is a valid duration, so only the absent interpolation can cause the error.
    Uebergang<double> u(Zeitspanne(1), nullptr);
    ADD_FAILURE() << "angenommen";
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "interpolation");
  }
}

TEST(Interpolationen, ZahlDickeUndBeschleunigungen) {
  const auto& zahl = *Interpolationen::Zahl();
  EXPECT_EQ(zahl(10, 20, 0.25), 12.5);
  EXPECT_EQ(zahl(0.1, 0.7, 1), (0.7 - 0.1) * 1 + 0.1);  // the order of operations is fixed
  // Each side is mixed on its own: right goes from 20 to 0 and is 10 halfway, bottom goes from 30
  // to 40 and is 35.
  const Thickness d = (*Interpolationen::Dicke())(Thickness(0, 10, 20, 30), Thickness(10, 10, 0, 40), 0.5);
  EXPECT_EQ(d.Left, 5);
  EXPECT_EQ(d.Top, 10);
  EXPECT_EQ(d.Right, 10);
  EXPECT_EQ(d.Bottom, 35);
  const auto& aus = *Beschleunigungen::Auslaufend();
  EXPECT_EQ(aus(0), 0);
  EXPECT_EQ(aus(1), 1);
  // 1 - 0.5 * 0.5 * 0.5 = 0.875: at half the time most of the way is done.
  EXPECT_EQ(aus(0.5), 0.875);
  EXPECT_EQ((*Beschleunigungen::Linear())(0.3), 0.3);
}

TEST(Interpolationen, MischePinsel) {
  const BrushPtr rot = Fest({255, 255, 0, 0});
  const BrushPtr weiss = Fest({255, 255, 255, 255});
  const BrushPtr schwarzDurchsichtig = Fest({0, 0, 0, 0});
  const BrushPtr verlauf = Verlauf();
  // The ends themselves.
  EXPECT_EQ(Interpolationen::MischePinsel(rot, weiss, nullptr, 0), rot);
  EXPECT_EQ(Interpolationen::MischePinsel(rot, weiss, nullptr, -3), rot);
  EXPECT_EQ(Interpolationen::MischePinsel(rot, weiss, nullptr, 1), weiss);
  // At the end an absent target comes back as null itself, not as a transparent brush.
  EXPECT_EQ(Interpolationen::MischePinsel(rot, nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(Interpolationen::MischePinsel(nullptr, nullptr, nullptr, 0.5), nullptr);
  // A fade out keeps the hue.
  EXPECT_EQ(FarbeVon(Interpolationen::MischePinsel(rot, nullptr, nullptr, 0.5)), (Color{128, 255, 0, 0}));
  // The absent side counts as the other side's colour at alpha 0. Alpha is then 127.5, which
  // rounds to 128, and red stays 255.
  EXPECT_EQ(FarbeVon(Interpolationen::MischePinsel(nullptr, rot, nullptr, 0.5)), (Color{128, 255, 0, 0}));
  // Black at alpha 0 adds nothing to the channels, so white stays 255; mixing the channels without
  // regard to alpha would show grey.
  EXPECT_EQ(FarbeVon(Interpolationen::MischePinsel(schwarzDurchsichtig, weiss, nullptr, 0.5)),
            (Color{128, 255, 255, 255}));
  // A gradient on either side switches at the midpoint and never mixes.
  EXPECT_EQ(Interpolationen::MischePinsel(verlauf, rot, nullptr, 0.49), verlauf);
  // The midpoint itself already belongs to the target.
  EXPECT_EQ(Interpolationen::MischePinsel(verlauf, rot, nullptr, 0.5), rot);
  EXPECT_EQ(Interpolationen::MischePinsel(rot, verlauf, nullptr, 0.5), verlauf);
  // An absent side does not fade against a gradient either: before the midpoint the result is the
  // start, here null.
  EXPECT_EQ(Interpolationen::MischePinsel(nullptr, verlauf, nullptr, 0.2), nullptr);
  // A mixed brush without a buffer is new and not changeable; the standard
  // interpolation is that mix.
  const BrushPtr neu = (*Interpolationen::Pinsel())(rot, weiss, 0.5);
  EXPECT_FALSE(dynamic_cast<const SolidColorBrush&>(*neu).get_Veraenderlich());
  // Green and blue run from 0 to 255 and give 127.5 halfway, rounded to 128.
  EXPECT_EQ(FarbeVon(neu), (Color{255, 255, 128, 128}));
  EXPECT_EQ(Interpolationen::Durchsichtig(std::nullopt), (Color{}));
  // Only alpha is cleared; the channels stay, so a fade towards this colour keeps its hue.
  EXPECT_EQ(Interpolationen::Durchsichtig(Color{200, 1, 2, 3}), (Color{0, 1, 2, 3}));
}

TEST(PinselPuffer, ZwischenpinselImWechselUndMeiden) {
  PinselPuffer puffer;
  const BrushPtr erster = puffer.Zwischen({255, 1, 2, 3});
  const BrushPtr zweiter = puffer.Zwischen({255, 4, 5, 6});
  EXPECT_NE(erster, zweiter);
  EXPECT_EQ(FarbeVon(erster), (Color{255, 1, 2, 3}));
  EXPECT_TRUE(dynamic_cast<const SolidColorBrush&>(*erster).get_Veraenderlich());
  // Two brushes take turns, so the third request recolours the first one, and whoever still holds
  // it sees the new colour.
  EXPECT_EQ(puffer.Zwischen({255, 7, 8, 9}), erster);
  puffer.Meide(zweiter);  // next would be the second
  EXPECT_EQ(puffer.Zwischen({}), erster);
  // The turn already stands at the second brush after the last request, so avoiding the first
  // changes nothing.
  puffer.Meide(erster);
  EXPECT_EQ(puffer.Zwischen({}), zweiter);
  puffer.Meide(Fest({}));  // a foreign brush changes nothing
  EXPECT_EQ(puffer.Zwischen({}), erster);
  // With a buffer the mix lands in the buffer's brushes.
  const BrushPtr gemischt = Interpolationen::MischePinsel(Fest({255, 0, 0, 0}), Fest({255, 255, 255, 255}), &puffer, 0.5);
  // The last request returned the first brush, so the mix takes the second.
  EXPECT_EQ(gemischt, zweiter);
  EXPECT_TRUE(puffer.Gehoert(gemischt));
  EXPECT_FALSE(puffer.Gehoert(Fest({})));
  EXPECT_FALSE(puffer.Gehoert(BrushPtr()));
}

TEST(PinselPuffer, FesteEnden) {
  PinselPuffer puffer;
  const BrushPtr schlicht = Fest({255, 9, 9, 9});
  const BrushPtr fremdVeraenderlich = Fest({255, 7, 7, 7}, true);
  const BrushPtr verlauf = Verlauf();
  const BrushPtr eigener = puffer.Zwischen({255, 5, 5, 5});
  // Unchanged: absent, not solid, not changeable.
  EXPECT_EQ(puffer.FestAnfang(nullptr), nullptr);
  EXPECT_EQ(puffer.FestAnfang(verlauf), verlauf);
  EXPECT_EQ(puffer.FestAnfang(schlicht), schlicht);
  // The buffer's own brush is copied into the start brush, which then stays itself.
  const BrushPtr anfang = puffer.FestAnfang(eigener);
  EXPECT_NE(anfang, eigener);
  // The start brush counts as the buffer's own too, beside the two that take turns.
  EXPECT_TRUE(puffer.Gehoert(anfang));
  EXPECT_EQ(FarbeVon(anfang), (Color{255, 5, 5, 5}));
  // Passing the start brush in again must not make another copy.
  EXPECT_EQ(puffer.FestAnfang(anfang), anfang);
  // A foreign changeable brush becomes a plain copy.
  const BrushPtr kopie = puffer.FestAnfang(fremdVeraenderlich);
  EXPECT_NE(kopie, fremdVeraenderlich);
  // The copy stands outside the buffer, so later requests for in-between brushes do not recolour
  // it.
  EXPECT_FALSE(puffer.Gehoert(kopie));
  EXPECT_FALSE(dynamic_cast<const SolidColorBrush&>(*kopie).get_Veraenderlich());
  EXPECT_EQ(FarbeVon(kopie), (Color{255, 7, 7, 7}));
  // Targets: only a changeable solid brush is copied.
  EXPECT_EQ(PinselPuffer::FestZiel(schlicht), schlicht);
  EXPECT_EQ(PinselPuffer::FestZiel(verlauf), verlauf);
  EXPECT_EQ(PinselPuffer::FestZiel(nullptr), nullptr);
  // The call is static and has no buffer to ask about ownership, so being changeable alone
  // decides. The copy keeps the target's colour fixed when the buffer recolours its brush.
  const BrushPtr ziel = PinselPuffer::FestZiel(eigener);
  EXPECT_NE(ziel, eigener);
  EXPECT_FALSE(dynamic_cast<const SolidColorBrush&>(*ziel).get_Veraenderlich());
}

TEST(Bewegung, ReduziertErbtSichVonDerWurzelUndMarkiertDieAnordnung) {
  auto kette = test::Kette(3);
  // Measuring and arranging clears the arrange mark.
  kette[2]->Measure(10, 10);
  kette[2]->Arrange(0, 0, 10, 10);
  // Stops here if the mark is still set, since the later check for it would then prove nothing.
  ASSERT_FALSE(kette[2]->get_AnordnenNoetig());
  EXPECT_FALSE(Bewegung::GetReduziert(kette[2].get()));
  // Set on the first element only; the other two must see it by inheritance.
  Bewegung::SetReduziert(kette[0].get(), true);
  EXPECT_TRUE(Bewegung::GetReduziert(kette[1].get()));
  EXPECT_TRUE(Bewegung::GetReduziert(kette[2].get()));
  // The inherited change has to mark the last element as well, though nothing was set on it
  // directly.
  EXPECT_TRUE(kette[2]->get_AnordnenNoetig());
  try {
    Bewegung::GetReduziert(nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "element");
  }
}

}  // namespace
}  // namespace ostrel::ui
