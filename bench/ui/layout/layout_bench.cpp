// Panels beside Qt 5's layouts in the same run (offscreen, layouts of spacer items, no
// widgets): a 100 × 100 grid re-laid after one child's "Width" changed against a
// QGridLayout of 10,000 fixed spacers after invalidate(), and 10,000 children in a
// stack panel (and a wrap panel) against a QVBoxLayout. Our passes count heap
// allocations and fail when there are any.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/zuteilungen.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/wrap_panel.h"

namespace {

using namespace ostrel::ui;
namespace graphics = ostrel::graphics;

constexpr int Seite = 100;
constexpr int Kinder = Seite * Seite;

class Fest : public FrameworkElement {
  OSTREL_KLASSE(Fest, FrameworkElement)

 public:
  graphics::Size MeasureOverride(double, double) override { return {20, 20}; }
};

void OhneZuteilung(benchmark::State& state, long vorher) {
  const long n = zuteilungen.load() - vorher;
  state.counters["Zuteilungen"] = double(n);
  if (n != 0) state.SkipWithError(("the pass allocated " + std::to_string(n) + " times").c_str());
}

struct Elemente {
  std::vector<std::shared_ptr<Fest>> kinder;
  explicit Elemente(Panel& p) {
    for (int i = 0; i < Kinder; ++i) {
      kinder.push_back(std::make_shared<Fest>());
      p.get_Children().Add(kinder.back().get());
    }
  }
};

// One step: one child's width flips between 20 and 21, then the panel lays out again.
// Not inlined, so that an instruction count (callgrind --toggle-collect='*Umschalten*')
// sees the steps alone.
[[gnu::noinline]] void Umschalten(Panel& panel, FrameworkElement& kind, const OstrelProperty<double>* groesse,
                                  bool breit, double w, double h) {
  kind.SetValue(groesse, breit ? 21.0 : 20.0);
  panel.Measure(w, h);
  panel.Arrange(0, 0, w, h);
}

void Wechsel(benchmark::State& state, Panel& panel, Elemente& e, const OstrelProperty<double>* groesse, double w,
             double h) {
  panel.Measure(w, h);
  panel.Arrange(0, 0, w, h);
  bool breit = false;
  FrameworkElement& kind = *e.kinder[Kinder / 2];
  for (int i = 0; i < 4; ++i) Umschalten(panel, kind, groesse, breit = !breit, w, h);
  const long vorher = zuteilungen.load();
  for (auto _ : state) Umschalten(panel, kind, groesse, breit = !breit, w, h);
  OhneZuteilung(state, vorher);
}

void BM_Grid_EinKindGeaendert(benchmark::State& state) {
  Grid g;
  std::vector<std::shared_ptr<ColumnDefinition>> spalten;
  std::vector<std::shared_ptr<RowDefinition>> zeilen;
  for (int i = 0; i < Seite; ++i) {
    spalten.push_back(std::make_shared<ColumnDefinition>());
    spalten.back()->set_Length(GridLength::Auto);
    g.get_ColumnDefinitions().Add(spalten.back());
    zeilen.push_back(std::make_shared<RowDefinition>());
    zeilen.back()->set_Length(GridLength::Auto);
    g.get_RowDefinitions().Add(zeilen.back());
  }
  Elemente e(g);
  for (int i = 0; i < Kinder; ++i) {
    e.kinder[static_cast<std::size_t>(i)]->SetValue(Grid::RowProperty, i / Seite);
    e.kinder[static_cast<std::size_t>(i)]->SetValue(Grid::ColumnProperty, i % Seite);
  }
  Wechsel(state, g, e, FrameworkElement::WidthProperty, 2100, 2100);
}

// Qt's step, not inlined for the same reason as Umschalten.
[[gnu::noinline]] void QtUmschalten(QLayout& layout, const QRect& rahmen) {
  layout.invalidate();
  layout.setGeometry(rahmen);
  benchmark::DoNotOptimize(layout.itemAt(Kinder / 2)->geometry());
}

void BM_QGridLayout_Invalidate(benchmark::State& state) {
  QGridLayout layout;
  layout.setSpacing(0);
  layout.setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < Kinder; ++i)
    layout.addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed), i / Seite, i % Seite);
  for (auto _ : state) QtUmschalten(layout, QRect(0, 0, 2100, 2100));
}

void BM_StackPanel_EinKindGeaendert(benchmark::State& state) {
  StackPanel s;
  Elemente e(s);
  Wechsel(state, s, e, FrameworkElement::HeightProperty, 400, 1e6);
}

void BM_WrapPanel_EinKindGeaendert(benchmark::State& state) {
  WrapPanel s;
  Elemente e(s);
  Wechsel(state, s, e, FrameworkElement::WidthProperty, 2000, 1e6);
}

void BM_QVBoxLayout_Invalidate(benchmark::State& state) {
  QVBoxLayout layout;
  layout.setSpacing(0);
  layout.setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < Kinder; ++i) layout.addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
  for (auto _ : state) QtUmschalten(layout, QRect(0, 0, 400, 200000));
}

BENCHMARK(BM_Grid_EinKindGeaendert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QGridLayout_Invalidate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StackPanel_EinKindGeaendert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrapPanel_EinKindGeaendert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QVBoxLayout_Invalidate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // As in the application: the scroll viewer's code is linked, so the tree's seams for
  // moves and dirty areas are filled while the panels lay out.
  { ScrollViewer viewer; }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  char name[] = "layout_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
