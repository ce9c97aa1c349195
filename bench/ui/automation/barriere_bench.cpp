// The accessibility snapshot of the window that the automation benchmarks read
// (bench/ui/automation/baeume.h), each beside its Qt 5 anchor on the same widget tree,
// alternating call by call (bench/paarung.h):
// - a build that reads every peer again (peers existing), beside Qt's walk of role,
//   name, description, state and rectangle of every QAccessibleInterface;
// - the update after one name change, as a frame that drew brings it up to date,
//   beside Qt's NameChanged event and a client's read of that one interface;
// - the first snapshot, peers made on the way (activation), beside Qt's first walk.
// And what a frame that drew costs the tree while nothing it shows changed: the
// allocations per frame (counted by bench/zuteilungen.cpp), without an anchor.
// The groups have no role, so the root and 10,000 leaves would make 10,001 nodes: the
// snapshot stops at its limit of 10,000 and reports that once (handled here).

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QPushButton>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/paarung.h"
#include "bench/ui/automation/baeume.h"
#include "bench/zuteilungen.h"
#include "ui/automation/automation_peer.h"
#include "ui/core/anwendung.h"
#include "ui/hosts/barrierebaum.h"
#include "ui/controls/peers/automation_peers.h"

namespace {

using namespace ostrel::ui;
using Uhr = std::chrono::steady_clock;

struct Fenster {
  ostrel::bank::OstrelBaum baum;
  std::shared_ptr<Barrierebaum> barriere;
  ostrel::Abo gekuerzt = Anwendung::add_UnhandledException([](UnbehandelteAusnahmeEventArgs& e) { e.Handled = true; });
  Fenster() {
    AutomationPeers::Installiere();
    barriere = std::make_shared<Barrierebaum>(baum.wurzel);
  }
  ~Fenster() { barriere->Deaktiviere(); }
};

void BM_Schnappschuss(benchmark::State& state) {
  Fenster f;
  f.barriere->Aktiviere();
  auto qt = ostrel::bank::QtBaum();
  ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(qt.get()));
  ostrel::bank::Paarweise(
      state, "Schnappschuss, alles gelesen (11.111)",
      [&] {
        f.barriere->set_Veraendert(true);
        benchmark::DoNotOptimize(f.barriere->Aktualisiere());
      },
      [&] { benchmark::DoNotOptimize(ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(qt.get()))); });
  state.counters["Knoten"] = static_cast<double>(f.barriere->get_Stand()->get_Knoten().size());
}
BENCHMARK(BM_Schnappschuss)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NamensUpdate(benchmark::State& state) {
  Fenster f;
  f.barriere->Aktiviere();
  AutomationDaten& d = AutomationDaten::Von(f.baum.alle[5].get());
  auto qt = ostrel::bank::QtBaum();
  QPushButton* knopf = qt->findChildren<QPushButton*>().at(2);
  ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(qt.get()));
  const std::u16string namen[2] = {u"Weiter", u"Zurück"};
  const QString qtNamen[2] = {"Weiter", "Zurück"};
  int i = 0, j = 0;
  ostrel::bank::Paarweise(
      state, "Namensänderung und Update (11.111)",
      [&] {
        d.set_Name(namen[++i & 1]);
        f.barriere->MeldeGezeichnet();
        benchmark::DoNotOptimize(f.barriere->Aktualisiere());
      },
      [&] {
        knopf->setText(qtNamen[++j & 1]);
        QAccessibleEvent e(knopf, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(knopf);
        const QRect r = a->rect();
        benchmark::DoNotOptimize(static_cast<double>(a->role()) + a->text(QAccessible::Name).size() + r.x() +
                                 (a->state().focusable ? 1 : 0));
      });
  state.counters["Knoten"] = static_cast<double>(f.barriere->get_Stand()->get_Knoten().size());
}
BENCHMARK(BM_NamensUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ErsterSchnappschuss(benchmark::State& state) {
  ostrel::bank::Paarweise(
      state, "Erster Schnappschuss, Peers gemacht (11.111)",
      [] {
        auto f = std::make_unique<Fenster>();
        const auto t0 = Uhr::now();
        f->barriere->Aktiviere();
        const double s = std::chrono::duration<double>(Uhr::now() - t0).count();
        f.reset();
        return s;
      },
      [] {
        auto qt = ostrel::bank::QtBaum();
        const auto t0 = Uhr::now();
        benchmark::DoNotOptimize(ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(qt.get())));
        const double s = std::chrono::duration<double>(Uhr::now() - t0).count();
        qt.reset();
        return s;
      });
}
BENCHMARK(BM_ErsterSchnappschuss)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// A frame that drew while nothing the tree shows changed: the update walks the window
// and keeps the snapshot.
void BM_UnveraendertesBild(benchmark::State& state) {
  Fenster f;
  f.barriere->Aktiviere();
  f.barriere->MeldeGezeichnet();
  f.barriere->Aktualisiere();
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    f.barriere->MeldeGezeichnet();
    benchmark::DoNotOptimize(f.barriere->Aktualisiere());
  }
  state.counters["Zuteilungen"] =
      benchmark::Counter(static_cast<double>(zuteilungen.load() - vorher), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnveraendertesBild)->Unit(benchmark::kMillisecond);

}  // namespace
