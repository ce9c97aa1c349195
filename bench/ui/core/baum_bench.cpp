// The element tree beside its anchors in the same run: re-recording a visual against
// recording straight into a reusable list, dirty reports from deep leaves, hit testing
// a large tree, routed raises against a plain vector of std::function, and layout
// after one leaf changed against the first full layout. The steady-state loops count
// heap allocations (bench/zuteilungen.cpp) and fail when there are any.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/zuteilungen.h"
#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"

namespace {

using namespace ostrel::ui;
namespace graphics = ostrel::graphics;
using ostrel::graphics::BrushPtr;
using ostrel::graphics::Color;
using ostrel::graphics::SolidColorBrush;

// Element for every tree here: it records nothing unless vier is set and, without children,
// measures a fixed 10 × 10, so layout and tree costs aren't mixed with drawing.
class Kasten : public FrameworkElement {
  OSTREL_KLASSE(Kasten, FrameworkElement)

 public:
  // Made once per element, so a recording reuses the brush instead of allocating one.
  BrushPtr pinsel = std::make_shared<SolidColorBrush>(Color{255, 10, 20, 30});
  bool vier = false;
  void OnRender(DrawingContext& k) override {
    if (!vier) return;
    // The rectangles start at x = 0, 10, 20 and 30 and the last ends at 38, inside the 40 × 8
    // bounds the recording benchmark sets. The anchor records the same four, so change both loops
    // together.
    for (int i = 0; i < 4; ++i) k.DrawRectangle(pinsel, nullptr, {i * 10.0, 0, 8, 8});
  }
  graphics::Size MeasureOverride(double w, double h) override {
    return get_Kinderzahl() ? FrameworkElement::MeasureOverride(w, h) : graphics::Size{10, 10};
  }
};

// Call this straight after the loop, with vorher read just before it: whatever allocates in
// between is counted too. The difference covers the whole run, so a single allocation in any
// iteration fails the benchmark.
void OhneZuteilung(benchmark::State& state, long vorher) {
  const long n = zuteilungen.load() - vorher;  // before the counters map allocates
  state.counters["Zuteilungen"] = double(n);
  if (n != 0) state.SkipWithError(("steady state allocated " + std::to_string(n) + " times in " +
                                   std::to_string(state.iterations()) + " iterations").c_str());
}

// ----- recording --------------------------------------------------------------------

void BM_VisualNeuAufzeichnen(benchmark::State& state) {
  auto v = std::make_shared<Kasten>();
  v->vier = true;
  v->SetzeLage(0, 0, 40, 8);
  // Warm-up rounds outside the count, so that what only the first recordings allocate doesn't fail
  // the steady state.
  for (int i = 0; i < 3; ++i) {
    v->InvalidateVisual();
    v->EigeneZeichnung(false);
  }
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    v->InvalidateVisual();
    benchmark::DoNotOptimize(v->EigeneZeichnung(false).get());
  }
  OhneZuteilung(state, vorher);
}
BENCHMARK(BM_VisualNeuAufzeichnen);

void BM_Anker_ListeDirektAufzeichnen(benchmark::State& state) {
  auto pinsel = std::make_shared<SolidColorBrush>(Color{255, 10, 20, 30});
  auto liste = DrawingList::CreateReusable();
  DrawingContext k;
  auto einmal = [&] {
    k.Open(liste);
    for (int i = 0; i < 4; ++i) k.DrawRectangle(pinsel, nullptr, {i * 10.0, 0, 8, 8});
    // Returning the bounds gives the caller a value that depends on the finished list, which keeps
    // the recording from being optimised away.
    return k.Close()->Grenzen();
  };
  for (int i = 0; i < 3; ++i) einmal();
  const long vorher = zuteilungen.load();
  for (auto _ : state) benchmark::DoNotOptimize(einmal());
  OhneZuteilung(state, vorher);
}
BENCHMARK(BM_Anker_ListeDirektAufzeichnen);

// ----- dirty reports ---------------------------------------------------------------

