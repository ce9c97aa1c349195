// 1,000 item controls of the list family (400 list rows, 200 tree rows, 100 tabs, 100
// combo boxes, 100 expanders, 100 column headers) on a 1280 × 1600 sheet, switched
// between the light and dark theme and drawn; and the selection moving down 50 rows of
// a shown list, one drawn frame per step. Anchors in the same run, offscreen: a
// QListWidget, QTreeWidget, QTabBar, QComboBoxes, a QToolBox and a QHeaderView of the
// same counts under one style sheet with a palette switch and a grab, and
// QListWidget::setCurrentRow with a grab per step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/items/tree_view.h"
#include "ui/controls/text/zelltext.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/wrap_panel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_gitter.h"
#include "ui/themes/fluent_listen.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "bench/qt_offscreen.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

// Times two redraws, a theme switch over a mixed sheet of controls and a selection step in a list,
// once with the library's own controls and once with Qt. Each benchmark builds its widgets and
// draws them once before the loop, so the loop holds the change and a frame, not the first styling
// and layout. Our side goes through Zeichne, which lays out, clears, records and rasterises into a
// picture reused for each frame; Qt's side uses grab. The Qt benchmarks set Regeln on the shared
// application and take it off at the end, so the rules don't carry over.
constexpr int Breite = 1280, Hoehe = 1600;

std::shared_ptr<WrapPanel> Bogen() {
  const FluentListenTabelle& t = FluentListen::Tabelle();
  auto tafel = std::make_shared<WrapPanel>();
  const auto neu = [&](std::shared_ptr<Control> c, const StylePtr& stil, double w, double h) {
    c->SetValue(FrameworkElement::StyleProperty, stil);
    c->SetValue(FrameworkElement::WidthProperty, w);
    c->SetValue(FrameworkElement::HeightProperty, h);
    // The caller's shared_ptr goes out of scope after each control, so from here on the panel's
    // child collection has to keep it alive.
    tafel->get_Children().Add(c.get());
  };
  for (int i = 0; i < 400; ++i) {
    auto z = std::make_shared<ListBoxItem>();
    // Selects rows 0, 10, 20 up to 390, which makes 40 of the 400.
    z->SetValue(Selector::IsSelectedProperty, i % 10 == 0);
    neu(z, t.ListBoxItemStil, 120, 32);
  }
  for (int i = 0; i < 200; ++i) {
    auto z = std::make_shared<TreeViewItem>();
    z->SetValue(TreeViewItem::HatKinderPropertyKey, i % 3 == 0);
    neu(z, t.TreeViewItemStil, 120, 32);
  }
  for (int i = 0; i < 100; ++i) {
    auto r = std::make_shared<TabItem>();
    r->SetValue(Selector::IsSelectedProperty, i % 5 == 0);
    neu(r, t.TabItemStil, 80, 40);
  }
  for (int i = 0; i < 100; ++i) neu(std::make_shared<ComboBox>(), t.ComboBoxStil, 120, 32);
  for (int i = 0; i < 100; ++i) neu(std::make_shared<Expander>(), t.ExpanderStil, 120, 48);
  for (int i = 0; i < 100; ++i) {
    auto k = std::make_shared<DataGridColumnHeader>();
    // Odd headers are sorted ascending and even ones unsorted, so 50 of the 100 carry a sort
    // direction. Their style comes from the table of FluentGitter, not from FluentListen.
    k->SetValue(DataGridColumnHeader::SortDirectionPropertyKey,
                i % 2 ? std::optional<ListSortDirection>(ListSortDirection::Ascending) : std::nullopt);
    neu(k, FluentGitter::Tabelle().DataGridColumnHeaderStil, 100, 32);
  }
  return tafel;
}

void Zeichne(FrameworkElement& tafel, raster::PixelFlaeche& bild, raster::Rasterisierer& r, double w, double h) {
  tafel.Measure(w, h);
  tafel.Arrange(0, 0, w, h);
  // The picture is reused, so without this fill the last frame would show through wherever the new
  // one doesn't paint opaquely. The grey is the same for both themes.
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  tafel.Zeichne(&dc);
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
}

void BM_Ostrel_ListenWechsel(benchmark::State& state) {
  Fluent::Installiere();
  const ThemePtr dunkel = Fluent::Standardtheme(true);
  raster::PixelFlaeche bild(Breite, Hoehe);
  raster::Rasterisierer r;
  auto tafel = Bogen();
  Zeichne(*tafel, bild, r, Breite, Hoehe);
  bool an = false;
  for (auto _ : state) {
    an = !an;
    // An empty ThemePtr takes the sheet's own theme away, which brings back the light one. The
    // first iteration turns dark, the second light, so the mean covers both directions.
    tafel->SetValue(FrameworkElement::ThemeProperty, an ? dunkel : ThemePtr());
    Zeichne(*tafel, bild, r, Breite, Hoehe);
    benchmark::DoNotOptimize(bild.get_Pixel().data());
  }
}
BENCHMARK(BM_Ostrel_ListenWechsel)->Unit(benchmark::kMillisecond);

