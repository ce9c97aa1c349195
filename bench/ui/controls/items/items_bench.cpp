// Lists in the window renderer at 800 × 600 units, scale 1, each beside its anchor in
// the same run: scrolling a row per frame through 100, 100,000 and 1,000,000 fixed rows
// (layout, recording, rasterising the dirty region) and 1,000,000 variable rows, beside
// a QListView with uniform item sizes over a QStringListModel (scroll bar set, viewport
// repainted); inserting at the front of 100,000 rows and drawing, beside
// QStringListModel::insertRows, the view's posted layout and a repaint; selecting all of 100,000 items, beside
// filling a std::unordered_set with them. Frames count their heap allocations.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <cstdlib>
#include <map>
#include <tuple>
#include <memory>
#include <unordered_set>

#include "bench/zuteilungen.h"
#include "tests/ui/controls/items/listenfenster.h"
#include "ui/controls/items/wert_hash.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

// Windows live until the process ends: at exit the drawing state goes before statics.
test::Listenfenster& Fenster(std::int32_t n, bool variabel, bool text) {
  static std::map<std::tuple<std::int32_t, bool, bool>, test::Listenfenster*> fenster;
  auto*& f = fenster[{n, variabel, text}];
  if (!f) f = new test::Listenfenster(n, variabel, text);
  return *f;
}

void BM_Scrollen(benchmark::State& state, bool variabel, bool text = false) {
  test::Listenfenster& f = Fenster(static_cast<std::int32_t>(state.range(0)), variabel, text);
  ScrollViewer& viewer = *f.Viewer();
  double schritt = 24;
  auto bild = [&] {
    const double y = viewer.get_Offset().Y;
    const double max = viewer.get_Extent().Height - viewer.get_Viewport().Height;
    if (y + schritt > max || y + schritt < 0) schritt = -schritt;
    viewer.ScrolleUm(0, schritt);
    return f.Bild();
  };
  for (int i = 0; i < 5; ++i) bild();  // warm: pool, layer and buffers settle
  std::int64_t flaeche = 0;
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    const auto r = bild();
    flaeche = 0;
    for (const auto& q : r) flaeche += std::int64_t(q.Breite) * q.Hoehe;
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["Zuteilungen/Bild"] =
      static_cast<double>(zuteilungen.load() - vorher) / static_cast<double>(state.iterations());
  state.counters["Anteil%"] = 100.0 * double(flaeche) / (800.0 * 600.0);
}
void BM_Scrollen_Fest(benchmark::State& state) { BM_Scrollen(state, false); }
void BM_Scrollen_Variabel(benchmark::State& state) { BM_Scrollen(state, true); }
// Rows of text, as the anchor draws them: the base container shows each item's text.
void BM_Scrollen_Text(benchmark::State& state) { BM_Scrollen(state, false, true); }
BENCHMARK(BM_Scrollen_Fest)->Arg(100)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scrollen_Variabel)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scrollen_Text)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Counts the paint events the viewport receives, so the anchor is known to draw.
struct Malzaehler : QObject {
  long anzahl = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++anzahl;
    return false;
  }
};

struct QtListe {
  QStringListModel modell;
  QListView ansicht;
  Malzaehler maler;
  explicit QtListe(int n) {
    QStringList zeilen;
    zeilen.reserve(n);
    for (int i = 0; i < n; ++i) zeilen << QString("Zeile %1").arg(i);
    modell.setStringList(zeilen);
    ansicht.setUniformItemSizes(true);
    ansicht.setModel(&modell);
    ansicht.resize(800, 600);
    ansicht.show();
    ansicht.viewport()->installEventFilter(&maler);
    // The offscreen platform exposes the window once its events ran.
    for (int i = 0; i < 100 && maler.anzahl == 0; ++i) {
      QApplication::processEvents();
      ansicht.viewport()->repaint();
    }
  }
};

