// Brush animations beside their anchor in the same run: one frame of 1,000 running
// brush animations (each mixes two colours into one of its two scratch brushes and
// writes it at level Lokal) against 1,000 SetValue calls of freshly made brushes at the
// same level. Both report their heap allocations per frame (bench/zuteilungen.cpp):
// the animations make no brush, so what they count is only the property system's
// value nodes, which the anchor pays as well.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/zuteilungen.h"
#include "graphics/pinsel.h"
#include "tests/ui/core/animation/fenster.h"
#include "ui/core/animation/animator.h"

namespace {

using namespace ostrel::ui;
using ostrel::Zeitspanne;
using ostrel::graphics::BrushPtr;
using ostrel::graphics::Color;
using ostrel::graphics::SolidColorBrush;

constexpr int Anzahl = 1000;

class Flaeche : public test::Element {
  OSTREL_KLASSE(Flaeche, test::Element)

 public:
  static inline OstrelProperty<BrushPtr>* const FarbeProperty =
      OstrelProperty<>::Register<Flaeche, BrushPtr>(u"Farbe");
};

struct Szene {
  test::Fenster fenster;
  std::vector<std::shared_ptr<Flaeche>> flaechen;
  Szene() {
    for (int i = 0; i < Anzahl; ++i) {
      flaechen.push_back(std::make_shared<Flaeche>());
      fenster.wurzel->AddVisualChild(flaechen.back().get());
      flaechen.back()->SetValue(Flaeche::FarbeProperty,
                                std::make_shared<SolidColorBrush>(Color{255, 0, 0, static_cast<std::uint8_t>(i)}));
    }
  }
  ~Szene() {
    for (auto& f : flaechen) fenster.wurzel->RemoveVisualChild(f.get());
  }
};

void BM_Pinselanimationen(benchmark::State& state) {
  Szene s;
  // As long as a transition may last, so no run finishes while it is measured.
  auto u = std::make_shared<Uebergang<BrushPtr>>(Zeitspanne::AusSekunden(60), Interpolationen::Pinsel());
  const BrushPtr ziel = std::make_shared<SolidColorBrush>(Color{255, 255, 255, 255});
  for (auto& f : s.flaechen) Animator::Animiere(f.get(), Flaeche::FarbeProperty, ziel, u, Vorrang::Lokal);
  s.fenster.Takt(0);
  for (int i = 1; i <= 4; ++i) s.fenster.Takt(16 * i);  // scratch brushes in use, stores settled
  // Frame times cycle through the first 48 s, so however many frames are measured no
  // run reaches its end (a run started at 0 mixes at every later time).
  constexpr std::int64_t Bilder = 3000;
  std::int64_t bild = 4;
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    bild = bild % Bilder + 1;
    benchmark::DoNotOptimize(s.fenster.Takt(16 * bild));
  }
  state.counters["Zuteilungen/Bild"] = double(zuteilungen.load() - vorher) / double(state.iterations());
  state.counters["Pinsel"] = Anzahl;
}
BENCHMARK(BM_Pinselanimationen)->Unit(benchmark::kMicrosecond);

void BM_SetValueNeuerPinsel(benchmark::State& state) {
  Szene s;
  std::uint8_t g = 0;
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    ++g;
    for (auto& f : s.flaechen)
      f->SetValue(Flaeche::FarbeProperty, std::make_shared<SolidColorBrush>(Color{255, 10, g, 30}), Vorrang::Lokal);
  }
  state.counters["Zuteilungen/Bild"] = double(zuteilungen.load() - vorher) / double(state.iterations());
  state.counters["Pinsel"] = Anzahl;
}
BENCHMARK(BM_SetValueNeuerPinsel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
