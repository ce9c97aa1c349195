// The list controls in the window renderer at 800 × 600, each beside Qt 5 (offscreen)
// in the same run: Down through 100,000 text rows of a ListBox, one key and one frame
// each, from row 10 and from row 99,000, beside QListView over a QStringListModel
// (sendEvent of Key_Down, viewport repaint); switching between two tabs beside
// QTabWidget::setCurrentIndex and a repaint; moving 100 contiguous selected rows of
// 10,000 by a drop beside QStringListModel::moveRows, scrollTo and a repaint, also alternating
// call by call (bench/paarung.h) with both sides' allocations per drop.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QStringListModel>
#include <QTabWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/text.h"
#include "bench/paarung.h"
#include "bench/zuteilungen.h"
#include "tests/ui/controls/items/listenbank.h"
#include "ui/controls/items/tab_control.h"
#include "ui/hosts/darstellung.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

// Times key steps, tab switches and drops on two toolkits' lists, with a frame drawn after each
// step. Fenster hosts our side: keys enter through Taste, and Bild updates the layout before it
// draws. Liste and QtListe hold the lists, and their Gehe puts a run on its start row; Ablage and
// QtAblage build on them and remember which way the next drop goes. The benchmark functions keep
// these objects in statics, because the library may call a function several times with different
// iteration counts. main creates the QApplication before any widget is built.
struct Fenster {
  std::shared_ptr<Fensterwurzel> wurzel;
  EingabeVerwaltung eingabe;
  Darstellung darstellung;
  std::int64_t zeit = 0;
  // The initialisers run in declaration order, so wurzel must stay declared before eingabe and
  // darstellung, which are built from it.
  explicit Fenster(std::shared_ptr<UIElement> inhalt)
      : wurzel(std::make_shared<Fensterwurzel>(inhalt)), eingabe(wurzel), darstellung(wurzel) {}
  void Bild() {
    LayoutManager::Aktualisiere(wurzel.get(), 800, 600);
    benchmark::DoNotOptimize(darstellung.Zeichne(800, 600, 1).data());
  }
  // Incrementing zeit first gives every key a later time than the one before, starting at 1.
  void Taste(Key k) { eingabe.Verarbeite(EingabeEreignis::Taste(true, k, ModifierKeys::None, false, ++zeit, 0)); }
};

struct Liste {
  std::shared_ptr<ListBox> liste = std::make_shared<ListBox>();
  std::shared_ptr<BeobachtbareListe> quelle;
  Fenster* fenster;
  explicit Liste(std::int32_t n) : quelle(std::make_shared<BeobachtbareListe>(test::Texte(n))) {
    liste->SetValue(ItemsControl::ItemsPanelProperty, test::Zwanzigerzeilen());
    liste->set_SelectionMode(SelectionMode::Extended);
    liste->set_ItemsSource(quelle);
    fenster = new Fenster(liste);  // lives until the process ends
    // Draws the first frame here, so the first layout of the list falls into the set-up and not
    // into a timed step.
    fenster->Bild();
  }
  // Makes a row the selected, visible and focused one, so that the next Down starts from it.
  void Gehe(std::int32_t zeile) {
    liste->get_Auswahl().Klicke(zeile, 0);
    liste->BringIndexIntoView(zeile);
    // The row's container is looked up next and used without a null check, so this frame has to
    // lay out the scrolled position first.
    fenster->Bild();
    liste->get_ItemContainerGenerator().ContainerFromIndex(zeile)->Focus();
    // Draws the focus change now; otherwise the first timed frame would carry it.
    fenster->Bild();
  }
};