// The selection walks down 50 rows; each step is one frame drawn in full.
void BM_Ostrel_AuswahlAbwaerts(benchmark::State& state) {
  Fluent::Installiere();
  constexpr int Zeilen = 50;
  auto tafel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<ListBoxItem>> zeilen;
  for (int i = 0; i < Zeilen; ++i) {
    auto z = std::make_shared<ListBoxItem>();
    z->SetValue(FrameworkElement::StyleProperty, FluentListen::Tabelle().ListBoxItemStil);
    z->SetValue(FrameworkElement::HeightProperty, 32.0);
    tafel->get_Children().Add(z.get());
    zeilen.push_back(z);
  }
  // 50 rows of 32 make the picture 1,600 high, the size BM_Qt_AuswahlAbwaerts gives its list.
  raster::PixelFlaeche bild(300, Zeilen * 32);
  raster::Rasterisierer r;
  Zeichne(*tafel, bild, r, 300, Zeilen * 32);
  int jetzt = 0;
  for (auto _ : state) {
    // The rows sit in a plain StackPanel, so the loop itself clears the old row before marking the
    // new one. Nothing is selected at first: step one marks row 1, and from row 49 the remainder
    // leads back to 0.
    zeilen[jetzt]->SetValue(Selector::IsSelectedProperty, false);
    jetzt = (jetzt + 1) % Zeilen;
    zeilen[jetzt]->SetValue(Selector::IsSelectedProperty, true);
    Zeichne(*tafel, bild, r, 300, Zeilen * 32);
    benchmark::DoNotOptimize(bild.get_Pixel().data());
  }
}
BENCHMARK(BM_Ostrel_AuswahlAbwaerts)->Unit(benchmark::kMicrosecond);

// Colours written here take precedence over the palette, so the switch in BM_Qt_ListenWechsel
// changes just what the rules leave open.
const char* const Regeln =
    "QListView::item, QTreeView::item { min-height: 32px; border-radius: 4px; }"
    "QListView::item:selected, QTreeView::item:selected { background: #e5f1fb; color: #000; }"
    "QListView::item:hover { background: #f0f0f0; }"
    "QTabBar::tab { padding: 6px 12px 9px 12px; }"
    "QTabBar::tab:selected { border-bottom: 3px solid #005fb8; }"
    "QComboBox { background: #fbfbfb; border: 1px solid #e5e5e5; border-radius: 4px; min-height: 32px; }"
    "QHeaderView::section { padding-left: 12px; font-weight: 600; }";

std::unique_ptr<QWidget> QtBogen() {
  auto w = std::make_unique<QWidget>();
  w->resize(Breite, Hoehe);
  // The layout belongs to the window and hands it every widget added, so the unique_ptr releases
  // the whole sheet.
  auto* spalte = new QVBoxLayout(w.get());
  auto* liste = new QListWidget();
  for (int i = 0; i < 400; ++i) {
    liste->addItem(QString());
    if (i % 10 == 0) liste->item(i)->setSelected(true);
  }
  liste->setSelectionMode(QAbstractItemView::MultiSelection);
  spalte->addWidget(liste);
  auto* baum = new QTreeWidget();
  for (int i = 0; i < 200; ++i) baum->addTopLevelItem(new QTreeWidgetItem());
  spalte->addWidget(baum);
  auto* reiter = new QTabBar();
  for (int i = 0; i < 100; ++i) reiter->addTab(QString());
  spalte->addWidget(reiter);
  for (int i = 0; i < 100; ++i) spalte->addWidget(new QComboBox());
  auto* kasten = new QToolBox();
  for (int i = 0; i < 100; ++i) kasten->addItem(new QLabel(), QString());
  spalte->addWidget(kasten);
  // No rows, only 100 columns, as the header sections are what is wanted.
  auto* tabelle = new QTableWidget(0, 100);
  tabelle->horizontalHeader()->setSortIndicatorShown(true);
  spalte->addWidget(tabelle);
  return w;
}

// Builds the dark palette from six roles, each set for all colour groups; roles not named here
// keep what a default-constructed QPalette gives.
QPalette Dunkel() {
  QPalette d;
  d.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  d.setColor(QPalette::WindowText, Qt::white);
  d.setColor(QPalette::Button, QColor(0x2d, 0x2d, 0x2d));
  d.setColor(QPalette::ButtonText, Qt::white);
  d.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
  d.setColor(QPalette::Highlight, QColor(0x60, 0xcd, 0xff));
  return d;
}

void BM_Qt_ListenWechsel(benchmark::State& state) {
  QApplication& app = OffscreenQt();
  app.setStyleSheet(Regeln);
  auto w = QtBogen();
  w->show();
  (void)w->grab();
  // Read before the first switch, so that the light rounds and the reset after the loop have the
  // original to return to.
  const QPalette hell = app.palette();
  const QPalette dunkel = Dunkel();
  bool an = false;
  for (auto _ : state) {
    an = !an;
    QApplication::setPalette(an ? dunkel : hell);
    // grab renders at once into a pixmap, so no event loop has to run between switch and frame.
    QPixmap p = w->grab();
    benchmark::DoNotOptimize(p.cacheKey());
  }
  QApplication::setPalette(hell);
  app.setStyleSheet("");
}
BENCHMARK(BM_Qt_ListenWechsel)->Unit(benchmark::kMillisecond);

void BM_Qt_AuswahlAbwaerts(benchmark::State& state) {
  QApplication& app = OffscreenQt();
  app.setStyleSheet(Regeln);
  QListWidget liste;
  liste.resize(300, 50 * 32);
  for (int i = 0; i < 50; ++i) liste.addItem(QString());
  liste.show();
  (void)liste.grab();
  int jetzt = 0;
  for (auto _ : state) {
    jetzt = (jetzt + 1) % 50;
    // In the list's default single-selection mode this also deselects the former row, which takes
    // two SetValue calls in BM_Ostrel_AuswahlAbwaerts.
    liste.setCurrentRow(jetzt);
    QPixmap p = liste.grab();
    benchmark::DoNotOptimize(p.cacheKey());
  }
  app.setStyleSheet("");
}
BENCHMARK(BM_Qt_AuswahlAbwaerts)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
