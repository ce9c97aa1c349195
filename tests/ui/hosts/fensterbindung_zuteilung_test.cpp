// Once warm, a bound window's frames allocate nothing: ticks, layout, drawing the
// changed part and presenting it, the system menu check after a new measure and the
// update of an active accessibility tree when nothing it shows changed (counted by the replaced operator new of
// bench/zuteilungen.cpp).
#include <gtest/gtest.h>

#include <memory>

#include "bench/zuteilungen.h"
#include "graphics/pinsel.h"
#include "tests/ui/hosts/nacktes_fenster.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {
namespace {

// Switches between two brushes made once, as a hover would.
class Kachel : public FrameworkElement {
  OSTREL_KLASSE(Kachel, FrameworkElement)

 public:
  std::shared_ptr<graphics::SolidColorBrush> pinsel[2] = {
      std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 30, 120, 215}),
      std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 250, 200, 40})};
  int welcher = 0;
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
    k.DrawRectangle(pinsel[welcher], nullptr, {2, 2, l.Width / 2, l.Height / 2});
  }
};

TEST(FensterbindungZuteilungen, WarmFramesAllocateNothing) {
  test::NacktesFenster fenster;
  auto kachel = std::make_shared<Kachel>();
  Fensterbindung bindung(fenster, kachel);
  std::int64_t zeit = 0;
  const auto bild = [&] {
    kachel->welcher ^= 1;
    kachel->InvalidateVisual();
    kachel->InvalidateMeasure();
    fenster.BildTakt.Ausloesen(zeit += 16);
  };
  for (int i = 0; i < 4; ++i) bild();
  const int gezeigt = fenster.gezeigt;
  long vorher = zuteilungen.load();
  for (int i = 0; i < 50; ++i) bild();
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_EQ(fenster.gezeigt, gezeigt + 50);
  // With a client listening, a frame that drew brings the snapshot up to date: the
  // tile reports nothing a peer reads, so no snapshot is made and nothing allocated.
  bindung.get_Barriere()->Aktiviere();
  for (int i = 0; i < 4; ++i) bild();
  vorher = zuteilungen.load();
  for (int i = 0; i < 50; ++i) bild();
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_EQ(bindung.get_Barriere()->get_Aufbauten(), 1);
}

}  // namespace
}  // namespace ostrel::ui