QtListe& Qt(int n) {
  static std::map<int, QtListe*> listen;
  auto*& l = listen[n];
  if (!l) l = new QtListe(n);
  return *l;
}

void BM_Qt_Scrollen(benchmark::State& state) {
  QtListe& l = Qt(static_cast<int>(state.range(0)));
  QScrollBar* leiste = l.ansicht.verticalScrollBar();
  int schritt = 1;
  const long vorher = l.maler.anzahl;
  for (auto _ : state) {
    if (leiste->value() + schritt > leiste->maximum() || leiste->value() + schritt < 0) schritt = -schritt;
    leiste->setValue(leiste->value() + schritt);
    l.ansicht.viewport()->repaint();
  }
  state.counters["Malen/Bild"] = double(l.maler.anzahl - vorher) / double(state.iterations());
}
BENCHMARK(BM_Qt_Scrollen)->Arg(100)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_VorneEinfuegen(benchmark::State& state) {
  static test::Listenfenster& f = *new test::Listenfenster(100'000);
  std::int64_t i = 0;
  for (auto _ : state) {
    f.quelle->Insert(0, Wert(-(++i)));
    benchmark::DoNotOptimize(f.Bild().data());
  }
}
BENCHMARK(BM_VorneEinfuegen)->Unit(benchmark::kMicrosecond);

void BM_Qt_VorneEinfuegen(benchmark::State& state) {
  QtListe& l = Qt(100'000);
  const long vorher = l.maler.anzahl;
  for (auto _ : state) {
    l.modell.insertRows(0, 1);
    l.modell.setData(l.modell.index(0), QStringLiteral("neu"));
    // The view lays its items out on a zero timer: the frame runs it, as a window's would.
    QApplication::processEvents();
    l.ansicht.viewport()->repaint();
  }
  state.counters["Malen/Bild"] = double(l.maler.anzahl - vorher) / double(state.iterations());
}
BENCHMARK(BM_Qt_VorneEinfuegen)->Unit(benchmark::kMicrosecond);

// The same without the posted layout: the repaint then shows the rows as laid out
// before the insertion (the figure an insertRows and a repaint alone give).
void BM_Qt_VorneEinfuegen_OhneLayout(benchmark::State& state) {
  QtListe& l = Qt(100'000);
  QApplication::processEvents();
  for (auto _ : state) {
    l.modell.insertRows(0, 1);
    l.modell.setData(l.modell.index(0), QStringLiteral("neu"));
    l.ansicht.viewport()->repaint();
  }
}
BENCHMARK(BM_Qt_VorneEinfuegen_OhneLayout)->Unit(benchmark::kMicrosecond);

constexpr std::int32_t Alle = 100'000;

std::vector<Wert>& AlleWerte() {
  static std::vector<Wert> w = [] {
    std::vector<Wert> v;
    for (std::int32_t i = 0; i < Alle; ++i) v.emplace_back(std::int64_t{i});
    return v;
  }();
  return w;
}

void BM_AlleAuswaehlen(benchmark::State& state) {
  const auto& werte = AlleWerte();
  for (auto _ : state) {
    Auswahlmodell m([] { return Alle; }, [&](std::int32_t i) { return werte[static_cast<std::size_t>(i)]; });
    m.set_Modus(SelectionMode::Multiple);
    m.AlleAuswaehlen();
    benchmark::DoNotOptimize(m.get_GewaehlteAnzahl());
  }
}
BENCHMARK(BM_AlleAuswaehlen)->Unit(benchmark::kMillisecond);

void BM_UnorderedSet_Fuellen(benchmark::State& state) {
  const auto& werte = AlleWerte();
  for (auto _ : state) {
    std::unordered_set<Wert, WertHash> s;
    for (const Wert& w : werte) s.insert(w);
    benchmark::DoNotOptimize(s.size());
  }
}
BENCHMARK(BM_UnorderedSet_Fuellen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  char name[] = "items_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
