// A search field over 10,000 component names at 800 × 600 in the window renderer: one
// keystroke (the field's text alternating between "e 12" and "e 123"), the suggestion
// list filled anew (case-insensitive contains) and a frame, beside Qt 5 (offscreen): a
// QSortFilterProxyModel over a QStringListModel in a QListView, setFilterFixedString
// (case-insensitive) and a repaint, in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include <memory>

#include "bench/qt_offscreen.h"
#include "base/text.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

// Times one search keystroke on two sides that share the same 10,000 names. Each side is a fixture
// built once, on first use, outside the timed loop, and kept for later calls. The loop then sets
// one of two search texts, which refilters, and draws before the next text is set, so the match
// set shrinks and grows in turn. Both sides report their last match count for comparison.
constexpr int Anzahl = 10'000;

// The kind repeats every four indices, so Name(5) is "Treiber 5". Only "Komponente " and
// "Beispiele " end in "e ", so "e 12" finds the numbers that begin with 12 and leave 0 or 3 modulo
// 4: 56 names, against 6 for "e 123".
std::u16string Name(int i) {
  static const char16_t* const arten[] = {u"Komponente ", u"Treiber ", u"Sprachpaket ", u"Beispiele "};
  return std::u16string(arten[i % 4]) + Utf8ZuUtf16(std::to_string(i));
}

struct Suchfenster {
  // Declaration order is construction order: the root takes suche, and the two members below take
  // the root.
  std::shared_ptr<SearchBox> suche = std::make_shared<SearchBox>();
  std::shared_ptr<Fensterwurzel> wurzel;
  EingabeVerwaltung eingabe;
  Darstellung darstellung;
  Suchfenster() : wurzel(std::make_shared<Fensterwurzel>(suche)), eingabe(wurzel), darstellung(wurzel) {
    std::vector<Wert> namen;
    for (int i = 0; i < Anzahl; ++i) namen.emplace_back(Name(i));
    suche->SetValue(SearchBox::SearchDelayProperty, 0);
    suche->SetValue(AutoCompleteBox::FilterModeProperty, AutoCompleteFilterMode::Contains);
    suche->SetValue(FrameworkElement::HeightProperty, 32.0);
    suche->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    suche->SetValue(AutoCompleteBox::ItemsSourceProperty, ElementQuellePtr(std::make_shared<BeobachtbareListe>(std::move(namen))));
    Bild();
    suche->get_Textfeld()->Focus();
  }
  void Bild() {
    LayoutManager::Aktualisiere(wurzel.get(), 800, 600);
    benchmark::DoNotOptimize(darstellung.Zeichne(800, 600, 1).data());
  }
};

void BM_Suchen(benchmark::State& state) {
  static Suchfenster& f = *new Suchfenster;  // lives until the process ends
  bool lang = false;
  for (auto _ : state) {
    f.suche->get_Textfeld()->set_Text(lang ? u"e 123" : u"e 12");
    f.Bild();
    lang = !lang;
  }
  state.counters["Treffer"] = f.suche->get_Vorschlagsliste()->get_Items().get_Count();
}
BENCHMARK(BM_Suchen)->Unit(benchmark::kMicrosecond);

// The view reads the filter and the filter reads the model, so the members stand in that order.
struct QtSuche {
  QStringListModel modell;
  QSortFilterProxyModel filter;
  QListView ansicht;
  QtSuche() {
    QStringList namen;
    for (int i = 0; i < Anzahl; ++i) {
      const std::u16string n = Name(i);
      namen << QString::fromUtf16(n.data(), static_cast<int>(n.size()));
    }
    modell.setStringList(namen);
    filter.setSourceModel(&modell);
    filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    ansicht.setUniformItemSizes(true);
    ansicht.setModel(&filter);
    ansicht.resize(800, 600);
    ansicht.show();
    // Lets the events posted by show() and the first layout run before anything is timed.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  }
};

void BM_Qt_Suchen(benchmark::State& state) {
  OffscreenQt();
  static QtSuche& q = *new QtSuche;
  bool lang = false;
  for (auto _ : state) {
    q.filter.setFilterFixedString(lang ? "e 123" : "e 12");
    // Handles what the filter change posted, so that the synchronous repaint finds the view up to
    // date.
    QApplication::processEvents();
    q.ansicht.viewport()->repaint();
    lang = !lang;
  }
  state.counters["Treffer"] = q.filter.rowCount();
}
BENCHMARK(BM_Qt_Suchen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