void BM_Runter(benchmark::State& state) {
  static Liste& l = *new Liste(100'000);
  const auto start = static_cast<std::int32_t>(state.range(0));
  l.Gehe(start);
  std::int32_t n = 0;
  for (auto _ : state) {
    // Returns to the start row, untimed, before the 800th key. The first stretch has 799 keys and
    // later ones 800, so at a row per key a run from 99,000 gets no further than 99,800 and stays
    // clear of the last row, 99,999.
    if (++n == 800) {
      state.PauseTiming();
      l.Gehe(start);
      n = 0;
      state.ResumeTiming();
    }
    l.fenster->Taste(Key::Down);
    l.fenster->Bild();
  }
  // Reports the row the run ended on, which shows whether the keys really moved the selection.
  state.counters["Zeile"] = l.liste->get_Auswahl().get_Aktuell();
}
BENCHMARK(BM_Runter)->Arg(10)->Arg(99'000)->Unit(benchmark::kMicrosecond);

struct QtListe {
  QStringListModel modell;
  QListView ansicht;
  explicit QtListe(int n) {
    QStringList zeilen;
    for (int i = 0; i < n; ++i) zeilen << QString("Zeile %1").arg(i);
    modell.setStringList(zeilen);
    ansicht.setUniformItemSizes(true);
    ansicht.setSelectionMode(QAbstractItemView::ExtendedSelection);
    ansicht.setModel(&modell);
    ansicht.resize(800, 600);
    ansicht.show();
    // Lets the shown window handle its pending show, resize and layout events before anything is
    // timed.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  }
  void Gehe(int zeile) {
    ansicht.setCurrentIndex(modell.index(zeile));
    // Runs what the jump has posted, so the repaint and the following keys start from a settled
    // view.
    QApplication::processEvents();
    ansicht.viewport()->repaint();
  }
};

void BM_Qt_Runter(benchmark::State& state) {
  // The list is allocated and not deleted, so no widget destructor runs at exit after the
  // QApplication is gone.
  static QtListe& l = *new QtListe(100'000);
  const int start = static_cast<int>(state.range(0));
  l.Gehe(start);
  int n = 0;
  for (auto _ : state) {
    // Same rhythm as BM_Runter, so both sides cover the same rows.
    if (++n == 800) {
      state.PauseTiming();
      l.Gehe(start);
      n = 0;
      state.ResumeTiming();
    }
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers the key synchronously, so the current row has changed before the repaint.
    QApplication::sendEvent(&l.ansicht, &runter);
    l.ansicht.viewport()->repaint();
  }
  state.counters["Zeile"] = l.ansicht.currentIndex().row();
}
BENCHMARK(BM_Qt_Runter)->Arg(10)->Arg(99'000)->Unit(benchmark::kMicrosecond);

void BM_Reiterwechsel(benchmark::State& state) {
  static std::shared_ptr<TabControl> t = [] {
    auto x = std::make_shared<TabControl>();
    for (int i = 0; i < 2; ++i) {
      auto tab = std::make_shared<TabItem>();
      tab->set_Header(Wert(i == 0 ? std::u16string(u"Komponenten") : std::u16string(u"Einzelteile")));
      auto inhalt = std::make_shared<ListBox>();
      inhalt->SetValue(ItemsControl::ItemsPanelProperty, test::Zwanzigerzeilen());
      for (const Wert& w : test::Texte(50)) inhalt->get_Items().Add(w);
      tab->set_Content(Wert(std::static_pointer_cast<UIElement>(inhalt)));
      x->get_Items().Add(Wert(tab));
    }
    return x;
  }();
  static Fenster& f = *new Fenster(t);
  f.Bild();
  std::int32_t i = 0;
  for (auto _ : state) {
    // Flips 0 and 1, giving 1, 0, 1, so successive iterations ask for different tabs.
    i ^= 1;
    t->set_SelectedIndex(i);
    f.Bild();
  }
}
BENCHMARK(BM_Reiterwechsel)->Unit(benchmark::kMicrosecond);

void BM_Qt_Reiterwechsel(benchmark::State& state) {
  static QTabWidget& t = [] () -> QTabWidget& {
    auto* w = new QTabWidget;
    for (int i = 0; i < 2; ++i) {
      auto* liste = new QListView;
      // The model is a child of its view, and addTab hands the view to the tab widget, so neither
      // needs an owner here.
      auto* modell = new QStringListModel(liste);
      QStringList zeilen;
      for (int k = 0; k < 50; ++k) zeilen << QString("Zeile %1").arg(k);
      modell->setStringList(zeilen);
      liste->setModel(modell);
      w->addTab(liste, i == 0 ? "Komponenten" : "Einzelteile");
    }
    w->resize(800, 600);
    w->show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    return *w;
  }();
  int i = 0;
  for (auto _ : state) {
    i ^= 1;
    t.setCurrentIndex(i);
    t.repaint();
  }
}
BENCHMARK(BM_Qt_Reiterwechsel)->Unit(benchmark::kMicrosecond);

// 100 selected rows from 100 to 5,000 and back, one drop and one frame each.
struct Ablage {
  Liste& l = *new Liste(10'000);  // lives until the process ends
  ListenzugangPtr zugang;
  // Must match where the block lies: true while it is at rows 100 to 199, false while it is at
  // 4,900 to 4,999.
  bool hin = true;
  Ablage() {
    for (std::int32_t i = 100; i < 200; ++i) l.liste->get_Auswahl().Fuege(l.quelle->get_Item(i));
    zugang = Listenziehen::Veraenderbar(l.liste.get());
  }
  // Moves the block once and draws; two calls restore the original order, so the list does not
  // drift however long a run is.
  void Lege() {
    // The drop position counts rows before the block is taken out. Dropping 100 to 199 at 5,000
    // removes 100 rows above the target, so the block lands at 4,900 to 4,999, and the way back
    // starts there.
    const std::int32_t von = hin ? 100 : 4'900;
    std::vector<Wert> gezogen;
    for (std::int32_t i = von; i < von + 100; ++i) gezogen.push_back(l.quelle->get_Item(i));
    auto e = std::make_shared<ListenEintraege>(l.liste.get(), std::move(gezogen), [&](const Wert&) { return zugang; });
    l.liste->LegeAb(*e, hin ? 5'000 : 100, true);
    l.fenster->Bild();
    hin = !hin;
  }
};

void BM_Ablegen(benchmark::State& state) {
  // Static so that list and hin survive together between calls: after an odd number of drops the
  // next run goes on with the way back.
  static Ablage& a = *new Ablage;
  for (auto _ : state) a.Lege();
}
BENCHMARK(BM_Ablegen)->Unit(benchmark::kMicrosecond);

struct QtAblage {
  QtListe& l = *new QtListe(10'000);  // lives until the process ends
  bool hin = true;
  // moveRows also takes its target in the numbering before the move, so 5,000 again puts the first
  // moved row at 4,900.
  void Lege() {
    if (hin)
      l.modell.moveRows(QModelIndex(), 100, 100, QModelIndex(), 5'000);
    else
      l.modell.moveRows(QModelIndex(), 4'900, 100, QModelIndex(), 100);
    // The list box brings the first dropped row into view; so does this side.
    l.ansicht.scrollTo(l.modell.index(hin ? 4'900 : 100));
    // Runs the layout the view has posted after the move, so the repaint shows the new order.
    QApplication::processEvents();
    l.ansicht.viewport()->repaint();
    hin = !hin;
  }
};

void BM_Qt_Ablegen(benchmark::State& state) {
  static QtAblage& a = *new QtAblage;
  for (auto _ : state) a.Lege();
}
BENCHMARK(BM_Qt_Ablegen)->Unit(benchmark::kMicrosecond);

// The same two alternating call by call, each with its allocations per drop.
void BM_Ablegen_Paar(benchmark::State& state) {
  // Has its own lists, so the drops of BM_Ablegen and BM_Qt_Ablegen do not affect their state.
  static Ablage& a = *new Ablage;
  static QtAblage& q = *new QtAblage;
  long unsereZ = 0, qtZ = 0, laeufe = 0, qtLaeufe = 0;
  ostrel::bank::Paarweise(
      state, "Drop of 100 of 10,000 rows / moveRows+scrollTo+repaint",
      [&] {
        // The counter is read directly around the call, so allocations by the other side or
        // between calls stay out of the sum.
        const long vorher = zuteilungen.load();
        a.Lege();
        unsereZ += zuteilungen.load() - vorher;
        ++laeufe;
      },
      [&] {
        const long vorher = zuteilungen.load();
        q.Lege();
        qtZ += zuteilungen.load() - vorher;
        ++qtLaeufe;
      });
  // Divides by the calls counted in the lambda, so the mean holds however often Paarweise calls
  // it; the lower bound of 1 avoids a division by zero.
  state.counters["zuteilungen_je_ablage"] = static_cast<double>(unsereZ) / static_cast<double>(std::max(1L, laeufe));
  state.counters["qt_zuteilungen_je_ablage"] = static_cast<double>(qtZ) / static_cast<double>(std::max(1L, qtLaeufe));
}
BENCHMARK(BM_Ablegen_Paar)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform already set in the environment; the call must precede the
  // QApplication, which reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt gets an argument list of its own holding just the name, so the command line reaches
  // PaarMain untouched. QApplication keeps a reference to qargc, so it must outlive app.
  int qargc = 1;
  char name[] = "listen_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  return ostrel::bank::PaarMain(argc, argv);
}
