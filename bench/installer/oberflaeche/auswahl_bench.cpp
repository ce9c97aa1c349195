// The selection page beside Qt 5 in the same run (offscreen): a page of 200 plugins in
// 12 workloads built and presented through the headless host against a QWidget page of
// the same structure (QTabWidget, QScrollArea, QCheckBoxes, QLabels, a QLineEdit) up to
// grab(); and one tile tick to its presented frame against setting the same 200 check
// states, rebuilding the side labels and grab().
//
// The tile click beside a QCheckBox, alternating call by call (bench/paarung.h): the
// press and release sent into the headless window at the tile's middle, timed from the
// release to the first frame presented (the UI thread's queue and one frame tick),
// against the same press and release sent to the QCheckBox of the Qt page's first tile
// and grab() of the box; then each later frame of the tile's check animation against
// one more grab() of the box (Qt's box has no animation: a frame of it is the anchor).
// Heap allocations are counted from the release to the first frame and per later frame.
//
// Figures of 30 December 2026 (30 rounds each, load 31): the click to its first frame
// 5.4-5.6 ms beside 0.10 ms (59-66x; before the page changed only what changed,
// 6.6-7.3 ms, 68-72x), 543 allocations per click (before 6,705): about 340 of them the
// choice recomputing its closure (setup::Komponentenwahl::Berechne and
// PluginsDerLasten), the rest the tips and rows that changed; the frame itself
// allocates nothing. The frame is mostly rasterising one rectangle of 678 x 617: the
// collected damage (the box, the moved details rows, the details panel at its full
// height of 1,707 below a viewport of 520) is merged in ui/core and ui/hosts into one.
// Each later animation frame 0.047 ms beside 0.047-0.049 ms (1.07-1.09x), 0.07
// allocations per frame (the headless host's own log and first recordings in
// ui/core, none of the page).
//
// Figures of 31 December 2026 (30 rounds each, three runs, load 18): the click to its
// first frame 0.74-0.79 ms beside 0.086-0.089 ms (8.9-9.6x), 23 allocations per click
// (the choice now works on flags by catalogue position and the page looks only at the
// components a change moved). The first frame presents the box (26 x 24) and the
// details column's viewport from the inserted rows down (286 x 504), rasterised again
// since the rows moved; that is about three quarters of the time, the release's
// handling (hit test, the box, the choice and the page) about 0.15 ms. Each later
// animation frame 0.036-0.037 ms beside 0.049-0.052 ms (0.77x), 0.07 allocations per
// frame, all in the first rounds: 14 over the first 100 clicks, 3 more over the next
// 900, which fits the headless host's record of presented rectangles doubling.
//
// Later on 31 December 2026 (30 rounds each, loads 18 to 23): the click to its first
// frame 0.61-0.88 ms beside 0.087-0.125 ms (5.0-6.5x; 9.6x in the same tree before),
// 224 allocations per click; each later animation frame 0.90-0.94x, 0.044 allocations.
// The first frame presents the box alone (22 x 22): the details stack that grew by the
// inserted rows is a panel without a background, whose new size the renderer takes over
// without a report, and the rows it moved lie below the viewport. What is left is the
// release's handling (the tile, the choice, the page), the layout of the column and the
// recording, each about a third.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/installer/oberflaeche/qt_seite.h"
#include "bench/paarung.h"
#include "bench/qt_offscreen.h"
#include "bench/zuteilungen.h"
#include "installer/befehlszeile.h"
#include "installer/oberflaeche/hauptfenster.h"
#include "installer/oberflaeche/seiten.h"
#include "text/schriftbibliothek.h"
#include "ui/core/dispatcher.h"
#include "ui/core/eingabe_ereignis.h"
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

using Uhr = std::chrono::steady_clock;

double Sekunden(Uhr::time_point von) { return std::chrono::duration<double>(Uhr::now() - von).count(); }

void Maus(ui::HeadlessFenster& n, std::int64_t& zeit, bool gedrueckt, graphics::Point p) {
  n.SendeEingabe(ui::EingabeEreignis::Zeiger(gedrueckt ? ui::EingabeArt::ZeigerGedrueckt : ui::EingabeArt::ZeigerLosgelassen,
                                             1, ui::ZeigerArt::Maus,
                                             gedrueckt ? ui::ZeigerTasten::Links : ui::ZeigerTasten::Keine,
                                             ui::ZeigerTasten::Links, ui::ModifierKeys::None, zeit += 16, p.X, p.Y, 0.5f));
}

