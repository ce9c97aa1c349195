// A context menu of 50 items (10 with gesture texts) beside Qt 5's QMenu with 50
// actions (offscreen), in the same run:
// - opening up to the first drawn frame: reopening a kept menu (its containers stay),
//   and a first opening of a new one; QMenu's popup() and grab();
// - moving the keyboard focus down the items, one frame each; QMenu::setActiveAction
//   and grab().
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

#include "bench/qt_offscreen.h"
#include "base/text.h"
#include "ui/controls/border.h"
#include "ui/controls/items/menue.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"

using namespace ostrel::ui;

namespace {

constexpr int Anzahl = 50;

std::u16string Kopf(int i) { return ostrel::Utf8ZuUtf16("Eintrag Nummer " + std::to_string(i)); }

std::shared_ptr<ContextMenu> NeuesMenue() {
  auto menue = std::make_shared<ContextMenu>();
  menue->SetValue(Control::BackgroundProperty,
                  ostrel::graphics::BrushPtr(std::make_shared<ostrel::graphics::SolidColorBrush>(
                      ostrel::graphics::Color{255, 249, 249, 249})));
  for (int i = 0; i < Anzahl; ++i) {
    auto m = std::make_shared<MenuItem>();
    m->set_Header(Kopf(i));
    m->SetValue(Control::PaddingProperty, Thickness(8, 3, 8, 3));
    if (i % 5 == 0) m->SetValue(MenuItem::InputGestureTextProperty, std::u16string(u"Strg+Umschalt+K"));
    menue->get_Items().Add(Wert(m));
  }
  return menue;
}

struct Fenster {
  std::shared_ptr<Border> inhalt = std::make_shared<Border>();
  std::shared_ptr<Fensterwurzel> wurzel = std::make_shared<Fensterwurzel>(inhalt);
  std::unique_ptr<EingabeVerwaltung> eingabe = std::make_unique<EingabeVerwaltung>(wurzel);
  std::unique_ptr<Darstellung> darstellung = std::make_unique<Darstellung>(wurzel);
  std::int64_t zeit = 0;
  Fenster() {
    inhalt->SetValue(Border::BackgroundProperty,
                     ostrel::graphics::BrushPtr(std::make_shared<ostrel::graphics::SolidColorBrush>(
                         ostrel::graphics::Color{255, 255, 255, 255})));
    Bild();
  }
  ~Fenster() {
    darstellung.reset();
    eingabe.reset();
    wurzel->LoeseInhalt();
  }
  void Bild() {
    LayoutManager::Aktualisiere(wurzel.get(), 800, 1400);
    benchmark::DoNotOptimize(darstellung->Zeichne(800, 1400, 1).size());
  }
  void Taste(Key k) { eingabe->Verarbeite(EingabeEreignis::Taste(true, k, ModifierKeys::None, false, ++zeit, 0)); }
};

void BM_ContextMenu_Wiederoeffnen(benchmark::State& state) {
  Fenster f;
  auto menue = NeuesMenue();
  ContextMenuService::Oeffne(*menue, f.inhalt, PlacementMode::Absolute, 20, 20);
  f.Bild();
  menue->set_IsOpen(false);
  f.Bild();
  for (auto _ : state) {
    ContextMenuService::Oeffne(*menue, f.inhalt, PlacementMode::Absolute, 20, 20);
    f.Bild();
    state.PauseTiming();
    menue->set_IsOpen(false);
    f.Bild();
    state.ResumeTiming();
  }
}

void BM_ContextMenu_ErstesOeffnen(benchmark::State& state) {
  Fenster f;
  for (auto _ : state) {
    state.PauseTiming();
    auto menue = NeuesMenue();
    state.ResumeTiming();
    ContextMenuService::Oeffne(*menue, f.inhalt, PlacementMode::Absolute, 20, 20);
    f.Bild();
    state.PauseTiming();
    menue->set_IsOpen(false);
    f.Bild();
    menue.reset();
    state.ResumeTiming();
  }
}

void BM_ContextMenu_TasteRunter(benchmark::State& state) {
  Fenster f;
  auto menue = NeuesMenue();
  ContextMenuService::Oeffne(*menue, f.inhalt, PlacementMode::Absolute, 20, 20);
  f.Bild();
  for (auto _ : state) {
    f.Taste(Key::Down);
    f.Bild();
  }
  menue->set_IsOpen(false);
}

std::unique_ptr<QMenu> NeuesQMenu(std::vector<QAction*>& aktionen) {
  auto menue = std::make_unique<QMenu>();
  for (int i = 0; i < Anzahl; ++i) {
    QAction* a = menue->addAction(QString::fromStdString("Eintrag Nummer " + std::to_string(i)));
    if (i % 5 == 0) a->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    aktionen.push_back(a);
  }
  return menue;
}

void BM_QMenu_Wiederoeffnen(benchmark::State& state) {
  OffscreenQt();
  std::vector<QAction*> aktionen;
  auto menue = NeuesQMenu(aktionen);
  menue->popup(QPoint(20, 20));
  benchmark::DoNotOptimize(menue->grab().width());
  menue->hide();
  for (auto _ : state) {
    menue->popup(QPoint(20, 20));
    benchmark::DoNotOptimize(menue->grab().width());
    state.PauseTiming();
    menue->hide();
    state.ResumeTiming();
  }
}

void BM_QMenu_ErstesOeffnen(benchmark::State& state) {
  OffscreenQt();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<QAction*> aktionen;
    auto menue = NeuesQMenu(aktionen);
    state.ResumeTiming();
    menue->popup(QPoint(20, 20));
    benchmark::DoNotOptimize(menue->grab().width());
    state.PauseTiming();
    menue->hide();
    menue.reset();
    state.ResumeTiming();
  }
}

void BM_QMenu_SetActiveAction(benchmark::State& state) {
  OffscreenQt();
  std::vector<QAction*> aktionen;
  auto menue = NeuesQMenu(aktionen);
  menue->popup(QPoint(20, 20));
  benchmark::DoNotOptimize(menue->grab().width());
  std::size_t i = 0;
  for (auto _ : state) {
    menue->setActiveAction(aktionen[i++ % aktionen.size()]);
    benchmark::DoNotOptimize(menue->grab().width());
  }
  menue->hide();
}

}  // namespace

BENCHMARK(BM_ContextMenu_Wiederoeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenu_Wiederoeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContextMenu_ErstesOeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenu_ErstesOeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContextMenu_TasteRunter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenu_SetActiveAction)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