struct Baum {
  // Parents come before their children and the root is first, which Wurzel() relies on. These
  // pointers own the elements; blaetter only points into them and is valid as long as they live,
  // also after the struct is moved.
  std::vector<std::shared_ptr<Kasten>> alle;
  std::vector<Kasten*> blaetter;
  Kasten& Wurzel() { return *alle.front(); }
};

// A chain of `tiefe - 1` visuals under the root, then `breite` leaves.
Baum Tief(int tiefe, int breite) {
  Baum b;
  b.alle.push_back(std::make_shared<Kasten>());
  b.alle.back()->SetzeLage(0, 0, 4000, 4000);
  for (int i = 1; i < tiefe; ++i) {
    auto k = std::make_shared<Kasten>();
    // alle.back() is still the parent here because k is appended only at the end of the round;
    // appending it earlier would make k its own child.
    b.alle.back()->AddVisualChild(k.get());
    k->SetzeLage(1, 1, 3000, 3000);
    b.alle.push_back(k);
  }
  // Fetched before the loop, since the leaves are appended to alle as well and back() would then
  // name the previous leaf.
  Kasten* eltern = b.alle.back().get();
  for (int i = 0; i < breite; ++i) {
    auto k = std::make_shared<Kasten>();
    eltern->AddVisualChild(k.get());
    // Integer division wraps after 100 leaves: leaf 37 lies at (740, 0), leaf 137 at (740, 20).
    k->SetzeLage(i % 100 * 20.0, i / 100 * 20.0, 10, 10);
    b.blaetter.push_back(k.get());
    b.alle.push_back(k);
  }
  return b;
}

void BM_Schmutzmeldungen(benchmark::State& state) {
  auto b = Tief(10, 100);
  b.Wurzel().set_SammeltSchmutzbereiche(true);
  for (Kasten* k : b.blaetter) k->InvalidateVisual();
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    // Each of the 100 leaves reports 100 times per iteration; the region is taken once after that,
    // so its cost is spread over 10,000 items.
    for (int i = 0; i < 10000; ++i) b.blaetter[static_cast<std::size_t>(i % 100)]->InvalidateVisual();
    benchmark::DoNotOptimize(b.Wurzel().NimmSchmutzBereich());
  }
  OhneZuteilung(state, vorher);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Schmutzmeldungen);

// ----- hit testing ------------------------------------------------------------------

void BM_Trefferpruefung(benchmark::State& state) {
  // Root, 100 rows, 100 cells each: a point in the first cell visits every element.
  auto wurzel = std::make_shared<Kasten>();
  wurzel->SetzeLage(0, 0, 2000, 2000);
  std::vector<std::shared_ptr<Kasten>> alle;
  for (int r = 0; r < 100; ++r) {
    auto zeile = std::make_shared<Kasten>();
    wurzel->AddVisualChild(zeile.get());
    // Cells are placed relative to their row, so the point (5, 5) lies in row 0, cell 0 alone.
    zeile->SetzeLage(0, r * 20.0, 2000, 20);
    for (int c = 0; c < 100; ++c) {
      auto zelle = std::make_shared<Kasten>();
      zeile->AddVisualChild(zelle.get());
      zelle->SetzeLage(c * 20.0, 0, 20, 20);
      alle.push_back(zelle);
    }
    alle.push_back(zeile);
  }
  wurzel->HitTest(5, 5);
  const long vorher = zuteilungen.load();
  for (auto _ : state) benchmark::DoNotOptimize(wurzel->HitTest(5, 5));
  OhneZuteilung(state, vorher);
  // 1 root + 100 rows + 100 × 100 cells = 10,101.
  state.SetItemsProcessed(state.iterations() * 10101);  // visited elements
}
BENCHMARK(BM_Trefferpruefung);

// ----- routed raises -----------------------------------------------------------------

RoutedEvent<RoutedEventArgs>* const BenchEreignis =
    EventManager::Register<RoutedEventArgs>(u"BenchEreignis", RoutingStrategy::Bubble, &Kasten::KlassenTyp());

