// Pointer moves through the input manager (hit test, hover changes with their enter
// and exit events, cursor choice) beside a bare hit test of the same points on the
// same tree: 100 clipped rows of 100 cells.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"

namespace {

using namespace ostrel::ui;

struct Raster {
  std::shared_ptr<test::Feld> p = test::NeuesFeld("p");
  std::vector<std::shared_ptr<test::Feld>> zeilen, zellen;
  std::unique_ptr<test::Fensterbank> w;
  std::vector<ostrel::graphics::Point> punkte;
  // A pointer sweeping the rows one unit per move: hover changes every ten moves.
  std::vector<ostrel::graphics::Point> pfad;

  Raster() {
    for (int z = 0; z < 100; ++z) {
      auto zeile = test::NeuesFeld("zeile");
      zeile->SetValue(Visual::ClipToBoundsProperty, true);
      p->AddVisualChild(zeile.get());
      p->lagen.push_back({0, z * 10.0, 1000, 10});
      for (int s = 0; s < 100; ++s) {
        auto zelle = test::NeuesFeld("zelle");
        zeile->AddVisualChild(zelle.get());
        zeile->lagen.push_back({s * 10.0, 0, 10, 10});
        zellen.push_back(zelle);
      }
      zeilen.push_back(zeile);
    }
    w = std::make_unique<test::Fensterbank>(p, 1000, 1000);
    std::mt19937 zufall(14);
    std::uniform_real_distribution<double> d(0, 1000);
    for (int i = 0; i < 100000; ++i) punkte.push_back({d(zufall), d(zufall)});
    for (int i = 0; i < 100000; ++i) {
      const int zeile = i / 1000, x = i % 1000;
      pfad.push_back({(zeile % 2 ? 999 - x : x) + 0.5, zeile * 10.0 + 5});
    }
  }
};

Raster& DasRaster() {
  static Raster r;
  return r;
}

const std::vector<ostrel::graphics::Point>& Punkte(const benchmark::State& state) {
  return state.range(0) ? DasRaster().pfad : DasRaster().punkte;
}

// Argument 0: random points (almost every move changes hover); 1: the sweeping path.
void BM_Eingabe_Zeigerbewegungen(benchmark::State& state) {
  Raster& r = DasRaster();
  const auto& punkte = Punkte(state);
  std::int64_t zeit = 0;
  for (const auto& q : punkte) r.w->Bewege(q.X, q.Y);  // warm
  const long vorher = zuteilungen.load();
  for (auto _ : state)
    for (const auto& q : punkte)
      benchmark::DoNotOptimize(r.w->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus,
                                                                   ZeigerTasten::Keine, ZeigerTasten::Keine,
                                                                   ModifierKeys::None, ++zeit, q.X, q.Y, 0)));
  state.counters["Zuteilungen/Runde"] =
      static_cast<double>(zuteilungen.load() - vorher) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(punkte.size()));
}
BENCHMARK(BM_Eingabe_Zeigerbewegungen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Visual_HitTest(benchmark::State& state) {
  Raster& r = DasRaster();
  const auto& punkte = Punkte(state);
  for (auto _ : state)
    for (const auto& q : punkte) benchmark::DoNotOptimize(r.w->wurzel->HitTest(q.X, q.Y));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(punkte.size()));
}
BENCHMARK(BM_Visual_HitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
