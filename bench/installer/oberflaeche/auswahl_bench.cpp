// The selection page beside Qt 5 in the same run (offscreen): a page of 200 plugins in
// 12 workloads built and presented through the headless host against a QWidget page of
// the same structure (QTabWidget, QScrollArea, QCheckBoxes, QLabels, a QLineEdit) up to
// grab(); and one tile tick to its presented frame against setting the same 200 check
// states, rebuilding the side labels and grab().

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "bench/installer/oberflaeche/qt_seite.h"
#include "bench/qt_offscreen.h"
#include "installer/befehlszeile.h"
#include "installer/oberflaeche/hauptfenster.h"
#include "installer/oberflaeche/seiten.h"
#include "text/schriftbibliothek.h"
#include "ui/core/dispatcher.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/themes/fluent.h"

namespace {

using namespace ostrel;
using namespace ostrel::installer;

constexpr int Plugins = 200;
constexpr int Lasten = 12;

struct Bank {
  std::shared_ptr<ui::Dispatcher> dispatcher = ui::Dispatcher::Erzeuge();
  ui::HeadlessHost host;
  std::shared_ptr<const setup::Quelleninhalt> inhalt = ostrel::bank::Inhalt(Plugins, Lasten);
  std::shared_ptr<Hauptfenster> fenster;
  std::int64_t zeit = 0;
  Bank() {
    ui::Fluent::Installiere();
    fenster = std::make_shared<Hauptfenster>(Umgebung::Eigene(Befehlszeile::Lies({"--quelle", "/gibt/es/nicht"})), false);
    fenster->Show(&host);
  }
  ~Bank() { (void)fenster->Close(); }
  ui::HeadlessFenster& Nativ() { return static_cast<ui::HeadlessFenster&>(fenster->get_Verbindung()->get_Fenster()); }
  void Bild() {
    for (int i = 0; i < 8 && dispatcher->get_Anzahl() > 0; ++i) dispatcher->Abarbeiten();
    while (Nativ().Takte(zeit += 16)) {
    }
  }
  std::shared_ptr<AuswahlSeite> Seite() {
    auto wahl = setup::Komponentenwahl::Vorgabe(inhalt->Lasten, inhalt->Katalog);
    auto s = std::make_shared<AuswahlSeite>(fenster.get(), inhalt, std::move(wahl), false);
    fenster->get_Wirt().set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(s)));
    return s;
  }
};

void BM_Auswahlseite_AufbauUndBild(benchmark::State& state) {
  Bank b;
  for (auto _ : state) {
    auto s = b.Seite();
    b.Bild();
    benchmark::DoNotOptimize(b.Nativ().get_GezeigteFlaeche());
  }
  state.SetItemsProcessed(state.iterations() * Plugins);
}

void BM_QWidgetSeite_AufbauUndGrab(benchmark::State& state) {
  OffscreenQt();
  const auto inhalt = ostrel::bank::Inhalt(Plugins, Lasten);
  for (auto _ : state) {
    ostrel::bank::QtSeite s(*inhalt);
    s.SeitenLabels(*inhalt, 0);
    QPixmap bild = s.seite.grab();
    benchmark::DoNotOptimize(bild.width());
  }
  state.SetItemsProcessed(state.iterations() * Plugins);
}

void BM_Auswahlseite_KachelZumBild(benchmark::State& state) {
  Bank b;
  auto s = b.Seite();
  b.Bild();
  auto& kasten = *s->get_KachelKaesten().at("last5");
  for (auto _ : state) {
    kasten.set_IsChecked(!(kasten.get_IsChecked() == true));
    b.Bild();
    benchmark::DoNotOptimize(b.Nativ().get_GezeigteFlaeche());
  }
}

void BM_QWidgetSeite_KachelZumGrab(benchmark::State& state) {
  OffscreenQt();
  const auto inhalt = ostrel::bank::Inhalt(Plugins, Lasten);
  ostrel::bank::QtSeite s(*inhalt);
  s.SeitenLabels(*inhalt, 0);
  (void)s.seite.grab();
  int runde = 0;
  for (auto _ : state) {
    ++runde;
    for (std::size_t i = 0; i < s.komponenten.size(); ++i) s.komponenten[i]->setChecked((i + runde) % 2 == 0);
    s.SeitenLabels(*inhalt, runde);
    QPixmap bild = s.seite.grab();
    benchmark::DoNotOptimize(bild.width());
  }
}

BENCHMARK(BM_Auswahlseite_AufbauUndBild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QWidgetSeite_AufbauUndGrab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Auswahlseite_KachelZumBild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QWidgetSeite_KachelZumGrab)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  OffscreenQt();
  // The font scan happens once per process in both toolkits; not inside the figures.
  (void)ostrel::text::Schriftbibliothek::Prozessweit();
  QLabel warm("warm");
  warm.adjustSize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