void BM_Ausloesen(benchmark::State& state) {
  const int tiefe = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<Kasten>> kette;
  long gerufen = 0;
  for (int i = 0; i < tiefe; ++i) {
    kette.push_back(std::make_shared<Kasten>());
    if (i) kette[static_cast<std::size_t>(i - 1)]->AddVisualChild(kette.back().get());
    // One handler per element: a raise at the deepest one bubbles to the root and calls as many
    // handlers as the chain is long, the number the vector anchor calls.
    kette.back()->AddHandler(BenchEreignis, [&gerufen](UIElement&, RoutedEventArgs&) { ++gerufen; });
  }
  RoutedEventArgs e(BenchEreignis);
  kette.back()->RaiseEvent(&e);
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    // The same argument object serves every raise, so its source is cleared before each one.
    e.set_Source(nullptr);
    kette.back()->RaiseEvent(&e);
  }
  benchmark::DoNotOptimize(gerufen);
  OhneZuteilung(state, vorher);
}
BENCHMARK(BM_Ausloesen)->Arg(30)->Arg(1024);

void BM_Anker_FunktionsVektor(benchmark::State& state) {
  long gerufen = 0;
  std::vector<std::function<void(int&)>> handler(static_cast<std::size_t>(state.range(0)),
                                                 [&gerufen](int&) { ++gerufen; });
  int arg = 0;
  for (auto _ : state)
    for (auto& h : handler) h(arg);
  benchmark::DoNotOptimize(gerufen);
}
BENCHMARK(BM_Anker_FunktionsVektor)->Arg(30)->Arg(1024);

// ----- layout -------------------------------------------------------------------------

std::vector<std::shared_ptr<Kasten>> Raster(std::shared_ptr<Kasten>& wurzel) {
  // Holds the cells and rows but not the root, which is handed back through wurzel. Each row takes
  // 101 places, its 100 cells first and then the row itself.
  std::vector<std::shared_ptr<Kasten>> alle;
  wurzel = std::make_shared<Kasten>();
  for (int r = 0; r < 100; ++r) {
    auto zeile = std::make_shared<Kasten>();
    wurzel->AddVisualChild(zeile.get());
    for (int c = 0; c < 100; ++c) {
      auto zelle = std::make_shared<Kasten>();
      zeile->AddVisualChild(zelle.get());
      alle.push_back(zelle);
    }
    alle.push_back(zeile);
  }
  return alle;
}

void BM_ErstesLayout(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<Kasten> wurzel;
    auto alle = Raster(wurzel);
    state.ResumeTiming();
    wurzel->Measure(2000, 2000);
    wurzel->Arrange(0, 0, 2000, 2000);
    state.PauseTiming();
    // Freed explicitly while the clock is stopped; left to the end of the scope, the destructors
    // would run in timed code.
    alle.clear();
    wurzel.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 10101);
}
// The count is fixed because the library otherwise picks it by measured time, which leaves out the
// costly paused building and freeing.
BENCHMARK(BM_ErstesLayout)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_LayoutNachEinemBlatt(benchmark::State& state) {
  std::shared_ptr<Kasten> wurzel;
  auto alle = Raster(wurzel);
  wurzel->Measure(2000, 2000);
  wurzel->Arrange(0, 0, 2000, 2000);
  // Index 5000 = 49 × 101 + 51, so this is cell 51 of row 49. An index with remainder 100 would be
  // a row, not a leaf.
  Kasten& blatt = *alle[5000];
  double breite = 10;
  auto einmal = [&] {
    // Alternates between 11 and 10 so that every call really changes the width.
    breite = breite == 10 ? 11 : 10;
    blatt.SetValue(FrameworkElement::WidthProperty, breite);  // marks measure dirty up the chain
    wurzel->Measure(2000, 2000);
    wurzel->Arrange(0, 0, 2000, 2000);
  };
  // Two rounds, one for each width, so both layouts have happened before counting starts.
  einmal();
  einmal();
  const long vorher = zuteilungen.load();
  for (auto _ : state) einmal();
  OhneZuteilung(state, vorher);
}
BENCHMARK(BM_LayoutNachEinemBlatt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