void QtMaus(QWidget& w, bool gedrueckt) {
  const QPointF mitte(w.width() / 2.0, w.height() / 2.0);
  QMouseEvent e(gedrueckt ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, mitte, mitte, mitte, Qt::LeftButton,
                gedrueckt ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

void BM_Kachelklick_ErstesBild_und_Animation(benchmark::State& state) {
  Bank b;
  auto s = b.Seite();
  b.Bild();
  ui::ContentControl& karte = *s->get_Karten().at("last5");
  const auto& lage = karte.get_Lage();
  const graphics::Point mitte = karte.get_LokalZuWurzel().Transform(lage.Width / 2, lage.Height / 2);
  // The pointer rests on the tile, as a user's before the click: no hover frame inside.
  b.Nativ().SendeEingabe(ui::EingabeEreignis::Zeiger(ui::EingabeArt::ZeigerBewegt, 1, ui::ZeigerArt::Maus,
                                                     ui::ZeigerTasten::Keine, ui::ZeigerTasten::Keine,
                                                     ui::ModifierKeys::None, b.zeit += 16, mitte.X, mitte.Y, 0.5f));
  b.Bild();

  OffscreenQt();
  const auto inhalt = ostrel::bank::Inhalt(Plugins, Lasten);
  ostrel::bank::QtSeite q(*inhalt);
  q.SeitenLabels(*inhalt, 0);
  q.seite.show();
  QApplication::processEvents();
  QCheckBox& box = *q.kacheln.at(5);
  (void)box.grab();

  long klickZuteilungen = 0, bildZuteilungen = 0, bilder = 0;
  std::vector<double> unsereBilder;
  unsereBilder.reserve(64);
  bool umgekehrt = false;
  for (auto _ : state) {
    // Ours: the press shown and at rest first, then from the release to the first frame.
    double unserErstes = 0;
    unsereBilder.clear();
    auto unser = [&] {
      Maus(b.Nativ(), b.zeit, true, mitte);
      b.Bild();
      const long vorher = zuteilungen.load();
      const auto t0 = Uhr::now();
      Maus(b.Nativ(), b.zeit, false, mitte);
      for (int i = 0; i < 8 && b.dispatcher->get_Anzahl() > 0; ++i) b.dispatcher->Abarbeiten();
      (void)b.Nativ().Takte(b.zeit += 16);
      unserErstes = Sekunden(t0);

      klickZuteilungen += zuteilungen.load() - vorher;
      for (;;) {
        const long v = zuteilungen.load();
        const auto t = Uhr::now();
        if (!b.Nativ().Takte(b.zeit += 16)) break;
        const double dauer = Sekunden(t);
        bildZuteilungen += zuteilungen.load() - v;
        ++bilder;
        unsereBilder.push_back(dauer);
      }
    };
    double qtErstes = 0;
    auto anker = [&] {
      QtMaus(box, true);
      (void)box.grab();
      const auto t0 = Uhr::now();
      QtMaus(box, false);
      QPixmap bild = box.grab();
      qtErstes = Sekunden(t0);
      benchmark::DoNotOptimize(bild.width());
    };
    if (umgekehrt) {
      anker();
      unser();
    } else {
      unser();
      anker();
    }
    umgekehrt = !umgekehrt;
    state.SetIterationTime(unserErstes);
    ostrel::bank::Nimm("Kachelklick_erstes_Bild (QCheckBox)", unserErstes, qtErstes);
    for (double t : unsereBilder) {
      const auto t0 = Uhr::now();
      QPixmap bild = box.grab();
      benchmark::DoNotOptimize(bild.width());
      ostrel::bank::Nimm("Kachel_Animationsbild (QCheckBox-Bild)", t, Sekunden(t0));
    }
  }
  state.counters["zuteilungen_je_klick"] =
      static_cast<double>(klickZuteilungen) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["animationsbilder_je_klick"] =
      static_cast<double>(bilder) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["zuteilungen_je_animationsbild"] =
      static_cast<double>(bildZuteilungen) / static_cast<double>(std::max(1L, bilder));
}

BENCHMARK(BM_Auswahlseite_AufbauUndBild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QWidgetSeite_AufbauUndGrab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Auswahlseite_KachelZumBild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QWidgetSeite_KachelZumGrab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kachelklick_ErstesBild_und_Animation)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  OffscreenQt();
  // The font scan happens once per process in both toolkits; not inside the figures.
  (void)ostrel::text::Schriftbibliothek::Prozessweit();
  QLabel warm("warm");
  warm.adjustSize();
  benchmark::Initialize(&argc, argv);
  std::printf("load before the run: %s\n", ostrel::bank::Last().c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ostrel::bank::Paartabelle();
  return 0;
}
