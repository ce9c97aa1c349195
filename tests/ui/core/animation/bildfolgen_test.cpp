// Animated images: the frame from the time since the first drawing, loop counts, the
// timer that re-records the visual, forgetting images that left the drawing, and the
// rounding of frame durations.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/liste.h"
#include "tests/ui/core/baum/elemente.h"
#include "tests/ui/core/hilfen.h"
#include "ui/core/animation/bildfolgen_intern.h"
#include "ui/core/dispatcher.h"
#include "ui/core/dispatcher_timer.h"
#include "ui/core/uhr.h"

namespace ostrel::ui {
namespace {

using graphics::BitmapFrame;
using graphics::BitmapPtr;
using graphics::BitmapSource;
using graphics::ImagePtr;

// Time moves only when a test changes jetzt. Waking does nothing, so a timer that falls due runs
// only once the test calls Abarbeiten.
class HandUhr : public Uhr {
 public:
  std::int64_t jetzt = 1000;
  std::int64_t Jetzt() override { return jetzt; }
  void WeckeUm(std::int64_t, Dispatcher&) override {}
  void Loese(Dispatcher&) override {}
};

BitmapPtr Bild(std::uint32_t farbe) { return BitmapSource::Create(2, 2, std::vector<std::uint32_t>(4, farbe), 96, 96); }

// An animated image together with its single frames, so that a test can tell by pointer which
// frame was chosen.
struct Folge {
  std::vector<BitmapPtr> bilder;
  BitmapPtr quelle;
  Folge(std::initializer_list<std::int64_t> ticks, std::int32_t schleifen) {
    std::vector<BitmapFrame> frames;
    for (std::int64_t t : ticks) {
      // Each frame gets its own pixel value, counted from 1.
      bilder.push_back(Bild(static_cast<std::uint32_t>(bilder.size() + 1)));
      frames.push_back({bilder.back(), Zeitspanne(t)});
    }
    quelle = BitmapSource::CreateAnimated(MacheListe(std::move(frames)), schleifen);
  }
};

constexpr std::int64_t ms = TicksProMillisekunde;

// On a fresh thread whose dispatcher runs on a hand-moved clock; the element may be
// let go inside.
template <class F>
void MitUhr(F f) {
  // A fresh thread keeps the dispatcher made here away from other tests, and lets OhneDispatcher
  // rely on there being none.
  test::AufEigenemThread([&] {
    auto uhr = std::make_shared<HandUhr>();
    auto d = Dispatcher::Erzeuge(uhr);
    auto e = test::Neu();
    // The element is passed by reference, so that f can drop the last strong pointer while the
    // dispatcher is still alive.
    f(uhr.get(), d.get(), e);
    d->Dispose();
  });
}

// One recording of the element that draws the image, as the drawing pass does it.
ImagePtr Zeichne(Visual& v, const BitmapPtr& quelle) {
  Bildfolgen& b = v.HoleBildfolgen();
  // Beginne and Beende enclose one recording: an image not chosen between them is forgotten at
  // Beende. A null source therefore stands for a drawing without the image.
  b.Beginne();
  ImagePtr gewaehlt = quelle ? b.Waehle(quelle) : nullptr;
  b.Beende();
  return gewaehlt;
}

TEST(Bildfolgen, DauerWirdAufGanzeMillisekundenAufgerundet) {
  struct Fall {
    std::int64_t ticks;
    std::int64_t ms;
  };
  // 10'000 ticks are one millisecond and any remainder counts as a full one: 10'001 gives 2,
  // 105'000 gives 11. Nothing falls below 1, not even a negative duration, and the result is
  // capped at 2'147'483'647. For INT64_MAX, adding before dividing would overflow.
  const Fall faelle[] = {{2'000, 1},      {10'000, 1},      {10'001, 2},     {105'000, 11},
                         {1'000'000, 100}, {1, 1},          {-5, 1},
                         {21'474'836'470'000, 2'147'483'647}, {21'474'836'470'001, 2'147'483'647},
                         {INT64_MAX, 2'147'483'647}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ticks);
    EXPECT_EQ(Bildfolgen::Dauer(BitmapFrame{nullptr, Zeitspanne(f.ticks)}), f.ms);
  }
}

TEST(Bildfolgen, ZweiDurchlaeufeUeber100Und50MsDannDasLetzteBildOhneTimer) {
  MitUhr([](HandUhr* uhr, Dispatcher*, std::shared_ptr<test::Element>& e) {
    // One round takes 150 ms and two take 300, after which the last frame stays.
    Folge f({100 * ms, 50 * ms}, 2);
    struct Fall {
      std::int64_t seit;
      int bild;
      std::int64_t naechster;  // KeinWechsel: no timer
    };
    // At 250 the second round is 100 ms old, so frame 1 is due with 50 ms left. At 300 both rounds
    // are over and no change follows.
    const Fall faelle[] = {{0, 0, 100},   {99, 0, 1},   {100, 1, 50}, {149, 1, 1},
                           {150, 0, 100}, {250, 1, 50}, {299, 1, 1},  {300, 1, Bildfolgen::KeinWechsel},
                           {10'000, 1, Bildfolgen::KeinWechsel}};
    for (const Fall& c : faelle) {
      SCOPED_TRACE(c.seit);
      // All rows share one element and time counts from its first drawing, so the row with 0 has
      // to come first.
      uhr->jetzt = 1000 + c.seit;
      EXPECT_EQ(Zeichne(*e, f.quelle), f.bilder[static_cast<std::size_t>(c.bild)]);
      const Bildfolgen& b = *e->get_Bildfolgen();
      EXPECT_EQ(b.get_NaechsterWechsel(), c.naechster);
      ASSERT_NE(b.get_Timer(), nullptr);
      // The timer object remains after the last change and is merely switched off.
      EXPECT_EQ(b.get_Timer()->IsEnabled(), c.naechster != Bildfolgen::KeinWechsel);
      if (c.naechster != Bildfolgen::KeinWechsel) {
        EXPECT_EQ(b.get_Timer()->get_Interval(), Zeitspanne::AusMillisekunden(c.naechster));
      }
    }
  });
}

TEST(Bildfolgen, OhneSchleifenzahlWiederholtSichDieFolge) {
  MitUhr([](HandUhr* uhr, Dispatcher*, std::shared_ptr<test::Element>& e) {
    Folge f({2'000, 105'000}, 0);  // 1 ms and 11 ms
    EXPECT_EQ(Zeichne(*e, f.quelle), f.bilder[0]);
    uhr->jetzt += 1;
    EXPECT_EQ(Zeichne(*e, f.quelle), f.bilder[1]);
    uhr->jetzt += 11;
    EXPECT_EQ(Zeichne(*e, f.quelle), f.bilder[0]);
    // 12 ms had passed before, so the total is 12'000'017 ms. With 12 ms to a round that leaves 5,
    // which falls in the second frame (1 to 11) with 7 ms to go.
    uhr->jetzt += 12 * 1'000'000 + 5;  // a million rounds later
    EXPECT_EQ(Zeichne(*e, f.quelle), f.bilder[1]);
    EXPECT_EQ(e->get_Bildfolgen()->get_NaechsterWechsel(), 7);
    EXPECT_TRUE(e->get_Bildfolgen()->get_Timer()->IsEnabled());
  });
}

TEST(Bildfolgen, OhneDispatcherDasBildSelbst) {
  test::AufEigenemThread([] {
    auto e = test::Neu();
    Folge f({100 * ms, 100 * ms}, 0);
    // Without a dispatcher there is no timer to drive the change, so the source image is used as
    // it is.
    EXPECT_EQ(Zeichne(*e, f.quelle), f.quelle);
    EXPECT_EQ(e->get_Bildfolgen()->get_Timer(), nullptr);
    EXPECT_EQ(e->get_Bildfolgen()->get_NaechsterWechsel(), Bildfolgen::KeinWechsel);
  });
}

TEST(Bildfolgen, EinEntferntesBildBeginntSpaeterVonVorn) {
  MitUhr([](HandUhr* uhr, Dispatcher*, std::shared_ptr<test::Element>& e) {
    Folge f({100 * ms, 100 * ms}, 0);
    Zeichne(*e, f.quelle);
    uhr->jetzt += 150;
    EXPECT_EQ(Zeichne(*e, f.quelle), f.bilder[1]);
    Zeichne(*e, nullptr);  // a recording without the image
    EXPECT_EQ(e->get_Bildfolgen()->get_Bildzahl(), 0u);
    EXPECT_FALSE(e->get_Bildfolgen()->get_Timer()->IsEnabled());  // nothing left to animate
    uhr->jetzt += 150;
    // 300 ms after the first drawing. Had the start time been kept, this would be 100 ms into the
    // second round and show frame 1.
    EXPECT_EQ(Zeichne(*e, f.quelle), f.bilder[0]);  // from its first frame again
    EXPECT_EQ(e->get_Bildfolgen()->get_NaechsterWechsel(), 100);
  });
}

TEST(Bildfolgen, DerTimerZeichnetDasElementNeuUndHaeltEsNicht) {
  MitUhr([](HandUhr* uhr, Dispatcher* d, std::shared_ptr<test::Element>& e) {
    Folge f({100 * ms, 100 * ms}, 0);
    std::vector<ImagePtr> gezeichnet;
    // Goes through the element's real drawing instead of the helper Zeichne, so the link from
    // timer to redrawing is covered as well.
    e->zeichne = [&](DrawingContext& k) {
      k.DrawImage(f.quelle, {0, 0, 2, 2}, graphics::BitmapScalingMode::Unspecified);
    };
    auto bild = [&] {
      auto liste = e->EigeneZeichnung(false);
      // The image of the first drawing command is the chosen frame; an empty drawing gives null.
      return liste->get_Commands().empty() ? nullptr : liste->get_Commands()[0].Image;
    };
    EXPECT_EQ(bild(), f.bilder[0]);
    EXPECT_EQ(bild(), f.bilder[0]);  // still valid: not recorded again
    // Two queries but one recording: the drawing is reused until something invalidates it.
    EXPECT_EQ(e->gezeichnet, 1);
    uhr->jetzt += 100;
    // The frame change is due after 100 ms, but the timer's tick is only handled here.
    d->Abarbeiten();  // the timer's tick invalidates the drawing
    EXPECT_EQ(bild(), f.bilder[1]);
    EXPECT_EQ(e->gezeichnet, 2);
    // The timer holds its visual weakly.
    std::weak_ptr<test::Element> schwach = e;
    e->zeichne = nullptr;
    e.reset();
    // The timer is still waiting for the next change, so a strong pointer in it would keep the
    // element alive here.
    EXPECT_TRUE(schwach.expired());
    uhr->jetzt += 100;
    // The next change falls due with its visual already gone; handling it must not touch the
    // element.
    d->Abarbeiten();
  });
}

}  // namespace
}  // namespace ostrel::ui
