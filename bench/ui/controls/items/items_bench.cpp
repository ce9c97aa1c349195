// Lists in the window renderer at 800 × 600 units, scale 1, each beside its anchor in
// the same run: scrolling a row per frame through 100, 100,000 and 1,000,000 fixed rows
// (layout, recording, rasterising the dirty region) and 1,000,000 variable rows, beside
// a QListView with uniform item sizes over a QStringListModel (scroll bar set, viewport
// repainted); inserting at the front of 100,000 rows and drawing, beside
// QStringListModel::insertRows, the view's posted layout and a repaint; selecting all of 100,000 items, beside
// filling a std::unordered_set with them. Frames count their heap allocations. Paired
// (bench/paarung.h, table after the run): a row of text per frame beside QListView
// scrolled by an item through its event loop, and 1,000,000 rows beside 100 of ours.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <unordered_set>

#include "bench/paarung.h"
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

// Counts the paint events the viewport receives, so the anchor is known to draw, and the
// pixels they asked for.
struct Malzaehler : QObject {
  long anzahl = 0;
  std::int64_t pixel = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++anzahl;
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) pixel += std::int64_t(r.width()) * r.height();
    }
    return false;
  }
};

// Rows 24 pixels high, as ours: the same rows per viewport and the same uncovered strip.
struct Zeilenhoehe : QStyledItemDelegate {
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    return {QStyledItemDelegate::sizeHint(o, i).width(), 24};
  }
};

struct QtListe {
  QStringListModel modell;
  QListView ansicht;
  Malzaehler maler;
  Zeilenhoehe hoehe;
  explicit QtListe(int n, bool gleicheZeilen = false) {
    if (gleicheZeilen) ansicht.setItemDelegate(&hoehe);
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

// A row down or up per frame through n rows of text, ours and the anchor alternating:
// ours lays out, records and draws; Qt's scroll bar moves by an item and the event loop
// paints what the scroll asked for (its backing store moves the rest), as in a window.
// Both at 800 × 600 with rows 24 pixels high.
void BM_Paar_Scrollen_QListView(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  test::Listenfenster& f = Fenster(n, false, true);
  static std::map<int, QtListe*> listen;
  auto*& q = listen[n];
  if (!q) q = new QtListe(n, true);
  ScrollViewer& viewer = *f.Viewer();
  QScrollBar* leiste = q->ansicht.verticalScrollBar();
  double schritt = 24;
  int qtSchritt = 1;
  for (int i = 0; i < 5; ++i) {
    viewer.ScrolleUm(0, i % 2 ? -schritt : schritt);
    f.Bild();
    leiste->setValue(leiste->value() + (i % 2 ? -1 : 1));
    QApplication::processEvents();
  }
  std::int64_t unserePixel = 0;
  const long malen = q->maler.anzahl;
  const std::int64_t qtPixel = q->maler.pixel;
  long zuteilungenOhneQt = 0;
  ostrel::bank::Paarweise(
      state, "Scrollen_Text_QListView/" + std::to_string(n),
      [&] {
        const double y = viewer.get_Offset().Y;
        const double max = viewer.get_Extent().Height - viewer.get_Viewport().Height;
        if (y + schritt > max || y + schritt < 0) schritt = -schritt;
        const long vorher = zuteilungen.load();
        viewer.ScrolleUm(0, schritt);
        for (const auto& r : f.Bild()) unserePixel += std::int64_t(r.Breite) * r.Hoehe;
        zuteilungenOhneQt += zuteilungen.load() - vorher;
      },
      [&] {
        if (leiste->value() + qtSchritt > leiste->maximum() || leiste->value() + qtSchritt < 0) qtSchritt = -qtSchritt;
        leiste->setValue(leiste->value() + qtSchritt);
        QApplication::processEvents();
      });
  const double runden = double(state.iterations());
  state.counters["Zuteilungen/Bild"] = double(zuteilungenOhneQt) / runden;
  state.counters["Anteil%"] = 100.0 * double(unserePixel) / (800.0 * 600.0 * runden);
  state.counters["QtAnteil%"] = 100.0 * double(q->maler.pixel - qtPixel) / (800.0 * 600.0 * runden);
  state.counters["QtMalen/Bild"] = double(q->maler.anzahl - malen) / runden;
}
BENCHMARK(BM_Paar_Scrollen_QListView)->Arg(100)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A row per frame through 1,000,000 rows against 100 rows, both ours, alternating: the
// length of the list must not show in a frame.
void BM_Paar_Scrollen_Zeilenzahl(benchmark::State& state, bool text) {
  test::Listenfenster& gross = Fenster(1'000'000, false, text);
  test::Listenfenster& klein = Fenster(100, false, text);
  struct Lauf {
    test::Listenfenster& f;
    double schritt = 24;
    long zuteilungenImBild = 0;
    void operator()() {
      const long vorher = zuteilungen.load();
      ScrollViewer& viewer = *f.Viewer();
      const double y = viewer.get_Offset().Y;
      const double max = viewer.get_Extent().Height - viewer.get_Viewport().Height;
      if (y + schritt > max || y + schritt < 0) schritt = -schritt;
      viewer.ScrolleUm(0, schritt);
      benchmark::DoNotOptimize(f.Bild().data());
      zuteilungenImBild += zuteilungen.load() - vorher;
    }
  } a{gross}, b{klein};
  for (int i = 0; i < 5; ++i) a(), b();
  a.zuteilungenImBild = b.zuteilungenImBild = 0;
  ostrel::bank::Paarweise(state, text ? "Scrollen_Text_1000000_zu_100" : "Scrollen_Balken_1000000_zu_100", std::ref(a),
                          std::ref(b));
  state.counters["Zuteilungen/Bild"] = double(a.zuteilungenImBild) / double(state.iterations());
  state.counters["Zuteilungen/Bild_100"] = double(b.zuteilungenImBild) / double(state.iterations());
}
void BM_Paar_Scrollen_Zeilenzahl_Text(benchmark::State& state) { BM_Paar_Scrollen_Zeilenzahl(state, true); }
void BM_Paar_Scrollen_Zeilenzahl_Balken(benchmark::State& state) { BM_Paar_Scrollen_Zeilenzahl(state, false); }
BENCHMARK(BM_Paar_Scrollen_Zeilenzahl_Text)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paar_Scrollen_Zeilenzahl_Balken)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
  std::printf("load before the run: %s\n", ostrel::bank::Last().c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ostrel::bank::Paartabelle();
  return 0;
}
